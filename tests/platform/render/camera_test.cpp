/*
 * Checks camera maths by placing points in the camera's own space, moving them to the world
 * through its object, and comparing the projected pixels, viewport points and rays with values
 * derived by hand. Screen coordinates start at the bottom left, and z carries the depth along the
 * view axis. The camera takes its aspect from the shared Screen, so the size must be set before
 * projecting. Further tests cover the choice of main camera, layer masks, error reports for
 * projections that cannot work, and the setters of Screen and QualitySettings.
 */
#include "platform/render/camera.h"

#include "support/engine_fixture.h"

#include <cmath>

using namespace fps;
using namespace fps::test;

namespace {

class CameraTest : public EngineTest {
protected:
    // A camera away from the origin and turned, so that conversions that forget the camera's
    // own pose fail.
    Camera* make_camera(const char* name = "Cam", Vec3 pos = {10, 2, -5}, Vec3 euler = {0, 90, 0}) {
        GameObject* o = scene().create_object(name);
        o->set_position(pos);
        o->set_euler_angles(euler);
        return o->add_component<Camera>();
    }
};

struct Projection {
    float fov;
    // Given as a literal so that the expected pixels do not depend on the same tangent and degree
    // conversion as the camera: tan 30 = 0.577 for 60 degrees, tan 45 = 1 for 90.
    float tan_half;  // tan(fov / 2), written out
    int width, height;
};

class CameraProjectionTest : public CameraTest, public ::testing::WithParamInterface<Projection> {};

}  // namespace

