// The player profile as the main menu has it: the profile prefab built into a scene, driven by
// the preference store.

#include "progress/services_fixture.h"

#include "platform/data/scene_file.h"
#include "platform/ui/ui.h"
#include "progress/player_profile.h"
#include "progress/saved_keys.h"

namespace fps::test {
namespace {

constexpr const char* kProfilePrefab = "prefabs/services/player_profile.json";

// The base fixture zeroes the profile's static values and sets the data directory before each test
// body, so a test writes its starting preferences first and then calls start_menu. The helpers
// below look things up through profile_, so they work only after that call.
class PlayerProfileTest : public ServicesTest {
protected:
    // Builds the menu's profile object, as a start of the main menu does.
    GameObject* start_menu() {
        // The loader reports what it could not build into this list, which is printed on failure.
        // The checks are EXPECT and not ASSERT because a gtest ASSERT can only be used in a
        // function that returns void.
        std::vector<std::string> problems;
        profile_ = instantiate_prefab(scene(), kProfilePrefab, nullptr, problems);
        EXPECT_TRUE(problems.empty()) << ::testing::PrintToString(problems);
        EXPECT_NE(profile_, nullptr);
        // One step lets the profile start and paint once, so tests can read texts and visibility
        // straight after this call.
        step();
        return profile_;
    }
    // Leaves the menu and opens it again with a fresh process cache.
    void restart_game() {
        // The old profile is destroyed and a step run before the statics are cleared, so the new
        // one has to bring coins, hearts and the waiting count back from the preference store. A
        // test that sets 250 coins and restarts therefore checks the stored number, not a leftover
        // in memory.
        destroy(profile_);
        step();
        PlayerProfile::coins = PlayerProfile::HeartsNumber = PlayerProfile::AchievementsNotCollectedNumber =
            0;
        start_menu();
    }
    // Paths are slash-separated and start below the profile's root. A missing child is recorded as
    // a failure but the null is still returned, and text_of and collect_button dereference it, so
    // a path must exist in the prefab.
    GameObject* child(const std::string& path) {
        GameObject* o = profile_->find_child(path);
        EXPECT_NE(o, nullptr) << path;
        return o;
    }
    std::string text_of(const std::string& path) { return child(path)->get_component<Text>()->text; }
    Button& collect_button(const std::string& row) {
        return *child("AchievementPage/Rows/" + row + "/CoinCollectButton")->get_component<Button>();
    }
    // Called before tapping a collect button. Row texts, locks and bars are read in other tests
    // without opening the page.
    void open_achievements() { child("AchievementPage")->set_active(true); }

