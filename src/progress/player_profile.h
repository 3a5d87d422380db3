#pragma once
// The save model of the game and the component behind the main menu's profile and achievements
// pages.
//
// The class-wide values cache the player's balances and achievement counters for the whole
// process. Every scene changes them by one pattern: read the stored key into the value, apply the
// change, call the matching Update* operation, which writes the key, reads it back and saves.
//
// One instance lives in the main-menu scene. When its object is created it loads the cache,
// grants the first-run coins and hearts, zeroes the level stars once, shows each level's stars
// and starts the 0.1-second refresh of the achievement bars; every frame it repaints the texts
// and the lock / collect / received state of the thirteen achievement rows.

#include "platform/core/core.h"

#include <array>
#include <cstddef>

namespace fps {

class Text;

class PlayerProfile : public Component {
public:
    // ---- class-wide values (one copy per process) --------------------------------------------
    static inline int coins = 0;
    static inline int PlayerLevelXP = 0;
    static inline int HeartsNumber = 0;
    static inline float DeadEnemies = 0;
    static inline float DestroyedTanks = 0;
    static inline float FirstLevelNew3StarWinNumber = 0;
    static inline float SecondLevel3StarWinNumber = 0;
    static inline float ThirdLevel3StarWinNumber = 0;
    static inline float FourthLevel3StarWinNumber = 0;
    static inline float FifthLevel3StarWinNumber = 0;
    static inline float DeadZombies = 0;
    static inline float HeadShotKilledZombies = 0;
    static inline float DestroyedDrones = 0;
    static inline float ZombieModeWave10PassedNumber = 0;
    static inline float ZombieModeWave15PassedNumber = 0;
    static inline float ZombieModeWave20PassedNumber = 0;
    static inline int AchievementsNotCollectedNumber = 0;

    // ---- class-wide update operations: write the value, read it back, save ----------------------
    // Every coin grant and price: reads "Coins", adds `amount` held at the 32-bit range (a grant
    // near the maximum stops there instead of wrapping round to a debt), and saves.
    static void add_coins(int amount);
    static void UpdateCoins();
    static void UpdateHearts();
    static void UpdatePlayerLevel();
    static void UpdateAchievementsNotCollected();
    static void UpdateDeadEnemies();
    static void UpdateDestroyedTanks();
    static void UpdateFirstLevelNew3StarWin();
    static void UpdateSecondLevel3StarWin();
    static void UpdateThirdLevel3StarWin();
    static void UpdateFourthLevel3StarWin();
    static void UpdateFifthLevel3StarWin();

    // ---- coin, level, heart and record displays --------------------------------------------------
    Ref<Text> CurrentCoinsText;
    Ref<Text> CurrentCoinsTextHeartBuyPage;
    Ref<Text> CurrentCoinsTextGunSelectPage;
    Ref<Text> PlayerProfileCoinsAmountText;
    int PlayerLevelNumber = 0;
    float PlayerLevelXPNumber = 0;
    Ref<Text> PlayerLevelText;
    Ref<Text> PlayerLevelXPText;
    Ref<GameObject> PlayerLevelBar;
    Ref<Text> HeartsNumberText;
    Ref<Text> ZombieWaveNumberRecordText;
    Ref<Text> AchievementsNotCollectedNumberText;
    Ref<GameObject> AchievementNotCollectedPage;

