#pragma once
// The capsule character controller: a collider that is moved only by move() / simple_move(),
// sweeping and sliding against solid colliders.
//
// The capsule stays upright whatever the object's rotation; `center` is in the object's space.
// move(motion) works in three passes: up by the step offset (when there is sideways motion and
// the motion does not go up), sideways with sliding along what it hits, then down by the step
// plus any downward motion. Surfaces steeper than the slope limit, and edges higher than the
// step offset above the feet, count as walls. The controller keeps `skin_width` away from
// what it touches; ground within the skin counts as touching.
//
// It is a kinematic collider for everyone else: dynamic bodies bump into it, queries see it,
// and it raises trigger callbacks with the triggers it moves into (at the next physics step).
// Its own object's colliders and those below it never block it.

#include "platform/physics/physics.h"

namespace fps {

enum CollisionFlags : uint32_t {
    kCollisionNone = 0,
    kCollisionSides = 1u << 0,
    kCollisionAbove = 1u << 1,
    kCollisionBelow = 1u << 2,
};

class CharacterController : public Collider {
public:
    static void reflect(TypeBuilder<CharacterController>& t);

    float height() const { return height_; }
    void set_height(float h);
    float radius() const { return radius_; }
    void set_radius(float r);
    Vec3 center() const { return center_; }
    void set_center(Vec3 c);
    float step_offset() const { return step_offset_; }
    void set_step_offset(float s) { step_offset_ = s; }
    // Degrees.
    float slope_limit() const { return slope_limit_; }
    void set_slope_limit(float deg) { slope_limit_ = deg; }
    float skin_width() const { return skin_width_; }
    void set_skin_width(float s) { skin_width_ = s; }
    float min_move_distance() const { return min_move_distance_; }
    void set_min_move_distance(float d) { min_move_distance_ = d; }

    // Moves by `motion` (world space, metres) at once and returns the collision flags of this
    // move. Needs the controller to be in the world.
    uint32_t move(Vec3 motion);
    // Moves horizontally at `speed` (metres per second; y is ignored) for this frame's delta
    // time, adding gravity while not grounded. Returns is_grounded().
    bool simple_move(Vec3 speed);

    // Touched ground during the last move.
    bool is_grounded() const { return (flags_ & kCollisionBelow) != 0; }
    uint32_t collision_flags() const { return flags_; }
    // What the last move achieved, per second of the delta time it ran in.
    Vec3 velocity() const { return velocity_; }

    // World-space centre of the capsule.
    Vec3 world_center() const;
    // Height and radius after the object's scale.
    float world_height() const;
    float world_radius() const;

    // A surface with this normal is within the slope limit.
    bool can_walk_on(Vec3 normal) const;

private:
    bool shape_spec(physics_detail::ShapeSpec& spec, std::string& why) const override;

    float height_ = 2.0f;
    float radius_ = 0.5f;
    Vec3 center_{0, 0, 0};
    float step_offset_ = 0.3f;
    float slope_limit_ = 45.0f;
    float skin_width_ = 0.08f;
    float min_move_distance_ = 0.001f;

    uint32_t flags_ = kCollisionNone;
    Vec3 velocity_{0, 0, 0};
    float fall_speed_ = 0.0f;  // simple_move's accumulated gravity
};

}  // namespace fps
