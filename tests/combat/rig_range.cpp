/*
 * Loads the firing-range fixture into the test's scene, runs one frame and then finds the rig's
 * guns and parts by path, name or type. load_rig_range has to succeed first: the lookups search
 * the current scene, and manager stays null until the load has got that far.
 */
#include "combat/rig_range.h"

#include "platform/data/project_settings.h"
#include "platform/data/scene_file.h"

#include <fstream>
#include <sstream>

namespace fps::test {

void RigRangeTest::load_rig_range(const std::vector<std::string>& keys_on) {
    apply_project_settings();  // the rig uses the project's layer names
    Prefs::set_float("FPSSensitivityValue", 2);
    for (const std::string& k : keys_on) Prefs::set_string(k, "On");
    const std::string file = std::string(FPS_TEST_FIXTURES) + "/combat/rig_range.json";
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    std::vector<std::string> problems;
    // An ASSERT returns from this helper only, so the calling test runs on after a failed load,
    // with manager still null.
    ASSERT_TRUE(load_scene_text(scene(), text.str(), "combat/rig_range.json", problems))
        << ::testing::PrintToString(problems);
    step();
    GameObject* m = find_with_tag("GunUpgradeManager");
    ASSERT_NE(m, nullptr);
    manager = m->get_component<GunUpgradeManager>();
}

GameObject* RigRangeTest::rig(const std::string& path) const {
    return Engine::current().scene().find_by_path("PlayerRig/" + path);
}

FPSCharacterController* RigRangeTest::gun(const std::string& name) const {
    // Names must match exactly; of two guns with one name, the first found wins.
    for (FPSCharacterController* g :
         Engine::current().scene().find_objects_of_type<FPSCharacterController>(true))
        if (g->game_object().name() == name) return g;
    return nullptr;
}

FPSCharacterController* RigRangeTest::gun_in_hand() const {
    return find_object_of_type<FPSCharacterController>();
}

}  // namespace fps::test
