#pragma once
// Components: the behaviour attached to objects. A game component derives from Component,
// overrides the lifecycle calls it needs, and registers its fields and by-name methods in its
// .cpp with a static reflect(TypeBuilder<T>&) and FPS_REGISTER_COMPONENT(T).
//
// All calls happen on the one game thread. "Effectively enabled" means the component's own flag
// is on and its object is active in hierarchy.

#include "platform/core/ref.h"
#include "platform/core/reflection.h"
#include "platform/core/routine.h"

#include <string>
#include <string_view>
#include <vector>

namespace fps {

class GameObject;
class Scene;
class Collider;
struct Collision;

enum ComponentHook : uint32_t {
    kHookUpdate = 1u << 0,
    kHookFixedUpdate = 1u << 1,
    kHookLateUpdate = 1u << 2,
};

class Component : public Entity {
public:
    Component() = default;
    ~Component() override = default;

    // Once, when the object is first active in hierarchy (also for a disabled component). At scene
    // build and in instantiate it runs after every object of the batch exists and every field is
    // set, before any on_enable of the batch; otherwise inside the call that activated the object.
    virtual void awake() {}
    // Each time the component becomes effectively enabled, inside the call that caused it
    // (set_active, set_enabled, add_component, instantiate); awake has run by then.
    virtual void on_enable() {}
    // Each time the component stops being effectively enabled, inside the call that caused it; for
    // a destruction, when it takes effect at the end of the frame, before on_destroy. Routines of
    // an object that went inactive are already gone.
    virtual void on_disable() {}
    // Once per component life, in the first start phase after the first on_enable: everything
    // switched on in the same call or batch has had its awake and on_enable.
    virtual void start() {}
    // Once per frame while effectively enabled, after the frame's fixed steps; start has run.
    virtual void update() {}
    // Once per fixed step while effectively enabled, before that step's physics; start has run.
    virtual void fixed_update() {}
    // Once per frame while effectively enabled, after update, routines, delayed calls, animators
    // and agents have run for the frame.
    virtual void late_update() {}
    // Once, when the destruction of the component or its object takes effect (end of frame or
    // scene teardown), after on_disable; also for a component that never woke (an inactive
    // template torn down with its scene), so it must not rely on awake. Routines and delayed
    // calls of the component have already ended.
    virtual void on_destroy() {}

    // Contact callbacks: after the physics step that found the contact, to every component
    // (enabled or not) of an active object that owns one side's collider, or its rigid body.
    // A trigger pair reports enter once, stay every step it lasts, exit once it ends.
    virtual void on_trigger_enter(Collider& /*other*/) {}
    virtual void on_trigger_stay(Collider& /*other*/) {}
    virtual void on_trigger_exit(Collider& /*other*/) {}
    // The same for solid contacts; `collision` holds the other collider, contact points and
    // normals (none on exit) and the relative velocity.
    virtual void on_collision_enter(const Collision& /*collision*/) {}
    virtual void on_collision_stay(const Collision& /*collision*/) {}
    virtual void on_collision_exit(const Collision& /*collision*/) {}

    GameObject& game_object() const { return *object_; }
    Scene& scene() const;
    const TypeInfo& type_info() const { return *type_; }
    const std::string& type_name() const { return type_->name; }

    bool enabled() const { return enabled_; }
    void set_enabled(bool enabled);
    // Enabled and the object active in hierarchy.
    bool is_active_and_enabled() const { return live_; }
    bool is_destroying() const { return destroying_; }

    // ---- lookups on the own object -------------------------------------------------------
    template <typename T>
    T* get_component() const;
    template <typename T>
    T* get_component_in_children(bool include_inactive = false) const;
    template <typename T>
    T* get_component_in_parent(bool include_inactive = false) const;
    template <typename T>
    std::vector<T*> get_components_in_children(bool include_inactive = false) const;

    // ---- timed routines ------------------------------------------------------------------------
    RoutineHandle start_routine(Routine routine);
    // Starts a registered routine by name with an optional argument.
    RoutineHandle start_routine(std::string_view name, MethodArg arg = {});
    void stop_routine(RoutineHandle handle);
    // Stops routines that were started by this name.
    void stop_routine(std::string_view name);
    void stop_all_routines();

    // ---- calls by name (scaled time) --------------------------------------------------------
    void invoke(std::string_view method, float delay);
    void invoke_repeating(std::string_view method, float first_delay, float rate);
    bool is_invoking(std::string_view method) const;
    bool is_invoking() const;
    void cancel_invoke(std::string_view method);
    void cancel_invoke();

    // "Type on 'World/Player'" for messages.
    std::string describe() const;

private:
    friend class Scene;
    friend class GameObject;
    GameObject* object_ = nullptr;
    const TypeInfo* type_ = nullptr;
    uint8_t hooks_ = 0;  // ComponentHook bits
    bool enabled_ = true;
    bool live_ = false;  // on_enable was called and on_disable not since
    bool awoken_ = false;
    bool started_ = false;
    bool start_queued_ = false;
    bool destroying_ = false;
    bool in_lists_ = false;
    int routine_count_ = 0;
    // Where its destruction may stand in the scene's destroy queue (the entry there tells).
    uint32_t destroy_slot_ = 0;
};

namespace detail {
// Which per-frame calls C overrides, so the scene lists only those.
template <typename C>
uint32_t component_hooks() {
    uint32_t h = 0;
    if constexpr (!std::is_same_v<decltype(&C::update), void (Component::*)()>) h |= kHookUpdate;
    if constexpr (!std::is_same_v<decltype(&C::fixed_update), void (Component::*)()>) h |= kHookFixedUpdate;
    if constexpr (!std::is_same_v<decltype(&C::late_update), void (Component::*)()>) h |= kHookLateUpdate;
    return h;
}
}  // namespace detail

// Type information for C; registered types carry fields and methods, others only the basics.
template <typename C>
const TypeInfo& type_info_for() {
    static TypeInfo* info = [] {
        TypeInfo& t = TypeRegistry::instance().slot(typeid(C));
        if (t.name.empty()) t.name = demangle(typeid(C).name());
        t.type = typeid(C);
        if constexpr (std::is_default_constructible_v<C> && !std::is_abstract_v<C>)
            t.create = [] { return std::unique_ptr<Component>(new C()); };
        t.instance = [](Component* c) -> void* { return static_cast<C*>(c); };
        t.hooks = detail::component_hooks<C>();
        return &t;
    }();
    return *info;
}

namespace detail {
// Registers C under `name` with what its reflect adds; run by FPS_REGISTER_COMPONENT.
template <typename C>
bool register_component(const char* name) {
    TypeInfo& t = TypeRegistry::instance().slot(typeid(C));
    t.name = name;
    t.registered = true;
    type_info_for<C>();
    TypeBuilder<C> builder(t);
    C::reflect(builder);
    TypeRegistry::instance().add_name(t);
    return true;
}
}  // namespace detail

#define FPS_REGISTER_COMPONENT(Type)                                     \
    [[maybe_unused]] static const bool fps_registered_component_##Type = \
        ::fps::detail::register_component<Type>(#Type);

}  // namespace fps
