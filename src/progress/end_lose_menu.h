#pragma once
// The player-vitals object of a level scene (tagged "EndLoseManager") and its lose page.
//
// It holds the player's health, shield and the blood-overlay damage (the alpha of the image on
// BloodScreen), decides once per fixed step whether the player is down and then shows the lose
// page with the time scale at 0. It paints the clock, level, health and hearts displays, revives
// the player for a heart or after a rewarded ad, and offers restart (through the interstitial ad
// flow) and a way back to the main menu. Exactly one level flag tells which level the scene is.
//
// Attackers hurt the player by setting BloodScreenHitReduceAmount to 100 and
// BloodScreenHitReduceAmount2 to 1 and raising the overlay's alpha by their hit amount; an alpha
// of 1 or more is down. Level four lowers Player_Health instead and is down at 0.

#include "platform/core/core.h"
#include "platform/services/secret_text.h"
#include "progress/interstitial_ad_flow.h"
#include "progress/lose_page.h"

#include <string>

namespace fps {

class Image;
class Text;

class EndLoseMenu : public Component, public LosePage {
public:
    EndLoseMenu();

    Ref<Text> PassedTimeText;
    Ref<GameObject> PassedTimeObj;
    float FinishedTime = 0;
    int MinuteFinished = 0;
    int SecondsFinished = 0;
    int PlayerLevelNumber = 0;
    float PlayerLevelXPNumber = 0;
    Ref<Text> PlayerLevelText;
    Ref<GameObject> PlayerLevelBar;
    Ref<GameObject> EndCanvas;
    Ref<GameObject> LoseCanvas;
    Ref<GameObject> MainControllerCanvas;
    Ref<GameObject> MainPostPro;
    Ref<GameObject> PausePostPro;
    Ref<GameObject> FifthLevelDronePostPro;
    Ref<Text> RemainHearts;
    Ref<GameObject> LoadingScreen;
    bool FirstLevelNew = false;
    bool SecondLevel = false;
    bool ThirdLevel = false;
    bool FourthLevel = false;
    bool FifthLevel = false;
    bool ZombieLevel = false;
    bool IsDrone = false;
    bool IsMain = false;
    Ref<GameObject> FifthLevelFriend;
    float Player_Health = 100;
    float Max_Player_Health = 100;
    float Player_Shield = 100;
    float Max_Player_Shield = 100;
    Ref<GameObject> BloodScreen;
    Ref<GameObject> HealthBarObj;
    Ref<Image> HealthBarImage;
    Ref<Text> Health_Text;
    Ref<Image> ShieldBarImage;
    float BloodScreenHitReduceAmount = 100;
    float BloodScreenHitReduceAmount2 = 1;
    float BloodScreenMaxAlpha = 1;
    int FirstAidNumber = 0;
    bool FirstAidInUse = false;
    Ref<GameObject> ResumeChancePage;
    int GainedCoins = 0;  // the coins the zombie run paid (score page)
    // ---- zombie-run score page and the pause menu's give-up route ----
    Ref<GameObject> ZombieSceneManagerObj;
    Ref<GameObject> EndWinButtons;
    Ref<GameObject> EndLoseButtons;
    Ref<Text> EndWaveNemberText;
    Ref<Text> EndCoinsGainedText;
    Ref<Text> GainedXpText;
    int GainedXP = 0;
    Ref<GameObject> PauseMenuPage;
    Ref<GameObject> PauseMenuMainButtons;
    Ref<GameObject> PauseMenuGetScoresAsKPage;
    bool FirstLevelNewMissionFinishedStealth = true;
    bool ThirdLevelMissionFinishedStealth = true;

