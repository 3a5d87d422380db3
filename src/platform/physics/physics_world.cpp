// The physics world: registration of colliders and bodies, keeping Bullet in step with the
// transforms, the fixed step, and the contact callbacks.

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/physics_internal.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace fps {

using namespace physics_detail;

namespace physics_detail {

namespace {

// Solid pairs closer than this count as touching (Bullet keeps resting contacts about here).
constexpr float kContactSlop = 0.01f;

// Bullet's filter group and mask for a layer.
int layer_group(int layer) {
    // The layer becomes a single bit, so layer 3 gives 8. The layer must lie in 0 to 31, because a
    // shift by 32 or more is undefined.
    return static_cast<int>(1u << layer);
}
int bullet_mask(int layer) {
    return static_cast<int>(layer_mask(layer));
}

// place() keeps these kinds out of a body's compound. On a body they are carried along as separate
// kinematic objects instead.
bool is_concave(ShapeKind k) {
    return k == ShapeKind::Mesh || k == ShapeKind::HeightField;
}

// Decides which pairs Bullet looks at: the layer matrix, never two parts of one body, and only
// pairs that can report or push something.
struct PairFilter final : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        // Both directions must agree: the group bit of one side has to be in the mask of the
        // other, and the other way round.
        if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
            !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
            return false;
        const Actor* a = WorldImpl::actor_of(static_cast<const btCollisionObject*>(p0->m_clientObject));
        const Actor* b = WorldImpl::actor_of(static_cast<const btCollisionObject*>(p1->m_clientObject));
        // An object without an actor behind it passes on its layers alone, since there is no owner
        // or mobility to judge it by.
        if (!a || !b) return true;
        // A null owner does not count as shared, so two standalone colliders go on to the mobility
        // tests below.
        if (a->owner && a->owner == b->owner) return false;
        // A trigger pair needs one side that is not static, while a solid pair needs a dynamic
        // side. A kinematic platform against a static wall therefore makes no pair, but a
        // kinematic trigger against the same wall does. seeks_pairs() depends on these two rules
        // and has to change with them.
        if (a->trigger || b->trigger)
            return a->mobility != Mobility::Static || b->mobility != Mobility::Static;
        return a->mobility == Mobility::Dynamic || b->mobility == Mobility::Dynamic;
    }
};

template <typename T>
void insert_by_order(std::vector<T*>& v, T* p) {
    // upper_bound puts the newcomer after entries of equal order, so a list that was sorted stays
    // sorted without a full sort.
    v.insert(
        std::upper_bound(v.begin(), v.end(), p, [](const T* x, const T* y) { return x->order < y->order; }),
        p);
}
template <typename T>
void erase_value(std::vector<T*>& v, T* p) {
    // A value that is not in the list leaves it unchanged. detach_from_body() relies on that when
    // it erases from `carried` without looking first.
    v.erase(std::remove(v.begin(), v.end(), p), v.end());
}

int depth_of(const GameObject* o) {
    // A root has depth 0 and its grandchild depth 2. The depth sorts bodies so that a parent comes
    // before the bodies below it.
    int d = 0;
    for (const GameObject* p = o->parent(); p; p = p->parent()) ++d;
    return d;
}

// 0: nothing on the way to the root moved; 1: a local transform changed; 2: the parents changed.
int chain_state(const ColliderProxy& c) {
    size_t i = 0;
    int state = 0;
    for (const GameObject* o = c.object; o; o = o->parent(), ++i) {
        // A longer chain than the remembered one, or another object at the same step, means
        // something was reparented. That outranks a mere change of a local transform, so it
        // returns at once.
        if (i >= c.chain.size() || c.chain[i].object != o) return 2;
        const ColliderProxy::ChainLink& l = c.chain[i];
        // Once one link differs, the compare is skipped for the rest, but the walk goes on because
        // a changed parent further up must still turn the answer into 2.
        if (state == 0 && (o->local_position() != l.position || o->local_rotation() != l.rotation ||
                           o->local_scale() != l.scale))
            state = 1;
    }
    // This catches a chain that got shorter. With three remembered links and only two objects left
    // on the way up, i ends at 2 while the size is 3, so the result is 2.
    return i == c.chain.size() ? state : 2;
}

void remember_chain(ColliderProxy& c) {
    // Link 0 is the collider's own object and the last link is the root, the same order in which
    // chain_state() walks.
    c.chain.clear();
    for (const GameObject* o = c.object; o; o = o->parent())
        c.chain.push_back({o, o->local_position(), o->local_rotation(), o->local_scale()});
}

bool is_finite(const btTransform& t) {
    const btVector3& o = t.getOrigin();
    btQuaternion q = t.getRotation();
    return std::isfinite(o.x()) && std::isfinite(o.y()) && std::isfinite(o.z()) && std::isfinite(q.x()) &&
           std::isfinite(q.y()) && std::isfinite(q.z()) && std::isfinite(q.w());
}

}  // namespace

// ---- the broadphase ------------------------------------------------------------------------------------

namespace {
// What the pair filter needs of a side for a pair to pass: a side without one of these can only
// pair with a side that has it.
bool seeks_pairs(const void* user) {
    const Actor* a = WorldImpl::actor_of(static_cast<const btCollisionObject*>(user));
    // This must stay true for at least one side of every pair PairFilter lets through: a trigger
    // pair has its trigger and a solid pair its dynamic side. An unknown object counts as a seeker
    // because the filter accepts it on layers alone.
    return !a || a->trigger || a->mobility == Mobility::Dynamic;
}

// Offers each seeker met to the pair cache, as Bullet's own broadphase offers every leaf met.
struct SeekerCollide final : btDbvt::ICollide {
    explicit SeekerCollide(btDbvtBroadphase& b) : bp(b) {}
    void Process(const btDbvtNode* a, const btDbvtNode* b) override {
        if (a == b) return;
        // The pair cache runs the overlap filter itself and hands back an existing pair instead of
        // adding a second one, so offering a pair again does no harm. The new-pair count is not
        // touched here; setAabb() adds it from count_met().
        bp.m_paircache->addOverlappingPair(static_cast<btBroadphaseProxy*>(a->data),
                                           static_cast<btBroadphaseProxy*>(b->data));
    }
    btDbvtBroadphase& bp;
};
}  // namespace

// The leaves of `root` other than `leaf` whose volumes meet its volume, counted up to `limit`.
int PairSeekingBroadphase::count_met(const btDbvtNode* root, const btDbvtNode* leaf, int limit) {
    int n = 0;
    // The second call in setAabb() may arrive with nothing left to count, so a limit of zero or
    // less has to return before the walk.
    if (!root || limit <= 0) return 0;
    // The stack is a member so its memory is reused between calls, which also means that two walks
    // must not be interleaved.
    stack_.clear();
    stack_.push_back(root);
    while (!stack_.empty()) {
        const btDbvtNode* node = stack_.back();
        stack_.pop_back();
        // A parent's volume encloses its children, so a miss here drops the whole branch.
        if (!Intersect(node->volume, leaf->volume)) continue;
        if (node->isinternal()) {
            stack_.push_back(node->childs[0]);
            stack_.push_back(node->childs[1]);
        } else if (node != leaf && ++n >= limit) {
            return n;
        }
    }
    return n;
}

PairSeekingBroadphase::~PairSeekingBroadphase() {
    seekers_.clear();
}

// Copies the bounds of a proxy's leaf in Bullet's tree to its twin in the seeker tree. It may only
// be called for a seeker, as others have no leaf stored under their id.
void PairSeekingBroadphase::mirror(btBroadphaseProxy* proxy) {
    btDbvtNode* leaf = seeker_leaf_[static_cast<size_t>(proxy->m_uniqueId)];
    const btDbvtVolume& v = static_cast<btDbvtProxy*>(proxy)->leaf->volume;
    if (NotEqual(leaf->volume, v)) {
        // The tree's update takes a volume it may modify, so it gets a copy and the leaf in
        // Bullet's own tree stays as it is.
        btDbvtVolume copy = v;
        seekers_.update(leaf, copy);
    }
}

