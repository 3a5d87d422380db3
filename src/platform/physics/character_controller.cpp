// The character controller's sweep-and-slide solver on Bullet's convex sweeps.

#include "platform/physics/character_controller.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/physics/physics_internal.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace fps {

using namespace physics_detail;

// These pointers reach the members directly, so a value written through them skips the setters and
// their mark_shape_changed(). The results of a move (flags_, velocity_, fall_speed_) are not
// listed.
void CharacterController::reflect(TypeBuilder<CharacterController>& t) {
    t.field("center", &CharacterController::center_);
    t.field("radius", &CharacterController::radius_);
    t.field("height", &CharacterController::height_);
    t.field("step_offset", &CharacterController::step_offset_);
    t.field("slope_limit", &CharacterController::slope_limit_);
    t.field("skin_width", &CharacterController::skin_width_);
    t.field("min_move_distance", &CharacterController::min_move_distance_);
}
FPS_REGISTER_COMPONENT(CharacterController)

void CharacterController::set_height(float h) {
    height_ = h;
    mark_shape_changed();
}
void CharacterController::set_radius(float r) {
    radius_ = r;
    mark_shape_changed();
}
void CharacterController::set_center(Vec3 c) {
    center_ = c;
    mark_shape_changed();
}

bool CharacterController::shape_spec(ShapeSpec& spec, std::string& why) const {
    // The isfinite test is needed because a NaN radius would pass the `<= 0` comparison.
    if (!std::isfinite(radius_) || radius_ <= 0) {
        why = fmt::format("controller radius {} must be positive", radius_);
        return false;
    }
    // Zero is accepted here: world_height() raises any height below two radii, which leaves a
    // sphere.
    if (!std::isfinite(height_) || height_ < 0) {
        why = fmt::format("controller height {} must not be negative", height_);
        return false;
    }
    if (!is_finite(center_)) {
        why = "controller center is not a number";
        return false;
    }
    spec.kind = ShapeKind::Capsule;
    spec.center = center_;
    spec.radius = radius_;
    spec.height = height_;
    spec.upright = true;
    return true;
}

// Scales, then rotates, then translates, the same order move() uses for its offset. Center (0, 1,
// 0) on an unrotated object at y = 3 with scale 2 gives y = 5.
Vec3 CharacterController::world_center() const {
    const GameObject& o = game_object();
    return o.position() + o.rotation() * (center_ * o.lossy_scale());
}

// Takes the larger horizontal scale so the capsule stays round; abs() copes with mirrored objects.
// Radius 0.5 under scale (1, 3, 2) becomes 1.0.
float CharacterController::world_radius() const {
    Vec3 s = glm::abs(game_object().lossy_scale());
    return radius_ * std::max(s.x, s.z);
}

float CharacterController::world_height() const {
    return std::max(height_ * std::fabs(game_object().lossy_scale().y), 2 * world_radius());
}

// The y of a unit normal is the cosine of the slope's angle. With a limit of 45 degrees the
// threshold is about 0.707: a 30 degree slope (0.866) passes and a 60 degree one (0.5) does not.
// The small tolerance lets a slope exactly at the limit pass.
bool CharacterController::can_walk_on(Vec3 normal) const {
    float limit = std::clamp(slope_limit_, 0.0f, 90.0f) * 3.14159265f / 180.0f;
    return normal.y >= std::cos(limit) - 1e-4f;
}

