#pragma once
// The reflection registry: for every component type its name, its fields (name -> member) and
// the methods and routines that may be called by name. Scene loading, instantiate, calls by
// name, button bindings, animation events and `inspect` all go through it.
//
// A component class registers once, in its .cpp file:
//
//     void EndLoseMenu::reflect(TypeBuilder<EndLoseMenu>& t) {
//         FPS_FIELD(t, Player_Health);
//         FPS_METHOD(t, Restart);
//         FPS_ROUTINE(t, ShowLosePage);
//         t.field("speed", &EndLoseMenu::speed_);  // a file name that differs from the member's
//     }
//     FPS_REGISTER_COMPONENT(EndLoseMenu)
//
// Plain structs used as field values (list entries and the like) have the same static
// `reflect(StructBuilder<T>&)` and need no registration.
//
// Registration only describes the value types (ValueType); reading and writing them as JSON is
// the business of platform/data/field_codec.h, which only loading and dumping code includes.

#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <variant>
#include <vector>

namespace fps {

class Component;
class GameObject;
class CustomFieldCodec;
// Assets are the data module's (platform/data/asset.h); a field of type AssetRef<T> is described
// here, and the header that declares T includes asset.h.
class Asset;
template <typename T>
class AssetRef;

// The one argument a method called by name may take.
using MethodArg = std::variant<std::monostate, bool, int, float, std::string>;
std::string method_arg_to_text(const MethodArg& arg);

// Maps references into a copied hierarchy: returns the copy of `e`, or `e` itself when `e` lies
// outside the copied hierarchy.
class RefRemap {
public:
    virtual ~RefRemap() = default;
    virtual Entity* remap(Entity* e) const = 0;
};

class IdentityRemap final : public RefRemap {
public:
    Entity* remap(Entity* e) const override { return e; }
};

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

struct StructFieldInfo;

// One value type a field may hold, type-erased: enough to copy and compare values, and for the
// file code to walk them (list elements, struct members, the type a reference or asset must
// have). Made once per type by value_type_of<T>(); the pointers a kind does not use are null.
struct ValueType {
    FieldKind kind = FieldKind::Bool;
    std::string (*name)() = nullptr;  // "float", "Ref<GameObject>", "List<Sound>", ...
    void (*copy)(const void* src, void* dst, const RefRemap& remap) = nullptr;
    bool (*equal)(const void* a, const void* b) = nullptr;
    void* (*clone)(const void* v) = nullptr;  // a heap copy, freed by destroy
    void (*destroy)(void* v) = nullptr;
    void (*assign)(void* dst, void* src) = nullptr;  // moves *src into *dst

    // Enum: the value as its integer.
    int (*get_int)(const void* v) = nullptr;
    void (*set_int)(void* v, int i) = nullptr;

    // ComponentRef: set_component refuses (returns false) a component that is not a ref_type.
    std::type_index ref_type = typeid(void);
    Component* (*get_component)(const void* v) = nullptr;
    bool (*set_component)(void* v, Component* c) = nullptr;

    // Asset: the asset type files name; set_asset refuses an asset of another type.
    const char* asset_type = nullptr;
    const Asset* (*get_asset)(const void* v) = nullptr;
    bool (*set_asset)(void* v, const std::shared_ptr<Asset>& a) = nullptr;

    // List: the element type; reset replaces the contents with n default elements.
    const ValueType* element = nullptr;
    size_t (*size)(const void* v) = nullptr;
    void (*reset)(void* v, size_t n) = nullptr;
    void* (*at)(void* v, size_t i) = nullptr;
    const void* (*at_const)(const void* v, size_t i) = nullptr;

    // Struct: its name in messages and its registered members.
    const char* struct_name = nullptr;
    const std::vector<StructFieldInfo>& (*members)() = nullptr;

    // A type with a file form of its own (see CustomValueType).
    const CustomFieldCodec* codec = nullptr;
};

// Reaches one member inside an instance (a component or a plain struct).
class MemberRef {
public:
    virtual ~MemberRef() = default;
    virtual void* at(void* inst) const = 0;
    virtual const void* at(const void* inst) const = 0;
};

struct FieldInfo {
    std::string name;
    FieldKind kind = FieldKind::Bool;
    std::string value_type;  // "float", "Ref<GameObject>", "List<Sound>", ...
    const ValueType* type = nullptr;
    std::shared_ptr<const MemberRef> member;