btBroadphaseProxy* PairSeekingBroadphase::createProxy(const btVector3& lo, const btVector3& hi,
                                                      int shape_type, void* user, int group, int mask,
                                                      btDispatcher* dispatcher) {
    // A new proxy searches the whole world once, seeker or not.
    btBroadphaseProxy* p = btDbvtBroadphase::createProxy(lo, hi, shape_type, user, group, mask, dispatcher);
    const auto id = static_cast<size_t>(p->m_uniqueId);
    // Listed by the layers its actor has colliders on (none for a stranger, which no query takes).
    const Actor* actor = WorldImpl::actor_of(static_cast<const btCollisionObject*>(user));
    // The group is chosen once, from the layers the actor has at this moment. query_layers must
    // therefore be set before the object is added to the world, and an object whose layers change
    // has to be removed and added again.
    const uint32_t layers = actor ? actor->query_layers : 0;
    // There is one group for each distinct set of layers, found by a linear search. A collider on
    // layer 3 goes to the group for 8, and a body with parts on layers 2 and 5 to the group for 4
    // + 32 = 36.
    size_t g = 0;
    while (g < layer_groups_.size() && layer_groups_[g].layers != layers) ++g;
    if (g == layer_groups_.size()) layer_groups_.push_back({layers, {}});
    if (id >= layer_slot_.size()) layer_slot_.resize(id + 1);
    // The slot records the group and the place in its member list, so destroyProxy() can take the
    // proxy out without searching.
    layer_slot_[id] = {static_cast<uint32_t>(g), static_cast<uint32_t>(layer_groups_[g].members.size())};
    layer_groups_[g].members.push_back(p);
    // Whether a proxy is a seeker is also settled on creation. That is why apply_settings()
    // removes and re-adds a body whose kinematic flag flips, instead of changing it in place.
    if (!seeks_pairs(user)) return p;
    if (id >= seeker_leaf_.size()) seeker_leaf_.resize(id + 1, nullptr);
    seeker_leaf_[id] = seekers_.insert(static_cast<btDbvtProxy*>(p)->leaf->volume, p);
    seeker_list_.push_back(p);
    return p;
}

void PairSeekingBroadphase::destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) {
    {
        // The last member moves into the gap and its slot is corrected, so removal costs the same
        // for a group of any size. When the proxy is itself the last member, the two assignments
        // change nothing and pop_back() removes it.
        const LayerSlot slot = layer_slot_[static_cast<size_t>(proxy->m_uniqueId)];
        std::vector<btBroadphaseProxy*>& members = layer_groups_[slot.group].members;
        btBroadphaseProxy* last = members.back();
        members[slot.index] = last;
        layer_slot_[static_cast<size_t>(last->m_uniqueId)].index = slot.index;
        members.pop_back();
    }
    // The seeker tree and list are cleared first, because the base class frees the proxy and its
    // leaf at the end of this method.
    if (seeks(proxy)) {
        btDbvtNode*& leaf = seeker_leaf_[static_cast<size_t>(proxy->m_uniqueId)];
        seekers_.remove(leaf);
        leaf = nullptr;
        auto it = std::find(seeker_list_.begin(), seeker_list_.end(), proxy);
        *it = seeker_list_.back();
        seeker_list_.pop_back();
    }
    btDbvtBroadphase::destroyProxy(proxy, dispatcher);
}

void PairSeekingBroadphase::setAabb(btBroadphaseProxy* proxy, const btVector3& lo, const btVector3& hi,
                                    btDispatcher* dispatcher) {
    // A seeker must find partners of both sorts, so it takes Bullet's full search. Its twin leaf
    // is then updated so that objects that are not seekers can still find it.
    if (seeks(proxy)) {
        btDbvtBroadphase::setAabb(proxy, lo, hi, dispatcher);
        mirror(proxy);
        return;
    }
    // The tree work as Bullet does it, without its search; whether the leaf moved enough to
    // need one shows in the clean-up flag.
    const bool cleanup_before = m_needcleanup;
    // The flag is cleared so that its value after the call speaks for this proxy alone. With the
    // deferred mode on, Bullet updates the tree and raises the flag but does not search. The
    // earlier value is merged back below, or a clean-up already owed would be lost.
    m_needcleanup = false;
    m_deferedcollide = true;
    btDbvtBroadphase::setAabb(proxy, lo, hi, dispatcher);
    m_deferedcollide = false;
    const bool search = m_needcleanup;
    m_needcleanup = m_needcleanup || cleanup_before;
    if (!search) return;
    const btDbvtNode* leaf = static_cast<btDbvtProxy*>(proxy)->leaf;
    // Only seekers are searched, because two objects that are not seekers could not pass the
    // filter anyway.
    if (seekers_.m_root) {
        SeekerCollide collide(*this);
        seekers_.collideTTpersistentStack(seekers_.m_root, leaf, collide);
    }
    // Bullet counts every leaf its search meets, and its clean-up after the step looks at that
    // many pairs (at least a tenth, at most all of them): the count decides which pairs that came
    // apart are dropped in which step, and with it the order of the contacts the solver sees. It
    // is counted here as far as it can matter. Each leaf met adds at most one pair, so once the
    // count reaches the number of pairs it stays there until the clean-up, which then looks at
    // all of them: counting stops at that point.
    const int limit = m_paircache->getNumOverlappingPairs() - m_newpairs;
    // With 40 pairs cached and 25 already counted, the limit is 15. If the fixed set yields 9, the
    // moving set is walked for at most 6 more.
    int met = count_met(m_sets[1].m_root, leaf, limit);
    met += count_met(m_sets[0].m_root, leaf, limit - met);
    m_newpairs += met;
}

bool PairSeekingBroadphase::leaves_on_layers(uint32_t layers, size_t limit, const btDbvtVolume& box,
                                             std::vector<const btDbvtNode*>& out) const {
    // The groups are added up before anything is written, so when there are more members than the
    // limit the answer is false and `out` is left as it was.
    size_t listed = 0;
    for (const LayerGroup& g : layer_groups_)
        if (g.layers & layers) listed += g.members.size();
    if (listed > limit) return false;
    out.clear();
    for (const LayerGroup& g : layer_groups_) {
        // Sharing one layer is enough. A body in group 36 is returned for layer 2 as well as for
        // layer 5, so the result is a list of candidates and says nothing about which part was
        // met.
        if (!(g.layers & layers)) continue;
        for (const btBroadphaseProxy* p : g.members) {
            const btDbvtNode* leaf = static_cast<const btDbvtProxy*>(p)->leaf;
            if (Intersect(leaf->volume, box)) out.push_back(leaf);
        }
    }
    return true;
}

void PairSeekingBroadphase::calculateOverlappingPairs(btDispatcher* dispatcher) {
    btDbvtBroadphase::calculateOverlappingPairs(dispatcher);
    // Leaves that settled into the fixed set shrank to their bounds.
    for (btBroadphaseProxy* p : seeker_list_) mirror(p);
}

uint32_t layer_mask(int layer) {
    // Bit b is set when the layer collides with layer b. A layer that meets only layers 0 and 5
    // gets 1 + 32 = 33.
    uint32_t m = 0;
    for (int b = 0; b < Layers::kCount; ++b)
        if (Layers::collides(layer, b)) m |= 1u << b;
    return m;
}

// ---- filters ------------------------------------------------------------------------------------------

bool QueryFilter::accepts(const ColliderProxy& c) const {
    // A collider whose shape was refused keeps its proxy, so it has to be turned away here before
    // its stale shape data is used.
    if (!c.shape_ok) return false;
    if (!(mask & (1u << c.layer))) return false;
    if (c.trigger && !triggers) return false;
    if (ignore_self == &c) return false;
    // The object itself and everything below it in the hierarchy are skipped, so passing a root
    // leaves out all of its parts.
    if (ignore_below && (c.object == ignore_below || c.object->is_child_of(ignore_below))) return false;
    if (exclude && exclude->count(&c)) return false;
    return true;
}

bool QueryFilter::coarse(const Actor& a) const {
    // A standalone collider can be judged completely at once. A body is let through when one of
    // its parts is on a wanted layer, and the part that was hit still needs accepts().
    if (a.kind == Actor::Kind::Collider) return accepts(static_cast<const ColliderProxy&>(a));
    return (mask & a.query_layers) != 0;
}

// ---- the world ------------------------------------------------------------------------------------------

WorldImpl::WorldImpl(PhysicsWorld& o)
    : owner(o), dispatcher(&config), world(&dispatcher, &broadphase, &solver, &config) {
    // The pair cache keeps only a raw pointer to the filter, which this object owns. The
    // destructor takes the pointer back out for that reason.
    filter = std::make_unique<PairFilter>();
    world.getPairCache()->setOverlapFilterCallback(filter.get());
    world.setGravity(btVector3(0, -9.81f, 0));
    // The solver's seed is part of the result; a world per scene gives repeatable runs.
    solver.setRandSeed(0);
    o.scene().follow_transform_changes();
}

WorldImpl::~WorldImpl() {
    // Bullet holds raw pointers to these objects, so they leave its world before the proxies that
    // own them are freed.
    for (auto& b : bodies)
        if (b->in_world) world.removeRigidBody(b->body.get());
    for (auto& c : colliders) {
        // The components can outlive this world. A null proxy_ marks them as unregistered, and
        // calls such as remove_collider() then return early.
        if (c->collider) c->collider->proxy_ = nullptr;
        if (c->in_world) world.removeCollisionObject(c->own.get());
    }
    for (auto& b : bodies)
        if (b->rb) b->rb->proxy_ = nullptr;
    world.getPairCache()->setOverlapFilterCallback(nullptr);
}

