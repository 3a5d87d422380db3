/*
 * Loads the zombie arena into a scene and gives tests look-ups and hand-made ray hits. The free
 * loader only reports success and problems, so code outside the fixture can use it. The fixture's
 * load_arena asserts on that result, steps one frame and then finds the director and vitals, so it
 * must run before the other helpers.
 */
#include "zombie/zombie_arena.h"

#include "platform/data/project_settings.h"
#include "platform/data/scene_file.h"
#include "platform/navigation/navigation.h"
#include "platform/ui/ui.h"

#include <fstream>
#include <sstream>

namespace fps::test {

bool load_zombie_arena(Scene& scene, std::string& problems) {
    apply_project_settings();
    const std::string file = std::string(FPS_TEST_FIXTURES) + "/zombie/zombie_arena.json";
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    std::vector<std::string> found;
    const bool ok = load_scene_text(scene, text.str(), "zombie/zombie_arena.json", found);
    // Problems are appended one per line; text already in the caller's string stays.
    for (const std::string& p : found) problems += p + "\n";
    // Navigation is built from the loaded objects even when problems were listed, though the
    // result is then false.
    if (ok) scene.system<Navigation>().build();
    return ok && found.empty();
}

void ZombieArenaTest::load_arena() {
    std::string problems;
    ASSERT_TRUE(load_zombie_arena(scene(), problems)) << problems;
    step();
    director = find_object_of_type<ZombieFirstLevelSceneManager>();
    vitals = find_object_of_type<EndLoseMenu>();
    ASSERT_NE(director, nullptr);
    ASSERT_NE(vitals, nullptr);
}

GameObject* ZombieArenaTest::object(const std::string& path) const {
    return Engine::current().scene().find_by_path(path);
}

ZombieController* ZombieArenaTest::zombie(const std::string& name) const {
    GameObject* o = object("Enemies/" + name);
    return o ? o->get_component<ZombieController>() : nullptr;
}

ZombieDroneController* ZombieArenaTest::drone() const {
    GameObject* o = object("Enemies/Drone");
    return o ? o->get_component<ZombieDroneController>() : nullptr;
}

float ZombieArenaTest::overlay_alpha() const {
    // There is no null check: the arena must be loaded and the overlay object must carry an Image.
    return object("ZombieHUD/BloodScreen")->get_component<Image>()->color.a;
}

RaycastHit ZombieArenaTest::hit_on(const std::string& path) const {
    RaycastHit hit;
    hit.game_object = object(path);
    // Everything below is read from the object, so an unknown path gives a hit with a null
    // game_object.
    if (!hit.game_object) return hit;
    hit.collider = hit.game_object->get_component<Collider>();
    hit.rigidbody = hit.game_object->get_component<Rigidbody>();
    hit.point = hit.game_object->position();
    // The normal is fixed along -z, whatever the object's position or rotation.
    hit.normal = Vec3(0, 0, -1);
    return hit;
}

}  // namespace fps::test
