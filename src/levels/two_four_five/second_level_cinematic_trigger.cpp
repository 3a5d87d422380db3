/*
 * Holds the cinematic back until the player's tank is in the zone and no enemy tank is alive. Each
 * stay call reads the counter: while tanks live it shows the hint to destroy them, otherwise it
 * starts the fade and closes the gate `Cinematic_Can_play`. After the fade a routine swaps the
 * playing objects for the cinematic's and enables the director, whose own timeline takes over.
 */
#include "levels/two_four_five/second_level_cinematic_trigger.h"

#include "levels/two_four_five/alive_tanks_number.h"
#include "levels/two_four_five/second_level_cinematic.h"
#include "levels/two_four_five/tags.h"
#include "platform/core/missing_ref.h"
#include "platform/physics/physics.h"
#include "progress/progress_display.h"

#include <span>

namespace fps {

namespace {

using Self = SecondLevelCinematicTrigger;

// A row of this trigger's tables. The member pointer belongs to this class, so the type cannot be
// shared with the director's tables.
struct Switch {
    Ref<GameObject> Self::*object;
    const char* field;
    bool on;
};

// `Fader2` goes off again once the fade time has passed; `Fader1` is not switched again here.
constexpr Switch kFade[] = {
    {&Self::Fader1, "Fader1", true},
    {&Self::Fader2, "Fader2", true},
    {&Self::MainCanvasController, "MainCanvasController", false},
    {&Self::TextDestroyAllTanks, "TextDestroyAllTanks", false},
};

// Before and after the director is switched on.
constexpr Switch kCinematic[] = {
    {&Self::Fader2, "Fader2", false},
    {&Self::ShotLists, "ShotLists", true},
    {&Self::TankCinematic, "TankCinematic", true},
    {&Self::MainCamera_Camera, "MainCamera_Camera", false},
    {&Self::MainCamera, "MainCamera", false},
    {&Self::Cinematic_Camera, "Cinematic_Camera", true},
    {&Self::MainTank, "MainTank", false},
};
constexpr Switch kCinematicAfter[] = {
    {&Self::Drone, "Drone", true},
    {&Self::Audios, "Audios", true},
    {&Self::MainPostPro, "MainPostPro", true},
    {&Self::TankAimPostPro, "TankAimPostPro", false},
};

void apply(Self& self, std::span<const Switch> table) {
    for (const Switch& s : table)
        if (GameObject* o = get_or_report(self, self.*s.object, s.field, "the cinematic does not switch it"))
            o->set_active(s.on);
}

}  // namespace

// Overwrites whatever value the scene holds for this registered field, so the gate is open at each
// load.
void SecondLevelCinematicTrigger::awake() {
    Cinematic_Can_play = true;
}

// Works on stay and not on enter, because the last enemy tank may die while the player already
// waits inside. The returns before the fade leave the gate open, so the next call tries again.
void SecondLevelCinematicTrigger::on_trigger_stay(Collider& other) {
    if (!other.game_object().compare_tag(tags::PlayerTank) || !Cinematic_Can_play) return;
    GameObject* holder = get_or_report(*this, EnemyAliveTanksManager, "EnemyAliveTanksManager",
                                       "the cinematic cannot tell whether a tank lives");
    if (!holder) return;
    auto* counter = holder->get_component<AliveTanksNumber>();
    if (!counter) {
        report_missing_component(*this, "EnemyAliveTanksManager", *holder, "AliveTanksNumber",
                                 "the cinematic cannot tell whether a tank lives");
        return;
    }
    // With 1 tank alive the hint is shown and nothing starts; at 0 the same call goes on to the
    // fade.
    if (counter->AliveTanks > 0) {
        set_active_if_set(TextDestroyAllTanks, true);
        return;
    }
    apply(*this, kFade);
    start_routine(StartCinematic());
    // Stay calls can keep coming during the fade. Without this each of them would start another
    // `StartCinematic`.
    Cinematic_Can_play = false;
}

// Hides the hint whether or not the gate is still open. Without it, a player who leaves while
// tanks live would keep the text on screen.
void SecondLevelCinematicTrigger::on_trigger_exit(Collider& other) {
    if (other.game_object().compare_tag(tags::PlayerTank)) set_active_if_set(TextDestroyAllTanks, false);
}

Routine SecondLevelCinematicTrigger::StartCinematic() {
    co_await wait_seconds(kFadeTime);
    apply(*this, kCinematic);
    if (GameObject* o =
            get_or_report(*this, CinematicManager, "CinematicManager", "the cinematic never plays")) {
        if (auto* director = o->get_component<SecondLevelCinematic>())
            director->set_enabled(true);
        else
            report_missing_component(*this, "CinematicManager", *o, "SecondLevelCinematic",
                                     "the cinematic never plays");
    }
    // Runs even when the director was not found, so the drone, the sounds and the look still
    // change.
    apply(*this, kCinematicAfter);
}

void SecondLevelCinematicTrigger::reflect(TypeBuilder<SecondLevelCinematicTrigger>& t) {
    FPS_FIELD(t, ShotLists);
    FPS_FIELD(t, Cinematic_Camera);
    FPS_FIELD(t, MainCamera);
    FPS_FIELD(t, MainCamera_Camera);
    FPS_FIELD(t, TankCinematic);
    FPS_FIELD(t, MainTank);
    FPS_FIELD(t, CinematicManager);
    FPS_FIELD(t, CinematicCamera);
    FPS_FIELD(t, Fader1);
    FPS_FIELD(t, Fader2);
    FPS_FIELD(t, EnemyAliveTanksManager);
    FPS_FIELD(t, TextDestroyAllTanks);
    FPS_FIELD(t, MainCanvasController);
    FPS_FIELD(t, CinematicSoldier1);
    FPS_FIELD(t, CinematicSoldier2);
    FPS_FIELD(t, Drone);
    FPS_FIELD(t, Audios);
    FPS_FIELD(t, Cinematic_Can_play);
    FPS_FIELD(t, MainPostPro);
    FPS_FIELD(t, TankAimPostPro);
}
FPS_REGISTER_COMPONENT(SecondLevelCinematicTrigger)

}  // namespace fps