void WorldImpl::warn_once(const std::string& key, const std::string& text) {
    // Only the key decides. A later warning with the same key is dropped even when its text
    // differs.
    if (warned.insert(key).second) log_warning("{}", text);
}

// ---- registration ------------------------------------------------------------------------------------

void WorldImpl::add_collider(Collider& c) {
    // Registering a collider twice has no effect.
    if (c.proxy_) return;
    auto p = std::make_unique<ColliderProxy>();
    p->collider = &c;
    p->object = &c.game_object();
    p->order = c.creation_number();
    p->character = dynamic_cast<CharacterController*>(&c) != nullptr;
    p->layer = p->object->layer();
    c.proxy_ = p.get();
    // The list is kept in creation order, and that number also identifies the collider in contact
    // pairs. Walks over `colliders` therefore do not depend on the order of registration.
    auto pos =
        std::upper_bound(colliders.begin(), colliders.end(), p->order,
                         [](uint64_t o, const std::unique_ptr<ColliderProxy>& x) { return o < x->order; });
    // The raw pointer is taken before the move empties `p`. The proxy stays at the same address
    // when the vector shifts, so proxy_ remains valid too.
    ColliderProxy* raw = p.get();
    colliders.insert(pos, std::move(p));
    // No shape is built and nothing enters Bullet here. The next sync reads the pose, builds the
    // shape, finds the owning body and places the collider.
    ownership_dirty = true;
    placement_dirty = true;
    queue(*raw);
}

void WorldImpl::remove_collider(Collider& c) {
    ColliderProxy* p = c.proxy_;
    if (!p) return;
    // The pairs vanish without an exit event, because the pair list is the only record from which
    // an exit could be made.
    forget_pairs_of(p->order);
    // Detaching comes first, since the body's compound may still point at the shape that dies with
    // this proxy. remove_own() after it covers a collider that had no body.
    detach_from_body(*p);
    remove_own(*p);
    // The watcher lists and the queue hold raw pointers to the proxy, so both must let go of it
    // before the erase below destroys it.
    unwatch(*p);
    if (p->queued) erase_value(queued_colliders, p);
    c.proxy_ = nullptr;
    colliders.erase(std::find_if(colliders.begin(), colliders.end(),
                                 [p](const std::unique_ptr<ColliderProxy>& x) { return x.get() == p; }));
}

void WorldImpl::add_body(Rigidbody& rb) {
    if (rb.proxy_) return;
    auto b = std::make_unique<BodyProxy>();
    b->rb = &rb;
    b->object = &rb.game_object();
    b->order = rb.creation_number();
    b->depth = depth_of(b->object);
    b->layer = b->object->layer();
    // Mass 1, the empty shape and zero inertia are only placeholders. rebuild_body() fits the real
    // shape and mass at the next sync, before the body enters the world.
    btRigidBody::btRigidBodyConstructionInfo info(1.0f, &b->motion, &b->empty, btVector3(0, 0, 0));
    info.m_friction = 0.6f;
    b->body = std::make_unique<btRigidBody>(info);
    // The pointer goes through a void pointer inside Bullet, so it must be stored as exactly the
    // base type it is read back as.
    b->body->setUserPointer(static_cast<Actor*>(b.get()));
    b->body->setSleepingThresholds(0.1f, 0.1f);
    b->body->setDamping(0, 0);
    rb.proxy_ = b.get();
    BodyProxy* raw = b.get();
    auto pos = std::upper_bound(bodies.begin(), bodies.end(), raw,
                                [](const BodyProxy* x, const std::unique_ptr<BodyProxy>& y) {
                                    return x->depth != y->depth ? x->depth < y->depth : x->order < y->order;
                                });
    bodies.insert(pos, std::move(b));
    raw->mobility = rb.is_kinematic_ ? Mobility::Kinematic : Mobility::Dynamic;
    // The rebuild flag sends the first sync through rebuild_body(), which is also what adds the
    // body to Bullet's world.
    raw->rebuild = true;
    raw->settings_dirty = true;
    // The velocity it had when it left the world (or was set while out of it).
    raw->body->setLinearVelocity(to_bt(rb.velocity_));
    raw->body->setAngularVelocity(to_bt(rb.angular_velocity_));
    ownership_dirty = true;
    queue(*raw);
}

void WorldImpl::remove_body(Rigidbody& rb) {
    BodyProxy* b = rb.proxy_;
    if (!b) return;
    // The velocities move to the component, where add_body() picks them up if the body is
    // registered again.
    rb.velocity_ = from_bt(b->body->getLinearVelocity());
    rb.angular_velocity_ = from_bt(b->body->getAngularVelocity());
    remove_body_object(*b);
    // The loops run over copies because detach_from_body() erases from the very lists being
    // walked.
    for (ColliderProxy* c : std::vector<ColliderProxy*>(b->solids)) detach_from_body(*c);
    for (ColliderProxy* c : std::vector<ColliderProxy*>(b->carried)) detach_from_body(*c);
    unwatch(*b);
    // This check must follow the detaching: taking off a solid part requests a rebuild and so may
    // have queued the body a moment ago. A pointer left in the queue would outlive the body.
    if (b->queued) erase_value(queued_bodies, b);
    rb.proxy_ = nullptr;
    bodies.erase(std::find_if(bodies.begin(), bodies.end(),
                              [b](const std::unique_ptr<BodyProxy>& x) { return x.get() == b; }));
    // The former parts may now belong to a body further up the hierarchy, which the next sync
    // looks for.
    ownership_dirty = true;
}

// ---- placing colliders ----------------------------------------------------------------------------------

void WorldImpl::remove_own(ColliderProxy& c) {
    if (c.in_world) {
        world.removeCollisionObject(c.own.get());
        c.in_world = false;
    }
}

void WorldImpl::add_own(ColliderProxy& c) {
    // Group, mask and mobility take effect only when an object is added, so a collider already in
    // the world is taken out and added afresh.
    remove_own(c);
    if (!c.shape_ok) return;
    if (!c.own) c.own = std::make_unique<btCollisionObject>();
    btCollisionObject& o = *c.own;
    o.setCollisionShape(c.shape.get());
    o.setUserPointer(static_cast<Actor*>(&c));
    o.setFriction(0.6f);
    // With the owner set, PairFilter rejects pairs between this part and its body's other parts.
    c.owner = c.body;
    // A part carried by a body and a character are moved by code, so they count as kinematic. A
    // collider with neither is static.
    c.mobility = (c.body || c.character) ? Mobility::Kinematic : Mobility::Static;
    // The layers, like the mobility and the owner above, must be in place before
    // addCollisionObject(), because createProxy() and the pair filter read them during that call.
    c.query_layers = 1u << c.layer;
    int flags = c.trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0;
    flags |= c.mobility == Mobility::Static ? btCollisionObject::CF_STATIC_OBJECT
                                            : btCollisionObject::CF_KINEMATIC_OBJECT;
    o.setCollisionFlags(flags);
    o.setWorldTransform(c.world);
    o.setInterpolationWorldTransform(c.world);
    int group = layer_group(c.layer), mask = bullet_mask(c.layer);
    world.addCollisionObject(&o, group, mask);
    // Static objects sleep so the step does not refresh their bounds; moving one refreshes them.
    o.forceActivationState(c.mobility == Mobility::Static ? ISLAND_SLEEPING : DISABLE_DEACTIVATION);
    c.in_world = true;
}

void WorldImpl::detach_from_body(ColliderProxy& c) {
    if (!c.body) return;
    BodyProxy& b = *c.body;
    // The collider is now placed nowhere. The flag makes the next sync put it back, on its own or
    // with a new body.
    placement_dirty = true;
    if (std::find(b.solids.begin(), b.solids.end(), &c) != b.solids.end()) {
        // The compound still points at this collider's shape: take the body out of the
        // simulation until it is rebuilt.
        remove_body_object(b);
        erase_value(b.solids, &c);
        request_rebuild(b);
    }
    erase_value(b.carried, &c);
    c.body = nullptr;
    c.child_index = -1;
    c.owner = nullptr;
    // A carried part was added with kinematic flags and its old owner, so it leaves the world
    // until place() adds it again with the right ones.
    remove_own(c);
}