    // Set by start_menu and replaced on each restart, so pointers taken from child() before
    // restart_game must not be used after it.
    GameObject* profile_ = nullptr;
};

// Runs on an empty store and checks each grant twice, in the store and in the static value, since
// the profile has to fill both.
TEST_F(PlayerProfileTest, FirstStartGrantsCoinsHeartsAndZeroStarsOnce) {
    start_menu();
    EXPECT_EQ(Prefs::get_int(saved_key::Coins), 1000);
    EXPECT_EQ(Prefs::get_int(saved_key::Hearts), 2);
    EXPECT_EQ(PlayerProfile::coins, 1000);
    EXPECT_EQ(PlayerProfile::HeartsNumber, 2);
    for (const char* key : {saved_key::FifthLevelStars, saved_key::FirstLevelNewStars,
                            saved_key::SecondLevelStars, saved_key::ThirdLevelStars,
                            saved_key::FourthLevelStars, saved_key::ZombieFirstLevelWaveNumberRecord}) {
        // A missing key and a stored 0 must not be confused: find proves the key was written, and
        // the default of -1 below would show up if it were absent.
        ASSERT_NE(Prefs::store().find(key), nullptr) << key;
        EXPECT_EQ(Prefs::get_int(key, -1), 0) << key;
    }
    for (const char* level : {"FifthLevel", "FirstLevelNew", "SecondLevel", "ThirdLevel", "FourthLevel"}) {
        const std::string base = std::string("PlayerProfilePage/LevelStars/") + level + "/";
        EXPECT_TRUE(child(base + "0Star")->active_self()) << level;
        EXPECT_FALSE(child(base + "1Star")->active_self()) << level;
    }
    EXPECT_EQ(text_of("MenuCoinsText"), "1000");
    EXPECT_EQ(text_of("PlayerProfilePage/HeartsText"), "2");
    EXPECT_EQ(text_of("PlayerProfilePage/PlayerLevelText"), "1");
    // With no experience the level is 0 / 100 + 1 = 1 and the points are 0, padded to four digits.
    EXPECT_EQ(text_of("PlayerProfilePage/PlayerLevelXPText"), "0000");
    EXPECT_FLOAT_EQ(child("PlayerProfilePage/PlayerLevelBar")->get_component<Image>()->fill_amount(), 0.0f);

    // A later start grants nothing more and leaves earned stars alone.
    Prefs::set_int("Coins", 250);
    // Values are written under literal key names and read back through the saved_key constants, so
    // a changed spelling of a constant fails here. A repeated grant would also show, as the coins
    // would no longer be 250.
    Prefs::set_int("SecondLevelStars", 2);
    restart_game();
    EXPECT_EQ(Prefs::get_int(saved_key::Coins), 250);
    EXPECT_EQ(Prefs::get_int(saved_key::Hearts), 2);
    EXPECT_EQ(Prefs::get_int(saved_key::SecondLevelStars), 2);
    EXPECT_TRUE(child("PlayerProfilePage/LevelStars/SecondLevel/2Star")->active_self());
}

TEST_F(PlayerProfileTest, FirstRunGrantsReachTheDiskTogetherWithTheirGuards) {
    // Nothing else saves between the start and a killed process: what is on disk must already
    // say that the grants were given, or the next start grants them again.
    start_menu();
    // Reads the saved file into a separate store, so a value that was set in memory but not yet
    // saved would be missing here.
    PrefsStore disk = store_on_disk();
    EXPECT_EQ(disk.get_int(saved_key::Coins), 1000);
    EXPECT_EQ(disk.get_string(saved_key::CoinsHasIncreased), "True");
    EXPECT_EQ(disk.get_int(saved_key::Hearts), 2);
    EXPECT_EQ(disk.get_string(saved_key::HeartsHasIncreased), "True");
    EXPECT_EQ(disk.get_string(saved_key::SetMissionStars), "True");
    EXPECT_NE(disk.find("FourthLevelStars"), nullptr);
}

// Experience maps to level XP / 100 + 1 in whole numbers, to points XP % 100 and to a bar fill of
// points / 100. For 12345 that is level 123 + 1 = 124, points 45 shown as "0045", and fill 0.45.
TEST_F(PlayerProfileTest, PlayerLevelRuleAndFourDigitPoints) {
    struct Case {
        int experience;
        const char* level;
        const char* points;
        float fill;
    };
    // The pair 99 and 100 pins the boundary: the last point of level 1 nearly fills the bar, and
    // the next one starts level 2 with an empty bar.
    const Case cases[] = {
        {0, "1", "0000", 0.0f},   {42, "1", "0042", 0.42f}, {99, "1", "0099", 0.99f},
        {100, "2", "0000", 0.0f}, {250, "3", "0050", 0.5f}, {12345, "124", "0045", 0.45f},
    };
    start_menu();
    for (const Case& c : cases) {
        // The static is changed directly, without a restart, and the next step has to repaint from
        // it.
        PlayerProfile::PlayerLevelXP = c.experience;
        step();
        EXPECT_EQ(text_of("PlayerProfilePage/PlayerLevelText"), c.level) << c.experience;
        EXPECT_EQ(text_of("PlayerProfilePage/PlayerLevelXPText"), c.points) << c.experience;
        EXPECT_NEAR(child("PlayerProfilePage/PlayerLevelBar")->get_component<Image>()->fill_amount(), c.fill,
                    1e-6)
            << c.experience;
    }
}

TEST_F(PlayerProfileTest, CountRowIsCountedOnceAndCollectedOnce) {
    // Twice the target of 200, stored before the start, so the row is already reached when the
    // profile first paints.
    Prefs::set_float("AllDeadEnemies", 400);
    start_menu();
    const std::string row = "AchievementPage/Rows/DeadEnemies/";
    EXPECT_EQ(text_of(row + "CounterText"), "400/200");
    EXPECT_FALSE(child(row + "CoinLock")->active_self());
    EXPECT_EQ(Prefs::get_int(saved_key::AchievementsNotCollected), 1);
    // This flag marks the row as already counted. Without such a mark each repaint would find 400
    // above 200 again and raise the waiting count.
    EXPECT_EQ(Prefs::get_string(saved_key::DeadEnemiesCoinNotCollected), "True");
    // The many repaints give a second count every chance to happen, and they also let the bar's
    // separate 0.1 s refresh run before its scale is read.
    step(30);
    EXPECT_EQ(Prefs::get_int(saved_key::AchievementsNotCollected), 1) << "counted again on a later repaint";
    // The bar is not limited to its full length.
    EXPECT_FLOAT_EQ(child(row + "Bar")->local_scale().x, 2.0f);

    open_achievements();
    // Taken right before the tap, so only writes caused by the tap enter the difference.
    const int writes = Prefs::store().writes();
    ASSERT_TRUE(tap(collect_button("DeadEnemies")));
    EXPECT_EQ(Prefs::store().writes(), writes + 1) << "the reward, its flags and the badge count: one write";
    // The 1000 coins of the first start plus this row's reward of 200.
    EXPECT_EQ(Prefs::get_int(saved_key::Coins), 1200);
    EXPECT_EQ(Prefs::get_int(saved_key::AchievementsNotCollected), 0);
    EXPECT_EQ(Prefs::get_string(saved_key::DeadEnemiesCoinCollectButtonEnable), "Off");
    EXPECT_EQ(Prefs::get_string(saved_key::DeadEnemiesCoinsReceived), "On");
    EXPECT_EQ(events().count("Achievements", "AchievementsRewardTake", "DeadEnemiesAchievement"), 1);
    // Buttons and labels change on the repaint and not in the tap itself, so the visibility checks
    // need this step.
    step();
    EXPECT_FALSE(child(row + "CoinCollectButton")->active_self());
    EXPECT_TRUE(child(row + "CoinsReceived")->active_self());
    EXPECT_FALSE(child(row + "CounterText")->active_self());
    EXPECT_TRUE(child(row + "Bar")->active_self());
    EXPECT_FALSE(child("AchievementsBadge")->active_self()) << "no reward left to collect";

    // Every later visit shows the row as collected and never counts it again.
    restart_game();
    // The stored counter is still 400, so only the saved flags keep the row from being counted and
    // offered again.
    EXPECT_EQ(Prefs::get_int(saved_key::AchievementsNotCollected), 0);
    EXPECT_FALSE(child(row + "CoinCollectButton")->active_self());
    EXPECT_TRUE(child(row + "CoinsReceived")->active_self());
    EXPECT_FALSE(child(row + "CounterText")->active_self());
}

// A row with a target of 1 is unlocked by the profile, but its share of the waiting count is added
// by whoever writes its counter. Here only the counter is written, so the count stays 0 and the
// badge is off.
TEST_F(PlayerProfileTest, OnceRowOpensButIsNotCountedByTheProfile) {
    Prefs::set_float("FirstLevelNew3StarWin", 3);
    start_menu();
    step(5);
    const std::string row = "AchievementPage/Rows/FirstLevelNew3StarWin/";
    EXPECT_EQ(text_of(row + "CounterText"), "3/1");
    EXPECT_FALSE(child(row + "CoinLock")->active_self());
    EXPECT_EQ(Prefs::get_int(saved_key::AchievementsNotCollected), 0);
    EXPECT_FALSE(child("AchievementsBadge")->active_self());
    // A row below its target stays locked.
    EXPECT_TRUE(child("AchievementPage/Rows/DeadEnemies/CoinLock")->active_self());
}

TEST_F(PlayerProfileTest, BadgeStaysAsTheSceneSetItWhileRewardsWait) {
    // No row has reached its target in this test, so the profile has nothing to add and the 2 must
    // arrive in the badge unchanged.
    Prefs::set_int("AchievementsNotCollected", 2);
    start_menu();
    step(3);
    EXPECT_TRUE(child("AchievementsBadge")->active_self());
    EXPECT_EQ(text_of("AchievementsBadge/CountText"), "2");
}

// The first start stores a record of 0, so the dash stands for a value of zero and not just for a
// missing key. The later 7 shows after one step, without reopening the menu.
TEST_F(PlayerProfileTest, ZombieRecordShowsOnlyOnceThereIsOne) {
    start_menu();
    EXPECT_EQ(text_of("PlayerProfilePage/ZombieWaveRecordText"), "-");
    Prefs::set_int("ZombieFirstLevelWaveNumberRecord", 7);
    step();
    EXPECT_EQ(text_of("PlayerProfilePage/ZombieWaveRecordText"), "7");
}

TEST_F(PlayerProfileTest, EveryCollectButtonPaysItsRowOnce) {
    struct Case {
        const char* row;
        const char* counter_key;
        float target;
        int coins;
        const char* button_key;
        const char* received_key;
        const char* value;
    };
    // Row names and saved keys do not follow one pattern: the row FirstLevelNew3StarWin uses keys
    // spelled FirstLevelNewThreeStarWin. Each key is therefore written out in full and not built
    // from the row name.
    const Case cases[] = {
        {"DeadEnemies", "AllDeadEnemies", 200, 200, "DeadEnemiesCoinCollectButtonEnable",
         "DeadEnemiesCoinsReceived", "DeadEnemiesAchievement"},
        {"DestroyedTanks", "AllDestroyedTanks", 100, 200, "DestroyedTanksCoinCollectButtonEnable",
         "DestroyedTanksCoinsReceived", "DestroyedTanksAchievement"},
        {"FirstLevelNew3StarWin", "FirstLevelNew3StarWin", 1, 100,
         "FirstLevelNewThreeStarWinCollectButtonEnable", "FirstLevelNewThreeStarWinCoinsReceived",
         "FirstLevelNewAchievement"},
        {"SecondLevel3StarWin", "SecondLevel3StarWin", 1, 100, "SecondLevelThreeStarWinCollectButtonEnable",
         "SecondLevelThreeStarWinCoinsReceived", "SecondLevelAchievement"},
        {"ThirdLevel3StarWin", "ThirdLevel3StarWin", 1, 100, "ThirdLevelThreeStarWinCollectButtonEnable",
         "ThirdLevelThreeStarWinCoinsReceived", "ThirdLevelAchievement"},
        {"FourthLevel3StarWin", "FourthLevel3StarWin", 1, 100, "FourthLevelThreeStarWinCollectButtonEnable",
         "FourthLevelThreeStarWinCoinsReceived", "FourthLevelAchievement"},
        {"FifthLevel3StarWin", "FifthLevel3StarWin", 1, 100, "FifthLevelThreeStarWinCollectButtonEnable",
         "FifthLevelThreeStarWinCoinsReceived", "FifthLevelAchievement"},
        {"DeadZombies", "AllDeadZombies", 2000, 200, "DeadZombiesCoinCollectButtonEnable",
         "DeadZombiesCoinsReceived", "DeadZombiesAchievement"},
        {"HeadShotKilledZombies", "AllHeadShotKilledZombies", 500, 250,
         "HeadShotKilledZombiesCoinCollectButtonEnable", "HeadShotKilledZombiesCoinsReceived",
         "HeadShotKilledZombiesAchievement"},
        {"DestroyedDrones", "AllDestroyedDrones", 200, 200, "DestroyedDronesCoinCollectButtonEnable",
         "DestroyedDronesCoinsReceived", "DestroyedDronesAchievement"},
        {"ZombieModeWave10Passed", "ZombieModeWave10Passed", 1, 100,
         "ZombieModeWave10PassedCollectButtonEnable", "ZombieModeWave10PassedCoinsReceived",
         "ZombieModeWave10PassedAchievement"},
        {"ZombieModeWave15Passed", "ZombieModeWave15Passed", 1, 200,
         "ZombieModeWave15PassedCollectButtonEnable", "ZombieModeWave15PassedCoinsReceived",
         "ZombieModeWave15PassedAchievement"},
        {"ZombieModeWave20Passed", "ZombieModeWave20Passed", 1, 400,
         "ZombieModeWave20PassedCollectButtonEnable", "ZombieModeWave20PassedCoinsReceived",
         "ZombieModeWave20PassedAchievement"},
    };
    // Each counter is set to exactly its target, which shows that reaching the target is enough
    // and passing it is not needed.
    for (const Case& c : cases) Prefs::set_float(c.counter_key, c.target);
    // Once rows are counted by their writers; count them here as those would have.
    Prefs::set_int("AchievementsNotCollected", 8);
    start_menu();
    // Eight rows with target 1 were counted above, and the profile adds the five with larger
    // targets itself: 8 + 5 = 13. The test stops here if that fails, as the countdown below
    // depends on it.
    ASSERT_EQ(Prefs::get_int(saved_key::AchievementsNotCollected), 13);
    open_achievements();

    // Starts from the 1000 coins granted on the first start. The rewards add up to 2250, so the
    // last row leaves 3250.
    int coins = Prefs::get_int(saved_key::Coins);
    int waiting = 13;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        Button& button = collect_button(c.row);
        // Both taps must be accepted, because the button is still visible until the next step.
        // Paying once therefore depends on the handler's own check of what was already collected.
        ASSERT_TRUE(tap(button));
        // A second tap before the next repaint hid the button pays nothing.
        ASSERT_TRUE(tap(button));
        coins += c.coins;
        --waiting;
        EXPECT_EQ(Prefs::get_int(saved_key::Coins), coins);
        EXPECT_EQ(Prefs::get_int(saved_key::AchievementsNotCollected), waiting);
        EXPECT_EQ(Prefs::get_string(c.button_key), "Off");
        EXPECT_EQ(Prefs::get_string(c.received_key), "On");
        // Each row reports its own value, so a count of 1 after two taps also shows that the
        // second tap sent no event.
        EXPECT_EQ(events().count("Achievements", "AchievementsRewardTake", c.value), 1);
        // What was paid is on disk at once.
        EXPECT_EQ(store_on_disk().get_int(saved_key::Coins), coins);
        step();
        EXPECT_FALSE(button.game_object().active_self());
    }
}

TEST_F(PlayerProfileTest, BarsRefreshEveryTenthOfASecond) {
    start_menu();
    GameObject* bar = child("AchievementPage/Rows/DeadZombies/Bar");
    // The target is 2000, so 500 gives a horizontal scale of 500 / 2000 = 0.25, and 1000 later
    // gives 0.5. The vertical scale stays 1.
    PlayerProfile::DeadZombies = 500;
    // The refresh runs on its own clock, not with the repaint: nothing before the first 0.1 s.
    EXPECT_FLOAT_EQ(bar->local_scale().x, 0.0f);
    advance(0.1);
    EXPECT_FLOAT_EQ(bar->local_scale().x, 0.25f);
    EXPECT_FLOAT_EQ(bar->local_scale().y, 1.0f);
    PlayerProfile::DeadZombies = 1000;
    advance(0.1);
    EXPECT_FLOAT_EQ(bar->local_scale().x, 0.5f);
    // A once row's bar shows the counter itself.
    PlayerProfile::ZombieModeWave15PassedNumber = 2;
    advance(0.1);
    EXPECT_FLOAT_EQ(child("AchievementPage/Rows/ZombieModeWave15Passed/Bar")->local_scale().x, 2.0f);
}

}  // namespace
}  // namespace fps::test
