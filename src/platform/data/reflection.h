/*
 * Lets fields and methods of C++ classes be reached by name through type-erased records. A
 * TypeBuilder or StructBuilder takes member pointers, make_field picks the FieldCodec for the
 * member's type at compile time, and MemberAccess hides both behind the virtual FieldAccess, which
 * works on void pointers. Codecs for lists and structs call the codecs of their parts, passing
 * along the context: a RefRemap when copying, a FieldWriter when dumping, a FieldReader when
 * loading. Methods become std::function wrappers that convert a MethodArg to the parameter type.
 * TypeRegistry owns the resulting TypeInfo entries and finds them by type or by name.
 */
#pragma once
// The reflection registry: for every component type its name, its fields (name -> member) and
// the methods and routines that may be called by name. Scene loading, instantiate, calls by
// name, button bindings, animation events and `inspect` all go through it.
//
// A component class registers once, in its .cpp file:
//
//     void EndLoseMenu::reflect(TypeBuilder<EndLoseMenu>& t) {
//         t.field("Player_Health", &EndLoseMenu::Player_Health);
//         t.method("Restart", &EndLoseMenu::Restart);
//         t.routine("ShowLosePage", &EndLoseMenu::ShowLosePage);
//     }
//     FPS_REGISTER_COMPONENT(EndLoseMenu)
//
// Plain structs used as field values (list entries and the like) have the same static
// `reflect(StructBuilder<T>&)` and need no registration.

#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"
#include "platform/data/asset.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <variant>
#include <vector>

namespace fps {

class Component;
class GameObject;
using Json = nlohmann::ordered_json;

// The one argument a method called by name may take.
using MethodArg = std::variant<std::monostate, bool, int, float, std::string>;
std::string method_arg_to_text(const MethodArg& arg);

// ---- Contexts the field codecs work in -------------------------------------------------------

// Maps references into a copied hierarchy: returns the copy of `e`, or `e` itself when `e` lies
// outside the copied hierarchy.
class RefRemap {
public:
    virtual ~RefRemap() = default;
    virtual Entity* remap(Entity* e) const = 0;
};

// For copies where no hierarchy is duplicated: references in the copy keep pointing at the
// original targets.
class IdentityRemap final : public RefRemap {
public:
    Entity* remap(Entity* e) const override { return e; }
};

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
    // Codecs treat a null result as failure and pass `error` on as it is, so an implementation
    // that returns null without a text causes an error with no reason. JSON null never gets here;
    // the codecs handle it first.
    virtual GameObject* resolve_object(const std::string& path, std::string& error) = 0;
    virtual Component* resolve_component(const std::string& path, const std::type_index& type,
                                         std::string& error) = 0;
    virtual std::shared_ptr<Asset> load_asset(const std::string& path, std::string_view asset_type,
                                              std::string& error) = 0;
};

// A new kind needs a name in field_kind_name and a FieldCodec specialisation that carries it as
// `kind`.
enum class FieldKind {
    Bool,
    Int,
    Float,
    Text,
    Vec2,
    Vec3,
    Vec4,
    Quat,
    Color,
    ObjectRef,
    ComponentRef,
    Asset,
    Enum,
    List,
    Struct
};
std::string_view field_kind_name(FieldKind kind);

// ---- Field codecs ------------------------------------------------------------------------------

template <typename T, typename = void>
struct FieldCodec;  // specialised below for every value type a field may have

struct StructFieldInfo;
template <typename T>
const std::vector<StructFieldInfo>& struct_fields();

// Type-erased access to one member of an instance (a component or a plain struct).
class FieldAccess {
public:
    virtual ~FieldAccess() = default;
    // `src` and `dst` must be two different instances: the list codec clears the destination
    // before it reads the source.
    virtual void copy(const void* src, void* dst, const RefRemap& remap) const = 0;
    virtual Json to_json(const void* inst, const FieldWriter& w) const = 0;
    // Returns false and fills `error` ("expected a number, got "abc"") on bad input; the field is
    // left unchanged then.
    virtual bool from_json(void* inst, const Json& j, FieldReader& r, std::string& error) const = 0;
    // Equality of the current values (for round-trip tests).
    virtual bool equal(const void* a, const void* b) const = 0;
};

