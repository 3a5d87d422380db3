/*
 * Keeps the objects of one scene, makes the lifecycle calls of their components, and runs their
 * routines, delayed calls and destructions. A component goes through awake, on_enable and start
 * before it enters the update lists; refresh() turns changes of enabled or active state into
 * on_enable and on_disable. Destruction comes in two stages: objects and components are first
 * marked and unlinked, then compact() frees them, so raw pointers in the lists stay valid in
 * between. Callbacks may create, disable or destroy things in the middle of a loop, so flags are
 * set before a call and loops run over indexes or lists taken out beforehand.
 */
#include "platform/core/scene.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"

#include <algorithm>
#include <limits>

namespace fps {

namespace {
// Delays and rates arrive as floats (0.1f is a little more than 0.1); a due time within this
// margin of the clock counts as reached.
constexpr double kDueEpsilon = 1e-5;

// Update lists and tag lists are kept in creation order, so the time at which a component was
// started or an object retagged does not change its place.
bool by_creation(const Component* a, const Component* b) {
    return a->creation_number() < b->creation_number();
}

// Needs a list already sorted by creation number. With 3, 7 and 9 in the list, a component
// numbered 5 goes between 3 and 7.
void insert_sorted(std::vector<Component*>& list, Component* c) {
    list.insert(std::upper_bound(list.begin(), list.end(), c, by_creation), c);
}

// Without a current engine the clocks and the frame number read zero, so a due time is then simply
// the delay.
double frame_clock() {
    return Engine::has_current() ? Engine::current().frame_time() : 0.0;
}
double real_clock() {
    return Engine::has_current() ? Engine::current().unscaled_time() : 0.0;
}
int64_t frame_number() {
    return Engine::has_current() ? Engine::current().frame_count() : 0;
}
}  // namespace

Scene::Scene(std::string name, int build_index) : name_(std::move(name)), build_index_(build_index) {}

Scene::~Scene() {
    // Must run in the destructor body, while all members still exist: on_disable and on_destroy
    // can reach back into the scene.
    teardown();
    // Systems go after every object, so components may still unregister from them on destroy.
    system_order_.clear();
    // system_order_ only borrows pointers owned here, which is why it is emptied first.
    systems_.clear();
}

// ---- objects ----------------------------------------------------------------------------------------

GameObject* Scene::create_object(std::string name, GameObject* parent) {
    // A parent from another scene is not fatal: the error is logged and the object becomes a root
    // here.
    if (parent && &parent->scene() != this) {
        log_error("Scene '{}': parent '{}' of new object '{}' belongs to another scene", name_,
                  parent->path(), name);
        parent = nullptr;
    }
    auto owned = std::unique_ptr<GameObject>(new GameObject(*this, std::move(name)));
    GameObject* obj = owned.get();
    owned_.push_back(std::move(owned));
    objects_.push_back(obj);
    // Appending is enough to keep creation order, since no object of the scene is newer than this
    // one.
    tags_[obj->tag_].push_back(obj);
    if (parent) {
        obj->parent_ = parent;
        parent->children_.push_back(obj);
    } else {
        roots_.push_back(obj);
    }
    obj->active_in_hierarchy_ = !parent || parent->active_in_hierarchy_;
    if (batch_depth_ > 0) batch_objects_.push_back(obj);
    // An empty object needs no lifecycle calls; components added later get theirs.
    return obj;
}

void Scene::begin_batch() {
    ++batch_depth_;
}

// Only the outermost call does the work; a call without an open batch is ignored. All awakes run
// before the first on_enable, so an on_enable can rely on the other active objects of the batch
// being awake.
void Scene::end_batch() {
    if (batch_depth_ == 0) return;
    if (--batch_depth_ > 0) return;
    // The lists are taken out before any callback runs. The depth is already zero, so objects a
    // callback creates get their calls at once, and a callback may open a batch of its own without
    // mixing with this one.
    std::vector<GameObject*> objs = std::move(batch_objects_);
    std::vector<Component*> comps = std::move(batch_components_);
    batch_objects_.clear();
    batch_components_.clear();
    std::vector<GameObject*> active;
    for (GameObject* o : objs)
        if (o->active_in_hierarchy_ && !o->destroying_) active.push_back(o);
    awake_objects(active);
    // Components added during the batch to objects made before it still need their calls.
    for (Component* c : comps)
        if (!c->awoken_ && c->object_->active_in_hierarchy_ && !c->destroying_) {
            c->awoken_ = true;
            c->awake();
        }
    // The size is read again on each pass, because on_enable may add components to the same
    // object.
    for (GameObject* o : active)
        for (size_t i = 0; i < o->components_.size(); ++i) refresh(*o->components_[i]);
    // Components already handled through their object come up again here; refresh() does nothing
    // for them, since live_ already matches.
    for (Component* c : comps) refresh(*c);
}

// Moves obj between child lists, or to and from the root list when a parent is null, and puts it
// last among its new siblings. The activity check comes last because it reads the new parent:
// moving under an inactive parent disables the whole subtree.
void Scene::reparent(GameObject& obj, GameObject* parent) {
    auto& old_list = obj.parent_ ? obj.parent_->children_ : roots_;
    old_list.erase(std::remove(old_list.begin(), old_list.end(), &obj), old_list.end());
    obj.parent_ = parent;
    obj.forget_world();
    (parent ? parent->children_ : roots_).push_back(&obj);
    on_active_changed(obj);
}

void Scene::note_transform_change(GameObject& obj) {
    if (!follow_changes_) return;
    obj.change_noted_ = true;
    // The slot lets compact() blank this entry directly if the object is freed before the list is
    // taken.
    obj.change_slot_ = static_cast<uint32_t>(changed_.size());
    changed_.push_back(&obj);
}

void Scene::take_transform_changes(std::vector<GameObject*>& out) {
    for (GameObject* o : changed_) {
        if (!o) continue;
        o->change_noted_ = false;
        out.push_back(o);
    }
    changed_.clear();
}

// The object already carries its new tag, so the old one has to be passed in to find the list to
// leave. It is inserted by creation number, not appended, so that find_with_tag() keeps returning
// the oldest match.
void Scene::on_tag_changed(GameObject& obj, const std::string& old_tag) {
    auto it = tags_.find(old_tag);
    if (it != tags_.end()) {
        auto& v = it->second;
        v.erase(std::remove(v.begin(), v.end(), &obj), v.end());
    }
    auto& v = tags_[obj.tag_];
    auto pos = std::upper_bound(v.begin(), v.end(), &obj, [](const GameObject* a, const GameObject* b) {
        return a->creation_number() < b->creation_number();
    });
    v.insert(pos, &obj);
}

// Updates the flags of the subtree and collects the objects that changed, parents before children.
// It makes no lifecycle calls, so no callback can alter children_ during the walk; the caller
// makes them afterwards.
void Scene::set_hierarchy_active(GameObject& obj, bool parent_active, std::vector<GameObject*>& changed) {
    bool now = parent_active && obj.active_self_ && !obj.destroying_;
    if (now != obj.active_in_hierarchy_) {
        obj.active_in_hierarchy_ = now;
        changed.push_back(&obj);
    }
    for (GameObject* c : obj.children_) set_hierarchy_active(*c, now, changed);
}

void Scene::on_active_changed(GameObject& obj) {
    std::vector<GameObject*> changed;
    set_hierarchy_active(obj, !obj.parent_ || obj.parent_->active_in_hierarchy_, changed);
    if (changed.empty() || batch_depth_ > 0) return;
    // An object is active only under an active parent, so everything in the list changed in the
    // same direction as obj and one test covers it all.
    if (obj.active_in_hierarchy_) {
        awake_objects(changed);
    } else {
        // Routines belong to their object's activity: they die for good before on_disable runs.
        for (GameObject* o : changed)
            for (auto& c : o->components_) kill_routines_of(*c);
    }
    for (GameObject* o : changed)
        for (size_t i = 0; i < o->components_.size(); ++i) refresh(*o->components_[i]);
}

// Each component is awoken at most once in its life. awoken_ is set before the call, so a nested
// activation from inside awake does not repeat it.
void Scene::awake_objects(const std::vector<GameObject*>& objs) {
    for (GameObject* o : objs) {
        for (size_t i = 0; i < o->components_.size(); ++i) {
            Component& c = *o->components_[i];
            // An earlier awake may have switched this object off again.
            if (c.awoken_ || c.destroying_ || !o->active_in_hierarchy_) continue;
            c.awoken_ = true;
            c.awake();
        }
    }
}

void Scene::on_enabled_changed(Component& c) {
    if (batch_depth_ > 0) return;
    refresh(c);
}

void Scene::on_component_added(Component& c) {
    if (batch_depth_ > 0) {
        batch_components_.push_back(&c);
        return;
    }
    // awake depends only on the object being active, so a component added disabled is still
    // awoken; on_enable waits for refresh() to find it enabled.
    if (c.object_->active_in_hierarchy_) {
        c.awoken_ = true;
        c.awake();
    }
    refresh(c);
}

// Compares what live_ should be with what it is and makes the one call that closes the gap.
// Calling it again without a change does nothing, so callers need not track whether a state really
// changed.
void Scene::refresh(Component& c) {
    bool want = c.enabled_ && c.object_->active_in_hierarchy_ && !c.destroying_;
    if (want == c.live_) return;
    if (want) {
        if (!c.awoken_) {
            c.awoken_ = true;
            c.awake();
            // awake may have disabled or destroyed the component, or a nested refresh may already
            // have made it live. Going on would enable it wrongly or call on_enable twice.
            if (!(c.enabled_ && c.object_->active_in_hierarchy_ && !c.destroying_) || c.live_) return;
        }
        c.live_ = true;
        c.on_enable();
        // start runs once per component, however often it is enabled. If it is disabled again
        // before the start phase, that phase drops it from the queue and clears start_queued_, so
        // the next enable queues it anew.
        if (!c.started_ && !c.start_queued_) {
            c.start_queued_ = true;
            start_queue_.push_back(&c);
        }
    } else {
        c.live_ = false;
        c.on_disable();
    }
}

// ---- lookups ---------------------------------------------------------------------------------------------

GameObject* Scene::find_with_tag(std::string_view tag) const {
    auto it = tags_.find(tag);
    if (it == tags_.end()) return nullptr;
    // The list may still hold destroyed objects until compact() runs, hence the test of
    // destroying_.
    for (GameObject* o : it->second)
        if (o->active_in_hierarchy_ && !o->destroying_) return o;
    return nullptr;
}

std::vector<GameObject*> Scene::find_all_with_tag(std::string_view tag) const {
    std::vector<GameObject*> out;
    auto it = tags_.find(tag);
    if (it == tags_.end()) return out;
    for (GameObject* o : it->second)
        if (o->active_in_hierarchy_ && !o->destroying_) out.push_back(o);
    return out;
}

// For "/World/Canvas/Text" the root name is "World" and "Canvas/Text" is left to find_child.
// Several roots may share a name, so a root without the rest of the path does not end the search.
GameObject* Scene::find_by_path(std::string_view path) const {
    if (!path.empty() && path.front() == '/') path.remove_prefix(1);
    auto slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    for (GameObject* r : roots_) {
        if (r->destroying_ || r->name_ != first) continue;
        if (slash == std::string_view::npos) return r;
        if (GameObject* o = r->find_child(path.substr(slash + 1))) return o;
    }
    return nullptr;
}

// A plain name matches any active object, a path with a leading slash starts at a root, and any
// other path may start at any depth. Among several matches for a plain name or relative path the
// oldest object wins.
GameObject* Scene::find(std::string_view name_or_path) const {
    if (name_or_path.find('/') != std::string_view::npos) {
        bool anchored = name_or_path.front() == '/';
        if (anchored) {
            GameObject* o = find_by_path(name_or_path);
            return o && o->active_in_hierarchy_ ? o : nullptr;
        }
        // A relative path matches at any depth: its last part by name, the rest up the parents.
        std::vector<std::string_view> parts;
        std::string_view rest = name_or_path;
        // "Canvas/Text" gives the parts "Canvas" and "Text". A trailing slash adds no part,
        // because the loop ends once the rest is empty.
        while (!rest.empty()) {
            auto s = rest.find('/');
            parts.push_back(rest.substr(0, s));
            rest = s == std::string_view::npos ? std::string_view{} : rest.substr(s + 1);
        }
        for (GameObject* o : objects_) {
            if (!o->active_in_hierarchy_ || o->destroying_) continue;
            const GameObject* cur = o;
            bool ok = true;
            // Runs from the last part to the first while cur climbs to the parent. For
            // "Canvas/Text" the object must be named "Text" and its parent "Canvas"; running out
            // of parents before running out of parts is a mismatch.
            for (size_t i = parts.size(); i-- > 0;) {
                if (!cur || cur->name_ != parts[i]) {
                    ok = false;
                    break;
                }
                cur = cur->parent_;
            }
            if (ok) return o;
        }
        return nullptr;
    }
    for (GameObject* o : objects_)
        if (o->active_in_hierarchy_ && !o->destroying_ && o->name_ == name_or_path) return o;
    return nullptr;
}

// ---- instantiate -------------------------------------------------------------------------------------

namespace {
// Redirects references into the copied hierarchy to the copies and returns every other reference,
// null included unless mapped, unchanged. It holds the map by reference, so the map must outlive
// it.
class MapRemap final : public RefRemap {
public:
    explicit MapRemap(const std::unordered_map<Entity*, Entity*>& m) : map_(m) {}
    Entity* remap(Entity* e) const override {
        auto it = map_.find(e);
        return it == map_.end() ? e : it->second;
    }

private:
    const std::unordered_map<Entity*, Entity*>& map_;
};

// Both components must be of the same type: the field table of src is applied to both instances.
void copy_fields(const Component& src, Component& dst, const RefRemap& remap) {
    const TypeInfo& t = src.type_info();
    const void* s = t.instance(const_cast<Component*>(&src));
    void* d = t.instance(&dst);
    for (const auto& f : t.fields) f.copy(s, d, remap);
}
}  // namespace

// Builds the objects and components of the copy and records each original with its counterpart.
// Field values are left for later, since a field may refer to an object further on in the
// hierarchy that has no copy yet. It relies on the batch opened by the caller, which holds back
// awake until the fields are filled.
GameObject* Scene::copy_hierarchy(const GameObject* src, GameObject* parent,
                                  std::unordered_map<Entity*, Entity*>& map,
                                  std::vector<std::pair<const Component*, Component*>>& comps) {
    GameObject* dst = create_object(src->name_, parent);
    map[const_cast<GameObject*>(src)] = dst;
    // The setter is used so that the tag lists follow the change.
    if (dst->tag_ != src->tag_) dst->set_tag(src->tag_);
    dst->layer_ = src->layer_;
    dst->active_self_ = src->active_self_;
    // create_object() made the object active by its parent alone, so the flag is worked out again
    // with the template's own setting. A copy of an inactive template therefore gets no awake.
    dst->active_in_hierarchy_ = src->active_self_ && (!parent || parent->active_in_hierarchy_);
    dst->local_position_ = src->local_position_;
    dst->local_rotation_ = src->local_rotation_;
    dst->local_scale_ = src->local_scale_;
    dst->forget_world();
    for (const auto& c : src->components_) {
        if (c->destroying_) continue;
        // A component skipped here gets no map entry, so copied fields that referred to it still
        // point at the template's component.
        if (!c->type_->create) {
            log_error("instantiate '{}': component {} cannot be copied", src->path(), c->type_name());
            continue;
        }
        Component* copy = dst->attach(c->type_->create(), *c->type_);
        if (!copy) continue;
        copy->enabled_ = c->enabled_;
        map[c.get()] = copy;
        comps.emplace_back(c.get(), copy);
    }
    for (const GameObject* child : src->children_)
        if (!child->destroying_) copy_hierarchy(child, dst, map, comps);
    return dst;
}

GameObject* Scene::instantiate(const GameObject* original, GameObject* parent, bool keep_world) {
    std::optional<Placement> at;
    // Without a parent, or when asked, the copy keeps the template's world placement.
    if (original && (keep_world || !parent)) at = Placement{original->position(), original->rotation()};
    return instantiate_placed(original, parent, at);
}

GameObject* Scene::instantiate(const GameObject* original, Vec3 position, Quat rotation, GameObject* parent) {
    return instantiate_placed(original, parent, Placement{position, rotation});
}

GameObject* Scene::instantiate_placed(const GameObject* original, GameObject* parent,
                                      const std::optional<Placement>& at) {
    if (!original) {
        log_error("instantiate: the template is null");
        return nullptr;
    }
    if (original->destroying_) {
        log_error("instantiate: the template '{}' is being destroyed", original->path());
        return nullptr;
    }
    std::unordered_map<Entity*, Entity*> map;
    std::vector<std::pair<const Component*, Component*>> comps;
    // Opened only after the early returns, so each begin_batch() here meets its end_batch().
    begin_batch();
    GameObject* root = copy_hierarchy(original, parent, map, comps);
    // Only the root gets the suffix: "Crate" becomes "Crate(Clone)" while its children keep their
    // names, so paths below the root still work.
    root->set_name(original->name_ + "(Clone)");
    // Placed before its awake runs.
    if (at) {
        root->set_position(at->position);
        root->set_rotation(at->rotation);
    }
    MapRemap remap(map);
    // Needs the finished map, so it comes after the whole hierarchy has been copied, and before
    // end_batch(), so that awake already sees the copied values.
    for (auto& [src, dst] : comps) copy_fields(*src, *dst, remap);
    end_batch();
    return root;
}

// ---- destruction ---------------------------------------------------------------------------------------

void Scene::schedule_destroy(EntityHandle h, bool is_object, uint32_t& slot, float delay) {
    const double due = frame_clock() + std::max(0.0f, delay);
    earliest_destroy_due_ = std::min(earliest_destroy_due_, due);
    // The target keeps where its entry stands; the entry there says whether it is still its own.
    if (slot < destroy_queue_.size() && destroy_queue_[slot].handle == h) {
        PendingDestroy& p = destroy_queue_[slot];
        p.due = std::min(p.due, due);
        return;
    }
    slot = static_cast<uint32_t>(destroy_queue_.size());
    destroy_queue_.push_back({h, is_object, due});
}

void Scene::clear_destroy_queue() {
    destroy_queue_.clear();
    // Infinity means nothing is due, and it lets the next std::min take over whatever time is
    // scheduled first.
    earliest_destroy_due_ = std::numeric_limits<double>::infinity();
}

void Scene::destroy(GameObject* obj, float delay) {
    if (!obj || obj->destroying_) return;
    if (&obj->scene() != this) {
        log_error("destroy: '{}' belongs to another scene", obj->path());
        return;
    }
    schedule_destroy(obj->handle(), true, obj->destroy_slot_, delay);
}

void Scene::destroy(Component* c, float delay) {
    if (!c || c->destroying_) return;
    schedule_destroy(c->handle(), false, c->destroy_slot_, delay);
}

void Scene::run_due_destructions() {
    const double now = frame_clock();
    // The earliest due time spares a walk through the queue in frames where nothing is ready.
    if (destroy_queue_.empty() || earliest_destroy_due_ > now + kDueEpsilon) return;
    std::vector<PendingDestroy> due;
    std::vector<PendingDestroy> later;
    // Sorted out before any callback runs, because on_disable and on_destroy may schedule more.
    // Those join the fresh queue and are handled in a later call, even with no delay.
    for (auto& p : destroy_queue_) (p.due <= now + kDueEpsilon ? due : later).push_back(p);
    clear_destroy_queue();
    // What stays queued keeps its order; destructions scheduled below join behind it.
    for (const PendingDestroy& p : later) {
        // The entry moves to a new index, so the note in its target has to move too, or a repeated
        // destroy() would not find it.
        if (Entity* e = detail::resolve(p.handle)) {
            const auto slot = static_cast<uint32_t>(destroy_queue_.size());
            if (p.is_object)
                static_cast<GameObject*>(e)->destroy_slot_ = slot;
            else
                static_cast<Component*>(e)->destroy_slot_ = slot;
        }
        destroy_queue_.push_back(p);
        earliest_destroy_due_ = std::min(earliest_destroy_due_, p.due);
    }
    for (auto& p : due) {
        // Resolved one at a time, as an earlier destruction in this loop may have taken this
        // target as well, for instance a child whose parent was also due. The target then reads
        // null or is already marked as destroying, and both cases end quietly.
        Entity* e = detail::resolve(p.handle);
        if (!e) continue;
        if (p.is_object)
            destroy_object_now(static_cast<GameObject*>(e));
        else
            destroy_component_now(static_cast<Component*>(e));
    }
    compact();
}

// Routines and delayed calls end first, so none can run on a component that is going away.
// on_disable is called only if it was live, on_destroy in every case, even if awake never ran.
void Scene::destroy_component_now(Component* c) {
    if (c->destroying_) return;
    kill_routines_of(*c);
    kill_invokes_of(*c);
    c->destroying_ = true;
    if (c->live_) {
        c->live_ = false;
        c->on_disable();
    }
    c->on_destroy();
    lists_dirty_ = true;
    GameObject* o = c->object_;
    // Looked up after the callbacks, since they may have changed the component list.
    auto it = std::find_if(o->components_.begin(), o->components_.end(),
                           [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
    if (it != o->components_.end()) {
        // Keep the memory until the lists are compacted; the slot is released now so Refs read null.
        graveyard_.push_back(std::move(*it));
        o->components_.erase(it);
    }
}

// Works on the whole subtree in passes: end routines and delayed calls, disable, then on_destroy.
// When the first on_destroy runs, everything in the subtree is already disabled, yet all its
// components still exist. The objects stay in owned_ and the components move to graveyard_ until
// compact().
void Scene::destroy_object_now(GameObject* obj) {
    if (obj->destroying_) return;
    std::vector<GameObject*> subtree;
    obj->collect_subtree(subtree);
    for (GameObject* o : subtree) {
        for (auto& c : o->components_) {
            kill_routines_of(*c);
            kill_invokes_of(*c);
        }
    }
    for (GameObject* o : subtree) {
        o->destroying_ = true;
        o->active_in_hierarchy_ = false;
        for (size_t i = 0; i < o->components_.size(); ++i) {
            Component& c = *o->components_[i];
            c.destroying_ = true;
            if (c.live_) {
                c.live_ = false;
                c.on_disable();
            }
        }
    }
    for (GameObject* o : subtree)
        for (size_t i = 0; i < o->components_.size(); ++i) o->components_[i]->on_destroy();
    // Detach the root from its parent. A root leaves the root list when the list is next read;
    // the tag lists drop the subtree when the scene is compacted (lookups skip it until then).
    if (obj->parent_) {
        // Only the top object is unlinked. The objects below it keep their links to each other, as
        // they are all freed together.
        auto& list = obj->parent_->children_;
        list.erase(std::remove(list.begin(), list.end(), obj), list.end());
    } else {
        obj->unlisted_ = true;
        ++removed_roots_;
    }
    obj->parent_ = nullptr;
    obj->forget_world();
    for (GameObject* o : subtree) {
        for (auto& c : o->components_) graveyard_.push_back(std::move(c));
        o->components_.clear();
    }
    tags_dirty_ = true;
    lists_dirty_ = true;
    objects_dirty_ = true;
}

// Reads unlisted_ from the objects, so it must run before they are freed. It is const, working on
// mutable members, because roots() calls it on demand.
void Scene::drop_removed_roots() const {
    std::erase_if(roots_, [](const GameObject* o) { return o->unlisted_; });
    removed_roots_ = 0;
}

// Must not run while one of these lists is being walked, since erasing shifts the indexes. Each
// part is skipped unless something was destroyed since the last time.
void Scene::compact() {
    if (!lists_dirty_ && !objects_dirty_) return;
    auto gone = [](Component* c) { return c->destroying_; };
    if (lists_dirty_) {
        // The predicate reads the components themselves, so all lists are cleaned before
        // graveyard_ frees them.
        std::erase_if(update_list_, gone);
        std::erase_if(fixed_list_, gone);
        std::erase_if(late_list_, gone);
        std::erase_if(start_queue_, gone);
        std::erase_if(batch_components_, gone);
        graveyard_.clear();
        lists_dirty_ = false;
    }
    if (objects_dirty_) {
        // Before the objects are freed: nothing may point at them after this.
        drop_removed_roots();
        if (tags_dirty_) {
            for (auto& [tag, list] : tags_) std::erase_if(list, [](GameObject* o) { return o->destroying_; });
            tags_dirty_ = false;
        }
        // objects_ lists what owned_ holds, in the same order: one pass keeps both.
        size_t kept = 0;
        // With A, B and C where B is destroyed, A stays at 0, B is freed, and C moves from 2 to 1;
        // kept ends at 2 and both vectors shrink to that size.
        for (size_t i = 0; i < owned_.size(); ++i) {
            GameObject* o = owned_[i].get();
            if (o->destroying_) {
                // Blanked, not erased, so that the slots noted by the other objects stay right.
                if (o->change_noted_) changed_[o->change_slot_] = nullptr;
                owned_[i].reset();
                continue;
            }
            if (kept != i) owned_[kept] = std::move(owned_[i]);
            objects_[kept++] = o;
        }
        owned_.resize(kept);
        objects_.resize(kept);
        objects_dirty_ = false;
    }
}

// Destroys every object at once, ignoring delays. The flag stops a nested call and tells callbacks
// what is going on. Systems are left alone, so components can still reach them from on_destroy.
void Scene::teardown() {
    if (tearing_down_) return;
    tearing_down_ = true;
    // A copy, because the root list can change while the objects are being destroyed.
    std::vector<GameObject*> roots = this->roots();
    for (GameObject* r : roots) destroy_object_now(r);
    for (auto& e : routines_)
        if (e.handle) {
            e.handle.destroy();
            e.handle = nullptr;
        }
    routines_.clear();
    invokes_.clear();
    clear_destroy_queue();
    compact();
    tags_.clear();
    tearing_down_ = false;
}

// ---- start and update phases ---------------------------------------------------------------------------

void Scene::add_to_lists(Component& c) {
    if (c.in_lists_) return;
    c.in_lists_ = true;
    if (c.hooks_ & kHookUpdate) insert_sorted(update_list_, &c);
    if (c.hooks_ & kHookFixedUpdate) insert_sorted(fixed_list_, &c);
    if (c.hooks_ & kHookLateUpdate) insert_sorted(late_list_, &c);
}

void Scene::run_start_phase() {
    // Repeats until the queue is empty, so a component enabled by another's start is started in
    // the same phase. Swapping the queue out lets start push to it freely.
    while (!start_queue_.empty()) {
        std::vector<Component*> batch;
        batch.swap(start_queue_);
        for (Component* c : batch) {
            c->start_queued_ = false;
            if (c->destroying_ || c->started_ || !c->live_) continue;
            c->started_ = true;
            c->start();
            // Entering the lists only after start guarantees that no update comes before it.
            add_to_lists(*c);
        }
    }
}

void Scene::run_fixed_updates() {
    // Counted up before the callbacks, so a routine that suspends during this step records the new
    // number and waits for the following one.
    ++fixed_step_index_;
    size_t n = fixed_list_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = fixed_list_[i];
        // live_ is tested right before the call, since an earlier component in this pass may have
        // disabled this one.
        if (c->live_) c->fixed_update();
    }
}

void Scene::run_updates() {
    size_t n = update_list_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = update_list_[i];
        if (c->live_) c->update();
    }
}

void Scene::run_late_updates() {
    size_t n = late_list_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = late_list_[i];
        if (c->live_) c->late_update();
    }
}

