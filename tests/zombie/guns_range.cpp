/*
 * Loads the guns range from its JSON scene and gives the tests their controls over it. load_range
 * has to run first, because the gun and director pointers stay null until it has hung the hands
 * under the camera and looked them up. A test then brings up one set of hands with equip, aims by
 * turning the camera, fires through the shared input source and reads the outcome from the zombies
 * or the number of effect copies.
 */
#include "zombie/guns_range.h"

#include "platform/data/project_settings.h"
#include "platform/data/scene_file.h"
#include "platform/navigation/navigation.h"
#include "platform/services/prefs.h"

#include <fstream>
#include <sstream>

namespace fps::test {

void GunsRangeTest::load_range() {
    Prefs::set_float("FPSSensitivityValue", 2);
    apply_project_settings();
    const std::string file = std::string(FPS_TEST_FIXTURES) + "/zombie/guns_range.json";
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    std::vector<std::string> problems;
    const bool ok = load_scene_text(scene(), text.str(), "zombie/guns_range.json", problems);
    // A failed assertion returns from here at once, leaving the gun pointers null.
    ASSERT_TRUE(ok && problems.empty()) << (problems.empty() ? std::string("not loaded") : problems.front());
    scene().system<Navigation>().build();

    // A scene file cannot place an instance inside another instance's children, so the hands
    // go under the camera here, keeping their local placement.
    GameObject* camera = object(kCamera);
    ASSERT_NE(camera, nullptr);
    for (const char* name : {"ShotGun", "Crossbow", "GrenadeLauncher"}) {
        GameObject* hands = object(name);
        ASSERT_NE(hands, nullptr) << name;
        hands->set_parent(camera, false);
    }
    step();
    // These paths exist only after the reparenting above.
    shotgun = object(std::string(kCamera) + "/ShotGun")->get_component<ShotgunController>();
    crossbow = object(std::string(kCamera) + "/Crossbow")->get_component<PlayerCrossbowController>();
    launcher = object(std::string(kCamera) + "/GrenadeLauncher")
                   ->get_component<ZombieLevelGrenadeLauncherController>();
    director = find_object_of_type<ZombieFirstLevelSceneManager>();
    ASSERT_TRUE(shotgun && crossbow && launcher && director);
}

void GunsRangeTest::equip(ZombieGunHands& hands) {
    hands.game_object().set_active(true);
    step();
}

GameObject* GunsRangeTest::object(const std::string& path) const {
    return Engine::current().scene().find_by_path(path);
}

ZombieController* GunsRangeTest::zombie(const std::string& name) const {
    GameObject* o = object("Enemies/" + name);
    // Gives null when the object is missing, so a test can check for it.
    return o ? o->get_component<ZombieController>() : nullptr;
}

// Stops only the agents; the zombie controllers keep running. A zombie that is absent or has no
// agent is skipped.
void GunsRangeTest::hold_zombies_still() {
    for (const char* name : {"Walker", "Police"})
        if (GameObject* o = object(std::string("Enemies/") + name))
            if (auto* agent = o->get_component<NavMeshAgent>()) agent->set_enabled(false);
}

void GunsRangeTest::look_at(Vec3 point) {
    object(kCamera)->look_at(point);
}

void GunsRangeTest::hold_fire(double seconds) {
    input.press_mouse_button(0);
    advance(seconds);
    input.release_mouse_button(0);
    // One more frame, so that the guns see the button released.
    step();
}

int GunsRangeTest::effect_copies() const {
    int n = 0;
    // Goes through every object and not just the roots, so copies parented to something they hit
    // are counted too.
    for (GameObject* o : Engine::current().scene().objects())
        if (o->name() == "BlastEffect(Clone)") ++n;
    return n;
}

}  // namespace fps::test
