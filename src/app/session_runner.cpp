#include "app/session_runner.h"

#include "platform/core/core.h"
#include "platform/data/field_codec.h"
#include "platform/data/scene_loader.h"
#include "platform/services/analytics.h"
#include "platform/services/app_services.h"
#include "platform/services/prefs.h"
#include "platform/ui/input.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_label.h"

#include <fmt/format.h>

#include <chrono>
#include <cmath>
#include <map>
#include <ostream>
#include <thread>

namespace fps {

namespace {

std::map<std::string, StepHandler>& step_handlers() {
    static std::map<std::string, StepHandler> h;
    return h;
}

GameObject* resolve_path(const std::string& path) {
    Scene& scene = active_scene();
    if (GameObject* o = scene.find_by_path(path)) return o;
    return scene.find(path);
}

double num(const Json& j, const char* key, double fallback) {
    return j.contains(key) && j[key].is_number() ? j[key].get<double>() : fallback;
}

// A whole-number argument; nothing when the script wrote something else there.
std::optional<int64_t> whole_arg(const Json& j, const char* key) {
    if (!j.contains(key) || !j[key].is_number_integer()) return std::nullopt;
    return j[key].get<int64_t>();
}

bool json_matches(const Json& actual, const Json& expected) {
    if (actual.is_number() && expected.is_number())
        return std::fabs(actual.get<double>() - expected.get<double>()) <=
               1e-4 * std::max(1.0, std::fabs(expected.get<double>()));
    if (actual.is_array() && expected.is_array() && actual.size() == expected.size()) {
        for (size_t i = 0; i < actual.size(); ++i)
            if (!json_matches(actual[i], expected[i])) return false;
        return true;
    }
    return actual == expected;
}

// "World/Player#EndLoseMenu.Player_Health" -> the field's current value.
std::optional<Json> read_field(const std::string& spec, std::string& error) {
    auto hash = spec.find('#');
    auto dot = spec.rfind('.');
    if (hash == std::string::npos || dot == std::string::npos || dot < hash) {
        error = "field \"" + spec + "\" is not written as object/path#Component.Field";
        return std::nullopt;
    }
    std::string path = spec.substr(0, hash);
    std::string type = spec.substr(hash + 1, dot - hash - 1);
    std::string field = spec.substr(dot + 1);
    GameObject* obj = resolve_path(path);
    if (!obj) {
        error = "no object \"" + path + "\"";
        return std::nullopt;
    }
    Component* c = obj->get_component(type);
    if (!c) {
        error = "\"" + path + "\" has no " + type;
        return std::nullopt;
    }
    const FieldInfo* f = c->type_info().find_field(field);
    if (!f) {
        error = type + " has no field \"" + field + "\"";
        return std::nullopt;
    }
    FieldWriter w;
    return field_to_json(*f, c->type_info().instance(c), w);
}

// Conditions of wait_until and expect.
std::optional<bool> condition_holds(const Json& cond, std::string& error) {
    if (!cond.is_object() || cond.empty()) {
        error = "a condition is an object such as {\"scene\": 3} or {\"active\": \"Canvas/Page\"}";
        return std::nullopt;
    }
    auto& loader = Engine::current().service<SceneLoader>();
    for (auto it = cond.begin(); it != cond.end(); ++it) {
        const std::string& k = it.key();
        const Json& v = it.value();
        bool ok;
        if (k == "scene") {
            if (v.is_number_integer())
                ok = loader.active_scene_index() == v.get<int>() && !loader.is_loading();
            else if (v.is_string())
                ok = loader.active_scene_name() == v.get<std::string>() && !loader.is_loading();
            else
                return error = "scene: expected a build index or a name", std::nullopt;
        } else if (k == "active" || k == "inactive") {
            if (!v.is_string()) return error = k + ": expected an object path", std::nullopt;
            GameObject* o = active_scene().find_by_path(v.get<std::string>());
            bool active = o && o->active_in_hierarchy();
            ok = k == "active" ? active : !active;
        } else if (k == "exists") {
            if (!v.is_string()) return error = "exists: expected an object path", std::nullopt;
            ok = resolve_path(v.get<std::string>()) != nullptr;
        } else if (k == "event") {
            if (!v.is_string()) return error = "event: expected an event name", std::nullopt;
            std::optional<int64_t> at_least = cond.contains("at_least") ? whole_arg(cond, "at_least") : 1;
            if (!at_least) return error = "event: \"at_least\" must be a whole number", std::nullopt;
            ok = static_cast<int64_t>(Analytics::recorder().count(v.get<std::string>())) >= *at_least;
        } else if (k == "field") {
            if (!v.is_string() || !cond.contains("equals"))
                return error = "field: expected \"object/path#Component.Field\" with \"equals\"",
                       std::nullopt;
            auto actual = read_field(v.get<std::string>(), error);
            if (!actual) return std::nullopt;
            ok = json_matches(*actual, cond["equals"]);
        } else if (k == "pref") {
            if (!v.is_string() || !cond.contains("equals"))
                return error = "pref: expected a key with \"equals\"", std::nullopt;
            const PrefValue* pv = Prefs::store().find(v.get<std::string>());
            const Json& e = cond["equals"];
            ok = false;
            if (pv) {
                if (auto* i = std::get_if<int32_t>(pv))
                    ok = e.is_number() && json_matches(Json(*i), e);
                else if (auto* f = std::get_if<float>(pv))
                    ok = e.is_number() && json_matches(Json(*f), e);
                else if (auto* s = std::get_if<std::string>(pv))
                    ok = e.is_string() && e.get<std::string>() == *s;
            }
        } else if (k == "equals" || k == "at_least") {
            continue;
        } else {
            return error = "unknown condition \"" + k + "\"", std::nullopt;
        }
        if (!ok) return false;
    }
    return true;
}

std::string text_arg(const Json& j, const char* key) {
    return j.contains(key) && j[key].is_string() ? j[key].get<std::string>() : std::string();
}

void register_builtin_steps() {
    static bool done = false;
    if (done) return;
    done = true;
    auto& h = step_handlers();
    h["tap"] = [](StepContext& c) -> StepResult {
        std::string path = text_arg(c.step.args, "tap");
        GameObject* o = resolve_path(path);
        if (!o) return StepResult::failed("no object \"" + path + "\" to tap");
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
        if (c.input.press_control(*o)) {
            c.input.release_control(*o);
            return StepResult::done();
        }
        return StepResult::failed("\"" + path +
                                  "\" is no button, toggle or on-screen control that can be used now");
    };
    h["slide"] = [](StepContext& c) -> StepResult {
        std::string path = text_arg(c.step.args, "slide");
        GameObject* o = resolve_path(path);
        Slider* sl = o ? o->get_component<Slider>() : nullptr;
        if (!sl) return StepResult::failed("no slider at \"" + path + "\"");
        if (!sl->drag(static_cast<float>(num(c.step.args, "value", 0))))
            return StepResult::failed("slider \"" + path +
                                      "\" cannot be moved now: " + std::string(sl->blocked_reason()));
        return StepResult::done();
    };
    h["press"] = [](StepContext& c) {
        c.input.press_key(text_arg(c.step.args, "press"));
        return StepResult::done();
    };
    h["release"] = [](StepContext& c) {
        c.input.release_key(text_arg(c.step.args, "release"));
        return StepResult::done();
    };
    h["hold"] = [](StepContext& c) {
        std::string key = text_arg(c.step.args, "hold");
        if (c.first) c.input.press_key(key);
        if (Engine::current().unscaled_time() - c.step_start_real + 1e-9 < num(c.step.args, "seconds", 0))
            return StepResult::running();
        c.input.release_key(key);
        return StepResult::done();
    };
    h["mouse_down"] = [](StepContext& c) {
        std::optional<int64_t> button = whole_arg(c.step.args, "mouse_down");
        if (!button) return StepResult::failed("mouse_down: expected a mouse button number");
        c.input.press_mouse_button(static_cast<int>(*button));
        return StepResult::done();
    };
    h["mouse_up"] = [](StepContext& c) {
        std::optional<int64_t> button = whole_arg(c.step.args, "mouse_up");
        if (!button) return StepResult::failed("mouse_up: expected a mouse button number");
        c.input.release_mouse_button(static_cast<int>(*button));
        return StepResult::done();
    };
    h["click"] = [](StepContext& c) {
        std::optional<int64_t> button = whole_arg(c.step.args, "click");
        if (!button) return StepResult::failed("click: expected a mouse button number");
        c.input.click_mouse_button(static_cast<int>(*button));
        return StepResult::done();
    };
    h["axis"] = [](StepContext& c) {
        c.input.set_axis(text_arg(c.step.args, "axis"), static_cast<float>(num(c.step.args, "value", 0)));
        return StepResult::done();
    };
    h["pointer"] = [](StepContext& c) {
        const Json& p = c.step.args["pointer"];
        if (!p.is_array() || p.size() != 2 || !p[0].is_number() || !p[1].is_number())
            return StepResult::failed("pointer: expected [x, y] in pixels");
        c.input.set_pointer(Vec2(p[0].get<float>(), p[1].get<float>()));
        return StepResult::done();
    };
    h["wait_seconds"] = [](StepContext& c) {
        return Engine::current().time() - c.step_start_time + 1e-9 >= num(c.step.args, "wait_seconds", 0)
                   ? StepResult::done()
                   : StepResult::running();
    };
    h["wait_real_seconds"] = [](StepContext& c) {
        return Engine::current().unscaled_time() - c.step_start_real + 1e-9 >=
                       num(c.step.args, "wait_real_seconds", 0)
                   ? StepResult::done()
                   : StepResult::running();
    };
    h["wait_frames"] = [](StepContext& c) {
        std::optional<int64_t> frames = whole_arg(c.step.args, "wait_frames");
        if (!frames) return StepResult::failed("wait_frames: expected a whole number of frames");
        return Engine::current().frame_count() - c.step_start_frame >= *frames ? StepResult::done()
                                                                               : StepResult::running();
    };
    h["wait_until"] = [](StepContext& c) {
        std::string error;
        auto ok = condition_holds(c.step.args["wait_until"], error);
        if (!ok) return StepResult::failed(error);
        if (*ok) return StepResult::done();
        double timeout = num(c.step.args, "timeout", 60);
        if (Engine::current().unscaled_time() - c.step_start_real > timeout)
            return StepResult::failed("the condition " + c.step.args["wait_until"].dump() +
                                      " did not hold within " + fmt::format("{}", timeout) + " s");
        return StepResult::running();
    };
    h["expect"] = [](StepContext& c) {
        std::string error;
        auto ok = condition_holds(c.step.args["expect"], error);
        if (!ok) return StepResult::failed(error);
        if (!*ok) return StepResult::failed("expected " + c.step.args["expect"].dump());
        return StepResult::done();
    };
    h["set_pref"] = [](StepContext& c) {
        const Json& a = c.step.args;
        std::string key = text_arg(a, "set_pref");
        if (a.contains("int") && a["int"].is_number_integer())
            Prefs::set_int(key, a["int"].get<int32_t>());
        else if (a.contains("float") && a["float"].is_number())
            Prefs::set_float(key, a["float"].get<float>());
        else if (a.contains("string") && a["string"].is_string())
            Prefs::set_string(key, a["string"].get<std::string>());
        else
            return StepResult::failed("set_pref needs an \"int\", \"float\" or \"string\" value");
        return StepResult::done();
    };
    h["fail"] = [](StepContext& c) { return StepResult::failed(text_arg(c.step.args, "fail")); };
    h["log"] = [](StepContext& c) {
        log_info("session: {}", text_arg(c.step.args, "log"));
        return StepResult::done();
    };
    h["load_scene"] = [](StepContext& c) {
        const Json& v = c.step.args["load_scene"];
        if (!v.is_number_integer()) return StepResult::failed("load_scene: expected a build index");
        Engine::current().service<SceneLoader>().load_scene_async(v.get<int>());
        return StepResult::done();
    };
    h["time_scale"] = [](StepContext& c) {
        Engine::current().set_time_scale(static_cast<float>(num(c.step.args, "time_scale", 1)));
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
        std::string scene = std::to_string(loader.active_scene_index()) + " " + loader.active_scene_name();
        if (scene != last_scene_) {
            last_scene_ = scene;
            print("scene loaded");
        }
        while (seen_events_ < rec.events().size()) {
            const auto& e = rec.events()[seen_events_++];
            std::string text = "event " + e.name;
            for (const auto& [k, v] : e.params) text += " " + k + "=" + v;
            print(text);
        }
    }

private:
    void print(const std::string& what) {
        out_ << fmt::format("[{:8.2f}s] scene {} | {}\n", Engine::current().time(), last_scene_, what);
    }
    std::ostream& out_;
    std::string last_scene_;
    size_t seen_events_ = 0;
};

void print_summary(std::ostream& out, double game_time, int64_t frames) {
    auto& loader = Engine::current().service<SceneLoader>();
    out << fmt::format("\nsummary: {:.2f} s of game time in {} frames\n", game_time, frames);
    out << "scenes visited:";
    for (const auto& v : loader.visited()) out << " " << v.index << " " << v.name << ";";
    out << "\nanalytics events:";
    auto counts = Analytics::recorder().counts_by_name();
    if (counts.empty()) out << " none";
    out << "\n";
    for (const auto& [name, n] : counts) out << fmt::format("  {} x{}\n", name, n);
    out << "saved values changed:";
    auto changes = Prefs::changes();
    if (changes.empty()) out << " none";
    out << "\n";
    for (const auto& ch : changes)
        out << fmt::format("  {}: {} -> {}\n", ch.key,
                           ch.old_value ? format_pref_value(*ch.old_value) : "(none)",
                           ch.new_value ? format_pref_value(*ch.new_value) : "(deleted)");
}

}  // namespace

void register_session_step(std::string kind, StepHandler handler) {
    extra_session_step_kinds().insert(kind);
    step_handlers()[std::move(kind)] = std::move(handler);
}

int run_play_session(const PlayOptions& options, std::ostream& out) {
    register_builtin_steps();
    std::optional<SessionScript> script;
    if (!options.script.empty()) {
        std::string error;
        script = load_session_script(options.script, error);
        if (!script) {
            out << "error: " << error << "\n";
            return 2;
        }
    }
    // Errors are collected: a session that logged one fails.
    std::vector<std::string> errors;
    LogSink previous = set_log_sink(nullptr);
    set_log_sink([&](const LogLine& line) {
        if (line.level == LogLevel::Error) errors.push_back(line.text);
        if (previous) previous(line);
    });
    struct RestoreSink {
        LogSink& p;
        ~RestoreSink() { set_log_sink(p); }
    } restore{previous};

    if (!options.data_dir.empty()) DataDir::set(options.data_dir);
    uint64_t seed = options.seed ? *options.seed : (script && script->seed ? *script->seed : 1);
    Random::seed(seed);

    Engine engine;
    InputSource input;
    auto& loader = engine.service<SceneLoader>();
    engine.service<GuiService>();  // immediate-mode labels are drawn every frame
    engine.service<AppService>().set_open_urls(options.open_urls);
    int start = options.scene ? *options.scene : (script && script->scene ? *script->scene : 0);
    if (!loader.load_scene_now(start)) {
        out << "error: the start scene " << start << " could not be built\n";
        for (const auto& e : errors) out << "  " << e << "\n";
        return 1;
    }
    std::optional<double> limit =
        options.seconds ? options.seconds : (script ? script->seconds : std::nullopt);
    if (!script && !limit) limit = 10.0;

    StatusLine status(out);
    status.update();
    size_t step_index = 0;
    bool step_first = true;
    double step_start_time = 0, step_start_real = 0;
    int64_t step_start_frame = 0;
    Json scratch;
    std::string failure;
    auto wall_start = std::chrono::steady_clock::now();

    for (;;) {
        if (limit && engine.time() + 1e-9 >= *limit) break;
        if (script) {
            if (step_index >= script->steps.size()) break;
            // Run steps until one needs frames to pass.
            while (step_index < script->steps.size()) {
                const SessionStep& st = script->steps[step_index];
                if (step_first) {
                    step_start_time = engine.time();
                    step_start_real = engine.unscaled_time();
                    step_start_frame = engine.frame_count();
                    scratch = Json::object();
                }
                auto it = step_handlers().find(st.kind);
                StepResult r =
                    it == step_handlers().end() ? StepResult::failed("no handler for this step") : [&] {
                        StepContext ctx{engine,           input,           st,
                                        step_first,       step_start_time, step_start_real,
                                        step_start_frame, scratch};
                        // A step registered elsewhere that reads an argument of
                        // the wrong kind fails the step, not the program.
                        try {
                            return it->second(ctx);
                        } catch (const Json::exception& e) {
                            return StepResult::failed(std::string("bad arguments: ") + e.what());
                        }
                    }();
                step_first = false;
                if (r.kind == StepResult::Failed) {
                    failure = st.where + ": " + r.message;
                    break;
                }
                if (r.kind == StepResult::Running) break;
                ++step_index;
                step_first = true;
            }
            if (!failure.empty() || step_index >= script->steps.size()) break;
        }
        engine.frame(options.frame_dt);
        status.update();
        if (!errors.empty()) break;
        if (engine.service<AppService>().quit_requested()) {
            out << "the game quit\n";
            break;
        }
        if (options.realtime) {
            auto due = wall_start + std::chrono::duration<double>(engine.unscaled_time());
            std::this_thread::sleep_until(due);
        }
    }
    Prefs::save();
    print_summary(out, engine.time(), engine.frame_count());
    if (!failure.empty()) {
        out << "\nsession failed: " << failure << "\n";
        return 1;
    }
    if (!errors.empty()) {
        out << "\nsession failed: " << errors.size() << " error(s) were logged:\n";
        for (const auto& e : errors) out << "  " << e << "\n";
        return 1;
    }
    out << "\nsession finished\n";
    return 0;
}

}  // namespace fps
