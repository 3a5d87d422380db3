#pragma once
// What the progress and result-page tests share: an engine with its own empty data directory, a
// scripted ad service, stand-in scenes for every build index, and a builder for a small level
// scene (player vitals with its lose page, level clock, win page, indicator registry with its
// eight templates, and a target to mark).

#include "support/engine_fixture.h"

#include "platform/services/ads.h"
#include "platform/services/analytics.h"
#include "platform/services/prefs.h"

#include <filesystem>
#include <string>
#include <vector>

namespace fps {
class Camera;
class Canvas;
class EndLoseMenu;
class EndWinMenu;
class FifthLevelGeroganFriend;
class Image;
class PlayerTankHealth;
class Text;
class TimePassed;
class UIController;
class TargetIndicatorObject;
}  // namespace fps

namespace fps::test {

class ServicesTest : public EngineTest {
protected:
    ServicesTest();

    FakeAdService& ads() { return *ads_; }
    AnalyticsRecorder& events() { return Analytics::recorder(); }
    // Event names in the order sent.
    std::vector<std::string> event_names() const;
    // The "Level" values of the events called `name`, in order.
    std::vector<std::string> level_values(const std::string& name) const;
    // The store as the disk has it now (what survives a killed process).
    PrefsStore store_on_disk() const { return PrefsStore(data_dir()); }
    // The build index of the last scene the loader swapped to (-1: none yet).
    int last_loaded_index() const;
    // Steps until a scene load has swapped the scene (or `seconds` of frames have passed).
    bool run_until_scene_swapped(double seconds = 2.0);

private:
    FakeAdService* ads_ = nullptr;
};

enum class LevelFlag { FirstLevelNew, SecondLevel, ThirdLevel, FourthLevel, FifthLevel };
const char* level_flag_name(LevelFlag f);

// The objects of the test level; pages start as a level has them (lose and win pages off).
struct LevelScene {
    GameObject* world = nullptr;
    Camera* camera = nullptr;
    GameObject* blur = nullptr;  // the camera's object; its GaussianBlurFilter is the page blur
    TimePassed* clock = nullptr;
    Canvas* hud = nullptr;
    Image* blood = nullptr;
    GameObject* controls = nullptr;
    GameObject* end_canvas = nullptr;
    GameObject* lose_canvas = nullptr;
    GameObject* win_canvas = nullptr;
    GameObject* loading_screen = nullptr;
    GameObject* main_post_pro = nullptr;
    GameObject* pause_post_pro = nullptr;
    GameObject* drone_post_pro = nullptr;
    EndLoseMenu* vitals = nullptr;
    Text* passed_time = nullptr;
    Text* level_text = nullptr;
    Image* level_bar = nullptr;
    Text* hearts_text = nullptr;
    Text* health_text = nullptr;
    Image* health_image = nullptr;
    GameObject* health_bar = nullptr;
    EndWinMenu* win = nullptr;  // on an inactive object; switch win->game_object() on to win
    GameObject* one_star = nullptr;
    GameObject* two_star = nullptr;
    GameObject* three_star = nullptr;
    Text* gain_coins = nullptr;
    Text* gain_xp = nullptr;
    Text* win_time = nullptr;
    Text* head_shots = nullptr;
    FifthLevelGeroganFriend* hostage = nullptr;
    PlayerTankHealth* tank = nullptr;
    UIController* registry = nullptr;
    GameObject* arrow_parent = nullptr;
    std::vector<GameObject*> templates;       // "TargetIndicator 1" ... "TargetIndicator 8"
    TargetIndicatorObject* target = nullptr;  // switched off; enabling it registers its object
};

LevelScene build_level_scene(Scene& scene, LevelFlag flag);

// A blood-screen hit by the attackers' contract.
void hit_player(EndLoseMenu& vitals, Image& blood, float amount);

}  // namespace fps::test
