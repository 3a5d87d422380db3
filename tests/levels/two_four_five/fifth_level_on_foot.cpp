/*
 * Loads the level's scene with chosen preferences already in place, then finds objects in it by
 * path for the tests built on it. The lookups need a loaded scene, and a missing path is recorded
 * as a test failure without ending the test.
 */
#include "levels/two_four_five/fifth_level_on_foot.h"

#include "combat/bullet_time_controller.h"
#include "combat/fps_character_controller.h"
#include "levels/two_four_five/fifth_level_scene_manager.h"
#include "platform/data/project_settings.h"
#include "platform/services/prefs.h"

namespace fps::test {

void FifthLevelOnFootTest::load_on_foot() {
    apply_project_settings();
    Prefs::set_float("FPSSensitivityValue", 2);
    Prefs::set_string("Rifle1Equip", "On");
    Prefs::set_string("Pistol1Equip", "On");
    // A fatal failure here returns from this function only, so the first frame below is not run on
    // a scene that failed to load.
    ASSERT_NO_FATAL_FAILURE(load_fixture_scene("levels/fifth_level_on_foot.json"));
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
