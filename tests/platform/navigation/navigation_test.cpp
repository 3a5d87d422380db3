/*
 * Runs navigation agents against small worlds and reads back their paths, positions and
 * velocities. A test builds a mesh, either directly from triangles or from the colliders of marked
 * objects, places agents, gives them destinations and then steps the engine until they arrive or a
 * time limit runs out. set_destination yields a readable path within the call, so path checks come
 * before the first step and motion checks after it. Many expected values follow from the arena's
 * wall and the half-metre agent radius, so a change to the arena's shape shifts them too.
 */
#include "platform/navigation/navigation.h"
#include "platform/physics/physics.h"

#include "support/engine_fixture.h"
#include "support/triangle_soup.h"

#include <fmt/format.h>

#include <cmath>

using namespace fps;
using namespace fps::test;

namespace {

using Soup = TriangleSoup;

// A 30 m square floor with a 3 m high wall across the middle (x -1..1, z -6..6).
Soup arena() {
    // The wall is 2 m thick and ends 9 m short of the floor's edge on both sides, so a straight
    // walk along x at z = 0 is blocked while a way round exists at either end.
    Soup s;
    s.floor(-15, 15, -15, 15);
    s.box({-1, 0, -6}, {1, 3, 6});
    return s;
}

// One frame at 60 Hz. Loop limits such as 60 * 30 count these frames, so they mean 30 seconds, and
// the engines that tests create themselves are stepped by this amount.
constexpr float kStep = 1.0f / 60.0f;
// The mesh surface lies up to one voxel above the floor it was made from.
constexpr float kMeshHeight = 0.25f;

// Height is left out because an agent stands on the mesh surface, which may lie above the goal's
// y. That lets arrival be checked to 1e-4 m while height gets its own, wider check.
float flat_distance(Vec3 a, Vec3 b) {
    return glm::length(Vec2(a.x - b.x, a.z - b.z));
}

// Zero degrees is +z and 90 is +x: a forward of (1, 0, 0) gives atan2(1, 0), which is 90.
float yaw_of(const GameObject& o) {
    const Vec3 f = o.forward();
    return glm::degrees(std::atan2(f.x, f.z));
}

// These helpers work on the fixture's scene. Tests that need a fresh world for each case or run
// create their own Engine and set it up without them.
class NavigationTest : public EngineTest {
protected:
    Navigation& nav() { return scene().system<Navigation>(); }

    // ASSERT_TRUE returns without a value, so this helper has to be void and cannot hand the
    // build's result back.
    void build(const Soup& s) { ASSERT_TRUE(nav().build_from_triangles(s.verts, s.tris)); }

    // The object is moved before the component is added, so the agent starts out at p. The default
    // name matters: tests look for 'Agent' in the log messages.
    NavMeshAgent* agent_at(Vec3 p, const std::string& name = "Agent") {
        GameObject* o = scene().create_object(name);
        o->set_position(p);
        return o->add_component<NavMeshAgent>();
    }

    // False means the limit ran out first, so callers wrap this in an assertion.
    bool arrive(NavMeshAgent* a, double limit = 30) {
        return run_until([&] { return a->has_arrived(); }, limit);
    }
};

// Sets its agent's destination again on every fixed step and every frame.
class Resetter : public Component {
public:
    // The default is the origin, which lies under the arena's wall, so a test sets its own target
    // before the first step.
    Vec3 target{0, 0, 0};
    // Setting the destination in both hooks puts a repeated call into the fixed step as well as
    // the frame, whichever of them moves the agent.
    void fixed_update() override { get_component<NavMeshAgent>()->set_destination(target); }
    void update() override { get_component<NavMeshAgent>()->set_destination(target); }
};

}  // namespace

