/*
 * Runs a cinematic's timing, skipping, loading and interstitial ad through a shared loader object.
 * Calls can pass both ways: the methods forward to the loader, and the loader is given callbacks
 * that lead back to LoadLevel and the ad methods.
 */
#include "levels/two_four_five/fourth_level_cinematic_load_level_part_two.h"

namespace fps {

// The zone is passed by address because awake fills it only after construction; a copy taken here
// would miss that value.
FourthLevelCinematicLoadLevelPartTwo::FourthLevelCinematicLoadLevelPartTwo()
    : loader_(*this, CinematicMember::FourthLevelPartTwo, LoadingScreen, &InterstitialVideoAD_ZoneID,
              &_responseId,
              {.load_level = [this](int index) { LoadLevel(index); },
               .request_ad = [this] { RequestInterstitialVideoADFourthLevel(); },
               .show_ad = [this] { ShowInterstitialVideoADFourthLevel(); }}) {}

// Awake comes before start, so the zone is set before Wait is started.
void FourthLevelCinematicLoadLevelPartTwo::awake() {
    InterstitialVideoAD_ZoneID = story_interstitial_zone();
}

void FourthLevelCinematicLoadLevelPartTwo::start() {
    start_routine(Wait());
}

Routine FourthLevelCinematicLoadLevelPartTwo::Wait() {
    return loader_.wait();
}

void FourthLevelCinematicLoadLevelPartTwo::SkipCinematic() {
    loader_.skip();
}

void FourthLevelCinematicLoadLevelPartTwo::LoadLevel(int SceneIndex) {
    start_routine(LoadAsynchronously(SceneIndex));
}

Routine FourthLevelCinematicLoadLevelPartTwo::LoadAsynchronously(int SceneIndex) {
    return loader_.load_asynchronously(SceneIndex);
}

void FourthLevelCinematicLoadLevelPartTwo::RequestInterstitialVideoADFourthLevel() {
    loader_.request_ad();
}

void FourthLevelCinematicLoadLevelPartTwo::ShowInterstitialVideoADFourthLevel() {
    loader_.show_ad();
}

void FourthLevelCinematicLoadLevelPartTwo::reflect(TypeBuilder<FourthLevelCinematicLoadLevelPartTwo>& t) {
    reflect_cinematic_loader(t);
    FPS_FIELD(t, _responseId);
    FPS_METHOD(t, RequestInterstitialVideoADFourthLevel);
    FPS_METHOD(t, ShowInterstitialVideoADFourthLevel);
}
FPS_REGISTER_COMPONENT(FourthLevelCinematicLoadLevelPartTwo)

}  // namespace fps