void Scene::run_physics_step(float dt) {
    // Index and fresh size on each pass, because a step may create a system on first use and grow
    // the vector.
    for (size_t i = 0; i < system_order_.size(); ++i) system_order_[i]->fixed_step(dt);
}

void Scene::run_advance(float scaled_dt, float real_dt) {
    for (size_t i = 0; i < system_order_.size(); ++i) system_order_[i]->advance(scaled_dt, real_dt);
}

// ---- routines --------------------------------------------------------------------------------------------

RoutineHandle Scene::start_routine(Component& owner, Routine routine, std::string name) {
    if (!routine.valid()) {
        log_error("{}: start_routine was given no routine", owner.describe());
        return {};
    }
    if (owner.destroying_ || !owner.object_->active_in_hierarchy_) {
        log_error("{}: cannot start a routine{}: the object is inactive", owner.describe(),
                  name.empty() ? "" : " \"" + name + "\"");
        return {};  // the Routine's destructor frees the unstarted frame
    }
    RoutineEntry e;
    e.id = next_routine_id_++;
    e.owner = &owner;
    e.handle = routine.release();
    e.name = std::move(name);
    routines_.push_back(std::move(e));
    ++owner.routine_count_;
    // Copied before the routine runs, because it may start others and move the entry.
    uint64_t id = routines_.back().id;
    resume(routines_.size() - 1);
    return RoutineHandle{id};
}

