#pragma once
// A scene: the objects of one loaded level or menu, the lifecycle bookkeeping of their
// components (start queue, update lists), their timed routines, their calls by name, their
// pending destructions, and the per-scene systems (physics world, animators, audio, ...).

#include "platform/core/game_object.h"

#include <algorithm>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace fps {

// A per-scene system driven by the frame loop. Systems are made on first use and torn down
// after every object of the scene has been destroyed.
class SceneSystem {
public:
    virtual ~SceneSystem() = default;
    // Order among systems in each phase; lower runs first.
    virtual int order() const { return 0; }
    // One physics step of `dt` seconds, inside a fixed step, after fixed_update and the routines
    // waiting for the fixed step. Contact callbacks are sent from here.
    virtual void fixed_step(float /*dt*/) {}
    // Frame step 8: animators, agents, carts and particles advance by `scaled_dt`, audio by `real_dt`.
    virtual void advance(float /*scaled_dt*/, float /*real_dt*/) {}
};

class Scene {
public:
    // An empty scene; the engine makes one at start-up and the scene loader one per load.
    explicit Scene(std::string name = "Scene", int build_index = -1);
    // Tears down whatever is left (on_disable, then on_destroy), then the scene systems.
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    // The build index it was loaded from; -1 for a scene made in code.
    int build_index() const { return build_index_; }

    // ---- objects ------------------------------------------------------------------------------
    // A new, active, empty object under `parent` (a root when null). Outside a batch it is live at
    // once; its components get their calls as they are added.
    GameObject* create_object(std::string name, GameObject* parent = nullptr);
    // All live objects in creation order (inactive ones included).
    const std::vector<GameObject*>& objects() const { return objects_; }
    const std::vector<GameObject*>& roots() const {
        if (removed_roots_ > 0) drop_removed_roots();
        return roots_;
    }

    // While a batch is open, new objects and components get no lifecycle calls; closing the
    // outermost batch runs awake, then on_enable, for everything of the batch that is active in
    // hierarchy, once every object of the batch exists and its fields are set. Scene building and
    // instantiate use it; so may code that builds a group of objects that refer to each other.
    void begin_batch();
    void end_batch();

    // ---- lookups (active objects only, creation order) -----------------------------------------
    // Any time; objects being destroyed are not found.
    GameObject* find_with_tag(std::string_view tag) const;
    std::vector<GameObject*> find_all_with_tag(std::string_view tag) const;
    // A name ("Player") or a path from a root ("World/Canvas/Text"); a leading '/' anchors at a root.
    GameObject* find(std::string_view name_or_path) const;
    // Any object, active or not, by path from a root.
    GameObject* find_by_path(std::string_view path) const;
    template <typename T>
    T* find_object_of_type(bool include_inactive = false) const;
    template <typename T>
    std::vector<T*> find_objects_of_type(bool include_inactive = false) const;

    // ---- copies and destruction --------------------------------------------------------------------
    // Copies the template's whole hierarchy with the current values of every registered field.
    // References inside the hierarchy point to the copies; references outside stay. The copy's
    // awake and on_enable run inside the call; its start in the next start phase.
    GameObject* instantiate(const GameObject* original, GameObject* parent = nullptr,
                            bool keep_world = false);
    GameObject* instantiate(const GameObject* original, Vec3 position, Quat rotation,
                            GameObject* parent = nullptr);
    // Takes effect at the end of the frame once `delay` seconds of scaled time have passed; the
    // earliest scheduled destruction wins. Until then the target stays usable.
    void destroy(GameObject* obj, float delay = 0);
    void destroy(Component* c, float delay = 0);

    // ---- systems ----------------------------------------------------------------------------------
    // The scene's system of type T, made on first use (T is constructed from the scene).
    template <typename T>
    T& system();
    // The system of type T if it has been made, else null.
    template <typename T>
    T* find_system() const;
    const std::vector<SceneSystem*>& systems() const { return system_order_; }

    // Live timed routines of every component of the scene.
    size_t routine_count() const;
    // True while the scene is being torn down (on_disable and on_destroy of a scene swap or of
    // the engine's end): what a component would put back for the rest of the scene is moot then.
    bool tearing_down() const { return tearing_down_; }

    // ---- transform changes ------------------------------------------------------------------------
    // From this call on, the scene keeps a list of the objects whose local transform, parent or
    // layer changed: each object once, in the order of its first change since the last take.
    // The physics world follows it, so that a sync only revisits what moved. Objects destroyed
    // before the take are left out.
    void follow_transform_changes() { follow_changes_ = true; }
    // Appends the list to `out` and starts a new one.
    void take_transform_changes(std::vector<GameObject*>& out);

private:
    // The frame loop, the object and component setters, and the routine and call-by-name entry
    // points of Component drive the scene through the plumbing below.
    friend class Engine;
    friend class GameObject;
    friend class Component;
    friend void run_method(Component& c, const MethodInfo& m, const MethodArg& arg);

    // ---- frame phases, in the engine's frame order -------------------------------------------------
    void run_start_phase();
    void run_fixed_updates();
    void run_fixed_step_routines();
    void run_physics_step(float dt);
    void run_updates();
    void run_routines();
    void run_invokes();
    void run_advance(float scaled_dt, float real_dt);
    void run_late_updates();
    void run_due_destructions();
    // Destroys everything now (scene swap, engine shutdown).
    void teardown();

