#pragma once
// Cameras, the screen and the quality settings.
//
// Nothing is drawn. A camera is the state the game sets (field of view, clip planes, culling
// mask, enabled) plus the projections the game computes with it: world <-> screen (pixels from
// the bottom-left corner, z = depth along the view axis in metres, negative behind the camera),
// world <-> viewport (0..1 across the view) and rays through a screen or viewport point. The
// projection is a perspective one with a vertical field of view and the aspect ratio of the
// Screen service (default 1920x1080).
//
// A camera that cannot project (field of view outside (0, 180) degrees, or a screen with no
// pixels) reports it once in the log with its object's path and then maps every point onto
// its view axis: world points go to the centre of the view, screen and viewport points to the
// point straight ahead at the given depth, rays straight ahead. Nothing it returns is NaN.

#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/core/math.h"

#include <initializer_list>
#include <string_view>
#include <vector>

namespace fps {

struct Ray {
    Vec3 origin{0, 0, 0};
    Vec3 direction{0, 0, 1};  // unit length
    Vec3 get_point(float distance) const { return origin + direction * distance; }
};

class Camera final : public Component {
public:
    static void reflect(TypeBuilder<Camera>& t);

    // Vertical field of view in degrees.
    float field_of_view = 60.0f;
    float near_clip_plane = 0.3f;
    float far_clip_plane = 1000.0f;
    // Bit i set: layer i is drawn. -1 draws every layer.
    int culling_mask = -1;
    // Draw order among cameras; higher draws later (on top).
    float depth = 0.0f;

    // The first enabled camera (lowest creation number) on an active object tagged
    // "MainCamera" in the active scene; null when there is none. Looked up on every call, so
    // switching cameras or their objects takes effect at once.
    static Camera* main();

    // Culling mask helpers by layer name (unknown names are logged and skipped).
    void set_culling_mask(std::initializer_list<std::string_view> layer_names);
    bool draws_layer(int layer) const;

    // Screen width / height as the projection uses it.
    float aspect() const;
    int pixel_width() const;
    int pixel_height() const;
    // False (and one log line until it can again) when the camera cannot project.
    bool can_project() const;

    Vec3 world_to_screen_point(Vec3 world) const;
    Vec3 world_to_viewport_point(Vec3 world) const;
    // z is the depth in front of the camera the point is placed at.
    Vec3 screen_to_world_point(Vec3 screen) const;
    Vec3 viewport_to_world_point(Vec3 viewport) const;
    Vec3 screen_to_viewport_point(Vec3 screen) const;
    Vec3 viewport_to_screen_point(Vec3 viewport) const;
    // From the near clip plane through the point (z of the argument is ignored).
    Ray viewport_point_to_ray(Vec3 viewport) const;
    Ray screen_point_to_ray(Vec3 screen) const;

private:
    // Latched so a bad camera logs once, not once per conversion; cleared when it recovers.
    mutable bool reported_fov_ = false;
    mutable bool reported_screen_ = false;
};

// The display. Width and height may be set freely (tests, the touch layer's resolution
// switches); a size of zero is allowed (a minimised window) but no camera can project onto it.
class Screen : public EngineService {
public:
    struct Resolution {
        int width = 0;
        int height = 0;
        int refresh_rate = 60;
        bool operator==(const Resolution&) const = default;
    };

    static Screen& current() { return Engine::current().service<Screen>(); }

    int width() const { return width_; }
    int height() const { return height_; }
    bool full_screen() const { return full_screen_; }
    float dpi() const { return dpi_; }
    Resolution current_resolution() const { return {width_, height_, refresh_rate_}; }

    // Negative sizes are logged and ignored.
    void set_size(int width, int height);
    void set_resolution(int width, int height, bool full_screen);
    void set_full_screen(bool full_screen) { full_screen_ = full_screen; }
    // Non-finite or negative values are logged and ignored.
    void set_dpi(float dpi);

    // The display's modes, smallest first (the last one is the largest).
    const std::vector<Resolution>& resolutions() const { return resolutions_; }
    void set_resolutions(std::vector<Resolution> modes);

private:
    int width_ = 1920;
    int height_ = 1080;
    int refresh_rate_ = 60;
    bool full_screen_ = true;
    float dpi_ = 96.0f;
    std::vector<Resolution> resolutions_{{1280, 720, 60}, {1366, 768, 60}, {1600, 900, 60}, {1920, 1080, 60}};
};

// Quality knobs the settings pages write. Values that cannot be meant (non-finite numbers,
// negative counts, a sample count other than 0, 2, 4 or 8) are logged and the old value kept.
class QualitySettings : public EngineService {
public:
    static QualitySettings& current() { return Engine::current().service<QualitySettings>(); }

    // Multisample count: 0 (off), 2, 4 or 8.
    int anti_aliasing() const { return anti_aliasing_; }
    void set_anti_aliasing(int samples);
    // 0: full-size textures, 1: half size, 2: quarter size, ...
    int master_texture_limit() const { return master_texture_limit_; }
    void set_master_texture_limit(int limit);
    float lod_bias() const { return lod_bias_; }
    void set_lod_bias(float bias);
    // Scale of the rendering resolution when the resolution is scaled by a fixed DPI.
    float resolution_scaling_fixed_dpi_factor() const { return fixed_dpi_factor_; }
    void set_resolution_scaling_fixed_dpi_factor(float factor);

    const std::vector<std::string>& names() const { return names_; }
    int quality_level() const { return level_; }
    // Out-of-range levels are logged and ignored.
    void set_quality_level(int level);

private:
    int anti_aliasing_ = 0;
    int master_texture_limit_ = 0;
    float lod_bias_ = 1.0f;
    float fixed_dpi_factor_ = 1.0f;
    std::vector<std::string> names_{"Low", "Medium", "High"};
    int level_ = 1;
};

}  // namespace fps