struct FieldInfo {
    std::string name;
    FieldKind kind;
    std::string value_type;  // "float", "Ref<GameObject>", "List<Sound>", ...
    // Shared ownership lets FieldInfo be copied freely, as when its vector grows. The accessor
    // holds only a member pointer and no instance, so one serves all instances of the type.
    std::shared_ptr<FieldAccess> access;
};
// Adds no data. As a type of its own it can be declared ahead of its definition for struct_fields,
// and make_field's Info parameter chooses between the two.
struct StructFieldInfo : FieldInfo {};

namespace detail {
// Inst is the class the void pointers are cast to, and Member the type of the field in it.
template <typename Inst, typename Member>
class MemberAccess final : public FieldAccess {
public:
    explicit MemberAccess(Member Inst::*m) : member_(m) {}
    // A cast from void* does not adjust the address, so the pointer must have been made from an
    // Inst*. A pointer to a base class converted to void* can be off when Inst has several bases.
    const Member& of(const void* p) const { return static_cast<const Inst*>(p)->*member_; }
    Member& of(void* p) const { return static_cast<Inst*>(p)->*member_; }
    void copy(const void* src, void* dst, const RefRemap& remap) const override {
        FieldCodec<Member>::copy(of(src), of(dst), remap);
    }
    Json to_json(const void* inst, const FieldWriter& w) const override {
        return FieldCodec<Member>::to_json(of(inst), w);
    }
    bool from_json(void* inst, const Json& j, FieldReader& r, std::string& error) const override {
        // Reading works on a copy that starts from the current value. A failure then leaves the
        // field untouched, and a struct given with only some of its keys keeps the rest.
        Member value = of(inst);
        if (!FieldCodec<Member>::from_json(j, value, r, error)) return false;
        of(inst) = std::move(value);
        return true;
    }
    bool equal(const void* a, const void* b) const override {
        return FieldCodec<Member>::equal(of(a), of(b));
    }

private:
    Member Inst::*member_;
};

// The description of field `name` of Inst, held in `member` (a member of Inst or of a base).
template <typename Info, typename Inst, typename M, typename B>
Info make_field(std::string name, M B::*member) {
    Info f;
    f.name = std::move(name);
    f.kind = FieldCodec<M>::kind;
    f.value_type = FieldCodec<M>::type_name();
    // A member declared in a base B becomes a member pointer of Inst, so the accessor can be used
    // with an Inst pointer and inherited fields need no accessor of their own.
    f.access = std::make_shared<MemberAccess<Inst, M>>(static_cast<M Inst::*>(member));
    return f;
}
}  // namespace detail

// Plain values ------------------------------------------------------------------------------------
std::string json_type_name(const Json& j);

// Base for values without references inside, which is why the remap goes unused. Equality is the
// type's own ==, so floats must match exactly, with no tolerance.
template <typename T>
struct PlainCodec {
    static void copy(const T& s, T& d, const RefRemap&) { d = s; }
    static bool equal(const T& a, const T& b) { return a == b; }
};