// Resumes one routine and files its next wait. The entry is addressed by index: the routine
// may start others, which grows (and may move) the vector; entries are only erased at the end of
// the routine phase and at teardown, never while one runs.
void Scene::resume(size_t index) {
    Routine::Handle h = routines_[index].handle;
    routines_[index].running = true;
    h.resume();
    RoutineEntry& e = routines_[index];
    e.running = false;
    // dead is set here if the routine was stopped while it ran; its frame could not be freed then,
    // so that happens now.
    if (e.dead || h.done()) {
        kill_routine(e);
        return;
    }
    // The wait moves into the entry and the promise is cleared, so an old request cannot be read
    // again after the next suspension.
    e.wait = std::move(h.promise().wait);
    h.promise().wait = {};
    e.frame = frame_number();
    e.fixed = fixed_step_index_;
    switch (e.wait.kind) {
        case WaitKind::ScaledSeconds:
            // Measured from the moment of suspension: 0.5 seconds asked for at clock 2.0 is due at
            // 2.5.
            e.due = frame_clock() + e.wait.seconds;
            break;
        case WaitKind::RealSeconds:
            e.due = real_clock() + e.wait.seconds;
            break;
        default:
            e.due = 0;
            break;
    }
}

// May be called twice for one entry: a routine stopped while running is only marked the first
// time, and resume() calls again to free its frame. The dead test keeps the owner's count from
// dropping twice.
void Scene::kill_routine(RoutineEntry& e) {
    if (!e.dead) {
        e.dead = true;
        if (e.owner) --e.owner->routine_count_;
    }
    // A routine that is running right now is destroyed once it suspends (see resume).
    if (!e.running && e.handle) {
        e.handle.destroy();
        e.handle = nullptr;
    }
}