namespace {

// The distance is in metres along the sweep, not Bullet's 0..1 fraction; normal and point are in
// world space.
struct SweepHit {
    float distance = 0;
    Vec3 normal{0};
    Vec3 point{0};
};

// Sweeps the controller's capsule; ignores the controller, its own hierarchy, triggers, layers
// the controller's layer does not meet, and surfaces it is moving away from.
class ControllerSweep final : public FilteredCallback<btCollisionWorld::ConvexResultCallback> {
public:
    ControllerSweep(const WorldImpl& w, const QueryFilter& f, Vec3 dir)
        : FilteredCallback(f), w_(w), dir_(dir) {}
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normal_in_world) override {
        // Several colliders can share one compound body, so the part index is needed to tell which
        // one was hit. Shapes without parts carry no shape info, hence -1.
        const ColliderProxy* c = w_.collider_of(
            r.m_hitCollisionObject, r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1);
        // Returning the unchanged fraction discards this hit without shortening the sweep, so an
        // obstacle behind an ignored collider is still found.
        if (!c || !filter.accepts(*c)) return m_closestHitFraction;
        btVector3 n = normal_in_world
                          ? r.m_hitNormalLocal
                          : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        Vec3 normal = normalized(from_bt(n));
        // Bullet's sweep normal faces the swept shape; a touching surface we leave is no obstacle.
        if (glm::dot(normal, dir_) >= -1e-4f) return m_closestHitFraction;
        if (r.m_hitFraction < m_closestHitFraction) {
            m_closestHitFraction = r.m_hitFraction;
            hit = true;
            normal_ = normal;
            // Despite its name, Bullet gives this point in world space for convex sweeps.
            point_ = from_bt(r.m_hitPointLocal);
        }
        return m_closestHitFraction;
    }
    bool hit = false;
    Vec3 normal_{0}, point_{0};

private:
    const WorldImpl& w_;
    Vec3 dir_;
};

// Keeps only the deepest contact of a contactTest; `push` is the unit direction that takes the
// controller out of it.
class ControllerOverlap final : public FilteredCallback<btCollisionWorld::ContactResultCallback> {
public:
    ControllerOverlap(const WorldImpl& w, const QueryFilter& f, const btCollisionObject* self)
        : FilteredCallback(f), w_(w), self_(self) {}
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int i0,
                             const btCollisionObjectWrapper* w1, int, int i1) override {
        // Bullet may report the pair in either order, so the other object, its part index and the
        // sign of the normal all depend on which side is the controller.
        bool self_first = w0->getCollisionObject() == self_;
        const btCollisionObject* other = self_first ? w1->getCollisionObject() : w0->getCollisionObject();
        const ColliderProxy* c = w_.collider_of(other, self_first ? i1 : i0);
        if (!c || !filter.accepts(*c)) return 0;
        // Bullet's distance is negative for an overlap: -0.03 is a depth of 0.03. Contacts that
        // are merely close give a negative depth and fail the next test.
        float depth = -cp.getDistance();
        if (depth <= deepest) return 0;
        deepest = depth;
        // Bullet's normal points from the second object towards the first.
        Vec3 n = from_bt(cp.m_normalWorldOnB);
        push = self_first ? n : -n;
        return 0;
    }
    float deepest = 0;
    Vec3 push{0};

private:
    const WorldImpl& w_;
    const btCollisionObject* self_;
};

class ControllerRay final : public FilteredCallback<btCollisionWorld::RayResultCallback> {
public:
    ControllerRay(const WorldImpl& w, const QueryFilter& f) : FilteredCallback(f), w_(w) {}
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normal_in_world) override {
        const ColliderProxy* c = w_.collider_of(
            r.m_collisionObject, r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1);
        if (!c || !filter.accepts(*c)) return m_closestHitFraction;
        btVector3 n = normal_in_world
                          ? r.m_hitNormalLocal
                          : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        m_closestHitFraction = r.m_hitFraction;
        // hasHit() tests this pointer; without it stands_on_edge() would see a miss every time.
        m_collisionObject = r.m_collisionObject;
        normal = normalized(from_bt(n));
        // Only the slant matters to can_walk_on(), so a normal reported as pointing down is turned
        // up.
        if (normal.y < 0) normal = -normal;
        return m_closestHitFraction;
    }
    Vec3 normal{0};

private:
    const WorldImpl& w_;
};

// Working state of a single move(). Positions here are capsule centres, not object positions.
// move() fills it by aggregate initialization, so the order of the fields matters.
struct Solver {
    WorldImpl& w;
    ColliderProxy& p;
    const CharacterController& cc;
    QueryFilter filter;
    float skin;

    btTransform at(Vec3 pos) const { return btTransform(btQuaternion::getIdentity(), to_bt(pos)); }

    bool sweep(Vec3 from, Vec3 dir, float length, SweepHit& out) {
        // The negated comparison also refuses a NaN length.
        if (!(length > 1e-6f)) return false;  // Bullet asserts on sweeps that go nowhere
        ControllerSweep cb(w, filter, dir);
        auto* shape = static_cast<const btConvexShape*>(p.shape.get());
        w.world.convexSweepTest(shape, at(from), at(from + dir * length), cb, 0);
        if (!cb.hit) return false;
        out.distance = cb.m_closestHitFraction * length;
        out.normal = cb.normal_;
        out.point = cb.point_;
        return true;
    }

