#include "platform/core/engine.h"

#include "platform/core/log.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace fps {

Engine* Engine::current_ = nullptr;

Engine::Engine() : previous_(current_), scene_(std::make_unique<Scene>()) {
    current_ = this;
}

Engine::~Engine() {
    // Components may read time or services while they are torn down.
    if (scene_) scene_->teardown();
    scene_.reset();
    // A service torn down may still ask for another: those lookups go to the map, as it empties.
    by_slot_.clear();
    services_.clear();
    current_ = previous_;
}

size_t detail::next_service_slot() {
    static std::atomic<size_t> next{0};
    return next++;
}

void Engine::remember_service(size_t slot, EngineService* s) const {
    if (slot >= by_slot_.size()) by_slot_.resize(slot + 1, nullptr);
    by_slot_[slot] = s;
}

Engine& Engine::current() {
    if (current_) return *current_;
    // A component, helper or test that uses the engine before one is made or after the last one
    // is gone: the fault is at the caller, whom a debug build's stack shows.
    constexpr const char* kNoEngine =
        "Engine::current(): no engine is alive (make one first: tests through their fixture)";
#ifndef NDEBUG
    std::fprintf(stderr, "%s\n", kNoEngine);
    std::abort();
#else
    log_error("{}; a stand-in answers this call", kNoEngine);
    static Engine* stand_in = [] {
        auto* e = new Engine();  // never destroyed: a stray call may come during exit
        current_ = nullptr;      // it never becomes the current engine
        return e;
    }();
    return *stand_in;
#endif
}

bool Engine::has_current() {
    return current_ != nullptr;
}

Scene& Engine::set_scene(std::unique_ptr<Scene> scene) {
    for (EngineService* s : service_order_) s->before_scene_swap();
    if (scene_) scene_->teardown();
    scene_ = std::move(scene);
    if (!scene_) scene_ = std::make_unique<Scene>();
    // Whatever the old scene left of a slow motion or a pause, a new scene starts from the
    // project's defaults; otherwise a scene loaded after a ramp could run many physics steps
    // per real second, or none.
    time_scale_ = 1;
    fixed_dt_ = kDefaultFixedDeltaTime;
    log_debug("time scale {} (new scene)", time_scale_);
    log_debug("fixed step {} (new scene)", fixed_dt_);
    return *scene_;
}

namespace {

// The writer as the trace names it: the name given, else the call's file (without its folders)
// and line.
std::string time_writer(std::string_view who, const std::source_location& where) {
    if (!who.empty()) return std::string(who);
    std::string_view file = where.file_name();
    if (auto slash = file.rfind('/'); slash != std::string_view::npos) file.remove_prefix(slash + 1);
    return std::string(file) + ":" + std::to_string(where.line());
}

}  // namespace

void Engine::set_time_scale(float s, std::string_view who, std::source_location where) {
    if (log_enabled(LogLevel::Debug)) log_debug("time scale {} ({})", s, time_writer(who, where));
    if (!std::isfinite(s) || s < 0) {
        log_error("Time: time scale {} is not a finite value >= 0; kept {}", s, time_scale_);
        return;
    }
    time_scale_ = s;
}

void Engine::set_fixed_delta_time(float dt, std::string_view who, std::source_location where) {
    if (log_enabled(LogLevel::Debug)) log_debug("fixed step {} ({})", dt, time_writer(who, where));
    if (!std::isfinite(dt) || dt <= 0) {
        log_error("Time: fixed step length {} is not a positive value; kept {}", dt, fixed_dt_);
        return;
    }
    fixed_dt_ = dt;
}

void Engine::post_answer(std::function<void()> answer) {
    answers_.push_back({std::move(answer), {}});
}

void Engine::post_answer(Component* asker, std::function<void()> answer) {
    answers_.push_back({std::move(answer), Ref<Component>(asker)});
}

void Engine::sort_services() {
    service_order_.clear();
    for (auto& [t, s] : services_)
        if (s) service_order_.push_back(s.get());
    std::stable_sort(service_order_.begin(), service_order_.end(),
                     [](const EngineService* a, const EngineService* b) { return a->order() < b->order(); });
}