template <>
struct FieldCodec<bool> : PlainCodec<bool> {
    static constexpr FieldKind kind = FieldKind::Bool;
    static std::string type_name() { return "bool"; }
    static Json to_json(const bool& v, const FieldWriter&) { return v; }
    static bool from_json(const Json& j, bool& v, FieldReader&, std::string& e);
};
template <>
struct FieldCodec<int> : PlainCodec<int> {
    static constexpr FieldKind kind = FieldKind::Int;
    static std::string type_name() { return "int"; }
    static Json to_json(const int& v, const FieldWriter&) { return v; }
    static bool from_json(const Json& j, int& v, FieldReader&, std::string& e);
};
template <>
struct FieldCodec<float> : PlainCodec<float> {
    static constexpr FieldKind kind = FieldKind::Float;
    static std::string type_name() { return "float"; }
    // The float is stored as a double, which holds it exactly, so casting back yields the same
    // float. The longer decimals this can show, as for 0.1f, are the float's true value.
    static Json to_json(const float& v, const FieldWriter&) { return v; }
    static bool from_json(const Json& j, float& v, FieldReader&, std::string& e);
};
template <>
struct FieldCodec<std::string> : PlainCodec<std::string> {
    static constexpr FieldKind kind = FieldKind::Text;
    static std::string type_name() { return "string"; }
    static Json to_json(const std::string& v, const FieldWriter&) { return v; }
    static bool from_json(const Json& j, std::string& v, FieldReader&, std::string& e);
};
template <>
struct FieldCodec<Vec2> : PlainCodec<Vec2> {
    static constexpr FieldKind kind = FieldKind::Vec2;
    static std::string type_name() { return "Vec2"; }
    static Json to_json(const Vec2& v, const FieldWriter&) { return Json::array({v.x, v.y}); }
    static bool from_json(const Json& j, Vec2& v, FieldReader&, std::string& e);
};
template <>
struct FieldCodec<Vec3> : PlainCodec<Vec3> {
    static constexpr FieldKind kind = FieldKind::Vec3;
    static std::string type_name() { return "Vec3"; }
    static Json to_json(const Vec3& v, const FieldWriter&) { return Json::array({v.x, v.y, v.z}); }
    static bool from_json(const Json& j, Vec3& v, FieldReader&, std::string& e);
};
template <>
struct FieldCodec<Vec4> : PlainCodec<Vec4> {
    static constexpr FieldKind kind = FieldKind::Vec4;
    static std::string type_name() { return "Vec4"; }
    static Json to_json(const Vec4& v, const FieldWriter&) { return Json::array({v.x, v.y, v.z, v.w}); }
    static bool from_json(const Json& j, Vec4& v, FieldReader&, std::string& e);
};
// Rotations are written as Euler angles in degrees ([x, y, z]) or as a quaternion [x, y, z, w].
template <>
struct FieldCodec<Quat> : PlainCodec<Quat> {
    static constexpr FieldKind kind = FieldKind::Quat;
    static std::string type_name() { return "Quat"; }
    // Always written as a quaternion, also when it was read from Euler angles, so dumping needs no
    // conversion back to angles. The order is x, y, z, w, matching what from_json expects of four
    // numbers.
    static Json to_json(const Quat& v, const FieldWriter&) { return Json::array({v.x, v.y, v.z, v.w}); }
    static bool from_json(const Json& j, Quat& v, FieldReader&, std::string& e);
};
// Colours are [r, g, b] or [r, g, b, a] in 0..1.
template <>
struct FieldCodec<Color> : PlainCodec<Color> {
    static constexpr FieldKind kind = FieldKind::Color;
    static std::string type_name() { return "Color"; }
    static Json to_json(const Color& v, const FieldWriter&) { return Json::array({v.r, v.g, v.b, v.a}); }
    static bool from_json(const Json& j, Color& v, FieldReader&, std::string& e);
};

// Enums are stored as their integer value.
template <typename E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> : PlainCodec<E> {
    static constexpr FieldKind kind = FieldKind::Enum;
    static std::string type_name() { return "enum"; }
    static Json to_json(const E& v, const FieldWriter&) { return static_cast<int>(v); }
    // Goes through the int codec, so 2 and 2.0 are both accepted and an enumerator's name given as
    // text is refused. `v` is assigned only after a successful read.
    static bool from_json(const Json& j, E& v, FieldReader& r, std::string& e) {
        int i = static_cast<int>(v);
        if (!FieldCodec<int>::from_json(j, i, r, e)) return false;
        v = static_cast<E>(i);
        return true;
    }
};

