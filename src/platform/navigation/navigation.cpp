/*
 * Keeps a scene's walking mesh current and moves the registered agents along precomputed paths on
 * it, or in straight lines where no mesh is near. Each frame's advance first brings the mesh up to
 * date, then steps the agents, and a step syncs with the world, picks a speed, walks the path and
 * writes the object's transform. Two records tie the halves together: the generation counter tells
 * an agent its mesh was replaced, and the position it last wrote tells it that other code moved
 * the object. Either one makes the agent place itself again and plan anew before it moves.
 */
#include "platform/navigation/navigation.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace fps {

namespace {

// Distances below this count as "there": well under a millimetre, well above float noise on
// paths of a few hundred metres.
constexpr float kArriveEpsilon = 1e-4f;
// How far from the mesh a destination may lie and still be projected onto it.
constexpr float kFarReach = 50.0f;

float length_sq(Vec3 v) {
    return glm::dot(v, v);
}

}  // namespace

// ---- NavMeshStatic ------------------------------------------------------------------------------

void NavMeshStatic::reflect(TypeBuilder<NavMeshStatic>&) {}
FPS_REGISTER_COMPONENT(NavMeshStatic)

void NavMeshStatic::on_enable() {
    // With no Navigation in the scene there is no mesh to go stale, so the switch needs no record.
    if (Navigation* nav = scene().find_system<Navigation>()) nav->marker_switched();
}

void NavMeshStatic::on_disable() {
    if (Navigation* nav = scene().find_system<Navigation>()) nav->marker_switched();
}

// ---- Navigation ---------------------------------------------------------------------------------

Navigation::Navigation(Scene& scene) : scene_(scene), settings_(project_settings().navigation) {}

Navigation::~Navigation() = default;

void Navigation::advance(float scaled_dt, float) {
    // With time standing still or no agents registered, a due rebuild is left for a later frame or
    // query.
    if (scaled_dt <= 0 || agents_.empty()) return;
    ensure_built();
    for (size_t i = 0; i < agents_.size(); ++i) agents_[i]->step(*this, scaled_dt);
}

namespace {

// Part of the key for reusing meshes: a setting that affects the build but is not compared here
// would let a mesh made for a different agent be handed out.
bool same_settings(const NavAgentSettings& a, const NavAgentSettings& b) {
    return a.agent_radius == b.agent_radius && a.agent_height == b.agent_height &&
           a.max_climb == b.max_climb && a.max_slope == b.max_slope && a.cell_size == b.cell_size &&
           a.cell_height == b.cell_height;
}

// Scenes are loaded again and again (a restart, the next attempt, every test of a level) from
// the same geometry; building gives the same mesh each time, so recent meshes are kept.
struct BuiltMesh {
    std::vector<Vec3> vertices;
    std::vector<int> triangles;
    NavAgentSettings settings;
    // Shared with the scenes using it, so dropping this entry leaves their mesh alive.
    std::shared_ptr<const NavMeshData> mesh;
};
constexpr size_t kKeptMeshes = 4;

// One list for the whole process, most recently used first, which is how a reloaded scene finds
// the mesh its predecessor built.
std::vector<BuiltMesh>& built_meshes() {
    static std::vector<BuiltMesh> kept;
    return kept;
}

}  // namespace

bool Navigation::build_from_triangles(const std::vector<Vec3>& vertices, const std::vector<int>& triangles) {
    // Cleared so that marker_switched leaves this mesh alone; otherwise a door switching would
    // replace it with one made from the scene.
    from_scene_ = false;
    return make_mesh(vertices, triangles);
}