    // ---- achievement rows: counter text, bar, coin lock, collect button, received marker --------
    Ref<Text> DeadEnemiesText;
    Ref<GameObject> DeadEnemiesBar, DeadEnemiesCoinLock, DeadEnemiesCoinCollectButton,
        DeadEnemiesCoinsReceived;
    Ref<Text> DestroyedTanksText;
    Ref<GameObject> DestroyedTanksBar, DestroyedTanksCoinLock, DestroyedTanksCoinCollectButton,
        DestroyedTanksCoinsReceived;
    Ref<Text> FirstLevelNew3StarWinNumberText;
    Ref<GameObject> FirstLevelNew3StarWinBar, FirstLevelNew3StarWinCoinLock,
        FirstLevelNew3StarWinCoinCollectButton, FirstLevelNew3StarWinCoinsReceived;
    Ref<Text> SecondLevel3StarWinNumberText;
    Ref<GameObject> SecondLevel3StarWinBar, SecondLevel3StarWinCoinLock, SecondLevel3StarWinCoinCollectButton,
        SecondLevel3StarWinCoinsReceived;
    Ref<Text> ThirdLevel3StarWinNumberText;
    Ref<GameObject> ThirdLevel3StarWinBar, ThirdLevel3StarWinCoinLock, ThirdLevel3StarWinCoinCollectButton,
        ThirdLevel3StarWinCoinsReceived;
    Ref<Text> FourthLevel3StarWinNumberText;
    Ref<GameObject> FourthLevel3StarWinBar, FourthLevel3StarWinCoinLock, FourthLevel3StarWinCoinCollectButton,
        FourthLevel3StarWinCoinsReceived;
    Ref<Text> FifthLevel3StarWinNumberText;
    Ref<GameObject> FifthLevel3StarWinBar, FifthLevel3StarWinCoinLock, FifthLevel3StarWinCoinCollectButton,
        FifthLevel3StarWinCoinsReceived;
    Ref<Text> DeadZombiesText;
    Ref<GameObject> DeadZombiesBar, DeadZombiesCoinLock, DeadZombiesCoinCollectButton,
        DeadZombiesCoinsReceived;
    Ref<Text> HeadShotKilledZombiesText;
    Ref<GameObject> HeadShotKilledZombiesBar, HeadShotKilledZombiesCoinLock,
        HeadShotKilledZombiesCoinCollectButton, HeadShotKilledZombiesCoinsReceived;
    Ref<Text> DestroyedDronesText;
    Ref<GameObject> DestroyedDronesBar, DestroyedDronesCoinLock, DestroyedDronesCoinCollectButton,
        DestroyedDronesCoinsReceived;
    Ref<Text> ZombieModeWave10PassedNumberText;
    Ref<GameObject> ZombieModeWave10PassedBar, ZombieModeWave10PassedCoinLock,
        ZombieModeWave10PassedCoinCollectButton, ZombieModeWave10PassedCoinsReceived;
    Ref<Text> ZombieModeWave15PassedNumberText;
    Ref<GameObject> ZombieModeWave15PassedBar, ZombieModeWave15PassedCoinLock,
        ZombieModeWave15PassedCoinCollectButton, ZombieModeWave15PassedCoinsReceived;
    Ref<Text> ZombieModeWave20PassedNumberText;
    Ref<GameObject> ZombieModeWave20PassedBar, ZombieModeWave20PassedCoinLock,
        ZombieModeWave20PassedCoinCollectButton, ZombieModeWave20PassedCoinsReceived;

    // ---- star rows: one of each level's four objects is switched on -----------------------------
    Ref<GameObject> FifthLevel0Star, FifthLevel1Star, FifthLevel2Star, FifthLevel3Star;
    Ref<GameObject> FirstLevelNew0Star, FirstLevelNew1Star, FirstLevelNew2Star, FirstLevelNew3Star;
    Ref<GameObject> SecondLevel0Star, SecondLevel1Star, SecondLevel2Star, SecondLevel3Star;
    Ref<GameObject> ThirdLevel0Star, ThirdLevel1Star, ThirdLevel2Star, ThirdLevel3Star;
    Ref<GameObject> FourthLevel0Star, FourthLevel1Star, FourthLevel2Star, FourthLevel3Star;

    void awake() override;
    void update() override;

    // One row of the achievement table; everything a row does is driven from it.
    struct AchievementRow {
        float* counter;
        float target;
        const char* suffix;  // shown after the counter ("/200")
        bool count_row;      // count rows are counted as uncollected here; once rows by their writers
        int coins;
        const char* collect_handler;
        const char* refresh;  // repeating refresh, started by name
        const char* bar_operation;
        const char* button_flag_key;     // "Off" once collected
        const char* coins_received_key;  // "On" once collected
        const char* not_collected_key;   // count rows: "True" once counted; null for once rows
        const char* achievement_value;   // "AchievementsRewardTake" of the "Achievements" event
        Ref<Text> PlayerProfile::*text;
        Ref<GameObject> PlayerProfile::*bar;
        Ref<GameObject> PlayerProfile::*coin_lock;
        Ref<GameObject> PlayerProfile::*collect_button;
        Ref<GameObject> PlayerProfile::*coins_received;
    };
    static constexpr std::size_t kRowCount = 13;
    static const std::array<AchievementRow, kRowCount>& achievement_rows();

    // Collect handler, repeating refresh and bar operation of row R (registered under the names of
    // the row table).
    template <std::size_t R>
    void CollectRow() {
        collect(R);
    }
    template <std::size_t R>
    void RefreshRow() {
        refresh(R);
    }
    template <std::size_t R>
    void BarRow(float value) {
        set_bar(R, value);
    }

    static void reflect(TypeBuilder<PlayerProfile>& t);

private:
    void load_cache();
    void grant_first_run();
    void show_level_stars();
    void repaint_row(std::size_t row);
    void collect(std::size_t row);
    void refresh(std::size_t row);
    void set_bar(std::size_t row, float value);
};

}  // namespace fps
