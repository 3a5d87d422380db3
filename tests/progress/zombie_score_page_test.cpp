// The zombie run's score page on the player-vitals object: what a run pays, the wave record, the
// lifetime counters, the give-up route through the pause menu, and what reaches the disk.

#include "progress/services_fixture.h"

#include "platform/ui/ui.h"
#include "progress/end_lose_menu.h"
#include "progress/saved_keys.h"
#include "progress/time_passed.h"
#include "zombie/zombie_first_level_scene_manager.h"

#include <fmt/format.h>

namespace fps::test {
namespace {

// Wires one EndLoseMenu to a clock and a director, with plain objects standing in as pages and
// labels. Tests set the run's state on those two, trigger the score page, then compare the page's
// fields, labels and saved values.
class ZombieScorePageTest : public ServicesTest {
protected:
    ZombieScorePageTest() {
        GameObject* clock_holder = scene().create_object("Clock");
        clock = clock_holder->add_component<TimePassed>();
        // The director's object stays off: only its run state is read here.
        GameObject* director_holder = scene().create_object("SceneManager");
        director_holder->set_active(false);
        director = director_holder->add_component<ZombieFirstLevelSceneManager>();

        GameObject* v = scene().create_object("Vitals");
        v->set_tag("EndLoseManager");
        // Kept off while its fields are filled in and switched on at the end of the constructor,
        // so code that runs on activation finds its references already set. A new field belongs
        // before that last call.
        v->set_active(false);
        vitals = v->add_component<EndLoseMenu>();
        vitals->ZombieLevel = true;
        vitals->PassedTimeObj = clock_holder;
        vitals->ZombieSceneManagerObj = director_holder;
        // The starting flags are the opposite of what the score page should leave behind: pages it
        // must hide start on and pages it must show start off. A page that nobody touched
        // therefore fails its check.
        vitals->EndCanvas = page("EndCanvas", false);
        vitals->LoseCanvas = page("LoseCanvas", false);
        vitals->ResumeChancePage = page("ResumeChancePage", true);
        vitals->EndWinButtons = page("EndWinButtons", false);
        vitals->EndLoseButtons = page("EndLoseButtons", false);
        vitals->PauseMenuPage = page("PauseMenuPage", true);
        vitals->PauseMenuMainButtons = page("PauseMenuMainButtons", true);
        vitals->PauseMenuGetScoresAsKPage = page("PauseMenuGetScoresAsKPage", false);
        vitals->EndWaveNemberText = label("EndWaveNemberText");
        vitals->EndCoinsGainedText = label("EndCoinsGainedText");
        vitals->GainedXpText = label("GainedXpText");
        vitals->PlayerLevelText = label("PlayerLevelText");
        v->set_active(true);
    }

    GameObject* page(const char* name, bool active) {
        GameObject* o = scene().create_object(name);
        o->set_active(active);
        return o;
    }
    Text* label(const char* name) { return scene().create_object(name)->add_component<Text>(); }

    // `wave` is the wave the player had reached, so without `cleared` only the waves before it
    // count as completed. All three inputs must be set before GetScores, which reads them to fill
    // the page. Kill counts are left alone, so a test sets those on the director first. It may be
    // called repeatedly, and saved values then carry over from run to run.
    void end_run(int wave, bool cleared, float time = 100) {
        director->WaveNumber = wave;
        director->LastWaveHasFinished = cleared;
        clock->CurrentTime = time;
        vitals->GetScores();
    }

