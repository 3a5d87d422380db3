/*
 * Rides objects along splines, runs sequence clocks and copies the chosen virtual camera's pose
 * onto a brain's object. Carts, directors and virtual cameras join the scene's CameraRigSystem
 * when enabled and leave it when disabled; its advance moves carts first, then directors. A cart
 * turns a distance into a pose through SmoothPath, which looks the distance up in a cached length
 * table to get a curve parameter and evaluates the curve there. rebuild has to refresh that cache
 * before curve_point or param_at reads it, so the evaluate methods call it first.
 */
#include "platform/render/camera_rigs.h"

#include "platform/core/game_object.h"
#include "platform/core/log.h"

#include <algorithm>
#include <cmath>

namespace fps {

namespace {
// Samples per spline segment for the arc-length table; camera paths are short, so this keeps
// the distance error far below a millimetre.
constexpr int kSamplesPerSegment = 64;

// Removes the first match and keeps the order of the rest; a pointer that is not in the list is
// ignored.
template <typename T>
void erase_one(std::vector<T*>& v, T* x) {
    auto it = std::find(v.begin(), v.end(), x);
    if (it != v.end()) v.erase(it);
}
}  // namespace

// ---- AimIK ------------------------------------------------------------------------------------------

void AimIK::reflect(TypeBuilder<AimIK>& t) {
    FPS_FIELD(t, target);
    FPS_FIELD(t, weight);
    FPS_FIELD(t, max_root_angle);
    FPS_FIELD(t, aim_transform);
}
FPS_REGISTER_COMPONENT(AimIK)

// ---- Virtual cameras and the brain -----------------------------------------------------------------

void VirtualCamera::reflect(TypeBuilder<VirtualCamera>& t) {
    FPS_FIELD(t, look_at);
    FPS_FIELD(t, follow);
    FPS_FIELD(t, follow_offset);
    FPS_FIELD(t, priority);
}
FPS_REGISTER_COMPONENT(VirtualCamera)

void VirtualCamera::on_enable() {
    scene().system<CameraRigSystem>().add(this);
}
void VirtualCamera::on_disable() {
    if (auto* s = scene().find_system<CameraRigSystem>()) s->remove(this);
}

Vec3 VirtualCamera::state_position() const {
    if (GameObject* f = follow.get()) return f->position() + follow_offset;
    return game_object().position();
}

// Measures the direction from state_position, so a followed object and its offset count. A target
// at that same point gives no direction, and the object's own rotation is used instead.
Quat VirtualCamera::state_rotation() const {
    if (GameObject* t = look_at.get()) {
        Vec3 dir = t->position() - state_position();
        if (normalized(dir) != vec3_zero()) return look_rotation(dir);
    }
    return game_object().rotation();
}

void CameraBrain::reflect(TypeBuilder<CameraBrain>&) {}
FPS_REGISTER_COMPONENT(CameraBrain)

VirtualCamera* CameraBrain::live_camera() const {
    auto* sys = scene().find_system<CameraRigSystem>();
    if (!sys) return nullptr;
    VirtualCamera* best = nullptr;
    for (VirtualCamera* v : sys->virtual_cameras()) {
        // Activation numbers are handed out once each, so equal priorities still give one winner:
        // with priority 10 twice and activations 3 and 5, the camera numbered 5 is live.
        if (!best || v->priority > best->priority ||
            (v->priority == best->priority && v->activation() > best->activation()))
            best = v;
    }
    return best;
}

void CameraBrain::late_update() {
    VirtualCamera* live = live_camera();
    // With no live camera the object keeps its last pose.
    if (!live) return;
    game_object().set_position(live->state_position());
    game_object().set_rotation(live->state_rotation());
}

// ---- SmoothPath -----------------------------------------------------------------------------------------

void SmoothPathWaypoint::reflect(StructBuilder<SmoothPathWaypoint>& b) {
    FPS_FIELD(b, position);
    FPS_FIELD(b, roll);
}

void SmoothPath::reflect(TypeBuilder<SmoothPath>& t) {
    FPS_FIELD(t, waypoints);
    FPS_FIELD(t, looped);
}
FPS_REGISTER_COMPONENT(SmoothPath)

void SmoothPath::rebuild() const {
    // Waypoints are public and can be edited at any time, so they are compared by value with the
    // copy last built from. An unchanged path costs one comparison per call.
    if (built_ && built_looped_ == looped && built_for_ == waypoints) return;
    // The key is stored before the waypoint count is checked, so a path that is too short also
    // counts as built and does not log again on the next call.
    built_ = true;
    built_for_ = waypoints;
    built_looped_ = looped;
    points_.clear();
    tangents_.clear();
    // The leading 0 is the length at the start of the curve. It also keeps table_.back() valid in
    // path_length when the function returns early.
    table_.assign(1, 0.0f);
    segments_ = 0;
    for (const auto& w : waypoints) points_.push_back(w.position);
    const int n = static_cast<int>(points_.size());
    if (n < 2) {
        log_error("{} has {} waypoint{}; a path needs at least two, so its length is 0", describe(), n,
                  n == 1 ? "" : "s");
        return;
    }
    // Catmull-Rom tangents; an open path's ends mirror their neighbour, so a straight run of
    // evenly spaced points is travelled at constant speed.
    tangents_.resize(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        Vec3 prev, next;
        if (looped) {
            // Adding n before the modulo keeps the index from going negative: with 4 points, i = 0
            // gives (0 - 1 + 4) % 4 = 3, the last point.
            prev = points_[static_cast<size_t>((i - 1 + n) % n)];
            next = points_[static_cast<size_t>((i + 1) % n)];
        } else {
            // With the first two points at x = 0 and x = 10 the mirrored neighbour is -10, so the
            // end tangent is (10 - -10) * 0.5 = 10, the step to the next point.
            prev = i > 0 ? points_[static_cast<size_t>(i - 1)] : 2.0f * points_[0] - points_[1];
            next = i < n - 1
                       ? points_[static_cast<size_t>(i + 1)]
                       : 2.0f * points_[static_cast<size_t>(n - 1)] - points_[static_cast<size_t>(n - 2)];
        }
        tangents_[static_cast<size_t>(i)] = (next - prev) * 0.5f;
    }
    // A loop has one more segment, from the last point back to the first. This must be set before
    // the sampling below, because curve_point returns the first point while segments_ is 0.
    segments_ = looped ? n : n - 1;
    // One entry per sample plus the leading 0: 3 segments give 3 * 64 + 1 = 193.
    table_.reserve(static_cast<size_t>(segments_ * kSamplesPerSegment + 1));
    Vec3 last = curve_point(0.0f);
    float total = 0.0f;
    for (int s = 0; s < segments_; ++s) {
        for (int k = 1; k <= kSamplesPerSegment; ++k) {
            Vec3 p = curve_point(static_cast<float>(s) + static_cast<float>(k) / kSamplesPerSegment);
            total += glm::length(p - last);
            table_.push_back(total);
            last = p;
        }
    }
}

// Cubic Hermite blend of a segment's two end points and their tangents. The segment index is
// clamped, so the far end is still reached: with 3 segments, u = 3 becomes segment 2 with t = 1,
// which is exactly its end point.
Vec3 SmoothPath::curve_point(float u) const {
    const int n = static_cast<int>(points_.size());
    if (n == 0) return vec3_zero();
    if (n == 1 || segments_ == 0) return points_[0];
    int seg = std::clamp(static_cast<int>(std::floor(u)), 0, segments_ - 1);
    float t = std::clamp(u - static_cast<float>(seg), 0.0f, 1.0f);
    size_t i0 = static_cast<size_t>(seg);
    size_t i1 = static_cast<size_t>((seg + 1) % n);
    float t2 = t * t, t3 = t2 * t;
    return (2 * t3 - 3 * t2 + 1) * points_[i0] + (t3 - 2 * t2 + t) * tangents_[i0] +
           (-2 * t3 + 3 * t2) * points_[i1] + (t3 - t2) * tangents_[i1];
}

// Inverts the length table. If entry 9 is 2.0 and entry 10 is 2.5, a distance of 2.25 lies
// halfway, so the result is (9 + 0.5) / 64, about 0.148 of the first segment.
float SmoothPath::param_at(float distance) const {
    if (segments_ == 0 || table_.size() < 2) return 0.0f;
    float d = clamp_distance(distance);
    // First sample whose cumulative length reaches d; interpolate within the sample before it.
    auto it = std::lower_bound(table_.begin(), table_.end(), d);
    if (it == table_.begin()) return 0.0f;
    if (it == table_.end()) return static_cast<float>(segments_);
    size_t k = static_cast<size_t>(it - table_.begin());
    float a = table_[k - 1], b = table_[k];
    float f = b > a ? (d - a) / (b - a) : 0.0f;
    return (static_cast<float>(k - 1) + f) / kSamplesPerSegment;
}

float SmoothPath::path_length() const {
    rebuild();
    return table_.back();
}

float SmoothPath::clamp_distance(float distance) const {
    float len = path_length();
    // Handles NaN, infinity and a path without length before they reach the wrap or clamp below.
    // Otherwise, on a path of length 10, distance 12 becomes 2 when looped and 10 when open.
    if (!std::isfinite(distance) || len <= 0.0f) return 0.0f;
    if (looped) return repeat(distance, len);
    return std::clamp(distance, 0.0f, len);
}

Vec3 SmoothPath::evaluate_local_position(float distance) const {
    rebuild();
    if (points_.empty()) return vec3_zero();
    return curve_point(param_at(distance));
}

Vec3 SmoothPath::evaluate_position(float distance) const {
    rebuild();
    if (points_.empty()) return game_object().position();
    return game_object().transform_point(evaluate_local_position(distance));
}

Vec3 SmoothPath::evaluate_tangent(float distance) const {
    rebuild();
    if (segments_ == 0) return game_object().forward();
    float u = param_at(distance);
    // Central difference on the curve parameter; one-sided at the ends of an open path.
    constexpr float h = 1e-3f;
    float lo = looped ? u - h : std::max(0.0f, u - h);
    float hi = looped ? u + h : std::min(static_cast<float>(segments_), u + h);
    // Carries a step across the seam of a loop: with 4 segments, -0.001 becomes 3.999, so the
    // direction at the start also uses the end of the last segment.
    auto wrap = [&](float x) { return looped ? repeat(x, static_cast<float>(segments_)) : x; };
    Vec3 d = curve_point(wrap(hi)) - curve_point(wrap(lo));
    Vec3 dir = normalized(game_object().transform_direction(d));
    // The two samples can coincide, for example where waypoints share a position, and then there
    // is no direction to normalise.
    return dir == vec3_zero() ? game_object().forward() : dir;
}

// Calls evaluate_tangent first, which also brings segments_ up to date for the roll lookup below.
Quat SmoothPath::evaluate_orientation(float distance) const {
    Vec3 fwd = evaluate_tangent(distance);
    Quat q = look_rotation(fwd, game_object().up());
    float roll = 0.0f;
    if (waypoints.size() >= 2) {
        float u = param_at(distance);
        const int n = static_cast<int>(waypoints.size());
        int seg = std::clamp(static_cast<int>(std::floor(u)), 0, std::max(segments_ - 1, 0));
        float t = std::clamp(u - static_cast<float>(seg), 0.0f, 1.0f);
        // Roll is blended by the curve parameter, not by distance: at u = 1.25 between rolls of 10
        // and 30 degrees it is 15. The modulo pairs a loop's last waypoint with its first.
        roll = lerp(waypoints[static_cast<size_t>(seg)].roll,
                    waypoints[static_cast<size_t>((seg + 1) % n)].roll, t);
    }
    // Multiplying on the right applies the roll about the camera's own forward axis, after it
    // faces along the path.
    return roll == 0.0f ? q : q * angle_axis(roll, vec3_forward());
}

// ---- DollyCart --------------------------------------------------------------------------------------------

void DollyCart::reflect(TypeBuilder<DollyCart>& t) {
    FPS_FIELD(t, path);
    FPS_FIELD(t, speed);
    FPS_FIELD(t, position);
}
FPS_REGISTER_COMPONENT(DollyCart)

void DollyCart::on_enable() {
    scene().system<CameraRigSystem>().add(this);
}
void DollyCart::on_disable() {
    if (auto* s = scene().find_system<CameraRigSystem>()) s->remove(this);
}

void DollyCart::place() {
    SmoothPath* p = path.get();
    if (!p) return;
    // The clamped or wrapped distance is written back, so on a looped path the field does not grow
    // with each lap.
    position = p->clamp_distance(position);
    game_object().set_position(p->evaluate_position(position));
    game_object().set_rotation(p->evaluate_orientation(position));
}

void DollyCart::advance(float dt) {
    SmoothPath* p = path.get();
    if (!p) return;
    // A non-finite speed leaves the distance alone, but the cart is still placed, so it keeps up
    // with a path whose object moves.
    if (std::isfinite(speed)) position += speed * dt;
    place();
}

// ---- PlayableDirector
// ---------------------------------------------------------------------------------------

void PlayableDirector::reflect(TypeBuilder<PlayableDirector>& t) {
    FPS_FIELD(t, sequence);
    FPS_FIELD(t, play_on_awake);
    FPS_FIELD(t, duration);
    FPS_FIELD(t, wrap_mode);
    FPS_FIELD(t, time);
}
FPS_REGISTER_COMPONENT(PlayableDirector)

void PlayableDirector::on_enable() {
    scene().system<CameraRigSystem>().add(this);
    // Disabling does not change the state, so a director disabled while paused continues from its
    // time here, while one that was playing starts again at 0.
    if (play_on_awake) play();
}

void PlayableDirector::on_disable() {
    if (auto* s = scene().find_system<CameraRigSystem>()) s->remove(this);
}

void PlayableDirector::play() {
    if (state_ != DirectorState::Paused) time = 0.0f;
    state_ = DirectorState::Playing;
}

void PlayableDirector::pause() {
    if (state_ == DirectorState::Playing) state_ = DirectorState::Paused;
}

void PlayableDirector::resume() {
    if (state_ == DirectorState::Paused) state_ = DirectorState::Playing;
}

void PlayableDirector::stop() {
    state_ = DirectorState::Stopped;
    time = 0.0f;
}

void PlayableDirector::advance(float dt) {
    if (state_ != DirectorState::Playing) return;
    time += dt;
    // A duration of 0 or less ends on the first advance after play.
    if (time < duration) return;
    switch (wrap_mode) {
        case DirectorWrapMode::None:
            stop();
            break;
        case DirectorWrapMode::Hold:
            // The state stays Playing while held, so each later advance pins the time to the end
            // again.
            time = std::max(duration, 0.0f);
            break;
        case DirectorWrapMode::Loop:
            // Keeps the overshoot: with duration 10, a time of 10.3 continues at 0.3.
            time = duration > 0.0f ? repeat(time, duration) : 0.0f;
            break;
    }
}

// ---- CameraRigSystem
// ------------------------------------------------------------------------------------------

void CameraRigSystem::advance(float scaled_dt, float) {
    carts_.for_each([scaled_dt](DollyCart& c) { c.advance(scaled_dt); });
    directors_.for_each([scaled_dt](PlayableDirector& d) { d.advance(scaled_dt); });
}

void CameraRigSystem::add(VirtualCamera* v) {
    // The number is renewed even if the camera is already listed, which makes it the most recent
    // one without adding it twice.
    v->activation_ = next_activation_++;
    if (std::find(cameras_.begin(), cameras_.end(), v) == cameras_.end()) cameras_.push_back(v);
}
void CameraRigSystem::remove(VirtualCamera* v) {
    erase_one(cameras_, v);
}

}  // namespace fps
