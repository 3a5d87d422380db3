#include "combat/fps_character_controller.h"

#include "combat/gun_upgrade_manager.h"
#include "combat/hands_run_state.h"
#include "combat/weapon_hands.h"
#include "platform/animation/animator.h"
#include "platform/audio/audio.h"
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
    aim = false;
    Canshoot = true;
    CanReload = true;
    CanAim = true;

    const hands::PlayerParts player = hands::player_parts(FirstPersonControllerPlayer.get());
    if (player.controller) hands::apply_look_sensitivity(*player.controller, false);

    if (GameObject* manager_object = find_with_tag("GunUpgradeManager"))
        if (auto* manager = manager_object->get_component<GunUpgradeManager>()) manager->AimOut();

    if (CurrentBulletsInMagazine == 0 && MaxBulletsInMagazine >= 1 && AllBulletsRemain != 0 && CanReload)
        start_reload();

    // The capsule height tells the posture; exactly the standing height counts as standing.
    Crouch = player.capsule && player.capsule->height() != hands::kStandingHeight;
    if (player.controller) {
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
    AudioSrc = get_component<AudioSource>();
}

void FPSCharacterController::update() {
    const hands::PlayerParts player = hands::player_parts(FirstPersonControllerPlayer.get());

    hands::show_ammunition(CurrentBulletsInMagazine, MaxBulletsInMagazine, AllBulletsRemain, MaxBullets,
                           BulletsRemain, BulletsText.get());

    if (GameObject* recoil_parent = RecoilCameraParent.get())
        hands::settle_recoil(*recoil_parent, RecoilCurrentRotation, RecoilTargetRotation, Snappiness,
                             ReturnSpeed);

    Camera* camera = CharacterMainCamera ? CharacterMainCamera->get_component<Camera>() : nullptr;
    if (camera)
        hands::ease_field_of_view(*camera, aim, TargetFOV, DefaultFOV, kFieldOfViewRate);
    else
        warn_once("CharacterMainCamera with a Camera", "the field of view is not driven");

    if (Input::get_mouse_button_down(1)) {
        aim = !aim;
        set_anim_bool("Aim", aim);
        if (player.controller) hands::apply_look_sensitivity(*player.controller, aim);
    }

    set_anim_bool("Walk", Input::get_key("W"));

    HandsRunState* run = hands::find_run_state();
    const bool bar_shown = hands::show_sprint_energy(run);
    hands::sprint(Anim.get(), player.controller, run, bar_shown,
                  hands::gait_for(Crouch, Level_FirstLevelNew).run);

    if (Input::get_key_down("R") && CurrentBulletsInMagazine < MaxBulletsInMagazine &&
        AllBulletsRemain != 0 && CanReload)
        start_reload();

    if (Input::get_key_down("C")) {
        Crouch = !Crouch;
        hands::set_posture(player, Crouch, hands::gait_for(Crouch, Level_FirstLevelNew), CrouchSprite.get(),
                           StandSprite.get());
    }

    if (player.controller) player.controller->is_walking = !Input::get_key("LeftShift");

    if (!Input::get_mouse_button(0) || !BulletsRemain) {
        set_anim_bool("Shoot", false);
        hands::set_firing_images(firing_images(), false);
    } else if (Canshoot && CanReload && Time::time_scale() > 0) {
        fire_one_shot();
    }

    if (Input::get_mouse_button_up(0)) EndFire();
}

void FPSCharacterController::fire_one_shot() {
    if (RecoilCameraParent)
        hands::kick_recoil(RecoilTargetRotation,
                           aim ? Vec3(AimRecoilX, AimRecoilY, AimRecoilZ) : Vec3(RecoilX, RecoilY, RecoilZ));

    if (Level_FourthLevel) {
        if (const GameObject* bullet = Bullet.get()) {
            GameObject& gun = game_object();
            if (GameObject* copy = instantiate(bullet, gun.position(), gun.rotation())) {
                if (auto* body = copy->get_component_in_children<Rigidbody>())
                    body->add_force(gun.forward() * BulletSpeed);
                else
                    warn_once("a Bullet template with a Rigidbody", "the bullet is not pushed");
            }
        } else {
            warn_once("Bullet", "no physical bullet is launched");
        }
    }

    if (HandsRunState* run = hands::find_run_state())
        if (run->ammo_full_flag()) run->ammo_full_flag() = false;

    PlayFX();

    set_anim_bool("Shoot", true);
    hands::set_firing_images(firing_images(), true);

    const int index = SilencerOn ? hands::play_random_clip(AudioSrc.get(), SilenceGunSounds,
                                                           "SilenceGunSounds", *this, warned_gun_sounds_)
                                 : hands::play_random_clip(AudioSrc.get(), GunSounds, "GunSounds", *this,
                                                           warned_gun_sounds_);
    if (index >= 0) RandomGunSound = index;

    CurrentBulletsInMagazine -= 1;
    if (CurrentBulletsInMagazine == 0 && MaxBulletsInMagazine >= 1 && AllBulletsRemain != 0 && CanReload)
        start_routine(automatic_reload());

    Canshoot = false;
    start_routine(shot_cooldown());
    // The hit itself is resolved by the shot-resolution step of the targets' subsystem.
}