bool Navigation::make_mesh(const std::vector<Vec3>& vertices, const std::vector<int>& triangles) {
    // Set before the outcome is known, so a failed build is not tried again at each step. The
    // generation also goes up on failure or reuse, since agents must find their footing again
    // either way.
    attempted_ = true;
    stale_ = false;
    ++generation_;
    auto& kept = built_meshes();
    for (size_t i = 0; i < kept.size(); ++i) {
        // The size test must come before std::equal, which reads as many kept vertices as there
        // are new ones. Corners are compared bit by bit, so 0 and -0 differ and merely cost a
        // rebuild.
        if (!same_settings(kept[i].settings, settings_) || kept[i].triangles != triangles ||
            kept[i].vertices.size() != vertices.size() ||
            !std::equal(vertices.begin(), vertices.end(), kept[i].vertices.begin(),
                        [](Vec3 a, Vec3 b) { return std::memcmp(&a, &b, sizeof(Vec3)) == 0; }))
            continue;
        mesh_ = kept[i].mesh;
        // Moves the hit to the front and shifts the ones before it back: with A, B, C kept and a
        // hit on C, the order becomes C, A, B.
        std::rotate(kept.begin(), kept.begin() + static_cast<std::ptrdiff_t>(i),
                    kept.begin() + static_cast<std::ptrdiff_t>(i) + 1);
        return true;
    }

    std::string error;
    int skipped = 0;
    mesh_ = NavMeshData::build(vertices, triangles, settings_, error, skipped);
    if (skipped > 0)
        log_warning(
            "navigation mesh of scene '{}': {} triangles left out (indices out of range or corners not "
            "finite)",
            scene_.name(), skipped);
    if (!error.empty()) {
        log_error(
            "navigation mesh of scene '{}' could not be built: {}; agents fly straight to their destinations",
            scene_.name(), error);
    } else if (mesh_) {
        const NavMeshStats& st = mesh_->stats();
        log_info("navigation mesh of scene '{}': {} polygons in {} tiles from {} triangles ({:.0f} ms)",
                 scene_.name(), st.polygons, st.tiles, st.triangles_in, st.build_ms);
        // A mesh with triangles left out is not kept, so loading the same geometry again repeats
        // the warning. When a fifth mesh comes in, the one unused for longest drops off the end.
        if (skipped == 0) {
            kept.insert(kept.begin(), BuiltMesh{vertices, triangles, settings_, mesh_});
            if (kept.size() > kKeptMeshes) kept.pop_back();
        }
    }
    return mesh_ != nullptr;
}

void Navigation::clear() {
    // Counts as an attempt, so ensure_built does not bring the mesh straight back, and the new
    // generation makes agents notice that it is gone.
    attempted_ = true;
    from_scene_ = false;
    stale_ = false;
    ++generation_;
    mesh_.reset();
}

void Navigation::ensure_built() {
    if (!attempted_ || stale_) build();
}

void Navigation::marker_switched() {
    // A mesh made from the scene no longer shows it; one set from triangles or cleared stays.
    if (attempted_ && from_scene_) stale_ = true;
}

// The floors keep small agents from missing the mesh by a hair: radius 0.2 and height 0.8 give
// (0.5, 1, 0.5), while radius 0.5 and height 2 give (1, 2, 1).
Vec3 Navigation::near_extents() const {
    const float across = std::max(settings_.agent_radius * 2.0f, 0.5f);
    const float up = std::max(settings_.agent_height, 1.0f);
    return Vec3(across, up, across);
}

bool Navigation::nearest_point(Vec3 p, float max_distance, Vec3& out) {
    ensure_built();
    NavPoint np;
    // On a negative or non-finite distance, or when nothing is found, `out` keeps its old value.
    if (!mesh_ || !std::isfinite(max_distance) || max_distance < 0 ||
        !mesh_->nearest(p, Vec3(max_distance, max_distance, max_distance), np))
        return false;
    out = np.position;
    return true;
}

NavPathStatus Navigation::find_path(Vec3 from, Vec3 to, std::vector<Vec3>& corners) {
    ensure_built();
    corners.clear();
    NavPoint a, b;
    if (!mesh_ || !mesh_->nearest(from, near_extents(), a) || !mesh_->nearest(to, near_extents(), b))
        return NavPathStatus::None;
    return mesh_->find_path(a, b, corners, false);
}

void Navigation::add_agent(NavMeshAgent& agent) {
    if (std::find(agents_.begin(), agents_.end(), &agent) != agents_.end()) return;
    // Keeps the list sorted however agents are enabled: adding number 3 to 1, 4 gives 1, 3, 4, and
    // an agent enabled again returns to its old place in the order.
    auto at = std::upper_bound(agents_.begin(), agents_.end(), &agent,
                               [](const NavMeshAgent* a, const NavMeshAgent* b) {
                                   return a->creation_number() < b->creation_number();
                               });
    agents_.insert(at, &agent);
}

void Navigation::remove_agent(NavMeshAgent& agent) {
    agents_.erase(std::remove(agents_.begin(), agents_.end(), &agent), agents_.end());
}

// ---- NavMeshAgent -------------------------------------------------------------------------------

