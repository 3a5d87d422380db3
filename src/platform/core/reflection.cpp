/*
 * Supplies the non-template half of reflection: shared descriptions of the plain value types, the
 * type registry, and the conversion of loosely typed call arguments. Each value description is
 * built on first use and then kept, because field records hold plain pointers to it. The registry
 * owns its entries by C++ type and keeps a second index of them by name, so an entry is obtained
 * with slot, given its name, and only then passed to add_name. Calls by name reach convert_arg
 * through the wrappers TypeBuilder stores, which turn the one argument into the parameter's type.
 */
#include "platform/core/reflection.h"

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"

#include <fmt/format.h>

#include <cxxabi.h>

#include <cstdlib>

namespace fps {

// The visitor needs an overload for each alternative of MethodArg, or std::visit will not compile.
// Floats go through fmt for the shortest form: 0.5f gives "0.5", where std::to_string would give
// "0.500000".
std::string method_arg_to_text(const MethodArg& arg) {
    struct V {
        std::string operator()(std::monostate) const { return ""; }
        std::string operator()(bool b) const { return b ? "true" : "false"; }
        std::string operator()(int i) const { return std::to_string(i); }
        std::string operator()(float f) const { return fmt::format("{}", f); }
        std::string operator()(const std::string& s) const { return s; }
    };
    return std::visit(V{}, arg);
}

std::string_view field_kind_name(FieldKind kind) {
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
    // Reached only by a value outside the enumerators. Without a default label, the compiler can
    // warn when a new kind lacks a case.
    return "?";
}

// ---- value types built once ----------------------------------------------------------------------

namespace {
// There is one static per T, so only the first call's kind and name count; give each T a single
// caller.
template <typename T>
const ValueType& plain_type(FieldKind kind, std::string (*name)()) {
    static const ValueType t = detail::plain_value_type<T>(kind, name);
    return t;
}
}  // namespace

template <>
const ValueType& value_type_of<bool>() {
    return plain_type<bool>(FieldKind::Bool, [] { return std::string("bool"); });
}
template <>
const ValueType& value_type_of<int>() {
    return plain_type<int>(FieldKind::Int, [] { return std::string("int"); });
}
template <>
const ValueType& value_type_of<float>() {
    return plain_type<float>(FieldKind::Float, [] { return std::string("float"); });
}
template <>
const ValueType& value_type_of<std::string>() {
    return plain_type<std::string>(FieldKind::Text, [] { return std::string("string"); });
}
template <>
const ValueType& value_type_of<Vec2>() {
    return plain_type<Vec2>(FieldKind::Vec2, [] { return std::string("Vec2"); });
}
template <>
const ValueType& value_type_of<Vec3>() {
    return plain_type<Vec3>(FieldKind::Vec3, [] { return std::string("Vec3"); });
}
template <>
const ValueType& value_type_of<Vec4>() {
    return plain_type<Vec4>(FieldKind::Vec4, [] { return std::string("Vec4"); });
}
template <>
const ValueType& value_type_of<Quat>() {
    return plain_type<Quat>(FieldKind::Quat, [] { return std::string("Quat"); });
}
template <>
const ValueType& value_type_of<Color>() {
    return plain_type<Color>(FieldKind::Color, [] { return std::string("Color"); });
}
template <>
const ValueType& value_type_of<Ref<GameObject>>() {
    static const ValueType t = [] {
        ValueType v = detail::plain_value_type<Ref<GameObject>>(
            FieldKind::ObjectRef, [] { return std::string("Ref<GameObject>"); });
        // Replaces the plain assignment, which would leave a copied hierarchy pointing at objects
        // of its source. A null reference stays null without reaching the remap.
        v.copy = [](const void* s, void* d, const RefRemap& remap) {
            GameObject* target = static_cast<const Ref<GameObject>*>(s)->get();
            *static_cast<Ref<GameObject>*>(d) =
                target ? dynamic_cast<GameObject*>(remap.remap(target)) : nullptr;
        };
        return v;
    }();
    return t;
}

// ---- references -------------------------------------------------------------------------------------

Component* as_component(Entity* e) {
    // The header only forward-declares Component, so its templates do this cast through here.
    // Null, or an entity that is no component, gives null.
    return dynamic_cast<Component*>(e);
}

std::string describe_component(const Component* c) {
    return c ? c->describe() : "null";
}

std::string component_type_name(const std::type_index& t) {
    if (const TypeInfo* info = TypeRegistry::instance().find(t)) return info->name;
    return demangle(t.name());
}

// ---- type registry -------------------------------------------------------------------------------------

const FieldInfo* TypeInfo::find_field(std::string_view n) const {
    // With duplicate names the first one registered wins. The result points into the vector, so
    // adding a field can invalidate it.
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
    // Built on the first call, so it also works from another source file's static initialiser.
    static TypeRegistry r;
    return r;
}

const TypeInfo* TypeRegistry::find(std::string_view name) const {
    auto it = by_name_.find(name);
    return it == by_name_.end() ? nullptr : it->second;
}

// Also finds entries that were never passed to add_name, which the lookup by name misses.
const TypeInfo* TypeRegistry::find(const std::type_index& t) const {
    auto it = by_type_.find(t);
    return it == by_type_.end() ? nullptr : it->second.get();
}

TypeInfo& TypeRegistry::slot(const std::type_index& t) {
    // Indexing inserts a null pointer for a new type, which the check below fills. Entries live on
    // the heap, so their addresses stay valid for by_name_ as the map grows.
    auto& p = by_type_[t];
    if (!p) {
        p = std::make_unique<TypeInfo>();
        p->type = t;
    }
    return *p;
}

void TypeRegistry::add_name(TypeInfo& info) {
    // The key is a copy of the name at this moment: a later rename is not followed, and a second
    // type of the same name takes over the key.
    by_name_[info.name] = &info;
}

std::string demangle(const char* name) {
    int status = 0;
    char* d = abi::__cxa_demangle(name, nullptr, nullptr, &status);
    std::string out = (status == 0 && d) ? d : name;
    // __cxa_demangle allocates with malloc, so the text is copied first and then freed here; on
    // failure d is null, which free accepts.
    std::free(d);
    // Drop namespaces for readability: "fps::Foo" -> "Foo".
    auto pos = out.rfind("::");
    // Template names stay whole, since the last "::" may lie inside the arguments:
    // "fps::Ref<fps::Foo>" would become "Foo>".
    if (pos != std::string::npos && out.find('<') == std::string::npos) out = out.substr(pos + 2);
    return out;
}

namespace detail {
// An empty argument succeeds and leaves out untouched, so the caller must initialise it;
// TypeBuilder's wrappers do so with V v{}. Floats and text return false.
bool convert_arg(const MethodArg& in, bool& out) {
    // The comma binds last: out is assigned, then true is returned, even when the value stored is
    // false.
    if (auto* b = std::get_if<bool>(&in)) return out = *b, true;
    if (auto* i = std::get_if<int>(&in)) return out = *i != 0, true;
    return std::holds_alternative<std::monostate>(in);
}
bool convert_arg(const MethodArg& in, int& out) {
    if (auto* i = std::get_if<int>(&in)) return out = *i, true;
    // The cast drops the fraction, so 2.9 becomes 2 and -2.9 becomes -2.
    if (auto* f = std::get_if<float>(&in)) return out = static_cast<int>(*f), true;
    if (auto* b = std::get_if<bool>(&in)) return out = *b ? 1 : 0, true;
    return std::holds_alternative<std::monostate>(in);
}
bool convert_arg(const MethodArg& in, float& out) {
    if (auto* f = std::get_if<float>(&in)) return out = *f, true;
    if (auto* i = std::get_if<int>(&in)) return out = static_cast<float>(*i), true;
    return std::holds_alternative<std::monostate>(in);
}
bool convert_arg(const MethodArg& in, std::string& out) {
    if (auto* s = std::get_if<std::string>(&in)) return out = *s, true;
    // Must precede the conversion below, which would overwrite the caller's default with "".
    if (std::holds_alternative<std::monostate>(in)) return true;
    out = method_arg_to_text(in);
    return true;
}
}  // namespace detail

}  // namespace fps
