#pragma once
// Camera rigs and character aiming: aim IK, virtual cameras with their brain, smooth paths,
// dolly carts that ride them, and the director of cinematic sequences.
//
// What moves here: carts advance along their path by speed x scaled frame time (frame step 8)
// and carry their object; directors advance their sequence time; an enabled camera brain puts
// its object where the live virtual camera is (late update). Everything else is state the
// game sets and reads back.

#include "platform/core/component.h"
#include "platform/core/component_list.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/core/scene.h"

#include <string>
#include <vector>

namespace fps {

class GameObject;

// Turns a character's upper body to aim at a target (the pose itself is not computed).
class AimIK : public Component {
public:
    static void reflect(TypeBuilder<AimIK>& t);
    Ref<GameObject> target;
    float weight = 1.0f;            // 0: no aiming, 1: full
    float max_root_angle = 45.0f;   // degrees the body may turn before the root turns
    Ref<GameObject> aim_transform;  // the bone that points at the target (a gun barrel)
};

// ---- Virtual cameras ------------------------------------------------------------------------------

class VirtualCamera : public Component {
public:
    static void reflect(TypeBuilder<VirtualCamera>& t);
    Ref<GameObject> look_at;
    Ref<GameObject> follow;
    Vec3 follow_offset{0, 0, 0};  // world-space offset from `follow`
    int priority = 10;

    // Where the camera would be and how it would face: at follow + follow_offset (else its
    // own position), facing look_at (else its own rotation).
    Vec3 state_position() const;
    Quat state_rotation() const;

    void on_enable() override;
    void on_disable() override;

    // Order of the last enabling, for ties in priority.
    uint64_t activation() const { return activation_; }

private:
    friend class CameraRigSystem;
    uint64_t activation_ = 0;  // order of the last enabling, for ties in priority
};

// Follows the live virtual camera: the enabled one on an active object with the highest
// priority, the most recently enabled among equals.
class CameraBrain : public Component {
public:
    static void reflect(TypeBuilder<CameraBrain>& t);
    VirtualCamera* live_camera() const;
    void late_update() override;
};

// ---- Paths and carts ---------------------------------------------------------------------------

struct SmoothPathWaypoint {
    static constexpr const char* kTypeName = "SmoothPathWaypoint";
    static void reflect(StructBuilder<SmoothPathWaypoint>& b);
    Vec3 position{0, 0, 0};  // in the path object's space
    float roll = 0.0f;       // degrees about the path direction
    bool operator==(const SmoothPathWaypoint&) const = default;
};

// A smooth curve through its waypoints (a Catmull-Rom spline in the path object's space),
// measured by distance along it. Lengths are in the path object's own units; positions and
// orientations come out in world space, so the path moves with its object.
//
// A path needs two waypoints; with fewer it logs once (until its waypoints change), has
// length 0 and every distance evaluates to its single waypoint (or its object's position).
class SmoothPath : public Component {
public:
    static void reflect(TypeBuilder<SmoothPath>& t);
    std::vector<SmoothPathWaypoint> waypoints;
    bool looped = false;

    float path_length() const;
    // Distances are clamped to 0..length, or wrapped for a looped path.
    float clamp_distance(float distance) const;
    Vec3 evaluate_local_position(float distance) const;
    Vec3 evaluate_position(float distance) const;
    // Unit world direction of travel at `distance` (the object's forward on a path of length 0).
    Vec3 evaluate_tangent(float distance) const;
    // Facing along the path, rolled by the waypoints' roll.
    Quat evaluate_orientation(float distance) const;

private:
    void rebuild() const;
    Vec3 curve_point(float u) const;  // u: segment index + fraction
    float param_at(float distance) const;

    // Cached arc-length table, rebuilt whenever the waypoints or the loop flag change.
    mutable std::vector<SmoothPathWaypoint> built_for_;
    mutable bool built_looped_ = false;
    mutable bool built_ = false;
    mutable std::vector<Vec3> points_;
    mutable std::vector<Vec3> tangents_;
    mutable std::vector<float> table_;  // cumulative length at each sample
    mutable int segments_ = 0;
};

// Rides a smooth path: `position` is the distance along it, advanced by speed x scaled time in
// frame step 8 and clamped to the path (wrapped on a looped path); the cart's object is
// placed on the path and faces along it. Without a path it stands still.
class DollyCart : public Component {
public:
    static void reflect(TypeBuilder<DollyCart>& t);
    Ref<SmoothPath> path;
    float speed = 0.0f;     // metres per second
    float position = 0.0f;  // distance along the path

    // Puts the object where `position` says, now.
    void place();
    void advance(float dt);

    void on_enable() override;
    void on_disable() override;
};

// ---- Director ---------------------------------------------------------------------------------

enum class DirectorState { Stopped = 0, Playing = 1, Paused = 2 };
enum class DirectorWrapMode { None = 0, Hold = 1, Loop = 2 };

// Plays an authored sequence of `duration` seconds (its contents are not simulated). Time
// advances in scaled time while the director is enabled and playing. At the end: None stops
// (time back to 0), Hold stays at the end, Loop starts over.
class PlayableDirector : public Component {
public:
    static void reflect(TypeBuilder<PlayableDirector>& t);
    std::string sequence;  // name of the authored sequence
    bool play_on_awake = true;
    float duration = 0.0f;
    DirectorWrapMode wrap_mode = DirectorWrapMode::None;
    float time = 0.0f;

    void play();
    void pause();
    void resume();
    void stop();
    DirectorState state() const { return state_; }
    void advance(float dt);

    void on_enable() override;
    void on_disable() override;

private:
    DirectorState state_ = DirectorState::Stopped;
};

// The scene's rig bookkeeping: enabled carts, directors and virtual cameras in the order they
// were enabled. Carts and directors advance in frame step 8.
class CameraRigSystem : public SceneSystem {
public:
    explicit CameraRigSystem(Scene&) {}
    void advance(float scaled_dt, float real_dt) override;

    void add(DollyCart* c) { carts_.add(c); }
    void remove(DollyCart* c) { carts_.remove(c); }
    void add(PlayableDirector* d) { directors_.add(d); }
    void remove(PlayableDirector* d) { directors_.remove(d); }
    void add(VirtualCamera* v);
    void remove(VirtualCamera* v);
    const std::vector<VirtualCamera*>& virtual_cameras() const { return cameras_; }

private:
    ComponentList<DollyCart> carts_;
    ComponentList<PlayableDirector> directors_;
    std::vector<VirtualCamera*> cameras_;
    uint64_t next_activation_ = 1;
};

}  // namespace fps