TEST_F(NavigationTest, AgentWalksAroundTheWallAndStopsOnTheDestination) {
    build(arena());
    NavMeshAgent* a = agent_at({-5, 0, 0});
    const Vec3 goal(5, 0, 0);
    // No step runs between this call and the checks below it, so the path has to be finished when
    // the call returns.
    ASSERT_TRUE(a->set_destination(goal));
    EXPECT_TRUE(a->is_on_navmesh());
    EXPECT_TRUE(a->path_complete());
    EXPECT_FALSE(a->path_pending());

    float widest = 0;
    bool hit_wall = false;
    // The limit of 1800 frames keeps a stuck agent from hanging the test; the assertion after the
    // loop tells arrival from running out of time.
    for (int i = 0; i < 60 * 30 && !a->has_arrived(); ++i) {
        step();
        const Vec3 p = a->game_object().position();
        widest = std::max(widest, std::abs(p.z));
        // The mesh keeps about the agent's radius (0.5) clear of the wall; its outline may cut
        // corners by a fraction of that.
        if (std::abs(p.x) < 1.25f && std::abs(p.z) < 6.25f) hit_wall = true;
    }
    ASSERT_TRUE(a->has_arrived());
    EXPECT_FALSE(hit_wall);
    // The wall ends at |z| = 6 and the agent's centre keeps 0.5 m clear, so a detour reaches about
    // 6.5. The 0.1 m of slack allows for a cut corner, while a path through the wall would stay
    // near z = 0.
    EXPECT_GT(widest, 6.4f);
    const Vec3 end = a->game_object().position();
    EXPECT_LT(flat_distance(end, goal), 1e-4f);
    EXPECT_NEAR(end.y, 0.0f, kMeshHeight);
    // Compared exactly, because arrival has to set distance and velocity to zero and not merely
    // bring them close.
    EXPECT_EQ(a->remaining_distance(), 0.0f);
    EXPECT_EQ(a->velocity(), Vec3(0));
}

TEST_F(NavigationTest, AgentsStopWithinTheirStoppingDistance) {
    struct Case {
        float stopping;
        bool braking;
    };
    // Each distance is tried with and without braking, since an agent that doesn't slow down could
    // step past its stopping point: at 6 m/s one frame covers 0.1 m, far more than the tolerance
    // of 1e-3.
    const Case cases[] = {{0, true}, {0, false}, {0.5f, true}, {0.5f, false}, {2, true}, {2, false}};
    build(arena());
    const Vec3 goal(5, 0, 2);
    std::vector<NavMeshAgent*> agents;
    // All agents share one start and one goal, so the expected values leave no room for agents
    // pushing each other aside.
    for (const Case& c : cases) {
        NavMeshAgent* a = agent_at({-5, 0, 2});
        a->set_stopping_distance(c.stopping);
        a->set_auto_braking(c.braking);
        a->set_speed(6);
        ASSERT_TRUE(a->set_destination(goal));
        agents.push_back(a);
    }
    ASSERT_TRUE(run_until([&] {
        for (auto* a : agents)
            if (!a->has_arrived()) return false;
        return true;
    }));
    // Positions are taken at arrival and compared after another second, which shows up any
    // creeping once has_arrived() is true.
    std::vector<Vec3> stops;
    for (auto* a : agents) stops.push_back(a->game_object().position());
    advance(1.0);
    for (size_t i = 0; i < agents.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(testing::Message() << "stopping distance " << c.stopping << " braking " << c.braking);
        const NavMeshAgent* a = agents[i];
        EXPECT_EQ(a->game_object().position(), stops[i]) << "moved after arriving";
        // Not short of the stopping point and not past it.
        EXPECT_NEAR(a->remaining_distance(), c.stopping, 1e-3f);
        // With a stopping distance the agent halts on the last leg, so its straight distance to
        // the path's end equals the distance along the path. The last corner, near (1.5, 6.5), is
        // about 5.7 m from the goal at (5, 2), well over the largest stopping distance of 2 m.
        if (c.stopping == 0)
            EXPECT_LT(flat_distance(stops[i], goal), 1e-4f);
        else
            EXPECT_NEAR(glm::length(stops[i] - a->path_end()), c.stopping,
                        0.05f);  // the last leg is straight
    }
}

