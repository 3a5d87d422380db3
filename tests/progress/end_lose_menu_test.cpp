// The player-vitals object of a level and its lose page, in the test level of each level flag.

#include "progress/services_fixture.h"

#include "levels/two_four_five/fifth_level_gerogan_friend.h"
#include "levels/two_four_five/fourth_level_scene_manager.h"
#include "platform/data/scene_loader.h"
#include "platform/render/camera.h"
#include "platform/render/render_state.h"
#include "platform/services/settings.h"
#include "platform/ui/ui.h"
#include "progress/end_lose_menu.h"
#include "progress/player_profile.h"
#include "progress/saved_keys.h"
#include "progress/time_passed.h"

#include <cmath>

namespace fps::test {
namespace {

// Builds a small level for a level flag, harms the player through the blood overlay or the health
// value, lets fixed steps run, and checks what the vitals object did to the scene, the saved
// values, the events and the time scale. Going down stops time and opens the lose page; from there
// the tests follow a revive, which must undo all of that, or a restart through the ad flow to a
// scene load. The fixture holds one level at a time, so a loop has to restore the time scale and
// clear the events between its rounds.
class EndLoseMenuTest : public ServicesTest {
protected:
    // The step lets the new objects start before a test touches their values. The reference
    // returned is to the fixture's own level_, so a later build changes what an earlier reference
    // shows.
    LevelScene& build(LevelFlag flag) {
        level_ = build_level_scene(scene(), flag);
        step();
        return level_;
    }
    // Runs frames until exactly one more fixed step has run.
    void fixed_step() {
        // The wait depends on the time scale: at 0 the fixed clock stands, and the call would only
        // come back at the 1 s limit without a step having run.
        const double before = engine().fixed_time();
        run_until([&] { return engine().fixed_time() > before; }, 1.0);
    }
    // Looks at the filter's own enabled flag, since the blur is switched on the component and not
    // by turning its object on or off.
    bool blurred() const { return level_.blur->get_component<GaussianBlurFilter>()->enabled(); }
    // The page needs both objects on. Each active_self call tells only of that object's own flag,
    // so one of them alone would not prove that the page is open.
    bool lose_page_shown() const {
        return level_.lose_canvas->active_self() && level_.end_canvas->active_self();
    }
    SceneLoader& loader() { return engine().service<SceneLoader>(); }

