// Session scripts in the soldier range: the scripted player walks into a soldier's cone and is shot
// down, and fires behind a wall where a patrolling soldier hears it.

#include "combat/soldier_scene.h"

#include "combat/third_level_enemy.h"
#include "platform/ui/input.h"
#include "progress/end_lose_menu.h"
#include "support/step_runner.h"

namespace fps::test {
namespace {

class SoldierSessionTest : public SoldierSceneTest {
protected:
    // Plays the steps; `each_frame` runs after every frame. "" when all finished, else the
    // first failure.
    std::string play(const std::string& steps, const std::function<void()>& each_frame = {}) {
        return test::play(engine(), input, steps, [&] {
            step();
            if (each_frame) each_frame();
        });
    }
    InputSource input;
};

TEST_F(SoldierSessionTest, ThePlayerWhoWalksIntoTheGuardsConeIsShotUntilTheOverlayPutsHimDown) {
    load_range();
    auto* guard = soldier_at<ThirdLevelEnemy>("World/Soldiers/Guard");
    ASSERT_NE(guard, nullptr);
    int rises = 0;
    float last = blood_alpha();
    const auto watch = [&] {
        const float a = blood_alpha();
        if (a > last + 0.1f) ++rises;  // a bullet adds 0.2 to 0.3; the fade takes off far less
        last = a;
    };
    ASSERT_EQ(play(R"({"walk_to": [8, 0, 5]})", watch), "");
    EXPECT_FALSE(guard->Saw) << "the middle wall hid the player so far";
    ASSERT_EQ(play(R"({"walk_to": {"point": [8, 0, 13], "within": 1}})", watch), "");
    ASSERT_TRUE(run_until(
        [&] {
            watch();
            return Time::time_scale() == 0;
        },
        20))
        << "overlay at " << blood_alpha();
    EXPECT_TRUE(guard->Saw);
    EXPECT_GE(blood_alpha(), 1);
    EXPECT_GE(rises, 4) << "each bullet raises the overlay";
    EXPECT_TRUE(find_object("SoldierHUD/EndCanvas/LoseCanvas") != nullptr) << "the lose page is up";
}

TEST_F(SoldierSessionTest, GunfireBehindAWallWithinSightRangeAlertsAPatrollingSoldier) {
    load_range();
    auto* patrol = soldier_at<ThirdLevelEnemy>("World/Soldiers/PatrolA");
    ASSERT_NE(patrol, nullptr);
    ASSERT_EQ(play(R"({"walk_to": [-10, 0, 8]}, {"look": {"yaw": 0, "pitch": 5}})"), "");
    advance(0.5);
    ASSERT_FALSE(patrol->Saw) << "the west wall hides the player";
    ASSERT_TRUE(patrol->CanFollow) << "still on patrol";
    ASSERT_EQ(play(R"({"fire": 3})"), "");
    ASSERT_TRUE(run_until([&] { return patrol->Saw; }, 1));
    step(2);
    EXPECT_FALSE(patrol->CanFollow) << "alert for good";
    EXPECT_EQ(patrol->EnemyChild->layer(), ViewConeSoldier::kAlertLayer);
}

}  // namespace
}  // namespace fps::test