// Puts the collider where it belongs: a solid part of its body's compound, a part carried along
// with its body, or a standalone collider.
void WorldImpl::place(ColliderProxy& c) {
    BodyProxy* body = c.body;
    // Membership in the body's lists is what says where the collider stands now; want_solid says
    // where it should be. A box on a body that becomes a trigger is a member but no longer wanted:
    // it leaves `solids`, the body is rebuilt without it, and it joins `carried` with an object of
    // its own.
    bool solid_member = body && std::find(body->solids.begin(), body->solids.end(), &c) != body->solids.end();
    bool want_solid = body && c.shape_ok && !c.trigger && !is_concave(c.scaled.kind);
    if (solid_member && want_solid) {
        request_rebuild(*body);  // the shape itself may have changed
        return;
    }
    if (solid_member) {
        erase_value(body->solids, &c);
        request_rebuild(*body);
    }
    // -1 means that the collider has no place in a compound yet. rebuild_body() gives the real
    // index, and sync() relies on this to tell a built-in part from one still waiting.
    c.child_index = -1;
    if (want_solid) {
        remove_own(c);
        erase_value(body->carried, &c);
        insert_by_order(body->solids, &c);
        request_rebuild(*body);
        return;
    }
    // A part whose shape is unusable also ends up here. It stays attached to its body, and
    // add_own() keeps it out of Bullet's world.
    if (body && std::find(body->carried.begin(), body->carried.end(), &c) == body->carried.end())
        insert_by_order(body->carried, &c);
    add_own(c);
}

void WorldImpl::resolve_ownership() {
    ownership_dirty = false;
    // A new collider without a body matches below, null against null, and is skipped. This flag is
    // what still gets it placed by sync().
    placement_dirty = true;
    for (auto& up : colliders) {
        ColliderProxy& c = *up;
        BodyProxy* want = nullptr;
        // The walk starts at the collider's own object, so the nearest registered body on the way
        // up wins. A character never gets one.
        for (GameObject* o = c.object; o && !want && !c.character; o = o->parent()) {
            for (Rigidbody* rb : o->get_components<Rigidbody>())
                if (rb->proxy_) {
                    want = rb->proxy_;
                    break;
                }
        }
        if (want == c.body) continue;
        detach_from_body(c);
        c.body = want;
        c.owner = want;
        // A collider that no sync has read yet has no shape or world transform to be placed with.
        if (c.pose_known) place(c);
    }
}

bool WorldImpl::rebuild_shape(ColliderProxy& c) {
    c.shape_dirty = false;
    ShapeSpec spec;
    ScaledShape scaled;
    std::string why;
    // The checks are chained so that the first one to fail stops the rest, and `why` keeps its
    // reason. The pose must be read before this method runs, because its scale goes into the
    // shape.
    bool spec_ok = c.collider->shape_spec(spec, why);
    // The assets are checked here, not in shape_spec: a whole mesh is too much to walk every step.
    bool ok = spec_ok && validate_assets(spec, why) && scale_shape(spec, c.pose.scale, scaled, why);
    if (ok && !is_finite(c.pose.position)) {
        ok = false;
        why = "its object's position is not a number";
    }
    if (ok && !is_finite(c.pose.rotation)) {
        ok = false;
        why = "its object's rotation is not a number";
    }
    // The collision object holds a raw pointer to the old shape, so it must leave the world before
    // the shape is replaced or freed.
    remove_own(c);
    if (c.body && std::find(c.body->solids.begin(), c.body->solids.end(), &c) != c.body->solids.end()) {
        // Its old shape is about to go while the body's compound still uses it.
        remove_body_object(*c.body);
        request_rebuild(*c.body);
    }
    // The spec is kept even when its assets or its scale are refused. sync() compares against it,
    // and without it a collider left out would look changed and be checked again in each step.
    c.spec_ok = spec_ok;
    if (spec_ok) c.spec = std::move(spec);
    if (!ok) {
        // The same reason is logged once. A new reason, or the same one after the shape has been
        // usable in between, is logged again.
        if (why != c.reported) {
            log_error("{}: left out of the physics world: {}", c.collider->describe(), why);
            c.reported = why;
        }
        c.shape_ok = false;
        c.shape.reset();
        c.mesh_interface.reset();
        return false;
    }
    c.reported.clear();
    c.scaled = std::move(scaled);
    c.shape = make_bullet_shape(c.scaled, c.mesh_interface);
    c.shape_ok = c.shape != nullptr;
    c.world = shape_world(c.scaled, c.spec, c.pose);
    return c.shape_ok;
}

// ---- bodies --------------------------------------------------------------------------------------------

btTransform WorldImpl::body_frame(const BodyProxy& b) const {
    btTransform obj(to_bt(b.pose.rotation), to_bt(b.pose.position));
    // Bullet puts a body's origin at its centre of mass, so the object's frame is shifted by `com`
    // along the object's own axes. With the object at (10, 0, 0) and com (0, 1, 0), the body sits
    // at (10, 1, 0), or at (9, 0, 0) when the object is turned 90 degrees about z.
    return obj * btTransform(btQuaternion::getIdentity(), to_bt(b.com));
}

void WorldImpl::remove_body_object(BodyProxy& b) {
    if (b.in_world) {
        world.removeRigidBody(b.body.get());
        b.in_world = false;
    }
}

void WorldImpl::add_body_object(BodyProxy& b) {
    remove_body_object(b);
    world.addRigidBody(b.body.get(), layer_group(b.layer), bullet_mask(b.layer));
    // A kinematic body must not fall asleep, or its moves would be missed. A body that has just
    // become dynamic may still carry that state or a sleeping one, and only a forced change gets
    // it out of the former.
    if (b.mobility == Mobility::Kinematic)
        b.body->forceActivationState(DISABLE_DEACTIVATION);
    else if (b.body->getActivationState() == DISABLE_DEACTIVATION ||
             b.body->getActivationState() == ISLAND_SLEEPING)
        b.body->forceActivationState(ACTIVE_TAG);
    b.in_world = true;
}

void WorldImpl::rebuild_body(BodyProxy& b) {
    b.rebuild = false;
    remove_body_object(b);
    // The body is pointed at the empty shape before the compound is freed, so it never refers to a
    // shape that is gone.
    b.body->setCollisionShape(&b.empty);
    b.compound.reset();
    btTransform obj(to_bt(b.pose.rotation), to_bt(b.pose.position));
    btTransform obj_inv = obj.inverse();
    std::vector<btTransform> in_obj;
    std::vector<float> volumes;
    float total = 0;
    Vec3 weighted(0);
    b.query_layers = 0;
    for (ColliderProxy* c : b.solids) {
        // The part's place is taken relative to its object's frame, so the poses of the parts and
        // of the body must come from the same sync.
        in_obj.push_back(obj_inv * c->world);
        float v = shape_volume(c->scaled);
        volumes.push_back(v);
        total += v;
        // Each part weighs in by its volume, at the origin of its shape. With volume 1 at x = 0
        // and volume 3 at x = 4, the centre is 12 / 4 = 3.
        weighted += from_bt(in_obj.back().getOrigin()) * v;
        b.query_layers |= 1u << c->layer;
    }
    b.volume = total;
    // Without volume there is nothing to weigh, and the centre falls back to the object's origin.
    b.com = total > 0 ? weighted / total : Vec3(0);
    float smallest = 1e30f;
    if (!b.solids.empty()) {
        b.compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.solids.size()));
        btTransform shift(btQuaternion::getIdentity(), to_bt(-b.com));
        for (size_t i = 0; i < b.solids.size(); ++i) {
            ColliderProxy* c = b.solids[i];
            // Children are stored relative to the centre of mass. In the example with the centre
            // at 3, the parts at 0 and 4 end up at -3 and 1.
            c->local = shift * in_obj[i];
            c->local_rotation = c->local.getRotation();
            // The index equals the part's place in `solids`. collider_of() turns Bullet's child
            // index back into a collider that way, so the two orders must not drift apart.
            c->child_index = static_cast<int>(i);
            b.compound->addChildShape(c->local, c->shape.get());
            const ScaledShape& s = c->scaled;
            float extent = s.kind == ShapeKind::Box
                               ? std::min({s.half_extents.x, s.half_extents.y, s.half_extents.z})
                               : s.radius;
            smallest = std::min(smallest, extent);
        }
        b.body->setCollisionShape(b.compound.get());
        // Small fast bodies (grenades, shells) sweep instead of tunnelling through walls.
        b.body->setCcdMotionThreshold(smallest * 0.5f);
        // For a sphere of radius 0.1 the sweep starts when one step moves it more than 0.05, and
        // it uses a sphere of radius 0.04 that fits inside the shape.
        b.body->setCcdSweptSphereRadius(smallest * 0.4f);
    } else {
        // A threshold of zero turns the sweep off.
        b.body->setCcdMotionThreshold(0);
    }
    b.body->setUserPointer(static_cast<Actor*>(&b));
    b.settings_dirty = true;
    b.applied_mass = -1;
    // Mass and mobility are settled while the body is out of the world, so the broadphase sees the
    // right mobility when it is added at the end.
    apply_settings(b);
    btTransform t = body_frame(b);
    b.body->setWorldTransform(t);
    b.body->setInterpolationWorldTransform(t);
    // Bullet reads a kinematic body's place from its motion state in each step, so a stale one
    // would pull the body back to where it was.
    b.motion.setWorldTransform(t);
    add_body_object(b);
}