    LevelScene level_;
};

// Rounds instead of cutting off: a channel stored as 224/255 may come back as 223.99998 after the
// multiplication, and a plain cast would make that 223.
int channel(float v) {
    return static_cast<int>(std::lround(v * 255.0f));
}

// ---- start -----------------------------------------------------------------------------------------------

TEST_F(EndLoseMenuTest, StartArmsTheFadeAndSendsTheLevelsStartEvent) {
    struct Case {
        LevelFlag flag;
        const char* start;  // null: no event
    };
    const Case cases[] = {{LevelFlag::FirstLevelNew, "FirstLevelNewStart"},
                          {LevelFlag::SecondLevel, nullptr},
                          {LevelFlag::ThirdLevel, "ThirdLevelStart"},
                          {LevelFlag::FourthLevel, "FourthLevelStart"},
                          {LevelFlag::FifthLevel, "FifthLevelStart"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(level_flag_name(c.flag));
        // Must come before the build, because the start event is sent during the step inside
        // build.
        events().clear();
        LevelScene& s = build(c.flag);
        // A level without a start event is compared with an empty list, so an unexpected event
        // fails the round just as a wrong name does.
        EXPECT_EQ(level_values("LevelStart"),
                  c.start ? std::vector<std::string>{c.start} : std::vector<std::string>{});
        // These are the starting values of the fade. The first one is the amount that the fade
        // test below watches fall from 100 to 5.
        EXPECT_FLOAT_EQ(s.vitals->BloodScreenHitReduceAmount, 100);
        EXPECT_FLOAT_EQ(s.vitals->BloodScreenHitReduceAmount2, 1);
        // The stealth marks start as true on every level flag, also where the level does not use
        // them, so a mission counts as unseen until something clears them.
        EXPECT_TRUE(s.vitals->FirstLevelNewMissionFinishedStealth);
        EXPECT_TRUE(s.vitals->ThirdLevelMissionFinishedStealth);
        EXPECT_FALSE(s.vitals->FirstAidInUse);
        // The old level goes before the next one is built, so that only one vitals object reacts
        // in each round.
        destroy(s.world);
        step();
    }
}

// ---- down and the lose page ---------------------------------------------------------------------------

TEST_F(EndLoseMenuTest, FullOverlayDownsThePlayerInTheStoryLevels) {
    struct Case {
        LevelFlag flag;
        const char* lost;  // null: no event
    };
    // Level four is not in the list because a full overlay does not end it; its own tests are
    // further down.
    const Case cases[] = {{LevelFlag::FirstLevelNew, "FirstLevelNewLost"},
                          {LevelFlag::SecondLevel, nullptr},
                          {LevelFlag::ThirdLevel, "ThirdLevelLost"},
                          {LevelFlag::FifthLevel, "FifthLevelLost"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(level_flag_name(c.flag));
        // The round before ended with time at 0. Without this reset no fixed step would come and
        // the player could not go down again.
        Time::set_time_scale(1);
        events().clear();
        LevelScene& s = build(c.flag);
        // 0.99 lies just under the limit of 1.0. The step that follows also fades and caps the
        // overlay, which is why the alpha is written again below instead of being raised by the
        // missing 0.01.
        hit_player(*s.vitals, *s.blood, 0.99f);
        fixed_step();
        ASSERT_FALSE(lose_page_shown()) << "0.99 is not down";
        // Exactly 1.0 counts as down.
        s.blood->color.a = 1.0f;
        fixed_step();
        // Opening the page is one switch of several parts: time stops, the controls go, the pause
        // effects replace the main ones and the blur comes on. A revive has to turn back each of
        // them.
        EXPECT_EQ(Time::time_scale(), 0.0f);
        EXPECT_TRUE(lose_page_shown());
        EXPECT_FALSE(s.controls->active_self());
        EXPECT_FALSE(s.main_post_pro->active_self());
        EXPECT_TRUE(s.pause_post_pro->active_self());
        EXPECT_TRUE(blurred());
        // Time stands still, so the page and its event come once however long it stays open.
        step(60);
        EXPECT_EQ(level_values("LevelLost"),
                  c.lost ? std::vector<std::string>{c.lost} : std::vector<std::string>{});
        destroy(s.world);
        step();
    }
}

TEST_F(EndLoseMenuTest, DownTestComesBeforeTheFadeCapsTheOverlay) {
    LevelScene& s = build(LevelFlag::ThirdLevel);
    // The test proves something only if the cap is below 1. With the cap applied first, 1.2 would
    // be pulled under the limit and the player would stay up.
    ASSERT_LT(s.vitals->BloodScreenMaxAlpha, 1.0f);
    hit_player(*s.vitals, *s.blood, 1.2f);
    fixed_step();
    EXPECT_TRUE(lose_page_shown());
    EXPECT_EQ(level_values("LevelLost"), std::vector<std::string>{"ThirdLevelLost"});
}

TEST_F(EndLoseMenuTest, OverlayFadesSlowlyAtFirstThenFaster) {
    LevelScene& s = build(LevelFlag::FirstLevelNew);
    // Lifts the cap out of the way, so that the 0.5 overlay shrinks through the fade alone.
    s.vitals->BloodScreenMaxAlpha = 1.0f;
    hit_player(*s.vitals, *s.blood, 0.5f);
    const double start = engine().fixed_time();
    // The value -1 means not reached yet. The condition below stores the time just once, at the
    // first check that finds the amount at 5 or less.
    double floor_reached = -1;
    ASSERT_TRUE(run_until(
        [&] {
            if (floor_reached < 0 && s.vitals->BloodScreenHitReduceAmount <= 5)
                floor_reached = engine().fixed_time() - start;
            return s.blood->color.a <= 0;
        },
        20.0));
    const double cleared = engine().fixed_time() - start;
    // The amount needs about 12.8 s to come down to 5, and the overlay is gone only about 1 s
    // later. A smaller amount thus means a faster fade, and most of the waiting lies in the slow
    // part.
    EXPECT_NEAR(floor_reached, 12.8, 0.1);
    EXPECT_NEAR(cleared, 13.8, 0.1);
    EXPECT_EQ(s.blood->color.a, 0.0f) << "never below 0";
    EXPECT_FALSE(lose_page_shown());
}

TEST_F(EndLoseMenuTest, FadeNeverRisesAboveTheMaximumOpacity) {
    LevelScene& s = build(LevelFlag::FirstLevelNew);
    s.vitals->BloodScreenMaxAlpha = 0.6f;
    // 0.9 is over the cap of 0.6 but under the down limit of 1.0, so the step may only cut the
    // overlay and must not open the page.
    hit_player(*s.vitals, *s.blood, 0.9f);
    fixed_step();
    // The step ends on the cap itself: the cut to 0.6 is the last thing done to the alpha, with no
    // fading taken off after it.
    EXPECT_FLOAT_EQ(s.blood->color.a, 0.6f);
    EXPECT_FALSE(lose_page_shown());
}

// ---- health, clock, level and hearts displays ----------------------------------------------------------

TEST_F(EndLoseMenuTest, HealthTextAndColourStayInTheByteRange) {
    struct Case {
        float health;
        const char* text;
        int r, g;
    };
    // Red grows with the missing health and green with the health left, by about 2.24 a point. At
    // -1 there are 101 points missing, which gives red 226; at 120 green would be about 268 and is
    // held at 255. The text drops the fraction, so 0.4 reads as 0.
    const Case cases[] = {
        {100, "100", 0, 224},
        {50, "50", 111, 112},
        {0.4f, "0", 223, 0},
        {0, "0", 224, 0},
        // Out of the 0..100 range the channels are held to 0..255 and the text to 0..255.
        {-1, "0", 226, 0},
        {-500, "0", 255, 0},
        {120, "120", 0, 255},
        {300, "255", 0, 255},
    };
    // Level one goes down on the overlay and not on health. Rows at 0 and below therefore leave
    // time running, which the rows after them need for their fixed step.
    LevelScene& s = build(LevelFlag::FirstLevelNew);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.health);
        // Each row writes the health anew, since the step before may have cut it: the row with 300
        // leaves 100 behind after painting 255.
        s.vitals->Player_Health = c.health;
        fixed_step();
        EXPECT_EQ(s.health_text->text, c.text);
        EXPECT_EQ(channel(s.health_image->color.r), c.r);
        EXPECT_EQ(channel(s.health_image->color.g), c.g);
        EXPECT_EQ(channel(s.health_image->color.b), 0);
        EXPECT_EQ(channel(s.health_image->color.a), 255);
    }
    // Health above 100 is cut only after the step painted it.
    s.vitals->Player_Health = 120;
    fixed_step();
    EXPECT_EQ(s.health_text->text, "120");
    EXPECT_FLOAT_EQ(s.vitals->Player_Health, 100);
}

TEST_F(EndLoseMenuTest, PaintsClockLevelAndHearts) {
    LevelScene& s = build(LevelFlag::FifthLevel);
    // 65.3 s is 1 minute and 5 whole seconds. The 0.7 s left before the next full second keep the
    // text at 01:05 even if the clock moves on a little during the step.
    s.clock->CurrentTime = 65.3f;
    // Written after the level has started, so the displays must read the saved values again while
    // running. 250 experience are two full hundreds and a half one: level 3 with the bar at 0.5.
    Prefs::set_int("PlayerLevel", 250);
    Prefs::set_int("Hearts", 4);
    fixed_step();
    EXPECT_EQ(s.passed_time->text, "01:05");
    EXPECT_EQ(s.vitals->MinuteFinished, 1);
    EXPECT_EQ(s.vitals->SecondsFinished, 5);
    EXPECT_EQ(s.level_text->text, "3");
    EXPECT_FLOAT_EQ(s.level_bar->fill_amount(), 0.5f);
    EXPECT_EQ(s.hearts_text->text, "4");
    // The step also refreshes the shared profile value, not only the text on the page.
    EXPECT_EQ(PlayerProfile::HeartsNumber, 4);
}

// ---- revives
// ------------------------------------------------------------------------------------------------

TEST_F(EndLoseMenuTest, SpentHeartWithoutHeartsChangesNothing) {
    LevelScene& s = build(LevelFlag::FirstLevelNew);
    hit_player(*s.vitals, *s.blood, 1.0f);
    fixed_step();
    ASSERT_TRUE(lose_page_shown());
    // This test stores no hearts, so the call has nothing to spend. The page must stay open with
    // time at 0, and no event may claim a spent heart.
    s.vitals->SpentHeart();
    step(3);
    EXPECT_TRUE(lose_page_shown());
    EXPECT_EQ(Time::time_scale(), 0.0f);
    EXPECT_EQ(events().count("HeartSpent"), 0);
}

TEST_F(EndLoseMenuTest, SpentHeartRevivesEachLevel) {
    struct Case {
        LevelFlag flag;
        const char* heart_spent;  // null: no event
    };
    const Case cases[] = {{LevelFlag::FirstLevelNew, "FirstLevelNewHeartSpent"},
                          {LevelFlag::ThirdLevel, "ThirdLevelHeartSpent"},
                          {LevelFlag::FifthLevel, "FifthLevelHeartSpent"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(level_flag_name(c.flag));
        Time::set_time_scale(1);
        events().clear();
        Prefs::set_int("Hearts", 3);
        LevelScene& s = build(c.flag);
        hit_player(*s.vitals, *s.blood, 1.0f);
        fixed_step();
        ASSERT_TRUE(lose_page_shown());
        // No step runs between this call and the checks after it: the revive has to finish inside
        // the call, because at time scale 0 no fixed step would come to complete it.
        s.vitals->SpentHeart();
        EXPECT_EQ(Prefs::get_int(saved_key::Hearts), 2);
        // Reads the saved file and not the values in memory. The spent heart must already be
        // written, or quitting the game right after the revive would bring it back.
        EXPECT_EQ(store_on_disk().get_int(saved_key::Hearts), 2);
        EXPECT_FALSE(s.lose_canvas->active_self());
        EXPECT_FALSE(s.end_canvas->active_self());
        EXPECT_TRUE(s.controls->active_self());
        EXPECT_FALSE(s.pause_post_pro->active_self());
        EXPECT_TRUE(s.main_post_pro->active_self());
        EXPECT_FALSE(blurred());
        // The alpha has to be 0 before time runs again. An overlay left at 1 would open the lose
        // page on the next fixed step.
        EXPECT_EQ(s.blood->color, (Color{1, 1, 1, 0}));
        EXPECT_EQ(Time::time_scale(), 1.0f);
        EXPECT_EQ(level_values("HeartSpent"), std::vector<std::string>{c.heart_spent});
        // Play goes on: the cleared overlay downs nobody.
        step(30);
        EXPECT_FALSE(lose_page_shown());
        destroy(s.world);
        step();
    }
}

TEST_F(EndLoseMenuTest, FifthLevelReviveRestoresTheDroneViewAndTheHostage) {
    Prefs::set_int("Hearts", 1);
    LevelScene& s = build(LevelFlag::FifthLevel);
    // Sets up a player who is looking through the drone when he goes down. The lose page switches
    // the view effects off, so it has to remember which of them was on.
    s.main_post_pro->set_active(false);
    s.drone_post_pro->set_active(true);
    hit_player(*s.vitals, *s.blood, 1.0f);
    fixed_step();
    ASSERT_TRUE(lose_page_shown());
    EXPECT_FALSE(s.drone_post_pro->active_self());
    // Stored as the page opens and read again by the revive, which uses them to choose the effects
    // to switch back on.
    EXPECT_TRUE(s.vitals->IsDrone);
    EXPECT_FALSE(s.vitals->IsMain);

    // Puts the hostage by hand into the state after his death, with no health and the one-time
    // mark used up. The revive must renew both: health goes from 0 to 1 and the mark back to true.
    s.hostage->FriendHealth = 0;
    s.hostage->DoForOnce = false;
    s.vitals->SpentHeart();
    EXPECT_TRUE(s.drone_post_pro->active_self());
    EXPECT_FALSE(s.main_post_pro->active_self());
    EXPECT_EQ(s.hostage->FriendHealth, 1);
    EXPECT_TRUE(s.hostage->DoForOnce);
}

TEST_F(EndLoseMenuTest, FifthLevelReviveLeavesAnInactiveHostageAlone) {
    LevelScene& s = build(LevelFlag::FifthLevel);
    // With his object off the hostage takes no part in the level, so the revive must not give him
    // health.
    s.hostage->game_object().set_active(false);
    s.hostage->FriendHealth = 0;
    // Called without a lose page before it, so no view was remembered. The main effects were on
    // already and must stay on.
    s.vitals->ResumeGameRewardAD();
    EXPECT_EQ(s.hostage->FriendHealth, 0);
    EXPECT_TRUE(s.main_post_pro->active_self()) << "IsMain was remembered by no lose page";
}

TEST_F(EndLoseMenuTest, RewardedReviveTakesNoHeartAndSendsNothing) {
    Prefs::set_int("Hearts", 3);
    LevelScene& s = build(LevelFlag::ThirdLevel);
    hit_player(*s.vitals, *s.blood, 1.0f);
    fixed_step();
    ASSERT_TRUE(lose_page_shown());
    // Drops the start and lost events sent so far, so that the empty list below speaks for the
    // revive alone.
    events().clear();
    s.vitals->ResumeGameRewardAD();
    EXPECT_EQ(Prefs::get_int(saved_key::Hearts), 3);
    EXPECT_TRUE(events().events().empty());
    EXPECT_FALSE(lose_page_shown());
    EXPECT_EQ(s.blood->color.a, 0.0f);
    EXPECT_EQ(Time::time_scale(), 1.0f);
}

TEST_F(EndLoseMenuTest, AnUnwiredLosePageIsReportedAsTimeStops) {
    struct Case {
        const char* missing;
        // A pointer to a member lets the same loop body clear either canvas field; the name beside
        // it is the one the error text has to contain.
        Ref<GameObject> EndLoseMenu::*field;
    };
    const Case cases[] = {{"EndCanvas", &EndLoseMenu::EndCanvas}, {"LoseCanvas", &EndLoseMenu::LoseCanvas}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.missing);
        Time::set_time_scale(1);
        LevelScene& s = build(LevelFlag::ThirdLevel);
        s.vitals->*c.field = nullptr;
        hit_player(*s.vitals, *s.blood, 1.0f);
        fixed_step();
        // A missing canvas does not keep the level running. Time stops as for a normal loss, so
        // the error line is what tells why no page can be seen.
        EXPECT_EQ(Time::time_scale(), 0.0f);
        require_error(std::string(c.missing) + " is not set; time stops with no lose page");
        destroy(s.world);
        step();
    }
}

// ---- level four: health, not the overlay ---------------------------------------------------------------

TEST_F(EndLoseMenuTest, FourthLevelEndsAtZeroHealthNotAtAFullOverlay) {
    LevelScene& s = build(LevelFlag::FourthLevel);
    // 1.5 is well over the limit that ends the other levels. Here the page must stay shut and time
    // must go on while there is health left.
    hit_player(*s.vitals, *s.blood, 1.5f);
    fixed_step();
    EXPECT_FALSE(lose_page_shown());
    EXPECT_EQ(Time::time_scale(), 1.0f);

    s.vitals->Player_Health = 0;
    fixed_step();
    EXPECT_TRUE(lose_page_shown());
    EXPECT_EQ(Time::time_scale(), 0.0f);
    EXPECT_FALSE(s.controls->active_self());
    EXPECT_FALSE(s.main_post_pro->active_self());
    EXPECT_TRUE(s.pause_post_pro->active_self());
    EXPECT_TRUE(blurred());
    EXPECT_EQ(level_values("LevelLost"), std::vector<std::string>{"FourthLevelLost"});

    // A heart gives 70 back on top of what is left and clears the overlay.
    Prefs::set_int("Hearts", 1);
    // The 70 points are added, not set, so a health below zero lowers the result: -1 + 70 = 69.
    s.vitals->Player_Health = -1;
    s.vitals->SpentHeart();
    EXPECT_FLOAT_EQ(s.vitals->Player_Health, 69);
    EXPECT_EQ(s.blood->color.a, 0.0f);
    EXPECT_EQ(level_values("HeartSpent"), std::vector<std::string>{"FourthLevelHeartSpent"});
}

TEST_F(EndLoseMenuTest, FourthLevelDirectorDrainsHealthUntilTheLosePage) {
    LevelScene& s = build(LevelFlag::FourthLevel);
    auto* director = s.world->scene()
                         .create_object("FourthLevelSceneManager", s.world)
                         ->add_component<FourthLevelSceneManager>();
    // The director gets the object and not the component, and works on the player's health and
    // overlay through it.
    director->EndLoseManager = &s.vitals->game_object();
    director->BloodScreenHitAmount = 0.3f;
    // Four points last for four ticks. The first brings 3 at once, the next ones 2, 1 and 0 at
    // about 0.75, 1.5 and 2.25 s, so the page opens well within the 3 s wait below.
    s.vitals->Player_Health = 4;

    // The first tick comes on the director's first frame.
    step();
    EXPECT_FLOAT_EQ(s.vitals->Player_Health, 3);
    // One tick adds 0.3 to the overlay. The check leaves 0.01 for the fade that may have run in
    // the same frame.
    EXPECT_GT(s.blood->color.a, 0.29f);
    // The bar follows the health every 0.1 s from the first tick on.
    advance(0.12);
    // The bar is scaled to the share of 100 points, so a health of 3 gives 0.03.
    EXPECT_FLOAT_EQ(s.health_bar->local_scale().x, 0.03f);
    // One point every 0.75 s; the overlay passes 1 on the way without ending level four.
    advance(0.7);
    EXPECT_FLOAT_EQ(s.vitals->Player_Health, 2);
    ASSERT_TRUE(run_until([&] { return lose_page_shown(); }, 3.0));
    EXPECT_LE(s.vitals->Player_Health, 0.0f);
    EXPECT_EQ(level_values("LevelLost"), std::vector<std::string>{"FourthLevelLost"});
    // Time stops: no tick after the page opened.
    const float at_loss = s.vitals->Player_Health;
    step(120);
    EXPECT_FLOAT_EQ(s.vitals->Player_Health, at_loss);
}

// ---- leaving the level
// ---------------------------------------------------------------------------------------

TEST_F(EndLoseMenuTest, MainMenuButtonLoadsTheMenuAtOnceWithoutAnAd) {
    LevelScene& s = build(LevelFlag::ThirdLevel);
    s.vitals->MainMenuButton();
    EXPECT_TRUE(s.loading_screen->active_self());
    // The start event is still in the list because this test does not clear it. The button's own
    // event is sent although no ad was asked for.
    EXPECT_EQ(event_names(), (std::vector<std::string>{"LevelStart", "MainMenuButtonAfterADAfterLose"}));
    EXPECT_TRUE(ads().requests().empty());
    // Loading takes more than the call itself, so the index can be read only after the scenes have
    // been swapped.
    ASSERT_TRUE(run_until_scene_swapped());
    EXPECT_EQ(last_loaded_index(), 0);
}

// One restart per level flag and ad outcome: the events, the log and the scene it loads.
struct RestartCase {
    LevelFlag flag;
    int build_index;
    const char* prefix;  // "RestartLevel" value prefix; null: no such event
};
// The scene numbers leave out 4, 6 and 7, so they cannot be worked out from the order of the
// levels. A level whose scene moves needs its row changed here.
const RestartCase kRestartLevels[] = {{LevelFlag::FirstLevelNew, 2, "FirstLevelNewRestart"},
                                      {LevelFlag::SecondLevel, 3, nullptr},
                                      {LevelFlag::ThirdLevel, 5, "ThirdLevelRestart"},
                                      {LevelFlag::FourthLevel, 8, "FourthLevelRestart"},
                                      {LevelFlag::FifthLevel, 9, "FifthLevelRestart"}};

// Joins the prefix and each outcome in the order given: ThirdLevelRestart with OpenAD and WithAD
// becomes ThirdLevelRestartOpenAD, ThirdLevelRestartWithAD. Without a prefix the list stays empty,
// which lets level two go through the same checks.
std::vector<std::string> restart_values(const RestartCase& c, std::initializer_list<const char*> outcomes) {
    std::vector<std::string> out;
    if (!c.prefix) return out;
    for (const char* o : outcomes) out.push_back(std::string(c.prefix) + o);
    return out;
}

TEST_F(EndLoseMenuTest, RestartWithAdsSwitchedOffLoadsAtOnce) {
    for (const RestartCase& c : kRestartLevels) {
        SCOPED_TRACE(level_flag_name(c.flag));
        events().clear();
        Prefs::set_string("CanShowAD", "False");
        LevelScene& s = build(c.flag);
        // Removes the start event, so that the names seen below come from the restart.
        events().clear();
        s.vitals->RestartMission();
        EXPECT_TRUE(s.loading_screen->active_self());
        EXPECT_EQ(level_values("RestartLevel"), restart_values(c, {"CanShowADFalse"}));
        EXPECT_EQ(event_names().back(), "RestartLevelTotal");
        EXPECT_EQ(events().count("RestartLevelRequestAD"), 0);
        EXPECT_TRUE(ads().requests().empty());
        ASSERT_TRUE(run_until_scene_swapped());
        EXPECT_EQ(last_loaded_index(), c.build_index);
    }
}

TEST_F(EndLoseMenuTest, RestartAdGateOpensForAnythingButExactlyFalse) {
    struct Case {
        const char* value;  // null: key absent
    };
    // The row with the key absent has to be first: the later rows write the key and nothing takes
    // it away again. The others differ from False in case or by a space at the end, and each must
    // still ask for an ad.
    const Case cases[] = {{nullptr}, {""}, {"false"}, {"FALSE"}, {"True"}, {"False "}};
    LevelScene& s = build(LevelFlag::ThirdLevel);
    size_t requests = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value ? c.value : "(absent)");
        if (c.value) Prefs::set_string("CanShowAD", c.value);
        // A fresh page each time: one page restarts once.
        destroy(s.world);
        step();
        // Assigns through the reference into the fixture's level_, so s stands for the new level
        // from here on.
        s = build_level_scene(scene(), LevelFlag::ThirdLevel);
        step();
        ads().script_request({});  // silence: the flow waits
        s.vitals->RestartMission();
        // The count runs on over all rows, so each row must add exactly one request to those
        // before it.
        EXPECT_EQ(ads().requests().size(), ++requests);
        EXPECT_FALSE(s.loading_screen->active_self());
    }
}

