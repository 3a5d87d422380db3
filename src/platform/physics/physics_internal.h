#pragma once
// The physics world's inner workings, shared by the physics sources and the character
// controller. Game code includes physics.h only.

#include "platform/physics/physics.h"

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace fps::physics_detail {

enum class ShapeKind { Box, Sphere, Capsule, Mesh, HeightField };

// A collider's shape in its own space, before the object's scale.
struct ShapeSpec {
    ShapeKind kind = ShapeKind::Box;
    Vec3 center{0, 0, 0};
    Vec3 half_extents{0.5f, 0.5f, 0.5f};  // box
    float radius = 0.5f;                  // sphere, capsule
    float height = 2.0f;                  // capsule, full height
    std::shared_ptr<const Mesh> mesh;
    std::shared_ptr<const HeightField> field;
    bool upright = false;  // ignores the object's rotation (character controller)

    bool operator==(const ShapeSpec& o) const {
        return kind == o.kind && center == o.center && half_extents == o.half_extents && radius == o.radius &&
               height == o.height && mesh == o.mesh && field == o.field && upright == o.upright;
    }
};

// A shape after scaling, in world units, with the shape's own frame relative to the object.
struct ScaledShape {
    ShapeKind kind = ShapeKind::Box;
    Vec3 offset{0, 0, 0};        // shape frame origin in the object's (rotated, unscaled) frame
    Vec3 half_extents{0, 0, 0};  // box
    float radius = 0;
    float half_height = 0;  // capsule: half the distance between the cap centres
    // mesh (scaled vertices, shape frame = object frame) / height field (shape frame = bounds centre)
    std::vector<btScalar> vertices;
    std::vector<int> indices;
    std::vector<float> heights;
    int columns = 0, rows = 0;
    Vec3 grid_scale{1, 1, 1};
    float min_height = 0, max_height = 0;
    bool flip_winding = false;
};

enum class Mobility : uint8_t { Static, Kinematic, Dynamic };

struct BodyProxy;

// Whatever owns a Bullet collision object; its user pointer points here.
struct Actor {
    enum class Kind : uint8_t { Collider, Body };
    explicit Actor(Kind k) : kind(k) {}
    Kind kind;
    Mobility mobility = Mobility::Static;
    bool trigger = false;
    BodyProxy* owner = nullptr;  // the body this belongs to (itself for a body)
    uint32_t query_layers = 0;   // layer bits of the colliders inside (for coarse query filters)
};

struct Pose {
    Vec3 position{0, 0, 0};
    Quat rotation{1, 0, 0, 0};
    Vec3 scale{1, 1, 1};
};

struct ColliderProxy : Actor {
    ColliderProxy() : Actor(Kind::Collider) {}
    Collider* collider = nullptr;
    GameObject* object = nullptr;
    uint64_t order = 0;
    bool character = false;
    int layer = 0;

    ShapeSpec spec;        // as the collider last described it
    bool spec_ok = false;  // whether it could describe one at all
    ScaledShape scaled;
    bool shape_ok = false;
    bool shape_dirty = true;
    std::string reported;  // last problem logged, so each one is logged once
    std::unique_ptr<btTriangleIndexVertexArray> mesh_interface;
    std::unique_ptr<btCollisionShape> shape;

    // Standalone: its own Bullet object. In a body's compound: child_index >= 0.
    std::unique_ptr<btCollisionObject> own;
    bool in_world = false;
    BodyProxy* body = nullptr;
    int child_index = -1;

    Pose pose;  // the object's world pose when last synced
    bool pose_known = false;
    btTransform world;  // the shape frame in world space
    btTransform local;  // the shape frame in the body's centre-of-mass frame (compound child)
    // `local`'s rotation, kept so that the check for a moved part does not take it out again.
    btQuaternion local_rotation{0, 0, 0, 1};
    // The object and its ancestors with their local transforms at the last sync: a collider whose
    // chain is unchanged has not moved.
    struct ChainLink {
        const GameObject* object;
        Vec3 position;
        Quat rotation;
        Vec3 scale;
    };
    std::vector<ChainLink> chain;
    bool queued = false;    // waiting in the world's list for the next sync
    uint64_t posed_in = 0;  // the sync that last took `pose` from the object
};

struct BodyProxy : Actor {
    BodyProxy() : Actor(Kind::Body) { owner = this; }
    Rigidbody* rb = nullptr;
    GameObject* object = nullptr;
    uint64_t order = 0;
    int depth = 0;
    int layer = 0;

    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;
    btEmptyShape empty;
    btDefaultMotionState motion;
    bool in_world = false;
    bool rebuild = true;
    bool settings_dirty = true;
    std::vector<ColliderProxy*> solids;   // compound children, in creation order
    std::vector<ColliderProxy*> carried;  // triggers, meshes and height fields riding along
    Vec3 com{0, 0, 0};                    // centre of mass in the object's rotated frame
    float volume = 0;

    Pose pose;
    bool pose_known = false;
    // Applied settings (as set on the component, to notice changes made behind the setters).
    float applied_mass = -1;
    bool applied_kinematic = false;
    bool applied_gravity = true;

    // Forces waiting for the next step.
    Vec3 force{0, 0, 0}, acceleration{0, 0, 0}, impulse{0, 0, 0}, velocity_change{0, 0, 0};
    Vec3 torque{0, 0, 0}, angular_acceleration{0, 0, 0}, angular_impulse{0, 0, 0},
        angular_velocity_change{0, 0, 0};
    bool pending = false;
    Vec3 velocity_before{0, 0, 0};  // linear velocity going into the last step
    bool reported_nan = false;

    std::vector<const GameObject*> chain;  // the object and its ancestors at the last sync
    bool queued = false;                   // waiting in the world's list for the next sync
    bool parts_moved = false;              // a solid part moved in this sync
    bool chain_touched = false;            // its object or an ancestor changed since the last sync
};

// What follows an object's transform: the colliders and bodies with the object on their way to
// the root.
struct Watchers {
    std::vector<ColliderProxy*> colliders;
    std::vector<BodyProxy*> bodies;
};

struct PairKey {
    uint64_t a = 0, b = 0;  // creation numbers, a < b
    bool trigger = false;
    auto operator<=>(const PairKey&) const = default;
};

struct PairState {
    Collider* a = nullptr;
    Collider* b = nullptr;
};

// One side-to-side report waiting to be sent after a step; its points are a range of the
// step's point list.
struct ContactEvent {
    enum class Phase : uint8_t { Enter, Stay, Exit };
    Phase phase = Phase::Stay;
    bool trigger = false;
    Ref<Collider> a, b;
    uint32_t first_contact = 0, contact_count = 0;  // from a's side
    Vec3 velocity_a{0}, velocity_b{0};
};

// What the contact pass reuses from step to step, so that resting contacts cost no allocations.
struct ContactScratch {
    // Points of one pair met one after the other (a manifold's points, as a rule).
    struct Found {
        PairKey key;
        uint32_t seq = 0;    // where the run starts in `met`
        uint32_t count = 0;  // how many points it has
    };
    struct Met {
        PairState state;
        ContactPoint point;  // solid pairs only
    };
    std::vector<Found> found;
    std::vector<Met> met;
    std::vector<std::pair<PairKey, PairState>> now;
    std::vector<std::pair<uint32_t, uint32_t>> ranges;  // per pair in `now`: first point, count
    std::vector<ContactPoint> points;
    std::vector<ContactEvent> events;
    std::vector<Ref<Component>> receivers;
    Collision collision;
};

// Which colliders a query accepts.
struct QueryFilter {
    uint32_t mask = Layers::kDefaultRaycastMask;
    bool triggers = false;
    const ColliderProxy* ignore_self = nullptr;  // the controller running its own sweeps
    const GameObject* ignore_below = nullptr;    // and its hierarchy
    const std::set<const ColliderProxy*>* exclude = nullptr;

    bool accepts(const ColliderProxy& c) const;
    bool coarse(const Actor& a) const;
};

// Bullet's broadphase with the pair search cut down to pairs the pair filter can accept. Every
// accepted pair has a side that can meet anything (a dynamic body, a trigger: a "seeker"); a
// static collider or a kinematic solid (a controller, a ragdoll's parts while the animation moves
// them) meets nothing of its own kind. So a moved seeker searches the whole world as before, and
// a moved non-seeker searches only a second tree that mirrors the seekers' leaves, instead of
// testing every static and kinematic neighbour for a pair the filter would reject. Whether a
// collision object seeks is read from its actor when it enters the world: the world takes an
// object out and puts it back whenever its mobility or trigger flag changes. Bullet's count of
// leaves met, which sizes its clean-up of parted pairs, is kept as far as it can matter, so the
// same pairs are made and dropped in the same steps as with the full search (only pairs that one
// search meets together may enter in another order).
class PairSeekingBroadphase final : public btDbvtBroadphase {
public:
    // A moving leaf is stretched ahead along its motion (by its own size) and put back into the
    // tree from a few levels above where it was: a walking crowd's parts leave their leaves and
    // climb down the whole tree less often.
    PairSeekingBroadphase() {
        m_sets[0].m_lkhd = 2;
        m_prediction = 2.0f;
    }
    ~PairSeekingBroadphase() override;
    btBroadphaseProxy* createProxy(const btVector3& lo, const btVector3& hi, int shape_type, void* user,
                                   int group, int mask, btDispatcher* dispatcher) override;
    void destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
    void setAabb(btBroadphaseProxy* proxy, const btVector3& lo, const btVector3& hi,
                 btDispatcher* dispatcher) override;
    void calculateOverlappingPairs(btDispatcher* dispatcher) override;

    // The leaves of proxies whose actors have colliders on one of `layers` (an actor's
    // `query_layers` as it entered the world) and whose volumes meet `box`, in no set order, when
    // no more than `limit` proxies are on those layers; false, and nothing listed, when more are.
    // A query for layers few things are on (the player, the alerted) skips the walk through a
    // crowd on other layers.
    bool leaves_on_layers(uint32_t layers, size_t limit, const btDbvtVolume& box,
                          std::vector<const btDbvtNode*>& out) const;
    size_t leaf_count() const { return static_cast<size_t>(m_sets[0].m_leaves + m_sets[1].m_leaves); }

private:
    bool seeks(const btBroadphaseProxy* p) const {
        const auto id = static_cast<size_t>(p->m_uniqueId);
        return id < seeker_leaf_.size() && seeker_leaf_[id] != nullptr;
    }
    void mirror(btBroadphaseProxy* p);
    int count_met(const btDbvtNode* root, const btDbvtNode* leaf, int limit);

    btDbvt seekers_;  // leaves hold the seekers' proxies, with their main leaves' volumes
    std::vector<btDbvtNode*> seeker_leaf_;  // by proxy id; null for a non-seeker
    std::vector<btBroadphaseProxy*> seeker_list_;
    std::vector<const btDbvtNode*> stack_;

    // The proxies by the layer bits of their actors, one group per distinct set of bits.
    struct LayerGroup {
        uint32_t layers = 0;
        std::vector<btBroadphaseProxy*> members;
    };
    struct LayerSlot {
        uint32_t group = 0;
        uint32_t index = 0;
    };
    std::vector<LayerGroup> layer_groups_;
    std::vector<LayerSlot> layer_slot_;  // by proxy id
};

struct WorldImpl {
    explicit WorldImpl(PhysicsWorld& owner);
    ~WorldImpl();

    PhysicsWorld& owner;
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher;
    PairSeekingBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world;
    std::unique_ptr<btOverlapFilterCallback> filter;

    std::vector<std::unique_ptr<ColliderProxy>> colliders;  // creation order
    std::vector<std::unique_ptr<BodyProxy>> bodies;         // parents before children
    bool ownership_dirty = false;
    bool placement_dirty = false;  // some collider may be waiting to be put into the world
    // Only what may have changed is revisited by a sync: colliders and bodies queued by their
    // own changes, and those below an object whose transform, parent or layer changed (the
    // scene's change list, looked up in `watchers`).
    std::vector<ColliderProxy*> queued_colliders;
    std::vector<BodyProxy*> queued_bodies;
    std::unordered_map<const GameObject*, Watchers> watchers;
    std::vector<GameObject*> changed_scratch;
    uint64_t syncs = 0;
    int steps = 0;
    std::vector<std::pair<PairKey, PairState>> pairs;  // last step's touching pairs, by key
    ContactScratch contact_scratch;
    std::set<std::string> warned;

    // ---- registration ----
    void add_collider(Collider& c);
    void remove_collider(Collider& c);
    void add_body(Rigidbody& rb);
    void remove_body(Rigidbody& rb);

    // ---- sync ----
    void sync(bool before_step);
    void queue(ColliderProxy& c);
    void queue(BodyProxy& b);
    void request_rebuild(BodyProxy& b);
    void take_scene_changes();
    void watch_chain(ColliderProxy& c, const std::vector<const GameObject*>& before);
    void watch_chain(BodyProxy& b);
    void unwatch(ColliderProxy& c);
    void unwatch(BodyProxy& b);
    Pose pose_of(const BodyProxy& b) const;
    void resolve_ownership();
    bool rebuild_shape(ColliderProxy& c);
    void place(ColliderProxy& c);
    void detach_from_body(ColliderProxy& c);
    void remove_own(ColliderProxy& c);
    void add_own(ColliderProxy& c);
    void rebuild_body(BodyProxy& b);
    void remove_body_object(BodyProxy& b);
    void add_body_object(BodyProxy& b);
    void apply_settings(BodyProxy& b);
    void apply_forces(BodyProxy& b, float dt);
    void write_back();
    btTransform body_frame(const BodyProxy& b) const;

    // ---- contacts ----
    void collect_and_send_contacts();
    void forget_pairs_of(uint64_t order);

    // ---- lookups ----
    ColliderProxy* collider_of(const btCollisionObject* obj, int child) const;
    static Actor* actor_of(const btCollisionObject* obj) {
        return obj ? static_cast<Actor*>(obj->getUserPointer()) : nullptr;
    }
    Vec3 velocity_of(const ColliderProxy& c) const;

    void warn_once(const std::string& key, const std::string& text);

    // The inner workings of a world, for the physics sources and for benchmarks that compare
    // against the bare simulation (sync first).
    static WorldImpl& of(PhysicsWorld& w) { return w.impl(); }
    static ColliderProxy* proxy_of(const Collider& c) { return c.proxy_; }
    static BodyProxy* proxy_of(const Rigidbody& rb) { return rb.proxy_; }
    static WorldImpl* world_of(const Component& c);
};

// ---- helpers shared by the physics sources ----
inline btVector3 to_bt(Vec3 v) {
    return btVector3(v.x, v.y, v.z);
}
inline Vec3 from_bt(const btVector3& v) {
    return Vec3(v.x(), v.y(), v.z());
}
inline btQuaternion to_bt(Quat q) {
    return btQuaternion(q.x, q.y, q.z, q.w);
}
inline Quat from_bt(const btQuaternion& q) {
    return Quat(q.w(), q.x(), q.y(), q.z());
}
using fps::is_finite;
inline bool is_finite(Quat q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

// World pose of an object, composed from the local transforms up the chain.
Pose world_pose(const GameObject& obj);
bool same_pose(const Pose& a, const Pose& b);

// Checks the mesh or height field a shape description refers to; false and `why` when it is
// unusable.
bool validate_assets(const ShapeSpec& spec, std::string& why);
// Scales a shape description by the object's scale; false and `why` when it cannot make a usable
// shape.
bool scale_shape(const ShapeSpec& spec, Vec3 scale, ScaledShape& out, std::string& why);
// Makes the Bullet shape (and the mesh interface it refers to).
std::unique_ptr<btCollisionShape> make_bullet_shape(ScaledShape& s,
                                                    std::unique_ptr<btTriangleIndexVertexArray>& iface);
// Shape frame in world space from the object's pose.
btTransform shape_world(const ScaledShape& s, const ShapeSpec& spec, const Pose& pose);
float shape_volume(const ScaledShape& s);

// Exact geometry on a collider's shape, in world space.
bool shape_contains(const ColliderProxy& c, Vec3 p);
Vec3 shape_closest_point(const ColliderProxy& c, Vec3 p);
bool shape_overlaps_sphere(const ColliderProxy& c, Vec3 center, float radius);
bool shape_overlaps_convex(const ColliderProxy& c, const btConvexShape& shape, const btTransform& where);
Bounds shape_bounds(const ColliderProxy& c);
// Where the ray from `origin` along unit `dir` first enters the shape, within `max_t`; false when
// it misses or starts inside. `normal` faces the ray.
bool shape_raycast(const ColliderProxy& c, Vec3 origin, Vec3 dir, float max_t, float& t, Vec3& normal);
void shape_triangles(const ColliderProxy& c, std::vector<Vec3>& verts, std::vector<int>& tris);

// The layers a collider on `layer` meets, by the layer matrix.
uint32_t layer_mask(int layer);

// A Bullet query callback that only looks at what the filter may accept.
template <typename Callback>
struct FilteredCallback : Callback {
    explicit FilteredCallback(const QueryFilter& f) : filter(f) {}
    bool needsCollision(btBroadphaseProxy* p) const override {
        const Actor* a = WorldImpl::actor_of(static_cast<const btCollisionObject*>(p->m_clientObject));
        return a && filter.coarse(*a);
    }
    const QueryFilter& filter;
};

}  // namespace fps::physics_detail
