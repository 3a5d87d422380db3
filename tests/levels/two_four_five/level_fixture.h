#pragma once
// A level's scene from tests/fixtures/levels/ loaded with the project's settings, as the drone's
// view, the helicopter ride and their sessions use it, and the content checks run over it as over
// a shipped scene.

#include "support/engine_fixture.h"

#include <string>
#include <vector>

namespace fps::test {

class LevelFixtureTest : public EngineTest {
protected:
    // Loads tests/fixtures/levels/<name>; a fixture that does not load, or loads with problems,
    // fails the test fatally (call it under ASSERT_NO_FATAL_FAILURE to stop there).
    void load_level(const std::string& name);
    GameObject* object(const std::string& path);  // expected to be there
    // What the content checks find in the loaded scene, each problem headed by `file`. The scene's
    // roots are put under one switched-off holder, as a scene file holds them.
    std::vector<std::string> content_problems(const std::string& file);
};

}  // namespace fps::test
