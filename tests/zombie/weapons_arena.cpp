/*
 * Sets up the arena scene for weapon tests and gives them short look-ups into it. load_arena has
 * to run first: it stores the preferences, fills the scene, builds navigation and steps one frame,
 * and then fills the director, vitals, page and gun post pointers. The other helpers find objects
 * by path in the current engine's scene on each call, so nothing they return is cached.
 */
#include "zombie/weapons_arena.h"

#include "platform/data/project_settings.h"
#include "platform/data/scene_file.h"
#include "platform/navigation/navigation.h"
#include "platform/services/prefs.h"

#include <fstream>
#include <sstream>

namespace fps::test {

void WeaponsArenaTest::load_arena(std::initializer_list<const char*> equipped) {
    apply_project_settings();
    // Preferences are stored before the scene loads, so components that read them while waking or
    // in the first frame see these values.
    for (const char* key : equipped) Prefs::set_string(key, "On");
    Prefs::set_float("FPSSensitivityValue", 2);
    const std::string file = std::string(FPS_TEST_FIXTURES) + "/zombie/weapons_arena.json";
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    std::vector<std::string> found;
    const bool ok = load_scene_text(scene(), text.str(), "zombie/weapons_arena.json", found);
    std::string problems;
    for (const std::string& p : found) problems += p + "\n";
    // A load that succeeds but lists problems fails too. A fatal assertion leaves only this
    // function, not the test that called it.
    ASSERT_TRUE(ok && found.empty()) << problems;
    scene().system<Navigation>().build();
    step();
    director = find_object_of_type<ZombieFirstLevelSceneManager>();
    vitals = find_object_of_type<EndLoseMenu>();
    page = find_object_of_type<ZombieGunChangeManager>();
    post = object("GunPost/MachineGunZone")->get_component<MachineGunTrigger>();
    post_gun = object("GunPost/MachineGun")->get_component<ZombieLevelMachineGun>();
    ASSERT_NE(director, nullptr);
    ASSERT_NE(vitals, nullptr);
    ASSERT_NE(page, nullptr);
    ASSERT_NE(post, nullptr);
    ASSERT_NE(post_gun, nullptr);
}

GameObject* WeaponsArenaTest::object(const std::string& path) const {
    return Engine::current().scene().find_by_path(path);
}

ZombieController* WeaponsArenaTest::zombie(const std::string& name) const {
    GameObject* o = object("Enemies/" + name);
    return o ? o->get_component<ZombieController>() : nullptr;
}

void WeaponsArenaTest::keep_zombies(std::initializer_list<const char*> names) {
    for (GameObject* z : object("Enemies")->children()) {
        bool keep = false;
        for (const char* n : names) keep = keep || z->name() == n;
        // Named zombies are switched on even if they were off before; an empty list switches the
        // whole group off.
        z->set_active(keep);
    }
}

bool WeaponsArenaTest::active(const std::string& path) const {
    const GameObject* o = object(path);
    return o && o->active_in_hierarchy();
}

}  // namespace fps::test