void WorldImpl::apply_settings(BodyProxy& b) {
    b.settings_dirty = false;
    Rigidbody& rb = *b.rb;
    btRigidBody& body = *b.body;
    bool kinematic = rb.is_kinematic_;
    float mass = rb.mass_;
    // Written as a negation so that a mass that is not a number is caught as well.
    if (!(mass > 0) || !std::isfinite(mass)) {
        warn_once(fmt::format("mass:{}", b.order),
                  fmt::format("{}: mass {} is not positive; using 1e-7", rb.describe(), mass));
        mass = 1e-7f;
    }
    // The broadphase and the pair filter depend on the mobility, so a flip means leaving the world
    // and coming back.
    bool readd = b.in_world && kinematic != b.applied_kinematic;
    if (readd) remove_body_object(b);
    int flags = body.getCollisionFlags();
    if (kinematic) {
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        body.setCollisionFlags(flags);
        body.setMassProps(0, btVector3(0, 0, 0));
        // This method also runs for a change of mass or gravity, so the velocity is cleared only
        // when the body turns kinematic.
        if (!b.applied_kinematic) {
            body.setLinearVelocity(btVector3(0, 0, 0));
            body.setAngularVelocity(btVector3(0, 0, 0));
        }
        b.mobility = Mobility::Kinematic;
    } else {
        flags &= ~btCollisionObject::CF_KINEMATIC_OBJECT;
        body.setCollisionFlags(flags);
        // Inertia from each solid part about the centre of mass (diagonal only).
        btVector3 inertia(0, 0, 0);
        if (b.solids.empty() || b.volume <= 0) {
            // Zero inertia gives a zero inverse, so a body without solid parts cannot be turned by
            // torques.
            inertia = btVector3(0, 0, 0);
        } else {
            for (ColliderProxy* c : b.solids) {
                // The mass is shared out by volume: with mass 8 and volumes 1 and 3, the parts get
                // 2 and 6.
                float m = mass * shape_volume(c->scaled) / b.volume;
                btVector3 li;
                c->shape->calculateLocalInertia(m, li);
                btMatrix3x3 r = c->local.getBasis();
                // Turns the part's own diagonal inertia into the body's axes. Only the diagonal of
                // the result is used.
                btMatrix3x3 world_i = r.scaled(li) * r.transpose();
                btVector3 d = c->local.getOrigin();
                float d2 = d.length2();
                // The offset from the centre of mass adds the part's mass times the squared
                // distance to each axis. A part of mass 6 at (1, 0, 0) adds nothing about x and 6
                // about both y and z.
                inertia += btVector3(world_i[0][0] + m * (d2 - d.x() * d.x()),
                                     world_i[1][1] + m * (d2 - d.y() * d.y()),
                                     world_i[2][2] + m * (d2 - d.z() * d.z()));
            }
        }
        body.setMassProps(mass, inertia);
        body.updateInertiaTensor();
        b.mobility = Mobility::Dynamic;
    }
    if (rb.use_gravity_) {
        // With the flag set, Bullet's world leaves the body's gravity alone when the body is added
        // or the world's gravity changes. The body's own value has to be set as well, because the
        // flag does not alter it.
        body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(world.getGravity());
    } else {
        body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(btVector3(0, 0, 0));
    }
    b.applied_kinematic = kinematic;
    // The mass is remembered as the component has it, not as corrected above. Otherwise a mass of
    // 0 would differ from the applied one at each step and the settings would be applied over and
    // over.
    b.applied_mass = rb.mass_;
    b.applied_gravity = rb.use_gravity_;
    if (readd) {
        add_body_object(b);
        if (!kinematic) body.activate(true);
    }
}

void WorldImpl::apply_forces(BodyProxy& b, float dt) {
    btRigidBody& body = *b.body;
    Rigidbody& rb = *b.rb;
    btVector3 v = body.getLinearVelocity();
    btVector3 w = body.getAngularVelocity();
    if (b.pending) {
        float inv_m = body.getInvMass();
        // A force acts over the step and is divided by mass, an acceleration only acts over the
        // step, an impulse is only divided by mass, and a velocity change is added as it is. With
        // mass 2 and dt 0.02, a force of 10 adds 0.1 and an impulse of 10 adds 5.
        v += to_bt(b.force * (inv_m * dt) + b.acceleration * dt + b.impulse * inv_m + b.velocity_change);
        const btMatrix3x3& inv_i = body.getInvInertiaTensorWorld();
        w += inv_i * to_bt(b.torque * dt + b.angular_impulse) +
             to_bt(b.angular_acceleration * dt + b.angular_velocity_change);
        // What was collected counts for one step only, so a lasting force has to be given again
        // for each step.
        b.force = b.acceleration = b.impulse = b.velocity_change = Vec3(0);
        b.torque = b.angular_acceleration = b.angular_impulse = b.angular_velocity_change = Vec3(0);
        b.pending = false;
        // A sleeping body would not be moved by its new velocity, so it is woken, but only when
        // something was pending; otherwise no body could ever rest.
        body.activate(true);
    }
    // Dividing instead of subtracting means that drag can slow a body but not reverse it: even
    // when drag times dt is 4, a fifth of the velocity is left. It also acts on what was added
    // just above.
    if (rb.drag_ > 0) v *= 1.0f / (1.0f + rb.drag_ * dt);
    if (rb.angular_drag_ > 0) w *= 1.0f / (1.0f + rb.angular_drag_ * dt);
    body.setLinearVelocity(v);
    body.setAngularVelocity(w);
}

// ---- sync -----------------------------------------------------------------------------------------------

void WorldImpl::queue(ColliderProxy& c) {
    // The flag keeps a proxy from being listed twice. sync() clears it when it takes the list.
    if (c.queued) return;
    c.queued = true;
    queued_colliders.push_back(&c);
}

void WorldImpl::queue(BodyProxy& b) {
    if (b.queued) return;
    b.queued = true;
    queued_bodies.push_back(&b);
}

void WorldImpl::request_rebuild(BodyProxy& b) {
    b.rebuild = true;
    queue(b);
}

namespace {
// Puts a queue into the order of `all`, the order a walk over everything would meet them in: a
// short queue is sorted, a long one picked out of `all` by its flags.
template <typename Proxy, typename Less>
void put_in_order(std::vector<Proxy*>& queue, const std::vector<std::unique_ptr<Proxy>>& all, Less less) {
    // With 100 proxies, a queue of 10 is sorted and a queue of 20 is picked out by a walk. Both
    // give the same result only while the `queued` flags are still set, so sync() must not clear
    // them before this call.
    if (queue.size() * 8 < all.size()) {
        std::sort(queue.begin(), queue.end(), less);
        return;
    }
    queue.clear();
    for (const auto& p : all)
        if (p->queued) queue.push_back(p.get());
}
}  // namespace

void WorldImpl::take_scene_changes() {
    changed_scratch.clear();
    owner.scene().take_transform_changes(changed_scratch);
    for (const GameObject* o : changed_scratch) {
        auto it = watchers.find(o);
        // Objects that no collider or body hangs from are passed over here, so moving the rest of
        // the scene costs the physics one lookup.
        if (it == watchers.end()) continue;
        for (ColliderProxy* c : it->second.colliders) queue(*c);
        for (BodyProxy* b : it->second.bodies) {
            // Without this mark sync() keeps the body's old pose and does not read the hierarchy
            // for it.
            b->chain_touched = true;
            queue(*b);
        }
    }
}

namespace {
template <typename Proxy, typename Member>
void forget_watcher(std::unordered_map<const GameObject*, Watchers>& watchers, const GameObject* o, Proxy* p,
                    Member list) {
    auto it = watchers.find(o);
    if (it == watchers.end()) return;
    erase_value(it->second.*list, p);
    // An entry goes when its last watcher does, so the map does not keep keys for objects that
    // physics no longer follows.
    if (it->second.colliders.empty() && it->second.bodies.empty()) watchers.erase(it);
}
}  // namespace

void WorldImpl::watch_chain(ColliderProxy& c, const std::vector<const GameObject*>& before) {
    // The chain already holds the new links, so the caller passes the old objects in. Removing
    // first and adding afterwards leaves an object that is in both chains listed once.
    for (const GameObject* o : before) forget_watcher(watchers, o, &c, &Watchers::colliders);
    for (const ColliderProxy::ChainLink& l : c.chain) watchers[l.object].colliders.push_back(&c);
}

void WorldImpl::watch_chain(BodyProxy& b) {
    size_t i = 0;
    bool same = true;
    for (const GameObject* o = b.object; o && same; o = o->parent(), ++i)
        same = i < b.chain.size() && b.chain[i] == o;
    // The loop alone would miss a chain that got shorter, so the length is compared too. In the
    // usual case, where something moved but kept its parents, the watcher lists stay untouched.
    if (same && i == b.chain.size()) return;
    // This also empties the chain, which the loop below fills again from the object up to the
    // root.
    unwatch(b);
    for (const GameObject* o = b.object; o; o = o->parent()) {
        b.chain.push_back(o);
        watchers[o].bodies.push_back(&b);
    }
}

