/*
 * Runs one session of the game frame by frame, with or without a script, and turns the way it
 * ended into a printed summary and an exit code. run_play_session sets up the log sink, data dir,
 * random seed and engine, in that order, then alternates between running script steps and
 * advancing one frame. A step's kind picks its handler from a table shared by the built-in steps
 * and those added through register_session_step, and the handler answers done, running or failed.
 * Waits and expectations go through one condition evaluator, which reads the current Engine and so
 * needs a live one.
 */
#include "app/session_runner.h"

#include "platform/core/core.h"
#include "platform/data/field_codec.h"
#include "platform/data/scene_loader.h"
#include "platform/services/analytics.h"
#include "platform/services/app_services.h"
#include "platform/services/data_dir_lock.h"
#include "platform/services/prefs.h"
#include "platform/ui/input.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_label.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <iostream>
#include <limits>
#include <map>
#include <ostream>
#include <thread>

namespace fps {

namespace {

// The fastest the time scale step lets the game run.
constexpr double kMaxTimeScale = 100;

// The map is built on the first call, so a static initialiser in another source file can register
// a step whatever order the files are initialised in.
std::map<std::string, StepHandler>& step_handlers() {
    static std::map<std::string, StepHandler> h;
    return h;
}

// The path lookup wins; scene.find gets the same text only when no object has that path. The
// result is null when both find nothing, so callers check it.
GameObject* resolve_path(const std::string& path) {
    Scene& scene = active_scene();
    if (GameObject* o = scene.find_by_path(path)) return o;
    return scene.find(path);
}

// volatile sig_atomic_t is a type a signal handler may write. The session loop polls it before
// each frame, so a session stops between frames; 0 means no signal has come.
volatile std::sig_atomic_t g_stop_signal = 0;

// Numbers match within 1e-4 of the expected value's size, but never less than 1e-4: 1000 accepts a
// difference of 0.1, and 0.5 accepts 0.0001. The margin comes from `expected`, so the order of the
// arguments matters.
bool json_matches(const Json& actual, const Json& expected) {
    if (actual.is_number() && expected.is_number())
        return std::fabs(actual.get<double>() - expected.get<double>()) <=
               1e-4 * std::max(1.0, std::fabs(expected.get<double>()));
    // Going element by element gives numbers inside arrays, such as vectors, the same tolerance.
    // Arrays of different lengths fall through to the plain comparison, which is false for them.
    if (actual.is_array() && expected.is_array() && actual.size() == expected.size()) {
        for (size_t i = 0; i < actual.size(); ++i)
            if (!json_matches(actual[i], expected[i])) return false;
        return true;
    }
    // Texts, booleans and objects must be exactly equal; a number inside an object gets no
    // tolerance.
    return actual == expected;
}

// "World/Player#EndLoseMenu.Player_Health" -> the field's current value.
Json read_field(const StepArgs& cond, const std::string& spec) {
    // The path ends at the first '#' and the field begins after the last '.', so a type with dots
    // stays whole: "A#N.T.f" gives the type "N.T" and the field "f".
    auto hash = spec.find('#');
    auto dot = spec.rfind('.');
    if (hash == std::string::npos || dot == std::string::npos || dot < hash)
        cond.wrong("field", "object/path#Component.Field");
    // For "World/Player#EndLoseMenu.Player_Health" the hash is at 12 and the dot at 24, so the
    // type is the 24 - 12 - 1 = 11 characters from 13 on.
    std::string path = spec.substr(0, hash);
    std::string type = spec.substr(hash + 1, dot - hash - 1);
    std::string field = spec.substr(dot + 1);
    GameObject* obj = resolve_path(path);
    // A missing object, component or field throws instead of counting as a condition that does not
    // hold yet. A wait_until on a field therefore fails at once and does not wait for the object
    // to appear.
    if (!obj) throw StepArgumentError("no object \"" + path + "\"");
    Component* c = obj->get_component(type);
    if (!c) throw StepArgumentError("\"" + path + "\" has no " + type);
    const FieldInfo* f = c->type_info().find_field(field);
    if (!f) throw StepArgumentError(type + " has no field \"" + field + "\"");
    FieldWriter w;
    return field_to_json(*f, c->type_info().instance(c), w);
}

// The number comparisons a condition may add to a field or the time scale, beside "equals".
// Values within equals' tolerance of the bound count as equal to it (the game's numbers are
// single precision: a time scale of 0.2 is at most 0.2), so at_least is the opposite of less and
// at_most of greater.
double tolerance(double bound) {
    // This has to stay the same formula as in json_matches; if they differed, a value could be
    // both equal to a bound and less than it.
    return 1e-4 * std::max(1.0, std::fabs(bound));
}
// One row of the table below. The functions are plain pointers, which lambdas without captures
// convert to, so the table can be constexpr. A new row is picked up by the code that walks the
// table, but the error texts list the keys by hand.
struct Comparison {
    const char* key;
    bool (*holds)(double actual, double bound);
};
// With a bound of 0.2 the tolerance is 0.0001, so 0.19995 passes at_least and fails less, while
// 0.1998 does the opposite.
constexpr Comparison kComparisons[] = {
    {"at_least", [](double a, double b) { return a >= b - tolerance(b); }},
    {"at_most", [](double a, double b) { return a <= b + tolerance(b); }},
    {"less", [](double a, double b) { return a < b - tolerance(b); }},
    {"greater", [](double a, double b) { return a > b + tolerance(b); }},
};

bool is_comparison(std::string_view key) {
    return std::any_of(std::begin(kComparisons), std::end(kComparisons),
                       [&](const Comparison& c) { return key == c.key; });
}

// Every comparison the options hold is met by `actual`; each bound must be a number.
bool compares_as_asked(const StepArgs& cond, double actual) {
    // Bounds combine, so {"at_least": 1, "less": 2} asks for a range. With no comparison present
    // the result is true, which lets callers join it with an equals check.
    for (const Comparison& c : kComparisons)
        if (cond.has(c.key) && !c.holds(actual, cond.number(c.key))) return false;
    return true;
}

// Events of that name sent so far; with "param" ({"Level": "FirstLevelNewWin"}) only those with
// that parameter value. `with` describes the parameter for messages.
int64_t count_events(const StepArgs& cond, const std::string& name, std::string& with) {
    // Without "param" the text in `with` stays as the caller passed it, so the message then names
    // the event alone.
    if (!cond.has("param")) return Analytics::recorder().count(name);
    const Json& param = cond.raw("param");
    // Exactly one parameter is accepted because only the object's first entry is read below.
    if (!param.is_object() || param.size() != 1)
        cond.wrong("param", "one parameter and its text, such as {\"Level\": \"FirstLevelNewWin\"}");
    const std::string key = param.begin().key();
    const std::string value = cond.nested("param").text(key);
    with = " with " + key + "=" + value;
    return Analytics::recorder().count(name, key, value);
}

// A count of events or scene openings against "at_least" (1 unless only "at_most" is given) and
// "at_most".
bool count_within(const StepArgs& cond, int64_t count) {
    // With neither bound the event must have been sent at least once. {"at_most": 0} alone lowers
    // the minimum to 0, so it holds while the count is 0; with a minimum of 1 it could never hold.
    const int64_t at_least = cond.whole_or("at_least", cond.has("at_most") ? 0 : 1, 0);
    if (count < at_least) return false;
    return !cond.has("at_most") || count <= cond.whole("at_most", 0);
}

// The saved values as a script's `mark` steps kept them, by the mark's name; they live with the
// engine, so each session (and each test) starts with none.
struct SessionMarks : EngineService {
    std::map<std::string, PrefMap, std::less<>> marks;
};

// A saved value as a number for `changed_by`: an absent key counts as 0; a text is no number.
std::optional<double> pref_number(const PrefMap& values, const std::string& key) {
    const auto it = values.find(key);
    if (it == values.end()) return 0.0;
    // Both kinds widen to double exactly, so an int at the mark and a float now can be subtracted,
    // and the difference of two int32 values cannot overflow.
    if (const auto* i = std::get_if<int32_t>(&it->second)) return *i;
    if (const auto* f = std::get_if<float>(&it->second)) return *f;
    return std::nullopt;
}

// {"pref": key, "changed_by": n, "since": mark}: the value now less the value at the mark is n.
bool pref_changed_as_asked(const StepArgs& cond, const std::string& key, std::string& found) {
    const double by = cond.number("changed_by");
    const std::string mark = cond.text("since");
    const auto& marks = Engine::current().service<SessionMarks>().marks;
    const auto at = marks.find(mark);
    if (at == marks.end())
        throw StepArgumentError(cond.name("since") + ": no earlier step marked \"" + printable(mark) +
                                "\" (a {\"mark\": \"" + printable(mark) + "\"} step comes first)");
    // A key absent at the mark and saved as 3 since then has changed by 3; one absent both times
    // has changed by 0.
    const std::optional<double> then = pref_number(at->second, key);
    const std::optional<double> now = pref_number(Prefs::store().values(), key);
    if (!then || !now)
        throw StepArgumentError(cond.name("changed_by") + ": " + key + " holds a text, which has no change");
    // The tolerance is scaled by the change asked for, not by the saved values: going from 1000 to
    // 1003 is held against 3, with a margin of 0.0003.
    if (json_matches(Json(*now - *then), Json(by))) return true;
    found = fmt::format("{} changed by {} since the mark \"{}\" (from {} to {})", key, *now - *then,
                        printable(mark), *then, *now);
    return false;
}

// Tells a missing object from an inactive one, since both make an "active" condition fail.
std::string describe_object(const std::string& path, GameObject* o) {
    if (!o) return "there is no object \"" + path + "\"";
    return "\"" + path + "\" is " + (o->active_in_hierarchy() ? "active" : "inactive");
}

// Conditions of wait_until and expect: true when every key holds. `found` says what was found
// for the first key that does not hold.
bool condition_holds(const Json& cond_json, const char* step, std::string& found) {
    StepArgs cond(cond_json, step);
    // An empty object is refused because the loop below would have nothing to check and the
    // condition would hold without testing anything.
    if (!cond_json.is_object() || cond_json.empty())
        throw StepArgumentError(
            std::string(step) +
            ": a condition is an object such as {\"scene\": 3} or {\"active\": \"Canvas/Page\"}");
    auto& loader = Engine::current().service<SceneLoader>();
    // The keys are joined by "and", and the first that fails ends the check. Keys after it are not
    // looked at in that call, so a mistake in their options shows only once the earlier ones hold.
    for (auto it = cond_json.begin(); it != cond_json.end(); ++it) {
        const std::string& k = it.key();
        bool ok;
        // A pending load makes this false even when the active scene already matches, so a wait
        // does not pass just before another scene replaces this one.
        if (k == "scene") {
            if (cond.is_text(k))
                ok = loader.active_scene_name() == cond.text(k) && !loader.is_loading();
            else if (cond.is_number(k))
                ok = loader.active_scene_index() == cond.index(k) && !loader.is_loading();
            else
                cond.wrong(k, "a build index or a scene name");
            if (!ok)
                found = "the active scene is " + std::to_string(loader.active_scene_index()) + " " +
                        loader.active_scene_name() + (loader.is_loading() ? ", a load is pending" : "");
        } else if (k == "active" || k == "inactive") {
            std::string path = cond.text(k);
            // Looks up by path only, without the second lookup that resolve_path makes for
            // "exists" and "field".
            GameObject* o = active_scene().find_by_path(path);
            // A missing object counts as not active, so "inactive" also holds when there is no
            // object at that path.
            bool active = o && o->active_in_hierarchy();
            ok = k == "active" ? active : !active;
            if (!ok) found = describe_object(path, o);
        } else if (k == "exists") {
            std::string path = cond.text(k);
            ok = resolve_path(path) != nullptr;
            if (!ok) found = "there is no object \"" + path + "\"";
        } else if (k == "event") {
            std::string name = cond.text(k);
            std::string with;
            int64_t sent = count_events(cond, name, with);
            ok = count_within(cond, sent);
            if (!ok) found = "\"" + name + "\"" + with + " was sent " + std::to_string(sent) + " time(s)";
        } else if (k == "visits") {
            const int index = static_cast<int>(cond.index(k));
            // Counts entries in the loader's list of visited scenes, so a scene that appears there
            // twice counts twice.
            const auto& visited = loader.visited();
            const auto opened = std::count_if(visited.begin(), visited.end(),
                                              [index](const VisitedScene& v) { return v.index == index; });
            ok = count_within(cond, opened);
            if (!ok)
                found = "build index " + std::to_string(index) + " was opened " + std::to_string(opened) +
                        " time(s)";
        } else if (k == "field") {
            std::string spec = cond.text(k);
            const bool compares = std::any_of(std::begin(kComparisons), std::end(kComparisons),
                                              [&](const Comparison& cmp) { return cond.has(cmp.key); });
            if (!cond.has("equals") && !compares)
                cond.wrong("equals", "the value to compare with (or at_least, at_most, less, greater)");
            Json actual = read_field(cond, spec);
            ok = !cond.has("equals") || json_matches(actual, cond.raw("equals"));
            // "equals" is tested first, and the comparisons only if it held. A value that is no
            // number throws here, since no amount of waiting on a bound could be judged against
            // it.
            if (ok && compares) {
                if (!actual.is_number())
                    throw StepArgumentError(cond.name(k) + ": " + spec + " is " +
                                            describe_json_value(actual) +
                                            ", which at_least, at_most, less and greater cannot compare");
                ok = compares_as_asked(cond, actual.get<double>());
            }
            // The replace handler swaps invalid UTF-8 for a replacement character; with the
            // default handler, dump would throw on such a text while the message is being built.
            if (!ok) found = spec + " is " + actual.dump(-1, ' ', false, Json::error_handler_t::replace);
        } else if (k == "time_scale") {
            const double scale = Engine::current().time_scale();
            if (cond.is_number(k)) {
                ok = json_matches(Json(scale), cond.raw(k));
            } else if (cond.raw(k).is_object() && !cond.raw(k).empty()) {
                const StepArgs cmp = cond.nested(k);
                // Unknown keys are rejected here because compares_as_asked looks only for the keys
                // it knows and would pass over a misspelt bound.
                for (auto o = cond.raw(k).begin(); o != cond.raw(k).end(); ++o)
                    if (o.key() != "equals" && !is_comparison(o.key()))
                        throw StepArgumentError(
                            cmp.name(o.key()) +
                            ": unknown comparison (equals, at_least, at_most, less or greater)");
                ok = (!cmp.has("equals") || json_matches(Json(scale), Json(cmp.number("equals")))) &&
                     compares_as_asked(cmp, scale);
            } else {
                cond.wrong(k, "a number or {\"at_least\": n} (at_most, less, greater, equals)");
            }
            if (!ok) found = fmt::format("the time scale is {}", scale);
        } else if (k == "pref" && (cond.has("changed_by") || cond.has("since"))) {
            // Either key alone leads here, ahead of the plain "pref" branch, and both are then
            // read as required options.
            ok = pref_changed_as_asked(cond, cond.text(k), found);
        } else if (k == "pref") {
            std::string key = cond.text(k);
            if (!cond.has("equals"))
                cond.wrong("equals", "the value to compare with (or changed_by and since)");
            const Json& e = cond.raw("equals");
            if (!e.is_number() && !e.is_string()) cond.wrong("equals", "a number or a text");
            const PrefValue* pv = Prefs::store().find(key);
            // A key that is not saved fails "equals" even against 0, unlike in changed_by, where
            // absent counts as 0. A number asked of a saved text, or the reverse, is a mismatch
            // and not an error.
            ok = false;
            if (pv) {
                if (auto* i = std::get_if<int32_t>(pv))
                    ok = e.is_number() && json_matches(Json(*i), e);
                else if (auto* f = std::get_if<float>(pv))
                    ok = e.is_number() && json_matches(Json(*f), e);
                else if (auto* s = std::get_if<std::string>(pv))
                    ok = e.is_string() && e.get<std::string>() == *s;
            }
            if (!ok) found = pv ? key + " = " + format_pref_value(*pv) : key + " is not saved";
        } else if (k == "equals" || k == "param" || k == "changed_by" || k == "since" || is_comparison(k)) {
            // These are options that the branches for other keys read through `cond`; they are
            // passed over here so that they are not reported as unknown conditions.
            continue;
        } else {
            throw StepArgumentError(std::string(step) + ": unknown condition \"" + printable(k) + "\"");
        }
        if (!ok) return false;
    }
    return true;
}

// Mouse buttons the input layer knows.
constexpr int kLastMouseButton = 6;

void register_builtin_steps() {
    // Registration happens once per process. A handler that replaces a built-in one after the
    // first session therefore stays in later sessions, while one registered under a built-in kind
    // before it is overwritten here.
    static bool done = false;
    if (done) return;
    done = true;
    auto& h = step_handlers();
    h["tap"] = [](StepContext& c) -> StepResult {
        std::string path = c.args.text("tap");
        GameObject* o = resolve_path(path);
        if (!o) return StepResult::failed("no object \"" + path + "\" to tap");
        // The first match decides: on an object with a Button, a refused tap fails the step
        // without trying a Toggle or an on-screen control.
        if (auto* b = o->get_component<Button>()) {
            if (!b->tap())
                return StepResult::failed("button \"" + path +
                                          "\" cannot be tapped now: " + std::string(b->blocked_reason()));
            return StepResult::done();
        }
        if (auto* t = o->get_component<Toggle>()) {
            if (!t->tap())
                return StepResult::failed("toggle \"" + path +
                                          "\" cannot be tapped now: " + std::string(t->blocked_reason()));
            return StepResult::done();
        }
        // The control is released only if the press was accepted, and both happen within this one
        // step, with no frame between them.
        if (c.input.press_control(*o)) {
            c.input.release_control(*o);
            return StepResult::done();
        }
        return StepResult::failed("\"" + path +
                                  "\" is no button, toggle or on-screen control that can be used now");
    };
    h["slide"] = [](StepContext& c) -> StepResult {
        std::string path = c.args.text("slide");
        float value = c.args.single("value");
        GameObject* o = resolve_path(path);
        // A null slider stands for both a missing object and an object without a Slider; one
        // message covers the two.
        Slider* sl = o ? o->get_component<Slider>() : nullptr;
        if (!sl) return StepResult::failed("no slider at \"" + path + "\"");
        if (!sl->drag(value))
            return StepResult::failed("slider \"" + path +
                                      "\" cannot be moved now: " + std::string(sl->blocked_reason()));
        return StepResult::done();
    };
    h["press"] = [](StepContext& c) {
        c.input.press_key(c.args.text("press"));
        return StepResult::done();
    };
    h["release"] = [](StepContext& c) {
        c.input.release_key(c.args.text("release"));
        return StepResult::done();
    };
    h["hold"] = [](StepContext& c) {
        std::string key = c.args.text("hold");
        double seconds = c.args.number("seconds", 0);
        // The handler is called again after each frame until the time is up, so the key is pressed
        // on the first call alone. The call that finds the time over releases it; with 0 seconds
        // that is the same call.
        if (c.first) c.input.press_key(key);
        // Real time is used so that a hold also ends while the time scale is 0. The 1e-9 absorbs
        // rounding in summed frame times: ten frames of 0.1 can add up to 0.9999999999999999,
        // which would cost an extra frame.
        if (Engine::current().unscaled_time() - c.step_start_real + 1e-9 < seconds)
            return StepResult::running();
        c.input.release_key(key);
        return StepResult::done();
    };
    h["mouse_down"] = [](StepContext& c) {
        c.input.press_mouse_button(c.args.index("mouse_down", 0, kLastMouseButton));
        return StepResult::done();
    };
    h["mouse_up"] = [](StepContext& c) {
        c.input.release_mouse_button(c.args.index("mouse_up", 0, kLastMouseButton));
        return StepResult::done();
    };
    h["click"] = [](StepContext& c) {
        c.input.click_mouse_button(c.args.index("click", 0, kLastMouseButton));
        return StepResult::done();
    };
    h["axis"] = [](StepContext& c) {
        std::string axis = c.args.text("axis");
        c.input.set_axis(axis, c.args.single("value"));
        return StepResult::done();
    };
    h["pointer"] = [](StepContext& c) {
        const Json& p = c.args.raw("pointer");
        // The bound is checked on the doubles because converting a double beyond float's range to
        // float is undefined behaviour.
        constexpr double kMax = std::numeric_limits<float>::max();
        if (!p.is_array() || p.size() != 2 || !p[0].is_number() || !p[1].is_number() ||
            std::fabs(p[0].get<double>()) > kMax || std::fabs(p[1].get<double>()) > kMax)
            c.args.wrong("pointer", "[x, y] in pixels");
        c.input.set_pointer(Vec2(p[0].get<float>(), p[1].get<float>()));
        return StepResult::done();
    };
    h["wait_seconds"] = [](StepContext& c) {
        double seconds = c.args.number("wait_seconds", 0);
        Engine& engine = Engine::current();
        // Elapsed time is tested before the time scale, so a wait that is already over succeeds
        // even when game time is stopped. Otherwise a scale of 0 fails the step at once, as the
        // wait could not progress.
        if (engine.time() - c.step_start_time + 1e-9 >= seconds) return StepResult::done();
        if (engine.time_scale() == 0)
            return StepResult::failed(fmt::format(
                "game time is stopped (the time scale is 0), so {} game second(s) would never pass; "
                "set a time scale first or wait with wait_real_seconds",
                seconds));
        return StepResult::running();
    };
    h["wait_real_seconds"] = [](StepContext& c) {
        return Engine::current().unscaled_time() - c.step_start_real + 1e-9 >=
                       c.args.number("wait_real_seconds", 0)
                   ? StepResult::done()
                   : StepResult::running();
    };
    h["wait_frames"] = [](StepContext& c) {
        // Counts frames since the step's first call: a wait of 3 begun at frame 10 is done at
        // frame 13. A wait of 0 passes without a frame.
        int64_t frames = c.args.whole("wait_frames", 0);
        return Engine::current().frame_count() - c.step_start_frame >= frames ? StepResult::done()
                                                                              : StepResult::running();
    };
    h["wait_until"] = [](StepContext& c) {
        double timeout = c.args.number_or("timeout", 60, 0);
        std::string found;
        // The condition is tested before the timeout, so one that comes true on the last frame
        // still succeeds. With a timeout of 0 the first call has 0 seconds elapsed, which is not
        // more than 0, so the condition gets a second look one frame later.
        if (condition_holds(c.args.raw("wait_until"), "wait_until", found)) return StepResult::done();
        if (Engine::current().unscaled_time() - c.step_start_real > timeout)
            return StepResult::failed("the condition " + c.args.raw("wait_until").dump() +
                                      " did not hold within " + fmt::format("{}", timeout) +
                                      " s; found: " + found);
        return StepResult::running();
    };
    h["expect"] = [](StepContext& c) {
        // The condition is tested once, in the current frame; wait_until is the step that gives it
        // time to come true.
        std::string found;
        if (!condition_holds(c.args.raw("expect"), "expect", found))
            return StepResult::failed("expected " + c.args.raw("expect").dump() + "; found: " + found);
        return StepResult::done();
    };
    h["set_pref"] = [](StepContext& c) {
        const StepArgs& a = c.args;
        std::string key = a.text("set_pref");
        // Each bool adds 0 or 1, so the sum is the number of value kinds given; none and several
        // are both refused.
        int given = a.has("int") + a.has("float") + a.has("string");
        if (given != 1)
            throw StepArgumentError("set_pref: needs one value, \"int\", \"float\" or \"string\"");
        // The range passed to whole keeps the value within int32_t, so the cast cannot change it.
        if (a.has("int"))
            Prefs::set_int(key, static_cast<int32_t>(a.whole("int", std::numeric_limits<int32_t>::min(),
                                                             std::numeric_limits<int32_t>::max())));
        else if (a.has("float"))
            Prefs::set_float(key, a.single("float"));
        else
            Prefs::set_string(key, a.text("string"));
        return StepResult::done();
    };
    h["mark"] = [](StepContext& c) {
        // The marks keep a PrefMap by value, so later saves do not alter a mark. Marking the same
        // name again replaces the earlier snapshot.
        c.engine.service<SessionMarks>().marks[c.args.text("mark")] = Prefs::store().values();
        return StepResult::done();
    };
    h["fail"] = [](StepContext& c) { return StepResult::failed(c.args.text("fail")); };
    h["log"] = [](StepContext& c) {
        log_info("session: {}", c.args.text("log"));
        return StepResult::done();
    };
    h["load_scene"] = [](StepContext& c) {
        // The step is done as soon as the load is requested. A script that needs the new scene
        // follows it with a wait_until on "scene", which also waits for the load to end.
        Engine::current().service<SceneLoader>().load_scene_async(c.args.index("load_scene"));
        return StepResult::done();
    };
    h["time_scale"] = [](StepContext& c) {
        // 0 is allowed and stops game time; wait_seconds then fails, and the session's time limit
        // goes on counting through stopped_clock.
        Engine::current().set_time_scale(c.args.single("time_scale", 0, kMaxTimeScale), "session script");
        return StepResult::done();
    };
}

// Prints the live status line: a line whenever the scene changes or an event is sent.
class StatusLine {
public:
    explicit StatusLine(std::ostream& out) : out_(out) {}
    void update() {
        auto& loader = Engine::current().service<SceneLoader>();
        auto& rec = Analytics::recorder();
        // A scene outside the build table goes by its file alone.
        std::string scene = loader.active_scene_index() < 0 ? loader.active_scene_name()
                                                            : std::to_string(loader.active_scene_index()) +
                                                                  " " + loader.active_scene_name();
        // Changes are found by comparing labels between calls, so reopening the same scene prints
        // no line, and of two changes between calls only the last is shown.
        if (scene != last_scene_) {
            last_scene_ = scene;
            print("scene loaded");
        }
        // seen_events_ is an index into the recorder's list that only moves forward, so an event
        // is printed once. The scene check comes first because print shows last_scene_: events
        // from the frame that changed the scene carry the new one.
        while (seen_events_ < rec.events().size()) {
            const auto& e = rec.events()[seen_events_++];
            std::string text = "event " + e.name;
            for (const auto& [k, v] : e.params) text += " " + k + "=" + v;
            print(printable(text));
        }
    }

private:
    void print(const std::string& what) {
        out_ << fmt::format("[{:8.2f}s] scene {} | {}\n", Engine::current().time(), printable(last_scene_),
                            what);
    }
    std::ostream& out_;
    std::string last_scene_;
    size_t seen_events_ = 0;
};

void print_summary(std::ostream& out, double game_time, int64_t frames) {
    auto& loader = Engine::current().service<SceneLoader>();
    out << fmt::format("\nsummary: {:.2f} s of game time in {} frames\n", game_time, frames);
    out << "scenes visited:";
    // A negative index marks a scene outside the build table, which is listed by its name alone.
    for (const auto& v : loader.visited())
        out << " " << (v.index < 0 ? std::string() : std::to_string(v.index) + " ") << printable(v.name)
            << ";";
    out << "\nanalytics events:";
    auto counts = Analytics::recorder().counts_by_name();
    if (counts.empty()) out << " none";
    out << "\n";
    for (const auto& [name, n] : counts) out << fmt::format("  {} x{}\n", printable(name), n);
    out << "saved values changed:";
    auto changes = Prefs::changes();
    if (changes.empty()) out << " none";
    out << "\n";
    for (const auto& ch : changes)
        out << fmt::format("  {}: {} -> {}\n", printable(ch.key),
                           printable(ch.old_value ? format_pref_value(*ch.old_value) : "(none)"),
                           printable(ch.new_value ? format_pref_value(*ch.new_value) : "(deleted)"));
}

}  // namespace

void register_session_step(std::string kind, StepHandler handler) {
    // The kind is inserted as a copy before the next line moves it away, so the two lines cannot
    // be swapped. Registering a kind again replaces its handler.
    extra_session_step_kinds().insert(kind);
    step_handlers()[std::move(kind)] = std::move(handler);
}

// Does a single store and nothing else, since very little is allowed inside a signal handler;
// saving and reporting are left to the session loop.
void request_session_stop(int signal) {
    g_stop_signal = signal;
}

// Returns 0 for a finished session, 1 for a failed one or one that could not start, 2 for a script
// that does not load, kExitCutShort when a limit left steps undone, and 128 plus the signal number
// when interrupted.
int run_play_session(const PlayOptions& options, std::ostream& out) {
    register_builtin_steps();
    std::ostream& err = options.err ? *options.err : std::cerr;
    std::optional<SessionScript> script;
    if (!options.script.empty()) {
        std::string error;
        script = load_session_script(options.script, error);
        if (!script) {
            err << "error: " << printable(error) << "\n";
            return 2;
        }
    }
    // Errors are collected: a session that logged one fails.
    std::vector<std::string> errors;
    // The sink in place is known only from the return value of set_log_sink, so it is taken out
    // first; the new sink then passes each line on to it.
    LogSink previous = set_log_sink(nullptr);
    set_log_sink([&](const LogLine& line) {
        if (line.level == LogLevel::Error) errors.push_back(line.text);
        if (previous) previous(line);
    });
    // The sink refers to `errors` and `previous`, so it must be removed on every return before
    // they are destroyed. Being declared after them, this runs first; the engine, declared later
    // still, is torn down while the sink is in place.
    struct RestoreSink {
        LogSink& p;
        ~RestoreSink() { set_log_sink(p); }
    } restore{previous};

    if (!options.data_dir.empty()) DataDir::set(options.data_dir);
    // One game per data dir, for the whole session. A folder where no lock file can be made (a
    // read-only one) is played without: the store reports what it cannot save.
    DataDirLock lock;
    // The data dir has to be set before this, as the lock is taken on it. Only Held ends the
    // session; the lock object lives until the function returns and so outlasts the engine.
    if (std::string why; lock.take(DataDir::get(), why) == DataDirLock::Outcome::Held) {
        err << "error: " << printable(why) << "\n";
        return 1;
    }
    // The command line's seed wins over the script's, and 1 is used when neither gives one.
    // Seeding comes before the scene is built, so that random draws made while building it follow
    // the seed as well.
    uint64_t seed = options.seed ? *options.seed : (script && script->seed ? *script->seed : 1);
    Random::seed(seed);

    Engine engine;
    InputSource input;
    auto& loader = engine.service<SceneLoader>();
    engine.service<GuiService>();  // immediate-mode labels are drawn every frame
    engine.service<AppService>().set_open_urls(options.open_urls);
    // The command line's start scene wins over the script's; a build index over a file.
    std::optional<std::string> start_file;
    // start_file stays empty whenever an index decides. A script with both a scene and a file
    // starts by index, and with nothing given the start is build index 0.
    if (!options.scene) start_file = options.scene_file;
    if (!options.scene && !options.scene_file && script && !script->scene) start_file = script->scene_file;
    int start = options.scene ? *options.scene : (script && script->scene ? *script->scene : 0);
    if (start_file ? !loader.load_scene_file_now(*start_file) : !loader.load_scene_now(start)) {
        if (options.terminal_log) options.terminal_log->flush();
        err << "error: the start scene " << (start_file ? printable(*start_file) : std::to_string(start))
            << " could not be built\n";
        for (const auto& e : errors) err << "  " << printable(e) << "\n";
        return 1;
    }
    // The command line's limit wins over the script's. A script without one has no time limit and
    // is bounded by max_frames; play without a script gets 10 seconds.
    std::optional<double> limit =
        options.seconds ? options.seconds : (script ? script->seconds : std::nullopt);
    if (!script && !limit) limit = 10.0;

    StatusLine status(out);
    // Prints the start scene before the first frame runs.
    status.update();
    size_t step_index = 0;
    bool step_first = true;
    double step_start_time = 0, step_start_real = 0;
    int64_t step_start_frame = 0;
    double stopped_clock = 0;  // frame time that passed with the time scale at 0
    StepState state;
    std::string failure;
    std::string cut_short;  // a limit ended the session, whatever steps were left
    bool quit = false;
    int stop_signal = 0;
    auto wall_start = std::chrono::steady_clock::now();
    auto step_name = [&] {
        return script && step_index < script->steps.size() ? " at " + script->steps[step_index].where
                                                           : std::string();
    };

    for (;;) {
        if ((stop_signal = g_stop_signal) != 0) break;
        // Frame time spent at scale 0 counts too, or a paused game would never reach the limit:
        // with a limit of 10, 4 seconds of play and then a stopped clock end the session after 6
        // more seconds.
        if (limit && engine.time() + stopped_clock + 1e-9 >= *limit) {
            cut_short = "stopped at the game-time limit of " + fmt::format("{}", *limit) + " s";
            break;
        }
        if (engine.frame_count() >= options.max_frames) {
            const std::string what =
                "stopped after " + std::to_string(options.max_frames) + " frames (the frame limit)";
            // With a script this may still count as finished, depending on the steps left; without
            // one, running out of frames is a failure.
            if (script)
                cut_short = what;
            else
                failure = what;
            break;
        }
        if (script) {
            if (step_index >= script->steps.size()) break;
            // Run steps until one needs frames to pass.
            while (step_index < script->steps.size()) {
                // A step that quit the game is its last: nothing after it runs.
                if ((quit = engine.service<AppService>().quit_requested())) break;
                const SessionStep& st = script->steps[step_index];
                // The start times are taken on a step's first call only and kept while it is
                // running, so its waits measure from there. The state is cleared here so that
                // nothing carries over from the step before.
                if (step_first) {
                    step_start_time = engine.time();
                    step_start_real = engine.unscaled_time();
                    step_start_frame = engine.frame_count();
                    state.reset();
                }
                auto it = step_handlers().find(st.kind);
                // The lambda is called on the spot so that the return value and both catch blocks
                // yield one StepResult.
                StepResult r =
                    it == step_handlers().end() ? StepResult::failed("no handler for this step") : [&] {
                        StepArgs args(st.args);
                        StepContext ctx{
                            engine,           input, st, args, step_first, step_start_time, step_start_real,
                            step_start_frame, state};
                        // Options of the wrong kind fail the step, not the program.
                        try {
                            return it->second(ctx);
                        } catch (const StepArgumentError& e) {
                            return StepResult::failed(e.what());
                        } catch (const Json::exception& e) {
                            return StepResult::failed(std::string("bad arguments: ") + e.what());
                        }
                    }();
                step_first = false;
                if (r.kind == StepResult::Failed) {
                    failure = st.where + ": " + r.message;
                    break;
                }
                // The index is left alone, so the same step is called again after one frame. Steps
                // that are done follow each other within a single frame: a tap and the expect
                // after it see no frame pass between them.
                if (r.kind == StepResult::Running) break;
                ++step_index;
                step_first = true;
            }
            if (quit) {
                out << "the game quit\n";
                break;
            }
            if (!failure.empty() || step_index >= script->steps.size()) break;
        }
        // Read before the frame because the game may change the scale during it; the frame is
        // charged by the scale it began with.
        const bool clock_stopped = engine.time_scale() == 0;
        engine.frame(options.frame_dt);
        if (options.terminal_log) options.terminal_log->tick(engine.unscaled_time());
        if (clock_stopped) stopped_clock += engine.unscaled_delta_time();
        status.update();
        if (!errors.empty()) break;
        if ((quit = engine.service<AppService>().quit_requested())) {
            out << "the game quit\n";
            break;
        }
        // The due time is counted from the start of the session, not from the last frame, so
        // delays do not add up: a late frame is followed by shorter sleeps until the game has
        // caught up.
        if (options.realtime) {
            auto due = wall_start + std::chrono::duration<double>(engine.unscaled_time());
            std::this_thread::sleep_until(due);
        }
    }
    // Saving comes after the loop so that it happens however the loop ended, including by a
    // signal.
    Prefs::save();
    if (options.terminal_log) options.terminal_log->flush();  // a held line belongs before the summary
    print_summary(out, engine.time(), engine.frame_count());
    if (stop_signal) {
        out << "\nsession interrupted by "
            << (stop_signal == SIGINT    ? "SIGINT"
                : stop_signal == SIGTERM ? "SIGTERM"
                : stop_signal == SIGHUP  ? "SIGHUP"
                                         : "a signal")
            << step_name() << "; the saved values were written\n";
        // Follows the shell convention for a process ended by a signal: SIGINT, 2, gives 130 and
        // SIGTERM, 15, gives 143.
        return 128 + stop_signal;
    }
    if (!failure.empty()) {
        out << "\nsession failed: " << printable(failure) << "\n";
        return 1;
    }
    // Reached also when the last step logged an error, as the loop then ends without passing its
    // own check.
    if (!errors.empty()) {
        out << "\nsession failed: " << errors.size() << " error(s) were logged:\n";
        for (const auto& e : errors) out << "  " << printable(e) << "\n";
        return 1;
    }
    if (script && !cut_short.empty() && !quit && step_index < script->steps.size()) {
        // Leaves out the step that was under way: with 5 steps and step_index 2, that step did not
        // finish and 2 more never ran.
        const size_t left = script->steps.size() - step_index - 1;
        out << "\nsession cut short: " << cut_short << step_name() << ", which did not finish; " << left
            << (left == 1 ? " more step" : " more steps") << " never ran\n";
        return kExitCutShort;
    }
    // Play without a script that reached its time limit ends here too, as does a session in which
    // the game quit, even with steps left.
    out << "\nsession finished\n";
    return 0;
}

// Gives step handlers in other files the same conditions as wait_until and expect. A malformed
// condition throws StepArgumentError, which the session loop turns into a failed step.
bool session_condition_holds(const Json& condition, const char* step, std::string& found) {
    return condition_holds(condition, step, found);
}

}  // namespace fps
