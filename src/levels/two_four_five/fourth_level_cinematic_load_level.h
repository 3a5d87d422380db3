#pragma once
// The loader of level four's first cinematic (build index 6). After 131 s of scaled time, and on
// every Skip, it loads the second cinematic (build index 7) at once and sends the cinematic's event;
// it never asks for an ad.

#include "platform/core/core.h"
#include "progress/cinematic_scene_loader.h"

namespace fps {

class FourthLevelCinematicLoadLevel : public Component {
public:
    FourthLevelCinematicLoadLevel();

    Ref<GameObject> LoadingScreen;

    void start() override;

    Routine Wait();
    void SkipCinematic();
    void LoadLevel(int SceneIndex);
    Routine LoadAsynchronously(int SceneIndex);

    const CinematicSceneLoader& loader() const { return loader_; }

    static void reflect(TypeBuilder<FourthLevelCinematicLoadLevel>& t);

private:
    CinematicSceneLoader loader_;
};

}  // namespace fps