    void* value(void* inst) const { return member->at(inst); }
    const void* value(const void* inst) const { return member->at(inst); }
    void copy(const void* src_inst, void* dst_inst, const RefRemap& remap) const {
        type->copy(value(src_inst), value(dst_inst), remap);
    }
    // Equality of the current values (for round-trip tests).
    bool equal(const void* a_inst, const void* b_inst) const {
        return type->equal(value(a_inst), value(b_inst));
    }
};
struct StructFieldInfo : FieldInfo {};

// A value type outside the built-in kinds specialises this with
//     static constexpr FieldKind kind;  static std::string name();  static const CustomFieldCodec* codec();
// (the codec, from field_codec.h, reads and writes its file form); values copy and compare with
// = and ==.
template <typename T>
struct CustomValueType;

template <typename T>
const ValueType& value_type_of();

// Built once in reflection.cpp for the plain kinds and object references.
template <>
const ValueType& value_type_of<bool>();
template <>
const ValueType& value_type_of<int>();
template <>
const ValueType& value_type_of<float>();
template <>
const ValueType& value_type_of<std::string>();
template <>
const ValueType& value_type_of<Vec2>();
template <>
const ValueType& value_type_of<Vec3>();
template <>
const ValueType& value_type_of<Vec4>();
template <>
const ValueType& value_type_of<Quat>();
template <>
const ValueType& value_type_of<Color>();
template <>
const ValueType& value_type_of<Ref<GameObject>>();

std::string component_type_name(const std::type_index& t);
Component* as_component(Entity* e);
std::string describe_component(const Component* c);

template <typename T>
class StructBuilder;

template <typename T>
const std::vector<StructFieldInfo>& struct_fields() {
    static const std::vector<StructFieldInfo> fields = [] {
        std::vector<StructFieldInfo> f;
        StructBuilder<T> b(f);
        T::reflect(b);
        return f;
    }();
    return fields;
}

template <typename T>
concept ReflectedStruct = requires(StructBuilder<T>& b) {
    T::reflect(b);
}
&&!std::is_base_of_v<Component, T>;

namespace detail {
template <typename T>
struct RefTarget {};
template <typename T>
struct RefTarget<Ref<T>> {
    using type = T;
};
template <typename T>
struct AssetTarget {};
template <typename T>
struct AssetTarget<AssetRef<T>> {
    using type = T;
};
template <typename T>
struct ListElement {};
template <typename T>
struct ListElement<std::vector<T>> {
    using type = T;
};
template <typename T>
concept ComponentRefValue = requires {
    typename RefTarget<T>::type;
}
&&std::is_base_of_v<Component, typename RefTarget<T>::type>;
template <typename T>
concept AssetValue = requires {
    typename AssetTarget<T>::type;
};
template <typename T>
concept ListValue = requires {
    typename ListElement<T>::type;
};

template <typename T>
const T& as(const void* p) {
    return *static_cast<const T*>(p);
}
template <typename T>
T& as(void* p) {
    return *static_cast<T*>(p);
}

// What every value type has: heap copies and moves.
template <typename T>
ValueType basic_value_type(FieldKind kind, std::string (*name)()) {
    ValueType t;
    t.kind = kind;
    t.name = name;
    t.clone = [](const void* v) -> void* { return new T(as<T>(v)); };
    t.destroy = [](void* v) { delete static_cast<T*>(v); };
    t.assign = [](void* d, void* s) { as<T>(d) = std::move(as<T>(s)); };
    return t;
}

// A value type that copies with = and compares with ==.
template <typename T>
ValueType plain_value_type(FieldKind kind, std::string (*name)()) {
    ValueType t = basic_value_type<T>(kind, name);
    t.copy = [](const void* s, void* d, const RefRemap&) { as<T>(d) = as<T>(s); };
    t.equal = [](const void* a, const void* b) { return as<T>(a) == as<T>(b); };
    return t;
}

template <typename T>
ValueType make_value_type() {
    ValueType t = basic_value_type<T>(FieldKind::Bool, nullptr);
    if constexpr (!ListValue<T> && !ReflectedStruct<T>) t = plain_value_type<T>(FieldKind::Bool, nullptr);
    if constexpr (std::is_enum_v<T>) {
        t.kind = FieldKind::Enum;
        t.name = [] { return std::string("enum"); };
        t.get_int = [](const void* v) { return static_cast<int>(as<T>(v)); };
        t.set_int = [](void* v, int i) { as<T>(v) = static_cast<T>(i); };
    } else if constexpr (ComponentRefValue<T>) {
        using C = typename RefTarget<T>::type;
        t.kind = FieldKind::ComponentRef;
        t.name = [] { return "Ref<" + component_type_name(typeid(C)) + ">"; };
        t.ref_type = typeid(C);
        t.copy = [](const void* s, void* d, const RefRemap& remap) {
            C* target = as<T>(s).get();
            as<T>(d) =
                target ? static_cast<C*>(as_component(remap.remap(static_cast<Entity*>(target)))) : nullptr;
        };
        t.get_component = [](const void* v) -> Component* { return as<T>(v).get(); };
        t.set_component = [](void* v, Component* c) {
            C* typed = c ? dynamic_cast<C*>(c) : nullptr;
            if (c && !typed) return false;
            as<T>(v) = typed;
            return true;
        };
    } else if constexpr (AssetValue<T>) {
        using A = typename AssetTarget<T>::type;
        t.kind = FieldKind::Asset;
        t.name = [] { return std::string("Asset<") + A::kAssetType + ">"; };
        t.asset_type = A::kAssetType;
        t.get_asset = [](const void* v) -> const Asset* { return as<T>(v).get(); };
        t.set_asset = [](void* v, const std::shared_ptr<Asset>& a) {
            auto typed = std::dynamic_pointer_cast<A>(a);
            if (a && !typed) return false;
            as<T>(v) = typed;
            return true;
        };
    } else if constexpr (ListValue<T>) {
        using E = typename ListElement<T>::type;
        t.kind = FieldKind::List;
        t.name = [] { return "List<" + value_type_of<E>().name() + ">"; };
        t.element = &value_type_of<E>();
        t.copy = [](const void* s, void* d, const RefRemap& remap) {
            const T& src = as<T>(s);
            T& dst = as<T>(d);
            dst.clear();
            dst.resize(src.size());
            const ValueType& e = value_type_of<E>();
            for (size_t i = 0; i < src.size(); ++i) e.copy(&src[i], &dst[i], remap);
        };
        t.equal = [](const void* a, const void* b) {
            const T& x = as<T>(a);
            const T& y = as<T>(b);
            if (x.size() != y.size()) return false;
            const ValueType& e = value_type_of<E>();
            for (size_t i = 0; i < x.size(); ++i)
                if (!e.equal(&x[i], &y[i])) return false;
            return true;
        };
        t.size = [](const void* v) { return as<T>(v).size(); };
        t.reset = [](void* v, size_t n) {
            as<T>(v).clear();
            as<T>(v).resize(n);
        };
        t.at = [](void* v, size_t i) -> void* { return &as<T>(v)[i]; };
        t.at_const = [](const void* v, size_t i) -> const void* { return &as<T>(v)[i]; };
    } else if constexpr (ReflectedStruct<T>) {
        t.kind = FieldKind::Struct;
        t.name = [] { return std::string(T::kTypeName); };
        t.struct_name = T::kTypeName;
        t.members = &struct_fields<T>;
        t.copy = [](const void* s, void* d, const RefRemap& remap) {
            for (const auto& f : struct_fields<T>()) f.copy(s, d, remap);
        };
        t.equal = [](const void* a, const void* b) {
            for (const auto& f : struct_fields<T>())
                if (!f.equal(a, b)) return false;
            return true;
        };
    } else {
        t.kind = CustomValueType<T>::kind;
        t.name = &CustomValueType<T>::name;
        t.codec = CustomValueType<T>::codec();
    }
    return t;
}

template <typename Inst, typename M>
class MemberOf final : public MemberRef {
public:
    explicit MemberOf(M Inst::*m) : member_(m) {}
    void* at(void* inst) const override { return &(static_cast<Inst*>(inst)->*member_); }
    const void* at(const void* inst) const override { return &(static_cast<const Inst*>(inst)->*member_); }

private:
    M Inst::*member_;
};

// The description of field `name` of Inst, held in `member` (a member of Inst or of a base).
template <typename Info, typename Inst, typename M, typename B>
Info make_field(std::string name, M B::*member) {
    Info f;
    f.name = std::move(name);
    f.type = &value_type_of<M>();
    f.kind = f.type->kind;
    f.value_type = f.type->name();
    f.member = std::make_shared<MemberOf<Inst, M>>(static_cast<M Inst::*>(member));
    return f;
}
}  // namespace detail

template <typename T>
const ValueType& value_type_of() {
    static const ValueType type = detail::make_value_type<T>();
    return type;
}

// Plain structs with a static reflect(StructBuilder<T>&) ----------------------------------------
template <typename T>
class StructBuilder {
public:
    using Owner = T;
    explicit StructBuilder(std::vector<StructFieldInfo>& out) : out_(out) {}
    template <typename M, typename B>
    requires std::is_base_of_v<B, T> StructBuilder& field(std::string name, M B::*member) {
        out_.push_back(detail::make_field<StructFieldInfo, T>(std::move(name), member));
        return *this;
    }

private:
    std::vector<StructFieldInfo>& out_;
};

// ---- Component types ----------------------------------------------------------------------------

struct MethodInfo {
    std::string name;
    bool is_routine = false;
    std::string param_type;  // "" for none, else "bool", "int", "float", "string"
    std::function<void(Component&, const MethodArg&)> call;        // plain methods
    std::function<Routine(Component&, const MethodArg&)> routine;  // routines
};

struct TypeInfo {
    std::string name;
    std::type_index type = typeid(void);
    bool registered = false;  // false for types seen only through add_component<T>
    std::function<std::unique_ptr<Component>()> create;
    std::function<void*(Component*)> instance;  // Component* -> pointer to the most derived type
    std::vector<FieldInfo> fields;
    std::vector<MethodInfo> methods;
    uint32_t hooks = 0;  // which per-frame calls the type overrides (see Component)
    // Tags the type looks up in its scene (TypeBuilder::looks_up_tag), for `fpsgame scenes`.
    struct TagLookup {
        std::string tag;
        bool required = true;  // false: the component copes without the tagged object
    };
    std::vector<TagLookup> tag_lookups;
    // The type's "OnGUI" method (null when it has none), looked up by the label service the
    // first time a pass meets the type, so that a pass over a large scene does no search per
    // component.
    mutable const MethodInfo* gui_method = nullptr;
    mutable bool gui_method_known = false;

