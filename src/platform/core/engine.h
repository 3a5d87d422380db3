#pragma once
// The engine: the process-wide frame loop, time, the active scene and the services.
//
// One call of frame(real_dt) runs, in this order:
//  1. queued service answers are delivered (in arrival order);
//  2. input is latched (down/up this frame);
//  3. start phase;
//  4. fixed steps: the scaled frame time (real_dt clamped to 1/3 s, times the time scale) joins an
//     accumulator; while it holds a full fixed step (at most 8 per frame, the rest is dropped):
//     start phase, fixed_update, routines waiting for the fixed step, one physics step, contacts;
//  5. start phase, then update;
//  6. routines whose wait is over resume, in the order they were started;
//  7. due calls by name, in due order;
//  8. scene systems advance (animators, agents, carts, particles by scaled time; audio by real time);
//  9. late_update;
// 10. due destructions take effect; services finish the frame (a finished scene load swaps).

#include "platform/core/scene.h"

#include <functional>
#include <map>
#include <memory>
#include <source_location>
#include <string_view>
#include <typeindex>
#include <vector>

namespace fps {

// A process-wide service (preferences, input, ads, scene loading, ...), made on first use and
// living as long as the engine. The hooks run at the matching points of the frame. Game layers
// add services of their own the same way: the engine holds services by type and knows none of
// them.
class EngineService {
public:
    virtual ~EngineService() = default;
    // Order among services in each hook; lower runs first.
    virtual int order() const { return 0; }
    // Frame step 1, before anything else of the frame; the frame's clocks are already advanced.
    virtual void deliver_answers() {}
    // Frame step 2, after the answers and before the first start phase.
    virtual void latch_input() {}
    // Frame step 10, after the frame's due destructions took effect.
    virtual void end_of_frame() {}
    // In set_scene, before the active scene is torn down: its objects still exist.
    virtual void before_scene_swap() {}
};

class Engine {
public:
    static constexpr double kMaxFrameTime = 1.0 / 3.0;
    static constexpr int kMaxFixedStepsPerFrame = 8;
    static constexpr float kDefaultFixedDeltaTime = 0.02f;

    // The newest engine alive becomes the current one, with an empty active scene and no
    // services yet; tests make one per test.
    Engine();
    // Tears the active scene down while time and services still answer, then the services.
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;
    // The newest engine alive. Calling it with none alive is a programming error: a debug build
    // aborts with a message; a release build logs an error and hands out a stand-in engine that
    // never becomes the current one, so that a stray call does not crash the game.
    static Engine& current();
    static bool has_current();

    // The active scene; there always is one.
    Scene& scene() { return *scene_; }
    // Replaces the active scene now, between frames or at the end of one: services'
    // before_scene_swap runs, then the old scene is torn down, then `scene` (null: an empty one)
    // becomes active, with the time scale back to 1 and the fixed step back to its default (the
    // old scene's teardown may still write them; the new scene never sees that). Its start
    // phase runs in the next frame. Returns the new scene.
    Scene& set_scene(std::unique_ptr<Scene> scene);

    // Runs one frame of `real_dt` seconds (see the order above). Called by the runner and the
    // tests only, never from inside a frame.
    void frame(double real_dt);

    // ---- time ----------------------------------------------------------------------------------
    // Readable any time. The time scale scales a frame's time as the frame begins; set to 0 during
    // a frame it also stops the fixed steps and delayed calls still due in that frame. A new fixed
    // step length counts from the next fixed step. Values that are not finite, or out of range,
    // are logged and the old value kept.
    //
    // Every write names who makes it (the component's class, "session script", ...; left empty,
    // the file and line of the call stand in) and is traced at the debug level of the log as
    // "time scale 0.2 (BulletTimeController)" or "fixed step 0.004 (SlowMotionBullet)".
    float time_scale() const { return time_scale_; }
    void set_time_scale(float s, std::string_view who = {},
                        std::source_location where = std::source_location::current());
    float fixed_delta_time() const { return fixed_dt_; }
    void set_fixed_delta_time(float dt, std::string_view who = {},
                              std::source_location where = std::source_location::current());
    // The scaled, clamped frame time; inside a fixed step, the fixed step length.
    float delta_time() const { return in_fixed_step_ ? fixed_dt_ : static_cast<float>(delta_); }
    float unscaled_delta_time() const { return static_cast<float>(unscaled_delta_); }
    double time() const { return in_fixed_step_ ? fixed_time_ : time_; }
    double unscaled_time() const { return unscaled_time_; }
    double fixed_time() const { return fixed_time_; }
    int64_t frame_count() const { return frame_count_; }
    bool in_fixed_step() const { return in_fixed_step_; }
    // The scaled frame clock even inside a fixed step (for schedulers).
    double frame_time() const { return time_; }

    // ---- services ----------------------------------------------------------------------------------
    // The service of type T, made on first use; it lives as long as the engine.
    template <typename T>
    T& service();
    // The service of type T if it has been made, else null.
    template <typename T>
    T* find_service() const;
    // Puts `s` in place of the service of type T (tests install fakes before the first use).
    template <typename T>
    void set_service(std::unique_ptr<T> s);

    // Queues an answer of an outside service for frame step 1 of the next frame. It is dropped
    // when `asker` is set and has been destroyed by then.
    void post_answer(std::function<void()> answer);
    void post_answer(Component* asker, std::function<void()> answer);

private:
    void sort_services();