TEST_F(EndLoseMenuTest, RestartAfterAnAdLoadsAtTheCloseNotAtTheOpening) {
    for (const RestartCase& c : kRestartLevels) {
        SCOPED_TRACE(level_flag_name(c.flag));
        LevelScene& s = build(c.flag);
        events().clear();
        log().clear();
        ads().script_request({AdReply::fill("resp-7")});
        ads().script_show({AdReply::opened(), AdReply::closed(2)});
        // Requests of earlier rounds stay in the list, so the check below compares with the count
        // taken here.
        const size_t requests = ads().requests().size();
        s.vitals->RestartMission();
        EXPECT_EQ(event_names(), (std::vector<std::string>{"RestartLevelRequestAD", "RestartLevelTotal"}));
        ASSERT_EQ(ads().requests().size(), requests + 1);
        EXPECT_EQ(ads().requests().back().zone_id,
                  Settings::current().text(setting_keys::kAdZoneStoryInterstitial).reveal());

        ASSERT_TRUE(run_until([&] { return log().contains("onOpenAd "); }, 1.0));
        EXPECT_TRUE(log().contains("on response resp-7"));
        // The id that came with the filled request must be kept and passed on to the show call.
        // Otherwise the show would not belong to the ad that was loaded.
        EXPECT_EQ(s.vitals->_responseId, "resp-7");
        EXPECT_EQ(ads().shows().back().response_id, "resp-7");
        EXPECT_FALSE(loader().is_loading()) << "the level must not load while the ad plays";
        EXPECT_EQ(level_values("RestartLevel"), restart_values(c, {"OpenAD"}));

        ASSERT_TRUE(run_until([&] { return log().contains("onCloseAd "); }, 1.0));
        EXPECT_TRUE(loader().is_loading());
        EXPECT_TRUE(s.loading_screen->active_self());
        // Opening and closing each report their own value, in that order. For level one this gives
        // FirstLevelNewRestartOpenAD and then FirstLevelNewRestartWithAD.
        EXPECT_EQ(level_values("RestartLevel"), restart_values(c, {"OpenAD", "WithAD"}));
        ASSERT_TRUE(run_until_scene_swapped());
        EXPECT_EQ(last_loaded_index(), c.build_index);
    }
}

