/*
 * Puts the project settings and two preferences in place before loading a level fixture and
 * stepping it once, so tests can look up its objects by path and move its player.
 */
#include "levels/one_three/level_three_fixture.h"

#include "platform/data/project_settings.h"
#include "platform/services/prefs.h"

namespace fps::test {

void LevelThreeFixtureTest::load(const std::string& file) {
    apply_project_settings();
    Prefs::set_float("FPSSensitivityValue", 2);
    Prefs::set_string("Rifle1Equip", "On");
    // Stops here if the loading failed, so that no frame is run on a half-built scene.
    ASSERT_NO_FATAL_FAILURE(load_fixture_scene("levels/" + file));
    step();
}

GameObject* LevelThreeFixtureTest::at(const std::string& path) {
    GameObject* o = scene().find_by_path(path);
    EXPECT_NE(o, nullptr) << path;
    return o;
}

void LevelThreeFixtureTest::put_player(Vec3 p) {
    at("Player")->set_position(p);
    step(2);
}

}  // namespace fps::test
