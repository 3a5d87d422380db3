#pragma once
// The loader of level one's opening cinematic (build index 1). After 146.5 s of scaled time it
// passes through the story interstitial and then loads level one (build index 2); Skip loads level
// one at once, with no ad and no event. The scene's animation may also start a chain that halts
// and restarts the trucks and the jeep and sends the bot soldiers away (Wait2).

#include "platform/core/core.h"
#include "platform/services/secret_text.h"
#include "progress/cinematic_scene_loader.h"

#include <string>

namespace fps {

class FirstLevelCinematicLoadLevel : public Component {
public:
    static constexpr float kWait2Seconds = 45.0f;
    static constexpr float kWait3Seconds = 10.5f;
    static constexpr float kWait4Seconds = 12.5f;

    FirstLevelCinematicLoadLevel();

    Ref<GameObject> LoadingScreen;
    // A setting, never a scene value: not registered, so it reaches no file or dump.
    SecretText InterstitialVideoAD_ZoneID;
    std::string _responseId;
    Ref<GameObject> Truck1, Truck2, Jeep;
    Ref<GameObject> BotSoldier1, BotSoldier2, BotSoldier3, BotSoldier4;

    void awake() override;
    void start() override;

    Routine Wait();
    void SkipCinematic();
    void LoadLevel(int SceneIndex);
    Routine LoadAsynchronously(int SceneIndex);
    void RequestInterstitialVideoADFirstLevel();
    void ShowInterstitialVideoADFirstLevel();
    // Started by the cinematic's animation event only.
    Routine Wait2();
    Routine Wait3();
    Routine Wait4();

    const CinematicSceneLoader& loader() const { return loader_; }

    static void reflect(TypeBuilder<FirstLevelCinematicLoadLevel>& t);

private:
    void set_vehicle_speeds(float speed);

    CinematicSceneLoader loader_;
};

}  // namespace fps