void FPSCharacterController::start_reload() {
    start_routine(ReloadDelay());
    set_anim_bool("Reload", true);
    if (ReloadSounds.empty() || !AudioSrc) {
        if (!warned_reload_sounds_)
            log_warning("{}: {}; the reload is silent", describe(),
                        ReloadSounds.empty() ? "ReloadSounds holds no clip" : "AudioSrc is not set");
        warned_reload_sounds_ = true;
    } else if (ReloadSounds.front()) {
        AudioSrc->play_one_shot(ReloadSounds.front());
    }
    CanReload = false;
    start_routine(end_reload_animation());
}

Routine FPSCharacterController::ReloadDelay() {
    co_await wait_seconds(ReloadDelayTime);
    if (AllBulletsRemain != 0) {
        BulletsRemain = true;
        // The magazine is filled to capacity whatever was left; the next frame's clamp puts a
        // spare pool that went negative back to 0.
        AllBulletsRemain -= MaxBulletsInMagazine - CurrentBulletsInMagazine;
        CurrentBulletsInMagazine = MaxBulletsInMagazine;
        CanReload = true;
    }
}

Routine FPSCharacterController::end_reload_animation() {
    co_await wait_seconds(kReloadAnimationTime);
    set_anim_bool("Reload", false);
}

Routine FPSCharacterController::automatic_reload() {
    co_await wait_seconds(kAutomaticReloadDelay);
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
    if (ParticleGroup* smoke = afterFireSmoke.get()) smoke->stop();
    for (const Ref<ParticleGroup>& emitter : shotEmitters)
        if (ParticleGroup* e = emitter.get()) e->emit(1);
}

void FPSCharacterController::set_anim_bool(const char* name, bool value) {
    if (Animator* anim = Anim.get())
        anim->set_bool(name, value);
    else
        warn_once("Anim", "the hands do not animate");
}

std::array<GameObject*, 4> FPSCharacterController::firing_images() const {
    return {RawImage1.get(), RawImage2.get(), RawImage3.get(), RawImage4.get()};
}

void FPSCharacterController::warn_once(const char* what, const char* consequence) {
    if (std::find(warned_.begin(), warned_.end(), what) != warned_.end()) return;
    warned_.emplace_back(what);
    log_warning("{}: the gun needs {}; {}", describe(), what, consequence);
}

