// The navigation mesh follows NavMeshStatic objects switched on and off while the scene runs: a
// bridge put in place is crossed, a door taken away is walked through, walkers re-plan from where
// they stand and flyers keep their line.

#include "platform/navigation/navigation.h"
#include "platform/physics/physics.h"

#include "support/engine_fixture.h"

#include <cmath>

using namespace fps;
using namespace fps::test;

namespace {

float flat_distance(Vec3 a, Vec3 b) {
    return glm::length(Vec2(a.x - b.x, a.z - b.z));
}

class NavigationSwitchTest : public EngineTest {
protected:
    Navigation& nav() { return scene().system<Navigation>(); }

    GameObject* marked_box(const char* name, Vec3 at, Vec3 size, bool active = true) {
        GameObject* o = scene().create_object(name);
        o->set_position(at);
        o->add_component<NavMeshStatic>();
        o->add_component<BoxCollider>()->set_size(size);
        o->set_active(active);
        return o;
    }

    NavMeshAgent* agent_at(Vec3 p, float speed = 3.5f) {
        GameObject* o = scene().create_object("Agent");
        o->set_position(p);
        auto* a = o->add_component<NavMeshAgent>();
        a->set_speed(speed);
        return a;
    }

    // Two banks of a river 4 m wide (x -2..2), and a bridge over it that starts switched off.
    GameObject* river() {
        marked_box("WestBank", {-12, -0.5f, 0}, {20, 1, 20});
        marked_box("EastBank", {12, -0.5f, 0}, {20, 1, 20});
        return marked_box("BridgeColliders", {0, -0.5f, 0}, {6, 1, 3}, false);
    }

    // A closed room (x -5..5, z -5..5) on a wide floor, its east wall holding a door.
    GameObject* room() {
        marked_box("Floor", {0, -0.5f, 0}, {40, 1, 40});
        marked_box("WestWall", {-5.5f, 1.5f, 0}, {1, 3, 12});
        marked_box("NorthWall", {0, 1.5f, 5.5f}, {12, 3, 1});
        marked_box("SouthWall", {0, 1.5f, -5.5f}, {12, 3, 1});
        marked_box("EastWallNorth", {5.5f, 1.5f, 3.5f}, {1, 3, 5});
        marked_box("EastWallSouth", {5.5f, 1.5f, -3.5f}, {1, 3, 5});
        return marked_box("Door1", {5.5f, 1.5f, 0}, {1, 3, 2});
    }
};

}  // namespace

TEST_F(NavigationSwitchTest, ABridgeSwitchedOnIsCrossedFromTheNextNeedOn) {
    GameObject* bridge = river();
    NavMeshAgent* a = agent_at({-10, 0, 0});
    const Vec3 goal(10, 0, 0);
    a->set_destination(goal);
    EXPECT_FALSE(a->path_complete()) << "the river cuts the way";
    step(30);
    EXPECT_LT(a->game_object().position().x, -1.5f) << "it waits at the bank";
    const int generation = nav().generation();

    bridge->set_active(true);
    EXPECT_TRUE(nav().stale());
    EXPECT_EQ(nav().generation(), generation) << "nothing is built before navigation needs it";
    step();
    EXPECT_EQ(nav().generation(), generation + 1);
    EXPECT_TRUE(a->path_complete());
    ASSERT_TRUE(run_until([&] { return a->has_arrived(); }, 20));
    EXPECT_LT(flat_distance(a->game_object().position(), goal), 0.01f);
    EXPECT_EQ(nav().generation(), generation + 1) << "built once";

    // Taken away again, the same mesh as before comes back for a walker on the west bank.
    bridge->set_active(false);
    NavMeshAgent* late = agent_at({-10, 0, 5});
    late->set_destination({10, 0, 5});
    EXPECT_FALSE(late->path_complete());
}

