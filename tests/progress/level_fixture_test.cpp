// The level fixture files load for every level flag and drive the pages they hold.

#include "progress/services_fixture.h"

#include "platform/data/scene_file.h"
#include "platform/ui/ui.h"
#include "progress/end_lose_menu.h"
#include "progress/end_win_menu.h"
#include "progress/target_indicator_object.h"
#include "progress/ui_controller.h"

namespace fps::test {
namespace {

// Loads five level scene files one after the other and plays a start, a loss, a resume and a win
// in each, which shows that the objects in the file find one another. A single test walks a table
// of rows and reads the outcome from the recorded events, the active pages and the saved passed
// flag. The rows share one scene, one event list and one time scale, so each row resets the last
// two at its start and destroys its "World" at its end.
class LevelFixtureFileTest : public ServicesTest {};

TEST_F(LevelFixtureFileTest, EachLevelFileLoadsAndRunsItsPages) {
    struct Case {
        const char* file;
        // Prefix of the event values and of the passed flag: "ThirdLevel" gives "ThirdLevelStart",
        // "ThirdLevelLost", "ThirdLevelWin" and the key "ThirdLevelHasPassed".
        const char* stem;
        bool sends_level_events;  // level two's vitals object sends none
        bool overlay_downs;       // level four ends on health instead
    };
    const Case cases[] = {
        {"scenes/level_first_level_new.json", "FirstLevelNew", true, true},
        {"scenes/level_second_level.json", "SecondLevel", false, true},
        {"scenes/level_third_level.json", "ThirdLevel", true, true},
        {"scenes/level_fourth_level.json", "FourthLevel", true, false},
        {"scenes/level_fifth_level.json", "FifthLevel", true, true},
    };
    SceneFileOptions options;
    options.root = std::string(FPS_TEST_FIXTURES) + "/progress/content";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // The row before set the time scale to 0 for its loss and win, so normal speed has to
        // return before the next level starts.
        Time::set_time_scale(1);
        events().clear();
        std::vector<std::string> problems;
        EXPECT_TRUE(load_scene_file(scene(), c.file, problems, options))
            << ::testing::PrintToString(problems);
        step();
        const std::string stem = c.stem;
        EXPECT_EQ(level_values("LevelStart"), c.sends_level_events ? std::vector<std::string>{stem + "Start"}
                                                                   : std::vector<std::string>{});

        GameObject* world = find_object("World");
        ASSERT_NE(world, nullptr);
        GameObject* vitals_object = find_with_tag("EndLoseManager");
        GameObject* blood_object = find_with_tag("BloodScreen");
        ASSERT_NE(vitals_object, nullptr);
        ASSERT_NE(blood_object, nullptr);
        EndLoseMenu* vitals = vitals_object->get_component<EndLoseMenu>();
        Image* blood = blood_object->get_component<Image>();
        ASSERT_NE(vitals, nullptr);
        ASSERT_NE(blood, nullptr);

        // The soldier marks itself with the registry on "World".
        world->find_child("Soldier")->get_component<TargetIndicatorObject>()->set_enabled(true);
        EXPECT_EQ(world->get_component<UIController>()->targetIndicators.size(), 1u);
        EXPECT_NE(find_object("TargetIndicator 1(Clone)"), nullptr);

        if (c.overlay_downs)
            hit_player(*vitals, *blood, 1.0f);
        else
            vitals->Player_Health = 0;
        step(3);
        EXPECT_TRUE(world->find_child("EndCanvas/LoseCanvas")->active_self());
        EXPECT_EQ(Time::time_scale(), 0.0f);
        EXPECT_EQ(level_values("LevelLost"), c.sends_level_events ? std::vector<std::string>{stem + "Lost"}
                                                                  : std::vector<std::string>{});

        vitals->ResumeGameRewardAD();
        // Time is stopped again by hand after the resume, so the win page is opened in a halted
        // game, as the lose page left it.
        Time::set_time_scale(0);
        world->find_child("EndCanvas")->set_active(true);
        world->find_child("EndCanvas/WinCanvas")->set_active(true);
        // The manager is switched on last, when both of its parents are already active.
        world->find_child("EndCanvas/WinCanvas/EndWinManager")->set_active(true);
        step();
        const std::vector<std::string> wins = level_values("LevelWin");
        // Two win events are expected in every row, level two included, although that level
        // reports neither its start nor its loss.
        ASSERT_EQ(wins.size(), 2u);
        EXPECT_EQ(wins.front(), stem + "Win");
        EXPECT_EQ(Prefs::get_string(stem + "HasPassed"), "True");

        // The next row looks up "World" by name and must meet the object of its own file, so the
        // old one goes first.
        destroy(world);
        step();
    }
}

}  // namespace
}  // namespace fps::test