void WorldImpl::unwatch(ColliderProxy& c) {
    for (const ColliderProxy::ChainLink& l : c.chain)
        forget_watcher(watchers, l.object, &c, &Watchers::colliders);
    c.chain.clear();
}

void WorldImpl::unwatch(BodyProxy& b) {
    for (const GameObject* o : b.chain) forget_watcher(watchers, o, &b, &Watchers::bodies);
    b.chain.clear();
}

// The body's object's world pose; a collider on the same object already read it in this sync.
Pose WorldImpl::pose_of(const BodyProxy& b) const {
    for (const std::vector<ColliderProxy*>* list : {&b.solids, &b.carried})
        for (const ColliderProxy* c : *list)
            if (c->object == b.object && c->posed_in == syncs) return c->pose;
    return world_pose(*b.object);
}

void WorldImpl::sync(bool before_step) {
    take_scene_changes();
    // A query when nothing was touched since the last sync does no work at all.
    if (!before_step && queued_colliders.empty() && queued_bodies.empty() && !ownership_dirty &&
        !placement_dirty)
        return;

    // The number of this sync. Colliders stamp it on the pose they read, so pose_of() can tell a
    // fresh pose from an older one.
    ++syncs;
    if (before_step) {
        // Fields can also change behind the setters (data files, copies).
        for (auto& up : colliders) {
            ColliderProxy& c = *up;
            if (c.queued) continue;  // looked at below anyway
            bool trigger = c.collider->is_trigger_ && !c.character;
            ShapeSpec spec;
            std::string why;
            bool ok = c.collider->shape_spec(spec, why);
            // Only marks and queues. The work is done in the pass below, in creation order
            // together with the other queued colliders.
            if (trigger != c.trigger || ok != c.spec_ok || (ok && !(spec == c.spec))) {
                c.shape_dirty = true;
                queue(c);
            }
        }
        for (auto& bp : bodies) {
            BodyProxy& b = *bp;
            if (b.rb->mass_ != b.applied_mass || b.rb->is_kinematic_ != b.applied_kinematic ||
                b.rb->use_gravity_ != b.applied_gravity) {
                b.settings_dirty = true;
                queue(b);
            }
        }
    }

    // Bodies in the order of `bodies` (parents before children), colliders in creation order,
    // as a walk over everything would meet them: the simulation's own order follows from it.
    auto body_before = [](const BodyProxy* x, const BodyProxy* y) {
        return x->depth != y->depth ? x->depth < y->depth : x->order < y->order;
    };
    put_in_order(queued_bodies, bodies, body_before);
    for (BodyProxy* bp : queued_bodies) {
        BodyProxy& b = *bp;
        int layer = b.object->layer();
        if (layer != b.layer) {
            b.layer = layer;
            // The layer's group and mask are passed in only when a body is added, so the change
            // needs a new entry in the world.
            if (b.in_world) add_body_object(b);
        }
    }

    put_in_order(queued_colliders, colliders,
                 [](const ColliderProxy* x, const ColliderProxy* y) { return x->order < y->order; });
    std::vector<ColliderProxy*> work;
    // The list is taken and the flags are cleared first, so whatever is queued from here on lands
    // in a fresh list.
    work.swap(queued_colliders);
    for (ColliderProxy* cp : work) cp->queued = false;

    bool chains_changed = false;
    std::vector<const GameObject*> chain_before;
    for (ColliderProxy* cp : work) {
        ColliderProxy& c = *cp;
        bool first = !c.pose_known;
        // A collider read for the first time has no remembered chain and is treated as reparented,
        // which also registers it with the watchers.
        int chain = first ? 2 : chain_state(c);
        bool trigger = c.collider->is_trigger_ && !c.character;
        bool relayer = c.object->layer() != c.layer;
        bool replace = c.shape_dirty || trigger != c.trigger;
        if (before_step && !replace) {
            ShapeSpec spec;
            std::string why;
            bool ok = c.collider->shape_spec(spec, why);
            if (ok != c.spec_ok || (ok && !(spec == c.spec))) replace = true;
        }
        // Being queued is only a hint: the object may have been set to the values it already had.
        if (chain == 0 && !replace && !relayer) continue;
        if (chain == 2 && !first) chains_changed = true;
        Pose p = world_pose(*c.object);
        c.posed_in = syncs;
        if (chain == 2) {
            chain_before.clear();
            // The old objects are copied out before remember_chain() overwrites them, because
            // watch_chain() needs them to unregister.
            for (const ColliderProxy::ChainLink& l : c.chain) chain_before.push_back(l.object);
            remember_chain(c);
            watch_chain(c, chain_before);
        } else {
            remember_chain(c);
        }
        bool moved = first || !same_pose(p, c.pose);
        // The scale is built into the shape, so a new scale needs a new shape, while a move or a
        // turn only needs a new transform.
        if (first || glm::any(glm::notEqual(p.scale, c.pose.scale))) replace = true;
        if (moved && !c.shape_ok) replace = true;  // a collider left out may be usable where it is now
        c.layer = c.object->layer();
        c.pose = p;
        c.pose_known = true;
        c.trigger = trigger;
        if (moved && (!is_finite(p.position) || !is_finite(p.rotation))) replace = true;
        if (replace) {
            rebuild_shape(c);
            // The owning body is not known yet, so placing it now could add it as a standalone
            // collider only to take it out again.
            if (first) continue;  // placed by resolve_ownership below
            place(c);
            continue;
        }
        if (!moved && !relayer) continue;
        if (!c.shape_ok) continue;
        c.world = shape_world(c.scaled, c.spec, c.pose);
        // A solid part still waiting for its body's rebuild has no index and goes to place()
        // below, which asks for the rebuild again.
        bool solid_member = c.body && c.child_index >= 0;
        if (solid_member) {
            // Whether the part moved relative to its body cannot be told yet, since the body may
            // have moved with it. The pass over the bodies compares the two.
            c.body->parts_moved = true;
            queue(*c.body);
            // The rebuild collects the body's layers anew and re-adds it, which puts it into the
            // right group of the broadphase.
            if (relayer) c.body->rebuild = true;
        } else if (c.in_world) {
            if (relayer) {
                add_own(c);
            } else {
                c.own->setWorldTransform(c.world);
                // Static objects sleep and are left out of the step's refresh, so their bounds
                // must be updated here.
                world.updateSingleAabb(c.own.get());
            }
        } else {
            place(c);
        }
    }
    // Ownership is settled after the colliders have their shapes and poses, because place() needs
    // both.
    if (chains_changed || ownership_dirty) resolve_ownership();
    // Anything registered but not yet placed (first sync after registration, or its body left).
    if (placement_dirty) {
        placement_dirty = false;
        for (auto& up : colliders) {
            ColliderProxy& c = *up;
            if (c.shape_ok && !c.in_world &&
                !(c.body &&
                  std::find(c.body->solids.begin(), c.body->solids.end(), &c) != c.body->solids.end()))
                place(c);
        }
    }

    // The bodies come last, as rebuild_body() reads the shapes and transforms made above. The
    // passes in between may have queued more bodies, so the queue is put in order again.
    put_in_order(queued_bodies, bodies, body_before);
    std::vector<BodyProxy*> bwork;
    bwork.swap(queued_bodies);
    for (BodyProxy* bp : bwork) bp->queued = false;
    for (BodyProxy* bp : bwork) {
        BodyProxy& b = *bp;
        // A body queued for its settings or its parts only has not moved.
        const bool touched = b.chain_touched || !b.pose_known;
        b.chain_touched = false;
        if (touched) watch_chain(b);
        Pose p = touched ? pose_of(b) : b.pose;
        bool moved = !b.pose_known || !same_pose(p, b.pose);
        b.pose = p;
        b.pose_known = true;
        const bool parts_moved = b.parts_moved;
        b.parts_moved = false;
        // A rebuild applies the settings, the parts and the pose in one go, so nothing below is
        // left to do for this body.
        if (b.rebuild) {
            rebuild_body(b);
            continue;
        }
        if (before_step && (b.rb->mass_ != b.applied_mass || b.rb->is_kinematic_ != b.applied_kinematic ||
                            b.rb->use_gravity_ != b.applied_gravity))
            b.settings_dirty = true;
        if (b.settings_dirty) apply_settings(b);
        // The object's frame, made once for the parts and the body's own frame.
        btTransform obj;
        if ((parts_moved && b.compound) || moved)
            obj = btTransform(to_bt(b.pose.rotation), to_bt(b.pose.position));
        if (parts_moved && b.compound) {
            // A part moved relative to its body: refresh its place in the compound.
            btTransform obj_inv = obj.inverse();
            btTransform shift(btQuaternion::getIdentity(), to_bt(-b.com));
            bool changed = false;
            for (ColliderProxy* c : b.solids) {
                btTransform local = shift * (obj_inv * c->world);
                // Rounding must not count as movement when a body and its parts move together.
                // Shifts up to 1e-6 are ignored, and the absolute value of the dot product treats
                // q and -q as the same rotation.
                if ((local.getOrigin() - c->local.getOrigin()).length2() > 1e-12f ||
                    std::fabs(std::fabs(local.getRotation().dot(c->local_rotation)) - 1) > 1e-7f) {
                    c->local = local;
                    c->local_rotation = local.getRotation();
                    // The last argument puts off the compound's bounds, which are then worked out
                    // once after all the parts.
                    b.compound->updateChildTransform(c->child_index, local, false);
                    changed = true;
                }
            }
            if (changed) b.compound->recalculateLocalAabb();
        }
        if (moved) {
            const btTransform t = obj * btTransform(btQuaternion::getIdentity(), to_bt(b.com));  // body_frame
            b.body->setWorldTransform(t);
            b.motion.setWorldTransform(t);
            if (b.mobility == Mobility::Dynamic) {
                // Moved by its transform: a teleport.
                b.body->setInterpolationWorldTransform(t);
                b.body->activate(true);
            }
            if (b.in_world) world.updateSingleAabb(b.body.get());
        }
    }
}

