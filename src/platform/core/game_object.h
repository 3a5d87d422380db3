#pragma once
// Objects of a scene: name, tag, layer, activity, a place in the transform hierarchy and the
// components attached to them. A transform is part of its object; fields that point at a
// transform are Ref<GameObject>.

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace fps {

class Scene;

class GameObject : public Entity {
public:
    ~GameObject() override;

    Scene& scene() const { return *scene_; }

    const std::string& name() const { return name_; }
    void set_name(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    // Tag lookups see the new tag at once.
    void set_tag(std::string tag);
    bool compare_tag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void set_layer(int layer);
    // Logs an error and keeps the layer when the name is unknown.
    void set_layer(std::string_view layer_name);

    bool active_self() const { return active_self_; }
    bool active_in_hierarchy() const { return active_in_hierarchy_; }
    // The calls it causes run inside it, for this object and its descendants: on first activation
    // awake, then on_enable (start follows in the next start phase); on deactivation the objects'
    // routines end, then on_disable. Inside an open batch they wait for the batch to close.
    void set_active(bool active);
    bool is_destroying() const { return destroying_; }

    // ---- hierarchy ------------------------------------------------------------------------------
    GameObject* parent() const { return parent_; }
    GameObject* root();
    const std::vector<GameObject*>& children() const { return children_; }
    int child_count() const { return static_cast<int>(children_.size()); }
    GameObject* child(int index) const;
    int sibling_index() const;
    // keep_world: the world position, rotation and scale stay as they are. A new parent's activity
    // counts at once, with the calls set_active would make.
    void set_parent(GameObject* parent, bool keep_world = true);
    // A descendant by relative path ("Canvas/Panel/Text"), active or not.
    GameObject* find_child(std::string_view path) const;
    bool is_child_of(const GameObject* ancestor) const;
    // "Root/Child/Grandchild".
    std::string path() const;

    // ---- transform ------------------------------------------------------------------------------
    // Every change of the local transform, the parent or the layer (everything physics copies
    // from an object) is noted in the scene's list of changed objects while a system follows it
    // (Scene::follow_transform_changes), so that systems mirroring objects only revisit what
    // moved: the changed object and whatever hangs below it.

    Vec3 local_position() const { return local_position_; }
    void set_local_position(Vec3 p) {
        local_position_ = p;
        note_transform_change();
    }
    Quat local_rotation() const { return local_rotation_; }
    void set_local_rotation(Quat q) {
        local_rotation_ = glm::normalize(q);
        note_transform_change();
    }
    Vec3 local_scale() const { return local_scale_; }
    void set_local_scale(Vec3 s) {
        local_scale_ = s;
        note_transform_change();
    }
    Vec3 local_euler_angles() const;
    void set_local_euler_angles(Vec3 degrees);

    Vec3 position() const;
    void set_position(Vec3 p);
    Quat rotation() const;
    void set_rotation(Quat q);
    Vec3 euler_angles() const;
    void set_euler_angles(Vec3 degrees);
    Vec3 lossy_scale() const;

    Vec3 forward() const { return rotate(rotation(), Vec3(0, 0, 1)); }
    Vec3 right() const { return rotate(rotation(), Vec3(1, 0, 0)); }
    Vec3 up() const { return rotate(rotation(), Vec3(0, 1, 0)); }
    void set_forward(Vec3 dir) { set_rotation(look_rotation(dir)); }

    glm::mat4 local_to_world() const;
    glm::mat4 world_to_local() const;
    Vec3 transform_point(Vec3 local) const;
    Vec3 inverse_transform_point(Vec3 world) const;
    Vec3 transform_direction(Vec3 local) const { return rotate(rotation(), local); }
    Vec3 inverse_transform_direction(Vec3 world) const { return rotate(glm::inverse(rotation()), world); }
    void translate(Vec3 delta, bool world_space = false);
    void rotate_euler(Vec3 degrees, bool world_space = false);
    void look_at(Vec3 target, Vec3 world_up = Vec3(0, 1, 0));

    // ---- components -----------------------------------------------------------------------------
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    // A new component with its fields at their defaults. On an active object its awake and
    // on_enable run inside the call (at the close of an open batch, after the batch's fields are
    // set); its start in the next start phase.
    template <typename T>
    T* add_component();
    // The same from type information (scene loading); null when the type cannot be made.
    Component* add_component(const TypeInfo& type);
    template <typename T>
    T* get_component() const;
    template <typename T>
    std::vector<T*> get_components() const;
    template <typename T>
    T* get_component_in_children(bool include_inactive = false) const;
    template <typename T>
    std::vector<T*> get_components_in_children(bool include_inactive = false) const;
    template <typename T>
    T* get_component_in_parent(bool include_inactive = false) const;
    Component* get_component(std::string_view type_name) const;

private:
    friend class Scene;
    GameObject(Scene& scene, std::string name);
    Component* attach(std::unique_ptr<Component> c, const TypeInfo& type);
    template <typename T>
    static T* component_as(Component* c);
    void collect_subtree(std::vector<GameObject*>& out);
    // The components of type T (of this object, or of its subtree) added to `out`, without the
    // vector per object that get_components makes.
    template <typename T>
    void append_components(std::vector<T*>& out) const;
    template <typename T>
    void append_components_in_children(std::vector<T*>& out, bool include_inactive) const;
    void note_transform_change() {
        forget_world();
        if (!change_noted_) note_first_transform_change();
    }
    void note_first_transform_change();
    // Drops the kept world transform of this object and everything below it. An object that
    // keeps none has nothing kept below it either: a child's world values are worked out from
    // its parent's, which are kept on the way.
    void forget_world() {
        if (world_known_ == 0) return;
        world_known_ = 0;
        for (GameObject* c : children_) c->forget_world();
    }

    Scene* scene_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool active_self_ = true;
    bool active_in_hierarchy_ = false;
    bool destroying_ = false;
    bool unlisted_ = false;  // a destroyed root, left in the scene's root list until it is next read
    GameObject* parent_ = nullptr;
    std::vector<GameObject*> children_;
    std::vector<std::unique_ptr<Component>> components_;
    Vec3 local_position_{0, 0, 0};
    Quat local_rotation_{1, 0, 0, 0};
    Vec3 local_scale_{1, 1, 1};
    // The world transform as last worked out, each part kept once asked for until the object or
    // an ancestor moves (the bits of world_known_ say which are kept). The values are the ones a
    // fresh walk up the parents gives, computed the same way.
    static constexpr uint8_t kWorldMatrix = 1, kWorldPosition = 2, kWorldRotation = 4, kWorldScale = 8;
    mutable uint8_t world_known_ = 0;
    mutable glm::mat4 world_matrix_{1.0f};
    mutable Vec3 world_position_{0, 0, 0};
    mutable Quat world_rotation_{1, 0, 0, 0};
    mutable Vec3 world_scale_{1, 1, 1};
    // In the scene's list of changed objects, at this index.
    bool change_noted_ = false;
    uint32_t change_slot_ = 0;
    // Where its destruction may stand in the scene's destroy queue (the entry there tells).
    uint32_t destroy_slot_ = 0;
};

// ---- template definitions -----------------------------------------------------------------------

template <typename T>
T* GameObject::add_component() {
    static_assert(std::is_base_of_v<Component, T>);
    return static_cast<T*>(attach(std::unique_ptr<Component>(new T()), type_info_for<T>()));
}

template <typename T>
T* GameObject::component_as(Component* c) {
    // A final type has no subtypes: the type a component was made as answers without a cast.
    if constexpr (std::is_final_v<T>)
        return c->type_ == &type_info_for<T>() ? static_cast<T*>(c) : nullptr;
    else
        return dynamic_cast<T*>(c);
}

template <typename T>
T* GameObject::get_component() const {
    for (const auto& c : components_)
        if (!c->destroying_)
            if (T* t = component_as<T>(c.get())) return t;
    return nullptr;
}

template <typename T>
void GameObject::append_components(std::vector<T*>& out) const {
    for (const auto& c : components_)
        if (!c->destroying_)
            if (T* t = component_as<T>(c.get())) out.push_back(t);
}

template <typename T>
std::vector<T*> GameObject::get_components() const {
    std::vector<T*> out;
    append_components(out);
    return out;
}

template <typename T>
void GameObject::append_components_in_children(std::vector<T*>& out, bool include_inactive) const {
    if (!include_inactive && !active_in_hierarchy_) return;
    append_components(out);
    for (GameObject* c : children_) c->append_components_in_children(out, include_inactive);
}

template <typename T>
T* GameObject::get_component_in_children(bool include_inactive) const {
    if (!include_inactive && !active_in_hierarchy_) return nullptr;
    if (T* t = get_component<T>()) return t;
    for (GameObject* c : children_)
        if (T* t = c->get_component_in_children<T>(include_inactive)) return t;
    return nullptr;
}

template <typename T>
std::vector<T*> GameObject::get_components_in_children(bool include_inactive) const {
    std::vector<T*> out;
    append_components_in_children(out, include_inactive);
    return out;
}

template <typename T>
T* GameObject::get_component_in_parent(bool include_inactive) const {
    for (const GameObject* o = this; o; o = o->parent_) {
        if (!include_inactive && !o->active_in_hierarchy_) continue;
        if (T* t = o->get_component<T>()) return t;
    }
    return nullptr;
}

template <typename T>
T* Component::get_component() const {
    return object_->get_component<T>();
}
template <typename T>
T* Component::get_component_in_children(bool include_inactive) const {
    return object_->get_component_in_children<T>(include_inactive);
}
template <typename T>
T* Component::get_component_in_parent(bool include_inactive) const {
    return object_->get_component_in_parent<T>(include_inactive);
}
template <typename T>
std::vector<T*> Component::get_components_in_children(bool include_inactive) const {
    return object_->get_components_in_children<T>(include_inactive);
}

}  // namespace fps
