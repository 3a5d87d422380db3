// Level one's ally on its short route, played as a person would: the player follows the ally,
// fights the soldiers of each ambush, steps into the knife kill's volume, catches up at the
// wait, walks into the two trigger volumes and is left idle until the win page opens.

#include "levels/one_three/ally_route.h"

#include "combat/third_level_enemy_first_level_new.h"
#include "levels/one_three/first_level_new_trigger.h"
#include "platform/services/analytics.h"
#include "platform/ui/input.h"
#include "support/step_runner.h"

namespace fps::test {
namespace {

class AllySessionTest : public AllyRouteTest {
protected:
    std::string play(const std::string& steps) {
        return test::play(engine(), input, steps, [&] {
            step();
            watch();
        });
    }
    float health(const char* soldier) {
        return object(std::string("Enemies/") + soldier)
            ->get_component<ThirdLevelEnemyFirstLevelNew>()
            ->EnemyHealth;
    }
    // Notes the game time of the first frame in which the player stands in the final volume.
    void watch() {
        if (entered < 0 &&
            object("Triggers/TriggerCube4")->get_component<FirstLevelNewTrigger>()->PlayerEnter)
            entered = Time::time();
    }
    InputSource input;
    double entered = -1;
};

TEST_F(AllySessionTest, FollowingTheAllyThroughEveryStationWinsTheLevel) {
    load_route();
    FirstLevelNewFriendNav* nav = ally();
    // The single ambush: the guide text shows once the ally halts with the player near.
    ASSERT_EQ(play(R"({"follow": {"object": "Ally", "until": {"active": "SoldierHUD/GuideText1"}}},
                      {"fight": {"tags": ["ThirdLevelEnemy"],
                                 "until": {"field": "Ally#FirstLevelNewFriendNav.DoForOnce", "equals": false}}})"),
              "");
    EXPECT_LE(health("Enemy1"), 0);
    // The pair: the player downs one, the ally the other.
    ASSERT_EQ(play(R"({"follow": {"object": "Ally", "until": {"active": "SoldierHUD/GuideText2"}}},
                      {"fight": {"tags": ["ThirdLevelEnemy"],
                                 "until": {"field": "Ally#FirstLevelNewFriendNav.DoForOnce2", "equals": false}}})"),
              "");
    step(2);
    EXPECT_LE(health("Enemy2"), 0);
    EXPECT_LE(health("Enemy3"), 0);
    // The knife kill waits for the player in its volume beside the way.
    ASSERT_EQ(play(R"({"follow": {"object": "Ally", "until": {"active": "Triggers/PlayerTrigger2Cube"}}},
                      {"walk_to": [20, 0, 44]})"),
              "");
    ASSERT_TRUE(run_until([&] { return !nav->DoForOneTime; }, 1));
    // The wait for the player, then the first bomb plant's volume.
    ASSERT_EQ(play(R"({"follow": {"object": "Ally",
                                  "until": {"field": "Ally#FirstLevelNewFriendNav.DoForOnce17", "equals": false}}},
                      {"follow": {"object": "Ally",
                                  "until": {"field": "Ally#FirstLevelNewFriendNav.Dis47", "at_most": 1}}},
                      {"walk_to": [45, 0, 56]})"),
              "");
    ASSERT_TRUE(run_until([&] { return !nav->DoForOnce14; }, 1));
    // The final volume, after the bomb plant's cinematic has given the controls back.
    ASSERT_EQ(play(R"({"follow": {"object": "Ally",
                                  "until": {"field": "Ally#FirstLevelNewFriendNav.Dis56", "at_most": 1}}},
                      {"walk_to": [52, 0, 70]})"),
              "");
    ASSERT_TRUE(run_until([&] { return !nav->DoForOnce16; }, 1)) << "the ally stands at T56";
    ASSERT_GE(entered, 0);
    advance(1.1);
    EXPECT_TRUE(object("Cinematics/BombPlant2")->active_self()) << "the second bomb plant plays";

    ASSERT_TRUE(run_until([&] { return Time::time_scale() == 0; }, 90));
    EXPECT_NEAR(Time::time() - entered, 76.5, 0.05);
    EXPECT_TRUE(object("SoldierHUD/EndCanvas/WinCanvas/EndWinManager")->active_in_hierarchy());
    step(2);
    EXPECT_EQ(Analytics::recorder().count("LevelWin", "Level", "FirstLevelNewWin"), 1);
    EXPECT_FALSE(log().contains("unreachable")) << "every station the ally stood at could act";
}

}  // namespace
}  // namespace fps::test