TEST_F(EndLoseMenuTest, RestartContinuesOnRequestAndShowErrors) {
    struct Case {
        std::vector<AdReply> request, show;
        const char* log_line;
        const char* outcome;
    };
    // The first row fails before there is anything to show, the second only when the loaded ad is
    // to play. Both must still take the player into the level, with one outcome event that names
    // the stage that failed.
    const Case cases[] = {
        {{AdReply::request_error("no inventory")}, {}, "Error no inventory", "RequestErrorAD"},
        {{AdReply::fill()}, {AdReply::show_error("player crashed")}, "onError player crashed", "ShowErrorAD"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.outcome);
        LevelScene& s = build(LevelFlag::FifthLevel);
        events().clear();
        log().clear();
        ads().script_request(c.request);
        if (!c.show.empty()) ads().script_show(c.show);
        s.vitals->RestartMission();
        ASSERT_TRUE(run_until([&] { return loader().is_loading(); }, 1.0));
        EXPECT_TRUE(log().contains(c.log_line));
        EXPECT_EQ(level_values("RestartLevel"),
                  std::vector<std::string>{std::string("FifthLevelRestart") + c.outcome});
        ASSERT_TRUE(run_until_scene_swapped());
        EXPECT_EQ(last_loaded_index(), 9);
    }
}