    TimePassed* clock = nullptr;
    ZombieFirstLevelSceneManager* director = nullptr;
    EndLoseMenu* vitals = nullptr;
};

TEST_F(ZombieScorePageTest, PaysForTheWavesCompletedAndRaisesTheWaveCounters) {
    struct Case {
        int wave;
        bool cleared;
        int coins, xp;
        // Floats because these counters are stored with the float calls of Prefs, unlike coins and
        // XP.
        float wave10, wave15, wave20;  // the lifetime counters afterwards
        bool win_buttons;
    };
    // With w completed waves, the rows follow 3*w*w + 10*w coins and w*w + 2*w XP. Reaching wave 5
    // completes 4, which gives 48 + 40 = 88 coins and 16 + 8 = 24 XP. Clearing wave 20 completes
    // 20 and adds 200 coins and 10 XP on top: 1400 + 200 = 1600 and 440 + 10 = 450. The pairs
    // 10/11 and 15/16 sit on either side of a counter's threshold, since reaching wave 10 does not
    // yet complete it.
    const Case cases[] = {
        {1, false, 0, 0, 0, 0, 0, false},      {2, false, 13, 3, 0, 0, 0, false},
        {5, false, 88, 24, 0, 0, 0, false},    {10, false, 333, 99, 0, 0, 0, false},
        {11, false, 400, 120, 1, 0, 0, false}, {15, false, 728, 224, 1, 0, 0, false},
        {16, false, 825, 255, 1, 1, 0, false}, {20, false, 1273, 399, 1, 1, 0, false},
        {20, true, 1600, 450, 1, 1, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "wave " << c.wave << (c.cleared ? " cleared" : ""));
        // The cases share one store and the counters accumulate, so without this reset the wave 15
        // row would find the count left by the wave 11 row.
        for (const char* key : {"ZombieModeWave10Passed", "ZombieModeWave15Passed", "ZombieModeWave20Passed"})
            Prefs::set_float(key, 0);
        Prefs::set_int("AchievementsNotCollected", 0);
        // Nonzero starting balances show that the reward is added to what was saved and does not
        // replace it. The keys are spelled out here but read back through saved_key, so a constant
        // that named another key would fail the checks.
        Prefs::set_int("Coins", 1000);
        Prefs::set_int("PlayerLevel", 50);
        // Each run turns on one of the two button groups. Without the reset, the lose buttons from
        // the earlier rows would still be on in the final, winning row.
        vitals->EndWinButtons->set_active(false);
        vitals->EndLoseButtons->set_active(false);
        end_run(c.wave, c.cleared);

        EXPECT_EQ(vitals->GainedCoins, c.coins);
        EXPECT_EQ(vitals->GainedXP, c.xp);
        EXPECT_EQ(Prefs::get_int(saved_key::Coins), 1000 + c.coins);
        EXPECT_EQ(Prefs::get_int(saved_key::PlayerLevel), 50 + c.xp);
        EXPECT_EQ(vitals->EndCoinsGainedText->text, fmt::format(" +{}", c.coins));
        EXPECT_EQ(vitals->GainedXpText->text, fmt::format("+{}", c.xp));
        EXPECT_EQ(vitals->EndWaveNemberText->text, std::to_string(c.wave));
        // The saved PlayerLevel holds XP, and the label shows a level derived by integer division,
        // 100 XP to a level starting at 1. The last row has 50 + 450 = 500 XP and shows 6, while
        // 50 + 24 = 74 still shows 1.
        EXPECT_EQ(vitals->PlayerLevelText->text, std::to_string((50 + c.xp) / 100 + 1));
        EXPECT_FLOAT_EQ(Prefs::get_float(saved_key::ZombieModeWave10Passed), c.wave10);
        EXPECT_FLOAT_EQ(Prefs::get_float(saved_key::ZombieModeWave15Passed), c.wave15);
        EXPECT_FLOAT_EQ(Prefs::get_float(saved_key::ZombieModeWave20Passed), c.wave20);
        // Each counter that leaves zero adds one uncollected achievement, so the sum of the
        // expected counters is also the expected count: 3 for the cleared wave 20.
        EXPECT_EQ(Prefs::get_int(saved_key::AchievementsNotCollected),
                  static_cast<int>(c.wave10 + c.wave15 + c.wave20));
        EXPECT_EQ(vitals->EndWinButtons->active_self(), c.win_buttons);
        EXPECT_EQ(vitals->EndLoseButtons->active_self(), !c.win_buttons);
        EXPECT_FALSE(vitals->ResumeChancePage->active_self());
        EXPECT_TRUE(vitals->EndCanvas->active_self());
        EXPECT_TRUE(vitals->LoseCanvas->active_self());
    }
}

TEST_F(ZombieScorePageTest, KeepsTheBestWaveWithItsTimeAndAnEqualWaveKeepsTheOlderTime) {
    end_run(7, false, 400);
    EXPECT_EQ(Prefs::get_int(saved_key::ZombieFirstLevelWaveNumberRecord), 7);
    EXPECT_FLOAT_EQ(Prefs::get_float(saved_key::ZombieFirstLevelTimeFinishedRecord), 400);

    end_run(7, false, 200);  // same wave, faster: the record stays as it was
    EXPECT_EQ(Prefs::get_int(saved_key::ZombieFirstLevelWaveNumberRecord), 7);
    EXPECT_FLOAT_EQ(Prefs::get_float(saved_key::ZombieFirstLevelTimeFinishedRecord), 400);

    end_run(5, false, 50);  // a worse run
    EXPECT_EQ(Prefs::get_int(saved_key::ZombieFirstLevelWaveNumberRecord), 7);

    // A higher wave replaces the record even though 900 is slower than the stored 400. Time
    // belongs to the record but does not decide it.
    end_run(9, false, 900);
    EXPECT_EQ(Prefs::get_int(saved_key::ZombieFirstLevelWaveNumberRecord), 9);
    EXPECT_FLOAT_EQ(Prefs::get_float(saved_key::ZombieFirstLevelTimeFinishedRecord), 900);
}

TEST_F(ZombieScorePageTest, AddsTheRunsKillsToTheLifetimeCounters) {
    // Only this counter gets a starting value, giving 100 + 42 = 142. The other two have no saved
    // value yet and count up from zero.
    Prefs::set_float("AllDeadZombies", 100);
    director->KilledZombiesNumber = 42;
    director->HeadShotKilledZombiesNumber = 9;
    director->DestroyedDronesNumber = 6;
    end_run(12, false);
    EXPECT_FLOAT_EQ(Prefs::get_float(saved_key::AllDeadZombies), 142);
    EXPECT_FLOAT_EQ(Prefs::get_float(saved_key::AllHeadShotKilledZombies), 9);
    EXPECT_FLOAT_EQ(Prefs::get_float(saved_key::AllDestroyedDrones), 6);
}

TEST_F(ZombieScorePageTest, OnlyTheFirstRunPastWaveTenOpensAnAchievement) {
    end_run(12, false);
    EXPECT_EQ(Prefs::get_int(saved_key::AchievementsNotCollected), 1);
    // Wave 14 raises the wave 10 counter again, from 1 to 2, but an achievement opens only when
    // the counter leaves zero. Both runs stay below wave 16, so the other wave counters cannot add
    // to the total.
    end_run(14, false);
    EXPECT_FLOAT_EQ(Prefs::get_float(saved_key::ZombieModeWave10Passed), 2);
    EXPECT_EQ(Prefs::get_int(saved_key::AchievementsNotCollected), 1);
}

// The profile saves after each value it updates; the page's whole result must reach the disk in
// one write, so that a process killed while the page shows finds all of it or none.
TEST_F(ZombieScorePageTest, TheWholeResultIsOnDiskInOneWriteWhenThePageShows) {
    director->KilledZombiesNumber = 30;
    director->DestroyedDronesNumber = 4;
    // The baseline is taken just before the run, so only writes made by GetScores are counted.
    const int writes = Prefs::store().writes();
    end_run(9, false, 321);  // no achievement opens, so no later profile save carries them
    EXPECT_EQ(Prefs::store().writes(), writes + 1);
    // Read back from the saved file, so a value that was changed only in memory would not pass.
    // Wave 9 means 8 completed waves: 3*64 + 10*8 = 272 coins, from an empty balance.
    PrefsStore disk = store_on_disk();
    EXPECT_EQ(disk.get_int(saved_key::Coins), 272);
    EXPECT_EQ(disk.get_int(saved_key::ZombieFirstLevelWaveNumberRecord), 9);
    EXPECT_FLOAT_EQ(disk.get_float(saved_key::ZombieFirstLevelTimeFinishedRecord), 321);
    EXPECT_FLOAT_EQ(disk.get_float(saved_key::AllDeadZombies), 30);
    EXPECT_FLOAT_EQ(disk.get_float(saved_key::AllDestroyedDrones), 4);
}

TEST_F(ZombieScorePageTest, GivingUpInWaveOneShowsThePagePaysNothingAndSetsTheFirstRecord) {
    // State is set directly, without end_run, because the pause menu itself has to lead to the
    // scores here. Opening and closing the confirmation page first shows that backing out restores
    // the main buttons.
    director->WaveNumber = 1;
    clock->CurrentTime = 37.5f;
    vitals->PauseMenuGetScoresAsKPageOpen();
    EXPECT_FALSE(vitals->PauseMenuMainButtons->active_self());
    EXPECT_TRUE(vitals->PauseMenuGetScoresAsKPage->active_self());
    vitals->PauseMenuGetScoresAsKPageClose();
    EXPECT_TRUE(vitals->PauseMenuMainButtons->active_self());
    EXPECT_FALSE(vitals->PauseMenuGetScoresAsKPage->active_self());

    vitals->PauseMenuGetScoresAsKPageOpen();
    vitals->PauseMenuGetScores();
    EXPECT_EQ(Time::time_scale(), 0);
    EXPECT_FALSE(vitals->PauseMenuPage->active_self());
    EXPECT_TRUE(vitals->EndLoseButtons->active_self());
    EXPECT_EQ(vitals->GainedCoins, 0);
    EXPECT_EQ(Prefs::get_int(saved_key::Coins), 0);
    // No wave was completed, so the pay is zero, yet the record stores the wave reached and 1
    // beats the initial 0.
    EXPECT_EQ(Prefs::get_int(saved_key::ZombieFirstLevelWaveNumberRecord), 1);
    EXPECT_FLOAT_EQ(Prefs::get_float(saved_key::ZombieFirstLevelTimeFinishedRecord), 37.5f);
}

}  // namespace
}  // namespace fps::test
