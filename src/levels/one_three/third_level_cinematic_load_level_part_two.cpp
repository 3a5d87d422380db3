/*
 * Runs the same wait, skip and load as the cinematic before level three, with an interstitial put
 * in between. The work is done by loader_, which calls back into this component to request the ad,
 * to show it and to load; the public methods in turn pass straight on to loader_. awake supplies
 * the ad zone before start launches the wait.
 */
#include "levels/one_three/third_level_cinematic_load_level_part_two.h"

namespace fps {

// Zone and response id go in as pointers: the zone is still unset here, and what awake stores
// later is seen through the same address.
ThirdLevelCinematicLoadLevelPartTwo::ThirdLevelCinematicLoadLevelPartTwo()
    : loader_(*this, CinematicMember::ThirdLevelPartTwo, LoadingScreen, &InterstitialVideoAD_ZoneID,
              &_responseId,
              {.load_level = [this](int index) { LoadLevel(index); },
               .request_ad = [this] { RequestInterstitialVideoADThirdLevel(); },
               .show_ad = [this] { ShowInterstitialVideoADThirdLevel(); }}) {}

void ThirdLevelCinematicLoadLevelPartTwo::awake() {
    InterstitialVideoAD_ZoneID = story_interstitial_zone();
}

void ThirdLevelCinematicLoadLevelPartTwo::start() {
    start_routine(Wait());
}

Routine ThirdLevelCinematicLoadLevelPartTwo::Wait() {
    return loader_.wait();
}

void ThirdLevelCinematicLoadLevelPartTwo::SkipCinematic() {
    loader_.skip();
}

void ThirdLevelCinematicLoadLevelPartTwo::LoadLevel(int SceneIndex) {
    start_routine(LoadAsynchronously(SceneIndex));
}

Routine ThirdLevelCinematicLoadLevelPartTwo::LoadAsynchronously(int SceneIndex) {
    return loader_.load_asynchronously(SceneIndex);
}

void ThirdLevelCinematicLoadLevelPartTwo::RequestInterstitialVideoADThirdLevel() {
    loader_.request_ad();
}

void ThirdLevelCinematicLoadLevelPartTwo::ShowInterstitialVideoADThirdLevel() {
    loader_.show_ad();
}

void ThirdLevelCinematicLoadLevelPartTwo::reflect(TypeBuilder<ThirdLevelCinematicLoadLevelPartTwo>& t) {
    reflect_cinematic_loader(t);
    FPS_FIELD(t, _responseId);
    FPS_METHOD(t, RequestInterstitialVideoADThirdLevel);
    FPS_METHOD(t, ShowInterstitialVideoADThirdLevel);
}
FPS_REGISTER_COMPONENT(ThirdLevelCinematicLoadLevelPartTwo)

}  // namespace fps
