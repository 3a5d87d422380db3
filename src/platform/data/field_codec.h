#pragma once
// Field values as JSON, for the code that reads and writes scene files, dumps objects and
// checks content. Everything here walks the ValueType descriptions that registration made, so
// no component needs to see it.
//
// File forms: bool, int, float and text as themselves; Vec2/3/4 as lists of numbers; rotations
// as Euler degrees [x, y, z] or a quaternion [x, y, z, w]; colours as [r, g, b] or [r, g, b, a]
// in 0..1; enums as their integer; an object reference as the object's path
// ("World/Canvas/Button"), a component reference as "path#Type"; assets as their path under
// assets/; lists as lists; structs as objects of their registered members. Null clears a
// reference or an asset.

#include "platform/core/reflection.h"
#include "platform/data/json.h"

#include <memory>
#include <string>
#include <string_view>
#include <typeindex>

namespace fps {

// Turns references into text when fields are dumped.
class FieldWriter {
public:
    virtual ~FieldWriter() = default;
    virtual std::string object_path(const GameObject* obj) const;  // default: full path in its scene
    virtual std::string asset_path(const Asset* asset) const;      // default: asset->path
};

// Resolves text back into references when fields are read from files. Each function returns
// null and fills `error` when it cannot resolve.
class FieldReader {
public:
    virtual ~FieldReader() = default;
    virtual GameObject* resolve_object(const std::string& path, std::string& error) = 0;
    virtual Component* resolve_component(const std::string& path, const std::type_index& type,
                                         std::string& error) = 0;
    virtual std::shared_ptr<Asset> load_asset(const std::string& path, std::string_view asset_type,
                                              std::string& error) = 0;
};

// The file form of a value type registered through CustomValueType.
class CustomFieldCodec {
public:
    virtual ~CustomFieldCodec() = default;
    virtual Json to_json(const void* value, const FieldWriter& w) const = 0;
    // Returns false and fills `error` on bad input.
    virtual bool from_json(const Json& j, void* value, FieldReader& r, std::string& error) const = 0;
};

Json value_to_json(const ValueType& type, const void* value, const FieldWriter& w);
// Reads `j` into *value. Returns false and fills `error` ("expected a number, got "abc"") on bad
// input; *value may then be partly written, so read into a copy (as field_from_json does).
bool value_from_json(const ValueType& type, const Json& j, void* value, FieldReader& r, std::string& error);

// The field `f` of the instance `inst` (a component's most derived pointer or a struct).
Json field_to_json(const FieldInfo& f, const void* inst, const FieldWriter& w);
// On bad input the field is left unchanged.
bool field_from_json(const FieldInfo& f, void* inst, const Json& j, FieldReader& r, std::string& error);

}  // namespace fps
