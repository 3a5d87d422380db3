#pragma once
// Level two's player vitals (on the object tagged "PlayerTankHealth", where enemy shells and
// bullets find it): the tank's health, the level clock, the experience badge and the hearts on its
// pages, and its own lose page with the revive by a heart or a rewarded ad, the restart through
// the interstitial ad flow and the way back to the main menu.
//
// At its start it switches on the tank the garage chose (tank_choice.h, every model whose key
// reads "On", the last one winning the orbit camera and the mini-map), routes the tank package's
// engine sounds to the sound-effects group and sends "LevelStart". Each fixed step paints the
// pages, opens the lose page at health 0 or less (time stops, so once per loss) and holds the
// health at 100 at most. The bar's scale follows `Calu_Health`, which the first hit starts.

#include "platform/audio/audio.h"
#include "platform/core/core.h"
#include "platform/services/secret_text.h"
#include "progress/interstitial_ad_flow.h"
#include "progress/lose_page.h"
#include "progress/tank_health_source.h"
#include "progress/tank_resumable.h"

#include <string>

namespace fps {

class Image;
class Text;

class PlayerTankHealth : public Component, public TankHealthSource, public TankResumable, public LosePage {
public:
    static constexpr int kLevelBuildIndex = 3;
    static constexpr int kMainMenuBuildIndex = 0;
    static constexpr float kReviveHealth = 70;

    PlayerTankHealth();

    float Tank_Health = 100;
    float Max_Tank_Health = 100;
    Ref<GameObject> HealthBarObj;
    Ref<Image> HealthBarImage;
    Ref<Text> Health_Text;
    Ref<GameObject> EndCanvas;
    Ref<GameObject> LoseCanvas;
    Ref<GameObject> MainControllerCanvas;
    Ref<GameObject> MainPostPro;
    Ref<GameObject> PausePostPro;
    Ref<Text> RemainHearts;
    Ref<Text> PassedTimeText;
    Ref<GameObject> PassedTimeObj;
    float FinishedTime = 0;
    int MinuteFinished = 0;
    int SecondsFinished = 0;
    int PlayerLevelNumber = 0;
    float PlayerLevelXPNumber = 0;
    Ref<Text> PlayerLevelText;
    Ref<GameObject> PlayerLevelBar;
    Ref<GameObject> LoadingScreen;
    Ref<GameObject> MainCamera;  // carries the tank package's orbit camera
    Ref<GameObject> AbramsBF3Tank;
    Ref<GameObject> MerkavaTank;
    Ref<GameObject> T54Tank;
    Ref<GameObject> T90Tank;
    Ref<GameObject> CubeTriggerCinematic;
    Ref<GameObject> AbramsBF3TankCinematic;
    Ref<GameObject> MerkavaTankCinematic;
    Ref<GameObject> T54TankCinematic;
    Ref<GameObject> T90TankCinematic;
    Ref<GameObject> AbramsBF3TankMiniGun;
    Ref<GameObject> MerkavaTankMiniGun;
    Ref<GameObject> T54TankMiniGun;
    Ref<GameObject> T90TankMiniGun;
    Ref<GameObject> MiniMap;  // carries the radar mini-map
    AudioMixerGroupRef AudioMixer_SFX;
    // A setting, never a scene value: not registered, so it reaches no file or dump.
    SecretText InterstitialVideoAD_ZoneID;
    std::string _responseId;

    float tank_health() const override { return Tank_Health; }
    void resume_after_reward_ad() override { TankResumeGameRewardAD(); }
    // Up while LoseCanvas is on screen.
    bool lose_page_up() const override;

    void awake() override;
    void start() override;
    void fixed_update() override;

    // The lose page goes away, the driving controls and the play look come back, the tank gets 70
    // health and time runs again at its normal pace. No heart is spent and no event is sent.
    void TankResumeGameRewardAD();
    // The same for one heart, with "HeartSpent"; nothing without a heart left.
    void SpentHeart();
    // Level two again, through the interstitial ad flow.
    void RestartMissionButton();
    // Build index 0 at once, without an ad or an event.
    void MainMenuButton();
    // A build index of the table at once; one outside it is refused with a warning.
    void LoadLevel(int SceneIndex);
    Routine LoadAsynchronously(int SceneIndex);
    void Calu_Health();
    // The bar's scale becomes (MyHealth, 1, its depth).
    void Health_Bar(float MyHealth);
    void RequestInterstitialVideoADSecondLevelRestart();
    void ShowInterstitialVideoADSecondLevelRestart();

    static void reflect(TypeBuilder<PlayerTankHealth>& t);

private:
    void choose_tank();
    void route_engine_sounds();
    void lose_page();
    void revive();
    void continue_restart(AdOutcome outcome);

    InterstitialAdFlow restart_flow_;
};

}  // namespace fps
