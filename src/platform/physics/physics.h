#pragma once
// Rigid-body physics: colliders, rigid bodies, scene queries and contact callbacks.
//
// One PhysicsWorld per scene (a SceneSystem, made on first use and torn down with the scene).
// Y is up, gravity is (0, -9.81, 0), and the world steps exactly once per fixed step with the
// fixed step's length; contact callbacks are sent right after that step.
//
// Colliders take their layer and tag from their object. A Rigidbody on a collider's object or
// on its nearest ancestor that has one owns the collider: the body's solid colliders form one
// compound body. Trigger colliders, mesh and height-field colliders under a body are carried
// along with it but do not add to its mass. Colliders without a body are static: they stay
// where their transform puts them, and moving the transform moves them.
//
// Registration follows the lifecycle: a collider or body joins the world in on_enable and
// leaves in on_disable. The world brings itself up to date with the transforms before every
// physics step and before every query, so a query sees objects moved earlier in the frame.
//
// Queries (the Physics statics act on the active scene's world; PhysicsWorld has the same
// functions for a given scene):
// - skip trigger colliders unless QueryTriggers::Collide is passed, and skip disabled colliders;
// - skip a collider the ray or sweep starts inside of;
// - use the default mask (every layer but "Ignore Raycast") unless told otherwise;
// - are deterministic: nearest first for rays and casts (ties in creation order), creation
//   order for overlaps.
// A zero or non-finite direction, or a non-finite origin, logs a warning once per world and
// finds nothing; a distance of zero or less finds nothing.
//
// Contacts, computed after each step by comparing this step's touching pairs with the last:
// - on_trigger_enter/stay/exit(other collider) for pairs with a trigger where at least one side
//   has a rigid body or is a character controller;
// - on_collision_enter/stay/exit(Collision) for pairs of solid colliders where at least one side
//   is a dynamic (non-kinematic) body;
// - sent to every component (enabled or not) of the collider's object and, when the collider
//   belongs to a body on another object, of the body's object as well;
// - pairs of two static colliders never report; a pair whose colliders belong to the same body
//   never reports;
// - a collider switched on inside a trigger enters at the next step; a collider that is
//   switched off (or destroyed) while touching leaves its pairs without exit callbacks.

#include "platform/core/component.h"
#include "platform/core/layers.h"
#include "platform/core/math.h"
#include "platform/core/reflection.h"
#include "platform/core/scene.h"
#include "platform/data/asset.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace fps {

class Collider;
class Rigidbody;
class CharacterController;
class PhysicsWorld;

namespace physics_detail {
struct ColliderProxy;
struct BodyProxy;
struct ShapeSpec;
struct WorldImpl;
}  // namespace physics_detail

inline constexpr float kPhysicsInfinity = std::numeric_limits<float>::infinity();

// ---- assets -------------------------------------------------------------------------------------

// A triangle mesh for mesh colliders. File form:
//     { "type": "Mesh", "vertices": [[x, y, z], ...], "triangles": [i0, i1, i2, ...] }
// Triangles are wound so that (v1 - v0) x (v2 - v0) points out of the surface.
class Mesh : public Asset {
public:
    static constexpr const char* kAssetType = "Mesh";
    const char* asset_type() const override { return kAssetType; }
    std::vector<Vec3> vertices;
    std::vector<int> triangles;  // three vertex indices per triangle
};

// A regular grid of heights for height-field colliders. It covers local x in [0, size.x] and
// z in [0, size.y]; sample (column c, row r) sits at x = c * size.x / (columns - 1),
// z = r * size.y / (rows - 1). File form:
//     { "type": "HeightField", "columns": 3, "rows": 2, "size": [10, 5],
//       "heights": [row 0 left to right, then row 1, ...], "height_scale": 1 }
class HeightField : public Asset {
public:
    static constexpr const char* kAssetType = "HeightField";
    const char* asset_type() const override { return kAssetType; }
    int columns = 0;
    int rows = 0;
    Vec2 size{0, 0};
    std::vector<float> heights;  // rows * columns, row-major, already multiplied by height_scale
    float height(int column, int row) const { return heights[static_cast<size_t>(row) * columns + column]; }
};

// Checks a mesh or height field made in code; empty text when it is usable.
std::string validate_mesh(const Mesh& mesh);
std::string validate_height_field(const HeightField& field);

// ---- results -------------------------------------------------------------------------------------

enum class QueryTriggers { Ignore, Collide };