TEST_P(CameraProjectionTest, CentreLineAndCornersMapToPixelsAndBack) {
    const Projection p = GetParam();
    Screen::current().set_size(p.width, p.height);
    Camera* cam = make_camera();
    cam->field_of_view = p.fov;
    const float w = static_cast<float>(p.width), h = static_cast<float>(p.height);
    const float aspect = w / h;
    const GameObject& go = cam->game_object();

    struct Case {
        Vec3 local;  // point in the camera's space
        Vec2 pixel;  // where it must land
    };
    const float d = 12.0f;
    // Half the width and height of the view at depth d. For 90 degrees on 1920x1080, ey = 12 * 1 =
    // 12 and ex = 12 * 16 / 9 = 21.33, so the field of view is the vertical one.
    const float ex = d * p.tan_half * aspect, ey = d * p.tan_half;
    // The first two rows share a pixel at different depths, and the next four are the corners of
    // the view. The last lies halfway from the centre to the right edge, at three quarters of the
    // width.
    const Case cases[] = {
        {{0, 0, d}, {w / 2, h / 2}},
        {{0, 0, 3}, {w / 2, h / 2}},
        {{-ex, -ey, d}, {0, 0}},
        {{ex, -ey, d}, {w, 0}},
        {{-ex, ey, d}, {0, h}},
        {{ex, ey, d}, {w, h}},
        {{ex / 2, 0, d}, {w * 0.75f, h / 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "local " << c.local.x << "," << c.local.y << "," << c.local.z);
        Vec3 world = go.transform_point(c.local);
        Vec3 s = cam->world_to_screen_point(world);
        EXPECT_NEAR(s.x, c.pixel.x, 0.05f);
        EXPECT_NEAR(s.y, c.pixel.y, 0.05f);
        // Depth is measured along the view axis, not as distance to the point: the corner points
        // are farther away than 12, yet their z is 12.
        EXPECT_NEAR(s.z, c.local.z, 1e-4f);

        Vec3 v = cam->world_to_viewport_point(world);
        EXPECT_NEAR(v.x, c.pixel.x / w, 1e-4f);
        EXPECT_NEAR(v.y, c.pixel.y / h, 1e-4f);

        // A pixel alone stands for a whole ray, so the way back needs the depth in z to pick one
        // point on it.
        Vec3 back = cam->screen_to_world_point(Vec3(c.pixel, c.local.z));
        EXPECT_NEAR(glm::length(back - world), 0.0f, 1e-3f);
        Vec3 back_v = cam->viewport_to_world_point(Vec3(c.pixel.x / w, c.pixel.y / h, c.local.z));
        EXPECT_NEAR(glm::length(back_v - world), 0.0f, 1e-3f);
    }
}

INSTANTIATE_TEST_SUITE_P(FieldsOfViewAndScreens, CameraProjectionTest,
                         ::testing::Values(Projection{60, 0.577350269f, 1920, 1080},
                                           Projection{90, 1.0f, 1920, 1080},
                                           Projection{60, 0.577350269f, 800, 600},
                                           Projection{90, 1.0f, 800, 600}),
                         [](const ::testing::TestParamInfo<Projection>& i) {
                             // Test names may hold letters, digits and underscores, and must be
                             // unique within the suite; this gives "Fov60_1920x1080". The cast
                             // drops fractions, so 60 and 60.5 on one screen size would collide.
                             return "Fov" + std::to_string(static_cast<int>(i.param.fov)) + "_" +
                                    std::to_string(i.param.width) + "x" + std::to_string(i.param.height);
                         });

TEST_F(CameraTest, PointsBehindTheCameraHaveNegativeDepthAndMirrorAcrossTheCentre) {
    Camera* cam = make_camera();
    const GameObject& go = cam->game_object();
    Vec3 behind = cam->world_to_screen_point(go.transform_point({0, 0, -5}));
    EXPECT_NEAR(behind.z, -5.0f, 1e-4f);
    // 960 and 540 are the centre of the fixture's 1920x1080 screen. A point on the axis stays at
    // the centre even behind the camera, since its sideways offset is 0 whatever it is divided by.
    EXPECT_NEAR(behind.x, 960.0f, 0.01f);
    // Behind and to the left lands right of and above the centre; indicator code negates it.
    Vec3 behind_left_low = cam->world_to_screen_point(go.transform_point({-2, -1, -5}));
    // Dividing by a negative depth turns both signs round: -2 / -5 and -1 / -5 are positive, hence
    // right of and above the centre. Callers must look at z before they trust x and y.
    EXPECT_LT(behind_left_low.z, 0.0f);
    EXPECT_GT(behind_left_low.x, 960.0f);
    EXPECT_GT(behind_left_low.y, 540.0f);
    // On the camera plane itself the depth is 0 and nothing is NaN or infinite.
    Vec3 beside = cam->world_to_screen_point(go.transform_point({3, 0, 0}));
    EXPECT_NEAR(beside.z, 0.0f, 1e-5f);
    EXPECT_TRUE(is_finite(beside));
    EXPECT_TRUE(is_finite(cam->world_to_screen_point(go.position())));
}

TEST_F(CameraTest, ViewportRaysStartOnTheNearPlaneAndLeaveThroughThePoint) {
    Camera* cam = make_camera();
    cam->field_of_view = 90;
    cam->near_clip_plane = 0.5f;
    const GameObject& go = cam->game_object();

    Ray centre = cam->viewport_point_to_ray({0.5f, 0.5f, 0});
    // The ray begins 0.5 in front of the camera, on the near plane, and not at the camera's
    // position.
    EXPECT_NEAR(glm::length(centre.origin - go.transform_point({0, 0, 0.5f})), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::length(centre.direction - go.forward()), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::length(centre.direction - Vec3(1, 0, 0)), 0.0f, 1e-5f);  // yaw 90 looks along +X

    // The top-right corner at 90 degrees: 45 degrees up, and aspect x 45 degrees across.
    Ray corner = cam->viewport_point_to_ray({1, 1, 0});
    // In camera space the corner ray has slope tan 45 = 1 upwards and 16 / 9 across for each unit
    // forward. It is turned into world space and then normalised, because the ray's direction must
    // have length 1.
    Vec3 expected = normalized(go.transform_direction({16.0f / 9.0f, 1, 1}));
    EXPECT_NEAR(glm::length(corner.direction - expected), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::length(corner.direction), 1.0f, 1e-5f);

    // On a 1920x1080 screen this pixel is viewport (1, 1), so both ways of asking must give the
    // same ray.
    Ray from_pixels = cam->screen_point_to_ray({1920, 1080, 0});
    EXPECT_NEAR(glm::length(from_pixels.direction - corner.direction), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::length(from_pixels.origin - corner.origin), 0.0f, 1e-4f);
}

TEST_F(CameraTest, MainCameraIsTheFirstEnabledCameraOnAnActiveTaggedObject) {
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* untagged = make_camera("Untagged");
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* first = make_camera("First");
    Camera* second = make_camera("Second");
    first->game_object().set_tag("MainCamera");
    second->game_object().set_tag("MainCamera");
    // Both cameras are enabled and tagged, so order decides, and the one made first wins.
    EXPECT_EQ(Camera::main(), first);

    first->set_enabled(false);
    EXPECT_EQ(Camera::main(), second);
    // Coming back on does not put this camera behind the second one. Virtual cameras behave
    // differently: there, enabling again wins a tie.
    first->set_enabled(true);
    EXPECT_EQ(Camera::main(), first);

    // An inactive object rules a camera out just as a disabled component does, though the camera
    // itself is still enabled.
    first->game_object().set_active(false);
    EXPECT_EQ(Camera::main(), second);
    second->set_enabled(false);
    EXPECT_EQ(Camera::main(), nullptr);
    (void)untagged;
}

TEST_F(CameraTest, CullingMaskFollowsLayerNames) {
    Camera* cam = make_camera();
    // A new camera draws both the lowest and the highest layer of a 32-bit mask before any mask is
    // set.
    EXPECT_TRUE(cam->draws_layer(0));
    EXPECT_TRUE(cam->draws_layer(31));
    // The list replaces the old mask instead of adding to it, which is why "Water" is no longer
    // drawn.
    cam->set_culling_mask({"Default", "UI"});
    EXPECT_TRUE(cam->draws_layer(Layers::name_to_layer("Default")));
    EXPECT_TRUE(cam->draws_layer(Layers::name_to_layer("UI")));
    EXPECT_FALSE(cam->draws_layer(Layers::name_to_layer("Water")));
    // A negative layer must be turned away before any shift, since shifting by a negative count is
    // undefined in C++.
    EXPECT_FALSE(cam->draws_layer(-1));
}

TEST_F(CameraTest, ACameraThatCannotProjectLogsOnceAndWritesNoNaN) {
    struct Case {
        const char* what;
        float fov;
        int width, height;
        const char* needle;
    };
    // Each row breaks the projection in its own way: tan 0 = 0 leaves a view with no width, 180
    // degrees asks for tan 90, and a screen without height makes the aspect 0 / 0 or 1920 / 0.
    const Case cases[] = {
        {"zero field of view", 0, 1920, 1080, "field of view 0"},
        {"negative field of view", -10, 1920, 1080, "field of view -10"},
        {"straight-angle field of view", 180, 1920, 1080, "field of view 180"},
        {"zero-sized screen", 60, 0, 0, "the screen is 0x0"},
        {"zero-height screen", 60, 1920, 0, "the screen is 1920x0"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Screen::current().set_size(c.width, c.height);
        // A name of its own for each camera, "Bad0" to "Bad4", lets the log lines be counted per
        // camera.
        std::string name = "Bad" + std::to_string(n++);
        Camera* cam = make_camera(name.c_str());
        cam->field_of_view = c.fov;
        const GameObject& go = cam->game_object();
        Vec3 ahead = go.transform_point({3, 1, 7});

        // Five conversions run on the same broken camera before the log is read, so the single
        // line expected below covers them all.
        Vec3 s = cam->world_to_screen_point(ahead);
        Vec3 v = cam->world_to_viewport_point(ahead);
        Vec3 w = cam->screen_to_world_point({100, 100, 4});
        Ray r = cam->screen_point_to_ray({100, 100, 0});
        Vec3 vw = cam->viewport_to_world_point({0.2f, 0.9f, 4});
        EXPECT_TRUE(is_finite(s) && is_finite(v) && is_finite(w) && is_finite(vw) && is_finite(r.origin) &&
                    is_finite(r.direction));
        // Degenerate projections collapse onto the view axis; the depth stays right.
        EXPECT_NEAR(v.x, 0.5f, 1e-6f);
        EXPECT_NEAR(s.z, 7.0f, 1e-4f);
        // The pixel (100, 100) is ignored and the depth 4 is kept, which puts the point straight
        // ahead.
        EXPECT_NEAR(glm::length(w - go.transform_point({0, 0, 4})), 0.0f, 1e-4f);
        EXPECT_NEAR(glm::length(r.direction - go.forward()), 0.0f, 1e-5f);

        // The quotes keep the match exact: 'Bad1' would not be found inside 'Bad10'.
        std::string path_needle = "'" + name + "'";
        int lines = 0;
        for (const auto& line : log().lines())
            if (line.level == LogLevel::Error && line.text.find(path_needle) != std::string::npos &&
                line.text.find(c.needle) != std::string::npos)
                ++lines;
        EXPECT_EQ(lines, 1);
        expect_error(path_needle);
    }
    Screen::current().set_size(1920, 1080);
}

TEST_F(CameraTest, ACameraThatRecoversAndBreaksAgainLogsAgain) {
    Camera* cam = make_camera();
    cam->field_of_view = 0;
    cam->world_to_screen_point({0, 0, 0});
    cam->field_of_view = 60;
    // A conversion that works is what arms the report again. Without it, the second break could
    // count as the first one continuing, and the log would hold one line instead of two.
    cam->world_to_screen_point({0, 0, 0});
    cam->world_to_screen_point({0, 0, 0});
    cam->field_of_view = 0;
    cam->world_to_screen_point({0, 0, 0});
    EXPECT_EQ(log().count("field of view 0"), 2);
    expect_error("field of view 0");
}

TEST_F(CameraTest, ScreenKeepsItsSizeModesAndRejectsNegativeSizes) {
    Screen& s = Screen::current();
    EXPECT_EQ(s.width(), 1920);
    EXPECT_EQ(s.height(), 1080);
    s.set_resolution(1280, 720, false);
    EXPECT_EQ(s.width(), 1280);
    EXPECT_EQ(s.height(), 720);
    EXPECT_FALSE(s.full_screen());

    // The call is refused as a whole: neither the valid height nor the full-screen flag may be
    // applied, so the size stays 1280x720 in a window.
    s.set_resolution(-1, 720, true);
    require_error("set_resolution(-1, 720)");
    EXPECT_EQ(s.width(), 1280);
    EXPECT_FALSE(s.full_screen());

    // The 0x0 entry is dropped and the rest are sorted from small to large, so four entries become
    // 800, 1920 and 2560 wide.
    s.set_resolutions({{2560, 1440, 60}, {800, 600, 60}, {0, 0, 60}, {1920, 1080, 60}});
    ASSERT_EQ(s.resolutions().size(), 3u);
    EXPECT_EQ(s.resolutions().front().width, 800);
    EXPECT_EQ(s.resolutions().back().width, 2560);

    Camera* cam = make_camera();
    // The camera follows the current resolution, so the refused call and the list of modes have
    // not touched it.
    EXPECT_FLOAT_EQ(cam->aspect(), 1280.0f / 720.0f);
}

TEST_F(CameraTest, QualitySettingsKeepWhatIsSetAndRefuseValuesThatCannotBeMeant) {
    QualitySettings& q = QualitySettings::current();
    q.set_anti_aliasing(2);
    q.set_master_texture_limit(1);
    q.set_lod_bias(2.6f);
    q.set_resolution_scaling_fixed_dpi_factor(1050.0f / 1920.0f * 1.05f);
    EXPECT_EQ(q.anti_aliasing(), 2);
    EXPECT_EQ(q.master_texture_limit(), 1);
    EXPECT_FLOAT_EQ(q.lod_bias(), 2.6f);
    EXPECT_FLOAT_EQ(q.resolution_scaling_fixed_dpi_factor(), 1050.0f / 1920.0f * 1.05f);

    // A missing reference width makes the settings compute 1050 / 0.
    q.set_resolution_scaling_fixed_dpi_factor(1050.0f / 0.0f);
    require_error("fixed-DPI resolution factor inf");
    EXPECT_FLOAT_EQ(q.resolution_scaling_fixed_dpi_factor(), 1050.0f / 1920.0f * 1.05f);
    q.set_anti_aliasing(3);
    require_error("anti-aliasing 3");
    EXPECT_EQ(q.anti_aliasing(), 2);
    q.set_quality_level(7);
    require_error("quality level 7");
    // No level was set successfully in this test, so 1 is the level it started with.
    EXPECT_EQ(q.quality_level(), 1);
}
