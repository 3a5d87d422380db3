/*
 * Carries a widget's tap or value change to the methods bound to it, and keeps the values that
 * sliders, toggles and image fills hold. A change goes from the widget's setter or tap through
 * run_bindings to run_binding, which finds the receiver, settles the argument and calls the
 * method; the widget's own listeners run after that. A failing binding logs an error and the rest
 * of the list still runs. The content check walks the same lists without calling anything and
 * returns its findings as text, so a change to how a receiver is found belongs in both run_binding
 * and binding_problem.
 */
#include "platform/ui/ui.h"
#include "platform/data/name_suggestion.h"

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/data/content_check.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace fps {

// ---- bindings --------------------------------------------------------------------------------------

void UiBinding::reflect(StructBuilder<UiBinding>& b) {
    FPS_FIELD(b, target);
    FPS_FIELD(b, component);
    FPS_FIELD(b, method);
    FPS_FIELD(b, argument);
}

namespace {

std::string lower(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

// The argument text as a value of the parameter type; false when it does not read as one.
bool parse_argument(const std::string& text, const std::string& param_type, MethodArg& out) {
    if (param_type == "string") {
        out = text;
        return true;
    }
    if (param_type == "bool") {
        std::string t = lower(text);
        if (t == "true" || t == "1")
            out = true;
        else if (t == "false" || t == "0")
            out = false;
        else
            return false;
        return true;
    }
    if (param_type == "int") {
        int v = 0;
        // from_chars skips no blanks and takes no plus sign, so "-3" reads but "+3" and " 3" do
        // not. It stops at the first character it cannot use, hence the end check: "12x" and "3.5"
        // are refused. A number too big for int comes back in ec.
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
        if (ec != std::errc() || end != text.data() + text.size()) return false;
        out = v;
        return true;
    }
    if (param_type == "float") {
        // strtof consumes nothing from an empty text, so the end check below would pass and the
        // result would be 0.
        if (text.empty()) return false;
        char* end = nullptr;
        float v = std::strtof(text.c_str(), &end);
        // "inf" and "nan" are valid for strtof, and "1e99" overflows to infinity; isfinite refuses
        // all three.
        if (end != text.c_str() + text.size() || !std::isfinite(v)) return false;
        out = v;
        return true;
    }
    // A parameter type without a branch above takes no argument text at all.
    return false;
}

// The widget's value (never empty) as a value of the parameter type.
template <typename P>
bool convert_to(const MethodArg& value, MethodArg& out) {
    // Converting into a local first leaves out untouched on failure and makes it hold exactly the
    // type P on success.
    P p{};
    if (!detail::convert_arg(value, p)) return false;
    out = std::move(p);
    return true;
}

// Every type name other than the first three is treated as a string, so a new parameter type needs
// a branch here as well as in parse_argument.
bool convert_value(const MethodArg& value, const std::string& param_type, MethodArg& out) {
    if (param_type == "bool") return convert_to<bool>(value, out);
    if (param_type == "int") return convert_to<int>(value, out);
    if (param_type == "float") return convert_to<float>(value, out);
    return convert_to<std::string>(value, out);
}

// Used for the log text; the names are spelled like the parameter types so that the two can be
// compared in one message.
std::string_view arg_kind(const MethodArg& v) {
    if (std::holds_alternative<bool>(v)) return "bool";
    if (std::holds_alternative<int>(v)) return "int";
    if (std::holds_alternative<float>(v)) return "float";
    if (std::holds_alternative<std::string>(v)) return "string";
    return "nothing";
}

// The value the method receives, or false (after logging) when the binding cannot supply one.
bool binding_argument(const UiBinding& b, const std::string& param_type, const MethodArg& value,
                      const std::string& where, const std::string& callee, MethodArg& out) {
    // A method without a parameter is called even if the binding has argument text or the widget
    // has a value; both are ignored.
    if (param_type.empty()) {
        out = {};
        return true;
    }
    // Argument text wins over the widget's value: a slider at 0.7 bound to a float method with the
    // argument "1" passes 1. Its value is used only when the text is empty, and a failed
    // conversion does not fall back to the text.
    if (b.argument.empty() && !std::holds_alternative<std::monostate>(value)) {
        if (convert_value(value, param_type, out)) return true;
        log_error("{}: {}: {}({}): the widget's {} value cannot be passed to it", where, callee, b.method,
                  param_type, arg_kind(value));
        return false;
    }
    // Reached with an empty text only when the widget has no value, as with a button tap. A string
    // parameter then receives the empty string; the other types fail and are logged below.
    if (parse_argument(b.argument, param_type, out)) return true;
    if (b.argument.empty())
        log_error("{}: {}: {}({}) needs an argument and the binding gives none", where, callee, b.method,
                  param_type);
    else
        log_error("{}: {}: {}({}): the argument \"{}\" does not read as {}", where, callee, b.method,
                  param_type, b.argument, param_type);
    return false;
}

// Handles bindings to the object itself, which is not among its own components. With no argument
// text a toggle passes its new state, so switching it on activates the target.
void run_object_binding(const UiBinding& b, GameObject& target, const MethodArg& value,
                        const std::string& where) {
    std::string callee = "GameObject '" + target.path() + "'";
    if (b.method != "SetActive") {
        log_error("{}: {} has no method \"{}\" (GameObject offers SetActive)", where, callee, b.method);
        return;
    }
    MethodArg arg;
    if (!binding_argument(b, "bool", value, where, callee, arg)) return;
    // The get cannot throw: asked for "bool", binding_argument stores a bool on both of its
    // successful paths.
    target.set_active(std::get<bool>(arg));
}

void run_binding(const UiBinding& b, const MethodArg& value, const std::string& where) {
    GameObject* target = b.target.get();
    // An object can still be reachable while its destruction is under way, so a non-null pointer
    // alone is not enough.
    if (!target || target->is_destroying()) {
        log_error("{}: the target object {} (method \"{}\")", where,
                  b.target.was_set() ? "was destroyed" : "is not set", b.method);
        return;
    }
    if (b.method.empty()) {
        log_error("{}: no method named for '{}'", where, target->path());
        return;
    }
    if (b.component == "GameObject") {
        run_object_binding(b, *target, value, where);
        return;
    }
    // With no component named, the first component that has the method receives the call. With one
    // named, only the first live component of that type is considered, even if a second one of the
    // same type exists. has_type just separates the two error messages for a named component.
    Component* receiver = nullptr;
    const MethodInfo* method = nullptr;
    bool has_type = false;
    for (const auto& c : target->components()) {
        if (c->is_destroying()) continue;
        if (!b.component.empty() && c->type_name() != b.component) continue;
        has_type = true;
        method = c->type_info().find_method(b.method);
        if (method) {
            receiver = c.get();
            break;
        }
        if (!b.component.empty()) break;  // the first component of the named type is the one bound
    }
    if (!receiver) {
        if (b.component.empty())
            log_error("{}: no component on '{}' has a method \"{}\"", where, target->path(), b.method);
        else if (!has_type)
            log_error("{}: '{}' has no {} component (method \"{}\")", where, target->path(), b.component,
                      b.method);
        else
            log_error("{}: {} on '{}' has no method \"{}\"", where, b.component, target->path(), b.method);
        return;
    }
    std::string callee = receiver->type_name() + " on '" + target->path() + "'";
    MethodArg arg;
    if (!binding_argument(b, method->param_type, value, where, callee, arg)) return;
    // The call comes after the search loop has ended, so a method that adds or removes components
    // cannot disturb the iteration.
    run_method(*receiver, *method, arg);
}

}  // namespace

// ---- content check ---------------------------------------------------------------------------------------
//
// `fpsgame scenes` reports widget bindings that cannot run: a target that is not set, a component
// or method the target does not have, an argument the method cannot take. In a scene it also
// reports a button with nothing bound, which a player could tap to no effect; a prefab's buttons
// may be left for its instances to bind.

namespace {

// Shortens paths for the report: below root "Menu", "Menu/Panel/Ok" becomes "Panel/Ok". The slash
// in the prefix keeps "Menu2/Ok" from matching. The root itself and objects outside it keep their
// full path.
std::string path_below(const GameObject& obj, const GameObject& root) {
    const std::string full = obj.path();
    const std::string prefix = root.path() + "/";
    return full.rfind(prefix, 0) == 0 ? full.substr(prefix.size()) : full;
}

std::vector<std::string> method_names(const TypeInfo& type) {
    std::vector<std::string> names;
    for (const auto& m : type.methods) names.push_back(m.name);
    return names;
}

// What is wrong with one binding, or "" when it can run.
std::string binding_problem(const UiBinding& b, bool needs_argument_text, const GameObject& root) {
    GameObject* target = b.target.get();
    if (!target) return "the target object is not set (method \"" + b.method + "\")";
    const std::string at = "'" + path_below(*target, root) + "'";
    if (b.method.empty()) return "no method named for " + at;
    if (b.component == "GameObject") {
        if (b.method != "SetActive")
            return "GameObject has no method \"" + b.method + "\" (GameObject offers SetActive)";
        MethodArg arg;
        if (needs_argument_text && !parse_argument(b.argument, "bool", arg))
            return "SetActive needs the argument \"true\" or \"false\"";
        return "";
    }
    const MethodInfo* method = nullptr;
    // Method names of the components searched without success; did_you_mean picks its suggestion
    // from them.
    std::vector<std::string> candidates;
    bool has_type = false;
    for (const auto& c : target->components()) {
        if (!b.component.empty() && c->type_name() != b.component) continue;
        has_type = true;
        method = c->type_info().find_method(b.method);
        if (method) break;
        for (auto& n : method_names(c->type_info())) candidates.push_back(std::move(n));
        if (!b.component.empty()) break;
    }
    if (!method) {
        if (!b.component.empty() && !has_type)
            return at + " has no " + b.component + " component (method \"" + b.method + "\")";
        if (b.component.empty())
            return "no component of " + at + " has a method \"" + b.method + "\"" +
                   did_you_mean(b.method, candidates);
        return b.component + " on " + at + " has no method \"" + b.method + "\"" +
               did_you_mean(b.method, candidates);
    }
    if (method->param_type.empty()) return "";
    MethodArg arg;
    if (b.argument.empty()) {
        if (needs_argument_text)
            return b.method + "(" + method->param_type + ") needs an argument and the binding gives none";
        return "";  // a slider or toggle passes its value
    }
    if (!parse_argument(b.argument, method->param_type, arg))
        return b.method + "(" + method->param_type + "): the argument \"" + b.argument +
               "\" does not read as " + method->param_type;
    return "";
}

// The member pointer selects the list to check, so one template serves all three widgets.
// is_button has two uses: it enables the report of an empty list in scenes, and it tells
// binding_problem that no widget value will be passed.
template <typename Widget>
void check_widgets(const GameObject& root, const std::string& file, const char* type, const char* list,
                   std::vector<UiBinding> Widget::*bindings, bool is_button, bool is_scene,
                   std::vector<std::string>& problems) {
    for (Widget* w : root.get_components_in_children<Widget>(true)) {
        const std::string where = file + ": " + path_below(w->game_object(), root) + ": " + type + "." + list;
        const auto& entries = w->*bindings;
        if (is_button && is_scene && entries.empty())
            problems.push_back(where + ": nothing is bound; tapping the button does nothing");
        for (size_t i = 0; i < entries.size(); ++i) {
            std::string problem = binding_problem(entries[i], is_button, root);
            // The index has the same form as in the label run_bindings logs, so a report and a
            // runtime error can be matched to one entry.
            if (!problem.empty()) problems.push_back(where + "[" + std::to_string(i) + "]: " + problem);
        }
    }
}

void check_widget_bindings(const GameObject& root, const std::string& file, bool is_scene,
                           std::vector<std::string>& problems) {
    check_widgets<Button>(root, file, "Button", "on_click", &Button::on_click, true, is_scene, problems);
    check_widgets<Slider>(root, file, "Slider", "on_value_changed", &Slider::on_value_changed, false,
                          is_scene, problems);
    check_widgets<Toggle>(root, file, "Toggle", "on_value_changed", &Toggle::on_value_changed, false,
                          is_scene, problems);
}

// The comma expression gives the registration call a value to initialise a constant with, so the
// check is added during static initialisation without anyone calling into this file.
const bool kWidgetCheckRegistered = (add_content_check(&check_widget_bindings), true);

}  // namespace

void run_bindings(const std::vector<UiBinding>& bindings, const Component& owner, std::string_view list,
                  const MethodArg& value) {
    // A handler may rewrite the list (or destroy the widget); run what was bound when it fired.
    std::vector<UiBinding> snapshot = bindings;
    // Taken before the first handler runs, because a handler may destroy the owner and describe()
    // is needed for every label.
    std::string prefix = owner.describe();
    for (size_t i = 0; i < snapshot.size(); ++i)
        run_binding(snapshot[i], value, prefix + ": " + std::string(list) + "[" + std::to_string(i) + "]");
}

// ---- layout state ------------------------------------------------------------------------------------

void Canvas::reflect(TypeBuilder<Canvas>& t) {
    FPS_FIELD(t, render_mode);
    FPS_FIELD(t, world_camera);
    FPS_FIELD(t, plane_distance);
    FPS_FIELD(t, scale_factor);
    FPS_FIELD(t, reference_size);
    FPS_FIELD(t, sorting_order);
}
FPS_REGISTER_COMPONENT(Canvas)

void RectTransform::reflect(TypeBuilder<RectTransform>& t) {
    FPS_FIELD(t, anchored_position);
    FPS_FIELD(t, size);
    FPS_FIELD(t, pivot);
    FPS_FIELD(t, anchor_min);
    FPS_FIELD(t, anchor_max);
}
FPS_REGISTER_COMPONENT(RectTransform)

// ---- graphics ------------------------------------------------------------------------------------------

void Text::reflect(TypeBuilder<Text>& t) {
    FPS_FIELD(t, text);
    FPS_FIELD(t, font_size);
    FPS_FIELD(t, color);
    FPS_FIELD(t, alignment);
}
FPS_REGISTER_COMPONENT(Text)

float Image::fill_amount() const {
    // The reflected field is bound to the raw member and so bypasses set_fill_amount; reading
    // therefore has to bring the value into range itself. NaN needs its own case because clamp
    // would hand it back unchanged; it reads as a full image.
    return std::isnan(fill_amount_) ? 1.0f : std::clamp(fill_amount_, 0.0f, 1.0f);
}

void Image::set_fill_amount(float v) {
    if (std::isnan(v)) {
        log_error("{}: fill amount NaN refused; kept {}", describe(), fill_amount());
        return;
    }
    fill_amount_ = std::clamp(v, 0.0f, 1.0f);
}

void Image::reflect(TypeBuilder<Image>& t) {
    FPS_FIELD(t, sprite);
    FPS_FIELD(t, color);
    FPS_FIELD(t, image_type);
    FPS_FIELD(t, fill_method);
    t.field("fill_amount", &Image::fill_amount_);
}
FPS_REGISTER_COMPONENT(Image)

void RawImage::reflect(TypeBuilder<RawImage>& t) {
    FPS_FIELD(t, texture);
    FPS_FIELD(t, color);
}
FPS_REGISTER_COMPONENT(RawImage)

// ---- controls ---------------------------------------------------------------------------------------------

std::string_view Selectable::blocked_reason() const {
    if (is_destroying()) return "it is being destroyed";
    if (!game_object().active_in_hierarchy()) return "its object is not active in hierarchy";
    if (!enabled()) return "it is disabled";
    if (!interactable) return "it is not interactable";
    return {};
}

// The result tells whether the tap was accepted, not whether anything was bound: an enabled button
// with an empty list still returns true.
bool Button::tap() {
    if (!can_interact()) return false;
    run_bindings(on_click, *this, "on_click");
    listeners_.run();
    return true;
}

void Button::reflect(TypeBuilder<Button>& t) {
    FPS_FIELD(t, interactable);
    FPS_FIELD(t, on_click);
}
FPS_REGISTER_COMPONENT(Button)

float Slider::clamped(float v) const {
    // The bounds are sorted because either may be set past the other, and clamp requires the low
    // one first. Minimum 10 and maximum 0 thus allow 0 to 10.
    float lo = std::min(min_value_, max_value_), hi = std::max(min_value_, max_value_);
    v = std::clamp(v, lo, hi);
    // Ties go to the even number: 2.5 becomes 2 and 3.5 becomes 4.
    if (whole_numbers_) v = round_half_even(v);
    return v;
}

// v is a copy, so the listeners get the same number as the bindings even if a binding moves the
// slider meanwhile.
void Slider::notify(float v) {
    run_bindings(on_value_changed, *this, "on_value_changed", v);
    listeners_.run(v);
}

void Slider::apply(float v, bool send) {
    // NaN would pass through the clamp and compare unequal to every old value, so it is stopped
    // before it is stored.
    if (std::isnan(v)) {
        log_error("{}: value NaN refused; kept {}", describe(), value());
        return;
    }
    float old = value();
    value_ = clamped(v);
    // The comparison uses the clamped result: pushing a slider already at its maximum further up
    // notifies nobody. The value is stored before notifying, so handlers read the new one.
    if (send && value_ != old) notify(value_);
}

void Slider::set_value(float v) {
    apply(v, true);
}
void Slider::set_value_without_notify(float v) {
    apply(v, false);
}

float Slider::normalized_value() const {
    // An empty range would divide by zero.
    if (min_value_ == max_value_) return 0;
    return std::clamp((value() - min_value_) / (max_value_ - min_value_), 0.0f, 1.0f);
}

void Slider::set_normalized_value(float t) {
    // Works for reversed bounds too: minimum 10, maximum 0 and t 0.25 give 7.5, which
    // normalized_value turns back into 0.25. A t outside 0 to 1 ends at a bound through the clamp
    // in apply.
    set_value(min_value_ + (max_value_ - min_value_) * t);
}

// Callers read the value before they change a setting and pass it here, so handlers run only if
// the change moved it. At 8 in 0 to 10, lowering the maximum to 5 stores and sends 5; raising it
// to 20 keeps 8 silently.
void Slider::reclamp(float before) {
    value_ = clamped(before);
    if (value_ != before) notify(value_);
}

void Slider::set_min_value(float v) {
    if (std::isnan(v)) {
        log_error("{}: minimum NaN refused", describe());
        return;
    }
    float before = value();
    min_value_ = v;
    reclamp(before);
}

void Slider::set_max_value(float v) {
    if (std::isnan(v)) {
        log_error("{}: maximum NaN refused", describe());
        return;
    }
    float before = value();
    max_value_ = v;
    reclamp(before);
}

void Slider::set_whole_numbers(bool w) {
    float before = value();
    whole_numbers_ = w;
    reclamp(before);
}

// The player's way in, which respects can_interact; set_value does not ask and so also works on a
// blocked slider. True means the drag was accepted, even if the value stayed the same.
bool Slider::drag(float v) {
    if (!can_interact()) return false;
    set_value(v);
    return true;
}

void Slider::reflect(TypeBuilder<Slider>& t) {
    FPS_FIELD(t, interactable);
    // These four are bound to the members rather than the setters, so writing them by reflection
    // neither clamps nor notifies.
    t.field("min_value", &Slider::min_value_);
    t.field("max_value", &Slider::max_value_);
    t.field("whole_numbers", &Slider::whole_numbers_);
    t.field("value", &Slider::value_);
    FPS_FIELD(t, on_value_changed);
}
FPS_REGISTER_COMPONENT(Slider)

void Toggle::set_is_on(bool on) {
    if (on == is_on_) return;
    // Stored before the handlers run: they read the new state, and one that sets the same state
    // again returns at the check above instead of recursing.
    is_on_ = on;
    run_bindings(on_value_changed, *this, "on_value_changed", on);
    listeners_.run(on);
}

bool Toggle::tap() {
    if (!can_interact()) return false;
    set_is_on(!is_on_);
    return true;
}

void Toggle::reflect(TypeBuilder<Toggle>& t) {
    FPS_FIELD(t, interactable);
    t.field("is_on", &Toggle::is_on_);
    FPS_FIELD(t, on_value_changed);
}
FPS_REGISTER_COMPONENT(Toggle)

}  // namespace fps
