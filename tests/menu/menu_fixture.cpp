/*
 * Builds the menu scenes for the menu tests and finds objects in them by path. Both loaders put
 * the MainMenu they find into the shared menu field. A tap runs through button_at() and at(),
 * which record a failure for a missing Button or object and let the test go on.
 */
#include "menu/menu_fixture.h"

#include "platform/data/scene_file.h"

namespace fps::test {

MainMenu* MenuTest::load_menu_scene() {
    std::vector<std::string> problems;
    EXPECT_TRUE(load_scene_file(scene(), "scenes/main_menu.json", problems));
    for (const auto& p : problems) ADD_FAILURE() << p;
    menu = at("MainMenuManager")->get_component<MainMenu>();
    step();
    return menu;
}

MainMenu* MenuTest::load_start_up_fixture() {
    std::vector<std::string> problems;
    SceneFileOptions options;
    options.root = std::string(FPS_TEST_FIXTURES) + "/menu";
    EXPECT_TRUE(load_scene_file(scene(), "start_up.json", problems, options));
    for (const auto& p : problems) ADD_FAILURE() << p;
    menu = at("Menu")->get_component<MainMenu>();
    // Returned without a step, so a test can still change the scene or the saved keys before
    // start() runs the menu.
    return menu;
}

void MenuTest::start(MainMenu* m) {
    m->game_object().set_active(true);
    step();
}

GameObject* MenuTest::at(const std::string& path) {
    // "Canvas/MainScreen" splits into root "Canvas" and child path "MainScreen"; without a slash,
    // substr takes the whole path as the root's name.
    const auto slash = path.find('/');
    const std::string root_name = path.substr(0, slash);
    for (GameObject* root : scene().roots()) {
        if (root->name() != root_name) continue;
        GameObject* o = slash == std::string::npos ? root : root->find_child(path.substr(slash + 1));
        // Roots may share a name, so one that lacks the child does not end the search.
        if (o) return o;
    }
    ADD_FAILURE() << "no object at " << path;
    static GameObject* none = nullptr;
    return none ? none : (none = scene().create_object("[missing]"));
}

Button* MenuTest::button_at(const std::string& path) {
    Button* b = at(path)->get_component<Button>();
    EXPECT_NE(b, nullptr) << path << " has no Button";
    return b;
}

bool MenuTest::tap(const std::string& path) {
    Button* b = button_at(path);
    return b && b->tap();
}

}  // namespace fps::test
