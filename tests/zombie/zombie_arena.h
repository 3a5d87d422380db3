#pragma once
// The zombie arena fixture scene (tests/fixtures/zombie/zombie_arena.json): the player rig in
// zombie mode, the run director, the player-vitals object with its blood overlay, a barrel, a
// wall, three zombies and a drone. Also used by the benchmark's scene set-up.

#include "support/engine_fixture.h"

#include "platform/physics/physics.h"
#include "progress/end_lose_menu.h"
#include "zombie/zombie_controller.h"
#include "zombie/zombie_drone_controller.h"
#include "zombie/zombie_first_level_scene_manager.h"

#include <string>

namespace fps::test {

// Loads the arena into the active scene; false (with the problems) when it does not load.
bool load_zombie_arena(Scene& scene, std::string& problems);

class ZombieArenaTest : public EngineTest {
protected:
    // Loads the arena and runs its first frame. Fails the test on any load problem.
    void load_arena();

    GameObject* object(const std::string& path) const;
    ZombieController* zombie(const std::string& name) const;
    ZombieDroneController* drone() const;
    float overlay_alpha() const;
    // A hit on the collider at `path` as a ray weapon would report it: at the object's position,
    // facing the player.
    RaycastHit hit_on(const std::string& path) const;

    ZombieFirstLevelSceneManager* director = nullptr;
    EndLoseMenu* vitals = nullptr;
};

}  // namespace fps::test
