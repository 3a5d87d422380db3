/*
 * Drives the lesson as a chain of delayed reveals. A step waits, shows the text page with its
 * panels and ends; the next one starts when TextsPageCloseButton finds a panel shown that has a
 * successor, or when a gameplay condition is met. Progress is held in plain member flags: the
 * DoForOnce latches stop a condition from firing twice, and the RayOn flags carry what the pick-up
 * ray saw to PickGuns. The Wait steps differ only in data, so each is a row run by run_step.
 */
#include "tutorial/tutorial_manager.h"

#include "combat/fps_character_controller.h"
#include "combat/tags.h"
#include "platform/animation/animator.h"
#include "platform/audio/audio.h"
#include "platform/core/missing_ref.h"
#include "platform/data/scene_loader.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "platform/render/render_state.h"
#include "platform/ui/input.h"
#include "progress/pause_menu_firstlevel_new.h"

#include <array>
#include <vector>

namespace fps {

namespace {

using TM = TutorialManager;
using ObjectField = Ref<GameObject> TM::*;

struct Named {
    ObjectField field;
    const char* name;
};
#define TM_FIELD(f) \
    Named {         \
        &TM::f, #f  \
    }

// pick_up_ray compares these with the full name of the object it hits, so a pick-up renamed in the
// scene is no longer recognised.
constexpr const char* kPistolPickUp = "Pistol1 Edited Optimized FBX";
constexpr const char* kRiflePickUp = "Rifle1 Edited Optimized FBX";
constexpr const char* kLauncherPickUp = "GrenadeLauncher Edited Optimized";

// Local positions of the hands. Aiming moves the rifle down by 0.0278 (-1.6466 to -1.6744) and its
// z from -0.06 to 0, while the pistol rises by 0.018 (-1.695 to -1.677).
const Vec3 kRifleUnaimed{0, -1.6466f, -0.06f};
const Vec3 kPistolUnaimed{0, -1.695f, 0};
const Vec3 kRifleAimed{0, -1.6744f, 0};
const Vec3 kPistolAimed{0, -1.677f, 0};

// What a close of the text page starts: each shown panel's successor step, tested in this order.
struct Successor {
    Named panel;
    Routine (TM::*step)();
};
// Text6, Text10 and Text14 to Text18 have no row because the lesson goes on from them only when
// the player acts: reaching the marker, taking both guns, breaking bottles, swapping, taking the
// launcher or blowing up the car. Text24 is handled by the close button itself.
const std::array<Successor, 12> kSuccessors{{
    {TM_FIELD(Text1), &TM::Wait10},
    {TM_FIELD(Text2), &TM::Wait11},
    {TM_FIELD(Text3), &TM::Wait12},
    {TM_FIELD(Text4), &TM::Wait13},
    {TM_FIELD(Text5), &TM::Wait14},
    {TM_FIELD(Text11), &TM::Wait2},
    {TM_FIELD(Text12), &TM::Wait3},
    {TM_FIELD(Text13), &TM::Wait4},
    {TM_FIELD(Text19), &TM::Wait16},
    {TM_FIELD(Text20), &TM::Wait17},
    {TM_FIELD(Text21), &TM::Wait18},
    {TM_FIELD(Text22), &TM::Wait20},
}};

// Everything a close hides: the 21 panels and the four arrows.
const std::array<Named, 25> kClosedByClose{{
    TM_FIELD(Text1),
    TM_FIELD(Text2),
    TM_FIELD(Text3),
    TM_FIELD(Text4),
    TM_FIELD(Text5),
    TM_FIELD(Text6),
    TM_FIELD(Text10),
    TM_FIELD(Text11),
    TM_FIELD(Text12),
    TM_FIELD(Text13),
    TM_FIELD(Text14),
    TM_FIELD(Text15),
    TM_FIELD(Text16),
    TM_FIELD(Text17),
    TM_FIELD(Text18),
    TM_FIELD(Text19),
    TM_FIELD(Text20),
    TM_FIELD(Text21),
    TM_FIELD(Text22),
    TM_FIELD(Text23),
    TM_FIELD(Text24),
    TM_FIELD(TutorialArrowImage11),
    TM_FIELD(TutorialArrowImage13),
    TM_FIELD(TutorialArrowImageMiniMap),
    TM_FIELD(TutorialArrowJoystick),
}};

// Asks for activity in the hierarchy, so a panel whose own flag is on does not count while a
// parent is off.
bool shown(const Ref<GameObject>& ref) {
    const GameObject* o = ref.get();
    return o && o->active_in_hierarchy();
}

}  // namespace

// One timed step: its wait, what it switches on after the text page, and what else it does.
struct TutorialManager::StepRow {
    enum class Extra { None, BottlesSwap, LauncherOffered, LauncherPicked };
    const char* name;
    float wait;
    std::vector<Named> on;
    Extra extra = Extra::None;
};

// Each step's row is a function-local static, so the pointer that run_step keeps across its wait
// stays valid. The generated method is not a coroutine itself; it only returns the one that
// run_step creates.
#define TM_STEP(Name, wait, extra, ...)                                              \
    Routine TutorialManager::Name() {                                                \
        static const StepRow row{#Name, wait, {__VA_ARGS__}, StepRow::Extra::extra}; \
        return run_step(&row);                                                       \
    }

// The numbers do not give the running order. The lesson runs Wait10 to Wait14 first, then Wait1 to
// Wait9 from the moment both guns are taken, then Wait16, Wait17, Wait18 and Wait20 up to the last
// text.
TM_STEP(Wait1, 1.0f, None, TM_FIELD(Text11), TM_FIELD(TutorialArrowImage11), TM_FIELD(HealthBarPage))
TM_STEP(Wait2, 1.0f, None, TM_FIELD(Text12), TM_FIELD(FogVisionButton))
TM_STEP(Wait3, 1.0f, None, TM_FIELD(Text13), TM_FIELD(TutorialArrowImage13), TM_FIELD(CrouchButton))
TM_STEP(Wait4, 1.0f, None, TM_FIELD(Text14), TM_FIELD(ShootButton), TM_FIELD(AimButton),
        TM_FIELD(ReloadButton))
TM_STEP(Wait5, 1.0f, None, TM_FIELD(Text15), TM_FIELD(GunChangeButton))
TM_STEP(Wait6, 1.0f, BottlesSwap, TM_FIELD(Text16))
TM_STEP(Wait7, 1.0f, LauncherOffered, TM_FIELD(Text17), TM_FIELD(GrenadeLuncher))
TM_STEP(Wait8, 0.1f, LauncherPicked, TM_FIELD(Text18))
TM_STEP(Wait9, 1.0f, None, TM_FIELD(Text19))
TM_STEP(Wait10, 0.5f, None, TM_FIELD(Text2))
TM_STEP(Wait11, 0.5f, None, TM_FIELD(Text3))
TM_STEP(Wait12, 0.5f, None, TM_FIELD(Text4), TM_FIELD(TutorialArrowImageMiniMap))
TM_STEP(Wait13, 0.5f, None, TM_FIELD(Text5), TM_FIELD(TutorialArrowJoystick), TM_FIELD(Joystick))
TM_STEP(Wait14, 0.5f, None, TM_FIELD(Text6))
TM_STEP(Wait16, 0.5f, None, TM_FIELD(Text20))
TM_STEP(Wait17, 0.5f, None, TM_FIELD(Text21))
TM_STEP(Wait18, 0.5f, None, TM_FIELD(Text22))
TM_STEP(Wait20, 0.5f, None, TM_FIELD(Text24))

#undef TM_STEP

Routine TutorialManager::run_step(const StepRow* row) {
    co_await wait_seconds(row->wait);
    reveal(*row);
}

void TutorialManager::reveal(const StepRow& row) {
    set_on(TextsPage, "TextsPage", true);
    for (const Named& n : row.on) set_on(this->*n.field, n.name, true);
    switch (row.extra) {
        case StepRow::Extra::None:
            break;
        case StepRow::Extra::BottlesSwap:
            set_on(BottlesGroup1, "BottlesGroup1", false);
            set_on(BottlesGroup2, "BottlesGroup2", true);
            // Runs after the second group is on, so that bottles which have just appeared match a
            // fog vision switched on earlier.
            if (FogVision) set_bottle_outlines(true);
            break;
        case StepRow::Extra::LauncherOffered:
            // CanSendRay went false when both guns were taken, so the ray is started again.
            // GrenadeLauncherRayCheck lets a look away from the launcher clear its flag and the
            // pick button.
            GrenadeLauncherRayCheck = true;
            CanSendRay = true;
            break;
        case StepRow::Extra::LauncherPicked:
            set_on(GunChangeButton, "GunChangeButton", false);
            set_hide(RifleCharacter, "RifleCharacter");
            set_hide(PistolCharacter, "PistolCharacter");
            // The hands only get their hide flag here; the routine switches them off a second
            // later, which leaves the animation time to play.
            start_routine(GrenadeLauncherActiveDelay());
            break;
    }
}

Routine TutorialManager::GrenadeLauncherActiveDelay() {
    co_await wait_seconds(1.0f);
    set_on(GrenadeLauncherCharacter, "GrenadeLauncherCharacter", true);
    set_on(Rifle1Sprite, "Rifle1Sprite", false);
    set_on(Pistol1Sprite, "Pistol1Sprite", false);
    set_on(GrenadeLauncherSprite, "GrenadeLauncherSprite", true);
    // The ray stays on until now, about 1.1 seconds after the pick-up (0.1 in Wait8 plus 1.0
    // here), so it can still clear RayOnGrenadeLauncher and the pick button once the launcher
    // object is gone.
    GrenadeLauncherRayCheck = false;
    CanSendRay = false;
    set_on(GunsCrosshair, "GunsCrosshair", false);
    set_on(GrenadeLuncherCrosshair, "GrenadeLuncherCrosshair", true);
    set_on(RifleCharacter, "RifleCharacter", false);
    set_on(RiflesPage, "RiflesPage", false);
    set_on(PistolCharacter, "PistolCharacter", false);
    set_on(PistolsPage, "PistolsPage", false);
}

// Finishes a swap to the rifle; ChangeGunDelay1 is its mirror image for the pistol. The outgoing
// gun keeps its page for one second while it hides. Both waits are equal, so after two quick
// presses the later one finishes last and its gun stays.
Routine TutorialManager::ChangeGunDelay2() {
    co_await wait_seconds(1.0f);
    set_on(RiflesPage, "RiflesPage", true);
    set_on(PistolsPage, "PistolsPage", false);
    set_on(RiflesAndSniperSpritesPage, "RiflesAndSniperSpritesPage", true);
    set_on(PistolsAndSMGSpritesPage, "PistolsAndSMGSpritesPage", false);
    AimOut();
}

Routine TutorialManager::ChangeGunDelay1() {
    co_await wait_seconds(1.0f);
    set_on(RiflesPage, "RiflesPage", false);
    set_on(PistolsPage, "PistolsPage", true);
    set_on(RiflesAndSniperSpritesPage, "RiflesAndSniperSpritesPage", false);
    set_on(PistolsAndSMGSpritesPage, "PistolsAndSMGSpritesPage", true);
    AimOut();
}

// Repeats by starting a fresh routine after every measurement instead of looping inside one.
// Between measurements DisP can be two seconds old, and update acts on that stored value.
Routine TutorialManager::DistanceCheck() {
    co_await wait_seconds(kDistanceCheckPeriod);
    measure_distance();
    start_routine(DistanceCheck());
}

void TutorialManager::start() {
    // Scene loads start while the time scale is 0 (a paused scene's buttons); every timed step
    // here waits scaled time, so the tutorial runs its clock itself.
    if (Time::time_scale() == 0) {
        log_warning("{}: the tutorial started at time scale 0; setting it to 1 so its steps run", describe());
        Time::set_time_scale(1, "TutorialManager");
    }
    measure_distance();
    start_routine(DistanceCheck());
}

void TutorialManager::measure_distance() {
    const GameObject* player = get_or_report(*this, Player, "Player", "the distance leash does not measure");
    const GameObject* marker =
        get_or_report(*this, Cylinder, "Cylinder", "the distance leash does not measure");
    if (player && marker) DisP = distance(player->position(), marker->position());
}

// ---- buttons ------------------------------------------------------------------------------------

void TutorialManager::TextsPageCloseButton() {
    // Must run before the panels are hidden, since a shown panel is what selects the next step.
    // The loop does not stop at the first match: every shown panel in the table starts its step.
    // The steps wait first, so what they reveal is not hidden again below. For example, closing
    // Text1 starts Wait10, which shows Text2 half a second later; a second press in between finds
    // no panel shown and starts nothing.
    for (const Successor& s : kSuccessors)
        if (shown(this->*s.panel.field)) start_routine((this->*s.step)());

    if (shown(Text24)) {
        static constexpr const char* kSkipped = "the last text does not return to the main menu";
        if (GameObject* holder = get_or_report(*this, PauseMenuManager, "PauseMenuManager", kSkipped)) {
            if (auto* pause = holder->get_component<PauseMenuFirstlevelNew>())
                pause->BackToMainMenuButton();
            else
                report_missing_component(*this, "PauseMenuManager", *holder, "PauseMenuFirstlevelNew",
                                         kSkipped);
        }
    }

    set_on(TextsPage, "TextsPage", false);
    for (const Named& n : kClosedByClose) set_on(this->*n.field, n.name, false);
}

// Acts on what pick_up_ray last stored and casts nothing itself. The two guns are only switched
// off here; gameplay_triggers notices that both objects are inactive and moves the lesson on,
// whichever was taken first. The launcher starts its next step directly, since no polled trigger
// watches for it.
void TutorialManager::PickGuns() {
    if (RayOnPistol) {
        set_on(Pistol, "Pistol", false);
        play_pick_up_sound();
    }
    if (RayOnRifle) {
        set_on(Rifle, "Rifle", false);
        play_pick_up_sound();
    }
    if (RayOnGrenadeLauncher) {
        set_on(GrenadeLuncher, "GrenadeLuncher", false);
        play_pick_up_sound();
        TextsPageCloseButton();
        set_on(BottlesGroup2, "BottlesGroup2", false);
        start_routine(Wait8());
    }
}

void TutorialManager::play_pick_up_sound() {
    static constexpr const char* kSkipped = "the pick-up is silent";
    GameObject* holder = get_or_report(*this, GunPickUpAudioSource, "GunPickUpAudioSource", kSkipped);
    if (!holder) return;
    if (auto* source = holder->get_component<AudioSource>())
        source->play();
    else
        report_missing_component(*this, "GunPickUpAudioSource", *holder, "AudioSource", kSkipped);
}

// One toggle drives three things: the view's profile, the bottle outlines and, through update, the
// car's outline once the launcher is in hand. The sound plays only when fog vision goes on.
void TutorialManager::FogVisionTutorial() {
    FogVision = !FogVision;
    static constexpr const char* kSkipped = "the view's profile is not swapped";
    if (GameObject* holder = get_or_report(*this, PostProObj, "PostProObj", kSkipped)) {
        if (auto* volume = holder->get_component<PostProcessVolume>())
            volume->profile = FogVision ? FogPostPro : MainPostPro;
        else
            report_missing_component(*this, "PostProObj", *holder, "PostProcessVolume", kSkipped);
    }
    set_bottle_outlines(FogVision);
    if (!FogVision) return;
    if (auto* source = get_component<AudioSource>())
        source->play();
    else
        report_missing_component(*this, "AudioSource", "fog vision is switched on silently");
}

void TutorialManager::set_bottle_outlines(bool on) {
    for (GameObject* bottle : scene().find_all_with_tag(tags::Bottle))
        if (auto* outline = bottle->get_component<Outline>()) outline->set_enabled(on);
}

// Puts both guns back to the unaimed pose whichever is in use, so a swap made while aiming leaves
// neither the incoming gun in its aimed position nor the crosshair hidden.
void TutorialManager::AimOut() {
    Aim = false;
    if (GameObject* rifle = get_or_report(*this, RifleCharacter, "RifleCharacter", "the rifle is not moved"))
        rifle->set_local_position(kRifleUnaimed);
    if (GameObject* pistol =
            get_or_report(*this, PistolCharacter, "PistolCharacter", "the pistol is not moved"))
        pistol->set_local_position(kPistolUnaimed);
    set_on(GunsCrosshair, "GunsCrosshair", true);
}

// ---- per frame ------------------------------------------------------------------------------------

void TutorialManager::update() {
    aim_control();
    weapon_swap();
    if (!CanActiveGunChangeButton) set_on(GunChangeButton, "GunChangeButton", false);
    if (CanSendRay) pick_up_ray();
    gameplay_triggers();

    if (shown(GrenadeLauncherCharacter)) {
        if (GameObject* car =
                get_or_report(*this, Car, "Car", "the car's outline does not follow fog vision"))
            if (auto* outline = car->get_component<Outline>()) outline->set_enabled(FogVision);
    }

    // DisP keeps its value until the next measurement, so without the loading test each frame in
    // between could ask for another reload. At a distance of 90 only the warning shows; at 100 the
    // scene is reloaded.
    if (DisP >= kLeashDistance) {
        auto& loader = Engine::current().service<SceneLoader>();
        if (!loader.is_loading()) {
            log_info("{}: the player strayed {:.1f} from the walk marker; the tutorial starts again",
                     describe(), DisP);
            loader.reload_active_scene();
        }
    }
    set_on(DistanceWarningText, "DistanceWarningText", DisP >= kWarningDistance);
}

// While a swap is pending, the outgoing gun's page is still shown and takes the aim change; AimOut
// resets it when the swap ends. With neither page shown, only the Aim flag flips.
void TutorialManager::aim_control() {
    if (!Input::get_mouse_button_down(1)) return;
    Aim = !Aim;
    log_info("{}: Aim {}", describe(), Aim);
    if (shown(RiflesPage)) {
        if (GameObject* rifle = RifleCharacter.get())
            rifle->set_local_position(Aim ? kRifleAimed : kRifleUnaimed);
        set_on(GunsCrosshair, "GunsCrosshair", !Aim);
    }
    if (shown(PistolsPage)) {
        if (GameObject* pistol = PistolCharacter.get())
            pistol->set_local_position(Aim ? kPistolAimed : kPistolUnaimed);
        set_on(GunsCrosshair, "GunsCrosshair", !Aim);
    }
}

void TutorialManager::weapon_swap() {
    if (!Input::get_key_down("U")) return;
    GunChange = !GunChange;
    for (const Ref<GameObject>* hands : {&RifleCharacter, &PistolCharacter})
        if (const GameObject* h = hands->get())
            if (auto* gun = h->get_component_in_children<FPSCharacterController>()) gun->CanReload = true;
    CanAim = false;
    // A player who swapped to the rifle before the fourth bottle already has GunChange true: the
    // next press goes back to the pistol, and only the one after that reaches the switch lesson.
    if (GunChange) {
        set_hide(PistolCharacter, "PistolCharacter");
        start_routine(ChangeGunDelay2());
        // The switch lesson counts once it has been asked for (the four-bottle step); an
        // earlier swap is a plain swap, so the lesson can still be taken.
        if (DoForOnce3 && !DoForOnce2) {
            TextsPageCloseButton();
            start_routine(Wait6());
            DoForOnce3 = false;
        }
    } else {
        set_hide(RifleCharacter, "RifleCharacter");
        start_routine(ChangeGunDelay1());
    }
}

void TutorialManager::pick_up_ray() {
    const Camera* camera = Camera::main();
    if (!camera) {
        report_missing_once(*this, "main camera", "no main camera; the pick-up ray is not cast");
        return;
    }
    const GameObject& eye = camera->game_object();
    const auto hit = Physics::raycast(eye.position(), eye.forward(), kPickRayLength, Layers::kAll);
    // A miss keeps the flags and the button as they were; only a hit on something else clears
    // them.
    if (!hit) return;
    const std::string& name = hit->game_object->name();

    // The three blocks share one button, so their order matters. On a look at the pistol the first
    // block switches it on, and the rifle block leaves it on because RayOnPistol is already true.
    // On a look at the launcher the first two blocks may switch it off, and the third switches it
    // on again in the same frame.
    if (name == kPistolPickUp) {
        RayOnPistol = true;
        set_on(PickButton, "PickButton", true);
    } else {
        RayOnPistol = false;
        if (!RayOnRifle) set_on(PickButton, "PickButton", false);
    }
    if (name == kRiflePickUp) {
        RayOnRifle = true;
        set_on(PickButton, "PickButton", true);
    } else {
        RayOnRifle = false;
        if (!RayOnPistol) set_on(PickButton, "PickButton", false);
    }
    if (name == kLauncherPickUp) {
        RayOnGrenadeLauncher = true;
        set_on(PickButton, "PickButton", true);
    } else if (GrenadeLauncherRayCheck) {
        RayOnGrenadeLauncher = false;
        set_on(PickButton, "PickButton", false);
    }
}

void TutorialManager::gameplay_triggers() {
    // A gun counts as taken when its object is inactive, by its own flag or a parent's. A missing
    // reference counts as not taken, so the lesson then stays at this point.
    const bool pistol_taken = Pistol && !Pistol->active_in_hierarchy();
    const bool rifle_taken = Rifle && !Rifle->active_in_hierarchy();
    if (pistol_taken && rifle_taken && DoForOnce) {
        CanSendRay = false;
        set_on(PointCrosshair, "PointCrosshair", false);
        set_on(GunsCrosshair, "GunsCrosshair", true);
        set_on(PistolsPage, "PistolsPage", true);
        TextsPageCloseButton();
        start_routine(Wait1());
        DoForOnce = false;
    }
    // Only at exactly four and exactly eight broken bottles, each once.
    if (BrokeBottlesNumber == 4 && DoForOnce2) {
        TextsPageCloseButton();
        // Must be true before Wait5 shows the button a second later; otherwise update would switch
        // it off again in every frame.
        CanActiveGunChangeButton = true;
        start_routine(Wait5());
        DoForOnce2 = false;
    }
    // The count is not reset between the two groups, so eight means four more bottles after the
    // first trigger.
    if (BrokeBottlesNumber == 8 && DoForOnce4) {
        TextsPageCloseButton();
        start_routine(Wait7());
        DoForOnce4 = false;
    }
    // Nothing in this class puts CarExplodeTrue back to false, so the latch alone keeps this from
    // running again in every later frame.
    if (CarExplodeTrue && DoForOnce5) {
        TextsPageCloseButton();
        start_routine(Wait9());
        DoForOnce5 = false;
    }
}

// ---- helpers ----------------------------------------------------------------------------------------

void TutorialManager::set_on(const Ref<GameObject>& ref, const char* field, bool on) {
    if (GameObject* o =
            get_or_report(*this, ref, field, on ? "it is not switched on" : "it is not switched off"))
        o->set_active(on);
}

// A missing hands object is passed over silently, unlike in set_on; only a missing Animator is
// reported.
void TutorialManager::set_hide(const Ref<GameObject>& hands, const char* field) {
    GameObject* h = hands.get();
    if (!h) return;
    if (auto* anim = h->get_component<Animator>())
        anim->set_bool("Hide", true);
    else
        report_missing_component(*this, field, *h, "Animator", "the hands are not hidden");
}

void TutorialManager::reflect(TypeBuilder<TutorialManager>& t) {
    t.may_look_up_tag(tags::Bottle);
    FPS_FIELD(t, BrokeBottlesNumber);
    FPS_FIELD(t, CanSendRay);
    FPS_FIELD(t, RayOnPistol);
    FPS_FIELD(t, RayOnRifle);
    FPS_FIELD(t, RayOnGrenadeLauncher);
    FPS_FIELD(t, Pistol);
    FPS_FIELD(t, Rifle);
    FPS_FIELD(t, GrenadeLuncher);
    FPS_FIELD(t, PickButton);
    FPS_FIELD(t, GunChangeButton);
    FPS_FIELD(t, AimButton);
    FPS_FIELD(t, ReloadButton);
    FPS_FIELD(t, CrouchButton);
    FPS_FIELD(t, ShootButton);
    FPS_FIELD(t, FogVisionButton);
    FPS_FIELD(t, HealthBarPage);
    FPS_FIELD(t, Joystick);
    FPS_FIELD(t, RiflesPage);
    FPS_FIELD(t, PistolsPage);
    FPS_FIELD(t, PistolCharacter);
    FPS_FIELD(t, RifleCharacter);
    FPS_FIELD(t, GrenadeLauncherCharacter);
    FPS_FIELD(t, RiflesAndSniperSpritesPage);
    FPS_FIELD(t, PistolsAndSMGSpritesPage);
    FPS_FIELD(t, Rifle1Sprite);
    FPS_FIELD(t, Pistol1Sprite);
    FPS_FIELD(t, GrenadeLauncherSprite);
    FPS_FIELD(t, PointCrosshair);
    FPS_FIELD(t, GunsCrosshair);
    FPS_FIELD(t, GrenadeLuncherCrosshair);
    FPS_FIELD(t, BottlesGroup1);
    FPS_FIELD(t, BottlesGroup2);
    FPS_FIELD(t, TextsPage);
    FPS_FIELD(t, Text1);
    FPS_FIELD(t, Text2);
    FPS_FIELD(t, Text3);
    FPS_FIELD(t, Text4);
    FPS_FIELD(t, Text5);
    FPS_FIELD(t, Text6);
    FPS_FIELD(t, Text10);
    FPS_FIELD(t, Text11);
    FPS_FIELD(t, Text12);
    FPS_FIELD(t, Text13);
    FPS_FIELD(t, Text14);
    FPS_FIELD(t, Text15);
    FPS_FIELD(t, Text16);
    FPS_FIELD(t, Text17);
    FPS_FIELD(t, Text18);
    FPS_FIELD(t, Text19);
    FPS_FIELD(t, Text20);
    FPS_FIELD(t, Text21);
    FPS_FIELD(t, Text22);
    FPS_FIELD(t, Text23);
    FPS_FIELD(t, Text24);
    FPS_FIELD(t, TutorialArrowImage11);
    FPS_FIELD(t, TutorialArrowImage13);
    FPS_FIELD(t, TutorialArrowImageMiniMap);
    FPS_FIELD(t, TutorialArrowJoystick);
    FPS_FIELD(t, GunPickUpAudioSource);
    FPS_FIELD(t, DoForOnce);
    FPS_FIELD(t, DoForOnce2);
    FPS_FIELD(t, DoForOnce3);
    FPS_FIELD(t, DoForOnce4);
    FPS_FIELD(t, DoForOnce5);
    FPS_FIELD(t, Aim);
    FPS_FIELD(t, CanAim);
    FPS_FIELD(t, GunChange);
    FPS_FIELD(t, CanActiveGunChangeButton);
    FPS_FIELD(t, GrenadeLauncherRayCheck);
    FPS_FIELD(t, CarExplodeTrue);
    FPS_FIELD(t, PauseMenuManager);
    FPS_FIELD(t, PostProObj);
    FPS_FIELD(t, MainPostPro);
    FPS_FIELD(t, FogPostPro);
    FPS_FIELD(t, FogVision);
    FPS_FIELD(t, Car);
    FPS_FIELD(t, DisP);
    FPS_FIELD(t, Player);
    FPS_FIELD(t, Cylinder);
    FPS_FIELD(t, DistanceWarningText);

    FPS_METHOD(t, TextsPageCloseButton);
    FPS_METHOD(t, PickGuns);
    FPS_METHOD(t, FogVisionTutorial);
    FPS_METHOD(t, AimOut);

    // The steps generated by TM_STEP are registered one by one, so a new step has to be added here
    // as well as to the class and the step list.
    FPS_ROUTINE(t, Wait1);
    FPS_ROUTINE(t, Wait2);
    FPS_ROUTINE(t, Wait3);
    FPS_ROUTINE(t, Wait4);
    FPS_ROUTINE(t, Wait5);
    FPS_ROUTINE(t, Wait6);
    FPS_ROUTINE(t, Wait7);
    FPS_ROUTINE(t, Wait8);
    FPS_ROUTINE(t, Wait9);
    FPS_ROUTINE(t, Wait10);
    FPS_ROUTINE(t, Wait11);
    FPS_ROUTINE(t, Wait12);
    FPS_ROUTINE(t, Wait13);
    FPS_ROUTINE(t, Wait14);
    FPS_ROUTINE(t, Wait16);
    FPS_ROUTINE(t, Wait17);
    FPS_ROUTINE(t, Wait18);
    FPS_ROUTINE(t, Wait20);
    FPS_ROUTINE(t, GrenadeLauncherActiveDelay);
    FPS_ROUTINE(t, ChangeGunDelay1);
    FPS_ROUTINE(t, ChangeGunDelay2);
    FPS_ROUTINE(t, DistanceCheck);
}
FPS_REGISTER_COMPONENT(TutorialManager)

}  // namespace fps