TEST_F(EndLoseMenuTest, SilentAdServiceLeavesThePageWaiting) {
    LevelScene& s = build(LevelFlag::FirstLevelNew);
    ads().script_request({});
    s.vitals->RestartMission();
    // There is no time limit of its own in the flow: after 5 s without an answer nothing has been
    // loaded and no outcome sent. The total event is there already because it goes out at the tap.
    advance(5);
    EXPECT_FALSE(loader().is_loading());
    EXPECT_EQ(last_loaded_index(), -1);
    EXPECT_EQ(events().count("RestartLevel"), 0);
    EXPECT_EQ(event_names().back(), "RestartLevelTotal");
}

TEST_F(EndLoseMenuTest, RestartContinuesOnceWhenTheServiceAnswersTwice) {
    LevelScene& s = build(LevelFlag::ThirdLevel);
    // The answers contain a late request error, a second opening and an error after the close.
    // Each would count the restart again or load the level twice if the flow acted on more than
    // its first result.
    ads().script_request({AdReply::fill(), AdReply::request_error("late")});
    ads().script_show(
        {AdReply::opened(), AdReply::opened(), AdReply::closed(), AdReply::show_error("after close")});
    s.vitals->RestartMission();
    // Tapping again while the ad is under way starts nothing.
    step();
    s.vitals->RestartMission();
    ASSERT_TRUE(run_until_scene_swapped());
    EXPECT_EQ(ads().requests().size(), 1u);
    EXPECT_EQ(level_values("RestartLevel"),
              (std::vector<std::string>{"ThirdLevelRestartOpenAD", "ThirdLevelRestartWithAD"}));
    EXPECT_EQ(events().count("RestartLevelTotal"), 1);
    // Counts the scenes loaded, since a second load of the same level would not show in the index
    // alone.
    EXPECT_EQ(loader().visited().size(), 1u);
}

TEST_F(EndLoseMenuTest, AdLinesNameTheZoneAndNeverTheAppKey) {
    LevelScene& s = build(LevelFlag::ThirdLevel);
    // No answers are scripted here, so the ad service's default ones carry the flow through to the
    // close.
    s.vitals->RestartMission();
    ASSERT_TRUE(run_until([&] { return log().contains("onCloseAd "); }, 1.0));
    const std::string zone = Settings::current().text(setting_keys::kAdZoneStoryInterstitial).reveal();
    EXPECT_TRUE(log().contains(LogLevel::Info, "onOpenAd " + zone));
    EXPECT_TRUE(log().contains(LogLevel::Info, "onCloseAd " + zone));
    const std::string key = Settings::current().text(setting_keys::kAdAppKey).reveal();
    // Searches every line logged so far and not just the ad lines, so the key is also found if
    // another step of the flow prints it.
    for (const LogLine& line : log().lines()) EXPECT_EQ(line.text.find(key), std::string::npos) << line.text;
}

}  // namespace
}  // namespace fps::test