    const FieldInfo* find_field(std::string_view n) const;
    const MethodInfo* find_method(std::string_view n) const;
};

namespace detail {
bool convert_arg(const MethodArg& in, bool& out);
bool convert_arg(const MethodArg& in, int& out);
bool convert_arg(const MethodArg& in, float& out);
bool convert_arg(const MethodArg& in, std::string& out);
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

template <typename C>
class TypeBuilder {
public:
    using Owner = C;
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    template <typename M, typename B>
    requires std::is_base_of_v<B, C> TypeBuilder& field(std::string name, M B::*member) {
        info_.fields.push_back(detail::make_field<FieldInfo, C>(std::move(name), member));
        return *this;
    }

    template <typename B>
    requires std::is_base_of_v<B, C> TypeBuilder& method(std::string name, void (B::*fn)()) {
        MethodInfo m;
        m.name = std::move(name);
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
        m.routine = [fn](Component& c, const MethodArg& a) {
            V v{};
            detail::convert_arg(a, v);
            return (static_cast<C&>(c).*fn)(v);
        };
        info_.methods.push_back(std::move(m));
        return *this;
    }

    // The type finds an object of its scene by `tag`: `fpsgame scenes` reports a scene that holds
    // the type and no object so tagged, as a problem, or as a warning for may_look_up_tag.
    TypeBuilder& looks_up_tag(std::string tag) {
        info_.tag_lookups.push_back({std::move(tag), true});
        return *this;
    }
    TypeBuilder& may_look_up_tag(std::string tag) {
        info_.tag_lookups.push_back({std::move(tag), false});
        return *this;
    }

private:
    TypeInfo& info_;
};

// Registration under the member's own name, so the two cannot drift apart:
// FPS_FIELD(t, Power) is t.field("Power", &Owner::Power) for the builder's type.
#define FPS_FIELD(builder, member) \
    (builder).field(#member, &std::remove_reference_t<decltype(builder)>::Owner::member)
#define FPS_METHOD(builder, member) \
    (builder).method(#member, &std::remove_reference_t<decltype(builder)>::Owner::member)
#define FPS_ROUTINE(builder, member) \
    (builder).routine(#member, &std::remove_reference_t<decltype(builder)>::Owner::member)

class TypeRegistry {
public:
    static TypeRegistry& instance();
    // Registered types by name, in name order.
    const std::map<std::string, TypeInfo*, std::less<>>& by_name() const { return by_name_; }
    const TypeInfo* find(std::string_view name) const;
    const TypeInfo* find(const std::type_index& t) const;
    TypeInfo& slot(const std::type_index& t);  // creates an unregistered entry when absent
    void add_name(TypeInfo& info);

private:
    std::map<std::type_index, std::unique_ptr<TypeInfo>> by_type_;
    std::map<std::string, TypeInfo*, std::less<>> by_name_;
};

std::string demangle(const char* name);

}  // namespace fps
