/*
 * Reads animator controllers from JSON and runs them as state machines on components. The parser
 * turns names into indices and rejects bad input, so the run-time code indexes states and
 * parameters directly and divides by state lengths. In each frame AnimatorSystem calls
 * Animator::advance, which moves the state clock, fires the events it passed and then looks for
 * one transition. Event handlers may call back into the animator during that, so each restart or
 * state change bumps epoch_, and the code compares it after a handler returns. Const getters
 * rebuild run-time data on demand, which is why those members are mutable.
 */
#include "platform/animation/animator.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/data/json.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace fps {

// ---- controller files ------------------------------------------------------------------------------------

namespace {

// Small readers for optional and required members; each fills `error` with "where: what".
struct FileReader {
    // Refers to the string the caller passed to the parser, so the message outlives the reader.
    std::string& error;

    // Returns false so that callers can report and bail out in one expression, as in "return
    // r.fail(...)" or "ok || fail(...)". An empty `where` means the top level of the file and
    // leaves out the prefix.
    bool fail(const std::string& where, const std::string& what) {
        error = where.empty() ? what : where + ": " + what;
        return false;
    }
    // Builds the path of a member: "states[0]" and "speed" give "states[0].speed", and at the top
    // level the key stands alone.
    static std::string at(const std::string& where, const std::string& key) {
        return where.empty() ? key : where + "." + key;
    }
    bool object(const Json& j, const std::string& where) {
        return j.is_object() || fail(where, "expected an object, got " + json_type_name(j));
    }
    // An absent optional member passes and leaves `out` untouched, so the initial value in the
    // caller's struct acts as the default. number, integer and flag rely on the same rule.
    bool text(const Json& o, const char* key, std::string& out, bool required, const std::string& where) {
        if (!o.contains(key)) return !required || fail(where, std::string("needs a \"") + key + "\"");
        const Json& v = o[key];
        if (!v.is_string()) return fail(at(where, key), "expected text, got " + json_type_name(v));
        out = v.get<std::string>();
        // Empty text is refused for required members only. An optional one may be "", which the
        // callers treat like a missing member.
        if (required && out.empty()) return fail(at(where, key), "must not be empty");
        return true;
    }
    bool number(const Json& o, const char* key, float& out, bool required, const std::string& where) {
        if (!o.contains(key)) return !required || fail(where, std::string("needs a \"") + key + "\"");
        const Json& v = o[key];
        // Integers count as numbers too, so "length": 2 is accepted for a float.
        if (!v.is_number()) return fail(at(where, key), "expected a number, got " + json_type_name(v));
        out = v.get<float>();
        if (!std::isfinite(out)) return fail(at(where, key), "is not a finite number");
        return true;
    }
    bool integer(const Json& o, const char* key, int& out, const std::string& where) {
        if (!o.contains(key)) return true;
        const Json& v = o[key];
        if (!v.is_number_integer())
            return fail(at(where, key), "expected a whole number, got " + json_type_name(v));
        out = v.get<int>();
        return true;
    }
    bool flag(const Json& o, const char* key, bool& out, const std::string& where) {
        if (!o.contains(key)) return true;
        const Json& v = o[key];
        if (!v.is_boolean()) return fail(at(where, key), "expected true or false, got " + json_type_name(v));
        out = v.get<bool>();
        return true;
    }
    // Checks the kind of the member without reading it. A missing list passes, so callers still
    // have to test contains() before they index it.
    bool list(const Json& o, const char* key, const std::string& where) {
        if (!o.contains(key)) return true;
        return o[key].is_array() || fail(at(where, key), "expected a list, got " + json_type_name(o[key]));
    }
};

// indexed("states", 1) gives "states[1]". For nested lists the caller joins the parts with a dot,
// as in "states[1].events[0]".
std::string indexed(const char* list, size_t i) {
    return std::string(list) + "[" + std::to_string(i) + "]";
}

// The words are matched exactly, including case. On false `out` is unchanged and no error is
// written; the caller words the message because it knows the position in the file.
bool parse_parameter_type(const std::string& s, AnimatorParameterType& out) {
    if (s == "bool")
        out = AnimatorParameterType::Bool;
    else if (s == "int")
        out = AnimatorParameterType::Int;
    else if (s == "float")
        out = AnimatorParameterType::Float;
    else if (s == "trigger")
        out = AnimatorParameterType::Trigger;
    else
        return false;
    return true;
}

// Picks the argument's type from how the JSON value is written: 3 becomes an int, 3.0 a float, and
// null counts as no argument. Integers must be tested before numbers in general, because
// is_number() is true for both. Lists and objects are refused.
bool parse_event_argument(const Json& v, MethodArg& out) {
    if (v.is_null())
        out = std::monostate{};
    else if (v.is_boolean())
        out = v.get<bool>();
    else if (v.is_number_integer())
        out = v.get<int>();
    else if (v.is_number())
        out = v.get<float>();
    else if (v.is_string())
        out = v.get<std::string>();
    else
        return false;
    return true;
}

// Resolves the parameter name to an index into ctl.parameters, so the parameters must have been
// read before any condition. The parameter's type then decides which modes are legal and which of
// the value members gets filled; the others keep their defaults.
bool parse_condition(const Json& c, const AnimatorController& ctl, const std::string& where, FileReader& r,
                     AnimatorCondition& out) {
    if (!r.object(c, where)) return false;
    std::string pname;
    if (!r.text(c, "parameter", pname, true, where)) return false;
    out.parameter = ctl.find_parameter(pname);
    if (out.parameter < 0) return r.fail(where, "unknown parameter \"" + pname + "\"");
    const AnimatorParameter& p = ctl.parameters[static_cast<size_t>(out.parameter)];
    std::string mode;
    if (!r.text(c, "mode", mode, false, where)) return false;
    const std::string type_text(animator_parameter_type_name(p.type));
    switch (p.type) {
        case AnimatorParameterType::Trigger:
            // A trigger can be tested in one way only, so the mode may be left out.
            if (!mode.empty() && mode != "set")
                return r.fail(where, "a trigger condition has mode \"set\", not \"" + mode + "\"");
            out.mode = AnimatorConditionMode::TriggerSet;
            return true;
        case AnimatorParameterType::Bool:
            if (mode.empty() || mode == "equals")
                out.mode = AnimatorConditionMode::Equals;
            else if (mode == "not_equals")
                out.mode = AnimatorConditionMode::NotEquals;
            else
                return r.fail(where,
                              "a bool condition has mode \"equals\" or \"not_equals\", not \"" + mode + "\"");
            // Without a "value" bool_value stays true, so { "parameter": "Walk" } alone means
            // "Walk is true".
            return r.flag(c, "value", out.bool_value, where);
        case AnimatorParameterType::Int:
        case AnimatorParameterType::Float:
            // Numbers have no default mode: an empty `mode` falls through to the error, which then
            // leaves out the "not ..." part.
            if (mode == "equals")
                out.mode = AnimatorConditionMode::Equals;
            else if (mode == "not_equals")
                out.mode = AnimatorConditionMode::NotEquals;
            else if (mode == "greater")
                out.mode = AnimatorConditionMode::Greater;
            else if (mode == "less")
                out.mode = AnimatorConditionMode::Less;
            else
                return r.fail(
                    where, (p.type == AnimatorParameterType::Int ? "an " : "a ") + type_text +
                               " condition needs a mode \"equals\", \"not_equals\", \"greater\" or \"less\"" +
                               (mode.empty() ? std::string() : ", not \"" + mode + "\""));
            if (p.type == AnimatorParameterType::Int) {
                // integer() lets a missing member pass, so its presence is tested here first. For
                // floats, number() does this itself through its `required` argument.
                if (!c.contains("value")) return r.fail(where, "needs a \"value\"");
                return r.integer(c, "value", out.int_value, where);
            }
            return r.number(c, "value", out.float_value, true, where);
    }
    return false;
}

}  // namespace

