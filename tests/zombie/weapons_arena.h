#pragma once
// The weapons arena fixture scene (tests/fixtures/zombie/weapons_arena.json): the player rig in
// zombie mode with the weapon category page, the grenade, knife, shotgun, launcher and crossbow
// hands, the gun post, the run director, the player vitals and five plain zombies.

#include "support/engine_fixture.h"

#include "platform/ui/input.h"
#include "progress/end_lose_menu.h"
#include "zombie/machine_gun_trigger.h"
#include "zombie/zombie_controller.h"
#include "zombie/zombie_first_level_scene_manager.h"
#include "zombie/zombie_gun_change_manager.h"
#include "zombie/zombie_level_machine_gun.h"

#include <initializer_list>
#include <string>

namespace fps::test {

class WeaponsArenaTest : public EngineTest {
protected:
    static constexpr const char* kCamera = "PlayerRig/Player/RecoilParent/Main Camera";

    // Stores the loadout keys (each "On"), loads the arena and runs its first frame. Fails the
    // test on any load problem.
    void load_arena(std::initializer_list<const char*> equipped = {"Rifle1Equip", "Pistol1Equip"});

    // The object at the path, active or not.
    GameObject* object(const std::string& path) const;
    ZombieController* zombie(const std::string& name) const;
    // Switches every zombie but the named ones off, so that only they come at the player.
    void keep_zombies(std::initializer_list<const char*> names);
    bool active(const std::string& path) const;

    ZombieFirstLevelSceneManager* director = nullptr;
    EndLoseMenu* vitals = nullptr;
    ZombieGunChangeManager* page = nullptr;
    MachineGunTrigger* post = nullptr;
    ZombieLevelMachineGun* post_gun = nullptr;
    InputSource input;
};

}  // namespace fps::test
