/*
 * Gives each preference key one name in code, so that the code that writes a value and the code
 * that reads it back meet at the same text. A constant carries the key alone; the form of the
 * value is agreed between its users, as with the rate prompt's "True" and the reward timer's
 * decimal tick count, both kept as strings. A misspelt constant fails to compile, while a misspelt
 * literal would quietly address another entry. Renaming a constant leaves saved data reachable;
 * changing its text cuts off whatever players have stored under the old one.
 */
#pragma once
// The saved values (preference keys) the progress layer and the layers above read and write,
// spelt exactly as prefs.json stores them. A key belongs to the lowest layer that uses it.

namespace fps::saved_key {

// The player's purse and profile.
inline constexpr char AchievementsNotCollected[] = "AchievementsNotCollected";
inline constexpr char Coins[] = "Coins";
// Keys are whole strings, so "Coins" being the beginning of this one makes no clash: they are two
// separate entries.
inline constexpr char CoinsHasIncreased[] = "CoinsHasIncreased";
inline constexpr char Hearts[] = "Hearts";
inline constexpr char HeartsHasIncreased[] = "HeartsHasIncreased";
inline constexpr char PlayerLevel[] = "PlayerLevel";
inline constexpr char SetMissionStars[] = "SetMissionStars";

// Lifetime counters the achievements read.
inline constexpr char AllDeadEnemies[] = "AllDeadEnemies";
inline constexpr char AllDeadZombies[] = "AllDeadZombies";
inline constexpr char AllDestroyedDrones[] = "AllDestroyedDrones";
inline constexpr char AllDestroyedTanks[] = "AllDestroyedTanks";
inline constexpr char AllHeadShotKilledZombies[] = "AllHeadShotKilledZombies";
inline constexpr char ZombieModeWave10Passed[] = "ZombieModeWave10Passed";
inline constexpr char ZombieModeWave15Passed[] = "ZombieModeWave15Passed";
inline constexpr char ZombieModeWave20Passed[] = "ZombieModeWave20Passed";

// Level results: best stars, passed flags and three-star wins.
inline constexpr char FifthLevel3StarWin[] = "FifthLevel3StarWin";
// RateUsManager compares this with exactly "True" before it opens its page unasked; "true" or "1"
// would count as not passed there.
inline constexpr char FifthLevelHasPassed[] = "FifthLevelHasPassed";
inline constexpr char FifthLevelStars[] = "FifthLevelStars";
// The first level's keys carry "New", unlike those of the other four levels. A key put together
// from the ordinal alone, such as "FirstLevelStars", would miss the entry.
inline constexpr char FirstLevelNew3StarWin[] = "FirstLevelNew3StarWin";
inline constexpr char FirstLevelNewHasPassed[] = "FirstLevelNewHasPassed";
inline constexpr char FirstLevelNewStars[] = "FirstLevelNewStars";
inline constexpr char FourthLevel3StarWin[] = "FourthLevel3StarWin";
inline constexpr char FourthLevelHasPassed[] = "FourthLevelHasPassed";
inline constexpr char FourthLevelStars[] = "FourthLevelStars";
inline constexpr char SecondLevel3StarWin[] = "SecondLevel3StarWin";
inline constexpr char SecondLevelHasPassed[] = "SecondLevelHasPassed";
inline constexpr char SecondLevelStars[] = "SecondLevelStars";
inline constexpr char ThirdLevel3StarWin[] = "ThirdLevel3StarWin";
inline constexpr char ThirdLevelHasPassed[] = "ThirdLevelHasPassed";
inline constexpr char ThirdLevelStars[] = "ThirdLevelStars";

// The zombie run's records.
inline constexpr char ZombieFirstLevelTimeFinishedRecord[] = "ZombieFirstLevelTimeFinishedRecord";
inline constexpr char ZombieFirstLevelWaveNumberRecord[] = "ZombieFirstLevelWaveNumberRecord";

// Achievement rewards: the collect button's flag ("Off" once collected), the coins-received flag ("On") and,
// for the count rows, the uncounted flag ("True").
inline constexpr char DeadEnemiesCoinCollectButtonEnable[] = "DeadEnemiesCoinCollectButtonEnable";
// Only the five count rows have this third key. The three-star and wave rows have two keys each,
// so code that treats the rows alike has to allow for its absence.
inline constexpr char DeadEnemiesCoinNotCollected[] = "DeadEnemiesCoinNotCollected";
// The two flags of a row run in opposite directions: after collecting, the button's flag reads
// "Off" and this one "On".
inline constexpr char DeadEnemiesCoinsReceived[] = "DeadEnemiesCoinsReceived";
inline constexpr char DeadZombiesCoinCollectButtonEnable[] = "DeadZombiesCoinCollectButtonEnable";
inline constexpr char DeadZombiesCoinNotCollected[] = "DeadZombiesCoinNotCollected";
inline constexpr char DeadZombiesCoinsReceived[] = "DeadZombiesCoinsReceived";
inline constexpr char DestroyedDronesCoinCollectButtonEnable[] = "DestroyedDronesCoinCollectButtonEnable";
inline constexpr char DestroyedDronesCoinNotCollected[] = "DestroyedDronesCoinNotCollected";
inline constexpr char DestroyedDronesCoinsReceived[] = "DestroyedDronesCoinsReceived";
inline constexpr char DestroyedTanksCoinCollectButtonEnable[] = "DestroyedTanksCoinCollectButtonEnable";
inline constexpr char DestroyedTanksCoinNotCollected[] = "DestroyedTanksCoinNotCollected";
inline constexpr char DestroyedTanksCoinsReceived[] = "DestroyedTanksCoinsReceived";
// The reward rows spell out "ThreeStarWin" where the level results have "3StarWin", so the stem of
// "FifthLevel3StarWin" cannot be reused here.
inline constexpr char FifthLevelThreeStarWinCoinsReceived[] = "FifthLevelThreeStarWinCoinsReceived";
// The suffix is "CollectButtonEnable", without the "Coin" that the count rows put before it.
inline constexpr char FifthLevelThreeStarWinCollectButtonEnable[] =
    "FifthLevelThreeStarWinCollectButtonEnable";
inline constexpr char FirstLevelNewThreeStarWinCoinsReceived[] = "FirstLevelNewThreeStarWinCoinsReceived";
inline constexpr char FirstLevelNewThreeStarWinCollectButtonEnable[] =
    "FirstLevelNewThreeStarWinCollectButtonEnable";
inline constexpr char FourthLevelThreeStarWinCoinsReceived[] = "FourthLevelThreeStarWinCoinsReceived";
inline constexpr char FourthLevelThreeStarWinCollectButtonEnable[] =
    "FourthLevelThreeStarWinCollectButtonEnable";
inline constexpr char HeadShotKilledZombiesCoinCollectButtonEnable[] =
    "HeadShotKilledZombiesCoinCollectButtonEnable";
inline constexpr char HeadShotKilledZombiesCoinNotCollected[] = "HeadShotKilledZombiesCoinNotCollected";
inline constexpr char HeadShotKilledZombiesCoinsReceived[] = "HeadShotKilledZombiesCoinsReceived";
inline constexpr char SecondLevelThreeStarWinCoinsReceived[] = "SecondLevelThreeStarWinCoinsReceived";
inline constexpr char SecondLevelThreeStarWinCollectButtonEnable[] =
    "SecondLevelThreeStarWinCollectButtonEnable";
inline constexpr char ThirdLevelThreeStarWinCoinsReceived[] = "ThirdLevelThreeStarWinCoinsReceived";
inline constexpr char ThirdLevelThreeStarWinCollectButtonEnable[] =
    "ThirdLevelThreeStarWinCollectButtonEnable";
// Here the stem is the passed flag's own key: "ZombieModeWave10Passed" plus "CoinsReceived".
inline constexpr char ZombieModeWave10PassedCoinsReceived[] = "ZombieModeWave10PassedCoinsReceived";
inline constexpr char ZombieModeWave10PassedCollectButtonEnable[] =
    "ZombieModeWave10PassedCollectButtonEnable";
inline constexpr char ZombieModeWave15PassedCoinsReceived[] = "ZombieModeWave15PassedCoinsReceived";
inline constexpr char ZombieModeWave15PassedCollectButtonEnable[] =
    "ZombieModeWave15PassedCollectButtonEnable";
inline constexpr char ZombieModeWave20PassedCoinsReceived[] = "ZombieModeWave20PassedCoinsReceived";
inline constexpr char ZombieModeWave20PassedCollectButtonEnable[] =
    "ZombieModeWave20PassedCollectButtonEnable";

// Settings pages: volumes (slider position and decibels), graphics presets ("On"/"Off"), look sensitivities,
// the resolution scale.
inline constexpr char DefaultScreenWidth[] = "DefaultScreenWidth";
inline constexpr char DroneSensitivityValue[] = "DroneSensitivityValue";
inline constexpr char FirstTimeGraphicSet[] = "FirstTimeGraphicSet";
inline constexpr char FirstTimeResolutionSet[] = "FirstTimeResolutionSet";
inline constexpr char FPSSensitivityValue[] = "FPSSensitivityValue";
inline constexpr char HelicopterSensitivityValue[] = "HelicopterSensitivityValue";
// The presets are three separate entries, so the store itself does not stop two of them from
// reading "On" at once; keeping one on is up to the code that writes them.
inline constexpr char HighGraphic[] = "HighGraphic";
inline constexpr char LowGraphic[] = "LowGraphic";
inline constexpr char MainSensitivitySliderValue[] = "MainSensitivitySliderValue";
// Master, music and SFX volume each have such a pair, a slider position and a level. The entries
// are independent, so writing one without the other leaves the pair in disagreement.
inline constexpr char MasterVolumeSliderValue[] = "MasterVolumeSliderValue";
inline constexpr char MasterVolumeValue[] = "MasterVolumeValue";
inline constexpr char MediumGraphic[] = "MediumGraphic";
inline constexpr char MusicVolumeSliderValue[] = "MusicVolumeSliderValue";
inline constexpr char MusicVolumeValue[] = "MusicVolumeValue";
inline constexpr char ResolutionSliderValue[] = "ResolutionSliderValue";
inline constexpr char SFXVolumeSliderValue[] = "SFXVolumeSliderValue";
inline constexpr char SFXVolumeValue[] = "SFXVolumeValue";
inline constexpr char TankSensitivityValue[] = "TankSensitivityValue";

// Ads and the rate-us prompt.
inline constexpr char CanShowAD[] = "CanShowAD";
inline constexpr char InstaFollowButtonCanShow[] = "InstaFollowButtonCanShow";
// Kept as decimal text because a 64-bit tick count does not fit a 32-bit integer and would lose
// its low digits in a float. RewardAdTimer reads empty text as 0 and also falls back to 0 for text
// with a non-digit, so both count as never watched.
inline constexpr char LastRewardADWatch[] = "LastRewardADWatch";
// Either this or RateUsDontShowAgain at "True" is enough to hold back the automatic page; the
// menu's own way to the page checks neither.
inline constexpr char RateUsButtonAccepted[] = "RateUsButtonAccepted";
inline constexpr char RateUsDontShowAgain[] = "RateUsDontShowAgain";

// Level one's opening cinematic: "On" gives it its own lighting (nothing writes it).
inline constexpr char FirstLevelCinematic[] = "FirstLevelCinematic";

// The settings test scene.
inline constexpr char Fullscreen[] = "fullscreen";
// This key and "fullscreen" are the two whose text differs from the constant's name. The spaces
// and lower case are part of the key: "ScreenResIndex" would be another entry.
inline constexpr char ScreenResIndex[] = "screen res index";

}  // namespace fps::saved_key