enum class ForceMode {
    Force,          // continuous force: dv = F * dt / m at the next step
    Acceleration,   // dv = a * dt, mass ignored
    Impulse,        // dv = J / m, at once at the next step
    VelocityChange  // dv = v, mass ignored
};

enum class RigidbodyInterpolation { None, Interpolate, Extrapolate };

struct Bounds {
    Vec3 min{0, 0, 0};
    Vec3 max{0, 0, 0};
    Vec3 center() const { return (min + max) * 0.5f; }
    Vec3 extents() const { return (max - min) * 0.5f; }
    Vec3 size() const { return max - min; }
    bool contains(Vec3 p) const {
        return p.x >= min.x && p.y >= min.y && p.z >= min.z && p.x <= max.x && p.y <= max.y && p.z <= max.z;
    }
};

struct RaycastHit {
    Collider* collider = nullptr;
    GameObject* game_object = nullptr;  // the collider's object
    Rigidbody* rigidbody = nullptr;     // the body that owns the collider, if any
    Vec3 point{0, 0, 0};
    Vec3 normal{0, 0, 0};  // surface normal, facing the ray or sweep
    float distance = 0;    // along the ray; for casts, how far the shape travelled
};

// ---- several overlap spheres about one centre ------------------------------------------------

// One sphere of `sphere_overlaps`: its radius, layer mask and trigger rule.
struct OverlapSphere {
    float radius = 0;
    uint32_t mask = Layers::kDefaultRaycastMask;
    QueryTriggers triggers = QueryTriggers::Ignore;
};

struct ContactPoint {
    Vec3 point{0, 0, 0};
    Vec3 normal{0, 0, 0};  // points from the other collider towards this one
    float separation = 0;  // negative when the two overlap
    Collider* this_collider = nullptr;
    Collider* other_collider = nullptr;
};

// What a collision callback receives, seen from the receiving side: the fields describe the
// other side of the pair.
struct Collision {
    Collider* collider = nullptr;        // the other collider
    GameObject* game_object = nullptr;   // its object
    Rigidbody* rigidbody = nullptr;      // its body, null when it has none
    Collider* this_collider = nullptr;   // the receiving side's collider
    std::vector<ContactPoint> contacts;  // empty on exit
    // Velocity of the other side minus this side's, taken just before the step that found the
    // contact (so at the moment of impact for an enter).
    Vec3 relative_velocity{0, 0, 0};
};

// ---- colliders ------------------------------------------------------------------------------------

class Collider : public Component {
public:
    bool is_trigger() const { return is_trigger_; }
    void set_is_trigger(bool trigger);
    // The body that owns this collider (on the object or its nearest ancestor with one), while
    // both are in the world.
    Rigidbody* attached_rigidbody() const;
    // Registered with the world (effectively enabled). One whose shape is unusable is registered
    // but takes part in nothing until its shape is fixed.
    bool is_registered() const { return proxy_ != nullptr; }
    // World-space box around the collider (zero box when not in the world).
    Bounds bounds() const;
    // The point of the collider nearest to `p` (p itself when inside); for mesh and height-field
    // colliders the nearest point on their bounds.
    Vec3 closest_point(Vec3 p) const;

protected:
    // Joins and leaves the scene's world (the lifecycle calls them, nobody else).
    void on_enable() override;
    void on_disable() override;

    // Tells the world that the shape's parameters changed; it is rebuilt before the next query
    // or step.
    void mark_shape_changed();

private:
    friend class PhysicsWorld;
    friend struct physics_detail::WorldImpl;
    // Describes the shape in the collider's own space, before the object's scale. False (with a
    // reason) when the parameters are unusable. Runs before every step to notice fields changed
    // behind the setters, so it only fills the description: the mesh and height-field assets it
    // refers to are checked when the shape is built.
    virtual bool shape_spec(physics_detail::ShapeSpec& spec, std::string& why) const = 0;

protected:
    bool is_trigger_ = false;

private:
    physics_detail::ColliderProxy* proxy_ = nullptr;
};

class BoxCollider : public Collider {
public:
    static void reflect(TypeBuilder<BoxCollider>& t);
    Vec3 center() const { return center_; }
    void set_center(Vec3 c);
    Vec3 size() const { return size_; }
    void set_size(Vec3 s);

private:
    bool shape_spec(physics_detail::ShapeSpec& spec, std::string& why) const override;
    Vec3 center_{0, 0, 0};
    Vec3 size_{1, 1, 1};
};

