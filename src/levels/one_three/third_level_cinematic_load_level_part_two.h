#pragma once
// The loader of a second cinematic of level three, handing over to level four's first cinematic
// (build index 6). After 46 s of scaled time, and on every Skip, it passes through the story
// interstitial before the load. No scene of the build carries it: the cinematic before level three
// hands over to level three with its own loader.

#include "platform/core/core.h"
#include "platform/services/secret_text.h"
#include "progress/cinematic_scene_loader.h"

#include <string>

namespace fps {

class ThirdLevelCinematicLoadLevelPartTwo : public Component {
public:
    ThirdLevelCinematicLoadLevelPartTwo();

    Ref<GameObject> LoadingScreen;
    // A setting, never a scene value: not registered, so it reaches no file or dump.
    SecretText InterstitialVideoAD_ZoneID;
    std::string _responseId;

    void awake() override;
    void start() override;

    Routine Wait();
    void SkipCinematic();
    void LoadLevel(int SceneIndex);
    Routine LoadAsynchronously(int SceneIndex);
    void RequestInterstitialVideoADThirdLevel();
    void ShowInterstitialVideoADThirdLevel();

    const CinematicSceneLoader& loader() const { return loader_; }

    static void reflect(TypeBuilder<ThirdLevelCinematicLoadLevelPartTwo>& t);

private:
    CinematicSceneLoader loader_;
};

}  // namespace fps
