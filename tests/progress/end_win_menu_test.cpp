// The win page of a story level: rating, rewards, saving, and the ways out of the level.

#include "progress/services_fixture.h"

#include <gmock/gmock.h>

#include "levels/two_four_five/player_tank_health.h"
#include "platform/data/content_validation.h"
#include "platform/data/scene_file.h"
#include "platform/data/scene_loader.h"
#include "platform/ui/ui.h"
#include "progress/end_lose_menu.h"
#include "progress/end_win_menu.h"
#include "progress/player_profile.h"
#include "progress/saved_keys.h"
#include "progress/time_passed.h"

#include <fmt/format.h>

namespace fps::test {
namespace {

// Plays the end of a won level: the tests set the player's results, switch the win page on with
// time stopped, and compare the stars, payments, saved values, events and texts that its first
// frame leaves behind. Level four is rated by time windows that a scene can set freely, so the
// function and the scene check that find gaps and overlaps in them are tested here too, down to
// the shipped level. The last tests leave the page by restart or main menu, with and without an
// ad. Results have to be set before win() is called, because the rating is made once.
class EndWinMenuTest : public ServicesTest {
protected:
    LevelScene& build(LevelFlag flag) {
        level_ = build_level_scene(scene(), flag);
        step();
        // Drops the start event, so tests that compare whole event lists see just what the win
        // page sends.
        events().clear();
        return level_;
    }
    // The director's win sequence: time stops, the win page comes on.
    void win() {
        Time::set_time_scale(0);
        level_.win_canvas->set_active(true);
        level_.end_canvas->set_active(true);
        // The object with the win component is switched on after both canvases, and the step then
        // gives it the frame in which it rates and pays. Time is already at 0, so none of this may
        // depend on fixed steps.
        level_.win->game_object().set_active(true);
        step();
    }
    SceneLoader& loader() { return engine().service<SceneLoader>(); }

