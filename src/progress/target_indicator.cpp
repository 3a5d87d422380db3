/*
 * Places one indicator per call: it projects the target to screen space, tests the point against
 * the canvas rectangle, then either shows the marker there or moves the point to the inset edge
 * and turns the arrow outwards. InitialiseTargetIndicator supplies the references; until camera,
 * target and canvas all resolve, placement does nothing. The canvas geometry is read afresh at
 * each step, so a resized canvas is followed without a new initialisation.
 */
#include "progress/target_indicator.h"

#include "platform/render/camera.h"
#include "platform/ui/ui.h"

#include <cmath>
#include <limits>

namespace fps {

namespace {

// Zero counts as positive, so the result is never 0 and a target level with the centre still gets
// one definite edge.
float sign_of(float v) {
    return v >= 0 ? 1.0f : -1.0f;
}

// The ratio of the inset half-extent to the distance along one axis; a target level with the
// centre on that axis never leaves through that pair of edges.
float edge_ratio(float half_extent, float offset, float d) {
    const float a = std::fabs(d);
    return a == 0 ? std::numeric_limits<float>::infinity() : (half_extent - offset) / a;
}

constexpr float kDegToRad = 3.14159265358979f / 180.0f;

}  // namespace

void TargetIndicator::awake() {
    rectTransform = get_component<RectTransform>();
}

void TargetIndicator::InitialiseTargetIndicator(GameObject* target_object, Camera* camera, Canvas* canvas) {
    target = target_object;
    mainCamera = camera;
    canvasRect = canvas ? canvas->get_component<RectTransform>() : nullptr;
}

void TargetIndicator::UpdateTargetIndicator() {
    SetIndicatorPosition();
}

// Width and height stay in unscaled canvas units while the centre is already scaled, so callers
// multiply the former themselves. An 800 by 400 canvas at scale 2 has its centre at (800, 400).
// Returns false when the canvas is gone.
bool TargetIndicator::canvas_frame(CanvasFrame& f) const {
    const RectTransform* rect = canvasRect.get();
    if (!rect) return false;
    f.width = rect->width();
    f.height = rect->height();
    const Vec3 scale = rect->game_object().local_scale();
    f.sx = scale.x;
    f.sy = scale.y;
    // Both coordinates of the centre use the horizontal scale, as the HUD canvas is scaled evenly.
    f.centre = Vec3(f.width / 2 * f.sx, f.height / 2 * f.sx, 0);
    return true;
}

void TargetIndicator::SetIndicatorPosition() {
    Camera* cam = mainCamera.get();
    GameObject* tracked = target.get();
    CanvasFrame f;
    if (!cam || !tracked || !canvas_frame(f)) return;

    Vec3 p = cam->world_to_screen_point(tracked->position());
    const bool on_screen =
        p.x >= 0 && p.x <= f.width * f.sx && p.y >= 0 && p.y <= f.height * f.sx && p.z >= 0;
    if (on_screen) {
        p.z = 0;
        targetOutOfSight(false, p);
    } else {
        // Behind the camera the projection mirrors through the centre; negating puts the arrow on
        // the side the target really is.
        if (p.z < 0) p = -p;
        p = OutOfRangeindicatorPositionB(p);
        targetOutOfSight(true, p);
    }
    game_object().set_position(p);
}

Vec3 TargetIndicator::OutOfRangeindicatorPositionB(Vec3 p) const {
    CanvasFrame f;
    if (!canvas_frame(f)) return p;
    const float o = OutOfSightOffset;
    p.z = 0;
    const Vec3 d = p - f.centre;
    // The smaller ratio names the edge the ray meets first. On an 800 by 400 canvas at scale 1
    // with offset 20, a point at (1000, 300) gives d = (600, 100), rx = 0.63 and ry = 1.8: the
    // right edge wins, x = 380, y = 63.3, and the result is (780, 263.3).
    const float rx = edge_ratio(f.width / 2, o, d.x);
    const float ry = edge_ratio(f.height / 2, o, d.y);
    float x = 0, y = 0;
    if (rx < ry) {
        const float a = signed_angle(vec3_right(), d, vec3_forward());
        x = sign_of(d.x) * (f.width / 2 - o) * f.sx;
        y = std::tan(a * kDegToRad) * x;
    } else {
        // Angles right of straight up are negative about the forward axis, so the minus sign below
        // puts x on the target's side.
        const float a = signed_angle(vec3_up(), d, vec3_forward());
        y = sign_of(d.y) * (f.height / 2 - o) * f.sy;
        x = -std::tan(a * kDegToRad) * y;
    }
    return f.centre + Vec3(x, y, 0);
}

void TargetIndicator::targetOutOfSight(bool oos, Vec3 p) {
    Image* marker = TargetIndicatorImage.get();
    Image* arrow = OffScreenTargetIndicator.get();
    if (oos) {
        // Switches are touched only on a change, but the rotation is renewed on each call because
        // the target keeps moving.
        if (arrow && !arrow->game_object().active_self()) arrow->game_object().set_active(true);
        if (marker && marker->is_active_and_enabled()) marker->set_enabled(false);
        if (arrow) arrow->game_object().set_rotation(euler_to_quat(rotationOutOfSightTargetindicator(p)));
    } else {
        if (arrow && arrow->game_object().active_self()) arrow->game_object().set_active(false);
        if (marker && !marker->is_active_and_enabled()) marker->set_enabled(true);
    }
}

Vec3 TargetIndicator::rotationOutOfSightTargetindicator(Vec3 p) const {
    CanvasFrame f;
    if (!canvas_frame(f)) return vec3_zero();
    // Zero degrees is straight up; the edge point (780, 263.3) of a canvas centred on (400, 200)
    // gives about -80.5.
    return Vec3(0, 0, signed_angle(vec3_up(), p - f.centre, vec3_forward()));
}

void TargetIndicator::reflect(TypeBuilder<TargetIndicator>& t) {
    FPS_FIELD(t, TargetIndicatorImage);
    FPS_FIELD(t, OffScreenTargetIndicator);
    FPS_FIELD(t, OutOfSightOffset);
    FPS_FIELD(t, target);
    FPS_FIELD(t, mainCamera);
    FPS_FIELD(t, canvasRect);
    FPS_FIELD(t, rectTransform);
    FPS_METHOD(t, UpdateTargetIndicator);
    FPS_METHOD(t, SetIndicatorPosition);
}
FPS_REGISTER_COMPONENT(TargetIndicator)

}  // namespace fps
