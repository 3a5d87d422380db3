// Level two's tank battle played by its session scripts on the battle fixture: the whole battle
// (drive, both enemy tanks by the cannon, the infantry by the machine gun, the ammunition zone),
// and a loss under fire with a heart spent while an enemy shell is in flight.

#include "levels/two_four_five/tank_battle.h"

#include "app/session_script.h"
#include "levels/two_four_five/alive_tanks_number.h"
#include "levels/two_four_five/enemy_tank_controller.h"
#include "levels/two_four_five/player_tank_health.h"
#include "levels/two_four_five/second_level_tank_missle.h"
#include "levels/two_four_five/tank_level_enemy_bullet.h"
#include "levels/two_four_five/tank_level_soldier_enemy.h"
#include "platform/audio/audio.h"
#include "platform/packages/tank_package.h"
#include "platform/services/prefs.h"
#include "platform/ui/input.h"
#include "platform/ui/ui.h"
#include "support/step_runner.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace fps::test {
namespace {

class TankBattleSessionTest : public TankBattleTest {
protected:
    std::optional<SessionScript> script(const std::string& name) {
        const std::string file = std::string(FPS_TEST_FIXTURES) + "/levels/" + name;
        std::ifstream in(file);
        std::stringstream text;
        text << in.rdbuf();
        std::string error;
        auto s = parse_session_script(text.str(), file, error);
        EXPECT_TRUE(s) << error;
        return s;
    }
    InputSource input;
};

TEST_F(TankBattleSessionTest, TheBattleEndsWithBothTanksCountedTheInfantryDownAndTheGateOpen) {
    auto s = script("tank_battle_session.json");
    ASSERT_TRUE(s && s->seed);
    Random::seed(*s->seed);
    load_battle();
    ASSERT_EQ(test::play(engine(), input, s->steps, [&] { step(); }), "");

    AliveTanksNumber* count = counter();
    EXPECT_EQ(count->AliveTanks, 0);
    EXPECT_FALSE(object("Gate")->active_self());
    EXPECT_TRUE(count->AudioSrc2->is_playing()) << "the last tanks' track started";
    EXPECT_GT(count->lerptime4, 0) << "and fades out with none left";
    for (int n = 1; n <= 2; ++n) {
        EnemyTankController* e = enemy(n);
        ASSERT_NE(e, nullptr);
        EXPECT_TRUE(e->DestroyedTank->active_self());
    }
    for (TankLevelSoldierEnemy* soldier : all<TankLevelSoldierEnemy>())
        if (soldier->game_object().active_in_hierarchy()) {
            EXPECT_LE(soldier->Joon, 0) << soldier->game_object().path();
        }
    EXPECT_GT(vitals()->Tank_Health, 0);
    EXPECT_EQ(level_values("LevelLost").size(), 0u);
    // The way back crossed the ammunition zone.
    EXPECT_EQ(tank()->get_component<TankGunController>()->selected_ammunition, 1);
}

TEST_F(TankBattleSessionTest, UnderFireToTheLosePageAHeartWithAShellInFlightGivesSeventy) {
    auto s = script("tank_battle_lose_session.json");
    ASSERT_TRUE(s && s->seed);
    Random::seed(*s->seed);
    Prefs::set_int("Hearts", 2);
    load_battle();
    ASSERT_EQ(test::play(engine(), input, s->steps, [&] { step(); }), "");
    // Standing under fire until time stops, with a shot still on its way at that moment.
    ASSERT_TRUE(run_until([&] { return engine().time_scale() == 0; }, 180));
    EXPECT_TRUE(object("EndCanvas/LoseCanvas")->active_in_hierarchy());
    EXPECT_FLOAT_EQ(vitals()->Tank_Health, 0);
    EXPECT_EQ(level_values("LevelLost"), std::vector<std::string>{"SecondLevelLost"});
    // Shots fired at the tank but not yet arrived: at the pause they neither fly nor hit.
    const size_t in_flight = all<SecondLevelTankMissle>().size() + all<TankLevelEnemyBullet>().size();
    EXPECT_GE(in_flight, 1u);
    step(30);
    EXPECT_FLOAT_EQ(vitals()->Tank_Health, 0);
    EXPECT_EQ(all<SecondLevelTankMissle>().size() + all<TankLevelEnemyBullet>().size(), in_flight)
        << "nothing in flight lands or leaves while time stands";

    ASSERT_TRUE(object("EndCanvas/LoseCanvas/HeartButton")->get_component<Button>()->tap());
    EXPECT_FLOAT_EQ(vitals()->Tank_Health, 70);
    EXPECT_EQ(engine().time_scale(), 1);
    EXPECT_FALSE(object("EndCanvas/LoseCanvas")->active_in_hierarchy());
    EXPECT_EQ(Prefs::get_int("Hearts"), 1);
    EXPECT_EQ(level_values("HeartSpent"), std::vector<std::string>{"SecondLevelHeartSpent"});
}

}  // namespace
}  // namespace fps::test
