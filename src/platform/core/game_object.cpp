/*
 * Keeps an object's identity, its place in the hierarchy, its transform and its component list,
 * and tells the scene of changes that other systems follow. Only the local transform is
 * authoritative: world values are worked out through the parents when asked for and kept until a
 * setter drops them for the whole subtree. World setters convert into the parent's space and then
 * go through the local setters, so every move takes the same path of forgetting and noting.
 */
#include "platform/core/game_object.h"

#include "platform/core/layers.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"

#include <algorithm>
#include <cmath>

namespace fps {

GameObject::GameObject(Scene& scene, std::string name) : scene_(&scene), name_(std::move(name)) {}

GameObject::~GameObject() = default;

// Reached from note_transform_change only while change_noted_ is false, so an object already in
// the list does not call the scene again on each move.
void GameObject::note_first_transform_change() {
    scene_->note_transform_change(*this);
}

void GameObject::set_tag(std::string tag) {
    if (tag == tag_) return;
    std::string old = std::move(tag_);
    tag_ = std::move(tag);
    // Called after the swap: the object already carries the new tag, so the old one has to be
    // passed along.
    scene_->on_tag_changed(*this, old);
}

void GameObject::set_layer(int layer) {
    if (layer < 0 || layer >= Layers::kCount) {
        log_error("GameObject '{}': layer {} is out of range 0-31", path(), layer);
        return;
    }
    if (layer == layer_) return;
    layer_ = layer;
    note_transform_change();  // physics keeps a copy of the layer for its filters
}

void GameObject::set_layer(std::string_view layer_name) {
    int l = Layers::name_to_layer(layer_name);
    if (l < 0) {
        log_error("GameObject '{}': unknown layer name \"{}\"", path(), layer_name);
        return;
    }
    set_layer(l);
}

void GameObject::set_active(bool active) {
    // An object being destroyed can still be switched off, but not on again.
    if (destroying_ && active) return;
    if (active_self_ == active) return;
    active_self_ = active;
    scene_->on_active_changed(*this);
}

GameObject* GameObject::root() {
    GameObject* o = this;
    while (o->parent_) o = o->parent_;
    return o;
}

GameObject* GameObject::child(int index) const {
    if (index < 0 || index >= child_count()) {
        log_error("GameObject '{}': child index {} is out of range (it has {})", path(), index,
                  child_count());
        return nullptr;
    }
    return children_[index];
}

int GameObject::sibling_index() const {
    const auto& list = parent_ ? parent_->children_ : scene_->roots();
    auto it = std::find(list.begin(), list.end(), this);
    // A linear search, among the scene's roots when there is no parent; -1 means the list does not
    // hold this object.
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

// The walk starts at the parent, so an object is not its own child; set_parent therefore tests for
// itself separately. A null ancestor gives false.
bool GameObject::is_child_of(const GameObject* ancestor) const {
    for (const GameObject* o = parent_; o; o = o->parent_)
        if (o == ancestor) return true;
    return false;
}

void GameObject::set_parent(GameObject* parent, bool keep_world) {
    if (parent == parent_) return;
    if (parent == this || (parent && parent->is_child_of(this))) {
        log_error("GameObject '{}': cannot be parented to itself or its own descendant", path());
        return;
    }
    if (parent && &parent->scene() != scene_) {
        log_error("GameObject '{}': cannot be parented to an object of another scene", path());
        return;
    }
    // Read before the move: once reparented, these would be worked out from the new parent.
    Vec3 wp = position();
    Quat wr = rotation();
    Vec3 ws = lossy_scale();
    scene_->reparent(*this, parent);
    note_transform_change();
    if (keep_world) {
        set_position(wp);
        set_rotation(wr);
        Vec3 ps = parent_ ? parent_->lossy_scale() : Vec3(1);
        // The local scale is the world scale divided by the parent's, per axis: world 2 under a
        // parent of 4 gives 0.5. Under a parent scale of nearly 0 the world value itself is
        // stored, which avoids an infinite or NaN scale.
        auto safe_div = [](float a, float b) { return std::fabs(b) < 1e-12f ? a : a / b; };
        set_local_scale(Vec3(safe_div(ws.x, ps.x), safe_div(ws.y, ps.y), safe_div(ws.z, ps.z)));
    }
}

// Takes the first living child of each name and never backtracks: with two children called Panel,
// only the first is searched for the rest of the path. Empty parts are skipped, so "Canvas//Text"
// equals "Canvas/Text", and an empty path returns this object.
GameObject* GameObject::find_child(std::string_view path) const {
    const GameObject* cur = this;
    while (!path.empty()) {
        auto slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (part.empty()) continue;
        const GameObject* next = nullptr;
        for (GameObject* c : cur->children_)
            if (!c->destroying_ && c->name_ == part) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        cur = next;
    }
    return const_cast<GameObject*>(cur);
}

std::string GameObject::path() const {
    if (!parent_) return name_;
    return parent_->path() + "/" + name_;
}

Vec3 GameObject::local_euler_angles() const {
    return quat_to_euler(local_rotation_);
}
void GameObject::set_local_euler_angles(Vec3 degrees) {
    set_local_rotation(euler_to_quat(degrees));
}

glm::mat4 GameObject::local_to_world() const {
    if (!(world_known_ & kWorldMatrix)) {
        const glm::mat4 m = trs(local_position_, local_rotation_, local_scale_);
        // The recursion fills the matrix of every ancestor on the way up. forget_world relies on
        // that: it stops at an object with no bits set.
        world_matrix_ = parent_ ? parent_->local_to_world() * m : m;
        world_known_ |= kWorldMatrix;
    }
    return world_matrix_;
}

glm::mat4 GameObject::world_to_local() const {
    return glm::inverse(local_to_world());
}

// A root marks its parts known too, so that a child worked out from them is forgotten with it.
Vec3 GameObject::position() const {
    if (!parent_) {
        world_known_ |= kWorldPosition;
        return local_position_;
    }
    if (!(world_known_ & kWorldPosition)) {
        // Goes through the parent's matrix and so marks the parent as known, which lets a later
        // move of the parent reach this value.
        world_position_ = parent_->transform_point(local_position_);
        world_known_ |= kWorldPosition;
    }
    return world_position_;
}

void GameObject::set_position(Vec3 p) {
    set_local_position(parent_ ? parent_->inverse_transform_point(p) : p);
}

Quat GameObject::rotation() const {
    if (!parent_) {
        world_known_ |= kWorldRotation;
        return local_rotation_;
    }
    if (!(world_known_ & kWorldRotation)) {
        // Normalized so that rounding does not build up down a deep hierarchy.
        world_rotation_ = glm::normalize(parent_->rotation() * local_rotation_);
        world_known_ |= kWorldRotation;
    }
    return world_rotation_;
}

void GameObject::set_rotation(Quat q) {
    q = glm::normalize(q);
    // Takes the parent's turn off first: for a world turn of 120 degrees under a parent turned 90
    // about the same axis, the local turn is 30.
    set_local_rotation(parent_ ? glm::inverse(parent_->rotation()) * q : q);
}

Vec3 GameObject::euler_angles() const {
    return quat_to_euler(rotation());
}
void GameObject::set_euler_angles(Vec3 degrees) {
    set_rotation(euler_to_quat(degrees));
}

Vec3 GameObject::lossy_scale() const {
    if (!parent_) {
        world_known_ |= kWorldScale;
        return local_scale_;
    }
    if (!(world_known_ & kWorldScale)) {
        // Multiplied per axis, ignoring rotations between the levels: a parent of (2, 1, 1) and a
        // local (3, 1, 1) give (6, 1, 1). The matrix can hold a skew that this value does not
        // show.
        world_scale_ = parent_->lossy_scale() * local_scale_;
        world_known_ |= kWorldScale;
    }
    return world_scale_;
}

Vec3 GameObject::transform_point(Vec3 local) const {
    // The w of 1 applies the translation; transform_direction, by contrast, uses the rotation
    // alone.
    return Vec3(local_to_world() * glm::vec4(local, 1.0f));
}

Vec3 GameObject::inverse_transform_point(Vec3 world) const {
    return Vec3(world_to_local() * glm::vec4(world, 1.0f));
}

void GameObject::translate(Vec3 delta, bool world_space) {
    // A local delta is rotated but not scaled: (0, 0, 1) moves one world unit along forward(),
    // whatever the object's scale.
    set_position(position() + (world_space ? delta : transform_direction(delta)));
}

void GameObject::rotate_euler(Vec3 degrees, bool world_space) {
    Quat r = euler_to_quat(degrees);
    // The side of the product picks the axes: r on the left turns about the world's, r on the
    // right about the object's own.
    if (world_space)
        set_rotation(r * rotation());
    else
        set_local_rotation(local_rotation_ * r);
}

void GameObject::look_at(Vec3 target, Vec3 world_up) {
    Vec3 dir = target - position();
    // A target at the object's own position gives no direction to face, so the rotation stays.
    if (glm::length(dir) < 1e-6f) return;
    set_rotation(look_rotation(dir, world_up));
}

Component* GameObject::add_component(const TypeInfo& type) {
    if (!type.create) {
        log_error("GameObject '{}': component type {} cannot be created", path(), type.name);
        return nullptr;
    }
    return attach(type.create(), type);
}

Component* GameObject::attach(std::unique_ptr<Component> c, const TypeInfo& type) {
    if (destroying_) {
        log_error("GameObject '{}': cannot add {} to an object that is being destroyed", path(), type.name);
        return nullptr;
    }
    // These fields must be set before on_component_added, since awake and on_enable may run inside
    // it and use them. The type is kept by pointer and must outlive the component.
    c->object_ = this;
    c->type_ = &type;
    c->hooks_ = static_cast<uint8_t>(type.hooks);
    // Stays valid if the calls below add more components: the vector may move its unique_ptrs, but
    // not the components they own.
    Component* raw = c.get();
    components_.push_back(std::move(c));
    scene_->on_component_added(*raw);
    return raw;
}

Component* GameObject::get_component(std::string_view type_name) const {
    for (const auto& c : components_)
        if (!c->destroying_ && c->type_name() == type_name) return c.get();
    return nullptr;
}

// Parents come before their children, and inactive or dying objects are included.
void GameObject::collect_subtree(std::vector<GameObject*>& out) {
    out.push_back(this);
    for (GameObject* c : children_) c->collect_subtree(out);
}

}  // namespace fps
