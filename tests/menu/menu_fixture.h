#pragma once
// What the menu tests share: the services fixture (fresh install, scripted ads, stand-in scenes
// for every build index) with the game's menu scene or the start-up fixture built in it, and
// lookups by path that also see switched-off objects.

#include "progress/services_fixture.h"

#include "menu/main_menu.h"
#include "platform/ui/ui.h"

#include <string>

namespace fps::test {

class MenuTest : public ServicesTest {
protected:
    // Builds scenes/main_menu.json (the real scene) and runs its start.
    MainMenu* load_menu_scene();
    // Builds the start-up fixture with its menu switched off; on() switches it on and starts it.
    MainMenu* load_start_up_fixture();
    void start(MainMenu* menu);

    // The object at a path from the scene's roots, active or not (fails the test when missing).
    GameObject* at(const std::string& path);
    bool shown(const std::string& path) { return at(path)->active_in_hierarchy(); }
    Button* button_at(const std::string& path);
    // A player's tap: true when the button could be used and ran.
    bool tap(const std::string& path);
    void set_shown(const std::string& path, bool on) { at(path)->set_active(on); }

    MainMenu* menu = nullptr;
};

}  // namespace fps::test