    LevelScene level_;
};

// One finished level and what it must earn. Values that a level does not rate are filled with
// harmless ones, and the stem is the common start of its saved keys and event values.
struct RatingCase {
    const char* name;
    LevelFlag flag;
    bool seen;  // a soldier spotted the player (levels one and three)
    int head_shots;
    float tank_health;  // level two
    float finish_time;
    int stars;
    const char* counter_key;  // null: no counter
    float counter_amount;
    const char* stem;
};

// In levels one, two, three and five one star is certain and two conditions add one each. The rows
// sit on both sides of the limits: 8 head shots count in level one, 9 in level three and 10 in
// level five; a tank health of 50 still counts and 49.9 does not; 300 s and 400 s are still in
// time. Level four goes by time alone, where 180 s still gives two stars and 181 s one.
const RatingCase kRatings[] = {
    {"first unseen 8 shots", LevelFlag::FirstLevelNew, false, 8, 100, 50, 3, "AllDeadEnemies", 10,
     "FirstLevelNew"},
    {"first seen 8 shots", LevelFlag::FirstLevelNew, true, 8, 100, 50, 2, "AllDeadEnemies", 10,
     "FirstLevelNew"},
    {"first seen 7 shots", LevelFlag::FirstLevelNew, true, 7, 100, 50, 1, "AllDeadEnemies", 10,
     "FirstLevelNew"},
    {"second tank 50, time at limit", LevelFlag::SecondLevel, false, 0, 50, 300, 3, "AllDestroyedTanks", 11,
     "SecondLevel"},
    {"second tank 49.9, time over", LevelFlag::SecondLevel, false, 0, 49.9f, 300.5f, 1, "AllDestroyedTanks",
     11, "SecondLevel"},
    {"third unseen 9 shots", LevelFlag::ThirdLevel, false, 9, 100, 50, 3, "AllDeadEnemies", 26, "ThirdLevel"},
    {"third unseen 8 shots", LevelFlag::ThirdLevel, false, 8, 100, 50, 2, "AllDeadEnemies", 26, "ThirdLevel"},
    {"fifth 9 shots, time over", LevelFlag::FifthLevel, false, 9, 100, 401, 1, "AllDeadEnemies", 35,
     "FifthLevel"},
    {"fifth 10 shots, time at limit", LevelFlag::FifthLevel, false, 10, 100, 400, 3, "AllDeadEnemies", 35,
     "FifthLevel"},
    {"fourth under two minutes", LevelFlag::FourthLevel, false, 0, 100, 100, 3, nullptr, 0, "FourthLevel"},
    {"fourth at three minutes", LevelFlag::FourthLevel, false, 0, 100, 180, 2, nullptr, 0, "FourthLevel"},
    {"fourth over three minutes", LevelFlag::FourthLevel, false, 0, 100, 181, 1, nullptr, 0, "FourthLevel"},
};

TEST_F(EndWinMenuTest, RatesPaysAndSavesEachLevel) {
    for (const RatingCase& c : kRatings) {
        SCOPED_TRACE(c.name);
        Time::set_time_scale(1);
        // Clears what the round before saved, since stars and counters would otherwise carry over
        // into levels that share the same keys.
        Prefs::delete_all();
        Prefs::set_int("Coins", 1000);
        Prefs::set_int("PlayerLevel", 30);
        // Starts the counter at 5 and not at 0, so a win that overwrites the value instead of
        // adding to it is noticed.
        if (c.counter_key) Prefs::set_float(c.counter_key, 5);
        LevelScene& s = build(c.flag);
        // The row says whether the player was seen, the flag whether he stayed unseen, hence the
        // negation. Both levels' flags are set so that the loop need not ask which level it is in.
        s.vitals->FirstLevelNewMissionFinishedStealth = !c.seen;
        s.vitals->ThirdLevelMissionFinishedStealth = !c.seen;
        s.clock->HeadShotsNumber = c.head_shots;
        s.clock->CurrentTime = c.finish_time;
        s.tank->Tank_Health = c.tank_health;
        win();

        const std::string stem = c.stem;
        // Each star is worth 100 coins and 20 experience. Three stars lead from 1000 to 1300 coins
        // and from 30 to 90 experience.
        EXPECT_EQ(Prefs::get_int(saved_key::Coins), 1000 + 100 * c.stars);
        EXPECT_EQ(Prefs::get_int(saved_key::PlayerLevel), 30 + 20 * c.stars);
        if (c.counter_key) {
            // The counter grows by a fixed amount per level, whatever the stars: level one always
            // gives 5 + 10 = 15.
            EXPECT_FLOAT_EQ(Prefs::get_float(c.counter_key), 5 + c.counter_amount);
        }
        // Looks at the enemy counter in every round. Level two counts tanks and level four counts
        // nothing, so both must leave it at 0.
        EXPECT_FLOAT_EQ(Prefs::get_float(saved_key::AllDeadEnemies),
                        c.counter_key && stem != "SecondLevel" ? 5 + c.counter_amount : 0);
        EXPECT_EQ(Prefs::get_int(stem + "Stars"), c.stars);
        EXPECT_EQ(Prefs::get_string(stem + "HasPassed"), "True");
        // Only a win with three stars raises this count and, as it is the first one here, the
        // number of achievements waiting to be collected.
        EXPECT_FLOAT_EQ(Prefs::get_float(stem + "3StarWin"), c.stars == 3 ? 1 : 0);
        EXPECT_EQ(Prefs::get_int(saved_key::AchievementsNotCollected), c.stars == 3 ? 1 : 0);
        // A win sends two values, first the plain one and then the one with the stars, such as
        // ThirdLevelWin and ThirdLevelWin2Star.
        EXPECT_EQ(level_values("LevelWin"),
                  (std::vector<std::string>{stem + "Win", stem + "Win" + std::to_string(c.stars) + "Star"}));
        // The star objects exclude each other here: two stars switch on the two-star object alone
        // and not the one-star object with it.
        EXPECT_EQ(s.one_star->active_self(), c.stars == 1);
        EXPECT_EQ(s.two_star->active_self(), c.stars == 2);
        EXPECT_EQ(s.three_star->active_self(), c.stars == 3);
        EXPECT_EQ(s.win->WinOneStar, c.stars == 1);
        EXPECT_EQ(s.win->WinTwoStar, c.stars == 2);
        EXPECT_EQ(s.win->WinThreeStar, c.stars == 3);
        EXPECT_EQ(s.gain_coins->text, fmt::format("+{}", 100 * c.stars));
        EXPECT_EQ(s.gain_xp->text, fmt::format("+{}", 20 * c.stars));
        // Later frames repaint but never rate or pay again.
        step(30);
        EXPECT_EQ(Prefs::get_int(saved_key::Coins), 1000 + 100 * c.stars);
        EXPECT_EQ(events().count("LevelWin"), 2);
        destroy(s.world);
        step();
    }
}

TEST_F(EndWinMenuTest, ShowsHeadShotsTimeAndLevelWhileTimeStands) {
    Prefs::set_int("PlayerLevel", 250);
    LevelScene& s = build(LevelFlag::ThirdLevel);
    // Six head shots are too few for level three, but the player was not seen, so the win earns
    // two stars and 40 experience.
    s.clock->HeadShotsNumber = 6;
    s.clock->CurrentTime = 65.3f;
    win();
    EXPECT_EQ(s.head_shots->text, "6");
    EXPECT_EQ(s.win->ThirdLevelHeadShotNumbers, 6);
    EXPECT_EQ(s.win->ThirdLevelStarsNumber, 2);
    EXPECT_EQ(s.win_time->text, "01:05");
    // The first frame paints the level before the rating pays; the next one shows the payment.
    EXPECT_FLOAT_EQ(s.win->PlayerLevelXPNumber, 50);
    step();
    // 250 + 40 makes 290: still level 3, with 90 of the next hundred. The 50 before it is the rest
    // of the unpaid 250.
    EXPECT_EQ(s.win->PlayerLevelNumber, 3) << "250 + 40 experience";
    EXPECT_FLOAT_EQ(s.win->PlayerLevelXPNumber, 90);
    step(10);
    EXPECT_FLOAT_EQ(s.clock->CurrentTime, 65.3f) << "the clock stands at time scale 0";
}

TEST_F(EndWinMenuTest, StarsAreOnlyRaisedButEveryWinPays) {
    Prefs::set_int("FirstLevelNewStars", 3);
    Prefs::set_float("FirstLevelNew3StarWin", 1);
    LevelScene& s = build(LevelFlag::FirstLevelNew);
    // Seen and without head shots, this win is worth one star. The stored 3 must survive it, while
    // 100 coins, 20 experience and the enemies are paid as usual.
    s.vitals->FirstLevelNewMissionFinishedStealth = false;
    win();
    EXPECT_EQ(Prefs::get_int(saved_key::FirstLevelNewStars), 3);
    EXPECT_EQ(Prefs::get_int(saved_key::Coins), 100);
    EXPECT_EQ(Prefs::get_int(saved_key::PlayerLevel), 20);
    EXPECT_FLOAT_EQ(Prefs::get_float(saved_key::AllDeadEnemies), 10);
}

TEST_F(EndWinMenuTest, RepeatedThreeStarWinCountsTheAchievementOnlyOnce) {
    // One earlier three-star win is on record and its achievement has been collected. The new win
    // must raise the count to 2 without offering the achievement again.
    Prefs::set_float("FifthLevel3StarWin", 1);
    Prefs::set_int("AchievementsNotCollected", 0);
    LevelScene& s = build(LevelFlag::FifthLevel);
    s.clock->HeadShotsNumber = 12;
    s.clock->CurrentTime = 10;
    win();
    EXPECT_FLOAT_EQ(Prefs::get_float(saved_key::FifthLevel3StarWin), 2);
    EXPECT_EQ(Prefs::get_int(saved_key::AchievementsNotCollected), 0);
}

// Coins, experience, stars and the passed mark reach the disk together, in one write.
TEST_F(EndWinMenuTest, WonLevelIsOnDiskInOneWriteBeforeThePageIsLeft) {
    LevelScene& s = build(LevelFlag::FifthLevel);
    // 500 s is over the limit of 400 and no head shots are set, which leaves one star and 100
    // coins.
    s.clock->CurrentTime = 500;
    const int writes = Prefs::store().writes();
    win();
    // One write means that no moment exists in which the file holds the coins but not yet the
    // stars or the passed mark.
    EXPECT_EQ(Prefs::store().writes(), writes + 1);
    PrefsStore disk = store_on_disk();
    EXPECT_EQ(disk.get_int(saved_key::FifthLevelStars), 1);
    EXPECT_EQ(disk.get_string(saved_key::FifthLevelHasPassed), "True");
    EXPECT_EQ(disk.get_int(saved_key::Coins), 100);
}

// The windows are tested one by one and not as a chain of alternatives. A time may therefore match
// several, and each match pays, sends its event and lights its star object.
TEST_F(EndWinMenuTest, FourthLevelPaysEveryWindowTheTimeLiesIn) {
    struct Case {
        const char* name;
        int three_less, two_more, two_less, one_more;
        float time;
        std::vector<int> paid;  // results in the order they are paid
    };
    // Three stars reach up to the first bound, two lie over the second and up to the third, one
    // begins over the fourth. In the last row 170 s is over 100, lies between 120 and 200 and is
    // over 150, so two stars and then one are paid: 300 coins.
    const Case cases[] = {
        {"a time in a gap pays nothing", 100, 150, 200, 250, 120, {}},
        {"a time after the gap pays one star", 100, 150, 200, 250, 251, {1}},
        {"three overlapping windows pay all, best first", 200, 100, 200, 50, 150, {3, 2, 1}},
        {"two and one overlapping", 100, 120, 200, 150, 170, {2, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Time::set_time_scale(1);
        Prefs::delete_all();
        LevelScene& s = build(LevelFlag::FourthLevel);
        s.win->ThreeStarLessThan = c.three_less;
        s.win->TwoStarMoreThan = c.two_more;
        s.win->TwoStarLessThan = c.two_less;
        s.win->OneStarMoreThan = c.one_more;
        s.clock->CurrentTime = c.time;
        win();
        std::vector<std::string> wins = {"FourthLevelWin"};
        int coins = 0, best = 0;
        for (int n : c.paid) {
            wins.push_back(fmt::format("FourthLevelWin{}Star", n));
            coins += 100 * n;
            // The saved stars must be the best of the results paid. A smaller result paid
            // afterwards may not lower them.
            best = std::max(best, n);
        }
        EXPECT_EQ(level_values("LevelWin"), wins);
        EXPECT_EQ(Prefs::get_int(saved_key::Coins), coins);
        EXPECT_EQ(Prefs::get_int(saved_key::FourthLevelStars), best);
        // A time in a gap leaves the level unpassed, although the plain win event is still sent.
        EXPECT_EQ(Prefs::get_string(saved_key::FourthLevelHasPassed), c.paid.empty() ? "" : "True");
        // Tells whether a result is among those paid. Membership is asked for because several star
        // objects and flags can be on together here.
        auto paid = [&](int n) { return std::find(c.paid.begin(), c.paid.end(), n) != c.paid.end(); };
        EXPECT_EQ(s.one_star->active_self(), paid(1));
        EXPECT_EQ(s.two_star->active_self(), paid(2));
        EXPECT_EQ(s.three_star->active_self(), paid(3));
        EXPECT_EQ(s.win->WinOneStar, paid(1));
        EXPECT_EQ(s.win->WinTwoStar, paid(2));
        EXPECT_EQ(s.win->WinThreeStar, paid(3));
        // Later frames pay nothing more.
        step();
        EXPECT_EQ(Prefs::get_int(saved_key::Coins), coins);
        destroy(s.world);
        step();
    }
}

// Needs no fixture: the function works on the four bounds alone and returns its findings as text.
TEST(StarWindowsCheck, NamesEveryGapAndOverlapOfTheTimeLine) {
    struct Case {
        const char* name;
        StarWindows windows;
        std::vector<std::string> problems;
    };
    // Bounds are in the order three up to, two over, two up to, one over. With 60, 60, 600, 90 the
    // one-star window opens at 90 while two stars last until 600, so 90 to 600 is covered twice. A
    // first bound of 0 still covers the time 0, so the gap begins over 0 s; with -10 nothing
    // covers the start and the text names no lower end.
    const Case cases[] = {
        {"windows meeting end to end", {120, 120, 180, 180}, {}},
        {"pages of other levels leave every bound at 0", {0, 0, 0, 0}, {}},
        {"two gaps",
         {100, 150, 200, 250},
         {"finishing times over 100 s up to 150 s lie in no star window and pay nothing (a gap)",
          "finishing times over 200 s up to 250 s lie in no star window and pay nothing (a gap)"}},
        {"everything overlaps",
         {200, 100, 200, 50},
         {"finishing times over 50 s up to 100 s lie in 2 star windows and pay each (an overlap)",
          "finishing times over 100 s up to 200 s lie in 3 star windows and pay each (an overlap)"}},
        {"an empty two-star window leaves three and one to meet", {150, 300, 300, 150}, {}},
        {"a negative three-star bound leaves the start uncovered",
         {-10, 30, 60, 60},
         {"finishing times up to 30 s lie in no star window and pay nothing (a gap)"}},
        {"one star open to the end of a long two-star window",
         {60, 60, 600, 90},
         {"finishing times over 90 s up to 600 s lie in 2 star windows and pay each (an overlap)"}},
        {"three stars from the start only up to 0",
         {0, 30, 60, 60},
         {"finishing times over 0 s up to 30 s lie in no star window and pay nothing (a gap)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Compares the full list, so an extra finding or another order along the time line fails
        // as well.
        EXPECT_EQ(star_window_problems(c.windows), c.problems);
    }
}

TEST_F(EndWinMenuTest, SceneCheckWarnsOnlyAboutLevelFourPagesWithBadWindows) {
    LevelScene& s = build(LevelFlag::FourthLevel);
    EXPECT_TRUE(star_window_warnings(*s.world).empty()) << "the test level's windows tile the time line";
    // Moves a single bound from 120 to 130. Three stars still end at 120, which leaves the times
    // between them without a window.
    s.win->TwoStarMoreThan = 130;
    EXPECT_THAT(
        star_window_warnings(*s.world),
        ::testing::ElementsAre("EndWinMenu on EndCanvas/WinCanvas/EndWinManager: finishing times over "
                               "120 s up to 130 s lie in no star window and pay nothing (a gap)"));
    // The bad bounds stay as they are; just the mark for level four goes, and with it the warning.
    s.win->FourthLevel = false;
    EXPECT_TRUE(star_window_warnings(*s.world).empty());
}

TEST_F(EndWinMenuTest, ShippedLevelFourWindowsTileTheTimeLine) {
    std::vector<std::string> problems;
    int pages = 0;
    const bool valid = validate_all_content(problems, std::string(FPS_SOURCE_DIR) + "/assets");
    // The text after the check is built only if the check fails, so front() is not called on the
    // empty list of a valid run.
    EXPECT_TRUE(valid) << problems.front();
    // The level's own page, as the scene places it.
    Scene& level = engine().scene();
    std::vector<std::string> load_problems;
    ASSERT_TRUE(load_scene_file(level, "scenes/fourth_level.json", load_problems)) << load_problems.front();
    // The argument true takes in inactive objects as well, which matters because a win page can be
    // switched off until the level is won.
    for (const GameObject* root : level.roots())
        for (const EndWinMenu* page : root->get_components_in_children<EndWinMenu>(true))
            if (page->FourthLevel && !is_prefab_template(page->game_object())) {
                ++pages;
                EXPECT_TRUE(star_window_warnings(*root).empty());
            }
    // Without this count the loop would also pass if it found no page at all.
    EXPECT_EQ(pages, 1) << "level four's scene places its page";
    EXPECT_FALSE(log().contains(LogLevel::Warning, "star window"));
}

// ---- ways out -----------------------------------------------------------------------------------------

struct ExitCase {
    const char* name;
    bool ads_off;
    std::vector<AdReply> request, show;
    std::vector<std::string> restart_events;
    std::vector<std::string> menu_events;
};

// Only an ad that was opened and closed adds the event for after the ad. Both kinds of error lead
// out of the level with the request and total events alone, and with ads switched off the menu
// button reports that while restart does not.
const ExitCase kExits[] = {
    {"ads switched off",
     true,
     {},
     {},
     {"RestartLevelTotalAfterWin"},
     {"MainMenuButtonCanShowADFalseAfterWin", "MainMenuButtonAfterWin"}},
    {"ad watched",
     false,
     {AdReply::fill()},
     {AdReply::opened(), AdReply::closed()},
     {"RestartLevelRequestADAfterWin", "RestartLevelTotalAfterWin", "RestartLevelAfterADAfterWin"},
     {"MainMenuButtonRequestADAfterWin", "MainMenuButtonAfterWin", "MainMenuButtonAfterADAfterWin"}},
    {"request error",
     false,
     {AdReply::request_error("no inventory")},
     {},
     {"RestartLevelRequestADAfterWin", "RestartLevelTotalAfterWin"},
     {"MainMenuButtonRequestADAfterWin", "MainMenuButtonAfterWin"}},
    {"show error",
     false,
     {AdReply::fill()},
     {AdReply::show_error("player crashed")},
     {"RestartLevelRequestADAfterWin", "RestartLevelTotalAfterWin"},
     {"MainMenuButtonRequestADAfterWin", "MainMenuButtonAfterWin"}},
};

TEST_F(EndWinMenuTest, RestartAndMainMenuGoThroughTheAdFlow) {
    for (const bool to_menu : {false, true}) {
        for (const ExitCase& c : kExits) {
            SCOPED_TRACE(std::string(to_menu ? "main menu, " : "restart, ") + c.name);
            Time::set_time_scale(1);
            // Written in both cases, because the value of the round before is still saved and
            // would keep the ads off.
            if (c.ads_off)
                Prefs::set_string("CanShowAD", "False");
            else
                Prefs::set_string("CanShowAD", "True");
            LevelScene& s = build(LevelFlag::ThirdLevel);
            win();
            events().clear();
            // Nothing is scripted while ads are off: no request would use the answers up, and they
            // would be left for a later round.
            if (!c.ads_off) ads().script_request(c.request);
            if (!c.show.empty()) ads().script_show(c.show);
            const size_t requests = ads().requests().size();
            if (to_menu)
                s.win->MainMenuButton();
            else
                s.win->RestartMission();
            ASSERT_TRUE(run_until_scene_swapped());
            // The menu is scene 0 and level three is scene 5, as in the restart table of the lose
            // page tests.
            EXPECT_EQ(last_loaded_index(), to_menu ? 0 : 5);
            EXPECT_EQ(ads().requests().size(), requests + (c.ads_off ? 0 : 1));
            // Compares the whole list in order. The total event comes straight after the tap, so
            // it stands before the one for the watched ad.
            EXPECT_EQ(event_names(), to_menu ? c.menu_events : c.restart_events);
        }
    }
}

TEST_F(EndWinMenuTest, SecondTapWhileTheAdPlaysStartsNothing) {
    LevelScene& s = build(LevelFlag::FirstLevelNew);
    win();
    // The late error arrives after the close has already sent the player on, and must not start a
    // second way out.
    ads().script_show({AdReply::opened(), AdReply::closed(5), AdReply::show_error("late")});
    s.win->MainMenuButton();
    // A few frames pass so that the second tap falls into a flow that is already running.
    step(3);
    s.win->MainMenuButton();
    ASSERT_TRUE(run_until_scene_swapped());
    EXPECT_EQ(ads().requests().size(), 1u);
    EXPECT_EQ(events().count("MainMenuButtonAfterWin"), 1);
    EXPECT_EQ(events().count("MainMenuButtonAfterADAfterWin"), 1);
    EXPECT_EQ(last_loaded_index(), 0);
}

TEST_F(EndWinMenuTest, OnlyLevelsWithStealthLookUpTheVitalsObject) {
    for (LevelFlag flag : {LevelFlag::SecondLevel, LevelFlag::FourthLevel, LevelFlag::FirstLevelNew}) {
        SCOPED_TRACE(level_flag_name(flag));
        Time::set_time_scale(1);
        LevelScene& s = build(flag);
        win();
        // Levels two and four are rated without the stealth flags, so the reference stays null
        // there. Level one needs them and must have found the object by the end of its first
        // frame.
        EXPECT_EQ(s.win->EndLoseManager.get() != nullptr, flag == LevelFlag::FirstLevelNew);
        destroy(s.world);
        step();
    }
}

}  // namespace
}  // namespace fps::test