void Scene::kill_routines_of(Component& c) {
    // The count spares owners without routines the search through the whole list.
    if (c.routine_count_ == 0) return;
    for (auto& e : routines_)
        if (e.owner == &c && !e.dead) kill_routine(e);
}

void Scene::stop_routine(Component& owner, RoutineHandle h) {
    if (!h) return;
    for (auto& e : routines_)
        if (e.id == h.id && e.owner == &owner && !e.dead) kill_routine(e);
}

void Scene::stop_routines_named(Component& owner, std::string_view name) {
    for (auto& e : routines_)
        if (e.owner == &owner && !e.dead && e.name == name) kill_routine(e);
}

void Scene::stop_all_routines(Component& owner) {
    kill_routines_of(owner);
}

// Dead entries stay in the vector until run_routines() erases them, so the size alone would be too
// high.
size_t Scene::routine_count() const {
    size_t n = 0;
    for (const auto& e : routines_)
        if (!e.dead) ++n;
    return n;
}

void Scene::run_fixed_step_routines() {
    // Routines started during this pass lie beyond n and are not visited.
    size_t n = routines_.size();
    for (size_t i = 0; i < n && i < routines_.size(); ++i) {
        RoutineEntry& e = routines_[i];
        // A routine that suspended in step 5 has fixed equal to 5, is passed over while the index
        // is 5 and resumes in step 6.
        if (e.dead || e.wait.kind != WaitKind::NextFixedStep || e.fixed >= fixed_step_index_) continue;
        resume(i);
    }
}