void WorldImpl::write_back() {
    for (auto& bp : bodies) {
        BodyProxy& b = *bp;
        // A sleeping body has not moved, and kinematic bodies follow their objects, so neither has
        // anything to write.
        if (!b.in_world || b.mobility != Mobility::Dynamic || !b.body->isActive()) continue;
        btTransform t = b.body->getWorldTransform();
        if (!is_finite(t) || !std::isfinite(b.body->getLinearVelocity().length2())) {
            if (!b.reported_nan) {
                log_error("{}: the body's motion stopped being a number; it is put back where it was",
                          b.rb->describe());
                b.reported_nan = true;
            }
            // The pose is the last one synced or written back, so the body returns to its last
            // good place, at rest.
            btTransform back = body_frame(b);
            b.body->setWorldTransform(back);
            b.body->setInterpolationWorldTransform(back);
            b.body->setLinearVelocity(btVector3(0, 0, 0));
            b.body->setAngularVelocity(btVector3(0, 0, 0));
            continue;
        }
        Quat r = glm::normalize(from_bt(t.getRotation()));
        // The reverse of body_frame(): with com (0, 1, 0) and no rotation, a body at (10, 1, 0)
        // puts its object at (10, 0, 0).
        Vec3 p = from_bt(t.getOrigin()) - r * b.com;
        // Setting a parent also carries its children along. Parents come first in `bodies`, so a
        // child body's own result is written afterwards and stands.
        b.object->set_position(p);
        b.object->set_rotation(r);
        // The pose is read back through the hierarchy, rounding included, so the next sync finds
        // the same pose and does not take the physics' own write for a teleport.
        b.pose = world_pose(*b.object);
    }
}

// ---- contacts -------------------------------------------------------------------------------------------

ColliderProxy* WorldImpl::collider_of(const btCollisionObject* obj, int child) const {
    Actor* a = actor_of(obj);
    if (!a) return nullptr;
    if (a->kind == Actor::Kind::Collider) return static_cast<ColliderProxy*>(a);
    auto* b = static_cast<BodyProxy*>(a);
    if (child >= 0 && child < static_cast<int>(b->solids.size())) return b->solids[child];
    // Without a usable index the part is clear only when there is just one. Otherwise null is
    // returned and the contact point is skipped.
    return b->solids.size() == 1 ? b->solids[0] : nullptr;
}

Vec3 WorldImpl::velocity_of(const ColliderProxy& c) const {
    // The solver has already changed the body's velocity when events are made, so the value saved
    // before the step is used, which still shows how fast the two met.
    if (c.body) return c.body->velocity_before;
    if (c.character) return static_cast<const CharacterController*>(c.collider)->velocity();
    return Vec3(0);
}

void WorldImpl::forget_pairs_of(uint64_t order) {
    // Removal keeps the remaining pairs in sorted order, which the merge in
    // collect_and_send_contacts() needs.
    pairs.erase(std::remove_if(pairs.begin(), pairs.end(),
                               [order](const std::pair<PairKey, PairState>& p) {
                                   return p.first.a == order || p.first.b == order;
                               }),
                pairs.end());
}

namespace {
bool has_body_or_controller(const ColliderProxy& c) {
    return c.body != nullptr || c.character;
}
bool is_dynamic(const ColliderProxy& c) {
    return c.body && c.body->mobility == Mobility::Dynamic;
}

// The body as the step saw it; attached_rigidbody() would sync the world for every event.
Rigidbody* body_of(const Collider& c) {
    const ColliderProxy* p = WorldImpl::proxy_of(c);
    return p && p->body ? p->body->rb : nullptr;
}

// Sends one side of a pair's event to every component of that side's object (and of its body's
// object). The other side only has to still exist: a trigger that switches itself off on enter
// still lets the one who entered hear of it. `receivers` and `collision` are scratch space kept
// by the caller, so a step with many resting contacts does not allocate for each one.
void send(const ContactEvent& ev, const ContactPoint* points, bool a_side,
          std::vector<Ref<Component>>& receivers, Collision& collision) {
    Collider* self = a_side ? ev.a.get() : ev.b.get();
    Collider* other = a_side ? ev.b.get() : ev.a.get();
    if (!self || !other || self->is_destroying() || other->is_destroying()) return;
    // Only the receiving side has to be active; the other side was only checked for existence.
    if (!self->game_object().active_in_hierarchy()) return;
    // The components are collected as Refs before the first callback, because a callback may add
    // or remove components and upset a walk over the live list.
    receivers.clear();
    for (const auto& comp : self->game_object().components()) receivers.emplace_back(comp.get());
    // The body's object is added only when it differs from the collider's, or its components would
    // hear the event twice.
    if (Rigidbody* rb = body_of(*self); rb && &rb->game_object() != &self->game_object())
        for (const auto& comp : rb->game_object().components()) receivers.emplace_back(comp.get());

    collision.contacts.clear();
    if (!ev.trigger) {
        collision.collider = other;
        collision.game_object = &other->game_object();
        collision.rigidbody = body_of(*other);
        collision.this_collider = self;
        // The other side's velocity as seen from this one. If a moves at 3 towards a resting b, a
        // is told -3 and b is told 3.
        collision.relative_velocity = a_side ? ev.velocity_b - ev.velocity_a : ev.velocity_a - ev.velocity_b;
        if (ev.phase != ContactEvent::Phase::Exit) {
            collision.contacts.assign(points + ev.first_contact,
                                      points + ev.first_contact + ev.contact_count);
            for (ContactPoint& p : collision.contacts) {
                p.this_collider = self;
                p.other_collider = other;
                // The stored normals point towards a, so they are flipped for b and each side gets
                // normals pointing at itself.
                if (!a_side) p.normal = -p.normal;
            }
        }
    }
    for (const Ref<Component>& r : receivers) {
        Component* comp = r.get();
        // Checked again before each call, since an earlier callback may have destroyed or switched
        // off this receiver. When the other collider is gone, the remaining receivers are not
        // called at all.
        if (!comp || comp->is_destroying() || !comp->game_object().active_in_hierarchy()) continue;
        Collider* o = a_side ? ev.b.get() : ev.a.get();
        if (!o || o->is_destroying()) return;
        if (ev.trigger) {
            switch (ev.phase) {
                case ContactEvent::Phase::Enter:
                    comp->on_trigger_enter(*o);
                    break;
                case ContactEvent::Phase::Stay:
                    comp->on_trigger_stay(*o);
                    break;
                case ContactEvent::Phase::Exit:
                    comp->on_trigger_exit(*o);
                    break;
            }
        } else {
            switch (ev.phase) {
                case ContactEvent::Phase::Enter:
                    comp->on_collision_enter(collision);
                    break;
                case ContactEvent::Phase::Stay:
                    comp->on_collision_stay(collision);
                    break;
                case ContactEvent::Phase::Exit:
                    comp->on_collision_exit(collision);
                    break;
            }
        }
    }
}
}  // namespace

