/*
 * Player progress lives in fields that mirror saved preferences: awake loads them, update paints
 * them on the screen each frame, and the Update methods write them back. The achievements are
 * driven by a single table of thirteen rows, whose index ties together the labels, the bars, the
 * collect buttons and the registered method names. A row unlocks when its counter reaches the
 * goal, and collecting it sets stored flags that the next repaint turns into hidden and shown
 * objects. The counters are static members, so they are shared by all instances and outlive any
 * one of them.
 */
#include "progress/player_profile.h"

#include "platform/core/text_format.h"
#include "platform/services/analytics.h"
#include "platform/services/prefs.h"
#include "platform/ui/ui.h"
#include "progress/progress_display.h"
#include "progress/saved_keys.h"

namespace fps {

// ---- class-wide update operations ------------------------------------------------------------------

namespace {

// The value is a reference to the caller's field, which is read back after writing so that the
// field and the store agree. Each call also saves, so several calls in a row mean several saves
// unless a batch is open, as in collect.
void store_int(const char* key, int& value) {
    Prefs::set_int(key, value);
    value = Prefs::get_int(key);
    Prefs::save();
}

// The float twin of store_int, needed because the achievement counters are floats.
void store_float(const char* key, float& value) {
    Prefs::set_float(key, value);
    value = Prefs::get_float(key);
    Prefs::save();
}

// The five levels in the order the star rows are shown.
struct StarRow {
    const char* stars_key;
    // The position in the array is the star count itself: entry 0 is the object shown for no stars
    // and entry 3 the one for three.
    std::array<Ref<GameObject> PlayerProfile::*, 4> objects;
};

const std::array<StarRow, 5>& star_rows() {
    using P = PlayerProfile;
    // A function-local static is built on the first call, so the table does not depend on the
    // order in which global objects are initialised at program start.
    static const std::array<StarRow, 5> rows{{
        {saved_key::FifthLevelStars,
         {&P::FifthLevel0Star, &P::FifthLevel1Star, &P::FifthLevel2Star, &P::FifthLevel3Star}},
        {saved_key::FirstLevelNewStars,
         {&P::FirstLevelNew0Star, &P::FirstLevelNew1Star, &P::FirstLevelNew2Star, &P::FirstLevelNew3Star}},
        {saved_key::SecondLevelStars,
         {&P::SecondLevel0Star, &P::SecondLevel1Star, &P::SecondLevel2Star, &P::SecondLevel3Star}},
        {saved_key::ThirdLevelStars,
         {&P::ThirdLevel0Star, &P::ThirdLevel1Star, &P::ThirdLevel2Star, &P::ThirdLevel3Star}},
        {saved_key::FourthLevelStars,
         {&P::FourthLevel0Star, &P::FourthLevel1Star, &P::FourthLevel2Star, &P::FourthLevel3Star}},
    }};
    return rows;
}

}  // namespace

// Starts from the saved total and not from the cached one, so coins saved elsewhere since the last
// load are kept. The saturating add is there so that a very large balance does not wrap round to a
// negative one.
void PlayerProfile::add_coins(int amount) {
    coins = add_saturated(Prefs::get_int(saved_key::Coins), amount);
    UpdateCoins();
}

// Like the other Update methods below, this writes the field over the stored value. The field must
// be current before the call, or an old number replaces a newer saved one.
void PlayerProfile::UpdateCoins() {
    store_int(saved_key::Coins, coins);
}
void PlayerProfile::UpdateHearts() {
    store_int(saved_key::Hearts, HeartsNumber);
}
void PlayerProfile::UpdatePlayerLevel() {
    store_int(saved_key::PlayerLevel, PlayerLevelXP);
}
void PlayerProfile::UpdateAchievementsNotCollected() {
    store_int(saved_key::AchievementsNotCollected, AchievementsNotCollectedNumber);
}
void PlayerProfile::UpdateDeadEnemies() {
    store_float(saved_key::AllDeadEnemies, DeadEnemies);
}
void PlayerProfile::UpdateDestroyedTanks() {
    store_float(saved_key::AllDestroyedTanks, DestroyedTanks);
}
void PlayerProfile::UpdateFirstLevelNew3StarWin() {
    store_float(saved_key::FirstLevelNew3StarWin, FirstLevelNew3StarWinNumber);
}
void PlayerProfile::UpdateSecondLevel3StarWin() {
    store_float(saved_key::SecondLevel3StarWin, SecondLevel3StarWinNumber);
}
void PlayerProfile::UpdateThirdLevel3StarWin() {
    store_float(saved_key::ThirdLevel3StarWin, ThirdLevel3StarWinNumber);
}
void PlayerProfile::UpdateFourthLevel3StarWin() {
    store_float(saved_key::FourthLevel3StarWin, FourthLevel3StarWinNumber);
}
void PlayerProfile::UpdateFifthLevel3StarWin() {
    store_float(saved_key::FifthLevel3StarWin, FifthLevel3StarWinNumber);
}

// ---- the achievement table ---------------------------------------------------------------------------

const std::array<PlayerProfile::AchievementRow, PlayerProfile::kRowCount>& PlayerProfile::achievement_rows() {
    using P = PlayerProfile;
    // A row's position is part of its meaning, because reflect binds the handlers by index:
    // DeadZombies is row 7, so CollectRow<7> has to be its handler. After the counter come the
    // goal, the label suffix, the count_row flag and the reward in coins. Rows with count_row set
    // count towards a larger goal and carry a key for the badge count; the others are won by a
    // single event and have nullptr there. A new row needs a larger kRowCount and its own
    // registrations in reflect.
    static const std::array<AchievementRow, kRowCount> rows{{
        {&P::DeadEnemies, 200, "/200", true, 200, "DeadEnemiesCoinColletc", "Calu_DeadEnemies",
         "DeadEnemies_Bar", saved_key::DeadEnemiesCoinCollectButtonEnable,
         saved_key::DeadEnemiesCoinsReceived, saved_key::DeadEnemiesCoinNotCollected,
         "DeadEnemiesAchievement", &P::DeadEnemiesText, &P::DeadEnemiesBar, &P::DeadEnemiesCoinLock,
         &P::DeadEnemiesCoinCollectButton, &P::DeadEnemiesCoinsReceived},
        {&P::DestroyedTanks, 100, "/100", true, 200, "DestroyedTanksCoinCollect", "Calu_DestroyedTanks",
         "DestroyedTanks_Bar", saved_key::DestroyedTanksCoinCollectButtonEnable,
         saved_key::DestroyedTanksCoinsReceived, saved_key::DestroyedTanksCoinNotCollected,
         "DestroyedTanksAchievement", &P::DestroyedTanksText, &P::DestroyedTanksBar,
         &P::DestroyedTanksCoinLock, &P::DestroyedTanksCoinCollectButton, &P::DestroyedTanksCoinsReceived},
        {&P::FirstLevelNew3StarWinNumber, 1, "/1", false, 100, "FirstLevelNewThreeStarWinCoinCollect",
         "Calu_FirstLevelNew3StarWin", "FirstLevelNew3StarWin_Bar",
         saved_key::FirstLevelNewThreeStarWinCollectButtonEnable,
         saved_key::FirstLevelNewThreeStarWinCoinsReceived, nullptr, "FirstLevelNewAchievement",
         &P::FirstLevelNew3StarWinNumberText, &P::FirstLevelNew3StarWinBar, &P::FirstLevelNew3StarWinCoinLock,
         &P::FirstLevelNew3StarWinCoinCollectButton, &P::FirstLevelNew3StarWinCoinsReceived},
        {&P::SecondLevel3StarWinNumber, 1, "/1", false, 100, "SecondLevelThreeStarWinCoinCollect",
         "Calu_SecondLevel3StarWin", "SecondLevel3StarWin_Bar",
         saved_key::SecondLevelThreeStarWinCollectButtonEnable,
         saved_key::SecondLevelThreeStarWinCoinsReceived, nullptr, "SecondLevelAchievement",
         &P::SecondLevel3StarWinNumberText, &P::SecondLevel3StarWinBar, &P::SecondLevel3StarWinCoinLock,
         &P::SecondLevel3StarWinCoinCollectButton, &P::SecondLevel3StarWinCoinsReceived},
        {&P::ThirdLevel3StarWinNumber, 1, "/1", false, 100, "ThirdLevelThreeStarWinCoinCollect",
         "Calu_ThirdLevel3StarWin", "ThirdLevel3StarWin_Bar",
         saved_key::ThirdLevelThreeStarWinCollectButtonEnable, saved_key::ThirdLevelThreeStarWinCoinsReceived,
         nullptr, "ThirdLevelAchievement", &P::ThirdLevel3StarWinNumberText, &P::ThirdLevel3StarWinBar,
         &P::ThirdLevel3StarWinCoinLock, &P::ThirdLevel3StarWinCoinCollectButton,
         &P::ThirdLevel3StarWinCoinsReceived},
        {&P::FourthLevel3StarWinNumber, 1, "/1", false, 100, "FourthLevelThreeStarWinCoinCollect",
         "Calu_FourthLevel3StarWin", "FourthLevel3StarWin_Bar",
         saved_key::FourthLevelThreeStarWinCollectButtonEnable,
         saved_key::FourthLevelThreeStarWinCoinsReceived, nullptr, "FourthLevelAchievement",
         &P::FourthLevel3StarWinNumberText, &P::FourthLevel3StarWinBar, &P::FourthLevel3StarWinCoinLock,
         &P::FourthLevel3StarWinCoinCollectButton, &P::FourthLevel3StarWinCoinsReceived},
        {&P::FifthLevel3StarWinNumber, 1, "/1", false, 100, "FifthLevelThreeStarWinCoinCollect",
         "Calu_FifthLevel3StarWin", "FifthLevel3StarWin_Bar",
         saved_key::FifthLevelThreeStarWinCollectButtonEnable, saved_key::FifthLevelThreeStarWinCoinsReceived,
         nullptr, "FifthLevelAchievement", &P::FifthLevel3StarWinNumberText, &P::FifthLevel3StarWinBar,
         &P::FifthLevel3StarWinCoinLock, &P::FifthLevel3StarWinCoinCollectButton,
         &P::FifthLevel3StarWinCoinsReceived},
        {&P::DeadZombies, 2000, "/2000", true, 200, "DeadZombiesCoinColletc", "Calu_DeadZombies",
         "DeadZombies_Bar", saved_key::DeadZombiesCoinCollectButtonEnable,
         saved_key::DeadZombiesCoinsReceived, saved_key::DeadZombiesCoinNotCollected,
         "DeadZombiesAchievement", &P::DeadZombiesText, &P::DeadZombiesBar, &P::DeadZombiesCoinLock,
         &P::DeadZombiesCoinCollectButton, &P::DeadZombiesCoinsReceived},
        {&P::HeadShotKilledZombies, 500, "/500", true, 250, "HeadShotKilledZombiesCoinColletc",
         "Calu_HeadShotKilledZombies", "HeadShotKilledZombies_Bar",
         saved_key::HeadShotKilledZombiesCoinCollectButtonEnable,
         saved_key::HeadShotKilledZombiesCoinsReceived, saved_key::HeadShotKilledZombiesCoinNotCollected,
         "HeadShotKilledZombiesAchievement", &P::HeadShotKilledZombiesText, &P::HeadShotKilledZombiesBar,
         &P::HeadShotKilledZombiesCoinLock, &P::HeadShotKilledZombiesCoinCollectButton,
         &P::HeadShotKilledZombiesCoinsReceived},
        {&P::DestroyedDrones, 200, "/200", true, 200, "DestroyedDronesCoinColletc", "Calu_DestroyedDrones",
         "DestroyedDrones_Bar", saved_key::DestroyedDronesCoinCollectButtonEnable,
         saved_key::DestroyedDronesCoinsReceived, saved_key::DestroyedDronesCoinNotCollected,
         "DestroyedDronesAchievement", &P::DestroyedDronesText, &P::DestroyedDronesBar,
         &P::DestroyedDronesCoinLock, &P::DestroyedDronesCoinCollectButton, &P::DestroyedDronesCoinsReceived},
        {&P::ZombieModeWave10PassedNumber, 1, "/1", false, 100, "ZombieModeWave10PassedCoinCollect",
         "Calu_ZombieModeWave10Passed", "ZombieModeWave10Passed_Bar",
         saved_key::ZombieModeWave10PassedCollectButtonEnable, saved_key::ZombieModeWave10PassedCoinsReceived,
         nullptr, "ZombieModeWave10PassedAchievement", &P::ZombieModeWave10PassedNumberText,
         &P::ZombieModeWave10PassedBar, &P::ZombieModeWave10PassedCoinLock,
         &P::ZombieModeWave10PassedCoinCollectButton, &P::ZombieModeWave10PassedCoinsReceived},
        {&P::ZombieModeWave15PassedNumber, 1, "/1", false, 200, "ZombieModeWave15PassedCoinCollect",
         "Calu_ZombieModeWave15Passed", "ZombieModeWave15Passed_Bar",
         saved_key::ZombieModeWave15PassedCollectButtonEnable, saved_key::ZombieModeWave15PassedCoinsReceived,
         nullptr, "ZombieModeWave15PassedAchievement", &P::ZombieModeWave15PassedNumberText,
         &P::ZombieModeWave15PassedBar, &P::ZombieModeWave15PassedCoinLock,
         &P::ZombieModeWave15PassedCoinCollectButton, &P::ZombieModeWave15PassedCoinsReceived},
        {&P::ZombieModeWave20PassedNumber, 1, "/1", false, 400, "ZombieModeWave20PassedCoinCollect",
         "Calu_ZombieModeWave20Passed", "ZombieModeWave20Passed_Bar",
         saved_key::ZombieModeWave20PassedCollectButtonEnable, saved_key::ZombieModeWave20PassedCoinsReceived,
         nullptr, "ZombieModeWave20PassedAchievement", &P::ZombieModeWave20PassedNumberText,
         &P::ZombieModeWave20PassedBar, &P::ZombieModeWave20PassedCoinLock,
         &P::ZombieModeWave20PassedCoinCollectButton, &P::ZombieModeWave20PassedCoinsReceived},
    }};
    return rows;
}

// ---- start-up -------------------------------------------------------------------------------------------

void PlayerProfile::awake() {
    // Comes before the repeats are started, because the refresh methods scale the bars from the
    // counters loaded here.
    load_cache();
    // The method is looked up by the name in the table, first after 0.1 s and then every 0.1 s.
    // The bars therefore move about ten times a second, while the labels are repainted on each
    // frame.
    for (const AchievementRow& row : achievement_rows()) invoke_repeating(row.refresh, 0.1f, 0.1f);
    grant_first_run();
    // Runs after the first-run step, which sets the star keys to 0, so a new player sees the
    // zero-star object for each level.
    show_level_stars();
}

// Replaces the cached values outright. A change made only in a field is lost when the next
// instance awakes, so it has to be stored through its Update method first.
void PlayerProfile::load_cache() {
    coins = Prefs::get_int(saved_key::Coins);
    PlayerLevelXP = Prefs::get_int(saved_key::PlayerLevel);
    HeartsNumber = Prefs::get_int(saved_key::Hearts);
    DeadEnemies = Prefs::get_float(saved_key::AllDeadEnemies);
    DestroyedTanks = Prefs::get_float(saved_key::AllDestroyedTanks);
    FirstLevelNew3StarWinNumber = Prefs::get_float(saved_key::FirstLevelNew3StarWin);
    SecondLevel3StarWinNumber = Prefs::get_float(saved_key::SecondLevel3StarWin);
    ThirdLevel3StarWinNumber = Prefs::get_float(saved_key::ThirdLevel3StarWin);
    FourthLevel3StarWinNumber = Prefs::get_float(saved_key::FourthLevel3StarWin);
    FifthLevel3StarWinNumber = Prefs::get_float(saved_key::FifthLevel3StarWin);
    DeadZombies = Prefs::get_float(saved_key::AllDeadZombies);
    HeadShotKilledZombies = Prefs::get_float(saved_key::AllHeadShotKilledZombies);
    DestroyedDrones = Prefs::get_float(saved_key::AllDestroyedDrones);
    ZombieModeWave10PassedNumber = Prefs::get_float(saved_key::ZombieModeWave10Passed);
    ZombieModeWave15PassedNumber = Prefs::get_float(saved_key::ZombieModeWave15Passed);
    ZombieModeWave20PassedNumber = Prefs::get_float(saved_key::ZombieModeWave20Passed);
    AchievementsNotCollectedNumber = Prefs::get_int(saved_key::AchievementsNotCollected);
}

void PlayerProfile::grant_first_run() {
    // Each guard key is written before the save that stores its grant, so the grant and its
    // guard reach the disk together: a process killed after the save never grants twice.
    if (Prefs::get_string(saved_key::CoinsHasIncreased) != "True") {
        Prefs::set_string(saved_key::CoinsHasIncreased, "True");
        // Adds to the balance instead of setting it: a save that already holds 250 coins ends with
        // 1250. The save that covers the guard key happens inside this call.
        add_coins(1000);
    }
    if (Prefs::get_string(saved_key::HeartsHasIncreased) != "True") {
        // Reads the stored number again before adding, so the gift does not depend on the cached
        // field: 3 saved hearts become 5.
        HeartsNumber = Prefs::get_int(saved_key::Hearts);
        HeartsNumber += 2;
        Prefs::set_string(saved_key::HeartsHasIncreased, "True");
        UpdateHearts();
    }
    // This block resets progress instead of adding to it. Without the guard, each start would wipe
    // the stars and the zombie wave record.
    if (Prefs::get_string(saved_key::SetMissionStars) != "True") {
        Prefs::set_int(saved_key::FifthLevelStars, 0);
        Prefs::set_int(saved_key::FirstLevelNewStars, 0);
        Prefs::set_int(saved_key::SecondLevelStars, 0);
        Prefs::set_int(saved_key::ThirdLevelStars, 0);
        Prefs::set_int(saved_key::FourthLevelStars, 0);
        Prefs::set_int(saved_key::ZombieFirstLevelWaveNumberRecord, 0);
        Prefs::set_string(saved_key::SetMissionStars, "True");
        // The two blocks above save through UpdateCoins and UpdateHearts. No such method is called
        // here, so the block has to save by itself.
        Prefs::save();
    }
}

// Only switches objects on. The four objects of a level are expected to start inactive, since
// nothing here hides the ones for other star counts.
void PlayerProfile::show_level_stars() {
    for (const StarRow& row : star_rows()) {
        const int stars = Prefs::get_int(row.stars_key);
        // Protects the array access below: a stored 4 would read past the four entries, and a
        // negative number would turn into a huge index after the cast. Such a level shows no star
        // object.
        if (stars < 0 || stars > 3) continue;
        set_active_if_set(this->*row.objects[static_cast<std::size_t>(stars)], true);
    }
}

// ---- per-frame repaint ------------------------------------------------------------------------------

void PlayerProfile::update() {
    // Converted once and reused for the four labels that show the balance, which also keeps them
    // the same within a frame.
    const std::string coin_text = int_to_text(coins);
    set_text_if_set(CurrentCoinsText, coin_text);
    set_text_if_set(CurrentCoinsTextHeartBuyPage, coin_text);
    set_text_if_set(CurrentCoinsTextGunSelectPage, coin_text);

    // The level is worked out again each frame from PlayerLevelXP, which stays unchanged.
    // PlayerLevelNumber and PlayerLevelXPNumber are results of this step, so a value written to
    // them elsewhere lasts until the next update.
    const PlayerLevel level = player_level_of(PlayerLevelXP);
    PlayerLevelNumber = level.level;
    PlayerLevelXPNumber = static_cast<float>(level.points);
    paint_player_level(level, PlayerLevelText, PlayerLevelBar);
    set_text_if_set(PlayerLevelXPText, format_number(PlayerLevelXPNumber, "0000"));

    // Read straight from the preferences, as there is no cached field for it. A record of 0, the
    // value the first-run step writes, leaves the label with the text it already has.
    const int record = Prefs::get_int(saved_key::ZombieFirstLevelWaveNumberRecord);
    if (record != 0) set_text_if_set(ZombieWaveNumberRecordText, int_to_text(record));

    set_text_if_set(PlayerProfileCoinsAmountText, coin_text);
    set_text_if_set(HeartsNumberText, int_to_text(HeartsNumber));

    // The label joins the counter and the fixed suffix, so 137 in the first row reads 137/200. The
    // number is not limited to the goal.
    for (const AchievementRow& row : achievement_rows())
        set_text_if_set(this->*row.text, float_to_text(*row.counter) + row.suffix);

    set_text_if_set(AchievementsNotCollectedNumberText, int_to_text(AchievementsNotCollectedNumber));
    // The page is only ever hidden here; nothing in this method brings it back when the count
    // rises.
    if (AchievementsNotCollectedNumber == 0) set_active_if_set(AchievementNotCollectedPage, false);

    // Runs after the badge number has been painted, so a row that reaches its goal in this frame
    // is counted now and shows in the number on the next one.
    for (std::size_t i = 0; i < kRowCount; ++i) repaint_row(i);
}

// Derives what a row shows from its counter and its stored flags, keeping no state of its own.
// Because of that, collect only has to write the flags, and the row looks the same after a
// restart.
void PlayerProfile::repaint_row(std::size_t index) {
    const AchievementRow& row = achievement_rows()[index];
    if (row.count_row) {
        if (*row.counter >= row.target) {
            set_active_if_set(this->*row.coin_lock, false);
            // The counter stays at or above the goal from now on and this code runs each frame, so
            // without the key the badge would grow by one on every frame. With it, a row is
            // counted once in the life of the save.
            if (Prefs::get_string(row.not_collected_key) != "True") {
                AchievementsNotCollectedNumber += 1;
                UpdateAchievementsNotCollected();
                Prefs::set_string(row.not_collected_key, "True");
            }
        }
    } else if (*row.counter >= 1) {
        // Rows won by a single event unlock at 1 and leave the badge number alone here. Their
        // not_collected_key is null, so it must not be read in this branch.
        set_active_if_set(this->*row.coin_lock, false);
    }
    // The flag is written by collect, and the same flag makes collect refuse a second payment, so
    // a hidden button and a paid row always go together.
    if (Prefs::get_string(row.button_flag_key) == "Off") set_active_if_set(this->*row.collect_button, false);
    if (Prefs::get_string(row.coins_received_key) == "On") {
        set_active_if_set(this->*row.coins_received, true);
        // The progress label gives way to the coins_received object. Its whole game object is
        // switched off, although update goes on setting the text.
        if (Text* text = (this->*row.text).get()) text->game_object().set_active(false);
    }
}

// ---- collect handlers -----------------------------------------------------------------------------------

void PlayerProfile::collect(std::size_t index) {
    const AchievementRow& row = achievement_rows()[index];
    // The button is only hidden at the next repaint, so a second tap can arrive before it; a row
    // pays once in the life of the save.
    if (Prefs::get_string(row.button_flag_key) == "Off") {
        // Logged as information and not as an error, because a quick double tap is normal input.
        log_info("{}: {} ignored, the reward was already collected", describe(), row.collect_handler);
        return;
    }
    // The flags, the payment and the badge count reach the disk in one write.
    const PrefsBatch batch;
    // This is the flag tested on entry, so from here on another call for the row returns early
    // without paying.
    Prefs::set_string(row.button_flag_key, "Off");
    Prefs::set_string(row.coins_received_key, "On");
    // Adds to the cached balance, unlike add_coins, which reads the saved one first. With 1000
    // coins cached, the headshot row brings the balance to 1250.
    coins = add_saturated(coins, row.coins);
    // This call and UpdateAchievementsNotCollected below each ask for a save of their own. The
    // batch object lasts until the end of the function, so it has to be created before them to
    // cover both.
    UpdateCoins();
    // Undoes the one added when the achievement became ready, so the badge number follows the
    // rewards still waiting.
    AchievementsNotCollectedNumber -= 1;
    UpdateAchievementsNotCollected();
    Analytics::custom_event("Achievements", {{"AchievementsRewardTake", row.achievement_value}});
}

// ---- repeating bar refresh ----------------------------------------------------------------------------

void PlayerProfile::refresh(std::size_t index) {
    const AchievementRow& row = achievement_rows()[index];
    // A bar needs a share of its full length. Rows with a larger goal divide by it, so 50 of 200
    // gives 0.25; the others have a goal of 1 and use the counter directly. The counters are
    // floats, so the division keeps its fraction.
    set_bar(index, row.count_row ? *row.counter / row.target : *row.counter);
}

// Stretches the bar along x and leaves the other two axes as the scene set them. It takes a
// finished value, so the division has to be done by the caller, as refresh does.
void PlayerProfile::set_bar(std::size_t index, float value) {
    GameObject* bar = (this->*achievement_rows()[index].bar).get();
    // A bar that is not set is skipped without a report. The repeats run for all rows, so a report
    // here would come back ten times a second for each missing bar.
    if (!bar) return;
    Vec3 s = bar->local_scale();
    s.x = value;
    bar->set_local_scale(s);
}

// ---- reflection -----------------------------------------------------------------------------------------

void PlayerProfile::reflect(TypeBuilder<PlayerProfile>& t) {
    using P = PlayerProfile;
    // The scene references are registered together with the two derived level numbers. The coins,
    // hearts and achievement counters are not in the list, because load_cache fills them from the
    // preferences.
    FPS_FIELD(t, CurrentCoinsText);
    FPS_FIELD(t, CurrentCoinsTextHeartBuyPage);
    FPS_FIELD(t, CurrentCoinsTextGunSelectPage);
    FPS_FIELD(t, PlayerProfileCoinsAmountText);
    FPS_FIELD(t, PlayerLevelNumber);
    FPS_FIELD(t, PlayerLevelXPNumber);
    FPS_FIELD(t, PlayerLevelText);
    FPS_FIELD(t, PlayerLevelXPText);
    FPS_FIELD(t, PlayerLevelBar);
    FPS_FIELD(t, HeartsNumberText);
    FPS_FIELD(t, ZombieWaveNumberRecordText);
    FPS_FIELD(t, AchievementsNotCollectedNumberText);
    FPS_FIELD(t, AchievementNotCollectedPage);
    FPS_FIELD(t, DeadEnemiesText);
    FPS_FIELD(t, DeadEnemiesBar);
    FPS_FIELD(t, DeadEnemiesCoinLock);
    FPS_FIELD(t, DeadEnemiesCoinCollectButton);
    FPS_FIELD(t, DeadEnemiesCoinsReceived);
    FPS_FIELD(t, DestroyedTanksText);
    FPS_FIELD(t, DestroyedTanksBar);
    FPS_FIELD(t, DestroyedTanksCoinLock);
    FPS_FIELD(t, DestroyedTanksCoinCollectButton);
    FPS_FIELD(t, DestroyedTanksCoinsReceived);
    FPS_FIELD(t, FirstLevelNew3StarWinNumberText);
    FPS_FIELD(t, FirstLevelNew3StarWinBar);
    FPS_FIELD(t, FirstLevelNew3StarWinCoinLock);
    FPS_FIELD(t, FirstLevelNew3StarWinCoinCollectButton);
    FPS_FIELD(t, FirstLevelNew3StarWinCoinsReceived);
    FPS_FIELD(t, SecondLevel3StarWinNumberText);
    FPS_FIELD(t, SecondLevel3StarWinBar);
    FPS_FIELD(t, SecondLevel3StarWinCoinLock);
    FPS_FIELD(t, SecondLevel3StarWinCoinCollectButton);
    FPS_FIELD(t, SecondLevel3StarWinCoinsReceived);
    FPS_FIELD(t, ThirdLevel3StarWinNumberText);
    FPS_FIELD(t, ThirdLevel3StarWinBar);
    FPS_FIELD(t, ThirdLevel3StarWinCoinLock);
    FPS_FIELD(t, ThirdLevel3StarWinCoinCollectButton);
    FPS_FIELD(t, ThirdLevel3StarWinCoinsReceived);
    FPS_FIELD(t, FourthLevel3StarWinNumberText);
    FPS_FIELD(t, FourthLevel3StarWinBar);
    FPS_FIELD(t, FourthLevel3StarWinCoinLock);
    FPS_FIELD(t, FourthLevel3StarWinCoinCollectButton);
    FPS_FIELD(t, FourthLevel3StarWinCoinsReceived);
    FPS_FIELD(t, FifthLevel3StarWinNumberText);
    FPS_FIELD(t, FifthLevel3StarWinBar);
    FPS_FIELD(t, FifthLevel3StarWinCoinLock);
    FPS_FIELD(t, FifthLevel3StarWinCoinCollectButton);
    FPS_FIELD(t, FifthLevel3StarWinCoinsReceived);
    FPS_FIELD(t, DeadZombiesText);
    FPS_FIELD(t, DeadZombiesBar);
    FPS_FIELD(t, DeadZombiesCoinLock);
    FPS_FIELD(t, DeadZombiesCoinCollectButton);
    FPS_FIELD(t, DeadZombiesCoinsReceived);
    FPS_FIELD(t, HeadShotKilledZombiesText);
    FPS_FIELD(t, HeadShotKilledZombiesBar);
    FPS_FIELD(t, HeadShotKilledZombiesCoinLock);
    FPS_FIELD(t, HeadShotKilledZombiesCoinCollectButton);
    FPS_FIELD(t, HeadShotKilledZombiesCoinsReceived);
    FPS_FIELD(t, DestroyedDronesText);
    FPS_FIELD(t, DestroyedDronesBar);
    FPS_FIELD(t, DestroyedDronesCoinLock);
    FPS_FIELD(t, DestroyedDronesCoinCollectButton);
    FPS_FIELD(t, DestroyedDronesCoinsReceived);
    FPS_FIELD(t, ZombieModeWave10PassedNumberText);
    FPS_FIELD(t, ZombieModeWave10PassedBar);
    FPS_FIELD(t, ZombieModeWave10PassedCoinLock);
    FPS_FIELD(t, ZombieModeWave10PassedCoinCollectButton);
    FPS_FIELD(t, ZombieModeWave10PassedCoinsReceived);
    FPS_FIELD(t, ZombieModeWave15PassedNumberText);
    FPS_FIELD(t, ZombieModeWave15PassedBar);
    FPS_FIELD(t, ZombieModeWave15PassedCoinLock);
    FPS_FIELD(t, ZombieModeWave15PassedCoinCollectButton);
    FPS_FIELD(t, ZombieModeWave15PassedCoinsReceived);
    FPS_FIELD(t, ZombieModeWave20PassedNumberText);
    FPS_FIELD(t, ZombieModeWave20PassedBar);
    FPS_FIELD(t, ZombieModeWave20PassedCoinLock);
    FPS_FIELD(t, ZombieModeWave20PassedCoinCollectButton);
    FPS_FIELD(t, ZombieModeWave20PassedCoinsReceived);
    FPS_FIELD(t, FifthLevel0Star);
    FPS_FIELD(t, FifthLevel1Star);
    FPS_FIELD(t, FifthLevel2Star);
    FPS_FIELD(t, FifthLevel3Star);
    FPS_FIELD(t, FirstLevelNew0Star);
    FPS_FIELD(t, FirstLevelNew1Star);
    FPS_FIELD(t, FirstLevelNew2Star);
    FPS_FIELD(t, FirstLevelNew3Star);
    FPS_FIELD(t, SecondLevel0Star);
    FPS_FIELD(t, SecondLevel1Star);
    FPS_FIELD(t, SecondLevel2Star);
    FPS_FIELD(t, SecondLevel3Star);
    FPS_FIELD(t, ThirdLevel0Star);
    FPS_FIELD(t, ThirdLevel1Star);
    FPS_FIELD(t, ThirdLevel2Star);
    FPS_FIELD(t, ThirdLevel3Star);
    FPS_FIELD(t, FourthLevel0Star);
    FPS_FIELD(t, FourthLevel1Star);
    FPS_FIELD(t, FourthLevel2Star);
    FPS_FIELD(t, FourthLevel3Star);
    // The number in each template argument is a row of the achievement table, so inserting a row
    // in the middle means renumbering the ones after it in all three groups. The spelling of the
    // names is part of the binding: some end in Colletc and others in Collect, and a button bound
    // by name needs the exact form.
    t.method("DeadEnemiesCoinColletc", &P::CollectRow<0>);
    t.method("DestroyedTanksCoinCollect", &P::CollectRow<1>);
    t.method("FirstLevelNewThreeStarWinCoinCollect", &P::CollectRow<2>);
    t.method("SecondLevelThreeStarWinCoinCollect", &P::CollectRow<3>);
    t.method("ThirdLevelThreeStarWinCoinCollect", &P::CollectRow<4>);
    t.method("FourthLevelThreeStarWinCoinCollect", &P::CollectRow<5>);
    t.method("FifthLevelThreeStarWinCoinCollect", &P::CollectRow<6>);
    t.method("DeadZombiesCoinColletc", &P::CollectRow<7>);
    t.method("HeadShotKilledZombiesCoinColletc", &P::CollectRow<8>);
    t.method("DestroyedDronesCoinColletc", &P::CollectRow<9>);
    t.method("ZombieModeWave10PassedCoinCollect", &P::CollectRow<10>);
    t.method("ZombieModeWave15PassedCoinCollect", &P::CollectRow<11>);
    t.method("ZombieModeWave20PassedCoinCollect", &P::CollectRow<12>);
    // These names must match the table's refresh strings letter for letter, since awake starts the
    // repeats by name. A row whose name differed would lose its bar updates while its label went
    // on working.
    t.method("Calu_DeadEnemies", &P::RefreshRow<0>);
    t.method("Calu_DestroyedTanks", &P::RefreshRow<1>);
    t.method("Calu_FirstLevelNew3StarWin", &P::RefreshRow<2>);
    t.method("Calu_SecondLevel3StarWin", &P::RefreshRow<3>);
    t.method("Calu_ThirdLevel3StarWin", &P::RefreshRow<4>);
    t.method("Calu_FourthLevel3StarWin", &P::RefreshRow<5>);
    t.method("Calu_FifthLevel3StarWin", &P::RefreshRow<6>);
    t.method("Calu_DeadZombies", &P::RefreshRow<7>);
    t.method("Calu_HeadShotKilledZombies", &P::RefreshRow<8>);
    t.method("Calu_DestroyedDrones", &P::RefreshRow<9>);
    t.method("Calu_ZombieModeWave10Passed", &P::RefreshRow<10>);
    t.method("Calu_ZombieModeWave15Passed", &P::RefreshRow<11>);
    t.method("Calu_ZombieModeWave20Passed", &P::RefreshRow<12>);
    // The bar methods follow the same row order, from 0 for DeadEnemies to 12 for the wave 20
    // achievement.
    t.method("DeadEnemies_Bar", &P::BarRow<0>);
    t.method("DestroyedTanks_Bar", &P::BarRow<1>);
    t.method("FirstLevelNew3StarWin_Bar", &P::BarRow<2>);
    t.method("SecondLevel3StarWin_Bar", &P::BarRow<3>);
    t.method("ThirdLevel3StarWin_Bar", &P::BarRow<4>);
    t.method("FourthLevel3StarWin_Bar", &P::BarRow<5>);
    t.method("FifthLevel3StarWin_Bar", &P::BarRow<6>);
    t.method("DeadZombies_Bar", &P::BarRow<7>);
    t.method("HeadShotKilledZombies_Bar", &P::BarRow<8>);
    t.method("DestroyedDrones_Bar", &P::BarRow<9>);
    t.method("ZombieModeWave10Passed_Bar", &P::BarRow<10>);
    t.method("ZombieModeWave15Passed_Bar", &P::BarRow<11>);
    t.method("ZombieModeWave20Passed_Bar", &P::BarRow<12>);
}
FPS_REGISTER_COMPONENT(PlayerProfile)

}  // namespace fps
