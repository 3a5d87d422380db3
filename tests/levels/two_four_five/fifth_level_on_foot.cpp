#include "levels/two_four_five/fifth_level_on_foot.h"

#include "combat/bullet_time_controller.h"
#include "combat/fps_character_controller.h"
#include "levels/two_four_five/fifth_level_scene_manager.h"
#include "platform/data/project_settings.h"
#include "platform/data/scene_file.h"
#include "platform/services/prefs.h"

#include <fstream>
#include <sstream>

namespace fps::test {

void FifthLevelOnFootTest::load_on_foot() {
    apply_project_settings();
    Prefs::set_float("FPSSensitivityValue", 2);
    Prefs::set_string("Rifle1Equip", "On");
    Prefs::set_string("Pistol1Equip", "On");
    const std::string file = std::string(FPS_TEST_FIXTURES) + "/levels/fifth_level_on_foot.json";
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    std::vector<std::string> problems;
    ASSERT_TRUE(load_scene_text(scene(), text.str(), "levels/fifth_level_on_foot.json", problems))
        << ::testing::PrintToString(problems);
    ASSERT_TRUE(problems.empty()) << ::testing::PrintToString(problems);
    step();
}

GameObject* FifthLevelOnFootTest::object(const std::string& path) {
    GameObject* o = scene().find_by_path(path);
    EXPECT_NE(o, nullptr) << path;
    return o;
}

FifthLevelSceneManager* FifthLevelOnFootTest::director() {
    GameObject* o = object("FifthLevelManager");
    return o ? o->get_component<FifthLevelSceneManager>() : nullptr;
}

std::vector<FPSCharacterController*> FifthLevelOnFootTest::guns() {
    auto* k = object("KillCameraRig")->get_component<BulletTimeController>();
    return {k->shootingControllerRifle1.get(),      k->shootingControllerRifle3.get(),
            k->shootingControllerSniperRifle.get(), k->shootingControllerPistol1.get(),
            k->shootingControllerPistol2.get(),     k->shootingControllerSMG.get()};
}

}  // namespace fps::test
