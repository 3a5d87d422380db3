// The drone's view in its fixture (tests/fixtures/levels/drone_view.json): it loads and passes the
// content checks; the drone's gun downs the hunting soldiers of both tags, and its two missiles
// (X) the cover shooters in their covers, while the counter and the cooldown image follow.

#include "levels/two_four_five/level_fixture.h"

#include "combat/mouse_rotator.h"
#include "levels/two_four_five/drone_controller.h"
#include "levels/two_four_five/drone_missle_reload.h"
#include "levels/two_four_five/fifth_level_enemy.h"
#include "levels/two_four_five/fifth_level_enemy_ai.h"
#include "platform/ui/input.h"
#include "platform/ui/ui.h"

namespace fps::test {
namespace {

class DroneViewTest : public LevelFixtureTest {
protected:
    void load_view() { ASSERT_NO_FATAL_FAILURE(load_level("drone_view.json")); }
    // The test turns the view itself, in place of the look pad.
    void aim_at(Vec3 point) {
        GameObject* view = object("DroneView");
        view->get_component<MouseRotator>()->set_enabled(false);
        view->look_at(point);
    }
    InputSource input;
};

TEST_F(DroneViewTest, TheFixtureLoadsAndPassesTheContentChecks) {
    load_view();
    EXPECT_EQ(content_problems("drone_view.json"), std::vector<std::string>{});
}

TEST_F(DroneViewTest, TheGunDownsTheHuntersAndTwoMissilesTheCoverShooters) {
    load_view();
    step();
    auto* drone = object("DroneView")->get_component<DroneController>();
    for (const char* path : {"World/Soldiers/Hunter1", "World/Soldiers/Hunter2", "World/Soldiers/Hunter3"}) {
        SCOPED_TRACE(path);
        auto* hunter = object(path)->get_component<FifthLevelEnemy>();
        ASSERT_TRUE(hunter);
        const bool down = run_until(
            [&] {
                aim_at(hunter->game_object().position() + Vec3(0, 1.1f, 0));
                input.press_mouse_button(0);
                return hunter->EnemyHealth <= 0;
            },
            5);
        input.release_mouse_button(0);
        EXPECT_TRUE(down) << "tagged " << hunter->game_object().tag();
    }
    step();
    EXPECT_EQ(object("DroneHUD/MissileCounter")->get_component<Text>()->text, "2");

    auto* shooter1 = object("World/Soldiers/CoverShooter1")->get_component<FifthLevelEnemyAI>();
    auto* shooter2 = object("World/Soldiers/CoverShooter2")->get_component<FifthLevelEnemyAI>();
    ASSERT_TRUE(shooter1 && shooter2);
    advance(3);  // they reach their covers
    aim_at(Vec3(30, 0, 24));
    step();
    input.tap_key("X");
    step(2);
    EXPECT_EQ(drone->RemainMisslesNumber, 1);
    EXPECT_FALSE(
        object("DroneHUD/SecondIndicator")->get_component<DroneMissleReload>()->CanMissleReloadAnimation)
        << "two missiles were left: the second indicator plays";
    ASSERT_TRUE(run_until([&] { return shooter1->EnemyHealth <= 0 && shooter2->EnemyHealth <= 0; }, 3))
        << "the blast downs both: " << shooter1->EnemyHealth << ", " << shooter2->EnemyHealth;
    input.tap_key("X");
    step(2);
    EXPECT_EQ(drone->RemainMisslesNumber, 1) << "the cooldown holds the second";
    advance(5);
    input.tap_key("X");
    step(2);
    EXPECT_EQ(drone->RemainMisslesNumber, 0);
    EXPECT_EQ(object("DroneHUD/MissileCounter")->get_component<Text>()->text, "0");
    EXPECT_EQ(object("DroneHUD/CoolDownImage")->get_component<Image>()->fill_amount(), 0.0f);
    input.tap_key("X");
    step(2);
    EXPECT_EQ(drone->RemainMisslesNumber, 0) << "nothing left to fire";
}

}  // namespace
}  // namespace fps::test