// References ----------------------------------------------------------------------------------------
// An object reference is written as the object's path ("World/Canvas/Button"), a component
// reference as "path#Type"; null is JSON null.
std::string component_type_name(const std::type_index& t);
Json object_ref_to_json(const GameObject* obj, const FieldWriter& w);
Json component_ref_to_json(const Component* c, const FieldWriter& w);
bool object_ref_from_json(const Json& j, GameObject*& out, FieldReader& r, std::string& e);
bool component_ref_from_json(const Json& j, const std::type_index& type, Component*& out, FieldReader& r,
                             std::string& e);
// The dynamic_cast behind this needs the full Component class, and this header only
// forward-declares it. The result is null when `e` is null or not a component.
Component* as_component(Entity* e);
std::string describe_component(const Component* c);

template <>
struct FieldCodec<Ref<GameObject>> {
    static constexpr FieldKind kind = FieldKind::ObjectRef;
    static std::string type_name() { return "Ref<GameObject>"; }
    static void copy(const Ref<GameObject>& s, Ref<GameObject>& d, const RefRemap& remap);
    static bool equal(const Ref<GameObject>& a, const Ref<GameObject>& b) { return a == b; }
    static Json to_json(const Ref<GameObject>& v, const FieldWriter& w);
    static bool from_json(const Json& j, Ref<GameObject>& v, FieldReader& r, std::string& e);
};

template <typename T>
struct FieldCodec<Ref<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
    static constexpr FieldKind kind = FieldKind::ComponentRef;
    static std::string type_name() { return "Ref<" + component_type_name(typeid(T)) + ">"; }
    static void copy(const Ref<T>& s, Ref<T>& d, const RefRemap& remap) {
        T* target = s.get();
        // The remap works on Entity pointers, so the target goes up to Entity and the result comes
        // back down through as_component. The last step is an unchecked static_cast: it relies on
        // the remap returning either the same object or a copy of the same type.
        d = target ? static_cast<T*>(as_component(remap.remap(static_cast<Entity*>(target)))) : nullptr;
    }
    static bool equal(const Ref<T>& a, const Ref<T>& b) { return a == b; }
    static Json to_json(const Ref<T>& v, const FieldWriter& w) { return component_ref_to_json(v.get(), w); }
    static bool from_json(const Json& j, Ref<T>& v, FieldReader& r, std::string& e) {
        Component* c = nullptr;
        if (!component_ref_from_json(j, typeid(T), c, r, e)) return false;
        // `c` is null here only for JSON null, which clears the reference. Otherwise the cast
        // checks that the reader delivered a T, and the message names both the component found and
        // the type wanted.
        T* t = c ? dynamic_cast<T*>(c) : nullptr;
        if (c && !t) {
            e = describe_component(c) + " is not a " + component_type_name(typeid(T));
            return false;
        }
        v = t;
        return true;
    }
};

// Assets are written as their path under assets/.
template <typename T>
struct FieldCodec<AssetRef<T>> {
    static constexpr FieldKind kind = FieldKind::Asset;
    static std::string type_name() { return std::string("Asset<") + T::kAssetType + ">"; }
    // The remap is ignored because it maps entities, and an asset is not part of a copied
    // hierarchy.
    static void copy(const AssetRef<T>& s, AssetRef<T>& d, const RefRemap&) { d = s; }
    static bool equal(const AssetRef<T>& a, const AssetRef<T>& b) { return a == b; }
    static Json to_json(const AssetRef<T>& v, const FieldWriter& w) {
        return v ? Json(w.asset_path(v.get())) : Json(nullptr);
    }
    static bool from_json(const Json& j, AssetRef<T>& v, FieldReader& r, std::string& e) {
        if (j.is_null()) {
            v = {};
            return true;
        }
        if (!j.is_string()) {
            e = "expected an asset path, got " + json_type_name(j);
            return false;
        }
        auto a = r.load_asset(j.get<std::string>(), T::kAssetType, e);
        if (!a) return false;
        // The reader returns the base type Asset, so the class is checked here before the value is
        // stored. The typed pointer shares ownership with `a`, and `v` keeps its old asset if the
        // check fails.
        auto typed = std::dynamic_pointer_cast<T>(a);
        if (!typed) {
            e = "asset '" + j.get<std::string>() + "' is a " + a->asset_type() + ", not a " + T::kAssetType;
            return false;
        }
        v = typed;
        return true;
    }
};

