#pragma once
// Level five on foot in its fixture (tests/fixtures/levels/fifth_level_on_foot.json): the player
// rig and the kill camera, the director and its music, the gates, the spawner groups of hunting
// soldiers, a spawner of cover shooters, the hostage point and the indicator registry.

#include "support/engine_fixture.h"

#include <string>
#include <vector>

namespace fps {
class FifthLevelSceneManager;
class FPSCharacterController;
}  // namespace fps

namespace fps::test {

class FifthLevelOnFootTest : public EngineTest {
protected:
    // Loads the fixture with the rifle and the pistol equipped and runs its first frame.
    void load_on_foot();
    GameObject* object(const std::string& path);
    FifthLevelSceneManager* director();
    // The six guns in the order the kill camera lists them.
    std::vector<FPSCharacterController*> guns();
};

}  // namespace fps::test
