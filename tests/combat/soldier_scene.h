#pragma once
// Scenes with story soldiers for the soldier tests: small scenes written in the test (a floor, a
// target standing in for the player, walls, the player-vitals object and a stand-in for the
// player's gun) and the soldier range fixture with the real player rig.

#include "support/engine_fixture.h"

#include "combat/fps_character_controller.h"
#include "combat/view_cone_soldier.h"

#include <string>
#include <vector>

namespace fps::test {

class SoldierSceneTest : public EngineTest {
protected:
    // Loads the objects (a JSON list body, without brackets) beside a floor with a navigation
    // mesh (on a layer no soldier mask holds: the static soldier looks from its feet), the player stand-in
    // "Target" (layer "Player", tagged "Player", with an audio source) at `target`, the gun stand-in tagged
    // "ThirdLevelCharacter", the player-vitals object with its blood overlay, and level three's director
    // "Director". Runs one frame. The stand-in gun lets soldiers fire unless `soldiers_fire` is false.
    // "World" carries the indicator registry (its template starts hidden). Without `services` the scene has
    // no player-vitals object and no gun stand-in.
    void load_objects(const std::string& objects, Vec3 target = Vec3(0, 1, 10), bool soldiers_fire = true,
                      bool services = true);
    // An empty scene at time scale 1, for the next case of a table.
    void reset();
    GameObject* target() const { return find_object("Target"); }
    FPSCharacterController* gun() const;
    // A prefab instance of `prefab` named `name` at `pos` turned by `yaw` degrees, with the
    // fields (a JSON object body) set on its component `component`; Player is "Target".
    static std::string soldier(const std::string& name, Vec3 pos, float yaw, const std::string& fields,
                               const std::string& prefab = "prefabs/soldier.json",
                               const std::string& component = "ThirdLevelEnemy");
    static std::string wall(const std::string& name, Vec3 pos, Vec3 size);

    // The soldier range fixture with the rifle and the pistol equipped; runs one frame.
    void load_range();

    template <typename T = ViewConeSoldier>
    T* soldier_at(const std::string& path) const {
        GameObject* o = find_object(path);
        return o ? o->get_component<T>() : nullptr;
    }
    // Live bullets fired by soldiers.
    int bullets() const;
    float blood_alpha() const;
};

}  // namespace fps::test