// Lists ------------------------------------------------------------------------------------------------
template <typename T>
struct FieldCodec<std::vector<T>> {
    static constexpr FieldKind kind = FieldKind::List;
    static std::string type_name() { return "List<" + FieldCodec<T>::type_name() + ">"; }
    static void copy(const std::vector<T>& s, std::vector<T>& d, const RefRemap& remap) {
        // Clearing before the resize makes each element a fresh default T. Without it, struct
        // elements would keep old values in members that are not registered, since the struct
        // codec copies registered fields alone.
        d.clear();
        d.resize(s.size());
        for (size_t i = 0; i < s.size(); ++i) FieldCodec<T>::copy(s[i], d[i], remap);
    }
    static bool equal(const std::vector<T>& a, const std::vector<T>& b) {
        // The size test comes first because the loop indexes both lists by the length of `a`.
        // Order counts: the same elements in another order are not equal.
        if (a.size() != b.size()) return false;
        for (size_t i = 0; i < a.size(); ++i)
            if (!FieldCodec<T>::equal(a[i], b[i])) return false;
        return true;
    }
    static Json to_json(const std::vector<T>& v, const FieldWriter& w) {
        Json out = Json::array();
        for (const T& x : v) out.push_back(FieldCodec<T>::to_json(x, w));
        return out;
    }
    static bool from_json(const Json& j, std::vector<T>& v, FieldReader& r, std::string& e) {
        if (!j.is_array()) {
            e = "expected a list, got " + json_type_name(j);
            return false;
        }
        // Elements start as default T values, not as the entries `v` had, so a struct entry that
        // leaves out a key gets the type's default for it. The old list is replaced as a whole,
        // and only once every element has been read.
        std::vector<T> out(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            if (!FieldCodec<T>::from_json(j[i], out[i], r, e)) {
                // The index counts from 0, so a bad third element is reported as "[2]: ...".
                e = fmt::format("[{}]: {}", i, e);
                return false;
            }
        }
        v = std::move(out);
        return true;
    }
};

// Plain structs with a static reflect(StructBuilder<T>&) -----------------------------------------------
template <typename T>
class StructBuilder {
public:
    // Keeps a reference to the vector, which must outlive the builder.
    explicit StructBuilder(std::vector<StructFieldInfo>& out) : out_(out) {}
    template <typename M, typename B>
    requires std::is_base_of_v<B, T> StructBuilder& field(std::string name, M B::*member) {
        // Fields are appended in the order of the calls, which is also the order in which to_json
        // writes them. Returning the builder allows calls to be chained.
        out_.push_back(detail::make_field<StructFieldInfo, T>(std::move(name), member));
        return *this;
    }

private:
    std::vector<StructFieldInfo>& out_;
};

template <typename T>
const std::vector<StructFieldInfo>& struct_fields() {
    // T::reflect runs once per type, on first use, and the list then lives until the program ends,
    // so references to it can be kept. The builder takes only names and codecs of the members and
    // does not ask for their field lists, so a struct may hold a list of its own type.
    static const std::vector<StructFieldInfo> fields = [] {
        std::vector<StructFieldInfo> f;
        StructBuilder<T> b(f);
        T::reflect(b);
        return f;
    }();
    return fields;
}

// Satisfied by a type whose static reflect accepts a StructBuilder. Components are ruled out even
// if their reflect would accept one, so they can be fields only through Ref and not by value.
template <typename T>
concept ReflectedStruct = requires(StructBuilder<T>& b) {
    T::reflect(b);
}
&&!std::is_base_of_v<Component, T>;

bool struct_from_json(const std::vector<StructFieldInfo>& fields, const char* type, void* inst, const Json& j,
                      FieldReader& r, std::string& e);

