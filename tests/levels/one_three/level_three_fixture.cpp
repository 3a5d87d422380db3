#include "levels/one_three/level_three_fixture.h"

#include "platform/data/project_settings.h"
#include "platform/data/scene_file.h"
#include "platform/services/prefs.h"

#include <fstream>
#include <sstream>

namespace fps::test {

void LevelThreeFixtureTest::load(const std::string& file) {
    apply_project_settings();
    Prefs::set_float("FPSSensitivityValue", 2);
    Prefs::set_string("Rifle1Equip", "On");
    std::ifstream in(std::string(FPS_TEST_FIXTURES) + "/levels/" + file);
    std::stringstream text;
    text << in.rdbuf();
    std::vector<std::string> problems;
    ASSERT_TRUE(load_scene_text(scene(), text.str(), "levels/" + file, problems))
        << ::testing::PrintToString(problems);
    ASSERT_TRUE(problems.empty()) << ::testing::PrintToString(problems);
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