    // A capsule resting on an edge touches it with a slanted normal; what counts is the surface
    // just past the contact point, away from the capsule's axis.
    bool stands_on_edge(const SweepHit& h, Vec3 center) {
        // Horizontal direction from the capsule's axis to the contact. It becomes zero when the
        // contact is right under the axis, and the ray then goes straight down through the
        // contact.
        Vec3 out(h.point.x - center.x, 0, h.point.z - center.z);
        float l = glm::length(out);
        out = l > 1e-5f ? out / l : Vec3(0);
        // Starts 2 cm beyond the contact and 5 cm above it; the 10 cm ray therefore finds surfaces
        // up to 5 cm higher or lower than the contact.
        Vec3 from = h.point + out * 0.02f + Vec3(0, 0.05f, 0);
        ControllerRay cb(w, filter);
        w.world.rayTest(to_bt(from), to_bt(from - Vec3(0, 0.1f, 0)), cb);
        return cb.hasHit() && cc.can_walk_on(cb.normal);
    }

    // Pushes the capsule out of whatever it overlaps (after a height change, or when something
    // moved into it).
    void recover(Vec3& pos) {
        // Each round resolves only the deepest overlap, so a corner takes several; after four the
        // capsule stays where it got to.
        for (int i = 0; i < 4; ++i) {
            // contactTest reads the object's own transform, so it has to follow `pos` in each
            // round. move() sets the final transform at its end.
            p.own->setWorldTransform(at(pos));
            ControllerOverlap cb(w, filter, p.own.get());
            w.world.contactTest(p.own.get(), cb);
            if (cb.deepest <= 1e-4f) break;
            pos += cb.push * (cb.deepest + skin);
        }
    }

    // The pass decides what a hit means: a slope or wall when going sideways, a ceiling when going
    // up, ground or a steep face when going down.
    enum class Pass { Side, Up, Down };

    // `foot` is the ground level the step offset counts from; without ground under the feet
    // (foot = NaN) every sideways contact is a wall.
    Vec3 slide(Vec3 pos, Vec3 delta, Pass pass, float foot, uint32_t& flags) {
        Vec3 remaining = delta;
        Vec3 prev_normal(0);
        bool have_prev = false;
        // Each round handles one surface; motion left over after five is dropped.
        for (int it = 0; it < 5; ++it) {
            float len = glm::length(remaining);
            if (len < 1e-6f) break;
            Vec3 dir = remaining / len;
            SweepHit h;
            // Looks one skin further than the motion, so a surface just past the goal still gets
            // its gap.
            if (!sweep(pos, dir, len + skin, h)) {
                pos += remaining;
                break;
            }
            Vec3 n = h.normal;
            // Keep `skin` between the capsule and the surface, measured along the surface normal.
            float facing = std::max(-glm::dot(dir, n), 0.05f);
            // Head on, a hit at 0.5 with skin 0.08 allows 0.42 of travel; at 60 degrees to the
            // normal `facing` is 0.5 and 0.34 remains. The lower bound of 0 keeps a capsule
            // already inside the skin from moving backwards.
            float travel = std::clamp(h.distance - skin / facing, 0.0f, len);
            pos += dir * travel;
            remaining -= dir * travel;
            if (pass == Pass::Side) {
                // A walkable contact keeps its slanted normal, so the slide below carries the
                // capsule up the slope.
                bool walkable =
                    !std::isnan(foot) && cc.can_walk_on(n) && h.point.y - foot <= cc.step_offset() + 1e-3f;
                if (!walkable) {
                    flags |= n.y < -0.5f ? kCollisionAbove : kCollisionSides;
                    // Too steep, or an edge above the step: a wall, whatever its slant.
                    n.y = 0;
                    float l = glm::length(n);
                    // A nearly vertical normal leaves no sideways direction to slide along, so the
                    // pass ends.
                    if (l < 1e-4f) break;
                    n /= l;
                }
            } else if (pass == Pass::Down) {
                bool edge_ok = std::isnan(foot) || h.point.y - foot <= cc.step_offset() + 1e-3f;
                // Stopping on walkable ground, instead of sliding on, keeps the capsule from
                // creeping down gentle slopes.
                if (cc.can_walk_on(n) || (edge_ok && stands_on_edge(h, pos))) {
                    flags |= kCollisionBelow;
                    break;
                }
                flags |= kCollisionSides;
            } else {
                flags |= kCollisionAbove;
            }
            // Removes the part that runs into the surface: (1, 0, -1) against normal (0, 0, 1)
            // leaves (1, 0, 0).
            remaining -= n * glm::dot(remaining, n);
            if (have_prev && glm::dot(remaining, prev_normal) < 0) {
                // In a crease between two surfaces: go along the crease, or stop.
                Vec3 crease = glm::cross(prev_normal, n);
                float cl = glm::length(crease);
                if (cl < 1e-4f) break;
                crease /= cl;
                remaining = crease * glm::dot(remaining, crease);
            }
            // Sliding must not turn the capsule against the requested motion; this ends the pass
            // in tight corners.
            if (glm::dot(remaining, delta) <= 0) break;
            prev_normal = n;
            have_prev = true;
        }
        return pos;
    }