class SphereCollider : public Collider {
public:
    static void reflect(TypeBuilder<SphereCollider>& t);
    Vec3 center() const { return center_; }
    void set_center(Vec3 c);
    float radius() const { return radius_; }
    void set_radius(float r);

private:
    bool shape_spec(physics_detail::ShapeSpec& spec, std::string& why) const override;
    Vec3 center_{0, 0, 0};
    float radius_ = 0.5f;
};

// Upright (local Y axis) capsule; height is the full height including both caps and is raised
// to 2 * radius when smaller.
class CapsuleCollider : public Collider {
public:
    static void reflect(TypeBuilder<CapsuleCollider>& t);
    Vec3 center() const { return center_; }
    void set_center(Vec3 c);
    float radius() const { return radius_; }
    void set_radius(float r);
    float height() const { return height_; }
    void set_height(float h);

private:
    bool shape_spec(physics_detail::ShapeSpec& spec, std::string& why) const override;
    Vec3 center_{0, 0, 0};
    float radius_ = 0.5f;
    float height_ = 2.0f;
};

// Static triangle mesh. Under a body it is carried along but does not push or get pushed.
class MeshCollider : public Collider {
public:
    static void reflect(TypeBuilder<MeshCollider>& t);
    const AssetRef<Mesh>& mesh() const { return mesh_; }
    void set_mesh(AssetRef<Mesh> mesh);

private:
    bool shape_spec(physics_detail::ShapeSpec& spec, std::string& why) const override;
    AssetRef<Mesh> mesh_;
};

class HeightFieldCollider : public Collider {
public:
    static void reflect(TypeBuilder<HeightFieldCollider>& t);
    const AssetRef<HeightField>& height_field() const { return field_; }
    void set_height_field(AssetRef<HeightField> field);

private:
    bool shape_spec(physics_detail::ShapeSpec& spec, std::string& why) const override;
    AssetRef<HeightField> field_;
};

// World-space triangles of a collider (boxes, meshes, height fields; spheres and capsules as
// coarse polyhedra; nothing for a collider that is not in the world). Appends to `verts` and
// `tris` (three indices per triangle into `verts`), wound so that (v1 - v0) x (v2 - v0) points
// out of the solid (up for a height field).
void collect_collider_triangles(const Collider& collider, std::vector<Vec3>& verts, std::vector<int>& tris);

// ---- rigid bodies -----------------------------------------------------------------------------------

class Rigidbody : public Component {
public:
    static void reflect(TypeBuilder<Rigidbody>& t);

    float mass() const { return mass_; }
    void set_mass(float m);
    float drag() const { return drag_; }
    void set_drag(float d);
    float angular_drag() const { return angular_drag_; }
    void set_angular_drag(float d);
    bool use_gravity() const { return use_gravity_; }
    void set_use_gravity(bool g);
    bool is_kinematic() const { return is_kinematic_; }
    void set_is_kinematic(bool k);
    RigidbodyInterpolation interpolation() const { return interpolation_; }
    void set_interpolation(RigidbodyInterpolation i) { interpolation_ = i; }
    bool is_registered() const { return proxy_ != nullptr; }

    // Metres per second and radians per second, world space.
    Vec3 velocity() const;
    void set_velocity(Vec3 v);
    Vec3 angular_velocity() const;
    void set_angular_velocity(Vec3 w);
    // World position of the centre of mass (the object's position when the body has no solid
    // collider).
    Vec3 world_center_of_mass() const;

    // Forces and torques act at the next physics step (see ForceMode). They wake the body up
    // and are ignored by kinematic bodies.
    void add_force(Vec3 force, ForceMode mode = ForceMode::Force);
    void add_torque(Vec3 torque, ForceMode mode = ForceMode::Force);
    void add_force_at_position(Vec3 force, Vec3 position, ForceMode mode = ForceMode::Force);
    // A push away from `centre` of strength `power` falling off linearly to zero at `radius`,
    // measured to the body's nearest point (a radius of zero or less means no fall-off). The
    // direction runs from the centre moved down by `upwards_modifier` to the centre of mass.
    void add_explosion_force(float power, Vec3 centre, float radius, float upwards_modifier = 0,
                             ForceMode mode = ForceMode::Force);

