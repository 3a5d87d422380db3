// The drone's view played by its session script on the fixture, twice with one seed: the gun
// downs the hunting soldiers of both tags, two missiles (X, the second after the cooldown) and the
// gun the cover shooters; the counter reads 0 and the cooldown image is empty. Both runs agree.

#include "app/session_script.h"
#include "levels/two_four_five/drone_controller.h"
#include "levels/two_four_five/fifth_level_enemy.h"
#include "levels/two_four_five/fifth_level_enemy_ai.h"
#include "levels/two_four_five/level_fixture.h"
#include "platform/ui/input.h"
#include "platform/ui/ui.h"
#include "support/step_runner.h"

namespace fps::test {
namespace {

class DroneViewSessionTest : public LevelFixtureTest {
protected:
    struct Outcome {
        int hunters_down = 0;
        int shooters_down = 0;
        int missiles_left = -1;
        std::string counter;
        float cooldown_fill = -1;
        bool operator==(const Outcome&) const = default;
    };

    Outcome run_once(const SessionScript& script) {
        engine().set_scene(nullptr);
        Random::seed(*script.seed);
        Outcome out;
        load_level("drone_view.json");
        if (HasFatalFailure()) return out;
        step();
        const std::string failure = test::play(engine(), input, script.steps, [&] { step(); });
        EXPECT_EQ(failure, "");
        for (FifthLevelEnemy* h : find_objects_of_type<FifthLevelEnemy>())
            out.hunters_down += h->EnemyHealth <= 0;
        for (FifthLevelEnemyAI* s : find_objects_of_type<FifthLevelEnemyAI>())
            out.shooters_down += s->EnemyHealth <= 0;
        auto* drone = scene().find_by_path("DroneView")->get_component<DroneController>();
        out.missiles_left = drone->RemainMisslesNumber;
        out.counter = drone->RemainMisslesText->text;
        out.cooldown_fill =
            scene().find_by_path("DroneHUD/CoolDownImage")->get_component<Image>()->fill_amount();
        return out;
    }

    InputSource input;
};

TEST_F(DroneViewSessionTest, TheGunAndTwoMissilesDownBothKindsOfSoldier) {
    std::string error;
    auto script = read_session_fixture("levels/drone_view_session.json", error);
    ASSERT_TRUE(script) << error;
    ASSERT_TRUE(script->seed.has_value());

    const Outcome first = run_once(*script);
    EXPECT_EQ(first.hunters_down, 3);
    EXPECT_EQ(first.shooters_down, 2);
    EXPECT_EQ(first.missiles_left, 0) << "both missiles left";
    EXPECT_EQ(first.counter, "0");
    EXPECT_EQ(first.cooldown_fill, 0.0f);
    const Outcome second = run_once(*script);
    EXPECT_EQ(first, second) << "one seed, one fight";
}

}  // namespace
}  // namespace fps::test
