#pragma once
// Loads a level-three fixture scene of tests/fixtures/levels and finds its objects by path.

#include "support/engine_fixture.h"

#include <string>

namespace fps::test {

class LevelThreeFixtureTest : public EngineTest {
protected:
    // Loads tests/fixtures/levels/<file>, requires it to load without problems, and steps once.
    void load(const std::string& file);
    GameObject* at(const std::string& path);
    bool on(const std::string& path) { return at(path)->active_self(); }
    // Moves the player's capsule to `p` and lets one frame pass (its triggers fire).
    void put_player(Vec3 p);
};

}  // namespace fps::test
