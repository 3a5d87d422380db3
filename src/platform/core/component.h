#pragma once
// Components: the behaviour attached to objects.
//
// Lifecycle (all calls happen on the one game thread):
// - awake(): once, when the object is first active in hierarchy. At scene build and in
//   instantiate it runs after every object of the batch exists and all fields are set.
// - on_enable() / on_disable(): every time the component becomes / stops being effectively
//   enabled (enabled and object active in hierarchy), synchronously inside the call that caused it.
// - start(): once per component life, in the next start phase after the component is first
//   effectively enabled.
// - update() / late_update() per frame, fixed_update() per fixed step, while effectively enabled.
// - on_destroy(): once, when the destruction takes effect (end of frame), also for a component
//   that never woke (an inactive template torn down with its scene): it must not rely on awake.

#include "platform/core/ref.h"
#include "platform/core/routine.h"
#include "platform/data/reflection.h"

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

    virtual void awake() {}
    virtual void on_enable() {}
    virtual void on_disable() {}
    virtual void start() {}
    virtual void update() {}
    virtual void fixed_update() {}
    virtual void late_update() {}
    virtual void on_destroy() {}

    // Contact callbacks, after the physics step that found them.
    virtual void on_trigger_enter(Collider& /*other*/) {}
    virtual void on_trigger_stay(Collider& /*other*/) {}
    virtual void on_trigger_exit(Collider& /*other*/) {}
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
    uint32_t hooks_ = 0;
    bool enabled_ = true;
    bool live_ = false;  // on_enable was called and on_disable not since
    bool awoken_ = false;
    bool started_ = false;
    bool start_queued_ = false;
    bool destroying_ = false;
    bool in_lists_ = false;
    int routine_count_ = 0;
};

template <typename C>
uint32_t component_hooks() {
    uint32_t h = 0;
    if constexpr (!std::is_same_v<decltype(&C::update), void (Component::*)()>) h |= kHookUpdate;
    if constexpr (!std::is_same_v<decltype(&C::fixed_update), void (Component::*)()>) h |= kHookFixedUpdate;
    if constexpr (!std::is_same_v<decltype(&C::late_update), void (Component::*)()>) h |= kHookLateUpdate;
    return h;
}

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
        t.hooks = component_hooks<C>();
        return &t;
    }();
    return *info;
}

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

#define FPS_REGISTER_COMPONENT(Type)                                     \
    [[maybe_unused]] static const bool fps_registered_component_##Type = \
        ::fps::register_component<Type>(#Type);

}  // namespace fps