template <ReflectedStruct T>
struct FieldCodec<T> {
    static constexpr FieldKind kind = FieldKind::Struct;
    // Each such struct must have a static kTypeName; it also appears in the error texts of
    // struct_from_json.
    static std::string type_name() { return T::kTypeName; }
    static void copy(const T& s, T& d, const RefRemap& remap) {
        // Copies registered fields alone; other members of `d` keep their values. Going through
        // each field's accessor, rather than plain assignment, is what remaps references nested in
        // the struct.
        for (const auto& f : struct_fields<T>()) f.access->copy(&s, &d, remap);
    }
    static bool equal(const T& a, const T& b) {
        // Members that are not registered do not count: two structs that differ only there are
        // equal.
        for (const auto& f : struct_fields<T>())
            if (!f.access->equal(&a, &b)) return false;
        return true;
    }
    static Json to_json(const T& v, const FieldWriter& w) {
        Json out = Json::object();
        // Json is an ordered object, so the keys come out in registration order and not sorted.
        for (const auto& f : struct_fields<T>()) out[f.name] = f.access->to_json(&v, w);
        return out;
    }
    static bool from_json(const Json& j, T& v, FieldReader& r, std::string& e) {
        // struct_from_json may change some fields before it fails, so it works on a copy. Since
        // the copy starts from `v`, keys missing from the JSON keep their current values.
        T tmp = v;
        if (!struct_from_json(struct_fields<T>(), T::kTypeName, &tmp, j, r, e)) return false;
        v = std::move(tmp);
        return true;
    }
};

// ---- Component types -------------------------------------------------------------------------------

struct MethodInfo {
    std::string name;
    // Tells which of the two functions below is set: TypeBuilder fills `routine` when this is true
    // and `call` when it is false. Check it first, because calling an empty std::function throws.
    bool is_routine = false;
    std::string param_type;  // "" for none, else "bool", "int", "float", "string"
    std::function<void(Component&, const MethodArg&)> call;        // plain methods
    std::function<Routine(Component&, const MethodArg&)> routine;  // routines
};

struct TypeInfo {
    std::string name;
    // A placeholder, as type_index has no default constructor; TypeRegistry::slot puts in the real
    // type.
    std::type_index type = typeid(void);
    bool registered = false;  // false for types seen only through add_component<T>
    std::function<std::unique_ptr<Component>()> create;
    // FieldAccess needs a pointer that started out as the registered type. Its void pointers must
    // come from here and not straight from a Component*, which may have a different address.
    std::function<void*(Component*)> instance;  // Component* -> pointer to the most derived type
    std::vector<FieldInfo> fields;
    std::vector<MethodInfo> methods;
    uint32_t hooks = 0;  // which per-frame calls the type overrides (see Component)

    // Both lookups return null when nothing has that name. The result points into the vectors
    // above, so do not keep it while fields or methods are still being added.
    const FieldInfo* find_field(std::string_view n) const;
    const MethodInfo* find_method(std::string_view n) const;
};

namespace detail {
bool convert_arg(const MethodArg& in, bool& out);
bool convert_arg(const MethodArg& in, int& out);
bool convert_arg(const MethodArg& in, float& out);
bool convert_arg(const MethodArg& in, std::string& out);
// Gives the text for MethodInfo::param_type. The last branch stands for std::string: any other
// type, such as double, has no matching convert_arg overload and so does not compile as a
// parameter.
template <typename P>
std::string param_name() {
    if constexpr (std::is_same_v<P, bool>)
        return "bool";
    else if constexpr (std::is_same_v<P, int>)
        return "int";
    else if constexpr (std::is_same_v<P, float>)
        return "float";
    else
        return "string";
}
}  // namespace detail