void WorldImpl::collect_and_send_contacts() {
    // The scratch lists are taken out of the world while in use: a callback that somehow led
    // back here would start from empty ones instead of writing over these.
    ContactScratch s;
    std::swap(s, contact_scratch);
    s.found.clear();
    s.met.clear();
    s.now.clear();
    s.points.clear();
    s.events.clear();

    // Every touching point in the order met, in runs of one pair.
    int n = dispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        int np = m->getNumContacts();
        if (np == 0) continue;
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        const Actor* a0 = actor_of(o0);
        const Actor* a1 = actor_of(o1);
        if (!a0 || !a1) continue;
        bool any_trigger = a0->trigger || a1->trigger;
        for (int j = 0; j < np; ++j) {
            const btManifoldPoint& pt = m->getContactPoint(j);
            // A trigger needs real contact or overlap, while solid shapes already count as
            // touching at a gap of up to 0.01.
            if (pt.getDistance() > (any_trigger ? 0.0f : kContactSlop)) continue;
            ColliderProxy* c0 = collider_of(o0, pt.m_index0);
            ColliderProxy* c1 = collider_of(o1, pt.m_index1);
            if (!c0 || !c1 || c0 == c1) continue;
            if (c0->body && c0->body == c1->body) continue;
            // Decided again for the two colliders found, because the flags above belong to the
            // actors, and an actor can be a whole body.
            bool trigger = c0->trigger || c1->trigger;
            if (trigger ? !(has_body_or_controller(*c0) || has_body_or_controller(*c1))
                        : !(is_dynamic(*c0) || is_dynamic(*c1)))
                continue;
            // The collider created first is always a. The key is then the same from step to step,
            // whichever way round Bullet lists the two objects.
            bool first_is_a = c0->order < c1->order;
            PairKey key{first_is_a ? c0->order : c1->order, first_is_a ? c1->order : c0->order, trigger};
            // Only the latest run is compared. A pair met again later starts a second run, and the
            // two are joined after sorting.
            if (!s.found.empty() && s.found.back().key == key)
                ++s.found.back().count;
            else
                s.found.push_back({key, static_cast<uint32_t>(s.met.size()), 1});
            ContactScratch::Met& f = s.met.emplace_back();
            f.state.a = first_is_a ? c0->collider : c1->collider;
            f.state.b = first_is_a ? c1->collider : c0->collider;
            if (!trigger) {
                f.point.point = from_bt((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
                // Bullet's normal points from body 1 towards body 0.
                Vec3 normal = from_bt(pt.m_normalWorldOnB);
                f.point.normal = first_is_a ? normal : -normal;
                f.point.separation = pt.getDistance();
            }
        }
    }
    // By pair, and within a pair in the order the points were met (runs do not overlap, so
    // ordering the runs orders the points).
    auto by_pair = [](const ContactScratch::Found& x, const ContactScratch::Found& y) {
        return x.key != y.key ? x.key < y.key : x.seq < y.seq;
    };
    if (!std::is_sorted(s.found.begin(), s.found.end(), by_pair))
        std::sort(s.found.begin(), s.found.end(), by_pair);
    // This step's pairs, each with its points as a range of `points`.
    std::vector<std::pair<uint32_t, uint32_t>>& ranges = s.ranges;
    ranges.clear();
    for (size_t i = 0; i < s.found.size();) {
        const ContactScratch::Found& head = s.found[i];
        uint32_t first = static_cast<uint32_t>(s.points.size());
        size_t j = i;
        // Joins the runs of one pair. If it has a run of 2 points at position 0 and one of 1 point
        // at position 5, its range holds the points 0, 1 and 5. Triggers keep an empty range.
        for (; j < s.found.size() && s.found[j].key == head.key; ++j)
            if (!head.key.trigger)
                for (uint32_t k = 0; k < s.found[j].count; ++k)
                    s.points.push_back(s.met[s.found[j].seq + k].point);
        s.now.emplace_back(head.key, s.met[head.seq].state);
        ranges.emplace_back(first, static_cast<uint32_t>(s.points.size()) - first);
        i = j;
    }

    auto make = [&](ContactEvent::Phase phase, const PairKey& k, const PairState& st, uint32_t first,
                    uint32_t count) {
        ContactEvent ev;
        ev.phase = phase;
        ev.trigger = k.trigger;
        ev.a = st.a;
        ev.b = st.b;
        ev.first_contact = first;
        ev.contact_count = count;
        if (st.a->proxy_) ev.velocity_a = velocity_of(*st.a->proxy_);
        if (st.b->proxy_) ev.velocity_b = velocity_of(*st.b->proxy_);
        s.events.push_back(ev);
    };
    // Both lists are sorted by key, so one walk side by side sorts out the phases. With old pairs
    // (1,2) and (3,4) and new pairs (3,4) and (5,6), the result is an exit, a stay and an enter.
    auto it_old = pairs.begin();
    for (size_t i = 0; i < s.now.size(); ++i) {
        const auto& [k, st] = s.now[i];
        while (it_old != pairs.end() && it_old->first < k) {
            make(ContactEvent::Phase::Exit, it_old->first, it_old->second, 0, 0);
            ++it_old;
        }
        if (it_old != pairs.end() && it_old->first == k) {
            make(ContactEvent::Phase::Stay, k, st, ranges[i].first, ranges[i].second);
            ++it_old;
        } else {
            make(ContactEvent::Phase::Enter, k, st, ranges[i].first, ranges[i].second);
        }
    }
    for (; it_old != pairs.end(); ++it_old)
        make(ContactEvent::Phase::Exit, it_old->first, it_old->second, 0, 0);
    // The new list is in place before any callback runs, so a collider unregistered by a callback
    // is dropped from the list the next step compares with.
    pairs.swap(s.now);
    // Pointers in `pairs` are re-read from the Refs when sending; a callback may unregister
    // colliders, which also drops their pairs.
    for (const ContactEvent& ev : s.events) {
        send(ev, s.points.data(), true, s.receivers, s.collision);
        send(ev, s.points.data(), false, s.receivers, s.collision);
    }
    // The scratch goes back with its memory kept for the next step, but without holding on to this
    // step's colliders and components.
    s.collision = Collision{};
    s.receivers.clear();
    std::swap(s, contact_scratch);
}

}  // namespace physics_detail

// ---- PhysicsWorld --------------------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld(Scene& scene) : scene_(scene), impl_(std::make_unique<WorldImpl>(*this)) {}
PhysicsWorld::~PhysicsWorld() = default;

WorldImpl* WorldImpl::world_of(const Component& c) {
    PhysicsWorld* w = c.scene().find_system<PhysicsWorld>();
    return w ? &w->impl() : nullptr;
}

PhysicsWorld& PhysicsWorld::active() {
    return Engine::current().scene().system<PhysicsWorld>();
}

void PhysicsWorld::fixed_step(float dt) {
    WorldImpl& w = *impl_;
    // Turns away zero, negative and not-a-number steps before anything is touched.
    if (!(dt > 0)) return;
    // Masses, inertia and places must be up to date before forces are turned into velocities, so
    // the sync comes first.
    w.sync(true);
    for (auto& b : w.bodies) {
        if (!b->in_world) continue;
        if (b->mobility == Mobility::Dynamic) w.apply_forces(*b, dt);
        // Saved after the forces and before the solver, so contact events report the speed at
        // which things met.
        b->velocity_before = from_bt(b->body->getLinearVelocity());
    }
    // With zero substeps Bullet advances by exactly dt in one step and keeps no remainder for the
    // next call.
    w.world.stepSimulation(dt, 0, dt);
    ++w.steps;
    // The objects get their new places before the callbacks run, so a callback sees the world as
    // it is after the step.
    w.write_back();
    w.collect_and_send_contacts();
}

Vec3 PhysicsWorld::gravity() const {
    return from_bt(impl_->world.getGravity());
}

void PhysicsWorld::set_gravity(Vec3 g) {
    if (!is_finite(g)) {
        log_error("PhysicsWorld: gravity ({}, {}, {}) is not a number; kept as it was", g.x, g.y, g.z);
        return;
    }
    impl_->world.setGravity(to_bt(g));
    // Each body carries its own gravity, set by apply_settings(), so all are marked. The next sync
    // applies it, and bodies with gravity off stay at zero.
    for (auto& b : impl_->bodies) {
        b->settings_dirty = true;
        impl_->queue(*b);
    }
}

void PhysicsWorld::sync() {
    impl_->sync(false);
}

std::vector<Collider*> PhysicsWorld::colliders() const {
    std::vector<Collider*> out;
    for (auto& c : impl_->colliders) out.push_back(c->collider);
    return out;
}

int PhysicsWorld::body_count() const {
    return static_cast<int>(impl_->bodies.size());
}
int PhysicsWorld::step_count() const {
    return impl_->steps;
}
void PhysicsWorld::add_collider(Collider& c) {
    impl_->add_collider(c);
}
void PhysicsWorld::remove_collider(Collider& c) {
    impl_->remove_collider(c);
}
void PhysicsWorld::add_body(Rigidbody& rb) {
    impl_->add_body(rb);
}
void PhysicsWorld::remove_body(Rigidbody& rb) {
    impl_->remove_body(rb);
}

void PhysicsWorld::collider_changed(Collider& c) {
    if (!c.proxy_) return;
    // Only marked here, so several changes between two syncs cost one rebuild.
    c.proxy_->shape_dirty = true;
    impl_->queue(*c.proxy_);
}

void PhysicsWorld::body_changed(Rigidbody& rb) {
    if (!rb.proxy_) return;
    rb.proxy_->settings_dirty = true;
    impl_->queue(*rb.proxy_);
}

}  // namespace fps
