/*
 * Runs the opening off a single timer: start() hides the canvas and starts one coroutine, which
 * sleeps through the shot and then makes the whole changeover without another wait. The opening's
 * objects are switched off first and the playable ones switched on after, so the two sets are
 * swapped within one resumption.
 */
#include "levels/one_three/first_level_new_cinematic_first.h"

#include "platform/audio/audio.h"
#include "platform/core/missing_ref.h"
#include "platform/packages/first_person_controller.h"
#include "platform/render/camera.h"
#include "progress/progress_display.h"

namespace fps {

void FirstLevelNewCinematicFirst::start() {
    set_active_if_set(Canvas, false);
    start_routine(OpeningFinishDelay());
}

Routine FirstLevelNewCinematicFirst::OpeningFinishDelay() {
    // FirstLevelNewEnemiesRespawn counts the same 27 s on a timer of its own, so a change here
    // needs the same change there.
    co_await wait_seconds(27);
    set_active_if_set(ShotListsFirst, false);
    set_active_if_set(CinematicCameraFirst, false);
    set_active_if_set(Helicopter, false);
    set_active_if_set(FriendSoldierCinematic, false);
    set_active_if_set(PlayerCinematic, false);
    set_active_if_set(FriendSoldier, true);
    // A missing player is reported and costs only this block; the canvas, sound and EndLoseManager
    // below still come on.
    if (GameObject* player =
            get_or_report(*this, FPSPlayer, "FPSPlayer", "the player is not given control")) {
        if (auto* controller = player->get_component<FirstPersonController>()) controller->set_enabled(true);
        if (auto* camera = player->get_component_in_children<Camera>(true)) camera->set_enabled(true);
        if (auto* listener = player->get_component_in_children<AudioListener>(true))
            listener->set_enabled(true);
    }
    set_active_if_set(Canvas, true);
    set_active_if_set(HelicopterSound, true);
    set_active_if_set(Dust, false);
    set_active_if_set(EndLoseManager, true);
}

void FirstLevelNewCinematicFirst::reflect(TypeBuilder<FirstLevelNewCinematicFirst>& t) {
    FPS_FIELD(t, ShotListsFirst);
    FPS_FIELD(t, FriendSoldierCinematic);
    FPS_FIELD(t, PlayerCinematic);
    FPS_FIELD(t, FPSPlayer);
    FPS_FIELD(t, FriendSoldier);
    FPS_FIELD(t, Helicopter);
    FPS_FIELD(t, CinematicCameraFirst);
    FPS_FIELD(t, Canvas);
    FPS_FIELD(t, HelicopterSound);
    FPS_FIELD(t, Dust);
    FPS_FIELD(t, EndLoseManager);
    FPS_ROUTINE(t, OpeningFinishDelay);
}
FPS_REGISTER_COMPONENT(FirstLevelNewCinematicFirst)

}  // namespace fps
