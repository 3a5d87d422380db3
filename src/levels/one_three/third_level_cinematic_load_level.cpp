/*
 * Hands waiting, skipping and loading to a shared CinematicSceneLoader; loader_ comes back through
 * LoadLevel, which runs the load as a routine of this component.
 */
#include "levels/one_three/third_level_cinematic_load_level.h"

namespace fps {

// The two null pointers and the absent ad callbacks leave this cinematic without an interstitial.
// The lambda holds this, so the component must stay at its address.
ThirdLevelCinematicLoadLevel::ThirdLevelCinematicLoadLevel()
    : loader_(*this, CinematicMember::ThirdLevel, LoadingScreen, nullptr, nullptr,
              {.load_level = [this](int index) { LoadLevel(index); }}) {}

void ThirdLevelCinematicLoadLevel::start() {
    start_routine(Wait());
}

Routine ThirdLevelCinematicLoadLevel::Wait() {
    return loader_.wait();
}

void ThirdLevelCinematicLoadLevel::SkipCinematic() {
    loader_.skip();
}

void ThirdLevelCinematicLoadLevel::LoadLevel(int SceneIndex) {
    start_routine(LoadAsynchronously(SceneIndex));
}

Routine ThirdLevelCinematicLoadLevel::LoadAsynchronously(int SceneIndex) {
    return loader_.load_asynchronously(SceneIndex);
}

void ThirdLevelCinematicLoadLevel::reflect(TypeBuilder<ThirdLevelCinematicLoadLevel>& t) {
    reflect_cinematic_loader(t);
}
FPS_REGISTER_COMPONENT(ThirdLevelCinematicLoadLevel)

}  // namespace fps