void Scene::run_routines() {
    double now = frame_clock();
    double real_now = real_clock();
    int64_t frame = frame_number();
    size_t n = routines_.size();
    for (size_t i = 0; i < n && i < routines_.size(); ++i) {
        RoutineEntry& e = routines_[i];
        // A routine that already suspended in this frame waits for the next one, so one started in
        // frame 100 resumes in frame 101 at the earliest, even if its wait is already over.
        if (e.dead || e.frame >= frame) continue;
        bool ready = false;
        switch (e.wait.kind) {
            case WaitKind::ScaledSeconds:
                ready = now + kDueEpsilon >= e.due;
                break;
            case WaitKind::RealSeconds:
                ready = real_now + kDueEpsilon >= e.due;
                break;
            case WaitKind::NextFrame:
                ready = true;
                break;
            case WaitKind::Until:
                // A wait without a predicate counts as fulfilled.
                ready = !e.wait.predicate || e.wait.predicate();
                break;
            // Waits for the fixed step are handled by run_fixed_step_routines().
            default:
                break;
        }
        if (ready) resume(i);
    }
    std::erase_if(routines_, [](const RoutineEntry& e) { return e.dead && !e.handle; });
}

// ---- calls by name -------------------------------------------------------------------------------------

void Scene::invoke(Component& c, std::string_view method, float delay, float rate) {
    const MethodInfo* m = c.type_->find_method(method);
    if (!m || m->is_routine) {
        log_error("{}: invoke: no method named \"{}\"", c.describe(), method);
        return;
    }
    if (c.destroying_) {
        log_error("{}: invoke \"{}\" on a destroyed component", c.describe(), method);
        return;
    }
    invokes_.push_back({&c, std::string(method), frame_clock() + std::max(0.0f, delay),
                        rate < 0 ? -1.0 : std::max(0.0, static_cast<double>(rate))});
}