TEST_F(NavigationTest, RemainingDistanceFollowsThePathAndFallsToZero) {
    build(arena());
    NavMeshAgent* a = agent_at({-5, 0, 0});
    ASSERT_TRUE(a->set_destination({5, 0, 0}));
    // The sum of the legs matches the remaining distance only if the path begins where the agent
    // stands. With corners near x = -1.5 and 1.5 at |z| = 6.5, it is about 7.4 + 3 + 7.4 = 17.8 m.
    float along = 0;
    for (size_t i = 1; i < a->path().size(); ++i) along += glm::length(a->path()[i] - a->path()[i - 1]);
    // Round the wall: much longer than the 10 m straight line.
    EXPECT_GT(a->remaining_distance(), 14.0f);
    EXPECT_NEAR(a->remaining_distance(), along, 1e-3f);

    float last = a->remaining_distance();
    // Rises are counted and checked once after the loop, so a bad run gives one failure and not
    // one for each frame. The 1e-5 m of slack absorbs rounding between steps.
    int rises = 0;
    // The clock bounds the loop, and the zero check at the end then fails if the agent did not
    // arrive in time.
    while (!a->has_arrived() && Time::time() < 30) {
        step();
        const float now = a->remaining_distance();
        if (now > last + 1e-5f) ++rises;
        last = now;
    }
    EXPECT_EQ(rises, 0);
    EXPECT_EQ(a->remaining_distance(), 0.0f);
}

TEST_F(NavigationTest, SettingTheSameDestinationAgainKeepsPathAndMotion) {
    build(arena());
    const Vec3 goal(5, 0, 0);
    // One agent is the control and the other gets the same destination again and again; apart from
    // the name and the Resetter their setup is identical, so any difference comes from the
    // repeated calls.
    NavMeshAgent* once = agent_at({-5, 0, 0}, "Once");
    NavMeshAgent* again = agent_at({-5, 0, 0}, "Again");
    again->game_object().add_component<Resetter>()->target = goal;
    once->set_destination(goal);
    again->set_destination(goal);
    // At the default 3.5 m/s the roughly 18 m detour takes a little over five seconds, so eight
    // cover the start, the corners and the arrival. Positions are compared exactly in every frame.
    for (int i = 0; i < 60 * 8; ++i) {
        step();
        ASSERT_EQ(again->game_object().position(), once->game_object().position()) << "frame " << i;
    }
    EXPECT_TRUE(again->has_arrived());
}

TEST_F(NavigationTest, ChasingAMovingDestinationDoesNotStall) {
    build(arena());
    NavMeshAgent* a = agent_at({-10, 0, 10});
    a->set_speed(4);
    auto* chase = a->game_object().add_component<Resetter>();
    // A target running away along +x at 3 m/s, set again on every step.
    Vec3 target(0, 0, 10);
    // The target moves before each step, so the agent gets a new destination every time. It covers
    // 1 m while speeding up and 6 m in the remaining 1.5 s, 7 m in all, and the bound of 6.5
    // leaves slack. It ends near x = -3 with the target at 6, so it is still chasing and has no
    // reason to brake.
    for (int i = 0; i < 120; ++i) {
        target.x += 3 * kStep;
        chase->target = target;
        step();
    }
    // Two seconds from rest at 8 m/s²: 0.5 s to reach 4 m/s, then full speed.
    EXPECT_GT(a->game_object().position().x - -10.0f, 6.5f);
    // Distance alone could hide a late stall; the speed at the end shows that replanning did not
    // reset the motion.
    EXPECT_GT(glm::length(a->velocity()), 3.9f);
}

TEST_F(NavigationTest, ZeroVelocityHaltsTheAgentAtOnce) {
    build(arena());
    NavMeshAgent* a = agent_at({-10, 0, 10});
    a->set_speed(5);
    a->set_destination({10, 0, 10});
    // Full speed takes 5 / 8 = 0.625 s, and after 1.5 s the agent has gone about 6 of its 20 m, so
    // it isn't braking for the goal yet.
    advance(1.5);
    ASSERT_NEAR(glm::length(a->velocity()), 5.0f, 1e-3f);

    Vec3 before = a->game_object().position();
    // Starting again from rest gives at most 8 / 3600, about 0.002 m, in the next frame, where an
    // agent still at 5 m/s would cover 0.083 m.
    a->set_velocity(Vec3(0));
    step();
    // It speeds up again from rest: one step at 8 m/s² instead of 5 m/s.
    EXPECT_LT(glm::length(a->game_object().position() - before), 8.0f * kStep * kStep + 1e-5f);

    // Zero velocity and zero speed together keep it where it is.
    a->set_velocity(Vec3(0));
    // Both are needed to hold it: with the speed left at 5 it would accelerate again, as the step
    // above shows. The destination stays, so raising the speed later is enough to finish the walk.
    a->set_speed(0);
    before = a->game_object().position();
    advance(1.0);
    EXPECT_EQ(a->game_object().position(), before);
    a->set_speed(5);
    EXPECT_TRUE(arrive(a));
    EXPECT_LT(flat_distance(a->game_object().position(), {10, 0, 10}), 1e-4f);
}