    // Distance down to walkable ground within twice the skin width, or -1.
    float ground_gap(Vec3 pos) {
        SweepHit h;
        // The reach is a little over two skins, 0.161 for a skin of 0.08, so a capsule hovering
        // one skin up still finds its ground.
        if (!sweep(pos, Vec3(0, -1, 0), skin * 2 + 1e-3f, h)) return -1;
        if (!cc.can_walk_on(h.normal) && !stands_on_edge(h, pos - Vec3(0, h.distance, 0))) return -1;
        return h.distance;
    }
    // A gap of 0 is valid contact; only -1 means no ground.
    bool ground_below(Vec3 pos) { return ground_gap(pos) >= 0; }
};

}  // namespace

uint32_t CharacterController::move(Vec3 motion) {
    WorldImpl* w = WorldImpl::world_of(*this);
    ColliderProxy* p = WorldImpl::proxy_of(*this);
    if (!w || !p) {
        log_error("{}: move called on a controller that is not active", describe());
        return kCollisionNone;
    }
    if (!is_finite(motion)) {
        log_error("{}: move by a motion that is not a number; ignored", describe());
        return flags_;
    }
    w->sync(false);
    // Looked up again so that the pointer and its state are those left by sync().
    p = WorldImpl::proxy_of(*this);
    if (!p || !p->shape_ok || !p->in_world) return flags_ = kCollisionNone;

    GameObject& obj = game_object();
    Pose pose = world_pose(obj);
    // The solver works on the capsule's centre; the same offset is subtracted at the end to place
    // the object.
    Vec3 offset = pose.rotation * (center_ * pose.scale);
    Vec3 start = pose.position + offset;
    float half = p->scaled.half_height + p->scaled.radius;

    // The skin is at least 1 mm, even when skin_width_ is zero.
    Solver s{*w, *p, *this, {}, std::max(skin_width_, 1e-3f)};
    s.filter.mask = layer_mask(p->layer);
    s.filter.triggers = false;
    s.filter.ignore_self = p;
    s.filter.ignore_below = &obj;

    Vec3 pos = start;
    s.recover(pos);
    uint32_t flags = kCollisionNone;
    // Reads the flags of the previous move, so it must come before flags_ is overwritten.
    bool was_grounded = is_grounded();
    // A motion this short is dropped, not saved up; the push from recover() still applies.
    if (glm::length(motion) < min_move_distance_) {
        if (s.ground_below(pos)) flags |= kCollisionBelow;
    } else {
        Vec3 horiz(motion.x, 0, motion.z);
        // Steps are measured from the ground, not from the feet hovering a skin above it.
        float gap = was_grounded ? s.ground_gap(pos) : -1.0f;
        // With the centre at 1.08, half 1.0 and gap 0.08 the foot level is 0. NaN marks a
        // controller that was not grounded or finds no ground.
        float foot = gap >= 0 ? pos.y - half - gap : std::nanf("");
        gap = std::max(gap, 0.0f);
        // Tries the whole move on copies of position and flags, so it can run twice from the same
        // start.
        auto run = [&](bool allow_step) {
            Vec3 q = pos;
            uint32_t f = kCollisionNone;
            float up = 0;
            // The capsule already hovers by `gap`, so a step offset of 0.3 with a gap of 0.08
            // needs a rise of only 0.22.
            float rise = step_offset_ - gap;
            if (allow_step && glm::length(horiz) > 1e-6f && motion.y <= 0 && rise > 0) {
                Vec3 before = q;
                q = s.slide(q, Vec3(0, rise, 0), Solver::Pass::Up, foot, f);
                up = q.y - before.y;
                f &= ~kCollisionAbove;  // a low ceiling only shortens the step
            }
            q = s.slide(q, horiz, Solver::Pass::Side, foot, f);
            if (motion.y > 0) q = s.slide(q, Vec3(0, motion.y, 0), Solver::Pass::Up, foot, f);
            // Takes back the height actually gained, plus any downward motion: 0.22 up and 0.1
            // down make 0.32.
            float down = up + std::max(0.0f, -motion.y);
            if (down > 0) q = s.slide(q, Vec3(0, -down, 0), Solver::Pass::Down, foot, f);
            // Settle onto ground within reach, a skin width above it.
            float g = s.ground_gap(q);
            if (g >= 0) {
                f |= kCollisionBelow;
                // With ground 0.12 below and a skin of 0.08 the capsule drops 0.04. Upward motion
                // is exempt, or a jump would be pulled back down.
                if (motion.y <= 0) q.y -= std::max(0.0f, g - s.skin);
            }
            return std::tuple{q, f, up > 0};
        };
        auto [q, f, stepped] = run(!std::isnan(foot));
        // A step that did not end up higher on the ground must not carry the capsule further
        // than walking without it would: raised, its round bottom reaches past edges it cannot
        // climb.
        bool climbed = q.y > start.y + 1e-3f && (f & kCollisionBelow);
        if (stepped && !climbed) {
            auto [q2, f2, unused] = run(false);
            (void)unused;
            auto flat = [&](Vec3 v) { return glm::length(Vec3(v.x - start.x, 0, v.z - start.z)); };
            // The plain walk replaces the stepped result only if stepping got further
            // horizontally.
            if (flat(q) > flat(q2) + 1e-4f) {
                q = q2;
                f = f2;
            }
        }
        pos = q;
        flags = f;
    }

    obj.set_position(pos - offset);
    float dt = Engine::has_current() ? Engine::current().delta_time() : 0.0f;
    // Measured from `start`, before recover(), so being pushed out of an overlap counts as
    // velocity.
    velocity_ = dt > 0 ? (pos - start) / dt : Vec3(0);
    flags_ = flags;
    // Keep the world's copy where the controller now is, so queries and triggers see it at once.
    p->pose = world_pose(obj);
    p->world = shape_world(p->scaled, p->spec, p->pose);
    p->own->setWorldTransform(p->world);
    // Bullet's broadphase works from this box; left stale, later queries could miss the controller
    // at its new place.
    w->world.updateSingleAabb(p->own.get());
    return flags_;
}

bool CharacterController::simple_move(Vec3 speed) {
    WorldImpl* w = WorldImpl::world_of(*this);
    float dt = Engine::has_current() ? Engine::current().delta_time() : 0.0f;
    if (!w || !WorldImpl::proxy_of(*this)) {
        log_error("{}: simple_move called on a controller that is not active", describe());
        return false;
    }
    // Without elapsed time nothing moves, and the answer comes from the last move.
    if (!(dt > 0)) return is_grounded();
    float g = w->world.getGravity().y();
    // Gravity's y is normally negative, so the speed grows downwards: at -9.81 and dt 0.02 the
    // airborne frames give -0.196, then -0.392. A grounded frame starts from 0 and relies on
    // move() to settle onto the ground.
    fall_speed_ = is_grounded() ? 0.0f : fall_speed_ + g * dt;
    move(Vec3(speed.x * dt, fall_speed_ * dt, speed.z * dt));
    // Landing clears the speed, so the next fall starts from rest.
    if (is_grounded()) fall_speed_ = 0;
    return is_grounded();
}

}  // namespace fps
