/*
 * Checks the components that move cameras along paths and through sequences: paths measured by
 * distance, carts that ride them, a brain that copies the winning virtual camera's pose, and a
 * director that keeps its own time. Most tests build objects in the fixture's scene, let frames
 * run with step() or advance(), then compare positions with values worked out by hand. Time scale
 * belongs to the engine, so the tests that change it set it back to 1 when they finish. A table at
 * the start also sends fields of these rigs and of the tank components through scene files.
 */
#include "platform/render/camera_rigs.h"

#include "platform/packages/tank_package.h"
#include "support/engine_fixture.h"
#include "support/test_assets.h"

#include <cmath>

using namespace fps;
using namespace fps::test;

namespace {

std::vector<SmoothPathWaypoint> points(std::initializer_list<Vec3> ps) {
    std::vector<SmoothPathWaypoint> out;
    for (Vec3 p : ps) out.push_back({p, 0.0f});
    return out;
}

class CameraRigTest : public EngineTest {
protected:
    // The waypoints are filled in after the component has been added, so a path must cope with
    // having none at first and must read the list later.
    SmoothPath* make_path(std::initializer_list<Vec3> ps, const char* name = "Path") {
        auto* p = scene().create_object(name)->add_component<SmoothPath>();
        p->waypoints = points(ps);
        return p;
    }
    // The path may be null, which makes a cart that stands still. Its position is left at the
    // default, which the tests below take to be 0.
    DollyCart* make_cart(SmoothPath* path, float speed) {
        auto* c = scene().create_object("Cart")->add_component<DollyCart>();
        c->path = path;
        c->speed = speed;
        return c;
    }
};

}  // namespace

TEST_F(CameraRigTest, SceneFilesSetEveryRigAndTankField) {
    // The reference values in the table name objects, so "Enemy" and "Path" must exist before the
    // round trips start. "Path#SmoothPath" names a component on an object, while "Enemy" names an
    // object alone.
    scene().create_object("Enemy");
    make_path({{0, 0, 0}, {0, 0, 10}});
    struct Case {
        const char* type;
        const char* field;
        const char* value;
    };
    const Case cases[] = {
        {"AimIK", "target", "\"Enemy\""},
        {"AimIK", "weight", "0.5"},
        {"AimIK", "max_root_angle", "30.0"},
        {"VirtualCamera", "look_at", "\"Enemy\""},
        {"VirtualCamera", "follow", "null"},
        {"VirtualCamera", "priority", "20"},
        {"SmoothPath", "waypoints",
         R"([{"position": [0.0, 1.0, 2.0], "roll": 0.0}, {"position": [4.0, 1.0, 2.0], "roll": 15.0}])"},
        {"SmoothPath", "looped", "true"},
        {"DollyCart", "path", "\"Path#SmoothPath\""},
        {"DollyCart", "speed", "7.5"},
        {"DollyCart", "position", "2.0"},
        {"PlayableDirector", "duration", "27.0"},
        {"PlayableDirector", "play_on_awake", "false"},
        {"TankOrbitCamera", "horizontal_orbit_speed", "1.5"},
        {"TankOrbitCamera", "vertical_orbit_speed", "1.5"},
        {"TankOrbitCamera", "current_tank", "\"Enemy\""},
        {"TankGunController", "selected_ammunition", "1"},
    };
    for (const Case& c : cases) expect_field_round_trip(scene(), c.type, c.field, c.value);
}

