/*
 * Implements the non-template part of reflection: reading JSON into plain values and references,
 * naming types and kinds for messages, looking up types, fields and methods, and converting the
 * argument of a call by name. The JSON readers share one contract: true with the value stored, or
 * false with the reason in the string passed in. Vectors, rotations and colours go through one
 * float list reader, while references hand their path text to a FieldReader. Error texts grow from
 * the inside out, as a struct puts the failing key in front of the message it got. The registry
 * keeps its entries by type, with a second index by name.
 */
#include "platform/data/reflection.h"

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"

#include <cxxabi.h>

#include <cmath>
#include <cstdlib>

namespace fps {

// Runs the overload for the alternative the variant holds. A type added to MethodArg should get
// its own overload here, or an implicit conversion may choose one of the others.
std::string method_arg_to_text(const MethodArg& arg) {
    struct V {
        std::string operator()(std::monostate) const { return ""; }
        std::string operator()(bool b) const { return b ? "true" : "false"; }
        std::string operator()(int i) const { return std::to_string(i); }
        // fmt writes the shortest text that reads back as the same float: 0.1f gives "0.1", where
        // std::to_string would give "0.100000".
        std::string operator()(float f) const { return fmt::format("{}", f); }
        std::string operator()(const std::string& s) const { return s; }
    };
    return std::visit(V{}, arg);
}

std::string_view field_kind_name(FieldKind kind) {
    // There is no default case, so a compiler can warn when a new FieldKind has no name here. The
    // returned views point at string literals and stay valid for the whole run.
    switch (kind) {
        case FieldKind::Bool:
            return "bool";
        case FieldKind::Int:
            return "int";
        case FieldKind::Float:
            return "float";
        case FieldKind::Text:
            return "string";
        case FieldKind::Vec2:
            return "Vec2";
        case FieldKind::Vec3:
            return "Vec3";
        case FieldKind::Vec4:
            return "Vec4";
        case FieldKind::Quat:
            return "Quat";
        case FieldKind::Color:
            return "Color";
        case FieldKind::ObjectRef:
            return "object reference";
        case FieldKind::ComponentRef:
            return "component reference";
        case FieldKind::Asset:
            return "asset";
        case FieldKind::Enum:
            return "enum";
        case FieldKind::List:
            return "list";
        case FieldKind::Struct:
            return "struct";
    }
    return "?";
}

// For scalars the result is the value rather than its type, so an error can show what was found:
// the text abc comes back in quotes and 3.5 as 3.5. Lists and objects are named by kind alone,
// which keeps messages short.
std::string json_type_name(const Json& j) {
    if (j.is_string()) return "\"" + j.get<std::string>() + "\"";
    if (j.is_boolean()) return j.get<bool>() ? "true" : "false";
    if (j.is_number()) return j.dump();
    if (j.is_null()) return "null";
    if (j.is_array()) return "a list";
    if (j.is_object()) return "an object";
    return j.type_name();
}

std::string FieldWriter::object_path(const GameObject* obj) const {
    return obj ? obj->path() : "";
}
std::string FieldWriter::asset_path(const Asset* asset) const {
    return asset ? asset->path : "";
}

// ---- plain codecs ---------------------------------------------------------------------------------

bool FieldCodec<bool>::from_json(const Json& j, bool& v, FieldReader&, std::string& e) {
    // Nothing is converted to bool: the number 1 and the text "true" are both refused.
    if (!j.is_boolean()) {
        e = "expected true or false, got " + json_type_name(j);
        return false;
    }
    v = j.get<bool>();
    return true;
}

bool FieldCodec<int>::from_json(const Json& j, int& v, FieldReader&, std::string& e) {
    if (j.is_number_integer()) {
        auto x = j.get<int64_t>();
        if (x < INT32_MIN || x > INT32_MAX) {
            e = "integer " + j.dump() + " is out of range";
            return false;
        }
        v = static_cast<int>(x);
        return true;
    }
    // A number written with a fraction is accepted when it is whole and fits an int: 3.0 reads as
    // 3. 3.5 fails the floor test and 3e9 the range test, and both fall through to the error
    // below. Testing the range first matters because casting a double that does not fit an int is
    // undefined.
    if (j.is_number_float()) {
        double d = j.get<double>();
        if (std::floor(d) == d && d >= INT32_MIN && d <= INT32_MAX) {
            v = static_cast<int>(d);
            return true;
        }
    }
    e = "expected an integer, got " + json_type_name(j);
    return false;
}

namespace {
enum class FloatRead { Ok, NotANumber, NotFinite };

// A JSON number as a float; nothing is written unless it reads.
FloatRead read_float(const Json& j, float& out) {
    if (!j.is_number()) return FloatRead::NotANumber;
    double d = j.get<double>();
    // The limit is tested on the double, before the cast, because converting a double outside the
    // float range is undefined. 1e39 is therefore NotFinite, while 0.1 passes and is rounded to
    // the nearest float.
    if (!std::isfinite(d) || std::fabs(d) > 3.4e38) return FloatRead::NotFinite;
    out = static_cast<float>(d);
    return FloatRead::Ok;
}
}  // namespace

bool FieldCodec<float>::from_json(const Json& j, float& v, FieldReader&, std::string& e) {
    switch (read_float(j, v)) {
        case FloatRead::Ok:
            return true;
        case FloatRead::NotANumber:
            e = "expected a number, got " + json_type_name(j);
            break;
        case FloatRead::NotFinite:
            e = "number " + j.dump() + " is not a finite float";
            break;
    }
    return false;
}

bool FieldCodec<std::string>::from_json(const Json& j, std::string& v, FieldReader&, std::string& e) {
    if (!j.is_string()) {
        e = "expected a text, got " + json_type_name(j);
        return false;
    }
    v = j.get<std::string>();
    return true;
}

namespace {
// Reads min_n to max_n numbers into `out`, which must have room for max_n. Elements before a bad
// one are already written when it fails, so the callers pass a local array and touch their value
// only after success. Elements beyond the list's length keep what the caller put there.
bool read_floats(const Json& j, float* out, size_t min_n, size_t max_n, std::string& e, const char* what) {
    if (!j.is_array() || j.size() < min_n || j.size() > max_n) {
        e = fmt::format("expected {} as a list of {} numbers, got {}", what,
                        min_n == max_n ? std::to_string(min_n) : fmt::format("{} or {}", min_n, max_n),
                        json_type_name(j));
        return false;
    }
    for (size_t i = 0; i < j.size(); ++i) {
        switch (read_float(j[i], out[i])) {
            case FloatRead::Ok:
                break;
            case FloatRead::NotANumber:
                e = fmt::format("expected {}: element {} is {}", what, i, json_type_name(j[i]));
                return false;
            case FloatRead::NotFinite:
                e = fmt::format("expected {}: element {} is not a finite float", what, i);
                return false;
        }
    }
    return true;
}
}  // namespace

bool FieldCodec<Vec2>::from_json(const Json& j, Vec2& v, FieldReader&, std::string& e) {
    float f[2];
    if (!read_floats(j, f, 2, 2, e, "a 2-vector")) return false;
    v = Vec2(f[0], f[1]);
    return true;
}
bool FieldCodec<Vec3>::from_json(const Json& j, Vec3& v, FieldReader&, std::string& e) {
    float f[3];
    if (!read_floats(j, f, 3, 3, e, "a 3-vector")) return false;
    v = Vec3(f[0], f[1], f[2]);
    return true;
}
bool FieldCodec<Vec4>::from_json(const Json& j, Vec4& v, FieldReader&, std::string& e) {
    float f[4];
    if (!read_floats(j, f, 4, 4, e, "a 4-vector")) return false;
    v = Vec4(f[0], f[1], f[2], f[3]);
    return true;
}
bool FieldCodec<Quat>::from_json(const Json& j, Quat& v, FieldReader&, std::string& e) {
    float f[4] = {0, 0, 0, 1};
    if (!read_floats(j, f, 3, 4, e, "a rotation (Euler degrees [x, y, z] or quaternion [x, y, z, w])"))
        return false;
    // The length of the list decides its meaning: three numbers are Euler degrees, four are a
    // quaternion.
    if (j.size() == 3) {
        v = euler_to_quat(Vec3(f[0], f[1], f[2]));
        return true;
    }
    // The Quat constructor takes w first, while the list has it last, hence f[3] in front.
    Quat q(f[3], f[0], f[1], f[2]);
    float len = glm::length(q);
    // Dividing by a length near zero would give infinite or NaN components, so such input is
    // refused. Other quaternions are normalised: [0, 0, 0, 2] has length 2 and is stored as [0, 0,
    // 0, 1].
    if (len < 1e-6f) {
        e = "quaternion has zero length";
        return false;
    }
    v = q / len;
    return true;
}
bool FieldCodec<Color>::from_json(const Json& j, Color& v, FieldReader&, std::string& e) {
    // The 1 in the last place is the alpha of a three-number colour: [1, 0, 0] reads as opaque
    // red. Channels are not clamped to 0..1.
    float f[4] = {0, 0, 0, 1};
    if (!read_floats(j, f, 3, 4, e, "a colour [r, g, b] or [r, g, b, a]")) return false;
    v = Color{f[0], f[1], f[2], f[3]};
    return true;
}

// ---- references -------------------------------------------------------------------------------------

Component* as_component(Entity* e) {
    return dynamic_cast<Component*>(e);
}

std::string describe_component(const Component* c) {
    return c ? c->describe() : "null";
}

std::string component_type_name(const std::type_index& t) {
    // The registry's name comes first because it is the one files use; the demangled C++ name
    // serves types the registry has no entry for.
    if (const TypeInfo* info = TypeRegistry::instance().find(t)) return info->name;
    return demangle(t.name());
}

void FieldCodec<Ref<GameObject>>::copy(const Ref<GameObject>& s, Ref<GameObject>& d, const RefRemap& remap) {
    GameObject* target = s.get();
    // A target inside the copied hierarchy is swapped for its copy and one outside is kept. A null
    // source clears `d`, so no earlier target survives the copy.
    d = target ? dynamic_cast<GameObject*>(remap.remap(target)) : nullptr;
}

Json FieldCodec<Ref<GameObject>>::to_json(const Ref<GameObject>& v, const FieldWriter& w) {
    return object_ref_to_json(v.get(), w);
}

bool FieldCodec<Ref<GameObject>>::from_json(const Json& j, Ref<GameObject>& v, FieldReader& r,
                                            std::string& e) {
    GameObject* o = nullptr;
    // The resolver works on a local pointer, so `v` keeps its old target when the path cannot be
    // resolved.
    if (!object_ref_from_json(j, o, r, e)) return false;
    v = o;
    return true;
}

Json object_ref_to_json(const GameObject* obj, const FieldWriter& w) {
    return obj ? Json(w.object_path(obj)) : Json(nullptr);
}

Json component_ref_to_json(const Component* c, const FieldWriter& w) {
    if (!c) return nullptr;
    // The owner's path comes from the writer, so a FieldWriter that overrides object_path changes
    // component references too. A component of type Button on World/Canvas gives
    // "World/Canvas#Button".
    return w.object_path(&c->game_object()) + "#" + c->type_name();
}

bool object_ref_from_json(const Json& j, GameObject*& out, FieldReader& r, std::string& e) {
    if (j.is_null()) {
        out = nullptr;
        return true;
    }
    if (!j.is_string()) {
        e = "expected an object path, got " + json_type_name(j);
        return false;
    }
    // A null result here means failure and relies on the reader having filled `e`. JSON null was
    // handled above as a valid empty reference, so callers must go by the return value and not by
    // `out`.
    out = r.resolve_object(j.get<std::string>(), e);
    return out != nullptr;
}

bool component_ref_from_json(const Json& j, const std::type_index& type, Component*& out, FieldReader& r,
                             std::string& e) {
    if (j.is_null()) {
        out = nullptr;
        return true;
    }
    if (!j.is_string()) {
        e = "expected \"object/path#Component\", got " + json_type_name(j);
        return false;
    }
    // As with objects, null from the reader is a failure. `type` tells the reader which component
    // class the field wants.
    out = r.resolve_component(j.get<std::string>(), type, e);
    return out != nullptr;
}

// Sets the fields named in `j` and leaves the others as they are. It writes straight into `inst`,
// so fields before a bad one are already changed when it returns false; FieldCodec<T>::from_json
// passes a temporary copy for this reason.
bool struct_from_json(const std::vector<StructFieldInfo>& fields, const char* type, void* inst, const Json& j,
                      FieldReader& r, std::string& e) {
    if (!j.is_object()) {
        e = std::string("expected a ") + type + " object, got " + json_type_name(j);
        return false;
    }
    for (auto it = j.begin(); it != j.end(); ++it) {
        const StructFieldInfo* f = nullptr;
        for (const auto& x : fields)
            if (x.name == it.key()) f = &x;
        // An unknown key is an error rather than skipped, so a misspelt field name in a file gets
        // reported.
        if (!f) {
            e = std::string(type) + " has no field '" + it.key() + "'";
            return false;
        }
        if (!f->access->from_json(inst, it.value(), r, e)) {
            // Nested levels add up to a path: a bad number in `volume` of the third entry of
            // `sounds` reads "sounds: [2]: volume: expected a number, ...".
            e = it.key() + ": " + e;
            return false;
        }
    }
    return true;
}

// ---- type registry -------------------------------------------------------------------------------------

const FieldInfo* TypeInfo::find_field(std::string_view n) const {
    // A linear search in registration order; the first match wins. The pointer leads into the
    // vector, so it is valid only until another field is added.
    for (const auto& f : fields)
        if (f.name == n) return &f;
    return nullptr;
}

const MethodInfo* TypeInfo::find_method(std::string_view n) const {
    for (const auto& m : methods)
        if (m.name == n) return &m;
    return nullptr;
}

TypeRegistry& TypeRegistry::instance() {
    // Built on the first call, so code running during static initialisation can use the registry
    // whatever the order of the source files.
    static TypeRegistry r;
    return r;
}

const TypeInfo* TypeRegistry::find(std::string_view name) const {
    auto it = by_name_.find(name);
    return it == by_name_.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::find(const std::type_index& t) const {
    auto it = by_type_.find(t);
    return it == by_type_.end() ? nullptr : it->second.get();
}

TypeInfo& TypeRegistry::slot(const std::type_index& t) {
    // operator[] inserts an empty pointer for a new type, which is filled at once. Later calls for
    // the same type return the same entry, and its address stays fixed because the map holds it by
    // unique_ptr.
    auto& p = by_type_[t];
    if (!p) {
        p = std::make_unique<TypeInfo>();
        p->type = t;
    }
    return *p;
}

void TypeRegistry::add_name(TypeInfo& info) {
    // info.name must be set before this call, since the key is a copy of it. A second type with
    // the same name replaces the first in this index, though both stay reachable by type.
    by_name_[info.name] = &info;
}

std::string demangle(const char* name) {
    int status = 0;
    // __cxa_demangle returns a malloc'ed buffer, or null on failure, when the mangled name is used
    // as it is. The text is copied before the free, and free accepts null.
    char* d = abi::__cxa_demangle(name, nullptr, nullptr, &status);
    std::string out = (status == 0 && d) ? d : name;
    std::free(d);
    // Drop namespaces for readability: "fps::Foo" -> "Foo".
    auto pos = out.rfind("::");
    // Template names stay whole, because the last "::" may lie inside the angle brackets and
    // cutting there would leave a broken tail.
    if (pos != std::string::npos && out.find('<') == std::string::npos) out = out.substr(pos + 2);
    return out;
}

namespace detail {
// The overloads return false when the argument's type does not fit, and then leave `out` alone. An
// empty argument counts as success and also leaves `out` alone, so the caller's initial value
// stands. Here an int is true unless it is 0, while floats and texts are refused.
bool convert_arg(const MethodArg& in, bool& out) {
    if (auto* b = std::get_if<bool>(&in)) return out = *b, true;
    if (auto* i = std::get_if<int>(&in)) return out = *i != 0, true;
    return std::holds_alternative<std::monostate>(in);
}
bool convert_arg(const MethodArg& in, int& out) {
    if (auto* i = std::get_if<int>(&in)) return out = *i, true;
    // The fraction is cut off, not rounded: 2.9 becomes 2 and -2.9 becomes -2.
    if (auto* f = std::get_if<float>(&in)) return out = static_cast<int>(*f), true;
    if (auto* b = std::get_if<bool>(&in)) return out = *b ? 1 : 0, true;
    return std::holds_alternative<std::monostate>(in);
}
bool convert_arg(const MethodArg& in, float& out) {
    if (auto* f = std::get_if<float>(&in)) return out = *f, true;
    if (auto* i = std::get_if<int>(&in)) return out = static_cast<float>(*i), true;
    return std::holds_alternative<std::monostate>(in);
}
// This overload cannot fail, as each alternative has a text form: 5 becomes "5" and true becomes
// "true".
bool convert_arg(const MethodArg& in, std::string& out) {
    if (auto* s = std::get_if<std::string>(&in)) return out = *s, true;
    if (std::holds_alternative<std::monostate>(in)) return true;
    out = method_arg_to_text(in);
    return true;
}
}  // namespace detail

}  // namespace fps