    void sleep();
    void wake_up();
    bool is_sleeping() const;

protected:
    // Joins and leaves the scene's world (the lifecycle calls them, nobody else).
    void on_enable() override;
    void on_disable() override;

private:
    friend class PhysicsWorld;
    friend struct physics_detail::WorldImpl;
    void changed();

    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angular_drag_ = 0.05f;
    bool use_gravity_ = true;
    bool is_kinematic_ = false;
    RigidbodyInterpolation interpolation_ = RigidbodyInterpolation::None;
    // Values kept while the body is out of the world.
    Vec3 velocity_{0, 0, 0};
    Vec3 angular_velocity_{0, 0, 0};
    physics_detail::BodyProxy* proxy_ = nullptr;
};

// ---- the world ---------------------------------------------------------------------------------------

class PhysicsWorld : public SceneSystem {
public:
    // Made by the scene on first use (the first collider or body enabled, or the first query).
    explicit PhysicsWorld(Scene& scene);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The world of the engine's active scene.
    static PhysicsWorld& active();

    int order() const override { return -100; }

    Vec3 gravity() const;
    void set_gravity(Vec3 g);
    Scene& scene() const { return scene_; }

    // Queries: any time, also inside contact callbacks; they see every transform change made
    // before the call.
    std::optional<RaycastHit> raycast(Vec3 origin, Vec3 direction, float max_distance = kPhysicsInfinity,
                                      uint32_t mask = Layers::kDefaultRaycastMask,
                                      QueryTriggers triggers = QueryTriggers::Ignore);
    // Every collider along the ray, one hit each (its nearest), nearest first.
    std::vector<RaycastHit> raycast_all(Vec3 origin, Vec3 direction, float max_distance = kPhysicsInfinity,
                                        uint32_t mask = Layers::kDefaultRaycastMask,
                                        QueryTriggers triggers = QueryTriggers::Ignore);
    // Colliders touching or inside the sphere, in creation order.
    std::vector<Collider*> sphere_overlap(Vec3 center, float radius,
                                          uint32_t mask = Layers::kDefaultRaycastMask,
                                          QueryTriggers triggers = QueryTriggers::Ignore);
    std::vector<Collider*> box_overlap(Vec3 center, Vec3 half_extents, Quat rotation = Quat(1, 0, 0, 0),
                                       uint32_t mask = Layers::kDefaultRaycastMask,
                                       QueryTriggers triggers = QueryTriggers::Ignore);
    std::optional<RaycastHit> sphere_cast(Vec3 origin, float radius, Vec3 direction,
                                          float max_distance = kPhysicsInfinity,
                                          uint32_t mask = Layers::kDefaultRaycastMask,
                                          QueryTriggers triggers = QueryTriggers::Ignore);
    std::vector<RaycastHit> sphere_cast_all(Vec3 origin, float radius, Vec3 direction,
                                            float max_distance = kPhysicsInfinity,
                                            uint32_t mask = Layers::kDefaultRaycastMask,
                                            QueryTriggers triggers = QueryTriggers::Ignore);
    std::optional<RaycastHit> box_cast(Vec3 center, Vec3 half_extents, Vec3 direction,
                                       Quat rotation = Quat(1, 0, 0, 0),
                                       float max_distance = kPhysicsInfinity,
                                       uint32_t mask = Layers::kDefaultRaycastMask,
                                       QueryTriggers triggers = QueryTriggers::Ignore);

    // ---- queries that share their work (for crowds that look around often) ----
    // For each sphere about `center`, what sphere_overlap(center, radius, mask, triggers) would
    // give, in the same order; one walk over the world answers them all.
    std::vector<std::vector<Collider*>> sphere_overlaps(Vec3 center, std::span<const OverlapSphere> spheres);
    // The nearest hit raycast() would give if `ignore` and everything below it had no colliders.
    std::optional<RaycastHit> raycast_ignoring(const GameObject& ignore, Vec3 origin, Vec3 direction,
                                               float max_distance = kPhysicsInfinity,
                                               uint32_t mask = Layers::kDefaultRaycastMask,
                                               QueryTriggers triggers = QueryTriggers::Ignore);

    // Registered colliders and bodies, for tools and tests.
    std::vector<Collider*> colliders() const;
    int body_count() const;
    int step_count() const;

private:
    // The frame loop steps the world; the physics components register with it.
    friend class Collider;
    friend class Rigidbody;
    friend struct physics_detail::WorldImpl;

