#pragma once
// The loader of level four's second cinematic (build index 7). After 82.5 s of scaled time, and on
// every Skip, it passes through the story interstitial before it loads level four (build index 8).

#include "platform/core/core.h"
#include "platform/services/secret_text.h"
#include "progress/cinematic_scene_loader.h"

#include <string>

namespace fps {

class FourthLevelCinematicLoadLevelPartTwo : public Component {
public:
    FourthLevelCinematicLoadLevelPartTwo();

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
    void RequestInterstitialVideoADFourthLevel();
    void ShowInterstitialVideoADFourthLevel();

    const CinematicSceneLoader& loader() const { return loader_; }

    static void reflect(TypeBuilder<FourthLevelCinematicLoadLevelPartTwo>& t);

private:
    CinematicSceneLoader loader_;
};

}  // namespace fps
