#pragma once
// The loader of the cinematic before level three (build index 4). After 100 s of scaled time, and
// on every Skip, it loads level three (build index 5) at once and sends the cinematic's event.

#include "platform/core/core.h"
#include "progress/cinematic_scene_loader.h"

namespace fps {

class ThirdLevelCinematicLoadLevel : public Component {
public:
    ThirdLevelCinematicLoadLevel();

    Ref<GameObject> LoadingScreen;

    void start() override;

    Routine Wait();
    void SkipCinematic();
    void LoadLevel(int SceneIndex);
    Routine LoadAsynchronously(int SceneIndex);

    const CinematicSceneLoader& loader() const { return loader_; }

    static void reflect(TypeBuilder<ThirdLevelCinematicLoadLevel>& t);

private:
    CinematicSceneLoader loader_;
};

}  // namespace fps
