/*
 * Gives the progress tests a clean process state and a level scene built by hand. The fixture's
 * constructor resets what outlives a single test, such as the profile's static values, the time
 * scale and the ad service, before the test body runs. build_level_scene then creates the camera,
 * HUD, end pages and indicator registry, links them to each other and returns pointers to the
 * parts in a LevelScene. Tests drive the scene through those pointers and read the results from
 * the recorded analytics events and the scene loader's list of visited scenes.
 */
#include "progress/services_fixture.h"

#include "levels/two_four_five/fifth_level_gerogan_friend.h"
#include "levels/two_four_five/player_tank_health.h"
#include "platform/data/scene_loader.h"
#include "platform/render/camera.h"
#include "platform/render/render_state.h"
#include "platform/ui/ui.h"
#include "progress/end_lose_menu.h"
#include "progress/end_win_menu.h"
#include "progress/player_profile.h"
#include "progress/target_indicator.h"
#include "progress/target_indicator_object.h"
#include "progress/time_passed.h"
#include "progress/ui_controller.h"

namespace fps::test {

namespace {

// The profile's class-wide values live for the whole process; every test starts from a fresh
// install, as a new process would.
void reset_profile_cache() {
    // Statics keep their values from one test to the next in the same process, so a count left by
    // one test would change the next. A new static counter in the profile needs a line here too.
    PlayerProfile::coins = 0;
    PlayerProfile::PlayerLevelXP = 0;
    PlayerProfile::HeartsNumber = 0;
    PlayerProfile::DeadEnemies = 0;
    PlayerProfile::DestroyedTanks = 0;
    PlayerProfile::FirstLevelNew3StarWinNumber = 0;
    PlayerProfile::SecondLevel3StarWinNumber = 0;
    PlayerProfile::ThirdLevel3StarWinNumber = 0;
    PlayerProfile::FourthLevel3StarWinNumber = 0;
    PlayerProfile::FifthLevel3StarWinNumber = 0;
    PlayerProfile::DeadZombies = 0;
    PlayerProfile::HeadShotKilledZombies = 0;
    PlayerProfile::DestroyedDrones = 0;
    PlayerProfile::ZombieModeWave10PassedNumber = 0;
    PlayerProfile::ZombieModeWave15PassedNumber = 0;
    PlayerProfile::ZombieModeWave20PassedNumber = 0;
    PlayerProfile::AchievementsNotCollectedNumber = 0;
}

// The active state is set before the object is handed back, so make_with with active = false adds
// its component to an object that is already off.
GameObject* make(Scene& scene, const std::string& name, GameObject* parent = nullptr, bool active = true) {
    GameObject* o = scene.create_object(name, parent);
    o->set_active(active);
    return o;
}

template <typename T>
T* make_with(Scene& scene, const std::string& name, GameObject* parent = nullptr, bool active = true) {
    return make(scene, name, parent, active)->add_component<T>();
}

}  // namespace

ServicesTest::ServicesTest() {
    // Preferences go to this test's own data directory, which keeps saved values of one test out
    // of another.
    Prefs::set_data_dir(data_dir());
    // The time scale is shared by the whole process, so a test that ends with time paused or
    // slowed would otherwise hold up the next one.
    Time::set_time_scale(1);
    reset_profile_cache();
    ads_ = &FakeAdService::install();
    Analytics::service().clear_sinks();
    // Scenes are loaded from the test content under the fixtures directory. The explicit
    // std::string makes the joining with + a string operation.
    engine().service<SceneLoader>().set_content_root(std::string(FPS_TEST_FIXTURES) + "/progress/content");
}

std::vector<std::string> ServicesTest::event_names() const {
    return Analytics::recorder().names();
}

// Gives one entry for each event of that name, in recorded order. An event without a "Level"
// parameter gives an empty string and is not skipped, so the size of the result is also the number
// of such events.
std::vector<std::string> ServicesTest::level_values(const std::string& name) const {
    std::vector<std::string> out;
    for (const auto& e : Analytics::recorder().events()) {
        if (e.name != name) continue;
        auto it = e.params.find("Level");
        out.push_back(it == e.params.end() ? "" : it->second);
    }
    return out;
}

// Returns -1 while no scene has been visited, so a test can compare the result without checking
// for an empty list first.
int ServicesTest::last_loaded_index() const {
    const auto& visited = Engine::current().service<SceneLoader>().visited();
    return visited.empty() ? -1 : visited.back().index;
}

bool ServicesTest::run_until_scene_swapped(double seconds) {
    // The count is taken on entry, so only a swap that completes during this call is noticed. If
    // one scene was visited before, the wait ends when the list reaches two. A swap that finished
    // earlier does not count.
    const size_t before = Engine::current().service<SceneLoader>().visited().size();
    return run_until([&] { return Engine::current().service<SceneLoader>().visited().size() > before; },
                     seconds);
}

const char* level_flag_name(LevelFlag f) {
    switch (f) {
        case LevelFlag::FirstLevelNew:
            return "FirstLevelNew";
        case LevelFlag::SecondLevel:
            return "SecondLevel";
        case LevelFlag::ThirdLevel:
            return "ThirdLevel";
        case LevelFlag::FourthLevel:
            return "FourthLevel";
        case LevelFlag::FifthLevel:
            return "FifthLevel";
    }
    // Reached only for a value outside the named flags. With no default case in the switch,
    // compilers can warn when a new flag is not handled.
    return "?";
}

LevelScene build_level_scene(Scene& scene, LevelFlag flag) {
    LevelScene s;
    // Objects are created and linked inside one batch that ends just before the return. New
    // objects and their references belong between the two calls.
    scene.begin_batch();

    s.world = make(scene, "World");

    GameObject* cam = make(scene, "Main Camera", s.world);
    cam->set_tag("MainCamera");
    s.camera = cam->add_component<Camera>();
    // The blur filter starts disabled, so a blur seen later was switched on by the code under
    // test. s.blur is the camera's object, which holds the filter.
    cam->add_component<GaussianBlurFilter>()->set_enabled(false);
    s.blur = cam;

    // One clock serves both end pages: the lose menu and the win menu below get this same object,
    // so they read the same passed time.
    s.clock = make_with<TimePassed>(scene, "PassedTime", s.world);

    GameObject* hud = make(scene, "HUD", s.world);
    s.hud = hud->add_component<Canvas>();
    hud->add_component<RectTransform>()->size = Vec2(1920, 1080);

    GameObject* blood = make(scene, "BloodScreen", hud);
    blood->set_tag("BloodScreen");
    s.blood = blood->add_component<Image>();
    // Fully transparent at the start. hit_player raises this alpha to stand for a hit.
    s.blood->color = Color{1, 1, 1, 0};

    s.controls = make(scene, "MainControllerCanvas", hud);
    s.passed_time = make_with<Text>(scene, "PassedTimeText", hud);
    s.level_text = make_with<Text>(scene, "PlayerLevelText", hud);
    s.level_bar = make_with<Image>(scene, "PlayerLevelBar", hud);
    s.hearts_text = make_with<Text>(scene, "RemainHearts", hud);
    s.health_text = make_with<Text>(scene, "HealthText", hud);
    s.health_image = make_with<Image>(scene, "HealthBarImage", hud);
    s.health_bar = make(scene, "HealthBarObj", hud);
    s.arrow_parent = make(scene, "ArrowIndicators", hud);

    // The lose and win pages sit under EndCanvas and all three start off, so a page is in view
    // only when both it and EndCanvas have been switched on.
    s.end_canvas = make(scene, "EndCanvas", s.world, false);
    s.lose_canvas = make(scene, "LoseCanvas", s.end_canvas, false);
    s.win_canvas = make(scene, "WinCanvas", s.end_canvas, false);
    s.loading_screen = make(scene, "LoadingScreen", s.world, false);
    s.main_post_pro = make(scene, "MainPostPro", s.world);
    s.pause_post_pro = make(scene, "PausePostPro", s.world, false);
    s.drone_post_pro = make(scene, "FifthLevelDronePostPro", s.world, false);

    s.hostage = make_with<FifthLevelGeroganFriend>(scene, "FifthLevelFriend", s.world);
    s.tank = make_with<PlayerTankHealth>(scene, "TankHealthManager", s.world);
    // Only a source of tank health for the pages here: level two's own start and steps stay off.
    s.tank->set_enabled(false);

    GameObject* vitals = make(scene, "EndLoseManager", s.world);
    vitals->set_tag("EndLoseManager");
    EndLoseMenu* v = vitals->add_component<EndLoseMenu>();
    // The HUD parts given to the menu are the same objects that are returned in the LevelScene, so
    // a test can read what the menu wrote through fields such as s.hearts_text.
    s.vitals = v;
    v->PassedTimeText = s.passed_time;
    v->PassedTimeObj = &s.clock->game_object();
    v->PlayerLevelText = s.level_text;
    v->PlayerLevelBar = &s.level_bar->game_object();
    v->EndCanvas = s.end_canvas;
    v->LoseCanvas = s.lose_canvas;
    v->MainControllerCanvas = s.controls;
    v->MainPostPro = s.main_post_pro;
    v->PausePostPro = s.pause_post_pro;
    v->FifthLevelDronePostPro = s.drone_post_pro;
    v->RemainHearts = s.hearts_text;
    v->LoadingScreen = s.loading_screen;
    v->FifthLevelFriend = &s.hostage->game_object();
    v->BloodScreen = blood;
    v->HealthBarObj = s.health_bar;
    v->HealthBarImage = s.health_image;
    v->Health_Text = s.health_text;
    v->BloodScreenMaxAlpha = 0.8f;

    // The win page, off until the level's director switches it on.
    GameObject* win = make(scene, "EndWinManager", s.win_canvas, false);
    // The win menu is added to an inactive object under an inactive canvas, and its fields are
    // filled while it is off. Moving this to an active object would change when the menu starts.
    EndWinMenu* w = win->add_component<EndWinMenu>();
    s.win = w;
    s.one_star = make(scene, "OneStar", win, false);
    s.two_star = make(scene, "TwoStar", win, false);
    s.three_star = make(scene, "ThreeStar", win, false);
    s.gain_coins = make_with<Text>(scene, "GainCoinsText", win);
    s.gain_xp = make_with<Text>(scene, "XPGainText", win);
    // Has the same object name as the HUD's time text but another parent. s.win_time and
    // s.passed_time keep the two apart.
    s.win_time = make_with<Text>(scene, "PassedTimeText", win);
    s.head_shots = make_with<Text>(scene, "HeadShotNumbersText", win);
    w->PassedTimeObj = &s.clock->game_object();
    w->PassedTimeText = s.win_time;
    w->OneStarObj = s.one_star;
    w->TwoStarObj = s.two_star;
    w->ThreeStarObj = s.three_star;
    w->GainCoinsText = s.gain_coins;
    w->XPGainText = s.gain_xp;
    w->HeadShotNumbersText = s.head_shots;
    w->LoadingScreen = s.loading_screen;
    w->TankHealthManagerObj = &s.tank->game_object();
    w->SecondLevelStarFinishTime = 300;
    w->FifthLevelStarFinishTime = 400;
    // Level four's windows as the level uses them: under 2 minutes, 2 to 3 minutes, over 3.
    w->ThreeStarLessThan = 120;
    // The windows meet at 120 and 180 seconds and leave no gap: 100 lies in the three-star window,
    // 150 in the two-star one and 200 in the one-star one. Moving a limit means changing both
    // fields that share it.
    w->TwoStarMoreThan = 120;
    w->TwoStarLessThan = 180;
    w->OneStarMoreThan = 180;

    // The same flag is set on the lose and the win menu, so both act for the same level. The other
    // flags are left as the components set them.
    switch (flag) {
        case LevelFlag::FirstLevelNew:
            v->FirstLevelNew = w->FirstLevelNew = true;
            break;
        case LevelFlag::SecondLevel:
            v->SecondLevel = w->SecondLevel = true;
            break;
        case LevelFlag::ThirdLevel:
            v->ThirdLevel = w->ThirdLevel = true;
            break;
        case LevelFlag::FourthLevel:
            v->FourthLevel = w->FourthLevel = true;
            break;
        case LevelFlag::FifthLevel:
            v->FifthLevel = w->FifthLevel = true;
            break;
    }

    // The indicator registry on "World", where marked objects look for it, with its eight
    // templates kept under an inactive holder as prefab templates are.
    UIController* ui = s.world->add_component<UIController>();
    s.registry = ui;
    ui->canvas = s.hud;
    ui->MainCamera = s.camera;
    ui->ArrowIndicatorsParent = s.arrow_parent;
    GameObject* holder = make(scene, "IndicatorTemplates", s.world, false);
    // Pointers to the registry's eight template fields, in order, so the loop can fill them by
    // index. Index 0 is TargetIndicatorPrefab with the object "TargetIndicator 1", and index 7 is
    // TargetIndicatorPrefab8.
    Ref<GameObject> UIController::*slots[8] = {
        &UIController::TargetIndicatorPrefab,  &UIController::TargetIndicatorPrefab2,
        &UIController::TargetIndicatorPrefab3, &UIController::TargetIndicatorPrefab4,
        &UIController::TargetIndicatorPrefab5, &UIController::TargetIndicatorPrefab6,
        &UIController::TargetIndicatorPrefab7, &UIController::TargetIndicatorPrefab8};
    for (int i = 0; i < 8; ++i) {
        GameObject* t = make(scene, "TargetIndicator " + std::to_string(i + 1), holder);
        t->add_component<RectTransform>();
        TargetIndicator* ti = t->add_component<TargetIndicator>();
        // The marker starts on and the edge arrow off, so a test can tell when an indicator has
        // changed from one to the other.
        ti->TargetIndicatorImage = make_with<Image>(scene, "Marker", t);
        ti->OffScreenTargetIndicator = make_with<Image>(scene, "EdgeArrow", t, false);
        ui->*slots[i] = t;
        // Added in slot order, so templates[i] is the object held by slots[i].
        s.templates.push_back(t);
    }

    GameObject* target = make(scene, "Soldier", s.world);
    target->set_position(Vec3(0, 0, 10));
    s.target = target->add_component<TargetIndicatorObject>();
    // Starts disabled, so a test that needs the marked object has to enable it first.
    s.target->set_enabled(false);

    scene.end_batch();
    return s;
}

void hit_player(EndLoseMenu& vitals, Image& blood, float amount) {
    // Both rates are overwritten on the menu and stay that way after the call, so a test that
    // needs its own rates must set them afterwards.
    vitals.BloodScreenHitReduceAmount = 100;
    vitals.BloodScreenHitReduceAmount2 = 1;
    // The amount is added and not assigned: two calls with 0.3 and no step between them bring the
    // alpha from 0 to 0.6. No limit is applied here, and no health value is touched.
    blood.color.a += amount;
}

}  // namespace fps::test
