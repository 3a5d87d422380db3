#pragma once
// The combat range fixture: the player rig, the kill-camera rig, three story soldiers of
// different kinds, one slow-motion sequence and the surfaces, for the kill-camera tests and the
// combat session.

#include "support/engine_fixture.h"

#include "combat/bullet_time_controller.h"
#include "combat/fps_character_controller.h"

#include <string>
#include <vector>

namespace fps::test {

class CombatRangeTest : public EngineTest {
protected:
    // Loads the range with the rifle and the pistol equipped and runs its first frame. Without
    // `slow_motion` the range's slow-motion sequence is switched off before it starts.
    void load_combat_range(bool slow_motion = true);

    BulletTimeController* kill_camera();
    // The six guns in the order the kill camera lists them.
    std::vector<FPSCharacterController*> guns();
    FPSCharacterController* gun_in_hand();
    // A kill-camera shot of the gun in hand on `part` (a body part of a soldier), as the gun
    // resolves it: the ray's hit on the part's collider from the muzzle. Returns whether the
    // kill camera took it.
    bool kill_camera_shot(GameObject* part);
    GameObject* object(const std::string& path);
};

}  // namespace fps::test
