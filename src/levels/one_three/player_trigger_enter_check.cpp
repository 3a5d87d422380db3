/*
 * Tracks whether the player is inside the volume and, on the first entry, shows the guide text and
 * starts the timer that hides it.
 */
#include "levels/one_three/player_trigger_enter_check.h"

#include "platform/physics/physics.h"
#include "progress/progress_display.h"
#include "progress/tags.h"

namespace fps {

void PlayerTriggerEnterCheck::start() {
    CanShowText = true;
}

void PlayerTriggerEnterCheck::on_trigger_enter(Collider& other) {
    if (!other.game_object().compare_tag(tags::Player)) return;
    // This is set ahead of the CanShowText test, so later entries still update it after the text
    // has been used up.
    PlayerInside = true;
    if (!CanShowText) return;
    set_active_if_set(GuidText, true);
    // Closing the latch here means that a second entry within the 7 s starts no second timer.
    CanShowText = false;
    start_routine(GuidTextDeactiveDelay());
}

// Leaving doesn't hide the text; that is left to the timer.
void PlayerTriggerEnterCheck::on_trigger_exit(Collider& other) {
    if (other.game_object().compare_tag(tags::Player)) PlayerInside = false;
}

Routine PlayerTriggerEnterCheck::GuidTextDeactiveDelay() {
    co_await wait_seconds(7);
    set_active_if_set(GuidText, false);
}

void PlayerTriggerEnterCheck::reflect(TypeBuilder<PlayerTriggerEnterCheck>& t) {
    FPS_FIELD(t, PlayerInside);
    FPS_FIELD(t, CanShowText);
    FPS_FIELD(t, GuidText);
    FPS_ROUTINE(t, GuidTextDeactiveDelay);
}
FPS_REGISTER_COMPONENT(PlayerTriggerEnterCheck)

}  // namespace fps
