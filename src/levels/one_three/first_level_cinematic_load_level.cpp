/*
 * Ties level one's cinematic to the shared loader and runs a separate timed chain over the scene's
 * vehicles and soldiers. Calls go both ways: the component's methods forward to loader_, and
 * loader_ calls back through the three functions given to it in the constructor. The chain Wait2,
 * Wait3, Wait4 does not touch the loader; each routine starts the next as its last step.
 */
#include "levels/one_three/first_level_cinematic_load_level.h"

#include "platform/animation/animator.h"
#include "platform/core/missing_ref.h"

namespace fps {

// The callbacks capture this, and the loader receives the addresses of two fields, so the
// component must stay at one place in memory while the loader is in use. The zone goes in by
// address because awake fills it only after construction.
FirstLevelCinematicLoadLevel::FirstLevelCinematicLoadLevel()
    : loader_(*this, CinematicMember::FirstLevel, LoadingScreen, &InterstitialVideoAD_ZoneID, &_responseId,
              {.load_level = [this](int index) { LoadLevel(index); },
               .request_ad = [this] { RequestInterstitialVideoADFirstLevel(); },
               .show_ad = [this] { ShowInterstitialVideoADFirstLevel(); }}) {}

void FirstLevelCinematicLoadLevel::awake() {
    InterstitialVideoAD_ZoneID = story_interstitial_zone();
}

// The zone is already stored by awake when the loader's wait begins here.
void FirstLevelCinematicLoadLevel::start() {
    start_routine(Wait());
}

Routine FirstLevelCinematicLoadLevel::Wait() {
    return loader_.wait();
}

void FirstLevelCinematicLoadLevel::SkipCinematic() {
    loader_.skip();
}

// LoadAsynchronously only makes the routine; start_routine is what sets it going on this
// component.
void FirstLevelCinematicLoadLevel::LoadLevel(int SceneIndex) {
    start_routine(LoadAsynchronously(SceneIndex));
}

Routine FirstLevelCinematicLoadLevel::LoadAsynchronously(int SceneIndex) {
    return loader_.load_asynchronously(SceneIndex);
}

void FirstLevelCinematicLoadLevel::RequestInterstitialVideoADFirstLevel() {
    loader_.request_ad();
}

void FirstLevelCinematicLoadLevel::ShowInterstitialVideoADFirstLevel() {
    loader_.show_ad();
}

// Counted from the start of this routine, the vehicles halt at 45 s, move again at 55.5 s, and
// halt for good at 68 s, when the soldiers go too.
Routine FirstLevelCinematicLoadLevel::Wait2() {
    co_await wait_seconds(kWait2Seconds);
    set_vehicle_speeds(0);
    start_routine(Wait3());
}

Routine FirstLevelCinematicLoadLevel::Wait3() {
    co_await wait_seconds(kWait3Seconds);
    set_vehicle_speeds(1);
    start_routine(Wait4());
}

Routine FirstLevelCinematicLoadLevel::Wait4() {
    co_await wait_seconds(kWait4Seconds);
    set_vehicle_speeds(0);
    // Each reference is paired with its field name so that a missing soldier is reported by name
    // and the others are still switched off.
    const struct {
        const Ref<GameObject>& soldier;
        const char* field;
    } soldiers[] = {{BotSoldier1, "BotSoldier1"},
                    {BotSoldier2, "BotSoldier2"},
                    {BotSoldier3, "BotSoldier3"},
                    {BotSoldier4, "BotSoldier4"}};
    for (const auto& s : soldiers)
        if (GameObject* o = get_or_report(*this, s.soldier, s.field, "that soldier stays"))
            o->set_active(false);
}

// Speed 0 holds each animator at its current pose and 1 resumes normal playback from there. A
// vehicle that is missing or has no animator is reported and skipped, without holding up the rest.
void FirstLevelCinematicLoadLevel::set_vehicle_speeds(float speed) {
    const struct {
        const Ref<GameObject>& vehicle;
        const char* field;
    } vehicles[] = {{Truck1, "Truck1"}, {Truck2, "Truck2"}, {Jeep, "Jeep"}};
    for (const auto& v : vehicles) {
        GameObject* o = get_or_report(*this, v.vehicle, v.field, "that vehicle keeps its pace");
        if (!o) continue;
        if (Animator* animator = o->get_component<Animator>())
            animator->set_speed(speed);
        else
            report_missing_component(*this, v.field, *o, "Animator", "that vehicle keeps its pace");
    }
}

void FirstLevelCinematicLoadLevel::reflect(TypeBuilder<FirstLevelCinematicLoadLevel>& t) {
    reflect_cinematic_loader(t);
    FPS_FIELD(t, _responseId);
    FPS_FIELD(t, Truck1);
    FPS_FIELD(t, Truck2);
    FPS_FIELD(t, Jeep);
    FPS_FIELD(t, BotSoldier1);
    FPS_FIELD(t, BotSoldier2);
    FPS_FIELD(t, BotSoldier3);
    FPS_FIELD(t, BotSoldier4);
    FPS_METHOD(t, RequestInterstitialVideoADFirstLevel);
    FPS_METHOD(t, ShowInterstitialVideoADFirstLevel);
    FPS_ROUTINE(t, Wait2);
    FPS_ROUTINE(t, Wait3);
    FPS_ROUTINE(t, Wait4);
}
FPS_REGISTER_COMPONENT(FirstLevelCinematicLoadLevel)

}  // namespace fps
