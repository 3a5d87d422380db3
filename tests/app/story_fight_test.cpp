// The story fight on the combat range: it downs every soldier through the inputs, fails with where
// it stood when a target stays out of its reach, and waits while the fire button is hidden,
// failing with the button's name when it stays hidden. Beside it, aim_at through a MouseRotator
// view that carries the camera.

#include "combat/combat_range.h"

#include "combat/fps_character_controller.h"

#include "app/session_runner.h"
#include "app/session_script.h"
#include "combat/mouse_rotator.h"
#include "combat/view_cone_soldier.h"
#include "levels/two_four_five/fifth_level_enemy.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "platform/ui/input.h"
#include "support/step_runner.h"

#include <string>

namespace fps::test {
namespace {

constexpr const char* kFirst = "World/Soldiers/FirstLevelSoldier";
constexpr const char* kThird = "World/Soldiers/ThirdLevelSoldier";
constexpr const char* kFifth = "World/Soldiers/FifthLevelSoldier";

class StoryFightTest : public CombatRangeTest {
protected:
    std::string play(
        const std::string& steps, const std::function<void()>& each_frame = [] {}) {
        return test::play(engine(), input, steps, [&] {
            step();
            each_frame();
        });
    }
    float health(const char* path) {
        GameObject* o = object(path);
        if (auto* s = o->get_component<ViewConeSoldier>()) return s->EnemyHealth;
        return o->get_component<FifthLevelEnemy>()->EnemyHealth;
    }
    void wall(Vec3 at, Vec3 size) {
        GameObject* w = scene().create_object("Wall");
        w->set_position(at);
        w->add_component<BoxCollider>()->set_size(size);
    }
    InputSource input;
};

TEST_F(StoryFightTest, DownsEverySoldierOfTheRange) {
    load_combat_range(false);
    // Level five's soldier carries the tag on its body; the others on their root.
    EXPECT_EQ(play(R"({"fight": {"tags": ["ThirdLevelEnemy"]}, "timeout": 60}, {"wait_seconds": 6})"), "");
    for (const char* path : {kFirst, kThird, kFifth}) {
        EXPECT_LE(health(path), 0) << path;
        GameObject* hips = scene().find_by_path(std::string(path) + "/Hips");
        ASSERT_NE(hips, nullptr) << path;
        EXPECT_FALSE(hips->get_component<Rigidbody>()->is_kinematic()) << path << " is a ragdoll";
    }
    EXPECT_FALSE(input.holds_key("Mouse0")) << "fire is let go at the end";
}

TEST_F(StoryFightTest, ATargetBehindAWallFailsWithWhereTheFightStoodUnlessItMayWalk) {
    load_combat_range(false);
    wall(Vec3(4, 1, 9), Vec3(3, 4, 0.5f));
    const std::string failure =
        play(R"({"fight": {"tags": ["ThirdLevelEnemySM2"], "move": false}, "timeout": 2})");
    EXPECT_NE(failure.find("fight: the fight is not over after 2 s; player at (0.00, "), std::string::npos)
        << failure;
    EXPECT_NE(failure.find("target \"World/Soldiers/FifthLevelSoldier\" at (4.00, 0.00, 12.00); 1 living "
                           "targets: \"World/Soldiers/FifthLevelSoldier\""),
              std::string::npos)
        << failure;
    EXPECT_EQ(health(kFifth), 3) << "the wall took every shot it did not fire";

    // Free to move, it steps aside until the soldier is in sight.
    EXPECT_EQ(play(R"({"fight": {"tags": ["ThirdLevelEnemySM2"]}, "timeout": 20})"), "");
    EXPECT_LE(health(kFifth), 0);
    const Vec3 at = object("PlayerRig/Player")->position();
    EXPECT_GT(glm::length(Vec3(at.x, 0, at.z)), 1) << "it walked";
}

TEST_F(StoryFightTest, AHiddenFireButtonHoldsTheFightUpAndFailsNamingTheButton) {
    load_combat_range(false);
    GameObject* button = object("PlayerRig/HUD/Controls/FireButton");
    button->set_active(false);
    const std::string failure = play(R"({"fight": {"tags": ["ThirdLevelEnemySM2"]}, "timeout": 1.5})");
    EXPECT_NE(failure.find("fight: the on-screen control \"PlayerRig/HUD/Controls/FireButton\" for Mouse0 "
                           "stayed hidden for 1.5 s; player at"),
              std::string::npos)
        << failure;
    EXPECT_EQ(health(kFifth), 3);

    // Shown again while the fight waits, the fight goes on.
    int frames = 0;
    EXPECT_EQ(play(R"({"fight": {"tags": ["ThirdLevelEnemySM2"]}, "timeout": 20})",
                   [&] {
                       if (++frames == 60) {
                           EXPECT_EQ(health(kFifth), 3) << "nothing was fired while the button was hidden";
                           button->set_active(true);
                       }
                   }),
              "");
    EXPECT_GT(frames, 60);
    EXPECT_LE(health(kFifth), 0);
}

// In a lull (the one target behind a wall) the fighter reloads a part-spent magazine through
// the reload button. While the button is hidden it cannot, as a player could not, and it does not
// take its useless taps for a full magazine: once the button shows, it reloads. `shown_at` is the
// frame the button shows from (0: from the start).
class StoryFightReloadTest : public StoryFightTest, public ::testing::WithParamInterface<int> {};

TEST_P(StoryFightReloadTest, ALullReloadsThroughTheReloadButtonOnceItShows) {
    const int shown_at = GetParam();
    load_combat_range(false);
    wall(Vec3(4, 1, 9), Vec3(3, 4, 0.5f));
    GameObject* button = object("PlayerRig/HUD/Controls/ReloadButton");
    button->set_active(shown_at == 0);
    FPSCharacterController* gun = gun_in_hand();
    ASSERT_NE(gun, nullptr);
    ASSERT_GT(gun->MaxBulletsInMagazine, 5);
    gun->CurrentBulletsInMagazine = 5;
    int frames = 0;
    play(R"({"fight": {"tags": ["ThirdLevelEnemySM2"], "move": false}, "timeout": 6})", [&] {
        if (++frames == shown_at) {
            EXPECT_EQ(gun->CurrentBulletsInMagazine, 5) << "no reload while the button is hidden";
            button->set_active(true);
        }
    });
    EXPECT_EQ(gun->CurrentBulletsInMagazine, gun->MaxBulletsInMagazine);
}

INSTANTIATE_TEST_SUITE_P(ShownFromTheStartOrAfterASecond, StoryFightReloadTest, ::testing::Values(0, 60));

TEST_F(StoryFightTest, GameTimeStandingStillEndsTheFight) {
    load_combat_range(false);
    engine().set_time_scale(0, "test");
    const std::string failure = play(R"({"fight": {"tags": ["ThirdLevelEnemy"]}})");
    EXPECT_NE(failure.find("fight: game time stands still (is a lose or win page up?); player at"),
              std::string::npos)
        << failure;
    EXPECT_LT(engine().unscaled_time(), 10) << "it did not wait for its timeout";
}

TEST_F(StoryFightTest, OptionsAreChecked) {
    load_combat_range(false);
    struct Case {
        const char* steps;
        const char* message;
    };
    const Case cases[] = {
        {R"({"fight": true})", "fight: expected an object such as {\"tags\": [\"ThirdLevelEnemy\"]}"},
        {R"({"fight": {"tags": "ThirdLevelEnemy"}})", "fight.tags: expected a list of the targets' tags"},
        {R"({"fight": {"tags": ["ThirdLevelEnemy"], "move": 1}})", "fight.move: expected true or false"},
        {R"({"fight": {"tags": ["ThirdLevelEnemy", 5]}})", "fight.tags[1]: expected a tag, got the number 5"},
        {R"({"fight": {"tags": ["Metal"]}})",
         "\"World/Surfaces/MetalPlate\" is tagged \"Metal\" but is no soldier the fight can tell alive or "
         "dead"},
    };
    for (const Case& c : cases) {
        std::string refusal = "no refusal";
        try {
            play(c.steps);
        } catch (const StepArgumentError& e) {
            refusal = e.what();
        }
        EXPECT_NE(refusal.find(c.message), std::string::npos) << c.steps << "\n" << refusal;
    }
}

// A seat turned by a MouseRotator carries the only camera, as a scope or a gunner's seat does.
class RotatorViewTest : public EngineTest {
protected:
    MouseRotator* build(float speed) {
        GameObject* seat = scene().create_object("Seat");
        MouseRotator* r = seat->add_component<MouseRotator>();
        r->rotationRange = Vec2(120, 300);
        r->rotationSpeed = speed;
        GameObject* view = scene().create_object("View");
        view->set_parent(seat);
        view->set_tag("MainCamera");
        view->add_component<Camera>();
        GameObject* target = scene().create_object("Target");
        target->set_position(Vec3(10, 4, 10));
        target->add_component<BoxCollider>();
        step();
        return r;
    }
    InputSource input;
};

TEST_F(RotatorViewTest, AimAtTurnsTheViewByItsRotationSpeed) {
    MouseRotator* r = build(3);
    EXPECT_EQ(test::play(engine(), input, R"({"aim_at": "Target"})", [&] { step(); }), "");
    EXPECT_NEAR(r->targetAngles.y, 45, 6) << "a quarter turn right";
    EXPECT_GT(r->targetAngles.x, 5) << "and up";

    // Fire from the view holds the fire button for game seconds; shots it cannot count.
    int held = 0;
    EXPECT_EQ(test::play(engine(), input, R"({"fire": {"seconds": 0.5}})",
                         [&] {
                             held += Input::get_mouse_button(0);
                             step();
                         }),
              "");
    EXPECT_NEAR(held, 30, 2);
    EXPECT_FALSE(input.holds_key("Mouse0"));
    const std::string no_count = test::play(engine(), input, R"({"fire": 3})", [&] { step(); });
    EXPECT_NE(no_count.find("the view \"Seat\" has no gun in hand that counts its shots"), std::string::npos)
        << no_count;

    r->rotationSpeed = 0;
    const std::string failure = test::play(engine(), input, R"({"look": {"yaw": -30}})", [&] { step(); });
    EXPECT_NE(failure.find("the view \"Seat\" does not turn: its MouseRotator's rotationSpeed is 0"),
              std::string::npos)
        << failure;
}

}  // namespace
}  // namespace fps::test