void NavMeshAgent::reflect(TypeBuilder<NavMeshAgent>& t) {
    // These bind the members themselves, not the setters, so a negative value can arrive without
    // being clamped; step and turn_towards therefore clamp again where they use them.
    t.field("speed", &NavMeshAgent::speed_);
    t.field("angular_speed", &NavMeshAgent::angular_speed_);
    t.field("acceleration", &NavMeshAgent::acceleration_);
    t.field("stopping_distance", &NavMeshAgent::stopping_distance_);
    t.field("auto_braking", &NavMeshAgent::auto_braking_);
    t.field("base_offset", &NavMeshAgent::base_offset_);
}
FPS_REGISTER_COMPONENT(NavMeshAgent)

void NavMeshAgent::on_enable() {
    scene().system<Navigation>().add_agent(*this);
    // Wherever the object is now, the agent finds its footing again on its next step.
    placed_ = false;
}

void NavMeshAgent::on_disable() {
    // The destination and path are kept, so once enabled again the agent is placed afresh and
    // plans to the same goal.
    if (Navigation* nav = scene().find_system<Navigation>()) nav->remove_agent(*this);
    velocity_ = Vec3(0);
    current_speed_ = 0;
}

// Returns true when the value must be dropped. The warning flag is shared by all the callers, so
// an agent logs its first bad value and stays silent about later ones, whichever setter they
// reach.
bool NavMeshAgent::report_bad(float v, const char* what) {
    if (std::isfinite(v)) return false;
    if (!warned_bad_value_) log_error("{}: {} set to {}; the value is ignored", describe(), what, v);
    warned_bad_value_ = true;
    return true;
}

void NavMeshAgent::set_speed(float v) {
    if (!report_bad(v, "speed")) speed_ = std::max(v, 0.0f);
}
void NavMeshAgent::set_acceleration(float v) {
    if (!report_bad(v, "acceleration")) acceleration_ = std::max(v, 0.0f);
}
void NavMeshAgent::set_angular_speed(float v) {
    if (!report_bad(v, "angular speed")) angular_speed_ = std::max(v, 0.0f);
}
void NavMeshAgent::set_stopping_distance(float v) {
    if (!report_bad(v, "stopping distance")) stopping_distance_ = std::max(v, 0.0f);
}
void NavMeshAgent::set_base_offset(float v) {
    if (!report_bad(v, "base offset")) base_offset_ = v;
}

void NavMeshAgent::set_is_stopped(bool v) {
    stopped_ = v;
    if (v) {
        velocity_ = Vec3(0);
        current_speed_ = 0;
    }
}

void NavMeshAgent::set_velocity(Vec3 v) {
    if (!is_finite(v)) {
        // NAN stands in for the whole vector here, just to trigger the report.
        report_bad(NAN, "velocity");
        return;
    }
    velocity_ = v;
    // Steps use this length and not the direction: (3, 0, 4) sets a speed of 5 along the path, and
    // the next step overwrites velocity_ with the real motion.
    current_speed_ = glm::length(v);
}

void NavMeshAgent::place(Navigation& nav, Vec3 feet) {
    nav.ensure_built();
    // Read after ensure_built, which may raise the generation; an older number would make the next
    // sync place the agent a second time.
    mesh_generation_ = nav.generation();
    placed_ = true;
    walking_ = nav.mesh() && nav.mesh()->nearest(feet, nav.near_extents(), footing_);
    // A walker stands on the mesh surface; the object follows on its first move.
    feet_ = walking_ ? footing_.position : feet;
    // The object has not been moved yet, so its present position is recorded, not the feet.
    written_ = game_object().position();
}

void NavMeshAgent::sync(Navigation& nav) {
    const Vec3 now = game_object().position();
    // Shifts up to 0.1 mm are taken as rounding, not as a move by other code.
    const bool moved = placed_ && length_sq(now - written_) > kArriveEpsilon * kArriveEpsilon;
    if (placed_ && !moved && mesh_generation_ == nav.generation()) return;
    if (placed_ && !moved) {
        // The mesh was built again under the agent: a walker that still finds the mesh stays
        // exactly where it stands and plans again from there.
        const Vec3 stood = feet_;
        const bool walked = walking_;
        place(nav, feet_);
        // Undoes the snap to the new surface. repath then sees that feet_ differs from the footing
        // and looks up a fresh start point.
        if (walked && walking_) feet_ = stood;
    } else {
        // Other code moved the object (or the agent is new): start from here.
        place(nav, now - pivot_offset());
    }
    if (has_destination_) repath(nav);
}

