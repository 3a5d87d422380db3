/*
 * Converts field values to and from JSON by switching on the kind in their ValueType, or by
 * handing over to the type's own codec. Lists and structs recurse through value_to_json and
 * value_from_json, down to plain values. The readers return false with a message in `e`, and each
 * list or struct level puts its index or key in front. References and assets go through the
 * FieldReader or FieldWriter given by the caller. field_from_json works on a copy, because a
 * reader that fails midway may have written part of the value.
 */
#include "platform/data/field_codec.h"

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/data/asset.h"

#include <fmt/format.h>

#include <cmath>
#include <cstdint>

namespace fps {

std::string json_type_name(const Json& j) {
    // Texts are quoted as they are, without JSON escapes, and never reach dump(), which throws on
    // invalid UTF-8.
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

namespace {

using detail::as;

// Strict: 0, 1 and a quoted "true" are refused, and v then keeps its value.
bool read_bool(const Json& j, bool& v, std::string& e) {
    if (!j.is_boolean()) {
        e = "expected true or false, got " + json_type_name(j);
        return false;
    }
    v = j.get<bool>();
    return true;
}

// Takes whole numbers written either way: 3 and 3.0 both give 3, while 3.5 falls through to the
// error at the end.
bool read_int(const Json& j, int& v, std::string& e) {
    if (j.is_number_integer()) {
        // Read in 64 bits first, so that 3000000000 is reported as out of range instead of being
        // cut to 32 bits.
        auto x = j.get<int64_t>();
        if (x < INT32_MIN || x > INT32_MAX) {
            e = "integer " + j.dump() + " is out of range";
            return false;
        }
        v = static_cast<int>(x);
        return true;
    }
    if (j.is_number_float()) {
        double d = j.get<double>();
        // The range test comes before the cast, since converting a double that does not fit an int
        // is undefined behaviour.
        if (std::floor(d) == d && d >= INT32_MIN && d <= INT32_MAX) {
            v = static_cast<int>(d);
            return true;
        }
    }
    e = "expected an integer, got " + json_type_name(j);
    return false;
}

// The outcome is kept apart from the message so that read_floats can name the bad element, while
// the bool overload of read_float describes the single value.
enum class FloatRead { Ok, NotANumber, NotFinite };

// A JSON number as a float; nothing is written unless it reads.
FloatRead read_float(const Json& j, float& out) {
    if (!j.is_number()) return FloatRead::NotANumber;
    double d = j.get<double>();
    // The limit lies just under the largest float (about 3.4028e38), so the cast below cannot
    // overflow: 1e39 is a finite double but is refused.
    if (!std::isfinite(d) || std::fabs(d) > 3.4e38) return FloatRead::NotFinite;
    out = static_cast<float>(d);
    return FloatRead::Ok;
}

bool read_float(const Json& j, float& v, std::string& e) {
    // The two-argument overload does the work and leaves v alone on failure.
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

bool read_text(const Json& j, std::string& v, std::string& e) {
    if (!j.is_string()) {
        e = "expected a text, got " + json_type_name(j);
        return false;
    }
    v = j.get<std::string>();
    return true;
}

// Fills `out` from index 0 for as many numbers as the list has, so `out` needs room for max_n
// floats. Entries past a shorter list keep what the caller put there, which is how a default
// fourth number survives. When an element is bad, the ones before it are already written.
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

// The length of the list picks the form: three numbers are Euler degrees, four a quaternion, which
// is scaled to unit length. For example [0, 0, 0, 2] has length 2 and is stored as [0, 0, 0, 1].
bool read_quat(const Json& j, Quat& v, std::string& e) {
    float f[4] = {0, 0, 0, 1};
    if (!read_floats(j, f, 3, 4, e, "a rotation (Euler degrees [x, y, z] or quaternion [x, y, z, w])"))
        return false;
    if (j.size() == 3) {
        v = euler_to_quat(Vec3(f[0], f[1], f[2]));
        return true;
    }
    // The constructor takes w first, while the file form puts it last.
    Quat q(f[3], f[0], f[1], f[2]);
    float len = glm::length(q);
    // A zero quaternion has no direction to keep, and dividing by its length would give NaN.
    if (len < 1e-6f) {
        e = "quaternion has zero length";
        return false;
    }
    v = q / len;
    return true;
}

// Null is a valid value that clears the reference. A path that does not resolve is an error, with
// the message the reader left in `e`.
bool read_object_ref(const Json& j, Ref<GameObject>& v, FieldReader& r, std::string& e) {
    if (j.is_null()) {
        v = nullptr;
        return true;
    }
    if (!j.is_string()) {
        e = "expected an object path, got " + json_type_name(j);
        return false;
    }
    GameObject* o = r.resolve_object(j.get<std::string>(), e);
    if (!o) return false;
    v = o;
    return true;
}

// The type is checked twice: the resolver is told which type is wanted, and set_component can
// still refuse what it returned. Only the second case builds its message here.
bool read_component_ref(const ValueType& t, const Json& j, void* v, FieldReader& r, std::string& e) {
    if (j.is_null()) return t.set_component(v, nullptr);
    if (!j.is_string()) {
        e = "expected \"object/path#Component\", got " + json_type_name(j);
        return false;
    }
    Component* c = r.resolve_component(j.get<std::string>(), t.ref_type, e);
    if (!c) return false;
    if (!t.set_component(v, c)) {
        e = describe_component(c) + " is not a " + component_type_name(t.ref_type);
        return false;
    }
    return true;
}

// An asset that loads but has the wrong type is caught by set_asset, and the message then names
// both types.
bool read_asset(const ValueType& t, const Json& j, void* v, FieldReader& r, std::string& e) {
    if (j.is_null()) return t.set_asset(v, nullptr);
    if (!j.is_string()) {
        e = "expected an asset path, got " + json_type_name(j);
        return false;
    }
    auto a = r.load_asset(j.get<std::string>(), t.asset_type, e);
    if (!a) return false;
    if (!t.set_asset(v, a)) {
        e = "asset '" + j.get<std::string>() + "' is a " + a->asset_type() + ", not a " + t.asset_type;
        return false;
    }
    return true;
}

bool read_list(const ValueType& t, const Json& j, void* v, FieldReader& r, std::string& e) {
    if (!j.is_array()) {
        e = "expected a list, got " + json_type_name(j);
        return false;
    }
    // Sized before the loop so that t.at(v, i) has an element to give for each index.
    t.reset(v, j.size());
    for (size_t i = 0; i < j.size(); ++i) {
        if (!value_from_json(*t.element, j[i], t.at(v, i), r, e)) {
            // Each level puts its place in front of the inner message: a null as the second number
            // of a struct's list `points` ends as "points: [1]: expected a number, got null".
            e = fmt::format("[{}]: {}", i, e);
            return false;
        }
    }
    return true;
}

bool read_struct(const ValueType& t, const Json& j, void* v, FieldReader& r, std::string& e) {
    if (!j.is_object()) {
        e = std::string("expected a ") + t.struct_name + " object, got " + json_type_name(j);
        return false;
    }
    const std::vector<StructFieldInfo>& fields = t.members();
    // Driven by the keys in the file, so members it leaves out keep the value v already has, and a
    // misspelt key is an error instead of being ignored.
    for (auto it = j.begin(); it != j.end(); ++it) {
        const StructFieldInfo* f = nullptr;
        for (const auto& x : fields)
            if (x.name == it.key()) f = &x;
        if (!f) {
            e = std::string(t.struct_name) + " has no field '" + it.key() + "'";
            return false;
        }
        if (!value_from_json(*f->type, it.value(), f->value(v), r, e)) {
            e = it.key() + ": " + e;
            return false;
        }
    }
    return true;
}

}  // namespace

Json value_to_json(const ValueType& t, const void* v, const FieldWriter& w) {
    // The codec is asked before the kind, so a type that has one never reaches the switch.
    if (t.codec) return t.codec->to_json(v, w);
    switch (t.kind) {
        case FieldKind::Bool:
            return as<bool>(v);
        case FieldKind::Int:
            return as<int>(v);
        case FieldKind::Float:
            return as<float>(v);
        case FieldKind::Text:
            return as<std::string>(v);
        case FieldKind::Vec2: {
            const Vec2& x = as<Vec2>(v);
            return Json::array({x.x, x.y});
        }
        case FieldKind::Vec3: {
            const Vec3& x = as<Vec3>(v);
            return Json::array({x.x, x.y, x.z});
        }
        case FieldKind::Vec4: {
            const Vec4& x = as<Vec4>(v);
            return Json::array({x.x, x.y, x.z, x.w});
        }
        case FieldKind::Quat: {
            const Quat& x = as<Quat>(v);
            return Json::array({x.x, x.y, x.z, x.w});
        }
        case FieldKind::Color: {
            const Color& x = as<Color>(v);
            return Json::array({x.r, x.g, x.b, x.a});
        }
        case FieldKind::Enum:
            return t.get_int(v);
        case FieldKind::ObjectRef: {
            const GameObject* o = as<Ref<GameObject>>(v).get();
            // Both sides are wrapped in Json because a bare nullptr next to a std::string would
            // not become a JSON null.
            return o ? Json(w.object_path(o)) : Json(nullptr);
        }
        case FieldKind::ComponentRef: {
            const Component* c = t.get_component(v);
            if (!c) return nullptr;
            return w.object_path(&c->game_object()) + "#" + c->type_name();
        }
        case FieldKind::Asset: {
            const Asset* a = t.get_asset(v);
            return a ? Json(w.asset_path(a)) : Json(nullptr);
        }
        case FieldKind::List: {
            Json out = Json::array();
            const size_t n = t.size(v);
            for (size_t i = 0; i < n; ++i) out.push_back(value_to_json(*t.element, t.at_const(v, i), w));
            return out;
        }
        case FieldKind::Struct: {
            Json out = Json::object();
            // Members go through field_to_json, which finds each one inside the struct at v.
            for (const auto& f : t.members()) out[f.name] = field_to_json(f, v, w);
            return out;
        }
    }
    return nullptr;
}

bool value_from_json(const ValueType& t, const Json& j, void* v, FieldReader& r, std::string& e) {
    if (t.codec) return t.codec->from_json(j, v, r, e);
    switch (t.kind) {
        case FieldKind::Bool:
            return read_bool(j, as<bool>(v), e);
        case FieldKind::Int:
            return read_int(j, as<int>(v), e);
        case FieldKind::Float:
            return read_float(j, as<float>(v), e);
        case FieldKind::Text:
            return read_text(j, as<std::string>(v), e);
        case FieldKind::Vec2: {
            // Numbers are read into a local array, so the vector is assigned whole or not at all.
            float f[2];
            if (!read_floats(j, f, 2, 2, e, "a 2-vector")) return false;
            as<Vec2>(v) = Vec2(f[0], f[1]);
            return true;
        }
        case FieldKind::Vec3: {
            float f[3];
            if (!read_floats(j, f, 3, 3, e, "a 3-vector")) return false;
            as<Vec3>(v) = Vec3(f[0], f[1], f[2]);
            return true;
        }
        case FieldKind::Vec4: {
            float f[4];
            if (!read_floats(j, f, 4, 4, e, "a 4-vector")) return false;
            as<Vec4>(v) = Vec4(f[0], f[1], f[2], f[3]);
            return true;
        }
        case FieldKind::Quat:
            return read_quat(j, as<Quat>(v), e);
        case FieldKind::Color: {
            // Alpha starts at 1, so [1, 0, 0] reads as opaque red.
            float f[4] = {0, 0, 0, 1};
            if (!read_floats(j, f, 3, 4, e, "a colour [r, g, b] or [r, g, b, a]")) return false;
            as<Color>(v) = Color{f[0], f[1], f[2], f[3]};
            return true;
        }
        case FieldKind::Enum: {
            // The enum's own C++ type is not known here, so its value passes through a plain int
            // with get_int and set_int.
            int i = t.get_int(v);
            if (!read_int(j, i, e)) return false;
            t.set_int(v, i);
            return true;
        }
        case FieldKind::ObjectRef:
            return read_object_ref(j, as<Ref<GameObject>>(v), r, e);
        case FieldKind::ComponentRef:
            return read_component_ref(t, j, v, r, e);
        case FieldKind::Asset:
            return read_asset(t, j, v, r, e);
        case FieldKind::List:
            return read_list(t, j, v, r, e);
        case FieldKind::Struct:
            return read_struct(t, j, v, r, e);
    }
    e = "cannot read a " + t.name();
    return false;
}

Json field_to_json(const FieldInfo& f, const void* inst, const FieldWriter& w) {
    return value_to_json(*f.type, f.value(inst), w);
}

// The copy starts from the current value and not from a default, so struct members left out of the
// JSON survive. It is assigned back only once the whole value has been read.
bool field_from_json(const FieldInfo& f, void* inst, const Json& j, FieldReader& r, std::string& error) {
    const ValueType& t = *f.type;
    // Only `t` knows the real type, so the clone is held as void* and freed through t.destroy on
    // success and failure alike.
    std::unique_ptr<void, void (*)(void*)> copy(t.clone(f.value(static_cast<const void*>(inst))), t.destroy);
    if (!value_from_json(t, j, copy.get(), r, error)) return false;
    t.assign(f.value(inst), copy.get());
    return true;
}

}  // namespace fps
