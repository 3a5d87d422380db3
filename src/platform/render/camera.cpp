/*
 * Converts points between world, viewport and screen space for a perspective view, and guards
 * changes to the display and quality state. The world/viewport pair holds the projection maths;
 * the screen versions and the rays are built by chaining onto it. Both directions ask
 * can_project() before using the field of view, and read the size from the Screen service on each
 * call, so a resize shows in the next conversion. The Screen and QualitySettings setters here
 * check their arguments before writing, so a rejected call changes nothing.
 */
#include "platform/render/camera.h"

#include "platform/core/game_object.h"
#include "platform/core/layers.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/tags.h"

#include <algorithm>
#include <cmath>

namespace fps {

// The two report latches are not registered: they are run-time state, not settings.
void Camera::reflect(TypeBuilder<Camera>& t) {
    FPS_FIELD(t, field_of_view);
    FPS_FIELD(t, near_clip_plane);
    FPS_FIELD(t, far_clip_plane);
    FPS_FIELD(t, culling_mask);
    FPS_FIELD(t, depth);
}
FPS_REGISTER_COMPONENT(Camera)

namespace {
// Points this close to the camera plane are treated as lying just in front of (or behind) it,
// so the perspective divide stays finite.
constexpr float kMinDepth = 1e-6f;

// Half the view's height at depth 1: 90 degrees gives 1, 60 gives about 0.577. Callers check
// can_project() first, which keeps the angle inside (0, 180) and the result positive.
float tan_half_fov(float fov_degrees) {
    return std::tan(glm::radians(fov_degrees) * 0.5f);
}
}  // namespace

Camera* Camera::main() {
    if (!Engine::has_current()) return nullptr;
    Camera* best = nullptr;
    // The lowest creation number wins whatever order the tagged objects come in, so the choice
    // stays stable between calls.
    for (GameObject* o : active_scene().find_all_with_tag(tags::MainCamera))
        for (Camera* c : o->get_components<Camera>())
            if (c->enabled() && (!best || c->creation_number() < best->creation_number())) best = c;
    return best;
}

void Camera::set_culling_mask(std::initializer_list<std::string_view> layer_names) {
    culling_mask = static_cast<int>(Layers::mask(layer_names));
}

bool Camera::draws_layer(int layer) const {
    // The range is checked before the shift, because shifting by a negative count or by the full
    // width of the type is undefined. With mask 5 (binary 101), layers 0 and 2 are drawn and layer
    // 1 is not.
    if (layer < 0 || layer >= Layers::kCount) return false;
    return (static_cast<uint32_t>(culling_mask) >> layer) & 1u;
}

int Camera::pixel_width() const {
    return Screen::current().width();
}
int Camera::pixel_height() const {
    return Screen::current().height();
}

float Camera::aspect() const {
    const Screen& s = Screen::current();
    // 1920x1080 gives about 1.778. The fallback of 1 only avoids dividing by a zero height;
    // can_project() already refuses such a screen.
    return s.height() > 0 ? static_cast<float>(s.width()) / static_cast<float>(s.height()) : 1.0f;
}

// Both checks run on every call, with no early return, so each latch follows its own condition and
// a bad field of view does not hide a bad screen in the log.
bool Camera::can_project() const {
    bool fov_ok = std::isfinite(field_of_view) && field_of_view > 0.0f && field_of_view < 180.0f;
    if (!fov_ok && !reported_fov_) {
        log_error("{}: field of view {} is outside (0, 180) degrees; points are projected onto the view axis",
                  describe(), field_of_view);
    }
    reported_fov_ = !fov_ok;

    const Screen& s = Screen::current();
    bool screen_ok = s.width() > 0 && s.height() > 0;
    if (!screen_ok && !reported_screen_) {
        log_error("{}: the screen is {}x{} pixels; points are projected onto the view axis", describe(),
                  s.width(), s.height());
    }
    reported_screen_ = !screen_ok;
    return fov_ok && screen_ok;
}

Vec3 Camera::world_to_viewport_point(Vec3 world) const {
    const GameObject& go = game_object();
    // Undoes the camera's position and rotation only; the object's scale plays no part. In this
    // local space z is the depth along the view axis.
    Vec3 local = rotate(glm::inverse(go.rotation()), world - go.position());
    if (!can_project()) return Vec3(0.5f, 0.5f, local.z);
    float w = local.z;
    if (std::fabs(w) < kMinDepth) w = w < 0.0f ? -kMinDepth : kMinDepth;
    float th = tan_half_fov(field_of_view);
    // With a 90 degree view, local (0, 5, 10) gives ndc_y 0.5 and viewport y 0.75. Behind the
    // camera w is negative, so x and y come out mirrored: (0, 5, -10) gives y 0.25.
    float ndc_x = local.x / (w * th * aspect());
    float ndc_y = local.y / (w * th);
    // Returns the true depth, not the adjusted w, so callers can test its sign and convert the
    // point back.
    return Vec3((ndc_x + 1.0f) * 0.5f, (ndc_y + 1.0f) * 0.5f, local.z);
}

Vec3 Camera::world_to_screen_point(Vec3 world) const {
    return viewport_to_screen_point(world_to_viewport_point(world));
}

Vec3 Camera::viewport_to_screen_point(Vec3 viewport) const {
    const Screen& s = Screen::current();
    return Vec3(viewport.x * static_cast<float>(s.width()), viewport.y * static_cast<float>(s.height()),
                viewport.z);
}

Vec3 Camera::screen_to_viewport_point(Vec3 screen) const {
    const Screen& s = Screen::current();
    // Each axis falls back to the centre by itself when the screen has no pixels along it.
    float x = s.width() > 0 ? screen.x / static_cast<float>(s.width()) : 0.5f;
    float y = s.height() > 0 ? screen.y / static_cast<float>(s.height()) : 0.5f;
    return Vec3(x, y, screen.z);
}

Vec3 Camera::viewport_to_world_point(Vec3 viewport) const {
    const GameObject& go = game_object();
    Vec3 local(0.0f, 0.0f, viewport.z);
    if (can_project()) {
        float th = tan_half_fov(field_of_view);
        // Inverse of world_to_viewport_point: viewport y 0.75 at depth 10 in a 90 degree view
        // gives local y 5. At depth 0 every viewport point lands on the eye.
        local.x = (viewport.x * 2.0f - 1.0f) * th * aspect() * viewport.z;
        local.y = (viewport.y * 2.0f - 1.0f) * th * viewport.z;
    }
    return go.position() + rotate(go.rotation(), local);
}

Vec3 Camera::screen_to_world_point(Vec3 screen) const {
    return viewport_to_world_point(screen_to_viewport_point(screen));
}

Ray Camera::viewport_point_to_ray(Vec3 viewport) const {
    Vec3 eye = game_object().position();
    // The direction is taken at depth 1 rather than at the near plane, so it still exists when
    // near_clip_plane is 0 and the origin below coincides with the eye.
    Vec3 through = viewport_to_world_point(Vec3(viewport.x, viewport.y, 1.0f));
    Ray r;
    r.direction = normalized(through - eye);
    // Far from the world origin, one unit of depth can be lost to float rounding, leaving no
    // offset to normalize.
    if (r.direction == vec3_zero()) r.direction = game_object().forward();
    // The ray starts where the view starts: on the near plane, not at the eye.
    r.origin = viewport_to_world_point(Vec3(viewport.x, viewport.y, near_clip_plane));
    return r;
}

Ray Camera::screen_point_to_ray(Vec3 screen) const {
    return viewport_point_to_ray(screen_to_viewport_point(screen));
}

// ---- Screen ---------------------------------------------------------------------------------------

void Screen::set_size(int width, int height) {
    // Zero passes, and conversions then take their can_project() fallback.
    if (width < 0 || height < 0) {
        log_error("Screen: {}x{} is not a screen size; kept {}x{}", width, height, width_, height_);
        return;
    }
    width_ = width;
    height_ = height;
}

void Screen::set_resolution(int width, int height, bool full_screen) {
    // Returns before full_screen_ is touched, so a bad size also leaves the display mode as it
    // was.
    if (width < 0 || height < 0) {
        log_error("Screen: set_resolution({}, {}) is not a screen size; kept {}x{}", width, height, width_,
                  height_);
        return;
    }
    width_ = width;
    height_ = height;
    full_screen_ = full_screen;
}

void Screen::set_dpi(float dpi) {
    if (!std::isfinite(dpi) || dpi < 0.0f) {
        log_error("Screen: dpi {} is not a finite value >= 0; kept {}", dpi, dpi_);
        return;
    }
    dpi_ = dpi;
}

void Screen::set_resolutions(std::vector<Resolution> modes) {
    std::erase_if(modes, [](const Resolution& r) { return r.width <= 0 || r.height <= 0; });
    // Ordered by pixel count: 1280x720 (921600) comes before 1366x768 (1049088). The sort is
    // stable, so modes of equal area, such as one size at two refresh rates, keep the caller's
    // order.
    std::stable_sort(modes.begin(), modes.end(), [](const Resolution& a, const Resolution& b) {
        return static_cast<long>(a.width) * a.height < static_cast<long>(b.width) * b.height;
    });
    resolutions_ = std::move(modes);
}

// ---- QualitySettings ------------------------------------------------------------------------------

void QualitySettings::set_anti_aliasing(int samples) {
    if (samples != 0 && samples != 2 && samples != 4 && samples != 8) {
        log_error("QualitySettings: anti-aliasing {} is not 0, 2, 4 or 8; kept {}", samples, anti_aliasing_);
        return;
    }
    anti_aliasing_ = samples;
}

void QualitySettings::set_master_texture_limit(int limit) {
    if (limit < 0) {
        log_error("QualitySettings: texture limit {} is negative; kept {}", limit, master_texture_limit_);
        return;
    }
    master_texture_limit_ = limit;
}

void QualitySettings::set_lod_bias(float bias) {
    if (!std::isfinite(bias)) {
        log_error("QualitySettings: level-of-detail bias {} is not finite; kept {}", bias, lod_bias_);
        return;
    }
    lod_bias_ = bias;
}

void QualitySettings::set_resolution_scaling_fixed_dpi_factor(float factor) {
    if (!std::isfinite(factor) || factor <= 0.0f) {
        log_error("QualitySettings: fixed-DPI resolution factor {} is not a finite value > 0; kept {}",
                  factor, fixed_dpi_factor_);
        return;
    }
    fixed_dpi_factor_ = factor;
}

void QualitySettings::set_quality_level(int level) {
    // With the three default names the valid levels are 0 to 2. Changing the level only stores the
    // index; the other quality values stay as they are.
    if (level < 0 || level >= static_cast<int>(names_.size())) {
        log_error("QualitySettings: quality level {} is outside 0..{}; kept {}", level,
                  static_cast<int>(names_.size()) - 1, level_);
        return;
    }
    level_ = level;
}

}  // namespace fps