    // ---- zombie mode: first aid and the resume chance ----------------------------------------
    // A fall with an extra life left puts the weapon away, shows the kit, ignores zombie and drone
    // hits for 10.5 s and clears the overlay; with none left the resume-chance page opens.
    static constexpr float kFirstAidKitDelay = 1.5f;    // fall to kit out, weapon away
    static constexpr float kFirstAidFastFadeDelay = 3;  // kit out to the fastest fade
    static constexpr float kFirstAidFinishDelay = 9;    // kit out to back in play
    Ref<GameObject> FirstAidObj;
    Ref<GameObject> ZombieShopManagerObj;
    Ref<GameObject> PlayerRifle1;
    Ref<GameObject> PlayerRifle3;
    Ref<GameObject> PlayerSniperRifle;
    Ref<GameObject> PlayerPistol1;
    Ref<GameObject> PlayerPistol3;
    Ref<GameObject> PlayerSMG;
    Ref<GameObject> PlayerShotgun;
    Ref<GameObject> PlayerGrenade;
    Ref<GameObject> PlayerGrenadeLauncher;
    Ref<GameObject> PlayerCrossbow;
    Ref<GameObject> MachineGunObj;
    Ref<GameObject> MachineGunTriggerObj;
    Ref<GameObject> GunUpgradeManagerObj;
    Ref<GameObject> GunChangeButton;
    std::string LastUsedGun;
    // A setting, never a scene value: not registered, so it reaches no file or dump.
    SecretText InterstitialVideoAD_ZoneID;
    std::string _responseId;

    void awake() override;
    void on_enable() override;
    void fixed_update() override;

    // The lose page is up while LoseCanvas is on screen (from the lose rule to a revive).
    bool lose_page_up() const override;

    // ---- buttons and calls from other components ---------------------------------------------
    void SpentHeart();
    void ResumeGameRewardAD();
    void RestartMission();
    void MainMenuButton();
    void LoadLevel(int SceneIndex);
    void ShieldDamage();
    void Calu_Health();
    void Health_Bar(float MyHealth);
    void RequestInterstitialVideoADRestartLevel();
    void ShowInterstitialVideoADRestartLevel();
    Routine LoadAsynchronously(int SceneIndex);

    // ---- zombie mode: first aid's timed steps -----------------------------------------------
    // Hides the gun post's trigger, its take button and the weapon-switch button, then after
    // kFirstAidKitDelay shows the kit, uses up the extra life and puts the weapon away.
    Routine FirstAidStartUseDelay();
    // The fastest fade of the overlay, kFirstAidFastFadeDelay after the kit came out.
    Routine FirstAidUsingDelay();
    // Back in play kFirstAidFinishDelay after the kit came out: hits count again, the overlay is
    // clear and the weapon, the trigger and the switch button are back.
    Routine FirstAidUseFinishDelay();

    // ---- zombie-run score page ----
    // Ends the run: pays coins and experience for the waves completed, keeps the wave record
    // and adds the run's kills to the lifetime counters. The store is saved before it returns.
    void GetScores();
    void PauseMenuGetScoresAsKPageOpen();
    void PauseMenuGetScoresAsKPageClose();
    void PauseMenuGetScores();

    static void reflect(TypeBuilder<EndLoseMenu>& t);

    // What differs between the levels; one row per level flag.
    struct LevelRow {
        bool EndLoseMenu::*flag;
        int build_index;
        const char* start_value;        // "LevelStart"; null: no event
        const char* lost_value;         // "LevelLost"
        const char* heart_spent_value;  // "HeartSpent"
        // "RestartLevel" per outcome, in AdOutcome order; null: no event.
        const char* restart_values[5];
    };
    // The row of the flag that is set, or null.
    const LevelRow* level_row() const;

private:
    Image* blood_image() const;
    void lose_sequence();
    void paint_health();
    void fade_blood_overlay(Image& blood);
    void revive();
    void continue_restart(AdOutcome outcome);

    // ---- zombie mode: first aid and the resume chance ----------------------------------------
    void zombie_down_test();
    void start_first_aid();
    void leave_gun_post();
    void open_resume_chance_page();
    void zombie_revive_steps();
    void allow_aim(bool can_aim);
    GameObject* weapon_named(const std::string& name) const;

    InterstitialAdFlow restart_flow_;
    bool first_enable_done_ = false;
};

}  // namespace fps