void NavMeshAgent::repath(Navigation& nav) {
    path_.clear();
    remaining_after_.clear();
    next_ = 0;
    path_status_ = NavPathStatus::None;
    if (!has_destination_) return;

    if (!walking_) {
        // A flier's path is two points and ignores the mesh, so it counts as complete even when a
        // mesh exists elsewhere.
        path_ = {feet_, destination_};
        path_status_ = NavPathStatus::Complete;
    } else {
        const NavMeshData& mesh = *nav.mesh();
        const Vec3 near = nav.near_extents();
        NavPoint start = footing_, goal;
        // Right after placing, the agent still stands where it was put; otherwise find its footing.
        if (start.position != feet_ || mesh_generation_ != nav.generation())
            if (!mesh.nearest(feet_, near, start)) return;  // placed on the mesh, so this does not happen
        bool projected = false;
        if (mesh.nearest(destination_, near, goal)) {
            // Reaching a destination on the mesh re-arms the warning for the next one that is off
            // it.
            warned_off_mesh_ = false;
        } else if (mesh.nearest(destination_, Vec3(kFarReach), goal)) {
            if (!warned_off_mesh_)
                log_warning(
                    "{}: destination ({:.2f}, {:.2f}, {:.2f}) is off the navigation mesh; heading for the "
                    "nearest mesh point ({:.2f}, {:.2f}, {:.2f})",
                    describe(), destination_.x, destination_.y, destination_.z, goal.position.x,
                    goal.position.y, goal.position.z);
            warned_off_mesh_ = true;
            projected = true;
        } else {
            if (!warned_off_mesh_)
                log_warning(
                    "{}: destination ({:.2f}, {:.2f}, {:.2f}) is more than {} m from the navigation mesh; "
                    "the agent stays where it is",
                    describe(), destination_.x, destination_.y, destination_.z, kFarReach);
            warned_off_mesh_ = true;
            // Leaves the path empty, so step halts the agent, but the destination stays and is
            // tried again after a rebuild or a move.
            return;
        }
        std::vector<Vec3> points;
        path_status_ = mesh.find_path(start, goal, points, true);
        if (path_status_ == NavPathStatus::None) return;
        // A full route to the projected point still ends short of the requested one, so
        // path_complete must read false.
        if (projected) path_status_ = NavPathStatus::Partial;
        path_.reserve(points.size() + 1);
        path_.push_back(feet_);
        // Drops points within a micrometre of the previous one, such as a first corner equal to
        // the feet.
        for (const Vec3& p : points)
            if (length_sq(p - path_.back()) > 1e-12f) path_.push_back(p);
    }

    remaining_after_.assign(path_.size(), 0.0f);
    // Sums from the end backwards: points at 0, 3 and 7 m along a line give 7, 4, 0. The path
    // holds at least one point here, so size() - 1 cannot wrap.
    for (size_t i = path_.size() - 1; i-- > 0;)
        remaining_after_[i] = remaining_after_[i + 1] + glm::length(path_[i + 1] - path_[i]);
    // Point 0 is where the agent stands, so it heads for point 1. If all the points coincided,
    // next_ equals the size and the agent has arrived.
    next_ = 1;
}

bool NavMeshAgent::set_destination(Vec3 target) {
    if (!is_finite(target)) {
        report_bad(NAN, "destination");
        return false;
    }
    Navigation& nav = scene().system<Navigation>();
    // Must run before the comparison below: if the object was moved, the path to the old
    // destination is planned again here, so returning early does not keep an outdated one.
    sync(nav);
    if (has_destination_ && length_sq(target - destination_) <= 1e-12f) return has_path();
    destination_ = target;
    has_destination_ = true;
    repath(nav);
    return has_path();
}

void NavMeshAgent::reset_path() {
    has_destination_ = false;
    path_.clear();
    remaining_after_.clear();
    next_ = 0;
    path_status_ = NavPathStatus::None;
    velocity_ = Vec3(0);
    current_speed_ = 0;
}

bool NavMeshAgent::warp(Vec3 position) {
    if (!is_finite(position)) {
        report_bad(NAN, "warp position");
        return false;
    }
    Navigation& nav = scene().system<Navigation>();
    // The position is where the feet go; with a base offset of 1.5 the object's pivot ends 1.5
    // above it.
    place(nav, position);
    velocity_ = Vec3(0);
    current_speed_ = 0;
    // Also updates written_, so the next sync does not mistake the warp for a move by other code.
    write_transform();
    repath(nav);
    return walking_;
}