TEST_F(CameraRigTest, PathLengthAndPositionsFollowDistanceAlongStraightRuns) {
    struct Case {
        const char* what;
        std::vector<Vec3> points;
        float length;
    };
    const Case cases[] = {
        {"two points", {{0, 0, 0}, {10, 0, 0}}, 10},
        {"even steps", {{0, 0, 0}, {5, 0, 0}, {10, 0, 0}, {15, 0, 0}, {20, 0, 0}}, 20},
        // Uneven steps: a path that mapped distance to waypoint index would land wrong here.
        {"uneven steps", {{0, 0, 0}, {2, 0, 0}, {10, 0, 0}}, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto* p = scene().create_object(c.what)->add_component<SmoothPath>();
        for (Vec3 v : c.points) p->waypoints.push_back({v, 0});
        EXPECT_NEAR(p->path_length(), c.length, 1e-3f);
        // These runs start at the origin and follow +X, so x must equal the distance. For the
        // uneven path, 6.5 lies in the second run; mapping by index would give 6.5 / 10 * 2 = 1.3,
        // which is x = 2 + 0.3 * 8 = 4.4.
        for (float d : {0.0f, 1.0f, 3.0f, 6.5f, c.length}) {
            Vec3 at = p->evaluate_position(d);
            EXPECT_NEAR(at.x, d, 2e-3f) << "at " << d;
            EXPECT_NEAR(at.y, 0.0f, 1e-5f);
        }
        // Outside the path: clamped to its ends.
        EXPECT_NEAR(p->evaluate_position(-4).x, 0.0f, 1e-4f);
        EXPECT_NEAR(p->evaluate_position(c.length + 4).x, c.length, 1e-3f);
    }
}

TEST_F(CameraRigTest, ACornerIsRoundedPassesItsWaypointAndMovesWithItsObject) {
    SmoothPath* p = make_path({{0, 0, 0}, {10, 0, 0}, {10, 0, 10}});
    float len = p->path_length();
    // A curve through the three waypoints is at least as long as the polyline; rounding the
    // corner adds only a little.
    EXPECT_GE(len, 20.0f - 1e-3f);
    // The polyline is 10 + 10 = 20 long, so the curve may add less than one unit in rounding the
    // corner.
    EXPECT_LT(len, 21.0f);
    // The path is symmetric about x + z = 10, so its middle lies on that line, where the
    // corner waypoint is: a smooth path runs through its waypoints.
    Vec3 mid = p->evaluate_position(len / 2);
    EXPECT_NEAR(glm::length(mid - Vec3(10, 0, 0)), 0.0f, 1e-2f);
    EXPECT_NEAR(glm::length(p->evaluate_position(len) - Vec3(10, 0, 10)), 0.0f, 1e-3f);
    // Heading: along +X at the start, along +Z at the end.
    EXPECT_NEAR(glm::length(p->evaluate_tangent(0) - Vec3(1, 0, 0)), 0.0f, 1e-3f);
    EXPECT_NEAR(glm::length(p->evaluate_tangent(len) - Vec3(0, 0, 1)), 0.0f, 1e-3f);

    // A copy carried by a moving, turned object (a bullet) is evaluated in world space.
    p->game_object().set_position({100, 5, 0});
    p->game_object().set_euler_angles({0, 90, 0});
    // Moving and turning the object is a rigid motion, so the length must not change.
    EXPECT_NEAR(p->path_length(), len, 1e-4f);
    EXPECT_NEAR(glm::length(p->evaluate_position(0) - Vec3(100, 5, 0)), 0.0f, 1e-4f);
    // A yaw of 90 degrees takes local +Z to +X and local +X to -Z. The local end (10, 0, 10)
    // becomes (10, 0, -10), and adding the object's position gives (110, 5, -10). The starting
    // heading, local +X, becomes -Z for the same reason.
    EXPECT_NEAR(glm::length(p->evaluate_position(len) - Vec3(110, 5, -10)), 0.0f, 1e-3f);
    EXPECT_NEAR(glm::length(p->evaluate_tangent(0) - Vec3(0, 0, -1)), 0.0f, 1e-3f);

    // Waypoints changed in code are picked up.
    p->waypoints = points({{0, 0, 0}, {0, 0, 3}});
    EXPECT_NEAR(p->path_length(), 3.0f, 1e-4f);
}

TEST_F(CameraRigTest, DollyCartAdvancesBySpeedTimesScaledTimeAndStopsAtThePathEnd) {
    struct Case {
        float speed;
        float seconds;
        float time_scale;
        float start;
        float position;
    };
    // The expected position is start + speed * seconds * scale, held within 0 and 10. For example
    // 5 * 3 = 15 stops at 10, 4 * 1 * 0.5 gives 2, and 2 - 3 = -1 stops at 0.
    const Case cases[] = {
        {2, 1, 1, 0, 2},    {5, 1.5f, 1, 0, 7.5f}, {5, 3, 1, 0, 10},  // stops at the end
        {4, 1, 0.5f, 0, 2}, {4, 2, 0, 3, 3},                          // frozen at time scale 0
        {-3, 1, 1, 2, 0},                                             // backwards, stopping at the start
        {0, 2, 1, 4, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "speed " << c.speed << " for " << c.seconds << " s at scale " << c.time_scale);
        // A new scene per case keeps the carts and paths of earlier cases from taking part.
        // Pointers into the old scene must not be used after this, so the path and cart are made
        // again below.
        engine().set_scene(std::make_unique<Scene>());
        SmoothPath* p = make_path({{0, 0, 0}, {0, 0, 5}, {0, 0, 10}});
        // The path is shifted sideways so that a cart using local waypoint positions would be 3
        // units off in x.
        p->game_object().set_position({3, 0, 0});
        DollyCart* cart = make_cart(p, c.speed);
        cart->position = c.start;
        engine().set_time_scale(c.time_scale);
        advance(c.seconds);
        EXPECT_NEAR(cart->position, c.position, 1e-3f);
        // The cart carries its object, facing along the path.
        EXPECT_NEAR(glm::length(cart->game_object().position() - Vec3(3, 0, c.position)), 0.0f, 2e-3f);
        // This holds for negative speed and for speed 0 too: the object faces the path's
        // direction, not its direction of travel.
        EXPECT_NEAR(glm::length(cart->game_object().forward() - Vec3(0, 0, 1)), 0.0f, 1e-3f);
    }
    engine().set_time_scale(1);
}

TEST_F(CameraRigTest, CartsWrapOnLoopsStandStillWithoutAPathAndOnlyMoveWhileEnabled) {
    // A closed square; its length is whatever the curve gives, the cart must wrap around it.
    SmoothPath* loop = make_path({{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}});
    loop->looped = true;
    // The length is read after looped is set, so that it includes the closing side from the last
    // waypoint back to the first.
    float len = loop->path_length();
    DollyCart* cart = make_cart(loop, len);  // one lap per second
    // At len units per second the cart covers 1.25 * len, and wrapping takes one whole lap off,
    // leaving 0.25 * len.
    advance(1.25);
    EXPECT_NEAR(cart->position, 0.25f * len, 1e-2f);

    // Without a path the cart must leave both its position and its object alone, although it is
    // enabled and has a speed.
    DollyCart* idle = make_cart(nullptr, 5);
    idle->game_object().set_position({1, 2, 3});
    cart->set_enabled(false);
    float held = cart->position;
    advance(0.5);
    EXPECT_EQ(cart->position, held);
    EXPECT_EQ(idle->position, 0.0f);
    EXPECT_EQ(idle->game_object().position(), Vec3(1, 2, 3));

    // Put on a path from code (as a kill-camera dolly is), it starts riding at once.
    idle->path = make_path({{0, 0, 0}, {0, 0, 10}}, "Later");
    advance(1);
    // Riding starts from position 0: 5 * 1 s = 5. Had the cart counted the half second it waited
    // without a path, it would be at 7.5.
    EXPECT_NEAR(idle->position, 5.0f, 1e-3f);
}

TEST_F(CameraRigTest, APathWithFewerThanTwoWaypointsLogsOnceAndHasLengthZero) {
    struct Case {
        const char* name;
        std::vector<Vec3> points;
        // The path's object stands at x = 7, so an empty path gives the object's own position and
        // a single waypoint (1, 2, 3) gives (8, 2, 3).
        Vec3 expected;  // where every distance evaluates to
    };
    const Case cases[] = {
        {"Empty", {}, {7, 0, 0}},
        {"Single", {{1, 2, 3}}, {8, 2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* p = scene().create_object(c.name)->add_component<SmoothPath>();
        p->game_object().set_position({7, 0, 0});
        for (Vec3 v : c.points) p->waypoints.push_back({v, 0});
        DollyCart* cart = make_cart(p, 3);
        // Ten frames with a cart on the path, and the direct queries below, all come before the
        // log is counted, so one line means that repeats are held back.
        step(10);
        EXPECT_EQ(p->path_length(), 0.0f);
        EXPECT_NEAR(glm::length(p->evaluate_position(4) - c.expected), 0.0f, 1e-5f);
        // A single point has no direction, so the test asks for a finite tangent and leaves its
        // value open.
        EXPECT_TRUE(is_finite(p->evaluate_tangent(2)));
        EXPECT_EQ(cart->position, 0.0f);
        EXPECT_TRUE(is_finite(cart->game_object().position()));
        EXPECT_NEAR(glm::length(cart->game_object().position() - c.expected), 0.0f, 1e-5f);
        // The object's name is part of the text, so the count is for this path and is not
        // disturbed by the other case.
        EXPECT_EQ(log().count(std::string("SmoothPath on '") + c.name + "'"), 1);
    }
    expect_error("a path needs at least two");
}

TEST_F(CameraRigTest, BrainFollowsTheLiveVirtualCameraByPriorityThenRecency) {
    GameObject* brain_obj = scene().create_object("CameraBrain");
    auto* brain = brain_obj->add_component<CameraBrain>();
    EXPECT_EQ(brain->live_camera(), nullptr);

    auto make_vcam = [&](const char* name, int priority, Vec3 pos) {
        auto* v = scene().create_object(name)->add_component<VirtualCamera>();
        v->priority = priority;
        v->game_object().set_position(pos);
        return v;
    };
    VirtualCamera* low = make_vcam("Low", 5, {0, 0, 0});
    VirtualCamera* high = make_vcam("High", 20, {0, 10, 0});
    VirtualCamera* also_high = make_vcam("AlsoHigh", 20, {5, 0, 0});
    EXPECT_EQ(brain->live_camera(), also_high);  // the most recently enabled of the two
    // Switching off and on again makes this the latest of the two cameras with priority 20, so the
    // tie now goes the other way.
    high->set_enabled(false);
    high->set_enabled(true);
    EXPECT_EQ(brain->live_camera(), high);
    // The two cameras leave in different ways, one through its inactive object and one through its
    // disabled component. Both must stop competing, which lets priority 5 win.
    high->game_object().set_active(false);
    also_high->set_enabled(false);
    EXPECT_EQ(brain->live_camera(), low);

    // The live camera follows a target with an offset and looks at another.
    GameObject* bullet = scene().create_object("Bullet");
    GameObject* enemy = scene().create_object("Enemy");
    bullet->set_position({0, 0, 20});
    enemy->set_position({0, 1, 40});
    low->follow = bullet;
    low->follow_offset = {0, 1, -2};
    low->look_at = enemy;
    step();
    // The bullet at (0, 0, 20) plus the offset (0, 1, -2) gives (0, 1, 18). The enemy is also at
    // height 1, so looking at it means facing exactly +Z. The bullet is not turned, so the offset
    // reads the same in its space and in the world's.
    EXPECT_NEAR(glm::length(brain_obj->position() - Vec3(0, 1, 18)), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::length(brain_obj->forward() - Vec3(0, 0, 1)), 0.0f, 1e-4f);
    (void)also_high;
}

TEST_F(CameraRigTest, DirectorPlaysItsSequenceInScaledTimeAndEndsByItsWrapMode) {
    struct Case {
        DirectorWrapMode mode;
        float seconds;
        DirectorState state;
        float time;
    };
    // Past the 2 s duration, None stops and rewinds to 0, Hold keeps playing with its time at 2,
    // and Loop wraps 2.5 to 0.5.
    const Case cases[] = {
        {DirectorWrapMode::None, 1, DirectorState::Playing, 1},
        {DirectorWrapMode::None, 3, DirectorState::Stopped, 0},
        {DirectorWrapMode::Hold, 3, DirectorState::Playing, 2},
        {DirectorWrapMode::Loop, 2.5f, DirectorState::Playing, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        GameObject* o = scene().create_object("Director");
        // The object is inactive while duration and wrap mode are set, because activation starts
        // playback and needs them in place.
        o->set_active(false);
        auto* d = o->add_component<PlayableDirector>();
        d->duration = 2;
        d->wrap_mode = c.mode;
        o->set_active(true);  // plays on awake
        EXPECT_EQ(d->state(), DirectorState::Playing);
        advance(c.seconds);
        EXPECT_EQ(d->state(), c.state);
        EXPECT_NEAR(d->time, c.time, 1e-3f);
        destroy(o);
        step();
    }

    auto* d = scene().create_object("Manual")->add_component<PlayableDirector>();
    // This object was active when the component was added, so playback may have begun with default
    // settings. It is stopped before the settings change and play() starts the sequence anew.
    d->stop();
    d->play_on_awake = false;
    d->duration = 10;
    d->play();
    advance(1);
    d->pause();
    advance(1);
    EXPECT_NEAR(d->time, 1.0f, 1e-3f);
    d->resume();
    engine().set_time_scale(0.5f);
    advance(2);
    // One second before the pause, none during it, then 2 s at scale 0.5 add up to 1 + 0 + 1 = 2.
    EXPECT_NEAR(d->time, 2.0f, 1e-3f);
    engine().set_time_scale(1);
}

TEST_F(CameraRigTest, TankGunRefusesAmmunitionItDoesNotHave) {
    auto* gun = scene().create_object("PlayerTank")->add_component<TankGunController>();
    gun->select_ammunition(1);
    EXPECT_EQ(gun->selected_ammunition, 1);
    // Two kinds exist, 0 and 1, so 2 is the first index past the end. The refusal must leave the
    // earlier choice in place instead of clamping or resetting it.
    gun->select_ammunition(2);
    require_error("TankGunController on 'PlayerTank': ammunition 2 is outside 0..1");
    EXPECT_EQ(gun->selected_ammunition, 1);
}
