#pragma once
// The guns range fixture (tests/fixtures/zombie/guns_range.json): the player rig in zombie mode
// with the mode's shotgun, crossbow and grenade launcher hands, a pool, a window, a wall, two
// zombies and a drone.

#include "support/engine_fixture.h"

#include "platform/ui/input.h"
#include "zombie/player_crossbow_controller.h"
#include "zombie/shotgun_controller.h"
#include "zombie/zombie_controller.h"
#include "zombie/zombie_drone_controller.h"
#include "zombie/zombie_first_level_scene_manager.h"
#include "zombie/zombie_level_grenade_launcher_controller.h"

#include <string>

namespace fps::test {

class GunsRangeTest : public EngineTest {
protected:
    static constexpr const char* kCamera = "PlayerRig/Player/RecoilParent/Main Camera";

    // Loads the range and runs its first frame; the hands hang under the main camera, as in the
    // zombie scene. Fails the test on any load problem.
    void load_range();
    // Switches the hands on (their enable steps run) and runs a frame.
    void equip(ZombieGunHands& hands);

    GameObject* object(const std::string& path) const;
    ZombieController* zombie(const std::string& name) const;
    // Zombies stand where they are: their navigation agents stop.
    void hold_zombies_still();
    // Turns the camera to look at `point`.
    void look_at(Vec3 point);
    // Holds fire for `seconds` of frames and lets go.
    void hold_fire(double seconds);
    // Copies of the shared effect template (blood, impacts, splashes) alive now.
    int effect_copies() const;

    InputSource input;
    ShotgunController* shotgun = nullptr;
    PlayerCrossbowController* crossbow = nullptr;
    ZombieLevelGrenadeLauncherController* launcher = nullptr;
    ZombieFirstLevelSceneManager* director = nullptr;
};

}  // namespace fps::test
