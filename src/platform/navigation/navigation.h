#pragma once
// Navigation: each scene's navigation mesh and the agents that move on it.
//
// The mesh is made from the colliders of objects marked navigation-static: an object carrying a
// `NavMeshStatic` component contributes every enabled, non-trigger collider on itself and on
// its descendants, except colliders belonging to an agent (an object with a NavMeshAgent on
// itself or an ancestor). The agent it is built for (radius, height, climb, slope, voxel size)
// comes from the project settings. `Navigation::build()` makes it; call it once the scene's
// objects exist (a scene loader does, right after building the scene). Otherwise the first agent
// or query that needs the mesh builds it.
//
// The mesh follows the scene while it runs: a `NavMeshStatic` switched on or off (its component,
// its object or a parent of it; a bridge put in place, a door or a wall taken away) makes a mesh
// built from the scene stale, and it is built again once, at the next navigation need (an agent's
// step, a destination, a query), however many markers were switched before that. Walking agents
// then re-plan from where they stand, on the new mesh (a rebuild does not move them); flying
// agents away from the mesh keep flying the same line. A collider switched on or off below a
// marker that stays on does not make the mesh stale: switch the marked object instead. A mesh set
// from triangles, or cleared, stays until the next build. Meshes built from the same geometry and
// settings are kept and reused, so reloading a scene (or putting a door back) is cheap.
//
// Agents move in frame step 8, by scaled time, along the straight path to their destination.
// An agent decides when it is placed (first use, enabling, warp, a move of its object by other
// code, or a rebuild of the mesh) whether it walks: it walks when the mesh lies within its
// height below or above its feet (and then stands on the mesh surface), and otherwise flies in
// a straight line to its destination (helicopters, drones). Both kinds move along their path
// at a speed that changes at the agent's acceleration, braking (with auto braking) so as to
// stop exactly at the stopping distance from the path's end. Agents do not steer around one
// another.

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/scene.h"
#include "platform/data/project_settings.h"
#include "platform/navigation/navigation_mesh.h"

#include <memory>
#include <vector>

namespace fps {

class NavMeshAgent;

// Marks an object (and its descendants) as navigation-static: its colliders make up the
// navigation mesh. It has no fields; switching it (or its object) on or off while the scene runs
// makes the mesh stale (see the top of this file).
class NavMeshStatic : public Component {
public:
    static void reflect(TypeBuilder<NavMeshStatic>& t);
    void on_enable() override;
    void on_disable() override;
};

class Navigation : public SceneSystem {
public:
    explicit Navigation(Scene& scene);
    ~Navigation() override;

    // After the animators, as frame step 8 lists them.
    int order() const override { return 20; }
    void advance(float scaled_dt, float real_dt) override;

    // The agent the next build is made for; starts as the project's settings.
    const NavAgentSettings& settings() const { return settings_; }
    void set_settings(const NavAgentSettings& settings) { settings_ = settings; }

    // Builds the mesh from the scene's navigation-static colliders (see the top of this file),
    // replacing any mesh there was. Returns true when the scene has walkable ground. Agents
    // place themselves again on their next step.
    bool build();
    // Builds the mesh from world-space triangles (three vertex indices each) instead.
    bool build_from_triangles(const std::vector<Vec3>& vertices, const std::vector<int>& triangles);
    // Drops the mesh: every agent flies from its next step on.
    void clear();
    // Builds from the scene unless a mesh has been built, set or cleared already, or again when
    // a marker was switched since a scene build.
    void ensure_built();
    // Called when a NavMeshStatic is switched on or off.
    void marker_switched();
    // True when the next need builds the mesh again.
    bool stale() const { return stale_; }
    bool has_mesh() const { return mesh_ != nullptr; }
    const NavMeshData* mesh() const { return mesh_.get(); }
    // Counts rebuilds and clears, so that agents notice a new mesh.
    int generation() const { return generation_; }

    // ---- queries (they build the mesh on first use) ----------------------------------------------
    // The mesh point nearest to `p` within `max_distance` horizontally and vertically.
    bool nearest_point(Vec3 p, float max_distance, Vec3& out);
    // The straight path (corner points, from `from` to the end) between two points on or near the
    // mesh (within the agent's radius horizontally and its height vertically).
    NavPathStatus find_path(Vec3 from, Vec3 to, std::vector<Vec3>& corners);

    // The box agents and path ends are looked up in: points this close to the mesh count as on it.
    Vec3 near_extents() const;

    // Agents register while they are effectively enabled; they move in creation order.
    void add_agent(NavMeshAgent& agent);
    void remove_agent(NavMeshAgent& agent);
    const std::vector<NavMeshAgent*>& agents() const { return agents_; }

private:
    bool make_mesh(const std::vector<Vec3>& vertices, const std::vector<int>& triangles);

