/*
 * Loads a route scene for the ally's tests and finds its objects by path. Project settings and
 * preferences are written before the scene loads, so its components can already read them in their
 * first frame.
 */
#include "levels/one_three/ally_route.h"

#include "platform/data/project_settings.h"
#include "platform/services/prefs.h"

namespace fps::test {

void AllyRouteTest::load_route(const std::string& file_name) {
    apply_project_settings();
    Prefs::set_float("FPSSensitivityValue", 2);
    Prefs::set_string("Rifle1Equip", "On");
    // A fatal failure while loading also ends this function, so no frame runs on a half-loaded
    // scene.
    ASSERT_NO_FATAL_FAILURE(load_fixture_scene("levels/" + file_name));
    step();
}

GameObject* AllyRouteTest::object(const std::string& path) {
    GameObject* o = scene().find_by_path(path);
    EXPECT_NE(o, nullptr) << path;
    return o;
}

FirstLevelNewFriendNav* AllyRouteTest::ally() {
    GameObject* o = object("Ally");
    return o ? o->get_component<FirstLevelNewFriendNav>() : nullptr;
}

Vec3 AllyRouteTest::ally_at() {
    return object("Ally")->position();
}

void AllyRouteTest::put_player(Vec3 at) {
    object("PlayerRig/Player")->set_position(at + Vec3(0, 1, 0));
}

}  // namespace fps::test
