#pragma once
// Steps shared by the zombie mode's light hands (hand grenade, knife, syringe), which have no
// magazine, recoil or aim: the fixed field of view when they come up, and the walking, sprint
// energy and crouch steps of the zombie-mode hands (run speed 10 at rest, 5 / 10 standing and
// 2 / 4 crouched), built on the weapon hands steps.

#include "combat/weapon_hands.h"

namespace fps {

class Animator;
class Component;

namespace light_hands {

constexpr float kFieldOfView = 50;

// The camera on the hands' object or above it (else the main camera) gets the field of view 50
// at once.
void snap_field_of_view(Component& hands);

// "Walk" = W held (when there is an animator), then the energy bar and the sprint, with the
// director looked up on this frame.
void walk_and_sprint(Animator* anim, const hands::PlayerParts& player);

// C flips `crouched` and writes the posture (capsule, gait, the two crouch-button images).
void crouch_toggle(bool& crouched, const hands::PlayerParts& player, GameObject* crouch_sprite,
                   GameObject* stand_sprite);

}  // namespace light_hands
}  // namespace fps