// Fills in the fields and methods of a TypeInfo that it refers to but does not own. Members of
// base classes of C are accepted too, as the constraints on B show.
template <typename C>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    // The accessor is made for C even when the member belongs to a base, so it must be given a C
    // pointer, whatever class declares the field.
    template <typename M, typename B>
    requires std::is_base_of_v<B, C> TypeBuilder& field(std::string name, M B::*member) {
        info_.fields.push_back(detail::make_field<FieldInfo, C>(std::move(name), member));
        return *this;
    }

    template <typename B>
    requires std::is_base_of_v<B, C> TypeBuilder& method(std::string name, void (B::*fn)()) {
        MethodInfo m;
        m.name = std::move(name);
        // The cast to C& is unchecked, so the component passed in must really be a C. An argument
        // is ignored when the method takes none.
        m.call = [fn](Component& c, const MethodArg&) { (static_cast<C&>(c).*fn)(); };
        info_.methods.push_back(std::move(m));
        return *this;
    }
    template <typename B, typename P>
    requires std::is_base_of_v<B, C> TypeBuilder& method(std::string name, void (B::*fn)(P)) {
        using V = std::decay_t<P>;
        MethodInfo m;
        m.name = std::move(name);
        m.param_type = detail::param_name<V>();
        // `v` starts as false, 0 or an empty string and keeps that when the argument is empty or
        // does not convert, so the method is called either way: the text "5" for an int parameter
        // arrives as 0. As V is the decayed type, a const std::string& parameter binds to this
        // local, which lives through the call.
        m.call = [fn](Component& c, const MethodArg& a) {
            V v{};
            detail::convert_arg(a, v);
            (static_cast<C&>(c).*fn)(v);
        };
        info_.methods.push_back(std::move(m));
        return *this;
    }
    template <typename B>
    requires std::is_base_of_v<B, C> TypeBuilder& routine(std::string name, Routine (B::*fn)()) {
        MethodInfo m;
        m.name = std::move(name);
        m.is_routine = true;
        // The Routine is handed back to the caller; nothing here advances it or keeps it.
        m.routine = [fn](Component& c, const MethodArg&) { return (static_cast<C&>(c).*fn)(); };
        info_.methods.push_back(std::move(m));
        return *this;
    }
    template <typename B, typename P>
    requires std::is_base_of_v<B, C> TypeBuilder& routine(std::string name, Routine (B::*fn)(P)) {
        using V = std::decay_t<P>;
        MethodInfo m;
        m.name = std::move(name);
        m.is_routine = true;
        m.param_type = detail::param_name<V>();
        // Converts the argument the same way as a plain method does, with the default value of V
        // standing in for an empty or unfit one.
        m.routine = [fn](Component& c, const MethodArg& a) {
            V v{};
            detail::convert_arg(a, v);
            return (static_cast<C&>(c).*fn)(v);
        };
        info_.methods.push_back(std::move(m));
        return *this;
    }

private:
    TypeInfo& info_;
};

class TypeRegistry {
public:
    static TypeRegistry& instance();
    // Registered types by name, in name order.
    const std::map<std::string, TypeInfo*, std::less<>>& by_name() const { return by_name_; }
    // Finds only types entered through add_name, and returns null for others.
    const TypeInfo* find(std::string_view name) const;
    // Also finds entries that slot created without a registered name, so check `registered` where
    // that matters.
    const TypeInfo* find(const std::type_index& t) const;
    TypeInfo& slot(const std::type_index& t);  // creates an unregistered entry when absent
    // Takes a reference from slot() and stores its address, so the entry must be one this registry
    // owns.
    void add_name(TypeInfo& info);

private:
    // Owns the entries. Each one is a separate allocation, so the raw pointers in by_name_ stay
    // good as the map grows.
    std::map<std::type_index, std::unique_ptr<TypeInfo>> by_type_;
    // The transparent std::less<> lets find() search with a string_view without building a
    // std::string.
    std::map<std::string, TypeInfo*, std::less<>> by_name_;
};

// Turns a name from type_info::name() into a readable one, without namespaces unless it is a
// template: "fps::Foo" gives "Foo", while "std::vector<fps::Foo>" stays whole.
std::string demangle(const char* name);

}  // namespace fps