void FPSCharacterController::reflect(TypeBuilder<FPSCharacterController>& t) {
    using F = FPSCharacterController;
    t.field("Anim", &F::Anim);
    t.field("ShootDelay", &F::ShootDelay);
    t.field("Bullet", &F::Bullet);
    t.field("BulletSpeed", &F::BulletSpeed);
    t.field("BulletDamage", &F::BulletDamage);
    t.field("CharacterMainCamera", &F::CharacterMainCamera);
    t.field("Wind", &F::Wind);
    t.field("MainControllerCanvas", &F::MainControllerCanvas);
    t.field("FirstPersonControllerPlayer", &F::FirstPersonControllerPlayer);
    t.field("CrouchSprite", &F::CrouchSprite);
    t.field("StandSprite", &F::StandSprite);
    t.field("RawImage1", &F::RawImage1);
    t.field("RawImage2", &F::RawImage2);
    t.field("RawImage3", &F::RawImage3);
    t.field("RawImage4", &F::RawImage4);
    t.field("AudioSrc", &F::AudioSrc);
    t.field("GunSounds", &F::GunSounds);
    t.field("SilenceGunSounds", &F::SilenceGunSounds);
    t.field("ReloadSounds", &F::ReloadSounds);
    t.field("DefaultFOV", &F::DefaultFOV);
    t.field("TargetFOV", &F::TargetFOV);
    t.field("BulletsText", &F::BulletsText);
    t.field("MaxBulletsInMagazine", &F::MaxBulletsInMagazine);
    t.field("MaxBullets", &F::MaxBullets);
    t.field("ReloadDelayTime", &F::ReloadDelayTime);
    t.field("Blood", &F::Blood);
    t.field("GroundImpact", &F::GroundImpact);
    t.field("WaterParticle", &F::WaterParticle);
    t.field("MetalParticle", &F::MetalParticle);
    t.field("GlassParticle", &F::GlassParticle);
    t.field("PassedTimeManager", &F::PassedTimeManager);
    t.field("bulletTimeController", &F::bulletTimeController);
    t.field("bulletPrefab", &F::bulletPrefab);
    t.field("bulletSpawnTransform", &F::bulletSpawnTransform);
    t.field("minDistanceToPlayAnimation", &F::minDistanceToPlayAnimation);
    t.field("maxDistanceToForcePlayAnimation", &F::maxDistanceToForcePlayAnimation);
    t.field("SlowMotionChanceNumber", &F::SlowMotionChanceNumber);
    t.field("Level_FirstLevelNew", &F::Level_FirstLevelNew);
    t.field("Level_ThirdLevel", &F::Level_ThirdLevel);
    t.field("Level_FifthLevel", &F::Level_FifthLevel);
    t.field("Level_FifthLevelPart2", &F::Level_FifthLevelPart2);
    t.field("Level_FourthLevel", &F::Level_FourthLevel);
    t.field("Level_ZombieFirst", &F::Level_ZombieFirst);
    t.field("FirstLevelNewFriend", &F::FirstLevelNewFriend);
    t.field("RecoilCameraParent", &F::RecoilCameraParent);
    t.field("RecoilX", &F::RecoilX);
    t.field("RecoilY", &F::RecoilY);
    t.field("RecoilZ", &F::RecoilZ);
    t.field("AimRecoilX", &F::AimRecoilX);
    t.field("AimRecoilY", &F::AimRecoilY);
    t.field("AimRecoilZ", &F::AimRecoilZ);
    t.field("Snappiness", &F::Snappiness);
    t.field("ReturnSpeed", &F::ReturnSpeed);
    t.field("shotEmitters", &F::shotEmitters);
    t.field("afterFireSmoke", &F::afterFireSmoke);
    t.field("CurrentBulletsInMagazine", &F::CurrentBulletsInMagazine);
    t.field("AllBulletsRemain", &F::AllBulletsRemain);
    t.field("BulletsRemain", &F::BulletsRemain);
    t.field("Canshoot", &F::Canshoot);
    t.field("CanReload", &F::CanReload);
    t.field("CanAim", &F::CanAim);
    t.field("aim", &F::aim);
    t.field("Crouch", &F::Crouch);
    t.field("SilencerOn", &F::SilencerOn);
    t.field("RandomGunSound", &F::RandomGunSound);
    t.field("RecoilCurrentRotation", &F::RecoilCurrentRotation);
    t.field("RecoilTargetRotation", &F::RecoilTargetRotation);
    t.field("HitRawImage", &F::HitRawImage);
    t.field("shootingForce", &F::shootingForce);
    t.field("Is_SlowMotion", &F::Is_SlowMotion);
    t.field("EnemiesCanShoot", &F::EnemiesCanShoot);
    t.method("EndFire", &F::EndFire);
    t.method("PlayAfterFireFX", &F::PlayAfterFireFX);
    t.method("PlayFX", &F::PlayFX);
    t.routine("ReloadDelay", &F::ReloadDelay);
}
FPS_REGISTER_COMPONENT(FPSCharacterController)

namespace {
// At play time an empty list only silences the gun (with one warning); content checks name it.
[[maybe_unused]] const bool content_checks_registered = register_content_check<FPSCharacterController>(
    [](const FPSCharacterController& gun, std::vector<std::string>& broken) {
        if (gun.GunSounds.empty()) broken.emplace_back("GunSounds: must hold at least one clip");
        if (gun.SilenceGunSounds.empty())
            broken.emplace_back("SilenceGunSounds: must hold at least one clip");
        if (gun.ReloadSounds.empty()) broken.emplace_back("ReloadSounds: must hold at least one clip");
    });
}  // namespace

}  // namespace fps