    static Engine* current_;
    Engine* previous_ = nullptr;
    std::unique_ptr<Scene> scene_;
    float time_scale_ = 1;
    float fixed_dt_ = kDefaultFixedDeltaTime;
    double delta_ = 0, unscaled_delta_ = 0;
    double time_ = 0, unscaled_time_ = 0, fixed_time_ = 0, accumulator_ = 0;
    int64_t frame_count_ = 0;
    bool in_fixed_step_ = false;

    struct Answer {
        std::function<void()> fn;
        Ref<Component> asker;  // unset: nobody to outlive
    };
    std::vector<Answer> answers_;
    std::map<std::type_index, std::unique_ptr<EngineService>> services_;
    std::vector<EngineService*> service_order_;
    // The same services by a number per type (detail::service_slot): a lookup on the hot path
    // without comparing type names. Filled as services are asked for; the map owns them.
    mutable std::vector<EngineService*> by_slot_;
    void remember_service(size_t slot, EngineService* s) const;
};

namespace detail {
size_t next_service_slot();
template <typename T>
size_t service_slot() {
    static const size_t slot = next_service_slot();
    return slot;
}
}  // namespace detail

template <typename T>
T& Engine::service() {
    const size_t slot = detail::service_slot<T>();
    if (slot < by_slot_.size() && by_slot_[slot]) return static_cast<T&>(*by_slot_[slot]);
    auto it = services_.find(typeid(T));
    if (it != services_.end()) {
        remember_service(slot, it->second.get());
        return static_cast<T&>(*it->second);
    }
    auto owned = std::make_unique<T>();
    T& ref = *owned;
    services_.emplace(typeid(T), std::move(owned));
    remember_service(slot, &ref);
    sort_services();
    return ref;
}

template <typename T>
T* Engine::find_service() const {
    const size_t slot = detail::service_slot<T>();
    if (slot < by_slot_.size() && by_slot_[slot]) return static_cast<T*>(by_slot_[slot]);
    auto it = services_.find(typeid(T));
    if (it == services_.end()) return nullptr;
    remember_service(slot, it->second.get());
    return static_cast<T*>(it->second.get());
}

template <typename T>
void Engine::set_service(std::unique_ptr<T> s) {
    auto& held = services_[typeid(T)];
    held = std::move(s);
    remember_service(detail::service_slot<T>(), held.get());
    sort_services();
}

// Time as components read it.
struct Time {
    static float delta_time() { return Engine::current().delta_time(); }
    static float unscaled_delta_time() { return Engine::current().unscaled_delta_time(); }
    static float fixed_delta_time() { return Engine::current().fixed_delta_time(); }
    // Engine::set_fixed_delta_time: `who` names the writer in the debug trace.
    static void set_fixed_delta_time(float dt, std::string_view who = {},
                                     std::source_location where = std::source_location::current()) {
        Engine::current().set_fixed_delta_time(dt, who, where);
    }
    static float time_scale() { return Engine::current().time_scale(); }
    // Engine::set_time_scale: `who` names the writer in the debug trace.
    static void set_time_scale(float s, std::string_view who = {},
                               std::source_location where = std::source_location::current()) {
        Engine::current().set_time_scale(s, who, where);
    }
    static float time() { return static_cast<float>(Engine::current().time()); }
    static float unscaled_time() { return static_cast<float>(Engine::current().unscaled_time()); }
    static int64_t frame_count() { return Engine::current().frame_count(); }
};

// ---- scene-wide helpers on the active scene ------------------------------------------------------
inline Scene& active_scene() {
    return Engine::current().scene();
}
inline GameObject* find_with_tag(std::string_view tag) {
    return active_scene().find_with_tag(tag);
}
inline std::vector<GameObject*> find_all_with_tag(std::string_view tag) {
    return active_scene().find_all_with_tag(tag);
}
inline GameObject* find_object(std::string_view name_or_path) {
    return active_scene().find(name_or_path);
}
template <typename T>
T* find_object_of_type(bool include_inactive = false) {
    return active_scene().find_object_of_type<T>(include_inactive);
}
template <typename T>
std::vector<T*> find_objects_of_type(bool include_inactive = false) {
    return active_scene().find_objects_of_type<T>(include_inactive);
}
// Scene::instantiate on the active scene. Logs an error and returns null for a null template.
GameObject* instantiate(const GameObject* original, GameObject* parent = nullptr);
GameObject* instantiate(const GameObject* original, Vec3 position, Quat rotation,
                        GameObject* parent = nullptr);
// Scene::destroy on the target's own scene; null does nothing.
void destroy(GameObject* obj, float delay = 0);
void destroy(Component* c, float delay = 0);
// Calls the named method on every component of the object that registers it, enabled or not.
// Returns the number of receivers; none logs an error.
int send_message(GameObject* obj, std::string_view method, const MethodArg& arg = {});
// send_message without its reports, for callers that word their own: the number of receivers.
int deliver_message(GameObject& obj, std::string_view method, const MethodArg& arg = {});
// Runs `m`, a method of c's type: calls it, or starts it as a routine (which logs and does
// nothing when c's object is inactive). For the engine's own dispatchers (messages, buttons,
// animation events), which have looked the method up already.
void run_method(Component& c, const MethodInfo& m, const MethodArg& arg = {});
// Calls a registered method by name on one component; logs an error and returns false when the
// component is missing or has no such method.
bool call_method(Component* c, std::string_view method, const MethodArg& arg = {});

}  // namespace fps