// The words are the same ones parse_parameter_type accepts, so log messages match what stands in
// the file. The "?" is reached only by a value outside the enumerators.
std::string_view animator_parameter_type_name(AnimatorParameterType t) {
    switch (t) {
        case AnimatorParameterType::Bool:
            return "bool";
        case AnimatorParameterType::Int:
            return "int";
        case AnimatorParameterType::Float:
            return "float";
        case AnimatorParameterType::Trigger:
            return "trigger";
    }
    return "?";
}

// Linear search by exact name. The parser refuses duplicate names, so in a parsed controller the
// first match is the only one. The index is also valid for Animator::values_, which has one entry
// per parameter in the same order.
int AnimatorController::find_parameter(std::string_view n) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == n) return static_cast<int>(i);
    return -1;
}

// Works like find_parameter. Transitions and the animator keep the resulting index, so reordering
// `states` after parsing would point them at other states.
int AnimatorController::find_state(std::string_view n) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == n) return static_cast<int>(i);
    return -1;
}

// The order of the sections matters: the default state and the transitions are looked up by name,
// so parameters and states must be complete before them. The first mistake ends the parse with
// null and `error` filled, and the half-built controller is dropped.
std::shared_ptr<AnimatorController> parse_animator_controller(const Json& j, std::string& error) {
    FileReader r{error};
    auto ctl = std::make_shared<AnimatorController>();
    if (!r.object(j, "")) return nullptr;
    if (!r.text(j, "name", ctl->name, false, "")) return nullptr;

    if (!r.list(j, "parameters", "")) return nullptr;
    if (j.contains("parameters")) {
        const Json& ps = j["parameters"];
        for (size_t i = 0; i < ps.size(); ++i) {
            const std::string where = indexed("parameters", i);
            const Json& p = ps[i];
            AnimatorParameter param;
            std::string type;
            if (!r.object(p, where) || !r.text(p, "name", param.name, true, where) ||
                !r.text(p, "type", type, true, where))
                return nullptr;
            if (!parse_parameter_type(type, param.type)) {
                r.fail(where,
                       "type must be \"bool\", \"int\", \"float\" or \"trigger\", not \"" + type + "\"");
                return nullptr;
            }
            // Tested before the push_back, so a parameter cannot collide with itself. The error
            // carries the index of the later of the two.
            if (ctl->find_parameter(param.name) >= 0) {
                r.fail(where, "a second parameter named \"" + param.name + "\"");
                return nullptr;
            }
            // The declared type selects how "default" is read, so "default": 1 on a bool fails
            // instead of being converted.
            bool ok = true;
            switch (param.type) {
                case AnimatorParameterType::Bool:
                    ok = r.flag(p, "default", param.default_bool, where);
                    break;
                case AnimatorParameterType::Int:
                    ok = r.integer(p, "default", param.default_int, where);
                    break;
                case AnimatorParameterType::Float:
                    ok = r.number(p, "default", param.default_float, false, where);
                    break;
                case AnimatorParameterType::Trigger:
                    if (p.contains("default"))
                        ok = r.fail(where, "a trigger has no default (it starts unset)");
                    break;
            }
            if (!ok) return nullptr;
            ctl->parameters.push_back(std::move(param));
        }
    }

    // At least one state is required because state_ and default_state start at 0 and are used as
    // indices without a further check.
    if (!j.contains("states") || !j["states"].is_array() || j["states"].empty()) {
        r.fail("", "needs a non-empty list \"states\"");
        return nullptr;
    }
    const Json& ss = j["states"];
    for (size_t i = 0; i < ss.size(); ++i) {
        const std::string where = indexed("states", i);
        const Json& s = ss[i];
        AnimatorState st;
        if (!r.object(s, where) || !r.text(s, "name", st.name, true, where) ||
            !r.number(s, "length", st.length, false, where) || !r.flag(s, "loop", st.loop, where) ||
            !r.number(s, "speed", st.speed, false, where) || !r.list(s, "events", where))
            return nullptr;
        if (ctl->find_state(st.name) >= 0) {
            r.fail(where, "a second state named \"" + st.name + "\"");
            return nullptr;
        }
        // The length is a divisor in normalized_time, fire_events and exit_time_reached, so zero
        // must not get through.
        if (!(st.length > 0)) {
            r.fail(where + ".length", "must be greater than 0");
            return nullptr;
        }
        // The state clock may only run forwards: fire_events looks for events between an earlier
        // and a later time. Zero is allowed and holds the clock still.
        if (st.speed < 0) {
            r.fail(where + ".speed", "must not be negative");
            return nullptr;
        }
        if (s.contains("events")) {
            const Json& es = s["events"];
            for (size_t k = 0; k < es.size(); ++k) {
                const std::string ew = where + "." + indexed("events", k);
                const Json& e = es[k];
                AnimationEvent ev;
                if (!r.object(e, ew) || !r.number(e, "time", ev.time, true, ew) ||
                    !r.text(e, "method", ev.method, true, ew))
                    return nullptr;
                // Both ends are allowed. With length 1.2, an event at 1.2 passes, since both
                // numbers were rounded to float in the same way.
                if (ev.time < 0 || ev.time > st.length) {
                    r.fail(ew + ".time",
                           fmt::format("{} lies outside the state's 0..{} seconds", ev.time, st.length));
                    return nullptr;
                }
                // "argument": null is accepted and gives the same result as leaving the member
                // out.
                if (e.contains("argument") && !parse_event_argument(e["argument"], ev.argument)) {
                    r.fail(ew + ".argument", "expected true/false, a number or text");
                    return nullptr;
                }
                st.events.push_back(std::move(ev));
            }
            // fire_events walks the list front to back, so this order makes handlers run in time
            // order. The stable sort keeps events with equal times in file order.
            std::stable_sort(
                st.events.begin(), st.events.end(),
                [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
        }
        ctl->states.push_back(std::move(st));
    }

    std::string def;
    if (!r.text(j, "default_state", def, false, "")) return nullptr;
    // A missing or empty "default_state" leaves the index at 0, which is the first state in the
    // file.
    if (!def.empty()) {
        ctl->default_state = ctl->find_state(def);
        if (ctl->default_state < 0) {
            r.fail("default_state", "no state is named \"" + def + "\"");
            return nullptr;
        }
    }

    if (!r.list(j, "transitions", "")) return nullptr;
    if (j.contains("transitions")) {
        const Json& ts = j["transitions"];
        for (size_t i = 0; i < ts.size(); ++i) {
            const std::string where = indexed("transitions", i);
            const Json& t = ts[i];
            AnimatorTransition tr;
            bool any = false;
            std::string from, to;
            if (!r.object(t, where) || !r.flag(t, "any_state", any, where) ||
                !r.text(t, "from", from, false, where) || !r.text(t, "to", to, true, where) ||
                !r.flag(t, "can_transition_to_self", tr.can_transition_to_self, where) ||
                !r.list(t, "conditions", where))
                return nullptr;
            // True when both or neither are given: any_state with from "Idle" compares true ==
            // true, and no any_state with no from compares false == false. Both are errors, and
            // exactly one of the two passes.
            if (any == !from.empty()) {
                r.fail(where, "needs either a \"from\" state or \"any_state\": true");
                return nullptr;
            }
            // For an any-state transition tr.from keeps its initial kAnyState.
            if (!any) {
                tr.from = ctl->find_state(from);
                if (tr.from < 0) {
                    r.fail(where + ".from", "no state is named \"" + from + "\"");
                    return nullptr;
                }
            }
            tr.to = ctl->find_state(to);
            if (tr.to < 0) {
                r.fail(where + ".to", "no state is named \"" + to + "\"");
                return nullptr;
            }
            // exit_time is an optional, so that 0 written in the file differs from no exit time at
            // all. It is set only when the member is present.
            if (t.contains("exit_time")) {
                float e = 0;
                if (!r.number(t, "exit_time", e, true, where)) return nullptr;
                if (e < 0) {
                    r.fail(where + ".exit_time", "must not be negative");
                    return nullptr;
                }
                if (any) {
                    r.fail(where, "an any-state transition cannot wait for an exit time");
                    return nullptr;
                }
                tr.exit_time = e;
            }
            if (t.contains("conditions")) {
                const Json& cs = t["conditions"];
                for (size_t k = 0; k < cs.size(); ++k) {
                    // A fresh condition for each entry, so no value from the one before can leak
                    // into a member the file leaves out.
                    AnimatorCondition c;
                    if (!parse_condition(cs[k], *ctl, where + "." + indexed("conditions", k), r, c))
                        return nullptr;
                    tr.conditions.push_back(c);
                }
            }
            // With nothing to wait for, such a transition would pass every test in take_transition
            // as soon as its source state matched.
            if (tr.conditions.empty() && !tr.exit_time) {
                r.fail(where, "needs conditions or an exit time (it would be taken every frame)");
                return nullptr;
            }
            ctl->transitions.push_back(std::move(tr));
        }
    }
    return ctl;
}

FPS_REGISTER_ASSET_TYPE(AnimatorController,
                        [](const Json& j, AssetLoadContext&, std::string& error) -> std::shared_ptr<Asset> {
                            return parse_animator_controller(j, error);
                        })

// ---- the animator component -------------------------------------------------------------------------------

void Animator::reflect(TypeBuilder<Animator>& t) {
    // Only the controller and the speed are exposed as fields. The current state, clock and
    // parameter values are rebuilt by restart.
    t.field("controller", &Animator::controller_);
    t.field("speed", &Animator::speed_);
}
FPS_REGISTER_COMPONENT(Animator)

void Animator::report(const std::string& key, const std::string& message) const {
    // insert().second is true only the first time a key is seen, so a mistake repeated in every
    // frame is logged once. The keys are forgotten when the controller changes.
    if (reported_.insert(key).second) log_error("{}: {}", describe(), message);
}

// Puts the run-time state back to the controller's defaults. It is const because getters reach it
// through ensure_runtime; it writes only mutable members.
void Animator::restart() const {
    const AnimatorController* ctl = controller_.get();
    runtime_for_ = ctl;
    values_.clear();
    state_ = 0;
    if (ctl) {
        values_.resize(ctl->parameters.size());
        for (size_t i = 0; i < ctl->parameters.size(); ++i) {
            const AnimatorParameter& p = ctl->parameters[i];
            // A trigger starts unset whatever default_bool holds, since only Bool parameters take
            // that default.
            values_[i] = Value{p.type == AnimatorParameterType::Bool && p.default_bool, p.default_int,
                               p.default_float};
        }
        state_ = ctl->default_state;
    }
    time_ = prev_time_ = 0;
    fresh_ = true;
    window_inclusive_ = false;
    // Tells a fire_events or advance further up the call stack that its state is gone, for example
    // when an event handler disables the animator.
    ++epoch_;
}

// Called first by whatever uses values_ or state_, so that both fit the current controller. It
// compares the controller's address with the one the data was built for, and also the parameter
// count, so that indices stay within values_. Logged keys are cleared only for a different
// controller.
void Animator::ensure_runtime() const {
    if (runtime_for_ != controller_.get() ||
        (controller_ && values_.size() != controller_->parameters.size())) {
        if (runtime_for_ != controller_.get()) reported_.clear();
        restart();
    }
}

void Animator::set_controller(AssetRef<AnimatorController> controller) {
    controller_ = std::move(controller);
    reported_.clear();
    // Restarts explicitly because ensure_runtime would see no change when the same controller is
    // set again.
    restart();
}

// A bad speed is logged and the old one kept. Later code relies on the speed being finite and not
// negative, so that time does not run backwards.
void Animator::set_speed(float speed) {
    if (!std::isfinite(speed) || speed < 0) {
        log_error("{}: speed {} must be a finite value >= 0; kept {}", describe(), speed, speed_);
        return;
    }
    speed_ = speed;
}

void Animator::awake() {
    // The field is exposed through reflect, so it can hold a value set_speed has not checked.
    // There is no earlier good value to keep, hence the fallback to 1.
    if (!std::isfinite(speed_) || speed_ < 0) {
        log_error("{}: speed {} must be a finite value >= 0; using 1", describe(), speed_);
        speed_ = 1;
    }
}

void Animator::on_enable() {
    ensure_runtime();
    scene().system<AnimatorSystem>().add(this);
}

void Animator::on_disable() {
    // Switched off, an animator reads as its defaults and starts over when it comes back.
    restart();
    // Uses find_system and tests for null, so switching off works even when the scene has no
    // animator system.
    if (AnimatorSystem* s = scene().find_system<AnimatorSystem>()) s->remove(this);
}

// Shared front end of the parameter getters and setters. The `call` name goes into the messages
// and into some of the keys: an unknown name is logged once whichever method asked, a wrong type
// once per method and name.
int Animator::lookup(std::string_view name, AnimatorParameterType type, const char* call,
                     bool allow_trigger) const {
    // Brings values_ in step with the controller, so the index returned here is valid for both
    // lists.
    ensure_runtime();
    const AnimatorController* ctl = controller_.get();
    if (!ctl) {
        report(std::string("nocontroller:") + call,
               fmt::format("{}(\"{}\"): the animator has no controller", call, name));
        return -1;
    }
    int i = ctl->find_parameter(name);
    if (i < 0) {
        report(
            std::string("param:") + std::string(name),
            fmt::format("{}(\"{}\"): controller '{}' has no parameter \"{}\"", call, name, ctl->path, name));
        return -1;
    }
    AnimatorParameterType have = ctl->parameters[static_cast<size_t>(i)].type;
    // allow_trigger is passed only by get_bool. set_bool refuses triggers, which are changed
    // through set_trigger and reset_trigger.
    if (have != type && !(allow_trigger && have == AnimatorParameterType::Trigger)) {
        report(
            std::string("type:") + call + ":" + std::string(name),
            fmt::format("{}(\"{}\"): parameter \"{}\" of controller '{}' is a {}, not a {}", call, name, name,
                        ctl->path, animator_parameter_type_name(have), animator_parameter_type_name(type)));
        return -1;
    }
    return i;
}

bool Animator::has_parameter(std::string_view name) const {
    return controller_ && controller_->find_parameter(name) >= 0;
}

bool Animator::get_bool(std::string_view name) const {
    int i = lookup(name, AnimatorParameterType::Bool, "get_bool", true);
    if (i < 0) return false;
    // While not live, the answer comes from the controller and not from values_. For a trigger
    // that is false, since the parser accepts no default for one.
    if (!live(*this)) return controller_->parameters[static_cast<size_t>(i)].default_bool;
    return values_[static_cast<size_t>(i)].b;
}

void Animator::set_bool(std::string_view name, bool value) {
    int i = lookup(name, AnimatorParameterType::Bool, "set_bool", false);
    if (i >= 0 && live(*this)) values_[static_cast<size_t>(i)].b = value;
}

int Animator::get_integer(std::string_view name) const {
    int i = lookup(name, AnimatorParameterType::Int, "get_integer", false);
    if (i < 0) return 0;
    if (!live(*this)) return controller_->parameters[static_cast<size_t>(i)].default_int;
    return values_[static_cast<size_t>(i)].i;
}

void Animator::set_integer(std::string_view name, int value) {
    int i = lookup(name, AnimatorParameterType::Int, "set_integer", false);
    if (i >= 0 && live(*this)) values_[static_cast<size_t>(i)].i = value;
}

float Animator::get_float(std::string_view name) const {
    int i = lookup(name, AnimatorParameterType::Float, "get_float", false);
    if (i < 0) return 0;
    if (!live(*this)) return controller_->parameters[static_cast<size_t>(i)].default_float;
    return values_[static_cast<size_t>(i)].f;
}

void Animator::set_float(std::string_view name, float value) {
    int i = lookup(name, AnimatorParameterType::Float, "set_float", false);
    if (i < 0) return;
    // NaN would make "greater" and "less" fail and "not_equals" hold for every value. The test
    // comes before live(), so a bad value is logged even while the animator is switched off, and
    // on each call.
    if (!std::isfinite(value)) {
        log_error("{}: set_float(\"{}\", {}): not a finite value; kept {}", describe(), name, value,
                  values_[static_cast<size_t>(i)].f);
        return;
    }
    if (live(*this)) values_[static_cast<size_t>(i)].f = value;
}

// Triggers are stored in the bool member of Value. One set by an event handler is seen by the
// transition check of the same frame, because setting it does not bump epoch_.
void Animator::set_trigger(std::string_view name) {
    int i = lookup(name, AnimatorParameterType::Trigger, "set_trigger", false);
    if (i >= 0 && live(*this)) values_[static_cast<size_t>(i)].b = true;
}

void Animator::reset_trigger(std::string_view name) {
    int i = lookup(name, AnimatorParameterType::Trigger, "reset_trigger", false);
    if (i >= 0 && live(*this)) values_[static_cast<size_t>(i)].b = false;
}

// The arguments are checked before live(), so mistakes are reported even when the call would have
// no effect. Nothing fires inside play itself; events follow with the next advance.
void Animator::play(std::string_view state, int layer, float normalized_time) {
    ensure_runtime();
    const AnimatorController* ctl = controller_.get();
    if (!ctl) {
        report("nocontroller:play", fmt::format("play(\"{}\"): the animator has no controller", state));
        return;
    }
    int s = ctl->find_state(state);
    if (s < 0) {
        report("state:" + std::string(state),
               fmt::format("play(\"{}\"): controller '{}' has no state \"{}\"", state, ctl->path, state));
        return;
    }
    if (layer != -1 && layer != 0) {
        report("layer:" + std::to_string(layer),
               fmt::format("play(\"{}\", layer {}): the controller has only layer 0", state, layer));
        return;
    }
    if (!std::isfinite(normalized_time) || normalized_time < 0) {
        log_error("{}: play(\"{}\"): normalized time {} must be a finite value >= 0", describe(), state,
                  normalized_time);
        return;
    }
    if (!live(*this)) return;
    // Turns the fraction into seconds: 0.5 in a state of length 1.2 starts at 0.6. Values above 1
    // are allowed, and 2.5 on a looping state starts halfway through its third loop.
    enter_state(s, static_cast<double>(normalized_time) * ctl->states[static_cast<size_t>(s)].length);
}

std::string Animator::current_state_name() const {
    ensure_runtime();
    if (!controller_) return {};
    return controller_->states[static_cast<size_t>(state_)].name;
}

bool Animator::is_in_state(std::string_view state) const {
    ensure_runtime();
    if (!controller_) return false;
    int s = controller_->find_state(state);
    // An unknown name is reported under the same key play uses, so the two together log it once.
    if (s < 0) {
        report("state:" + std::string(state),
               fmt::format("is_in_state(\"{}\"): controller '{}' has no state \"{}\"", state,
                           controller_->path, state));
        return false;
    }
    return s == state_;
}

float Animator::normalized_time() const {
    ensure_runtime();
    if (!controller_) return 0;
    // time_ is not wrapped at the length: 5 seconds into a looping state of length 2 gives 2.5,
    // two full loops and a half.
    return static_cast<float>(time_ / controller_->states[static_cast<size_t>(state_)].length);
}

float Animator::state_time() const {
    ensure_runtime();
    return static_cast<float>(time_);
}

// Common end of play and of a taken transition. Setting fresh_ makes the next advance include its
// starting instant, so an event exactly at `time` still fires.
void Animator::enter_state(int index, double time) {
    state_ = index;
    time_ = prev_time_ = time;
    fresh_ = true;
    window_inclusive_ = false;
    ++epoch_;
}

// Sends the event to the components of the animator's own object. A missing receiver is reported
// once per state and method.
bool Animator::dispatch(const AnimatorState& state, const AnimationEvent& e) {
    GameObject& obj = game_object();
    const int receivers = deliver_message(obj, e.method, e.argument);
    if (receivers == 0)
        report(
            "event:" + state.name + ":" + e.method,
            fmt::format(
                "animation event \"{}\" of state \"{}\" (controller '{}') has no receiver: no component on "
                "'{}' has a method of that name",
                e.method, state.name, controller_->path, obj.path()));
    return receivers > 0;
}

// Fires the events with prev < t <= cur, so one on a frame boundary fires in one frame and not in
// both. With inclusive_start, t == prev counts as well; without that, an event at time 0 would be
// lost.
void Animator::fire_events(double prev, double cur, bool inclusive_start) {
    const AnimatorState& st = controller_->states[static_cast<size_t>(state_)];
    if (st.events.empty() || !(cur > prev)) return;
    const uint64_t epoch = epoch_;
    auto in_window = [&](double t) { return (t > prev || (inclusive_start && t == prev)) && t <= cur; };
    // A handler may switch the state, the animator or the object off: stop at once then.
    auto still_here = [&] { return epoch_ == epoch && live(*this); };
    const double len = st.length;
    if (!st.loop) {
        for (const AnimationEvent& e : st.events) {
            // The clock grows past the length, but event times do not, so in a state that does not
            // loop an event is passed once.
            if (!in_window(e.time)) continue;
            dispatch(st, e);
            // `st` belongs to the controller, which a handler may have replaced, so nothing of it
            // is read again after this test fails.
            if (!still_here()) return;
        }
        return;
    }
    // The loops touched by the window. With length 2, prev 1.9 and cur 2.6 they are 0 and 1; an
    // event at 0.5 is tried at 0.5 and at 2.5, and only 2.5 fires.
    long long first = static_cast<long long>(std::floor(prev / len));
    long long last = static_cast<long long>(std::floor(cur / len));
    // A very short looping state under a long frame: only the latest loops fire.
    constexpr long long kMaxLoopsPerFrame = 16;
    // Keeps at most 16 loops. With length 0.125, prev 0 and cur 4, last is 32 and first rises from
    // 0 to 17. The events of the skipped loops are dropped, not postponed.
    first = std::max(first, last - kMaxLoopsPerFrame + 1);
    // Loops run in ascending order, so at the seam an event at the very end of one loop fires
    // before an event at time 0 of the next.
    for (long long k = first; k <= last; ++k) {
        for (const AnimationEvent& e : st.events) {
            if (!in_window(static_cast<double>(k) * len + e.time)) continue;
            dispatch(st, e);
            if (!still_here()) return;
        }
    }
}

// Compares the live value with the one stored in the condition. The parameter's type selects the
// member, which matches what parse_condition filled in.
bool Animator::condition_holds(const AnimatorCondition& c) const {
    const AnimatorParameter& p = controller_->parameters[static_cast<size_t>(c.parameter)];
    const Value& v = values_[static_cast<size_t>(c.parameter)];
    switch (p.type) {
        case AnimatorParameterType::Trigger:
            return v.b;
        case AnimatorParameterType::Bool:
            return c.mode == AnimatorConditionMode::Equals ? v.b == c.bool_value : v.b != c.bool_value;
        case AnimatorParameterType::Int:
            switch (c.mode) {
                case AnimatorConditionMode::Equals:
                    return v.i == c.int_value;
                case AnimatorConditionMode::NotEquals:
                    return v.i != c.int_value;
                case AnimatorConditionMode::Greater:
                    return v.i > c.int_value;
                case AnimatorConditionMode::Less:
                    return v.i < c.int_value;
                default:
                    return false;
            }
        case AnimatorParameterType::Float:
            switch (c.mode) {
                case AnimatorConditionMode::Equals:
                    // Exact comparison without a tolerance, so a value built up in small steps may
                    // miss it.
                    return v.f == c.float_value;
                case AnimatorConditionMode::NotEquals:
                    return v.f != c.float_value;
                case AnimatorConditionMode::Greater:
                    return v.f > c.float_value;
                case AnimatorConditionMode::Less:
                    return v.f < c.float_value;
                default:
                    return false;
            }
    }
    return false;
}

// Relies on time_, prev_time_ and window_inclusive_ as the last advance left them, so it has to
// run after the clock has moved.
bool Animator::exit_time_reached(const AnimatorTransition& t) const {
    if (!t.exit_time) return true;
    const AnimatorState& st = controller_->states[static_cast<size_t>(state_)];
    const double e = *t.exit_time;
    const double cur = time_ / st.length;
    // Here the test stays true once reached: exit time 1 on a state of length 1.2 holds from 1.2
    // seconds on, so conditions met later still let the transition through. On a looping state,
    // 2.5 means two and a half loops.
    if (!st.loop || e >= 1) return cur >= e;
    // Below 1 on a looping state the exit time comes round once per loop: it must have been
    // passed by the last advance.
    const double prev = prev_time_ / st.length;
    // With e 0.25, prev 1.0 and cur 1.5 this gives ceil(0.75) + 0.25 = 1.25, which was passed.
    // With prev 0.5 and cur 0.75 it gives 1.25 again, which was not. If the conditions fail in the
    // frame that passes it, the transition waits for the next loop.
    double next = std::ceil(prev - e) + e;  // the first k + e at or after prev
    // A prev exactly on the exit time was already counted by the advance that ended there, so the
    // next loop's is used: 1.25 becomes 2.25. If the state was started on that very point, it has
    // not been counted yet and holds now.
    if (next == prev && !window_inclusive_) next += 1;
    return next <= cur;
}

void Animator::take_transition() {
    const AnimatorController& ctl = *controller_;
    // Pass 0 looks at any-state transitions, pass 1 at those leaving the current state. kAnyState
    // is -1 and state_ is an index, so the any-state ones drop out of pass 1 by the same
    // comparison.
    for (int pass = 0; pass < 2; ++pass) {
        for (const AnimatorTransition& t : ctl.transitions) {
            const bool any = t.from == AnimatorTransition::kAnyState;
            if (pass == 0 ? !any : t.from != state_) continue;
            // Without this an any-state transition whose condition stays true would restart its
            // target in every frame.
            if (any && t.to == state_ && !t.can_transition_to_self) continue;
            if (!exit_time_reached(t)) continue;
            bool all = true;
            for (const AnimatorCondition& c : t.conditions)
                if (!condition_holds(c)) {
                    all = false;
                    break;
                }
            if (!all) continue;
            // Triggers are cleared only after all conditions held. A transition that fails on
            // another condition leaves its triggers set for later transitions and frames.
            for (const AnimatorCondition& c : t.conditions)
                if (c.mode == AnimatorConditionMode::TriggerSet)
                    values_[static_cast<size_t>(c.parameter)].b = false;
            // The new state starts at 0; time by which the old state overran its exit time is not
            // carried over. Returning at once limits a frame to one transition, so a chain of
            // states takes a frame for each step.
            enter_state(t.to, 0);
            return;
        }
    }
}

// The order is fixed: move the clock, fire events, then test transitions. Events up to the new
// time therefore fire before the state can be left, and parameters set by their handlers count in
// this frame.
void Animator::advance(float scaled_dt) {
    ensure_runtime();
    if (!controller_ || !live(*this)) return;
    const double dt = static_cast<double>(scaled_dt) * speed_;
    if (!(dt > 0)) return;  // time scale 0 or speed 0: the animator stands still
    const AnimatorState& st = controller_->states[static_cast<size_t>(state_)];
    // Remembered before any handler runs, to notice afterwards whether one of them changed the
    // state.
    const uint64_t epoch = epoch_;
    prev_time_ = time_;
    // A state speed of 0 stops the clock but not the transition check below, so such a state can
    // still be left through its conditions. An animator speed of 0 returns above and stops both.
    time_ += dt * st.speed;
    // Both flags are updated before the events fire. A handler that calls play sets fresh_ again
    // for the new state, and clearing it afterwards would lose an event at the new starting point.
    window_inclusive_ = fresh_;
    fresh_ = false;
    fire_events(prev_time_, time_, window_inclusive_);
    // Testing transitions now would use the clock of a state that has not advanced yet, or move a
    // switched-off animator away from its defaults.
    if (epoch_ != epoch || !live(*this)) return;  // an event handler moved the animator on
    take_transition();
}

// ---- the system
// ---------------------------------------------------------------------------------------------

void AnimatorSystem::advance(float scaled_dt, float) {
    // Animators switched on by an event handler join in the next frame.
    animators_.for_each([scaled_dt](Animator& a) { a.advance(scaled_dt); });
}

}  // namespace fps