    // ---- routines and calls by name (through Component) ---------------------------------------
    RoutineHandle start_routine(Component& owner, Routine routine, std::string name);
    void stop_routine(Component& owner, RoutineHandle h);
    void stop_routines_named(Component& owner, std::string_view name);
    void stop_all_routines(Component& owner);
    void invoke(Component& c, std::string_view method, float delay, float rate);
    bool is_invoking(const Component& c, std::string_view method) const;
    void cancel_invoke(Component& c, std::string_view method);

    // ---- activation hooks (from GameObject and Component setters) -------------------------------
    void on_tag_changed(GameObject& obj, const std::string& old_tag);
    void on_active_changed(GameObject& obj);
    void on_enabled_changed(Component& c);
    void on_component_added(Component& c);
    void reparent(GameObject& obj, GameObject* parent);
    void note_transform_change(GameObject& obj);

    struct RoutineEntry {
        uint64_t id;
        Component* owner;
        Routine::Handle handle;
        std::string name;
        WaitRequest wait;
        double due = 0;
        int64_t frame = 0;  // frame in which it suspended
        int64_t fixed = 0;  // fixed-step count at which it suspended
        bool dead = false;
        bool running = false;
    };
    struct InvokeEntry {
        Component* owner;
        std::string method;
        double due;
        double rate;  // < 0: once
        bool dead = false;
    };
    struct PendingDestroy {
        EntityHandle handle;
        bool is_object;
        double due;
    };

    void resume(size_t index);
    void kill_routine(RoutineEntry& e);
    void kill_routines_of(Component& c);
    void kill_invokes_of(Component& c);
    void refresh(Component& c);
    void awake_objects(const std::vector<GameObject*>& objs);
    void set_hierarchy_active(GameObject& obj, bool parent_active, std::vector<GameObject*>& changed);
    void destroy_object_now(GameObject* obj);
    void destroy_component_now(Component* c);
    void add_to_lists(Component& c);
    void compact();
    // Roots and tag lists keep destroyed objects until they are next read or compacted, so that a
    // destruction needs no search through them; both keep creation order.
    void drop_removed_roots() const;
    // `slot` is the target's own note of where its entry stands in destroy_queue_.
    void schedule_destroy(EntityHandle h, bool is_object, uint32_t& slot, float delay);
    void clear_destroy_queue();
    struct Placement {
        Vec3 position;
        Quat rotation;
    };
    // Both instantiate calls: `at` places the copy's root in world space, else it keeps its local pose.
    GameObject* instantiate_placed(const GameObject* original, GameObject* parent,
                                   const std::optional<Placement>& at);
    GameObject* copy_hierarchy(const GameObject* src, GameObject* parent,
                               std::unordered_map<Entity*, Entity*>& map,
                               std::vector<std::pair<const Component*, Component*>>& comps);

    std::string name_;
    int build_index_;
    std::vector<std::unique_ptr<GameObject>> owned_;
    std::vector<GameObject*> objects_;
    mutable std::vector<GameObject*> roots_;
    // Destroyed roots still in roots_ (see drop_removed_roots).
    mutable size_t removed_roots_ = 0;
    bool tags_dirty_ = false;  // tag lists hold destroyed objects
    struct TagHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::unordered_map<std::string, std::vector<GameObject*>, TagHash, std::equal_to<>> tags_;

    int batch_depth_ = 0;
    std::vector<GameObject*> batch_objects_;
    std::vector<Component*> batch_components_;

    std::vector<Component*> start_queue_;
    std::vector<Component*> update_list_, fixed_list_, late_list_;
    bool lists_dirty_ = false;
    bool objects_dirty_ = false;
    std::vector<std::unique_ptr<Component>> graveyard_;

    std::vector<RoutineEntry> routines_;
    uint64_t next_routine_id_ = 1;
    int64_t fixed_step_index_ = 0;
    std::vector<InvokeEntry> invokes_;
    std::vector<PendingDestroy> destroy_queue_;
    // The earliest due time of the queue.
    double earliest_destroy_due_ = std::numeric_limits<double>::infinity();
    bool tearing_down_ = false;
    bool follow_changes_ = false;
    std::vector<GameObject*> changed_;  // null where a noted object was destroyed

    std::map<std::type_index, std::unique_ptr<SceneSystem>> systems_;
    std::vector<SceneSystem*> system_order_;
};

template <typename T>
T* Scene::find_object_of_type(bool include_inactive) const {
    for (GameObject* o : objects_) {
        if (o->is_destroying() || (!include_inactive && !o->active_in_hierarchy())) continue;
        if (T* t = o->get_component<T>()) return t;
    }
    return nullptr;
}

template <typename T>
std::vector<T*> Scene::find_objects_of_type(bool include_inactive) const {
    std::vector<T*> out;
    for (GameObject* o : objects_) {
        if (o->is_destroying() || (!include_inactive && !o->active_in_hierarchy())) continue;
        o->append_components(out);
    }
    return out;
}

template <typename T>
T& Scene::system() {
    auto it = systems_.find(typeid(T));
    if (it != systems_.end()) return static_cast<T&>(*it->second);
    auto owned = std::make_unique<T>(*this);
    T& ref = *owned;
    systems_.emplace(typeid(T), std::move(owned));
    system_order_.push_back(&ref);
    std::stable_sort(system_order_.begin(), system_order_.end(),
                     [](const SceneSystem* a, const SceneSystem* b) { return a->order() < b->order(); });
    return ref;
}

template <typename T>
T* Scene::find_system() const {
    auto it = systems_.find(typeid(T));
    return it == systems_.end() ? nullptr : static_cast<T*>(it->second.get());
}

}  // namespace fps
