/*
 * Keeps no state of its own: each step works on the animator, player parts and crouch flag its
 * caller passes in.
 */
#include "zombie/light_hands.h"

#include "combat/hands_run_state.h"
#include "platform/animation/animator.h"
#include "platform/render/camera.h"
#include "platform/ui/input.h"

namespace fps::light_hands {

void snap_field_of_view(Component& hands) {
    Camera* camera = hands.game_object().get_component_in_parent<Camera>(true);
    if (!camera) camera = Camera::main();
    if (camera) camera->field_of_view = kFieldOfView;
}

void walk_and_sprint(Animator* anim, const hands::PlayerParts& player) {
    if (anim) anim->set_bool("Walk", Input::get_key("W"));
    HandsRunState* run = hands::find_run_state();
    // The bar step comes first because the sprint needs its result.
    const bool bar_shown = hands::show_sprint_energy(run);
    hands::sprint(anim, player.controller, run, bar_shown, hands::kRationedRunSpeed);
}

void crouch_toggle(bool& crouched, const hands::PlayerParts& player, GameObject* crouch_sprite,
                   GameObject* stand_sprite) {
    // Acts on the press only, so holding C does not flip the posture every frame; the flag is
    // flipped before the posture and gait are derived from it.
    if (!Input::get_key_down("C")) return;
    crouched = !crouched;
    hands::set_posture(player, crouched, hands::gait_for(crouched, false), crouch_sprite, stand_sprite);
}

}  // namespace fps::light_hands
