/*
 * Hands a cinematic's start, skip and loading over to a shared loader object. The loader is given
 * a callback into LoadLevel, so the component itself starts the routine that loads the scene.
 */
#include "levels/two_four_five/fourth_level_cinematic_load_level.h"

namespace fps {

// loader_ is declared after LoadingScreen in the class, so the reference it is given already
// exists.
FourthLevelCinematicLoadLevel::FourthLevelCinematicLoadLevel()
    : loader_(*this, CinematicMember::FourthLevel, LoadingScreen, nullptr, nullptr,
              {.load_level = [this](int index) { LoadLevel(index); }}) {}

void FourthLevelCinematicLoadLevel::start() {
    start_routine(Wait());
}

Routine FourthLevelCinematicLoadLevel::Wait() {
    return loader_.wait();
}

void FourthLevelCinematicLoadLevel::SkipCinematic() {
    loader_.skip();
}

void FourthLevelCinematicLoadLevel::LoadLevel(int SceneIndex) {
    start_routine(LoadAsynchronously(SceneIndex));
}

Routine FourthLevelCinematicLoadLevel::LoadAsynchronously(int SceneIndex) {
    return loader_.load_asynchronously(SceneIndex);
}

void FourthLevelCinematicLoadLevel::reflect(TypeBuilder<FourthLevelCinematicLoadLevel>& t) {
    reflect_cinematic_loader(t);
}
FPS_REGISTER_COMPONENT(FourthLevelCinematicLoadLevel)

}  // namespace fps
