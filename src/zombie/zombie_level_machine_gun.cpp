/*
 * Drives a mounted gun from the mouse: each frame it decides whether to fire, toggles aiming and
 * eases the view and the model towards the aim state. With AutomaticFire on, a shot goes from
 * update to fire_one_shot, which plays the effects, stamps lastFireTime and casts a ray whose hit
 * goes to resolve_hit. isShooted links a shot to the later button release that ends the burst, and
 * NewPos carries the aim choice to the easing step. awake has to come first, since it fetches the
 * animator and the audio source and sets the clock for the first shot.
 */
#include "zombie/zombie_level_machine_gun.h"

#include "combat/gun_upgrade_manager.h"
#include "combat/weapon_hands.h"
#include "combat/zombie_hits.h"
#include "platform/animation/animator.h"
#include "platform/audio/audio.h"
#include "platform/core/missing_ref.h"
#include "platform/data/content_check.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "platform/render/particles.h"
#include "platform/ui/input.h"

namespace fps {

void ZombieLevelMachineGun::awake() {
    handsAnimator = get_component<Animator>();
    AudioSrc = get_component<AudioSource>();
    // Puts the last shot one interval in the past so that the first one need not wait: at 10 shots
    // a second this is -0.1, and any time above 0 passes the test in update.
    lastFireTime = -fire_interval();
}

void ZombieLevelMachineGun::on_enable() {
    OnEnableHook();
    start_routine(ChildBackUnderParent());
    // isAiming and NewPos are cleared together here, because update eases the field of view by the
    // flag and the model by the position.
    isAiming = false;
    if (GameObject* manager_object = get_or_report(*this, GunUpgradeManagerObj, "GunUpgradeManagerObj",
                                                   "the loadout view is not reset when the post is manned")) {
        if (auto* manager = manager_object->get_component<GunUpgradeManager>())
            manager->AimOut();
        else
            report_missing_component(*this, "GunUpgradeManagerObj", *manager_object, "GunUpgradeManager",
                                     "the loadout view is not reset when the post is manned");
    }
    NewPos = Vec3(0, 0, 0);
    play_shot_animation();
}

void ZombieLevelMachineGun::on_disable() {
    OnDisableHook();
}

// The references are tested after the wait, so a child or parent that is unset by then leaves the
// hierarchy as it is.
Routine ZombieLevelMachineGun::ChildBackUnderParent() {
    co_await wait_seconds(kChildReturnDelay);
    if (MachineGunObjectChild && MachineGunObjectParent)
        MachineGunObjectChild->set_parent(MachineGunObjectParent.get());
}

void ZombieLevelMachineGun::update() {
    settle();

    // An interval of 0 stands for a rate that cannot fire. Testing it first keeps the firing
    // branches from running with no wait between shots; aiming below still works.
    const float interval = fire_interval();
    if (interval <= 0) {
        report_missing_once(*this, "AutomaticFireRate",
                            "AutomaticFireRate is not above 0; the post does not fire");
    } else if (AutomaticFire) {
        if (Input::get_mouse_button(0) && Time::time() > lastFireTime + interval &&
            MachineGunBulletsRemain > 0 && Time::time_scale() > 0)
            fire_one_shot();
        // The flag limits this to a release that follows at least one shot, so a click that fired
        // nothing starts no smoke.
        if (Input::get_mouse_button_up(0) && isShooted) {
            isShooted = false;
            EndFire();
        }
    } else if (Input::get_mouse_button_down(0) && Time::time() > lastFireTime + interval &&
               Time::time_scale() > 0) {
        Shoot();
        EndFire();
        lastFireTime = Time::time();
    }

    if (Input::get_mouse_button_down(1)) {
        isAiming = !isAiming;
        NewPos = isAiming ? kAimedPosition : Vec3(0, 0, 0);
    }

    OnUpdate();

    if (Camera* camera =
            get_or_report(*this, playerCamera, "playerCamera", "the field of view is not driven"))
        hands::ease_field_of_view(*camera, isAiming, AimFov, DefaultFov, kEaseRate);

    // Each frame covers a share of the distance that is left: at 60 frames a second 9 / 60 = 0.15
    // of it. The clamp keeps a frame longer than 1/9 second from carrying the model past its
    // target.
    if (GameObject* parent = MachineGunObjectParent.get())
        parent->set_local_position(
            lerp(parent->local_position(), NewPos, clamp01(Time::delta_time() * kEaseRate)));
}

void ZombieLevelMachineGun::fire_one_shot() {
    Shoot();
    isShooted = true;
    // Stamped before the camera is looked up, so a shot that finds no camera still counts against
    // the fire rate.
    lastFireTime = Time::time();

    const int index =
        hands::play_random_clip(AudioSrc.get(), GunSounds, "GunSounds", *this, warned_gun_sounds_);
    // A negative index leaves RandomGunSound at its earlier value.
    if (index >= 0) RandomGunSound = index;

    kick(isAiming);

    // The shot prefers the main camera and falls back on playerCamera, while the zoom in update
    // works on playerCamera alone.
    Camera* camera = Camera::main();
    if (!camera) camera = playerCamera.get();
    if (!camera) {
        report_missing_once(*this, "no camera", "no main camera and no playerCamera; the shot hits nothing");
        return;
    }
    const Ray ray = camera->viewport_point_to_ray({0.5f, 0.5f, 0});
    if (const std::optional<RaycastHit> hit = Physics::raycast(ray.origin, ray.direction)) resolve_hit(*hit);
}

void ZombieLevelMachineGun::resolve_hit(const RaycastHit& hit) {
    ZombieShot shot = shot_of(game_object());
    shot.push_loose_head = false;  // the post's rounds would throw the head out of the arena
    apply_zombie_gun_hit(shot, hit, surfaces());
}

void ZombieLevelMachineGun::play_shot_animation() {
    if (Animator* anim = handsAnimator.get()) anim->play("Shot", 0, 0);
}

void ZombieLevelMachineGun::Shoot() {
    PlayFX();
    play_shot_animation();
}

void ZombieLevelMachineGun::EndFire() {
    PlayAfterFireFX();
}

void ZombieLevelMachineGun::PlayAfterFireFX() {
    if (ParticleGroup* smoke = afterFireSmoke.get()) smoke->play();
}

void ZombieLevelMachineGun::PlayFX() {
    if (ParticleGroup* smoke = afterFireSmoke.get()) smoke->stop();
    for (const Ref<ParticleGroup>& emitter : shotEmitters)
        if (ParticleGroup* e = emitter.get()) e->emit(1);
}

// Resets only the targets, so the view and the model ease back over the following updates instead
// of jumping.
void ZombieLevelMachineGun::AimOutWhileDie() {
    if (!isAiming) return;
    isAiming = false;
    NewPos = Vec3(0, 0, 0);
}

void ZombieLevelMachineGun::reflect(TypeBuilder<ZombieLevelMachineGun>& t) {
    FPS_FIELD(t, playerCamera);
    FPS_FIELD(t, DefaultFov);
    FPS_FIELD(t, AimFov);
    FPS_FIELD(t, AutomaticFire);
    FPS_FIELD(t, AutomaticFireRate);
    FPS_FIELD(t, MachineGunObjectParent);
    FPS_FIELD(t, MachineGunObjectChild);
    reflect_zombie_gun_hit_fields(t);
    hands::reflect_recoil_settings(t);
    FPS_FIELD(t, shotEmitters);
    FPS_FIELD(t, afterFireSmoke);
    FPS_FIELD(t, GunUpgradeManagerObj);
    FPS_FIELD(t, GunSounds);
    FPS_FIELD(t, MachineGunBulletsRemain);
    FPS_FIELD(t, handsAnimator);
    FPS_FIELD(t, AudioSrc);
    FPS_FIELD(t, lastFireTime);
    FPS_FIELD(t, isShooted);
    FPS_FIELD(t, isAiming);
    FPS_FIELD(t, NewPos);
    FPS_FIELD(t, RandomGunSound);
    FPS_FIELD(t, HitRawImage);
    hands::reflect_recoil_state(t);
    FPS_METHOD(t, AimOutWhileDie);
    FPS_METHOD(t, EndFire);
    FPS_METHOD(t, PlayAfterFireFX);
    FPS_METHOD(t, PlayFX);
    FPS_METHOD(t, Shoot);
    FPS_ROUTINE(t, ChildBackUnderParent);
}
FPS_REGISTER_COMPONENT(ZombieLevelMachineGun)

namespace {
// At play time a rate of 0 only keeps the post silent and an empty list only silences it (each
// with one warning); content checks name them.
[[maybe_unused]] const bool content_checks_registered = register_content_check<ZombieLevelMachineGun>(
    [](const ZombieLevelMachineGun& gun, std::vector<std::string>& broken) {
        if (gun.GunSounds.empty()) broken.emplace_back("GunSounds: must hold at least one clip");
        // Written as a negated comparison so that a rate that is not a number is rejected too; a
        // plain test for 0 or less would let it pass.
        if (!(gun.AutomaticFireRate > 0)) broken.emplace_back("AutomaticFireRate: must be above 0");
    });
}  // namespace

}  // namespace fps