    Scene& scene_;
    NavAgentSettings settings_;
    std::shared_ptr<const NavMeshData> mesh_;
    bool attempted_ = false;
    bool from_scene_ = false;
    bool stale_ = false;
    int generation_ = 0;
    std::vector<NavMeshAgent*> agents_;
};

// A navigation agent. It moves its object (position, and rotation about the vertical axis)
// towards its destination along the path and stops within its stopping distance of it: exactly
// on it when that distance is 0, and as near as the mesh allows when it cannot be reached.
class NavMeshAgent : public Component {
public:
    static void reflect(TypeBuilder<NavMeshAgent>& t);
    void on_enable() override;
    void on_disable() override;

    // Computes the path at once. Setting the destination the agent already has keeps its path and
    // its motion. A destination off the mesh sends a walking agent to the nearest mesh point and
    // logs a warning (once until a destination on the mesh is set). Returns true when the agent
    // has somewhere to go.
    bool set_destination(Vec3 target);
    // The destination last set (the point asked for, not the path's end).
    Vec3 destination() const { return destination_; }
    // Forgets the destination and the path; the agent stands.
    void reset_path();
    // Moves the agent to `position` at once (onto the mesh when it is near), stops its motion and
    // computes the path to its destination again. Returns true when the agent now walks on the mesh.
    bool warp(Vec3 position);

    // Metres per second along the path; changes of speed go at `acceleration` (m/s²).
    float speed() const { return speed_; }
    void set_speed(float v);
    float acceleration() const { return acceleration_; }
    void set_acceleration(float v);
    // How fast the object turns to face its motion, in degrees per second.
    float angular_speed() const { return angular_speed_; }
    void set_angular_speed(float v);
    float stopping_distance() const { return stopping_distance_; }
    void set_stopping_distance(float v);
    // With auto braking the agent slows down to stop at its stopping distance; without it, it
    // comes in at full speed and stops there.
    bool auto_braking() const { return auto_braking_; }
    void set_auto_braking(bool v) { auto_braking_ = v; }
    // Height of the object's pivot above the agent's feet.
    float base_offset() const { return base_offset_; }
    void set_base_offset(float v);
    // A stopped agent stands still and keeps its path; clearing the flag lets it go on.
    bool is_stopped() const { return stopped_; }
    void set_is_stopped(bool v);

    // The agent's motion in the last step (m/s). Setting it sets the speed the agent has along
    // its path now, so zero halts it at once; it then speeds up again at its acceleration.
    Vec3 velocity() const { return velocity_; }
    void set_velocity(Vec3 v);

    // Distance along the path from the agent to the path's end: 0 once it stands on the end (a
    // stopping distance of 0) and without a path; an agent halted by its stopping distance reads
    // that distance.
    float remaining_distance() const;
    bool has_path() const { return !path_.empty(); }
    // Paths are computed at once, so none is ever pending.
    bool path_pending() const { return false; }
    // True when the path's end is the destination itself (not the nearest reachable point).
    bool path_complete() const { return has_path() && path_status_ == NavPathStatus::Complete; }
    // True when the agent stands within its stopping distance of the path's end.
    bool has_arrived() const;
    // Where the path ends, and its points from where the agent started.
    Vec3 path_end() const { return path_.empty() ? feet_ : path_.back(); }
    const std::vector<Vec3>& path() const { return path_; }
    // Whether the agent walks on the mesh (false: it flies, or has not been used yet).
    bool is_on_navmesh() const { return placed_ && walking_; }

    // One step of `dt` scaled seconds; called by Navigation.
    void step(Navigation& nav, float dt);

private:
    void place(Navigation& nav, Vec3 feet);
    void sync(Navigation& nav);
    void repath(Navigation& nav);
    void write_transform();
    void turn_towards(Vec3 motion, float dt);
    bool report_bad(float v, const char* what);
    Vec3 pivot_offset() const { return Vec3(0, base_offset_, 0); }

    // Settings (scene data).
    float speed_ = 3.5f;
    float angular_speed_ = 120.0f;
    float acceleration_ = 8.0f;
    float stopping_distance_ = 0.0f;
    bool auto_braking_ = true;
    float base_offset_ = 0.0f;

    // Run-time state.
    Vec3 destination_{0, 0, 0};
    bool has_destination_ = false;
    bool stopped_ = false;
    Vec3 velocity_{0, 0, 0};
    float current_speed_ = 0;
    Vec3 feet_{0, 0, 0};
    Vec3 written_{0, 0, 0};  // the object's position as the agent last left it
    bool placed_ = false;
    bool walking_ = false;
    NavPoint footing_;  // where on the mesh it was last placed
    int mesh_generation_ = -1;
    std::vector<Vec3> path_;
    std::vector<float> remaining_after_;  // path length from each point to the end
    size_t next_ = 0;                     // the path point the agent is heading for
    NavPathStatus path_status_ = NavPathStatus::None;
    bool warned_off_mesh_ = false;
    bool warned_bad_value_ = false;
};

}  // namespace fps