TEST_F(NavigationTest, TimeScaleZeroFreezesAgents) {
    build(arena());
    NavMeshAgent* a = agent_at({-10, 0, 10});
    a->set_destination({10, 0, -10});
    advance(1.0);
    const Vec3 pos = a->game_object().position();
    const Quat rot = a->game_object().rotation();
    const float left = a->remaining_distance();
    engine().set_time_scale(0);
    advance(1.0);
    // Exact equality, because even a tiny movement or turn per frame would add up over a long
    // pause.
    EXPECT_EQ(a->game_object().position(), pos);
    EXPECT_EQ(a->game_object().rotation(), rot);
    EXPECT_EQ(a->remaining_distance(), left);
    engine().set_time_scale(1);
    // No new destination is set after the pause, so progress here shows that the path survived it.
    step(5);
    EXPECT_LT(a->remaining_distance(), left);
}

TEST_F(NavigationTest, StoppedOrDisabledAgentsStandAndGoOnLater) {
    build(arena());
    NavMeshAgent* stopped = agent_at({-10, 0, 10}, "Stopped");
    NavMeshAgent* disabled = agent_at({-10, 0, -10}, "Disabled");
    NavMeshAgent* inactive = agent_at({10, 0, 10}, "Inactive");
    stopped->set_destination({10, 0, 10});
    disabled->set_destination({10, 0, -10});
    inactive->set_destination({10, 0, -10});
    // At 8 m/s² the default 3.5 m/s is reached in about 0.44 s, so the agents are halted at full
    // speed, where coasting would show.
    advance(0.5);
    stopped->set_is_stopped(true);
    disabled->set_enabled(false);
    inactive->game_object().set_active(false);
    std::vector<Vec3> held;
    // Taken before another frame runs, so a single step of coasting after the halt fails the
    // comparison below.
    for (auto* a : {stopped, disabled, inactive}) held.push_back(a->game_object().position());
    const float left = stopped->remaining_distance();
    advance(2.0);
    int i = 0;
    for (auto* a : {stopped, disabled, inactive}) {
        EXPECT_EQ(a->game_object().position(), held[static_cast<size_t>(i++)]) << a->game_object().name();
        // The path has to outlast the halt, since the agents are released further down without a
        // new set_destination.
        EXPECT_TRUE(a->has_path()) << a->game_object().name();
    }
    EXPECT_EQ(stopped->remaining_distance(), left);
    EXPECT_EQ(stopped->velocity(), Vec3(0));

    stopped->set_is_stopped(false);
    disabled->set_enabled(true);
    inactive->game_object().set_active(true);
    ASSERT_TRUE(run_until(
        [&] { return stopped->has_arrived() && disabled->has_arrived() && inactive->has_arrived(); }));
    EXPECT_LT(flat_distance(stopped->game_object().position(), {10, 0, 10}), 1e-4f);
    EXPECT_LT(flat_distance(disabled->game_object().position(), {10, 0, -10}), 1e-4f);
    EXPECT_LT(flat_distance(inactive->game_object().position(), {10, 0, -10}), 1e-4f);
}

