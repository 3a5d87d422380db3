/*
 * Runs a level from its start event to the player's fall and on to a revive, a restart or the way
 * out. Each fixed step repaints the displays and tests for a fall, by the blood overlay's alpha
 * or, on the fourth level, by health. A fall stops time and shows the lose page; in zombie mode a
 * first-aid kit is spent instead, or a resume-chance page opens. A revive undoes either page and
 * starts time again, while a restart goes through the ad flow, whose outcome comes back to load
 * the level. The level flags pick one table row that supplies the build index and event values,
 * and a zombie run can also end on a score page that pays the player.
 */
#include "progress/end_lose_menu.h"

#include "platform/animation/animator.h"
#include "platform/core/missing_ref.h"
#include "platform/core/text_format.h"
#include "platform/data/scene_loader.h"
#include "platform/services/analytics.h"
#include "platform/services/prefs.h"
#include "platform/ui/ui.h"
#include "progress/aim_permission.h"
#include "progress/mounted_gun.h"
#include "progress/player_profile.h"
#include "progress/progress_display.h"
#include "progress/revivable.h"
#include "progress/saved_keys.h"
#include "progress/time_passed.h"
#include "progress/zombie_run_result.h"
#include "progress/zombie_shop_shield.h"

#include <fmt/format.h>

#include <array>
#include <cmath>