float NavMeshAgent::remaining_distance() const {
    if (next_ >= path_.size()) return 0.0f;
    return glm::length(path_[next_] - feet_) + remaining_after_[next_];
}

bool NavMeshAgent::has_arrived() const {
    // The path test is needed because remaining_distance also reads 0 without a path.
    return has_path() && remaining_distance() <= stopping_distance_ + kArriveEpsilon;
}

void NavMeshAgent::write_transform() {
    game_object().set_position(feet_ + pivot_offset());
    // Read back, not computed, so rounding on the way through the transform does not look like a
    // move.
    written_ = game_object().position();
}

void NavMeshAgent::turn_towards(Vec3 motion, float dt) {
    motion.y = 0;
    if (length_sq(motion) < 1e-12f) return;
    GameObject& obj = game_object();
    const Quat rot = obj.rotation();
    Vec3 facing = rotate(rot, vec3_forward());
    facing.y = 0;
    // Headings are measured from +z towards +x: motion along +z is 0 degrees, along +x 90.
    const float target = glm::degrees(std::atan2(motion.x, motion.z));
    if (length_sq(facing) < 1e-8f) {
        // Facing straight up or down: there is no heading to turn from.
        obj.set_rotation(angle_axis(target, vec3_up()) * rot);
        return;
    }
    const float current = glm::degrees(std::atan2(facing.x, facing.z));
    // At 120 degrees per second and a step of 0.02 s the object turns at most 2.4 degrees.
    const float max_turn = std::max(angular_speed_, 0.0f) * dt;
    const float turn = std::clamp(delta_angle(current, target), -max_turn, max_turn);
    // Multiplying from the left turns about the world's vertical, so the object's tilt is kept.
    if (turn != 0) obj.set_rotation(angle_axis(turn, vec3_up()) * rot);
}

void NavMeshAgent::step(Navigation& nav, float dt) {
    if (dt <= 0) return;
    sync(nav);
    if (stopped_ || next_ >= path_.size()) {
        velocity_ = Vec3(0);
        current_speed_ = 0;
        return;
    }
    const float stop_at = std::max(stopping_distance_, 0.0f);
    const float to_stop = remaining_distance() - stop_at;
    if (to_stop <= kArriveEpsilon) {
        velocity_ = Vec3(0);
        current_speed_ = 0;
        return;
    }
    // With acceleration 8 and 1 m to go, the braking limit below is sqrt(16) = 4 m/s, so an agent
    // at speed 3.5 starts to slow about 0.77 m before its stopping point.
    const float accel = std::max(acceleration_, 0.0f);
    float desired = std::max(speed_, 0.0f);
    // Braking at the acceleration from this speed ends exactly at the stopping point.
    if (auto_braking_) desired = std::min(desired, std::sqrt(2.0f * accel * to_stop));
    current_speed_ = move_towards(current_speed_, desired, accel * dt);

    float travel = current_speed_ * dt;
    const bool arriving = travel >= to_stop - kArriveEpsilon;
    // Cuts the last move to the distance left, so a fast agent or a long step cannot overshoot.
    if (arriving) travel = to_stop;
    const Vec3 before = feet_;
    // One step may pass several corners: with 0.5 m to travel and a corner 0.2 m ahead, the agent
    // goes 0.3 m into the next leg. The division is sound because len exceeds a positive travel
    // there.
    while (travel > 0 && next_ < path_.size()) {
        const Vec3 leg = path_[next_] - feet_;
        const float len = glm::length(leg);
        if (len <= travel) {
            feet_ = path_[next_];
            travel -= len;
            ++next_;
        } else {
            feet_ += leg * (travel / len);
            travel = 0;
        }
    }
    velocity_ = (feet_ - before) / dt;
    if (arriving) {
        // It stands from this step on.
        current_speed_ = 0;
        velocity_ = Vec3(0);
        // Lands exactly on the end despite rounding. With a stopping distance, next_ stays on the
        // path, so lowering that distance later lets the agent go on.
        if (stop_at <= 0) {
            feet_ = path_.back();
            next_ = path_.size();
        }
    }
    // Taken from the feet because velocity_ is already zero on arrival, and the object should
    // still turn for its last move.
    const Vec3 motion = feet_ - before;
    write_transform();
    turn_towards(motion, dt);
}

}  // namespace fps