TEST_F(NavigationTest, AgentsAwayFromTheMeshFlyStraight) {
    struct Case {
        const char* name;
        bool with_mesh;
        Vec3 start, goal;
        float stopping;
    };
    const Case cases[] = {
        {"no mesh in the scene", false, {0, 20, 0}, {30, 25, -10}, 0},
        {"high above the mesh, over the wall", true, {-10, 15, 0}, {10, 12, 1}, 0},
        {"stopping short", true, {-10, 15, 0}, {10, 12, 1}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case has its own engine, so the case without a mesh cannot pick one up from the
        // fixture or an earlier case.
        Engine engine;
        if (c.with_mesh) {
            const Soup s = arena();
            ASSERT_TRUE(engine.scene().system<Navigation>().build_from_triangles(s.verts, s.tris));
        }
        GameObject* o = engine.scene().create_object("Helicopter");
        o->set_position(c.start);
        auto* a = o->add_component<NavMeshAgent>();
        a->set_speed(6);
        a->set_stopping_distance(c.stopping);
        ASSERT_TRUE(a->set_destination(c.goal));
        EXPECT_FALSE(a->is_on_navmesh());
        const Vec3 dir = glm::normalize(c.goal - c.start);
        float off_line = 0;
        // The longest flight is about 32 m, a little over 5 s at 6 m/s, so the limit of 20 s is
        // reached only when something is wrong.
        for (int i = 0; i < 60 * 20 && !a->has_arrived(); ++i) {
            engine.frame(kStep);
            const Vec3 d = o->position() - c.start;
            // Subtracting the part of d along dir leaves its sideways part, the distance from the
            // straight line. For d = (3, 4, 0) and dir = (1, 0, 0) that is (0, 4, 0), so 4 m.
            off_line = std::max(off_line, glm::length(d - dir * glm::dot(d, dir)));
        }
        ASSERT_TRUE(a->has_arrived());
        EXPECT_LT(off_line, 1e-3f);
        // Off the mesh the stopping distance is measured straight through the air, height
        // included, unlike the flat distance used for walkers.
        EXPECT_NEAR(glm::length(o->position() - c.goal), c.stopping, 1e-3f);
        if (c.stopping == 0) {
            EXPECT_EQ(o->position(), c.goal);
            EXPECT_EQ(a->remaining_distance(), 0.0f);
        }
    }
}

TEST_F(NavigationTest, DestinationOffTheMeshIsReportedOnceAndApproached) {
    build(arena());
    NavMeshAgent* a = agent_at({10, 0, 0});
    ASSERT_TRUE(a->set_destination({25, 0, 0}));
    // A second target off the mesh, with no reachable one in between, must not log again; that is
    // why the count below is 1 after two calls.
    ASSERT_TRUE(a->set_destination({26, 0, 0}));
    EXPECT_EQ(log().count("is off the navigation mesh"), 1);
    EXPECT_TRUE(log().contains(LogLevel::Warning, "Agent"));
    // The calls succeeded because there is a path to the nearest mesh edge; this flag is what
    // tells the caller that it ends short of the target.
    EXPECT_FALSE(a->path_complete());
    ASSERT_TRUE(arrive(a));
    // The floor ends at x = 15; the mesh half a metre (the agent's radius) before it.
    EXPECT_NEAR(a->game_object().position().x, 14.5f, 0.2f);
    EXPECT_NEAR(a->game_object().position().z, 0.0f, 1e-3f);

    // Back on the mesh the report is armed again; far away nothing is reachable.
    a->set_destination({0, 0, 10});
    // No step runs between the two calls, so the agent is still at the floor's edge. The failed
    // call also has to drop the path to (0, 0, 10) that was just set, or the agent would walk off
    // during the next second.
    const Vec3 here = a->game_object().position();
    EXPECT_FALSE(a->set_destination({500, 0, 0}));
    EXPECT_EQ(log().count("is more than 50 m from the navigation mesh"), 1);
    EXPECT_FALSE(a->has_path());
    advance(1.0);
    EXPECT_LT(glm::length(a->game_object().position() - here), 0.01f);
}

TEST_F(NavigationTest, UnreachableDestinationEndsAtTheNearestReachablePoint) {
    Soup s = arena();
    // A closed pen (x 5..11, z 5..11): its inside is walkable but cut off.
    s.box({5, 0, 5}, {11, 3, 5.5f});
    // The four boxes overlap at the pen's corners, so no gap is left for a path to slip through.
    s.box({5, 0, 10.5f}, {11, 3, 11});
    s.box({5, 0, 5}, {5.5f, 3, 11});
    s.box({10.5f, 0, 5}, {11, 3, 11});
    build(s);
    NavMeshAgent* a = agent_at({8, 0, -3});
    // Nearest to the pen's near wall (z = 5): 2 m; the side walls are 3.5 m off.
    ASSERT_TRUE(a->set_destination({8, 0, 6.5f}));
    EXPECT_FALSE(a->path_complete());
    ASSERT_TRUE(arrive(a));
    const Vec3 end = a->game_object().position();
    // Just outside the pen's near wall (z = 5, less the agent's radius).
    EXPECT_NEAR(end.z, 4.5f, 0.2f);
    EXPECT_NEAR(end.x, 8.0f, 0.5f);
    // The target stands on walkable mesh that is merely cut off, so the off-mesh warning must not
    // appear; path_complete() alone reports the shortfall.
    EXPECT_FALSE(log().contains(LogLevel::Warning, "navigation mesh;"));
}

TEST_F(NavigationTest, AgentTurnsAtItsAngularSpeed) {
    build(arena());
    NavMeshAgent* a = agent_at({-10, 0, 10});
    a->set_angular_speed(90);
    a->set_destination({10, 0, 10});  // straight along +x; the agent faces +z
    advance(0.5);
    // The tolerance is one step of 1.5 degrees plus a little, so it doesn't matter whether the
    // first frame already turns.
    EXPECT_NEAR(yaw_of(a->game_object()), 45.0f, 1.6f);  // 30 steps of 1.5 degrees
    advance(1.0);
    // After 1.5 s the turn rate alone would have given 135 degrees, so this also checks that the
    // turn ends on the walking direction without overshooting.
    EXPECT_NEAR(yaw_of(a->game_object()), 90.0f, 1e-3f);
}

TEST_F(NavigationTest, AgentSpeedsUpAtItsAccelerationAndKeepsItsBaseOffset) {
    build(arena());
    NavMeshAgent* a = agent_at({-10, 0, 10});
    a->set_acceleration(2);
    a->set_speed(10);
    a->set_base_offset(1.5f);
    a->set_destination({10, 0, 10});
    // The top speed of 10 is far off after one second, so acceleration is the only limit. Raising
    // the speed before each move gives 2 * (1 + 2 + ... + 60) / 3600 = 1.017 m, and moving first
    // gives 0.983 m; both fit the tolerance of 0.03.
    advance(1.0);
    const Vec3 p = a->game_object().position();
    // Half of 2 m/s² times one second squared, give or take the step length.
    EXPECT_NEAR(p.x - -10.0f, 1.0f, 0.03f);
    EXPECT_NEAR(glm::length(a->velocity()), 2.0f, 0.01f);
    EXPECT_GE(p.y, 1.5f);
    EXPECT_LE(p.y, 1.5f + kMeshHeight);
}

TEST_F(NavigationTest, WarpAndOutsideMovesStartANewPathFromThere) {
    build(arena());
    NavMeshAgent* a = agent_at({-10, 0, 10});
    const Vec3 goal(10, 0, -10);
    a->set_destination(goal);
    advance(0.5);
    // The destination isn't set again: warp keeps it and plans anew from the new place, which the
    // remaining distance shows without a step in between.
    EXPECT_TRUE(a->warp({-10, 0, -10}));
    EXPECT_EQ(a->velocity(), Vec3(0));
    EXPECT_LT(flat_distance(a->game_object().position(), {-10, 0, -10}), 1e-4f);
    EXPECT_NEAR(a->remaining_distance(), 20.0f, 0.05f);  // straight along z = -10

    // Other code moving the object counts like a warp.
    a->game_object().set_position({10, 0, 10});
    // A plain set_position is noticed in the agent's own step, so one has to run first. The new
    // route from (10, 10) to (10, -10) is 20 m, less what this step walks, hence the range from
    // 19.5 to 20.
    step();
    EXPECT_LT(a->remaining_distance(), 20.0f);
    EXPECT_GT(a->remaining_distance(), 19.5f);
    EXPECT_LT(a->game_object().position().z, 10.0f);
    ASSERT_TRUE(arrive(a));
    EXPECT_LT(flat_distance(a->game_object().position(), goal), 1e-4f);
}

TEST_F(NavigationTest, TwoRunsGiveTheSamePositions) {
    // Everything the simulation uses is created inside the lambda, so the second run inherits no
    // state. Only copied positions leave it, since the agents go away with their engine.
    auto run = [] {
        Engine engine;
        const Soup s = arena();
        engine.scene().system<Navigation>().build_from_triangles(s.verts, s.tris);
        std::vector<NavMeshAgent*> agents;
        for (int i = 0; i < 5; ++i) {
            GameObject* o = engine.scene().create_object(fmt::format("A{}", i));
            // Starts run from z = -12 to 8 and goals from 12 to -8, so the routes cross, some meet
            // the wall, and the speeds differ from 2 to 6 m/s.
            o->set_position({-8.0f - i, 0, -12.0f + 5.0f * i});
            auto* a = o->add_component<NavMeshAgent>();
            a->set_speed(2.0f + i);
            a->set_destination({8.0f + i * 0.3f, 0, 12.0f - 5.0f * i});
            agents.push_back(a);
        }
        std::vector<Vec3> trace;
        for (int f = 0; f < 400; ++f) {
            engine.frame(kStep);
            for (auto* a : agents) trace.push_back(a->game_object().position());
        }
        return trace;
    };
    const auto first = run();
    const auto second = run();
    ASSERT_EQ(first.size(), second.size());
    // Compared as a whole for exact equality; EXPECT_TRUE keeps a failure from printing lists of
    // 2000 positions each.
    EXPECT_TRUE(first == second);
}

TEST_F(NavigationTest, BadValuesAreReportedAndIgnored) {
    build(arena());
    NavMeshAgent* a = agent_at({-10, 0, 10});
    a->set_speed(NAN);
    // A rejected value leaves the previous setting in place, here the default of 3.5.
    EXPECT_EQ(a->speed(), 3.5f);
    EXPECT_FALSE(a->set_destination({NAN, 0, 0}));
    EXPECT_FALSE(a->has_path());
    require_error("NavMeshAgent on 'Agent': speed");
    // Negative settings are clamped, not taken.
    a->set_stopping_distance(-1);
    EXPECT_EQ(a->stopping_distance(), 0.0f);

    // Triangles with bad indices or corners are left out of a build and reported.
    Soup s = arena();
    // The index 999 has to lie past the arena's last vertex for this triangle to count as bad.
    s.tris.insert(s.tris.end(), {0, 1, 999});
    s.verts.push_back({NAN, 0, 0});
    const int bad = static_cast<int>(s.verts.size()) - 1;
    // This index is valid but its corner is NaN, so it exercises the other check. Together they
    // make the two triangles in the warning, while the sound ones still form a mesh.
    s.tris.insert(s.tris.end(), {0, 1, bad});
    EXPECT_TRUE(nav().build_from_triangles(s.verts, s.tris));
    EXPECT_TRUE(log().contains(LogLevel::Warning, "2 triangles left out"));
}

TEST_F(NavigationTest, MeshComesFromTheSolidCollidersOfMarkedObjects) {
    // Boxes are given by centre and full size: the ground, 1 m thick and centred at y = -0.5, has
    // its top at 0, and the wall, 3 m high and centred at 1.5, stands on it.
    auto box = [&](const char* name, GameObject* parent, Vec3 at, Vec3 size) {
        GameObject* o = scene().create_object(name, parent);
        o->set_position(at);
        o->add_component<BoxCollider>()->set_size(size);
        return o;
    };
    // The ground is marked; its wall child comes along with it.
    GameObject* ground = box("Ground", nullptr, {0, -0.5f, 0}, {30, 1, 30});
    ground->add_component<NavMeshStatic>();
    box("Wall", ground, {0, 1.5f, 0}, {2, 3, 12});
    // Left out: an unmarked crate, a marked trigger, a marked switched-off collider and the
    // body of an agent standing under the marked ground.
    box("Crate", nullptr, {0, 1, 10}, {2, 2, 2});
    GameObject* gate = box("Gate", nullptr, {0, 1, -10}, {2, 2, 2});
    gate->add_component<NavMeshStatic>();
    gate->get_component<BoxCollider>()->set_is_trigger(true);
    GameObject* off = box("Off", nullptr, {10, 1, 0}, {2, 2, 2});
    off->add_component<NavMeshStatic>();
    off->get_component<BoxCollider>()->set_enabled(false);
    // As a child of the marked ground the soldier would be taken along like the wall, so it is the
    // agent on it that has to keep its capsule out.
    GameObject* soldier = scene().create_object("Soldier", ground);
    soldier->set_position({-5, 0, 10});
    soldier->add_component<NavMeshAgent>();
    auto* body = soldier->add_component<CapsuleCollider>();
    body->set_center({0, 1, 0});

    struct Walk {
        Vec3 from, to;
        bool straight;
    };
    const Walk walks[] = {
        {{-10, 0, 0}, {8, 0, 0}, false},      // round the wall
        {{-10, 0, 10}, {10, 0, 10}, true},    // through the crate and the soldier
        {{-10, 0, -10}, {10, 0, -10}, true},  // through the trigger
        {{6, 0, -3}, {14, 0, 3}, true},       // through the switched-off box
    };
    // There is no build call: the mesh is made from the scene when a destination is asked for, so
    // all objects must be in place by now.
    for (const Walk& w : walks) {
        NavMeshAgent* a = agent_at(w.from, "Walker");
        ASSERT_TRUE(a->set_destination(w.to));
        ASSERT_TRUE(a->is_on_navmesh());
        ASSERT_TRUE(a->path_complete());
        float off_line = 0;
        const Vec3 dir = glm::normalize(Vec3(w.to.x - w.from.x, 0, w.to.z - w.from.z));
        // The planned corners are measured and nobody walks. Sideways distance from the direct
        // line is near zero for a straight path and about 6.5 m round the wall.
        for (const Vec3& p : a->path()) {
            const Vec3 d(p.x - w.from.x, 0, p.z - w.from.z);
            off_line = std::max(off_line, glm::length(d - dir * glm::dot(d, dir)));
        }
        if (w.straight)
            EXPECT_LT(off_line, 0.01f) << "walk from x " << w.from.x << " z " << w.from.z;
        else
            EXPECT_GT(off_line, 6.0f);
        EXPECT_NEAR(a->path_end().y, 0.0f, kMeshHeight);
    }
}

TEST_F(NavigationTest, MarkedObjectsSwitchedOnWhileTheSceneIsBuiltStillCount) {
    auto marked_box = [&](const char* name, Vec3 at, Vec3 size) {
        GameObject* o = scene().create_object(name);
        o->set_position(at);
        o->add_component<NavMeshStatic>();
        o->add_component<BoxCollider>()->set_size(size);
        return o;
    };
    marked_box("Ground", {0, -0.5f, 0}, {30, 1, 30});
    // An agent that asks for its path early makes the mesh before the wall exists...
    NavMeshAgent* a = agent_at({-10, 0, 0});
    ASSERT_TRUE(a->set_destination({8, 0, 0}));
    // Reads the agent's current path each time it is called, so the same check serves before and
    // after the mesh is rebuilt.
    auto widest = [&] {
        float w = 0;
        for (const Vec3& p : a->path()) w = std::max(w, std::abs(p.z));
        return w;
    };
    EXPECT_LT(widest(), 0.01f);
    marked_box("Wall", {0, 1.5f, 0}, {2, 3, 12});
    // ...and walks round it from its first step on.
    step();
    // The destination was not set again, so the agent itself must have replaced its early path
    // with one on the new mesh.
    EXPECT_GT(widest(), 6.0f);

    // Once the scene runs, a newly marked object makes the mesh stale: it is built again once,
    // at the agent's next step, however many frames follow.
    step();
    // Read after a further step, so a rebuild left over from building the scene cannot be mistaken
    // for the one caused by the late box.
    const int generation = nav().generation();
    marked_box("Late", {-5, 1, 3}, {2, 2, 2});
    EXPECT_TRUE(nav().stale());
    // Two steps, because the second would raise the generation again if the first left the mesh
    // marked as stale.
    step(2);
    EXPECT_EQ(nav().generation(), generation + 1);
    EXPECT_FALSE(nav().stale());
}