TEST_F(NavigationSwitchTest, ADoorSwitchedOffIsWalkedThrough) {
    GameObject* door = room();
    NavMeshAgent* a = agent_at({0, 0, 0});
    const Vec3 outside(12, 0, 0);
    a->set_destination(outside);
    EXPECT_FALSE(a->path_complete()) << "the room is closed";
    step(120);
    EXPECT_LT(a->game_object().position().x, 5.0f);

    door->set_active(false);
    step();
    ASSERT_TRUE(run_until([&] { return a->has_arrived(); }, 10));
    EXPECT_LT(flat_distance(a->game_object().position(), outside), 0.01f);
    EXPECT_TRUE(a->path_complete());
}

// A rebuild must not move an agent that walks: it plans again from where it stands, so it never
// jumps by more than a step's travel, and it bends round what was put in its way.
TEST_F(NavigationSwitchTest, AWalkerReplansFromWhereItStands) {
    marked_box("Floor", {0, -0.5f, 0}, {40, 1, 40});
    GameObject* crate = marked_box("Crate", {0, 1, 0}, {2, 2, 6}, false);
    NavMeshAgent* a = agent_at({-10, 0, 0}, 4);
    const Vec3 goal(10, 0, 0);
    a->set_destination(goal);
    step(60);
    ASSERT_GT(a->game_object().position().x, -8.0f);
    ASSERT_LT(a->game_object().position().x, -3.0f);

    Vec3 before = a->game_object().position();
    crate->set_active(true);
    float largest_step = 0, widest = 0, lowest = before.y, highest = before.y;
    for (int i = 0; i < 60 * 10 && !a->has_arrived(); ++i) {
        step();
        const Vec3 now = a->game_object().position();
        largest_step = std::max(largest_step, glm::length(now - before));
        widest = std::max(widest, std::abs(now.z));
        lowest = std::min(lowest, now.y);
        highest = std::max(highest, now.y);
        before = now;
    }
    EXPECT_TRUE(a->has_arrived());
    EXPECT_LE(largest_step, 4.0f / 60.0f + 1e-3f);
    EXPECT_GT(widest, 3.0f) << "it went round the crate";
    EXPECT_LT(highest - lowest, 0.3f) << "it kept to the floor";

    // One standing in a doorway when the door is put back is not pushed out of it: it walks
    // off from where it stands.
    GameObject* door = marked_box("Door", {5, 1.5f, 0}, {1, 3, 2}, false);
    a->warp({5, 0, 0});
    a->set_destination({5, 0, 8});
    step();
    before = a->game_object().position();
    door->set_active(true);
    largest_step = 0;
    for (int i = 0; i < 30; ++i) {
        step();
        const Vec3 now = a->game_object().position();
        largest_step = std::max(largest_step, glm::length(now - before));
        before = now;
    }
    EXPECT_LE(largest_step, 4.0f / 60.0f + 1e-3f);
    EXPECT_TRUE(a->has_path());
}

TEST_F(NavigationSwitchTest, AFlyerCrossingTheRebuildKeepsItsLine) {
    GameObject* bridge = river();
    NavMeshAgent* flyer = agent_at({-10, 30, -5}, 10);
    const Vec3 from = flyer->game_object().position();
    const Vec3 to(10, 30, 5);
    flyer->set_destination(to);
    step(30);
    ASSERT_FALSE(flyer->is_on_navmesh());
    bridge->set_active(true);
    const Vec3 line = normalized(to - from);
    float off_line = 0;
    ASSERT_TRUE(run_until(
        [&] {
            const Vec3 p = flyer->game_object().position();
            const Vec3 along = from + line * glm::dot(p - from, line);
            off_line = std::max(off_line, glm::length(p - along));
            return flyer->has_arrived();
        },
        10));
    EXPECT_LT(off_line, 1e-3f);
    EXPECT_FALSE(flyer->is_on_navmesh());
    EXPECT_LT(glm::length(flyer->game_object().position() - to), 0.01f);
}
