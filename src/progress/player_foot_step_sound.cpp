/*
 * The collider only decides whether the volume acts; the clips are then set on the controller
 * found through the Player reference, not on the object that touched the trigger.
 */
#include "progress/player_foot_step_sound.h"

#include "platform/audio/audio.h"
#include "platform/core/missing_ref.h"
#include "platform/packages/first_person_controller.h"
#include "platform/physics/physics.h"
#include "progress/tags.h"

#include <fmt/format.h>

namespace fps {

// Works on each stay event and not once on entry, so where two volumes overlap, the last one to
// run decides the sound.
void PlayerFootStepSound::on_trigger_stay(Collider& other) {
    if (!other.game_object().compare_tag(tags::Player)) return;
    static constexpr const char* kSkipped = "the player's footsteps keep their clips";
    GameObject* player = get_or_report(*this, Player, "Player", kSkipped);
    if (!player) return;
    auto* controller = player->get_component<FirstPersonController>();
    if (!controller) {
        report_missing_component(*this, "Player", *player, "FirstPersonController", kSkipped);
        return;
    }
    // A controller made with fewer than two footstep clips gets the two places this volume fills.
    if (controller->footstep_sounds.size() < 2) controller->footstep_sounds.resize(2);
    // Only the first two places change: a controller with four clips keeps its third and fourth.
    controller->footstep_sounds[0] = FootStepSound1;
    controller->footstep_sounds[1] = FootStepSound2;
}

void PlayerFootStepSound::reflect(TypeBuilder<PlayerFootStepSound>& t) {
    FPS_FIELD(t, Player);
    FPS_FIELD(t, FootStepSound1);
    FPS_FIELD(t, FootStepSound2);
}
FPS_REGISTER_COMPONENT(PlayerFootStepSound)

}  // namespace fps