void Engine::frame(double real_dt) {
    if (!std::isfinite(real_dt) || real_dt < 0) real_dt = 0;
    ++frame_count_;
    unscaled_delta_ = std::min(real_dt, kMaxFrameTime);
    unscaled_time_ += unscaled_delta_;
    delta_ = unscaled_delta_ * time_scale_;
    time_ += delta_;

    // 1. answers of outside services
    for (size_t i = 0; i < service_order_.size(); ++i) service_order_[i]->deliver_answers();
    if (!answers_.empty()) {
        std::vector<Answer> batch;
        batch.swap(answers_);
        for (auto& a : batch) {
            if (a.asker.was_set() && !a.asker) continue;  // the asker is gone
            a.fn();
        }
    }
    // 2. input
    for (size_t i = 0; i < service_order_.size(); ++i) service_order_[i]->latch_input();
    // 3. start phase
    scene_->run_start_phase();
    // 4. fixed steps
    accumulator_ += delta_;
    int steps = 0;
    while (accumulator_ + 1e-9 >= fixed_dt_ && time_scale_ > 0) {
        if (steps == kMaxFixedStepsPerFrame) {
            accumulator_ = 0;  // time beyond the cap is dropped
            break;
        }
        double step = fixed_dt_;  // a changed length takes effect at the next step
        accumulator_ -= step;
        fixed_time_ += step;
        ++steps;
        in_fixed_step_ = true;
        scene_->run_start_phase();
        scene_->run_fixed_updates();
        scene_->run_fixed_step_routines();
        scene_->run_physics_step(static_cast<float>(step));
        in_fixed_step_ = false;
    }
    if (accumulator_ < 0) accumulator_ = 0;
    // 5. per-frame calls
    scene_->run_start_phase();
    scene_->run_updates();
    // 6. routines
    scene_->run_routines();
    // 7. calls by name
    if (time_scale_ > 0) scene_->run_invokes();  // delayed calls are frozen with the scaled clock
    // 8. systems
    scene_->run_advance(static_cast<float>(delta_), static_cast<float>(unscaled_delta_));
    // 9. late updates
    scene_->run_late_updates();
    // 10. end of frame
    scene_->run_due_destructions();
    for (size_t i = 0; i < service_order_.size(); ++i) service_order_[i]->end_of_frame();
}

// ---- scene-wide helpers ---------------------------------------------------------------------------------

GameObject* instantiate(const GameObject* original, GameObject* parent) {
    return active_scene().instantiate(original, parent, false);
}

GameObject* instantiate(const GameObject* original, Vec3 position, Quat rotation, GameObject* parent) {
    return active_scene().instantiate(original, position, rotation, parent);
}

void destroy(GameObject* obj, float delay) {
    if (obj) obj->scene().destroy(obj, delay);
}

void destroy(Component* c, float delay) {
    if (c) c->scene().destroy(c, delay);
}

void run_method(Component& c, const MethodInfo& m, const MethodArg& arg) {
    if (m.is_routine)
        c.scene().start_routine(c, m.routine(c, arg), m.name);
    else
        m.call(c, arg);
}

int deliver_message(GameObject& obj, std::string_view method, const MethodArg& arg) {
    int n = 0;
    // Receivers may add components; walk a snapshot.
    std::vector<Component*> comps;
    for (const auto& c : obj.components()) comps.push_back(c.get());
    for (Component* c : comps) {
        if (c->is_destroying()) continue;
        const MethodInfo* m = c->type_info().find_method(method);
        if (!m) continue;
        ++n;
        // A message to an inactive object still reaches its methods; its routines cannot run.
        if (m->is_routine && !obj.active_in_hierarchy()) continue;
        run_method(*c, *m, arg);
    }
    return n;
}

int send_message(GameObject* obj, std::string_view method, const MethodArg& arg) {
    if (!obj || obj->is_destroying()) {
        log_error("send_message \"{}\": the target object is missing or destroyed", method);
        return 0;
    }
    int n = deliver_message(*obj, method, arg);
    if (n == 0) log_error("send_message: no component on '{}' has a method \"{}\"", obj->path(), method);
    return n;
}

bool call_method(Component* c, std::string_view method, const MethodArg& arg) {
    if (!c || c->is_destroying()) {
        log_error("call \"{}\": the target component is missing or destroyed", method);
        return false;
    }
    const MethodInfo* m = c->type_info().find_method(method);
    if (!m) {
        log_error("{}: no method named \"{}\"", c->describe(), method);
        return false;
    }
    run_method(*c, *m, arg);
    return true;
}

}  // namespace fps