namespace fps {

namespace {

using L = EndLoseMenu;

// The project's fixed step, which a revive puts back along with the time scale: a slow-motion
// sequence cut short by the fall may have left it shorter.
constexpr float kDefaultFixedStep = 0.02f;

// In flag order; the first flag that is set decides.
const std::array<EndLoseMenu::LevelRow, 6> kLevels{{
    {&L::FirstLevelNew,
     2,
     "FirstLevelNewStart",
     "FirstLevelNewLost",
     "FirstLevelNewHeartSpent",
     {"FirstLevelNewRestartCanShowADFalse", "FirstLevelNewRestartRequestErrorAD",
      "FirstLevelNewRestartOpenAD", "FirstLevelNewRestartWithAD", "FirstLevelNewRestartShowErrorAD"}},
    {&L::SecondLevel, 3, nullptr, nullptr, nullptr, {nullptr, nullptr, nullptr, nullptr, nullptr}},
    {&L::ThirdLevel,
     5,
     "ThirdLevelStart",
     "ThirdLevelLost",
     "ThirdLevelHeartSpent",
     {"ThirdLevelRestartCanShowADFalse", "ThirdLevelRestartRequestErrorAD", "ThirdLevelRestartOpenAD",
      "ThirdLevelRestartWithAD", "ThirdLevelRestartShowErrorAD"}},
    {&L::FourthLevel,
     8,
     "FourthLevelStart",
     "FourthLevelLost",
     "FourthLevelHeartSpent",
     {"FourthLevelRestartCanShowADFalse", "FourthLevelRestartRequestErrorAD", "FourthLevelRestartOpenAD",
      "FourthLevelRestartWithAD", "FourthLevelRestartShowErrorAD"}},
    {&L::FifthLevel,
     9,
     "FifthLevelStart",
     "FifthLevelLost",
     "FifthLevelHeartSpent",
     {"FifthLevelRestartCanShowADFalse", "FifthLevelRestartRequestErrorAD", "FifthLevelRestartOpenAD",
      "FifthLevelRestartWithAD", "FifthLevelRestartShowErrorAD"}},
    {&L::ZombieLevel, 11, nullptr, nullptr, nullptr, {nullptr, nullptr, nullptr, nullptr, nullptr}},
}};

// An 8-bit channel from a value computed in double precision: truncated, and held to 0..255
// (health outside 0..100 would otherwise leave the byte range).
int to_byte(double v) {
    if (!(v > 0)) return 0;  // also NaN
    if (v >= 255) return 255;
    return static_cast<int>(v);
}

// A null value sends nothing, so the second level and the zombie level, whose rows hold only
// nulls, pass through every caller without an event.
void send_level_event(const char* event, const char* value) {
    if (value) Analytics::custom_event(event, {{"Level", value}});
}

}  // namespace

// The flow answers through this callback, so continue_restart is the one place where an outcome of
// the ad turns into a level load.
EndLoseMenu::EndLoseMenu()
    : restart_flow_(*this, _responseId, [this](AdOutcome outcome) { continue_restart(outcome); }) {}

// The pointer leads into the constant table and stays valid. It is null when no flag is set, so
// callers must test it before they use the row.
const EndLoseMenu::LevelRow* EndLoseMenu::level_row() const {
    for (const LevelRow& row : kLevels)
        if (this->*row.flag) return &row;
    return nullptr;
}

Image* EndLoseMenu::blood_image() const {
    return blood_image_of(BloodScreen);
}

void EndLoseMenu::awake() {
    // The restart request reads the zone from this field, so it has to be filled before the
    // restart button can be used.
    InterstitialVideoAD_ZoneID = story_interstitial_zone();
}

void EndLoseMenu::on_enable() {
    // Switching the component off and on again must not count as a new start: it would send
    // "LevelStart" twice and set the stealth flags back to true in the middle of the level.
    if (first_enable_done_) return;
    first_enable_done_ = true;
    BloodScreenHitReduceAmount = 100;
    BloodScreenHitReduceAmount2 = 1;
    const LevelRow* row = level_row();
    if (!row)
        log_error("{}: none of the level flags is set", describe());
    else
        send_level_event("LevelStart", row->start_value);
    FirstAidInUse = false;
    FirstLevelNewMissionFinishedStealth = true;
    ThirdLevelMissionFinishedStealth = true;
}

// ---- once per fixed step ------------------------------------------------------------------------------

void EndLoseMenu::fixed_update() {
    // All painting in this method hangs on the fixed step, so the displays stand still while a
    // page holds the time scale at 0 and catch up on the first step after a revive.
    paint_clock_and_level(*this);

    // Only the number is held to its range here. The bar is not redrawn by the step; that happens
    // when ShieldDamage is called.
    if (Player_Shield < 0) Player_Shield = 0;
    if (Player_Shield > Max_Player_Shield) Player_Shield = Max_Player_Shield;

    // The down test comes before the fade, so a hit that lifts the overlay past 1 counts even
    // when the fade would cap it below 1.
    Image* blood = blood_image();
    if (ZombieLevel && blood && blood->color.a >= 1) zombie_down_test();
    if (blood && blood->color.a >= 1 && !FourthLevel && !ZombieLevel) lose_sequence();
    // The fourth level goes by health alone, so a full overlay does not end it, and this test
    // works without a blood image.
    if (FourthLevel && Player_Health <= 0) lose_sequence();

    paint_health();

    // The stored count is read anew in each step, so a heart gained or spent elsewhere shows up
    // without this component being told.
    PlayerProfile::HeartsNumber = Prefs::get_int(saved_key::Hearts);
    set_text_if_set(RemainHearts, int_to_text(PlayerProfile::HeartsNumber));

    if (Player_Health >= 100) Player_Health = 100;

    if (blood && blood->color.a > 0) fade_blood_overlay(*blood);
}

// The number is cut, not rounded, so health 0.6 already reads 0. The bar's colour runs from red to
// green: health 0 gives red 224 and green 0, health 50 gives 112 and 112, health 100 gives 0 and
// 224.
void EndLoseMenu::paint_health() {
    const double h = Player_Health;
    if (Text* text = Health_Text.get()) text->text = int_to_text(to_byte(std::trunc(h)));
    if (Image* img = HealthBarImage.get()) {
        const int r = to_byte(224 - 2.24 * h);
        const int g = to_byte(2.24 * h);
        img->color = Color{static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f, 0.0f, 1.0f};
    }
}

void EndLoseMenu::fade_blood_overlay(Image& blood) {
    // A fresh hit resets the divisor to 100 and the acceleration to 1: recovery starts slowly and
    // speeds up the longer the player stays unhit.
    const float dt = Time::fixed_delta_time();
    // Both limits are applied before the change, so the divisor ends a step slightly below 5 but
    // well above zero, which keeps the division sound. With a step of 0.02, values of 100 and 1
    // become 99.98 and 1.02 and take about 0.0002 off the alpha; at the limits of 5 and 20 the
    // divisor becomes about 4.6 and a step takes about 0.0043.
    if (BloodScreenHitReduceAmount2 >= 20) BloodScreenHitReduceAmount2 = 20;
    if (BloodScreenHitReduceAmount <= 5) BloodScreenHitReduceAmount = 5;
    BloodScreenHitReduceAmount2 += dt;
    BloodScreenHitReduceAmount -= dt * BloodScreenHitReduceAmount2;
    float a = blood.color.a - dt / BloodScreenHitReduceAmount;
    if (a <= 0) a = 0;
    // The ceiling applies after the fade, so an overlay pushed far up by several hits drops to the
    // maximum within one step instead of fading down from its full height.
    if (a >= BloodScreenMaxAlpha) a = BloodScreenMaxAlpha;
    blood.color.a = a;
}

// ---- lose page -------------------------------------------------------------------------------------------

void EndLoseMenu::lose_sequence() {
    // Time stops here, so no further fixed step runs and the page and its event happen once.
    // Without the page nothing can revive the player or leave the level: the game stands still.
    for (auto [page, field] : {std::pair{&EndCanvas, "EndCanvas"}, std::pair{&LoseCanvas, "LoseCanvas"}})
        if (!*page)
            report_missing(*this, field, "time stops with no lose page to revive or leave the level by",
                           LogLevel::Error);
    Time::set_time_scale(0, "EndLoseMenu");
    set_main_camera_blur(*this, true);
    set_active_if_set(EndCanvas, true);
    set_active_if_set(LoseCanvas, true);
    set_active_if_set(MainControllerCanvas, false);
    // The fifth level has two cameras' effects, and the one that was on is remembered in IsDrone
    // and IsMain so that revive can switch the same one back on. If both were on, the second block
    // decides and the drone's returns. If neither was on, the flags keep their earlier values.
    if (FifthLevel) {
        if (is_active_if_set(MainPostPro)) {
            set_active_if_set(MainPostPro, false);
            IsDrone = false;
            IsMain = true;
        }
        if (is_active_if_set(FifthLevelDronePostPro)) {
            set_active_if_set(FifthLevelDronePostPro, false);
            IsDrone = true;
            IsMain = false;
        }
    } else {
        set_active_if_set(MainPostPro, false);
    }
    set_active_if_set(PausePostPro, true);
    if (const LevelRow* row = level_row()) send_level_event("LevelLost", row->lost_value);
}

// This looks at the canvas, not at a state of its own. GetScores switches the same canvas on, so
// the score page can answer true as well.
bool EndLoseMenu::lose_page_up() const {
    return is_active_if_set(LoseCanvas);
}

// ---- revives
// -----------------------------------------------------------------------------------------------

void EndLoseMenu::SpentHeart() {
    // The decision rests on the stored count, not on the profile's copy. With no heart left the
    // method returns at once, and the lose page stays up with time still stopped.
    PlayerProfile::HeartsNumber = Prefs::get_int(saved_key::Hearts);
    if (PlayerProfile::HeartsNumber < 1) return;
    PlayerProfile::HeartsNumber = Prefs::get_int(saved_key::Hearts);
    PlayerProfile::HeartsNumber -= 1;
    // The profile stores the value it holds, so the heart has to be taken off before this call: 3
    // hearts become 2 and 2 is stored.
    PlayerProfile::UpdateHearts();
    revive();
    if (const LevelRow* row = level_row()) send_level_event("HeartSpent", row->heart_spent_value);
}

// Revives without touching the hearts and without a "HeartSpent" event; the caller has to make
// sure that the reward was earned.
void EndLoseMenu::ResumeGameRewardAD() {
    revive();
}

// Undoes both lose_sequence and open_resume_chance_page, so whatever either of them switches must
// be switched back here. It does not check that a page is up.
void EndLoseMenu::revive() {
    set_active_if_set(LoseCanvas, false);
    set_active_if_set(EndCanvas, false);
    set_active_if_set(MainControllerCanvas, true);
    set_active_if_set(PausePostPro, false);
    set_main_camera_blur(*this, false);
    // The assigned page, not the ZombieLevel flag, marks the zombie mode here. A scene that has
    // the page gets its shield refilled on every revive.
    if (ResumeChancePage) zombie_revive_steps();
    if (FifthLevel) {
        // The companion is revived only if its object is active, and before time runs again. It is
        // found through the Revivable interface, so this code does not depend on the concrete
        // class.
        if (is_active_if_set(FifthLevelFriend)) {
            if (auto* friend_ = FifthLevelFriend->get_component<Revivable>()) friend_->revive();
        }
        if (IsMain) set_active_if_set(MainPostPro, true);
        if (IsDrone) set_active_if_set(FifthLevelDronePostPro, true);
    } else {
        set_active_if_set(MainPostPro, true);
    }
    // The overlay has to be cleared before the next fixed step, because an alpha still at 1 would
    // bring the lose page straight back.
    if (Image* blood = blood_image()) blood->color = Color{1, 1, 1, 0};
    // The fourth level is judged by health, so clearing the overlay is not enough there. The 70 is
    // added to what is left: -10 becomes 60. A sum above 100 is cut back to 100 in the next step.
    if (FourthLevel) Player_Health += 70;
    Time::set_time_scale(1, "EndLoseMenu");
    Time::set_fixed_delta_time(kDefaultFixedStep, "EndLoseMenu");
}

// ---- bars
// ----------------------------------------------------------------------------------------------------

void EndLoseMenu::ShieldDamage() {
    // The bar shows the share of the maximum, so a shield of 30 out of 120 fills a quarter.
    // Callers change Player_Shield first and call this afterwards.
    if (Image* bar = ShieldBarImage.get()) bar->set_fill_amount(Player_Shield / Max_Player_Shield);
}

// Turns health into a fraction of its maximum, so 75 out of 100 scales the bar to 0.75 of its
// width.
void EndLoseMenu::Calu_Health() {
    Health_Bar(Player_Health / Max_Player_Health);
}

// Expects a fraction, not a health value, since it becomes the width scale directly. The height is
// set to 1 and the depth scale is kept.
void EndLoseMenu::Health_Bar(float MyHealth) {
    GameObject* bar = HealthBarObj.get();
    if (!bar) return;
    const Vec3 s = bar->local_scale();
    bar->set_local_scale(Vec3(MyHealth, 1, s.z));
}

// ---- leaving the level ------------------------------------------------------------------------------------

void EndLoseMenu::RestartMission() {
    // Control goes from the flow to the request operation, from there to the show operation, and
    // back through continue_restart. Nothing is loaded directly from the button.
    restart_flow_.start(
        "RestartMission", [this] { RequestInterstitialVideoADRestartLevel(); }, "RestartLevelRequestAD",
        "RestartLevelTotal");
}

void EndLoseMenu::RequestInterstitialVideoADRestartLevel() {
    // The show step is handed over as a callback, because showing makes sense only once the
    // request has been answered.
    restart_flow_.request(InterstitialVideoAD_ZoneID, [this] { ShowInterstitialVideoADRestartLevel(); });
}

void EndLoseMenu::ShowInterstitialVideoADRestartLevel() {
    restart_flow_.show();
}

// Takes one outcome of the ad flow at a time, and one restart can bring several, such as the
// opening of an ad and later its end.
void EndLoseMenu::continue_restart(AdOutcome outcome) {
    const LevelRow* row = level_row();
    if (!row) {
        log_error("{}: cannot restart, none of the level flags is set", describe());
        return;
    }
    // An opened ad is only reported, since the level must not load behind it; each other outcome
    // loads. On the third level an opening sends "ThirdLevelRestartOpenAD" and loads nothing,
    // while a failed request loads build index 5.
    if (outcome != AdOutcome::OpenAD) LoadLevel(row->build_index);
    // The outcome's number is the index into the row, so the five strings of each row must stay in
    // the order of AdOutcome. A changed order would still compile and send the wrong values.
    send_level_event("RestartLevel", row->restart_values[static_cast<int>(outcome)]);
}

// Goes to build index 0 without passing through the ad flow. The load runs as a routine over
// several frames, so the event can still be sent after it was asked for.
void EndLoseMenu::MainMenuButton() {
    LoadLevel(0);
    Analytics::custom_event("MainMenuButtonAfterADAfterLose");
}

void EndLoseMenu::LoadLevel(int SceneIndex) {
    start_routine(LoadAsynchronously(SceneIndex));
}

Routine EndLoseMenu::LoadAsynchronously(int SceneIndex) {
    // A failed load also ends the wait; otherwise a load that fails without ever counting as done
    // would keep this routine running.
    std::shared_ptr<AsyncOperation> operation = start_scene_load(LoadingScreen, SceneIndex);
    while (!operation->is_done() && !operation->failed()) co_await next_frame();
}

// ---- zombie mode: first aid and the resume chance -------------------------------------------------

namespace {

// The zombie mode's weapon hands, in the order first aid checks them: the last active one is the
// one in hand.
struct WeaponHand {
    const char* name;  // as stored in LastUsedGun
    // A pointer to the member rather than to an object, so that one constant table serves every
    // instance of the component.
    Ref<GameObject> EndLoseMenu::*field;
    // Used only in reports, to tell the scene's author which field is concerned.
    const char* field_name;
};
// The names are the keys by which weapon_named finds a weapon again, so they must be unique and
// none may be empty: an empty LastUsedGun has to match nothing.
const std::array<WeaponHand, 10> kWeaponHands{{
    {"Rifle1", &L::PlayerRifle1, "PlayerRifle1"},
    {"Rifle3", &L::PlayerRifle3, "PlayerRifle3"},
    {"SniperRifle", &L::PlayerSniperRifle, "PlayerSniperRifle"},
    {"Pistol1", &L::PlayerPistol1, "PlayerPistol1"},
    {"Pistol3", &L::PlayerPistol3, "PlayerPistol3"},
    {"SMG", &L::PlayerSMG, "PlayerSMG"},
    {"Shotgun", &L::PlayerShotgun, "PlayerShotgun"},
    {"Grenade", &L::PlayerGrenade, "PlayerGrenade"},
    {"GrenadeLauncher", &L::PlayerGrenadeLauncher, "PlayerGrenadeLauncher"},
    {"Crossbow", &L::PlayerCrossbow, "PlayerCrossbow"},
}};

}  // namespace

void EndLoseMenu::zombie_down_test() {
    // While the kit is out the overlay may stay full; that fall is already being dealt with.
    if (FirstAidInUse) return;
    // The kit is taken off the count only when it appears, a moment later, and until then
    // FirstAidInUse keeps a second fall from using it too. With one kit, the first fall heals and
    // the next one opens the page.
    if (FirstAidNumber >= 1)
        start_first_aid();
    else
        open_resume_chance_page();
}

void EndLoseMenu::start_first_aid() {
    allow_aim(false);
    // Off the gun post first, so that the weapon the player returns to is the one put away.
    if (GameObject* post = MachineGunObj.get(); post && post->active_in_hierarchy()) leave_gun_post();
    // Only a weapon in hand now is put away and brought back; a name left from an earlier fall
    // would bring back a weapon the player no longer holds.
    LastUsedGun.clear();
    // The loop does not stop at the first hit: each active weapon gets its hide animation, and the
    // name kept is that of the last one. With Pistol1 and Grenade both active, "Grenade" is
    // remembered.
    for (const WeaponHand& hand : kWeaponHands) {
        GameObject* weapon = (this->*hand.field).get();
        if (!weapon || !weapon->active_in_hierarchy()) continue;
        if (auto* anim = weapon->get_component_in_children<Animator>())
            anim->set_bool("Hide", true);
        else
            report_missing_component(*this, hand.field_name, *weapon, "Animator",
                                     "the weapon is put away without its hide animation");
        LastUsedGun = hand.name;
    }
    // Set before the routine starts, because the overlay is still full in the next fixed step and
    // would otherwise start first aid again.
    FirstAidInUse = true;
    start_routine(FirstAidStartUseDelay());
}

// MachineGunObj must be set, as it is used here without a test; start_first_aid has checked it.
// Aiming on the gun ends first, then the trigger takes the player off the post.
void EndLoseMenu::leave_gun_post() {
    if (auto* gun = MachineGunObj->get_component_in_children<MountedGun>())
        gun->AimOutWhileDie();
    else
        report_missing_component(*this, "MachineGunObj", *MachineGunObj, "ZombieLevelMachineGun",
                                 "aiming on the post is not ended");
    GameObject* trigger = get_or_report(*this, MachineGunTriggerObj, "MachineGunTriggerObj",
                                        "the player is not taken off the gun post");
    if (!trigger) return;
    if (auto* post = trigger->get_component<MountedGunTrigger>())
        post->ExitMachineGun();
    else
        report_missing_component(*this, "MachineGunTriggerObj", *trigger, "MachineGunTrigger",
                                 "the player is not taken off the gun post");
}

Routine EndLoseMenu::FirstAidStartUseDelay() {
    // The take button comes back with the trigger: switched on again around a player standing in
    // it, the trigger sees the player enter and shows it.
    if (GameObject* trigger = MachineGunTriggerObj.get()) {
        trigger->set_active(false);
        if (auto* post = trigger->get_component<MountedGunTrigger>())
            if (GameObject* take = post->machine_gun_take_button()) take->set_active(false);
    }
    set_active_if_set(GunChangeButton, false);
    // The wait gives the hide animation time to play before the kit appears and the weapon object
    // is switched off below.
    co_await wait_seconds(kFirstAidKitDelay);
    set_active_if_set(FirstAidObj, true);
    FirstAidNumber -= 1;
    // Both routines start in the same frame, so the fast-fade delay and the finish delay are each
    // counted from the kit's appearance and not from one another.
    start_routine(FirstAidUsingDelay());
    start_routine(FirstAidUseFinishDelay());
    // When no weapon was in hand the name is empty, the lookup gives null and nothing is switched
    // off.
    if (GameObject* weapon = weapon_named(LastUsedGun)) weapon->set_active(false);
}

Routine EndLoseMenu::FirstAidUsingDelay() {
    co_await wait_seconds(kFirstAidFastFadeDelay);
    // These are the limits of the fade, so recovery runs at its fastest. At a step of 0.02 a full
    // overlay would need about 4.6 seconds to clear, unless a hit sets the values back.
    BloodScreenHitReduceAmount = 5;
    BloodScreenHitReduceAmount2 = 20;
}

Routine EndLoseMenu::FirstAidUseFinishDelay() {
    co_await wait_seconds(kFirstAidFinishDelay);
    set_active_if_set(FirstAidObj, false);
    // The flag and the overlay are cleared without a wait between them. If a fixed step came in
    // between, it would find a full overlay with no first aid under way and treat it as a new
    // fall.
    FirstAidInUse = false;
    BloodScreenHitReduceAmount = 100;
    BloodScreenHitReduceAmount2 = 1;
    // The kit writes 255 into the float channels (not 1): drawn as white all the same, and only
    // the alpha is ever read.
    if (Image* blood = blood_image()) blood->color = Color{255, 255, 255, 0};
    allow_aim(true);
    // Everything that FirstAidStartUseDelay switched off returns here, apart from the take button,
    // which is left to the trigger.
    set_active_if_set(MachineGunTriggerObj, true);
    set_active_if_set(GunChangeButton, true);
    if (GameObject* weapon = weapon_named(LastUsedGun)) weapon->set_active(true);
}

// Finds a weapon whether or not its object is active, which the end of first aid relies on, since
// the weapon is switched off by then. An unknown or empty name gives null.
GameObject* EndLoseMenu::weapon_named(const std::string& name) const {
    for (const WeaponHand& hand : kWeaponHands)
        if (name == hand.name) return (this->*hand.field).get();
    return nullptr;
}

void EndLoseMenu::allow_aim(bool can_aim) {
    GameObject* holder = get_or_report(*this, GunUpgradeManagerObj, "GunUpgradeManagerObj",
                                       "first aid leaves aiming as it is");
    if (!holder) return;
    // Found through the AimPermission interface, so only the right to aim is changed. Each call
    // with false needs a later one with true: first aid makes the pair in start_first_aid and
    // FirstAidUseFinishDelay.
    if (auto* loadout = holder->get_component<AimPermission>())
        loadout->set_can_aim(can_aim);
    else
        report_missing_component(*this, "GunUpgradeManagerObj", *holder, "GunUpgradeManager",
                                 "first aid leaves aiming as it is");
}

void EndLoseMenu::open_resume_chance_page() {
    // Time stops here; without the page nothing can continue the run or give it up.
    if (!ResumeChancePage)
        report_missing(*this, "ResumeChancePage", "time stops with no resume-chance page to continue from",
                       LogLevel::Error);
    // With time stopped no further fixed step runs, so the still full overlay does not open the
    // page again. Time starts again through revive, which also clears that overlay.
    Time::set_time_scale(0, "EndLoseMenu");
    set_main_camera_blur(*this, true);
    set_active_if_set(MainControllerCanvas, false);
    set_active_if_set(ResumeChancePage, true);
    set_active_if_set(MainPostPro, false);
    set_active_if_set(PausePostPro, true);
}

void EndLoseMenu::zombie_revive_steps() {
    set_active_if_set(ResumeChancePage, false);
    // The shield is filled before the bar is redrawn, because ShieldDamage paints whatever
    // Player_Shield holds at that moment.
    Player_Shield = Max_Player_Shield;
    ShieldDamage();
    // The shop judges its shield item only when the kiosk opens; a shield filled here must not
    // stay on sale until then.
    GameObject* holder = get_or_report(*this, ZombieShopManagerObj, "ZombieShopManagerObj",
                                       "the shop keeps selling the refilled shield");
    if (!holder) return;
    if (auto* shop = holder->get_component<ZombieShopShield>())
        shop->mark_shield_full();
    else
        report_missing_component(*this, "ZombieShopManagerObj", *holder, "ZombieShopManager",
                                 "the shop keeps selling the refilled shield");
}

// ---- zombie-run score page ----------------------------------------------------------------------------

namespace {

struct ZombieRunPay {
    int coins = 0;
    int experience = 0;
};

// Coins and experience for a run that reached `wave`; the cleared last wave pays a fixed prize.
ZombieRunPay zombie_run_pay(int wave, bool last_wave_cleared) {
    // The fixed prize replaces the formula and is not added to it. Reaching wave 20 without
    // clearing it falls through to the formula and pays 1273 coins and 399 experience.
    if (wave == 20 && last_wave_cleared) return {1600, 450};
    // Waves count from 1, and the wave the player fell in does not pay. Wave 1 gives 0 and 0; wave
    // 5 means 4 completed waves and gives 40 + 48 = 88 coins and 16 + 8 = 24 experience.
    const int b = wave - 1;  // waves completed
    return {10 * b + 3 * b * b, b * b + 2 * b};
}

// A lifetime wave counter: +1, and the first time it reaches 1 an uncollected achievement opens.
void raise_wave_counter(const char* key) {
    // The counter moves in whole steps, so the exact comparison below holds once in its life:
    // going from 0 to 1 opens the achievement, going from 1 to 2 does not.
    const float count = Prefs::get_float(key) + 1;
    Prefs::set_float(key, count);
    if (count == 1) {
        PlayerProfile::AchievementsNotCollectedNumber = Prefs::get_int(saved_key::AchievementsNotCollected);
        PlayerProfile::AchievementsNotCollectedNumber += 1;
        PlayerProfile::UpdateAchievementsNotCollected();
    }
}

}  // namespace

// Each call adds the pay and raises the lifetime counters anew, so it is to be called once per
// run. The time scale is left alone, which means that the caller must have stopped time.
void EndLoseMenu::GetScores() {
    // The profile saves after each value it updates; the page's pay is held back and written as
    // one file, so that a process killed while the page opens keeps all of the result or none.
    const PrefsBatch batch;
    set_active_if_set(ResumeChancePage, false);
    set_active_if_set(EndCanvas, true);
    set_active_if_set(LoseCanvas, true);

    ZombieRunResult* run = nullptr;
    if (GameObject* holder = get_or_report(*this, ZombieSceneManagerObj, "ZombieSceneManagerObj",
                                           "the score page pays nothing")) {
        run = holder->get_component<ZombieRunResult>();
        if (!run)
            report_missing_component(*this, "ZombieSceneManagerObj", *holder, "ZombieFirstLevelSceneManager",
                                     "the score page pays nothing");
    }
    // Without a run result the page is already open but shows no new figures, and neither the
    // profile nor the records are changed.
    if (!run) return;
    const int wave = run->wave_reached();
    const bool cleared = run->last_wave_cleared();

    if (wave == 20 && cleared) {
        set_active_if_set(EndWinButtons, true);
        set_active_if_set(EndLoseButtons, false);
    } else {
        set_active_if_set(EndLoseButtons, true);
    }

    const ZombieRunPay pay = zombie_run_pay(wave, cleared);
    GainedCoins = pay.coins;
    GainedXP = pay.experience;
    set_text_if_set(EndCoinsGainedText, fmt::format(" +{}", pay.coins));
    set_text_if_set(EndWaveNemberText, int_to_text(wave));

    PlayerProfile::add_coins(pay.coins);

    // The experience total is kept under the PlayerLevel key. It is read, raised and stored before
    // the level is painted, because the painting loads the stored value again and would otherwise
    // show the old level.
    PlayerProfile::PlayerLevelXP = Prefs::get_int(saved_key::PlayerLevel);
    PlayerProfile::PlayerLevelXP += pay.experience;
    PlayerProfile::UpdatePlayerLevel();
    paint_player_level(load_stored_player_level(), PlayerLevelText, PlayerLevelBar);
    set_text_if_set(GainedXpText, fmt::format("+{}", pay.experience));

    // An equal wave keeps the older time.
    if (Prefs::get_int(saved_key::ZombieFirstLevelWaveNumberRecord) < wave) {
        // Wave and time are replaced together, so the stored time belongs to the stored wave. With
        // a record of 12, a run to wave 13 replaces both, and a run to wave 12 or less changes
        // neither.
        Prefs::set_int(saved_key::ZombieFirstLevelWaveNumberRecord, wave);
        Prefs::set_float(saved_key::ZombieFirstLevelTimeFinishedRecord,
                         level_clock_time(PassedTimeObj, FinishedTime));
    }

    Prefs::set_float(saved_key::AllDeadZombies,
                     Prefs::get_float(saved_key::AllDeadZombies) + run->killed_zombies());
    Prefs::set_float(saved_key::AllHeadShotKilledZombies,
                     Prefs::get_float(saved_key::AllHeadShotKilledZombies) + run->head_shot_killed_zombies());
    Prefs::set_float(saved_key::AllDestroyedDrones,
                     Prefs::get_float(saved_key::AllDestroyedDrones) + run->destroyed_drones());

    // The wave reached is the one still being fought, so passing wave 10 means having reached 11.
    // A run that ends in wave 16 raises the counters for 10 and 15, and one that clears wave 20
    // raises all three.
    if (wave >= 11) {
        raise_wave_counter(saved_key::ZombieModeWave10Passed);
        if (wave >= 16) raise_wave_counter(saved_key::ZombieModeWave15Passed);
    }
    if (cleared) raise_wave_counter(saved_key::ZombieModeWave20Passed);

    // The record and the lifetime counters go into the same write as the profile's values.
    Prefs::save();
}

// Puts a confirmation in place of the pause menu's buttons; nothing is paid until
// PauseMenuGetScores is called.
void EndLoseMenu::PauseMenuGetScoresAsKPageOpen() {
    set_active_if_set(PauseMenuMainButtons, false);
    set_active_if_set(PauseMenuGetScoresAsKPage, true);
}

void EndLoseMenu::PauseMenuGetScoresAsKPageClose() {
    set_active_if_set(PauseMenuMainButtons, true);
    set_active_if_set(PauseMenuGetScoresAsKPage, false);
}

void EndLoseMenu::PauseMenuGetScores() {
    GetScores();
    set_active_if_set(PauseMenuPage, false);
    // GetScores does not touch the time scale, so it is set here to keep the game still behind the
    // score page once the pause page is gone.
    Time::set_time_scale(0, "EndLoseMenu");
}

// ---- reflection
// ---------------------------------------------------------------------------------------------

void EndLoseMenu::reflect(TypeBuilder<EndLoseMenu>& t) {
    // Scenes reach fields and operations by these registered names, so renaming a member here also
    // means changing the scenes that use it.
    FPS_FIELD(t, PassedTimeText);
    FPS_FIELD(t, PassedTimeObj);
    FPS_FIELD(t, FinishedTime);
    FPS_FIELD(t, MinuteFinished);
    FPS_FIELD(t, SecondsFinished);
    FPS_FIELD(t, PlayerLevelNumber);
    FPS_FIELD(t, PlayerLevelXPNumber);
    FPS_FIELD(t, PlayerLevelText);
    FPS_FIELD(t, PlayerLevelBar);
    FPS_FIELD(t, EndCanvas);
    FPS_FIELD(t, LoseCanvas);
    FPS_FIELD(t, MainControllerCanvas);
    FPS_FIELD(t, MainPostPro);
    FPS_FIELD(t, PausePostPro);
    FPS_FIELD(t, FifthLevelDronePostPro);
    FPS_FIELD(t, RemainHearts);
    FPS_FIELD(t, LoadingScreen);
    FPS_FIELD(t, FirstLevelNew);
    FPS_FIELD(t, SecondLevel);
    FPS_FIELD(t, ThirdLevel);
    FPS_FIELD(t, FourthLevel);
    FPS_FIELD(t, FifthLevel);
    FPS_FIELD(t, ZombieLevel);
    FPS_FIELD(t, IsDrone);
    FPS_FIELD(t, IsMain);
    FPS_FIELD(t, FifthLevelFriend);
    FPS_FIELD(t, Player_Health);
    FPS_FIELD(t, Max_Player_Health);
    FPS_FIELD(t, Player_Shield);
    FPS_FIELD(t, Max_Player_Shield);
    FPS_FIELD(t, BloodScreen);
    FPS_FIELD(t, HealthBarObj);
    FPS_FIELD(t, HealthBarImage);
    FPS_FIELD(t, Health_Text);
    FPS_FIELD(t, ShieldBarImage);
    FPS_FIELD(t, BloodScreenHitReduceAmount);
    FPS_FIELD(t, BloodScreenHitReduceAmount2);
    FPS_FIELD(t, BloodScreenMaxAlpha);
    FPS_FIELD(t, FirstAidNumber);
    FPS_FIELD(t, FirstAidInUse);
    FPS_FIELD(t, ResumeChancePage);
    FPS_FIELD(t, GainedCoins);
    FPS_FIELD(t, ZombieSceneManagerObj);
    FPS_FIELD(t, EndWinButtons);
    FPS_FIELD(t, EndLoseButtons);
    FPS_FIELD(t, EndWaveNemberText);
    FPS_FIELD(t, EndCoinsGainedText);
    FPS_FIELD(t, GainedXpText);
    FPS_FIELD(t, GainedXP);
    FPS_FIELD(t, PauseMenuPage);
    FPS_FIELD(t, PauseMenuMainButtons);
    FPS_FIELD(t, PauseMenuGetScoresAsKPage);
    FPS_FIELD(t, FirstLevelNewMissionFinishedStealth);
    FPS_FIELD(t, ThirdLevelMissionFinishedStealth);
    FPS_FIELD(t, _responseId);
    FPS_METHOD(t, SpentHeart);
    FPS_METHOD(t, ResumeGameRewardAD);
    FPS_METHOD(t, RestartMission);
    FPS_METHOD(t, MainMenuButton);
    FPS_METHOD(t, LoadLevel);
    FPS_METHOD(t, ShieldDamage);
    FPS_METHOD(t, Calu_Health);
    FPS_METHOD(t, Health_Bar);
    FPS_METHOD(t, RequestInterstitialVideoADRestartLevel);
    FPS_METHOD(t, ShowInterstitialVideoADRestartLevel);
    FPS_ROUTINE(t, LoadAsynchronously);

    // zombie mode: first aid and the resume chance
    FPS_FIELD(t, FirstAidObj);
    FPS_FIELD(t, ZombieShopManagerObj);
    FPS_FIELD(t, PlayerRifle1);
    FPS_FIELD(t, PlayerRifle3);
    FPS_FIELD(t, PlayerSniperRifle);
    FPS_FIELD(t, PlayerPistol1);
    FPS_FIELD(t, PlayerPistol3);
    FPS_FIELD(t, PlayerSMG);
    FPS_FIELD(t, PlayerShotgun);
    FPS_FIELD(t, PlayerGrenade);
    FPS_FIELD(t, PlayerGrenadeLauncher);
    FPS_FIELD(t, PlayerCrossbow);
    FPS_FIELD(t, MachineGunObj);
    FPS_FIELD(t, MachineGunTriggerObj);
    FPS_FIELD(t, GunUpgradeManagerObj);
    FPS_FIELD(t, GunChangeButton);
    FPS_FIELD(t, LastUsedGun);
    // The first-aid steps are coroutines and are registered as routines, unlike the plain methods,
    // because they have to be started and then resumed over several frames.
    FPS_ROUTINE(t, FirstAidStartUseDelay);
    FPS_ROUTINE(t, FirstAidUsingDelay);
    FPS_ROUTINE(t, FirstAidUseFinishDelay);

    FPS_METHOD(t, GetScores);
    FPS_METHOD(t, PauseMenuGetScoresAsKPageOpen);
    FPS_METHOD(t, PauseMenuGetScoresAsKPageClose);
    FPS_METHOD(t, PauseMenuGetScores);
}
FPS_REGISTER_COMPONENT(EndLoseMenu)

}  // namespace fps
