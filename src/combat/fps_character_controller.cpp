/*
 * Runs the player's gun from input, once per frame. The update shows the ammunition, handles aim,
 * gait, reload and posture, and then fires if the trigger, the flags and the magazine allow it.
 * Canshoot is closed by each shot and CanReload by each reload; timed routines open them again,
 * and firing needs both. A shot updates the ammunition and the cooldown before resolve_shot is
 * given the gun.
 */
#include "combat/fps_character_controller.h"

#include "combat/gun_upgrade_manager.h"
#include "combat/hands_run_state.h"
#include "combat/shot_resolution.h"
#include "combat/tags.h"
#include "combat/weapon_hands.h"
#include "platform/animation/animator.h"
#include "platform/audio/audio.h"
#include "platform/core/find_tagged.h"
#include "platform/data/content_check.h"
#include "platform/packages/first_person_controller.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "platform/render/particles.h"
#include "platform/ui/input.h"
#include "platform/ui/ui.h"

#include <algorithm>

namespace fps {

void FPSCharacterController::on_enable() {
    // Resets the state on each enable, so a cooldown or reload cut short by switching guns cannot
    // leave this one locked, and the gun comes up unaimed.
    aim = false;
    Canshoot = true;
    CanReload = true;
    CanAim = true;

    const hands::PlayerParts player = hands::player_parts(FirstPersonControllerPlayer.get());
    if (player.controller) hands::apply_look_sensitivity(*player.controller, false);

    if (auto* manager = find_tagged<GunUpgradeManager>(tags::GunUpgradeManager)) manager->AimOut();

    // A gun that was put away needing a reload starts it as soon as it is taken out.
    if (hands::wants_reload(CurrentBulletsInMagazine, MaxBulletsInMagazine, AllBulletsRemain, CanReload))
        start_reload();

    // The capsule height tells the posture; exactly the standing height counts as standing.
    Crouch = player.capsule && player.capsule->height() != hands::kStandingHeight;
    if (player.controller) {
        // Speeds follow the posture just read from the capsule, so changing guns while crouched
        // does not bring back the standing speeds.
        const hands::Gait gait = hands::gait_for(Crouch, Level_FirstLevelNew);
        player.controller->walk_speed = gait.walk;
        player.controller->run_speed = gait.run;
    }
}

void FPSCharacterController::start() {
    Canshoot = true;
    EnemiesCanShoot = true;
    BulletsRemain = true;
    CanReload = true;
    CanAim = true;
    // Replaces any source set in the scene with the one on this object.
    AudioSrc = get_component<AudioSource>();
}

// The order matters within a frame: posture and reload input come before the trigger, so pressing
// R together with fire starts the reload and holds back the shot.
void FPSCharacterController::update() {
    const hands::PlayerParts player = hands::player_parts(FirstPersonControllerPlayer.get());

    hands::show_ammunition(CurrentBulletsInMagazine, MaxBulletsInMagazine, AllBulletsRemain, MaxBullets,
                           BulletsRemain, BulletsText.get());

    // Runs before the trigger is read, so a kick from this frame's shot is first settled in the
    // next frame.
    settle();

    Camera* camera = CharacterMainCamera ? CharacterMainCamera->get_component<Camera>() : nullptr;
    if (camera)
        hands::ease_field_of_view(*camera, aim, TargetFOV, DefaultFOV, kFieldOfViewRate);
    else
        warn_once("CharacterMainCamera with a Camera", "the field of view is not driven");

    if (Input::get_mouse_button_down(1)) {
        // A press toggles the aim, so holding the button does nothing more; the look sensitivity
        // is switched with it to match.
        aim = !aim;
        set_anim_bool("Aim", aim);
        if (player.controller) hands::apply_look_sensitivity(*player.controller, aim);
    }

    // Only W drives the walking animation; moving sideways or backwards leaves it off.
    set_anim_bool("Walk", Input::get_key("W"));

    HandsRunState* run = hands::find_run_state();
    const bool bar_shown = hands::show_sprint_energy(run);
    hands::sprint(Anim.get(), player.controller, run, bar_shown,
                  hands::gait_for(Crouch, Level_FirstLevelNew).run);

    // A manual reload needs a magazine that is not full, bullets in reserve and no reload under
    // way. With 12 of 30 loaded and a reserve of 60 it starts; with 30 of 30 the key does nothing.
    if (Input::get_key_down("R") && CurrentBulletsInMagazine < MaxBulletsInMagazine &&
        AllBulletsRemain != 0 && CanReload)
        start_reload();

    if (Input::get_key_down("C")) {
        // Toggled first, since both the posture and the gait passed below are taken from the new
        // value.
        Crouch = !Crouch;
        hands::set_posture(player, Crouch, hands::gait_for(Crouch, Level_FirstLevelNew), CrouchSprite.get(),
                           StandSprite.get());
    }

    if (player.controller) player.controller->is_walking = !Input::get_key("LeftShift");

    // An empty gun is handled like a released trigger. While the trigger is held during the
    // cooldown neither branch runs, so the firing pose and images stay on between shots.
    if (!Input::get_mouse_button(0) || !BulletsRemain) {
        set_anim_bool("Shoot", false);
        hands::set_firing_images(firing_images(), false);
    } else if (Canshoot && CanReload && hands::may_fire_now()) {
        fire_one_shot();
    }

    // Smoke follows each release of the trigger, even if no shot was fired during the press.
    if (Input::get_mouse_button_up(0)) EndFire();
}

void FPSCharacterController::fire_one_shot() {
    kick(aim);

    // The physical bullet is an extra on this level; resolve_shot still runs for the same shot at
    // the end.
    if (Level_FourthLevel) {
        if (const GameObject* bullet = Bullet.get()) {
            GameObject& gun = game_object();
            if (GameObject* copy = instantiate(bullet, gun.position(), gun.rotation())) {
                // The body may sit on a child of the template, so the children are searched too.
                // Without one the copy is still made but gets no push.
                if (auto* body = copy->get_component_in_children<Rigidbody>())
                    body->add_force(gun.forward() * BulletSpeed);
                else
                    warn_once("a Bullet template with a Rigidbody", "the bullet is not pushed");
            }
        } else {
            warn_once("Bullet", "no physical bullet is launched");
        }
    }

    if (HandsRunState* run = hands::find_run_state()) run->shot_fired();

    PlayFX();

    set_anim_bool("Shoot", true);
    hands::set_firing_images(firing_images(), true);

    // Both sound lists share one warning flag, so a warning about one also silences a later
    // warning about the other.
    const int index = SilencerOn ? hands::play_random_clip(AudioSrc.get(), SilenceGunSounds,
                                                           "SilenceGunSounds", *this, warned_gun_sounds_)
                                 : hands::play_random_clip(AudioSrc.get(), GunSounds, "GunSounds", *this,
                                                           warned_gun_sounds_);
    // A negative index means no clip was chosen, and the last valid one is kept.
    if (index >= 0) RandomGunSound = index;

    // Counted down before the reload test, so the shot that uses up the magazine is the one that
    // can trigger the automatic reload.
    CurrentBulletsInMagazine -= 1;
    if (hands::wants_reload(CurrentBulletsInMagazine, MaxBulletsInMagazine, AllBulletsRemain, CanReload))
        start_routine(automatic_reload());

    // Closed before the cooldown starts, which limits the rate while the trigger is held: a
    // ShootDelay of 0.1 allows at most about ten shots per second.
    Canshoot = false;
    start_routine(shot_cooldown());
    // Comes last, so the code that resolves the hit sees the gun with this shot already counted.
    resolve_shot(*this);
}

// Two independent timers run from here: ReloadDelay fills the magazine after ReloadDelayTime, and
// end_reload_animation clears the animation switch after its own fixed time. Changing one does not
// move the other.
void FPSCharacterController::start_reload() {
    start_routine(ReloadDelay());
    set_anim_bool("Reload", true);
    // A missing clip or source only costs the sound, and the reload goes on. An unset first clip
    // is skipped without a warning.
    if (ReloadSounds.empty() || !AudioSrc) {
        if (!warned_reload_sounds_)
            log_warning("{}: {}; the reload is silent", describe(),
                        ReloadSounds.empty() ? "ReloadSounds holds no clip" : "AudioSrc is not set");
        warned_reload_sounds_ = true;
    } else if (ReloadSounds.front()) {
        AudioSrc->play_one_shot(ReloadSounds.front());
    }
    // Blocks firing and a second reload in the meantime; the flag is handed to fill_magazine once
    // the delay is over.
    CanReload = false;
    start_routine(end_reload_animation());
}

Routine FPSCharacterController::ReloadDelay() {
    co_await wait_seconds(ReloadDelayTime);
    // The bullets move only now, so the counters show the old magazine until the delay has passed.
    hands::fill_magazine(CurrentBulletsInMagazine, MaxBulletsInMagazine, AllBulletsRemain, BulletsRemain,
                         CanReload);
}

Routine FPSCharacterController::end_reload_animation() {
    co_await wait_seconds(kReloadAnimationTime);
    set_anim_bool("Reload", false);
}

Routine FPSCharacterController::automatic_reload() {
    co_await wait_seconds(kAutomaticReloadDelay);
    // Goes through start_reload, so an automatic reload has the same sound, animation and lock as
    // one started with R.
    start_reload();
}

Routine FPSCharacterController::shot_cooldown() {
    co_await wait_seconds(ShootDelay);
    Canshoot = true;
}

void FPSCharacterController::EndFire() {
    PlayAfterFireFX();
}

void FPSCharacterController::PlayAfterFireFX() {
    if (ParticleGroup* smoke = afterFireSmoke.get()) smoke->play();
}

void FPSCharacterController::PlayFX() {
    hands::play_muzzle_fx(afterFireSmoke.get(), shotEmitters);
}

void FPSCharacterController::set_anim_bool(const char* name, bool value) {
    // Setting a switch goes through here so that a gun without an animator still works and is
    // reported just once.
    if (Animator* anim = Anim.get())
        anim->set_bool(name, value);
    else
        warn_once("Anim", "the hands do not animate");
}

std::array<GameObject*, 4> FPSCharacterController::firing_images() const {
    // Unset images stay in the array as null, which keeps each image at its fixed position.
    return {RawImage1.get(), RawImage2.get(), RawImage3.get(), RawImage4.get()};
}

void FPSCharacterController::warn_once(const char* what, const char* consequence) {
    // Some callers run every frame, so without this list a single missing reference would flood
    // the log.
    if (std::find(warned_.begin(), warned_.end(), what) != warned_.end()) return;
    warned_.emplace_back(what);
    log_warning("{}: the gun needs {}; {}", describe(), what, consequence);
}

void FPSCharacterController::reflect(TypeBuilder<FPSCharacterController>& t) {
    t.may_look_up_tag(tags::GunUpgradeManager)
        .may_look_up_tag(tags::SceneManager)
        .may_look_up_tag(tags::EnergyBar);
    FPS_FIELD(t, Anim);
    FPS_FIELD(t, ShootDelay);
    FPS_FIELD(t, Bullet);
    FPS_FIELD(t, BulletSpeed);
    FPS_FIELD(t, BulletDamage);
    FPS_FIELD(t, CharacterMainCamera);
    FPS_FIELD(t, Wind);
    FPS_FIELD(t, MainControllerCanvas);
    FPS_FIELD(t, FirstPersonControllerPlayer);
    FPS_FIELD(t, CrouchSprite);
    FPS_FIELD(t, StandSprite);
    FPS_FIELD(t, RawImage1);
    FPS_FIELD(t, RawImage2);
    FPS_FIELD(t, RawImage3);
    FPS_FIELD(t, RawImage4);
    FPS_FIELD(t, AudioSrc);
    FPS_FIELD(t, GunSounds);
    FPS_FIELD(t, SilenceGunSounds);
    FPS_FIELD(t, ReloadSounds);
    FPS_FIELD(t, DefaultFOV);
    FPS_FIELD(t, TargetFOV);
    FPS_FIELD(t, BulletsText);
    FPS_FIELD(t, MaxBulletsInMagazine);
    FPS_FIELD(t, MaxBullets);
    FPS_FIELD(t, ReloadDelayTime);
    FPS_FIELD(t, Blood);
    FPS_FIELD(t, GroundImpact);
    FPS_FIELD(t, WaterParticle);
    FPS_FIELD(t, MetalParticle);
    FPS_FIELD(t, GlassParticle);
    FPS_FIELD(t, PassedTimeManager);
    FPS_FIELD(t, bulletTimeController);
    FPS_FIELD(t, bulletPrefab);
    FPS_FIELD(t, bulletSpawnTransform);
    FPS_FIELD(t, minDistanceToPlayAnimation);
    FPS_FIELD(t, maxDistanceToForcePlayAnimation);
    FPS_FIELD(t, SlowMotionChanceNumber);
    FPS_FIELD(t, Level_FirstLevelNew);
    FPS_FIELD(t, Level_ThirdLevel);
    FPS_FIELD(t, Level_FifthLevel);
    FPS_FIELD(t, Level_FifthLevelPart2);
    FPS_FIELD(t, Level_FourthLevel);
    FPS_FIELD(t, Level_ZombieFirst);
    FPS_FIELD(t, FirstLevelNewFriend);
    // The recoil fields are listed by shared helpers, here for the settings and further down for
    // the state, so a new recoil field belongs there.
    hands::reflect_recoil_settings(t);
    FPS_FIELD(t, shotEmitters);
    FPS_FIELD(t, afterFireSmoke);
    FPS_FIELD(t, CurrentBulletsInMagazine);
    FPS_FIELD(t, AllBulletsRemain);
    FPS_FIELD(t, BulletsRemain);
    FPS_FIELD(t, Canshoot);
    FPS_FIELD(t, CanReload);
    FPS_FIELD(t, CanAim);
    FPS_FIELD(t, aim);
    FPS_FIELD(t, Crouch);
    FPS_FIELD(t, SilencerOn);
    FPS_FIELD(t, RandomGunSound);
    hands::reflect_recoil_state(t);
    FPS_FIELD(t, HitRawImage);
    FPS_FIELD(t, shootingForce);
    FPS_FIELD(t, Is_SlowMotion);
    FPS_FIELD(t, EnemiesCanShoot);
    FPS_METHOD(t, EndFire);
    FPS_METHOD(t, PlayAfterFireFX);
    FPS_METHOD(t, PlayFX);
    FPS_ROUTINE(t, ReloadDelay);
}
FPS_REGISTER_COMPONENT(FPSCharacterController)

namespace {
// At play time an empty list only silences the gun (with one warning); content checks name it.
[[maybe_unused]] const bool content_checks_registered = register_content_check<FPSCharacterController>(
    [](const FPSCharacterController& gun, std::vector<std::string>& broken) {
        // Each empty list adds its own entry, so one check can name all three at once.
        if (gun.GunSounds.empty()) broken.emplace_back("GunSounds: must hold at least one clip");
        if (gun.SilenceGunSounds.empty())
            broken.emplace_back("SilenceGunSounds: must hold at least one clip");
        if (gun.ReloadSounds.empty()) broken.emplace_back("ReloadSounds: must hold at least one clip");
    });
}  // namespace

}  // namespace fps
