// Conditions of wait_until and expect on numbers: a field or the time scale compared with
// at_least, at_most, less and greater; an event counted by one parameter's value; an event's count
// and a scene's openings bounded by at_most; a saved value's change since a marked step (played by
// fpsgame, as the marks are the runner's); options of the wrong kind refused with their name.

#include "support/engine_fixture.h"
#include "support/game_process.h"

#include "app/session_runner.h"
#include "app/session_script.h"
#include "combat/mouse_rotator.h"
#include "platform/data/scene_loader.h"
#include "platform/services/analytics.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace fps::test {
namespace {

// Checks session conditions at two levels: most tests hand a JSON condition to
// session_condition_holds in process, while the mark test writes whole scripts and plays them with
// the game. The fixture gives every in-process test one object with a known field value and an
// emptied analytics recorder. holds() returns the verdict and leaves the text about what was found
// in a shared member, so a check of that text must directly follow the call it belongs to.
// refusal() goes through holds() and turns a StepArgumentError into its message.
class SessionConditionTest : public EngineTest {
protected:
    SessionConditionTest() {
        // The field cases compare with exactly this 4, so another value would break the boundary
        // rows and the expected text "is 4.0".
        scene().create_object("Seat")->add_component<MouseRotator>()->rotationSpeed = 4;
        // The recorder is reached through a static call, so events sent by an earlier test in the
        // same process could otherwise add to the counts expected here.
        Analytics::recorder().clear();
    }
    bool holds(const char* condition) {
        // Cleared first, so that text left by an earlier condition can't pass for this one's.
        found.clear();
        // "expect" becomes the start of refusal messages such as "expect.at_least", which the
        // refusal cases match.
        return session_condition_holds(Json::parse(condition), "expect", found);
    }
    std::string refusal(const char* condition) {
        try {
            // The verdict is dropped because only the throw matters here; a condition that is
            // evaluated normally ends in "no refusal", which matches none of the expected
            // messages.
            holds(condition);
        } catch (const StepArgumentError& e) {
            return e.what();
        }
        return "no refusal";
    }
    std::string found;
};

TEST_F(SessionConditionTest, AFieldComparesAsAsked) {
    struct Case {
        const char* condition;
        bool holds;
    };
    // rotationSpeed is 4.
    const Case cases[] = {
        {R"({"field": "Seat#MouseRotator.rotationSpeed", "at_least": 4})", true},
        {R"({"field": "Seat#MouseRotator.rotationSpeed", "at_least": 4.5})", false},
        {R"({"field": "Seat#MouseRotator.rotationSpeed", "at_most": 4})", true},
        {R"({"field": "Seat#MouseRotator.rotationSpeed", "at_most": 3})", false},
        {R"({"field": "Seat#MouseRotator.rotationSpeed", "less": 4})", false},
        {R"({"field": "Seat#MouseRotator.rotationSpeed", "less": 5})", true},
        {R"({"field": "Seat#MouseRotator.rotationSpeed", "greater": 4})", false},
        {R"({"field": "Seat#MouseRotator.rotationSpeed", "greater": -1})", true},
        {R"({"field": "Seat#MouseRotator.rotationSpeed", "greater": 3, "less": 5})", true},
        {R"({"field": "Seat#MouseRotator.rotationSpeed", "greater": 3, "less": 3.5})", false},
        {R"({"field": "Seat#MouseRotator.rotationSpeed", "equals": 4, "at_most": 3})", false},
        {R"({"field": "Seat#MouseRotator.rotationSpeed", "equals": 4})", true},
    };
    // All comparisons in one condition must hold: with the field at 4, "greater 3, less 3.5" fails
    // on its second half, and "equals 4, at_most 3" fails although the equality is true.
    for (const Case& c : cases) EXPECT_EQ(holds(c.condition), c.holds) << c.condition;
    EXPECT_FALSE(holds(R"({"field": "Seat#MouseRotator.rotationSpeed", "less": 2})"));
    EXPECT_EQ(found, "Seat#MouseRotator.rotationSpeed is 4.0");
}

TEST_F(SessionConditionTest, AnEventCountsByItsParameter) {
    // One event carries FirstLevelNewWin and two carry ThirdLevelWin, so the counts are 1 and 2 by
    // parameter and 3 without one.
    Analytics::custom_event("LevelWin", {{"Level", "FirstLevelNewWin"}});
    Analytics::custom_event("LevelWin", {{"Level", "ThirdLevelWin"}});
    Analytics::custom_event("LevelWin", {{"Level", "ThirdLevelWin"}});
    // With no bound given, a single matching event is enough.
    EXPECT_TRUE(holds(R"({"event": "LevelWin", "param": {"Level": "FirstLevelNewWin"}})"));
    EXPECT_TRUE(holds(R"({"event": "LevelWin", "param": {"Level": "ThirdLevelWin"}, "at_least": 2})"));
    EXPECT_TRUE(holds(R"({"event": "LevelWin", "at_least": 3})"));
    EXPECT_FALSE(holds(R"({"event": "LevelWin", "param": {"Level": "FirstLevelNewWin"}, "at_least": 2})"));
    EXPECT_EQ(found, "\"LevelWin\" with Level=FirstLevelNewWin was sent 1 time(s)");
    EXPECT_FALSE(holds(R"({"event": "LevelWin", "param": {"Level": "FifthLevelWin"}})"));
    EXPECT_FALSE(holds(R"({"event": "LevelWin", "param": {"Stage": "FirstLevelNewWin"}})"))
        << "the value under another parameter does not count";
}

TEST_F(SessionConditionTest, AtMostBoundsAnEventsCountAndASceneOpeningsCount) {
    Analytics::custom_event("CinematicLevels", {{"Level", "ThirdLevelPart1CinematicSkip"}});
    Analytics::custom_event("CinematicLevels", {{"Level", "ThirdLevelPart1CinematicSkip"}});
    // Giving at_most alone drops the default need for one event, so a count of 0 meets a bound of
    // 0.
    EXPECT_TRUE(holds(R"({"event": "LevelWin", "at_most": 0})")) << "none sent passes at_most alone";
    EXPECT_FALSE(holds(R"({"event": "CinematicLevels", "at_most": 1})"));
    EXPECT_EQ(found, "\"CinematicLevels\" was sent 2 time(s)");
    EXPECT_TRUE(holds(R"({"event": "CinematicLevels", "at_least": 2, "at_most": 2})"));
    // The 2 events sent are within the upper bound of 5 but short of the lower bound of 3.
    EXPECT_FALSE(holds(R"({"event": "CinematicLevels", "at_least": 3, "at_most": 5})"));

    auto& loader = engine().service<SceneLoader>();
    ASSERT_TRUE(loader.set_content_root(std::string(FPS_TEST_FIXTURES) + "/progress/content"));
    // Like an event, a scene with no bound must have been opened at least once.
    EXPECT_FALSE(holds(R"({"visits": 2})"));
    EXPECT_EQ(found, "build index 2 was opened 0 time(s)");
    EXPECT_TRUE(holds(R"({"visits": 2, "at_most": 0})"));
    // The openings run 2, 3, 2, so scene 2 counts twice and scene 3 once; the count adds up over
    // loads and doesn't restart when another scene opens.
    ASSERT_TRUE(loader.load_scene_now(2));
    ASSERT_TRUE(loader.load_scene_now(3));
    ASSERT_TRUE(loader.load_scene_now(2));
    EXPECT_TRUE(holds(R"({"visits": 3, "at_most": 1})"));
    EXPECT_TRUE(holds(R"({"visits": 2, "at_least": 2})"));
    EXPECT_FALSE(holds(R"({"visits": 2, "at_most": 1})"));
    EXPECT_EQ(found, "build index 2 was opened 2 time(s)");
}

TEST_F(SessionConditionTest, TheTimeScaleComparesAsAsked) {
    engine().set_time_scale(0, "test");
    EXPECT_TRUE(holds(R"({"time_scale": 0})"));
    EXPECT_TRUE(holds(R"({"time_scale": {"less": 0.5}})"));
    EXPECT_FALSE(holds(R"({"time_scale": {"greater": 0}})"));
    EXPECT_EQ(found, "the time scale is 0");
    // As a float, 0.2 is slightly above the double 0.2 parsed from the JSON, so the equality and
    // the at_most 0.2 below pass only if the comparison allows for float rounding.
    engine().set_time_scale(0.2f, "test");
    EXPECT_FALSE(holds(R"({"time_scale": 0})"));
    EXPECT_TRUE(holds(R"({"time_scale": 0.2})"));
    EXPECT_TRUE(holds(R"({"time_scale": {"at_least": 0.2, "at_most": 0.2}})"));
    EXPECT_TRUE(holds(R"({"time_scale": {"greater": 0.1, "less": 1}})"));
    EXPECT_FALSE(holds(R"({"time_scale": {"at_least": 1}})"));
    // Two subjects share one condition: the nested equals belongs to the time scale, the outer one
    // to the field, and both must hold.
    EXPECT_TRUE(
        holds(R"({"time_scale": {"equals": 0.2}, "field": "Seat#MouseRotator.rotationSpeed", "equals": 4})"));
}

TEST_F(SessionConditionTest, OptionsOfTheWrongKindAreRefusedWithTheirName) {
    struct Case {
        const char* condition;
        const char* message;
    };
    // Each message gives the full path to the bad option, down to nested ones such as
    // expect.time_scale.at_most. The row on relative expects it to be true though the fixture
    // never sets it, so it rests on the component's default.
    const Case cases[] = {
        {R"({"field": "Seat#MouseRotator.rotationSpeed", "at_least": "4"})",
         "expect.at_least: expected a number, got the text \"4\""},
        {R"({"field": "Seat#MouseRotator.rotationSpeed", "less": true})",
         "expect.less: expected a number, got true"},
        {R"({"field": "Seat#MouseRotator.rotationSpeed"})",
         "expect.equals: expected the value to compare with"},
        {R"({"field": "Seat#MouseRotator.relative", "greater": 0})",
         "expect.field: Seat#MouseRotator.relative is true, which at_least, at_most, less and greater cannot "
         "compare"},
        {R"({"time_scale": "0"})", "expect.time_scale: expected a number or {\"at_least\": n}"},
        {R"({"time_scale": {"at_most": null}})", "expect.time_scale.at_most: expected a number, got null"},
        {R"({"time_scale": {"below": 1}})", "expect.time_scale.below: unknown comparison"},
        {R"({"event": "LevelWin", "param": "FirstLevelNewWin"})",
         "expect.param: expected one parameter and its text"},
        {R"({"event": "LevelWin", "param": {"Level": 3}})",
         "expect.param.Level: expected a text, got the number 3"},
    };
    for (const Case& c : cases)
        EXPECT_NE(refusal(c.condition).find(c.message), std::string::npos) << c.condition << "\n"
                                                                           << refusal(c.condition);
}

// A session that starts on progress of any size checks what it changed: the value now less the
// value at a marked step. An absent key counts as 0; a mark must come before its use.
TEST(SessionMarkTest, ASavedValueIsComparedWithItsValueAtAMarkedStep) {
    // The process id keeps test processes that run at the same time out of each other's folder.
    const std::string dir = ::testing::TempDir() + "fpsgame-marks-" + std::to_string(::getpid());
    struct Case {
        const char* steps;
        const char* expected;  // "": the session passes
    };
    // In the first case Coins goes from 5 to 12, a change of 7; Kills is missing at the mark, so
    // 2.5 less 0 gives 2.5; Gems is missing at both ends and gives 0.
    const Case cases[] = {
        {R"({"set_pref": "Coins", "int": 5}, {"mark": "m"}, {"set_pref": "Coins", "int": 12},
            {"set_pref": "Kills", "float": 2.5},
            {"expect": {"pref": "Coins", "changed_by": 7, "since": "m"}},
            {"expect": {"pref": "Kills", "changed_by": 2.5, "since": "m"}},
            {"expect": {"pref": "Gems", "changed_by": 0, "since": "m"}})",
         ""},
        {R"({"set_pref": "Coins", "int": 5}, {"mark": "m"}, {"set_pref": "Coins", "int": 12},
            {"expect": {"pref": "Coins", "changed_by": 8, "since": "m"}})",
         R"(Coins changed by 7 since the mark "m" (from 5 to 12))"},
        {R"({"expect": {"pref": "Coins", "changed_by": 0, "since": "later"}}, {"mark": "later"})",
         R"(no earlier step marked "later")"},
        {R"({"set_pref": "Name", "string": "x"}, {"mark": "m"},
            {"expect": {"pref": "Name", "changed_by": 0, "since": "m"}})",
         "Name holds a text, which has no change"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.steps);
        // Saved values live under this folder. If the first case ran again on its own leftovers,
        // Kills would already be 2.5 at the mark and its change would be 0.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        // The temporary stream closes at the end of this statement, so the script is completely
        // written before the game reads it.
        std::ofstream(dir + "/script.json") << R"({"steps": [)" << c.steps << "]}";
        const GameRun r = run_game("play --script " + dir + "/script.json --data-dir " + dir + "/data");
        // A wrong change, an unknown mark and a text value all end with code 1, so the message
        // check below is what tells them apart.
        EXPECT_EQ(r.code, *c.expected ? 1 : 0) << r.out;
        if (*c.expected) {
            EXPECT_NE(r.out.find(c.expected), std::string::npos) << r.out;
        }
    }
    // The checks in the loop don't return early, so this cleanup also runs after a failed case.
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace fps::test