    // Exactly one simulation step of dt, then contact callbacks (inside a fixed step).
    void fixed_step(float dt) override;
    // Brings the simulation up to date with transforms, shapes and body settings. Queries and
    // steps call it; it is cheap when nothing changed.
    void sync();

    void add_collider(Collider& c);
    void remove_collider(Collider& c);
    void add_body(Rigidbody& rb);
    void remove_body(Rigidbody& rb);
    void collider_changed(Collider& c);
    void body_changed(Rigidbody& rb);
    physics_detail::WorldImpl& impl() { return *impl_; }

    Scene& scene_;
    std::unique_ptr<physics_detail::WorldImpl> impl_;
};

// The same queries on the active scene's world.
struct Physics {
    static std::optional<RaycastHit> raycast(Vec3 origin, Vec3 direction,
                                             float max_distance = kPhysicsInfinity,
                                             uint32_t mask = Layers::kDefaultRaycastMask,
                                             QueryTriggers triggers = QueryTriggers::Ignore) {
        return PhysicsWorld::active().raycast(origin, direction, max_distance, mask, triggers);
    }
    static std::vector<RaycastHit> raycast_all(Vec3 origin, Vec3 direction,
                                               float max_distance = kPhysicsInfinity,
                                               uint32_t mask = Layers::kDefaultRaycastMask,
                                               QueryTriggers triggers = QueryTriggers::Ignore) {
        return PhysicsWorld::active().raycast_all(origin, direction, max_distance, mask, triggers);
    }
    static std::vector<Collider*> sphere_overlap(Vec3 center, float radius,
                                                 uint32_t mask = Layers::kDefaultRaycastMask,
                                                 QueryTriggers triggers = QueryTriggers::Ignore) {
        return PhysicsWorld::active().sphere_overlap(center, radius, mask, triggers);
    }
    static std::vector<Collider*> box_overlap(Vec3 center, Vec3 half_extents,
                                              Quat rotation = Quat(1, 0, 0, 0),
                                              uint32_t mask = Layers::kDefaultRaycastMask,
                                              QueryTriggers triggers = QueryTriggers::Ignore) {
        return PhysicsWorld::active().box_overlap(center, half_extents, rotation, mask, triggers);
    }
    static std::optional<RaycastHit> sphere_cast(Vec3 origin, float radius, Vec3 direction,
                                                 float max_distance = kPhysicsInfinity,
                                                 uint32_t mask = Layers::kDefaultRaycastMask,
                                                 QueryTriggers triggers = QueryTriggers::Ignore) {
        return PhysicsWorld::active().sphere_cast(origin, radius, direction, max_distance, mask, triggers);
    }
    static std::vector<RaycastHit> sphere_cast_all(Vec3 origin, float radius, Vec3 direction,
                                                   float max_distance = kPhysicsInfinity,
                                                   uint32_t mask = Layers::kDefaultRaycastMask,
                                                   QueryTriggers triggers = QueryTriggers::Ignore) {
        return PhysicsWorld::active().sphere_cast_all(origin, radius, direction, max_distance, mask,
                                                      triggers);
    }
    static std::optional<RaycastHit> box_cast(Vec3 center, Vec3 half_extents, Vec3 direction,
                                              Quat rotation = Quat(1, 0, 0, 0),
                                              float max_distance = kPhysicsInfinity,
                                              uint32_t mask = Layers::kDefaultRaycastMask,
                                              QueryTriggers triggers = QueryTriggers::Ignore) {
        return PhysicsWorld::active().box_cast(center, half_extents, direction, rotation, max_distance, mask,
                                               triggers);
    }
    static std::vector<std::vector<Collider*>> sphere_overlaps(Vec3 center,
                                                               std::span<const OverlapSphere> spheres) {
        return PhysicsWorld::active().sphere_overlaps(center, spheres);
    }
    static std::optional<RaycastHit> raycast_ignoring(const GameObject& ignore, Vec3 origin, Vec3 direction,
                                                      float max_distance = kPhysicsInfinity,
                                                      uint32_t mask = Layers::kDefaultRaycastMask,
                                                      QueryTriggers triggers = QueryTriggers::Ignore) {
        return PhysicsWorld::active().raycast_ignoring(ignore, origin, direction, max_distance, mask,
                                                       triggers);
    }
    static Vec3 gravity() { return PhysicsWorld::active().gravity(); }
    static void set_gravity(Vec3 g) { PhysicsWorld::active().set_gravity(g); }
};

}  // namespace fps
