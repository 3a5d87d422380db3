/*
 * Reads the keyboard each frame to switch the character between standing and crouching and between
 * walking and running.
 */
#include "levels/one_three/first_level_new_character_controller.h"

#include "platform/core/missing_ref.h"
#include "platform/packages/first_person_controller.h"
#include "platform/physics/character_controller.h"
#include "platform/ui/input.h"

namespace fps {

void FirstLevelNewCharacterController::update() {
    GameObject* character =
        get_or_report(*this, FirstPersonCharacter, "FirstPersonCharacter", "C and Left Shift do nothing");
    if (!character) return;
    auto* capsule = character->get_component<CharacterController>();
    auto* controller = character->get_component<FirstPersonController>();
    // True only in the frame of the press, so holding C does not flip the stance again.
    if (Input::get_key_down("C")) {
        // Taken before the flip, so the choices below test the stance being left: from standing,
        // the height becomes 0.5 and the speeds 2 and 4.
        const bool was_crouching = Crouch;
        Crouch = !Crouch;
        if (capsule) capsule->set_height(was_crouching ? 1.8f : 0.5f);
        if (controller) {
            controller->walk_speed = was_crouching ? 5.0f : 2.0f;
            controller->run_speed = was_crouching ? 10.0f : 4.0f;
        }
    }
    // Set in every frame, so releasing Left Shift returns to walking.
    if (controller) controller->is_walking = !Input::get_key("LeftShift");
}

void FirstLevelNewCharacterController::reflect(TypeBuilder<FirstLevelNewCharacterController>& t) {
    FPS_FIELD(t, FirstPersonCharacter);
    FPS_FIELD(t, Crouch);
}
FPS_REGISTER_COMPONENT(FirstLevelNewCharacterController)

}  // namespace fps
