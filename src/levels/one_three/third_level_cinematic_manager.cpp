/*
 * Runs the hostage scene as a chain of timed routines steered by flags. on_trigger_stay starts the
 * first cinematic and Wait; Wait gives the view back and sets CanHostageLook, on which update
 * keeps turning the player. The shot arrives from outside through trigger_die_cinematic_enemy, and
 * update answers it with the second cinematic, Wait3 and Wait4. The switch tables hold what goes
 * on or off at each change, and each handover applies them in two halves around the player's view.
 */
#include "levels/one_three/third_level_cinematic_manager.h"

#include "combat/tags.h"
#include "levels/one_three/third_level_switches.h"
#include "platform/data/content_check.h"
#include "platform/physics/physics.h"
#include "progress/progress_display.h"
#include "progress/tags.h"

#include <array>

namespace fps {

using T = ThirdLevelCinematicManager;

namespace {

// EnemyCinematic and WomanHostageCinematic come on here and are missing from both first-end
// tables, so captor and hostage stay in place for the shot.
const std::array kFirstStarts{
    FPS_SWITCH(T, GirlSurviveCinematicShotLists, true),
    FPS_SWITCH(T, PlayerCinematic, true),
    FPS_SWITCH(T, EnemyCinematic, true),
    FPS_SWITCH(T, WomanHostageCinematic, true),
    FPS_SWITCH(T, CinematicCamera, true),
    FPS_SWITCH(T, ControllerCanvas, false),
    FPS_SWITCH(T, BlackScreen1Canvas, true),
};

// Around the player's view coming back on.
const std::array kFirstEndsBefore{
    FPS_SWITCH(T, GirlSurviveCinematicShotLists, false),
    FPS_SWITCH(T, CinematicCamera, false),
};
// BlackScreen2Canvas takes over from BlackScreen1Canvas to cover the move to kHoldPlace until
// Wait2 removes it.
const std::array kFirstEndsAfter{
    FPS_SWITCH(T, PlayerCinematic, false),    FPS_SWITCH(T, ControllerCanvas, true),
    FPS_SWITCH(T, CanvasTrackPad, false),     FPS_SWITCH(T, CanvasJoystick, false),
    FPS_SWITCH(T, BlackScreen1Canvas, false), FPS_SWITCH(T, BlackScreen2Canvas, true),
};

const std::array kSecondStarts{
    FPS_SWITCH(T, GirlSurviveCinematicShotLists2, true),
    FPS_SWITCH(T, BlackScreen1Canvas, true),
    FPS_SWITCH(T, CinematicCamera, true),
    FPS_SWITCH(T, ControllerCanvas, false),
    FPS_SWITCH(T, PlayerCinematic, true),
};

const std::array kSecondEndsBefore{
    FPS_SWITCH(T, GirlSurviveCinematicShotLists2, false),
    FPS_SWITCH(T, CinematicCamera, false),
};
// Gives back the pad and stick that kFirstEndsAfter took away. The hostage is not listed and stays
// in the scene.
const std::array kSecondEndsAfter{
    FPS_SWITCH(T, PlayerCinematic, false), FPS_SWITCH(T, EnemyCinematic, false),
    FPS_SWITCH(T, ControllerCanvas, true), FPS_SWITCH(T, CanvasTrackPad, true),
    FPS_SWITCH(T, CanvasJoystick, true),   FPS_SWITCH(T, BlackScreen1Canvas, false),
};

}  // namespace

// Overwrites whatever the scene stored in these four flags; HostageFree is left as it is.
void ThirdLevelCinematicManager::start() {
    DieCinematicEnemy = false;
    CanPlayCinematic = true;
    CanHostageLook = false;
    ShotList2Play = true;
}

void ThirdLevelCinematicManager::on_trigger_stay(Collider& other) {
    if (!other.game_object().compare_tag(tags::Player) || !CanPlayCinematic) return;
    set_player_view(Player, false);
    apply_switches<T>(*this, kFirstStarts);
    // The stay callback repeats while the player remains inside; without this, the next one would
    // launch another Wait.
    CanPlayCinematic = false;
    start_routine(Wait());
}

Routine ThirdLevelCinematicManager::Wait() {
    co_await wait_seconds(9.5f);
    // The cinematic camera goes off before the player's view comes on, so the two are not active
    // together.
    apply_switches<T>(*this, kFirstEndsBefore);
    set_player_view(Player, true);
    apply_switches<T>(*this, kFirstEndsAfter);
    if (GameObject* p = get_or_report(*this, Player, "Player", "the player is not placed"))
        p->set_local_position(kHoldPlace);
    // Set after the move, so update aims from kHoldPlace and not from where the player walked in.
    CanHostageLook = true;
    start_routine(Wait2());
}

Routine ThirdLevelCinematicManager::Wait2() {
    co_await wait_seconds(0.15f);
    set_active_if_set(BlackScreen2Canvas, false);
}

void ThirdLevelCinematicManager::update() {
    if (CanHostageLook) {
        if (GameObject* point =
                get_or_report(*this, HostagePoint, "HostagePoint", "the player is not turned")) {
            const Vec3 at = point->position();
            for (const Ref<GameObject>* turned : {&Player, &PlayerCamera})
                if (GameObject* o = turned->get()) o->look_at(at);
        }
    }
    // The bullet reports during its own update; the cinematic starts on the frame after.
    if (DieCinematicEnemy && ShotList2Play && !second_started_) {
        // DieCinematicEnemy stays true and ShotList2Play falls only after 2 s, so the other two
        // conditions alone would hold for about 120 frames at 60 per second, each launching the
        // routines again.
        second_started_ = true;
        set_player_view(Player, false);
        apply_switches<T>(*this, kSecondStarts);
        // Ends the turning, or the player would still be aimed at HostagePoint after the
        // cinematic.
        CanHostageLook = false;
        start_routine(Wait3());
        start_routine(Wait4());
    }
}

Routine ThirdLevelCinematicManager::Wait3() {
    co_await wait_seconds(2);
    ShotList2Play = false;
}

Routine ThirdLevelCinematicManager::Wait4() {
    co_await wait_seconds(37.3f);
    apply_switches<T>(*this, kSecondEndsBefore);
    set_player_view(Player, true);
    apply_switches<T>(*this, kSecondEndsAfter);
    // The search also returns a capsule on the hostage object itself; that one is skipped and
    // keeps its state, while those on her children are switched on.
    if (GameObject* hostage = WomanHostageCinematic.get())
        for (CapsuleCollider* c : hostage->get_components_in_children<CapsuleCollider>(true))
            if (&c->game_object() != hostage) c->set_enabled(true);
    HostageFree = true;
    hide_radar_marker(HostagePoint);
}

void ThirdLevelCinematicManager::reflect(TypeBuilder<ThirdLevelCinematicManager>& t) {
    FPS_FIELD(t, Enemy);
    FPS_FIELD(t, Player);
    FPS_FIELD(t, PlayerCamera);
    FPS_FIELD(t, PlayerCinematic);
    FPS_FIELD(t, EnemyCinematic);
    FPS_FIELD(t, WomanHostageCinematic);
    FPS_FIELD(t, CinematicCamera);
    FPS_FIELD(t, GirlSurviveCinematicShotLists);
    FPS_FIELD(t, GirlSurviveCinematicShotLists2);
    FPS_FIELD(t, ControllerCanvas);
    FPS_FIELD(t, CanvasTrackPad);
    FPS_FIELD(t, CanvasJoystick);
    FPS_FIELD(t, BlackScreen1Canvas);
    FPS_FIELD(t, BlackScreen2Canvas);
    FPS_FIELD(t, CanPlayCinematic);
    FPS_FIELD(t, CanHostageLook);
    FPS_FIELD(t, ShotList2Play);
    FPS_FIELD(t, HostagePoint);
    FPS_FIELD(t, DieCinematicEnemy);
    FPS_FIELD(t, HostageFree);
    FPS_ROUTINE(t, Wait);
    FPS_ROUTINE(t, Wait2);
    FPS_ROUTINE(t, Wait3);
    FPS_ROUTINE(t, Wait4);
}
FPS_REGISTER_COMPONENT(ThirdLevelCinematicManager)

namespace {

// The slow-motion bullets find the manager by its object's tag; under another tag the captor's
// shot never ends the hold.
[[maybe_unused]] const bool kTagCheckRegistered = register_content_check<ThirdLevelCinematicManager>(
    [](const ThirdLevelCinematicManager& m, std::vector<std::string>& broken) {
        if (!m.game_object().compare_tag(tags::ThirdLevelCinematicManagerCube))
            broken.emplace_back(
                "its object must be tagged \"ThirdLevelCinematicManagerCube\" for the captor's "
                "shot to reach it");
    });

}  // namespace

}  // namespace fps