// An empty name asks about any pending call of the component.
bool Scene::is_invoking(const Component& c, std::string_view method) const {
    for (const auto& e : invokes_)
        if (!e.dead && e.owner == &c && (method.empty() || e.method == method)) return true;
    return false;
}

// Entries are only marked, as this may be called from a method that run_invokes() is running. An
// empty name cancels all calls of the component.
void Scene::cancel_invoke(Component& c, std::string_view method) {
    for (auto& e : invokes_)
        if (e.owner == &c && (method.empty() || e.method == method)) e.dead = true;
}

void Scene::kill_invokes_of(Component& c) {
    for (auto& e : invokes_)
        if (e.owner == &c) e.dead = true;
}

void Scene::run_invokes() {
    double now = frame_clock();
    // Entries are addressed by index: a call may add entries (at the end) or cancel some (marks
    // them dead), but entries are only erased below and at teardown. The vector is in the order
    // the calls were made, so a stable sort puts equal due times in that order.
    std::vector<size_t> due;
    // The set is fixed before the first call, so a call scheduled by one of these methods waits
    // for a later pass, even with no delay.
    for (size_t i = 0; i < invokes_.size(); ++i)
        if (!invokes_[i].dead && invokes_[i].due <= now + kDueEpsilon) due.push_back(i);
    std::stable_sort(due.begin(), due.end(),
                     [this](size_t a, size_t b) { return invokes_[a].due < invokes_[b].due; });
    for (size_t i : due) {
        // An earlier call in this loop may have cancelled this one.
        if (i >= invokes_.size() || invokes_[i].dead) continue;
        InvokeEntry& e = invokes_[i];
        // The entry is settled before the method runs, so a single call no longer counts as
        // pending inside its own method, which may schedule itself again. With rate 0.1, due 1.0
        // and the clock at 1.35, it runs once now and moves to 1.1, so it is due again next frame.
        // A zero rate adds just enough to move on while staying due in every frame.
        if (e.rate < 0) {
            e.dead = true;
        } else {
            // At most once per frame; a late repeating call catches up over the next frames.
            e.due += e.rate > 0 ? e.rate : 1e-9;
        }
        // Taken out of the entry first, since the call below may move it.
        Component* owner = e.owner;
        const MethodInfo* m = owner->type_->find_method(e.method);
        // `e` may move now: the call can add entries.
        if (m && m->call) m->call(*owner, MethodArg{});
    }
    std::erase_if(invokes_, [](const InvokeEntry& e) { return e.dead; });
}

}  // namespace fps
