/*
 * Runs the second level around the tank's health: it sets up the chosen tank, keeps the display
 * current, and handles losing, reviving and leaving. fixed_update() is the centre; it reads
 * Tank_Health, opens the lose page at zero and paints text and bar colour. revive() undoes that
 * page for both a spent heart and a rewarded ad. A restart passes through restart_flow_, which
 * reports an outcome to continue_restart(), while the main menu button goes to LoadLevel()
 * directly.
 */
#include "levels/two_four_five/player_tank_health.h"

#include "levels/two_four_five/second_level_cinematic_trigger.h"
#include "levels/two_four_five/tank_choice.h"
#include "platform/data/scene_loader.h"
#include "platform/packages/tank_package.h"
#include "platform/render/render_state.h"
#include "platform/services/analytics.h"
#include "platform/services/prefs.h"
#include "platform/ui/ui.h"
#include "progress/player_profile.h"
#include "progress/progress_display.h"
#include "progress/saved_keys.h"

#include <array>
#include <cmath>

namespace fps {

namespace {

using H = PlayerTankHealth;

// The fixed step a level runs at; whatever slowed time down may have shortened it.
constexpr float kNormalFixedStep = 0.02f;

// The objects of each model, in the order of the garage's keys.
struct TankRow {
    // Pointers to members rather than objects, so one constant table serves whichever instance
    // choose_tank() runs on.
    Ref<GameObject> H::*tank;
    Ref<GameObject> H::*cinematic;
    Ref<GameObject> H::*mini_gun;
};
// The row number is the model number given to tank_chosen(), so reordering the rows would show the
// wrong tank.
const std::array<TankRow, kTankModels> kTankRows{{
    {&H::AbramsBF3Tank, &H::AbramsBF3TankCinematic, &H::AbramsBF3TankMiniGun},
    {&H::MerkavaTank, &H::MerkavaTankCinematic, &H::MerkavaTankMiniGun},
    {&H::T54Tank, &H::T54TankCinematic, &H::T54TankMiniGun},
    {&H::T90Tank, &H::T90TankCinematic, &H::T90TankMiniGun},
}};

// The tank package's engine sounds, found by name in the scene.
constexpr std::array<const char*, 4> kEngineSounds{"engineIdleAudio", "engineRunningAudio",
                                                   "Brake Sound AudioSource", "Engine Start AudioSource"};

// The restart's "RestartLevel" value per outcome, in AdOutcome order.
constexpr std::array<const char*, 5> kRestartValues{
    "SecondLevelRestartCanShowADFalse", "SecondLevelRestartRequestErrorAD", "SecondLevelRestartOpenAD",
    "SecondLevelRestartWithAD", "SecondLevelRestartShowErrorAD"};

// An 8-bit channel from a product in double precision, cut to a whole number and held to 0..255.
int to_byte(double v) {
    // Written as a negated test so that NaN also ends here; converting NaN to int would be
    // undefined.
    if (!(v > 0)) return 0;
    if (v >= 255) return 255;
    return static_cast<int>(v);
}

}  // namespace

// The flow works on this object's _responseId and hands the ad's outcome to continue_restart()
// through the callback.
PlayerTankHealth::PlayerTankHealth()
    : restart_flow_(*this, _responseId, [this](AdOutcome outcome) { continue_restart(outcome); }) {}

// The canvas itself is the record of whether the page is up; no separate flag has to be kept in
// step with it.
bool PlayerTankHealth::lose_page_up() const {
    return is_active_if_set(LoseCanvas);
}

// ---- level start -------------------------------------------------------------------------------------

void PlayerTankHealth::awake() {
    // Fetched in awake, so the zone is in place when a restart requests its ad.
    InterstitialVideoAD_ZoneID = story_interstitial_zone();
}

void PlayerTankHealth::start() {
    choose_tank();
    route_engine_sounds();
    Analytics::custom_event("LevelStart", {{"Level", "SecondLevelStart"}});
}

// Switches on the objects of the chosen model and points the camera, the cinematic trigger and the
// radar at it. The loop does not stop at the first match: if several models counted as chosen,
// each would be switched on and the last would keep the camera and radar. With none chosen,
// nothing is changed.
void PlayerTankHealth::choose_tank() {
    TankOrbitCamera* orbit = MainCamera ? MainCamera->get_component<TankOrbitCamera>() : nullptr;
    RadarMap* radar = MiniMap ? MiniMap->get_component<RadarMap>() : nullptr;
    for (int model = 0; model < kTankModels; ++model) {
        if (!tank_chosen(model)) continue;
        const TankRow& row = kTankRows[static_cast<size_t>(model)];
        set_active_if_set(this->*row.tank, true);
        set_active_if_set(this->*row.cinematic, true);
        // The camera and the trigger follow the tank object, while the radar below follows the
        // model's mini gun.
        if (orbit) orbit->current_tank = this->*row.tank;
        if (GameObject* cube = CubeTriggerCinematic.get())
            if (auto* trigger = cube->get_component<SecondLevelCinematicTrigger>())
                trigger->MainTank = this->*row.tank;
        if (radar) radar->target = this->*row.mini_gun;
    }
}

void PlayerTankHealth::route_engine_sounds() {
    // A sound holder that is not in the scene, or has no AudioSource, is passed over and the
    // others are still routed.
    for (const char* name : kEngineSounds)
        if (GameObject* holder = find_object(name))
            if (auto* source = holder->get_component<AudioSource>()) source->set_output_group(AudioMixer_SFX);
}

// ---- the fixed step ---------------------------------------------------------------------------------

void PlayerTankHealth::fixed_update() {
    paint_clock_and_level(*this);
    // The saved count is read again on each step, so a heart gained or spent elsewhere shows
    // without any signal. It also means a change made only to HeartsNumber is lost here.
    PlayerProfile::HeartsNumber = Prefs::get_int(saved_key::Hearts);
    set_text_if_set(RemainHearts, std::to_string(PlayerProfile::HeartsNumber));

    // This comes before the text and colour, so the step that loses the level already paints zero
    // rather than a negative number.
    if (Tank_Health <= 0) lose_page();
    // The cap is the literal 100, which the colour formula below also relies on; Max_Tank_Health
    // plays no part here.
    if (Tank_Health >= 100) Tank_Health = 100;

    // The fraction is cut off, so a health of 0.6 reads as 0 although the tank is not yet lost.
    set_text_if_set(Health_Text, std::to_string(static_cast<int>(Tank_Health)));
    if (Image* image = HealthBarImage.get()) {
        // Fades from red to green as health rises. At 40 the green product is 89.6, cut to 89, and
        // red is 224 - 89.6 = 134.4, cut to 134. At 0 red is 224 and green 0.
        const double h = Tank_Health;
        image->color = Color{static_cast<float>(to_byte(224 - 2.24 * h)) / 255.0f,
                             static_cast<float>(to_byte(2.24 * h)) / 255.0f, 0.0f, 1.0f};
    }
}

// Health is set to exactly 0 so that a revive counts from there; after a hit that left -30, the
// revive would otherwise give 30 less. The time scale of 0 holds the game until revive() sets it
// back to 1.
void PlayerTankHealth::lose_page() {
    Tank_Health = 0;
    Time::set_time_scale(0, "PlayerTankHealth");
    set_active_if_set(EndCanvas, true);
    set_active_if_set(LoseCanvas, true);
    set_active_if_set(MainControllerCanvas, false);
    set_active_if_set(MainPostPro, false);
    set_active_if_set(PausePostPro, true);
    set_main_camera_blur(*this, true);
    Analytics::custom_event("LevelLost", {{"Level", "SecondLevelLost"}});
}

// ---- revives ------------------------------------------------------------------------------------------

void PlayerTankHealth::SpentHeart() {
    PlayerProfile::HeartsNumber = Prefs::get_int(saved_key::Hearts);
    // With no heart left the method ends before anything changes, so the lose page stays up.
    if (PlayerProfile::HeartsNumber <= 0) return;
    PlayerProfile::HeartsNumber = Prefs::get_int(saved_key::Hearts);
    PlayerProfile::HeartsNumber -= 1;
    // Must follow the decrement. fixed_update() reloads the count from the saved value, so a heart
    // taken only in memory would come back on the next step.
    PlayerProfile::UpdateHearts();
    revive();
    Analytics::custom_event("HeartSpent", {{"Level", "SecondLevelHeartSpent"}});
}

// The same revive as with a heart, but the heart count is not touched.
void PlayerTankHealth::TankResumeGameRewardAD() {
    revive();
}

// Mirrors lose_page() switch by switch; a canvas or effect added to one needs its opposite in the
// other.
void PlayerTankHealth::revive() {
    set_active_if_set(LoseCanvas, false);
    set_active_if_set(EndCanvas, false);
    set_active_if_set(MainControllerCanvas, true);
    set_active_if_set(PausePostPro, false);
    set_active_if_set(MainPostPro, true);
    // Must lift health above 0, or the next fixed step would open the lose page again.
    Tank_Health += kReviveHealth;
    set_main_camera_blur(*this, false);
    Time::set_time_scale(1, "PlayerTankHealth");
    Time::set_fixed_delta_time(kNormalFixedStep, "PlayerTankHealth");
}

// ---- bars ---------------------------------------------------------------------------------------------

void PlayerTankHealth::Calu_Health() {
    // Max_Tank_Health must not be 0. A health of 30 out of 120 gives the bar 0.25.
    Health_Bar(Tank_Health / Max_Tank_Health);
}

// MyHealth is a fraction, not points, and becomes the bar's width. The height is set to 1, the
// depth is kept, and the value is not limited here.
void PlayerTankHealth::Health_Bar(float MyHealth) {
    GameObject* bar = HealthBarObj.get();
    if (!bar) return;
    bar->set_local_scale(Vec3(MyHealth, 1, bar->local_scale().z));
}

// ---- leaving the level --------------------------------------------------------------------------------

void PlayerTankHealth::RestartMissionButton() {
    // First link of the restart: the flow is given the request as a callback, the request is given
    // the show method, and the outcome comes back through the callback set in the constructor.
    restart_flow_.start(
        "RestartMissionButton", [this] { RequestInterstitialVideoADSecondLevelRestart(); },
        "RestartLevelRequestAD", "RestartLevelTotal");
}

void PlayerTankHealth::RequestInterstitialVideoADSecondLevelRestart() {
    // Passes the show step along as a callback, so the flow decides when, and whether, it runs.
    restart_flow_.request(InterstitialVideoAD_ZoneID,
                          [this] { ShowInterstitialVideoADSecondLevelRestart(); });
}

void PlayerTankHealth::ShowInterstitialVideoADSecondLevelRestart() {
    restart_flow_.show();
}

void PlayerTankHealth::continue_restart(AdOutcome outcome) {
    // An outcome of OpenAD sends the event but does not load, since loading then would cut into
    // the ad. The other outcomes, errors included, restart the level, so a failed ad does not keep
    // the player out.
    if (outcome != AdOutcome::OpenAD) LoadLevel(kLevelBuildIndex);
    // The outcome is the index into kRestartValues, so a new AdOutcome value needs an entry at the
    // same position there.
    Analytics::custom_event("RestartLevel", {{"Level", kRestartValues[static_cast<size_t>(outcome)]}});
}

void PlayerTankHealth::MainMenuButton() {
    LoadLevel(kMainMenuBuildIndex);
}

// Starts the load as a routine and returns at once, so the caller goes on running while the scene
// loads.
void PlayerTankHealth::LoadLevel(int SceneIndex) {
    auto* loader = Engine::current().find_service<SceneLoader>();
    // An index outside the build table is refused before the loading screen is involved. Without a
    // SceneLoader service there is no table to ask, and the load is tried as it is.
    if (loader && !loader->build_table().find(SceneIndex)) {
        log_warning("{}: LoadLevel refused: build index {} is not one of the game's scenes", describe(),
                    SceneIndex);
        return;
    }
    start_routine(LoadAsynchronously(SceneIndex));
}

Routine PlayerTankHealth::LoadAsynchronously(int SceneIndex) {
    // The routine shares ownership of the operation while it waits. It looks once per frame and
    // ends on failure as well as on completion, so a failed load does not leave it waiting
    // forever.
    std::shared_ptr<AsyncOperation> operation = start_scene_load(LoadingScreen, SceneIndex);
    while (!operation->is_done() && !operation->failed()) co_await next_frame();
}

// InterstitialVideoAD_ZoneID is not among the registered fields; awake() fills it on each run.
void PlayerTankHealth::reflect(TypeBuilder<PlayerTankHealth>& t) {
    FPS_FIELD(t, Tank_Health);
    FPS_FIELD(t, Max_Tank_Health);
    FPS_FIELD(t, HealthBarObj);
    FPS_FIELD(t, HealthBarImage);
    FPS_FIELD(t, Health_Text);
    FPS_FIELD(t, EndCanvas);
    FPS_FIELD(t, LoseCanvas);
    FPS_FIELD(t, MainControllerCanvas);
    FPS_FIELD(t, MainPostPro);
    FPS_FIELD(t, PausePostPro);
    FPS_FIELD(t, RemainHearts);
    FPS_FIELD(t, PassedTimeText);
    FPS_FIELD(t, PassedTimeObj);
    FPS_FIELD(t, FinishedTime);
    FPS_FIELD(t, MinuteFinished);
    FPS_FIELD(t, SecondsFinished);
    FPS_FIELD(t, PlayerLevelNumber);
    FPS_FIELD(t, PlayerLevelXPNumber);
    FPS_FIELD(t, PlayerLevelText);
    FPS_FIELD(t, PlayerLevelBar);
    FPS_FIELD(t, LoadingScreen);
    FPS_FIELD(t, MainCamera);
    FPS_FIELD(t, AbramsBF3Tank);
    FPS_FIELD(t, MerkavaTank);
    FPS_FIELD(t, T54Tank);
    FPS_FIELD(t, T90Tank);
    FPS_FIELD(t, CubeTriggerCinematic);
    FPS_FIELD(t, AbramsBF3TankCinematic);
    FPS_FIELD(t, MerkavaTankCinematic);
    FPS_FIELD(t, T54TankCinematic);
    FPS_FIELD(t, T90TankCinematic);
    FPS_FIELD(t, AbramsBF3TankMiniGun);
    FPS_FIELD(t, MerkavaTankMiniGun);
    FPS_FIELD(t, T54TankMiniGun);
    FPS_FIELD(t, T90TankMiniGun);
    FPS_FIELD(t, MiniMap);
    FPS_FIELD(t, AudioMixer_SFX);
    FPS_FIELD(t, _responseId);
    // Registered under their names, so renaming one of these methods also changes the name it is
    // called by.
    FPS_METHOD(t, TankResumeGameRewardAD);
    FPS_METHOD(t, SpentHeart);
    FPS_METHOD(t, RestartMissionButton);
    FPS_METHOD(t, MainMenuButton);
    FPS_METHOD(t, LoadLevel);
    FPS_METHOD(t, Calu_Health);
    FPS_METHOD(t, Health_Bar);
    FPS_METHOD(t, RequestInterstitialVideoADSecondLevelRestart);
    FPS_METHOD(t, ShowInterstitialVideoADSecondLevelRestart);
    FPS_ROUTINE(t, LoadAsynchronously);
}
FPS_REGISTER_COMPONENT(PlayerTankHealth)

}  // namespace fps
