#include "zombie/zombie_level_machine_gun.h"

#include "combat/gun_upgrade_manager.h"
#include "combat/weapon_hands.h"
#include "combat/zombie_hit_target.h"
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

namespace {

constexpr float kHeadFactor = 5;
constexpr float kForeArmFactor = 2;

// The zombie hit rule as the post deals it: the lethal head branch ragdolls and takes the head
// off, but the loose head is not pushed (the post's rounds would throw it out of the arena).
bool post_zombie_hit(const ZombieShot& shot, const RaycastHit& hit) {
    if (!hit.game_object) return false;
    ZombieHitTarget* zombie = hit.game_object->get_component_in_parent<ZombieHitTarget>();
    if (!zombie) return false;

    const float bd = shot.damage;
    const Vec3 d = hit.point - shot.muzzle;
    Rigidbody* body = hit.game_object->get_component<Rigidbody>();
    float& health = zombie->zombie_health();

    if (health - bd <= 0) {
        zombie->stop_animator();
        zombie->on_enemy_shot(d, body);
    }
    const std::string& tag = hit.game_object->tag();
    if (tag == "Head") {
        if (health - kHeadFactor * bd <= 0) {
            zombie->on_enemy_shot(d, body);
            zombie->head_dismemberment();
        }
        health -= kHeadFactor * bd;
        zombie->hit_reaction();
    }
    if (tag == "ZombieForeArm") {
        health -= kForeArmFactor * bd;
        zombie->fore_arm_dismemberment();
        if (zombie->is_simple_zombie()) zombie->hit_reaction();
        if (zombie->is_police_zombie()) zombie->fore_arm_hit_reaction();
        if (zombie->is_butcher_zombie()) zombie->hit_reaction();
    } else {
        health -= bd;
        zombie->hit_reaction();
    }
    spawn_hit_effect(shot.blood, hit.point, hit.normal, shot.gun_up);
    play_hit_marker(shot.hit_marker);
    return true;
}

}  // namespace

void ZombieLevelMachineGun::awake() {
    handsAnimator = get_component<Animator>();
    AudioSrc = get_component<AudioSource>();
    lastFireTime = -fire_interval();
}

void ZombieLevelMachineGun::on_enable() {
    OnEnableHook();
    start_routine(ChildBackUnderParent());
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

Routine ZombieLevelMachineGun::ChildBackUnderParent() {
    co_await wait_seconds(kChildReturnDelay);
    if (MachineGunObjectChild && MachineGunObjectParent)
        MachineGunObjectChild->set_parent(MachineGunObjectParent.get());
}

void ZombieLevelMachineGun::update() {
    if (GameObject* recoil_parent = RecoilCameraParent.get())
        hands::settle_recoil(*recoil_parent, RecoilCurrentRotation, RecoilTargetRotation, Snappiness,
                             ReturnSpeed);

    const float interval = fire_interval();
    if (interval <= 0) {
        report_missing_once(*this, "AutomaticFireRate",
                            "AutomaticFireRate is not above 0; the post does not fire");
    } else if (AutomaticFire) {
        if (Input::get_mouse_button(0) && Time::time() > lastFireTime + interval &&
            MachineGunBulletsRemain > 0 && Time::time_scale() > 0)
            fire_one_shot();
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

    if (GameObject* parent = MachineGunObjectParent.get())
        parent->set_local_position(
            lerp(parent->local_position(), NewPos, clamp01(Time::delta_time() * kEaseRate)));
}

void ZombieLevelMachineGun::fire_one_shot() {
    Shoot();
    isShooted = true;
    lastFireTime = Time::time();

    const int index =
        hands::play_random_clip(AudioSrc.get(), GunSounds, "GunSounds", *this, warned_gun_sounds_);
    if (index >= 0) RandomGunSound = index;

    if (RecoilCameraParent)
        hands::kick_recoil(RecoilTargetRotation, isAiming ? Vec3(AimRecoilX, AimRecoilY, AimRecoilZ)
                                                          : Vec3(RecoilX, RecoilY, RecoilZ));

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
    if (!hit.game_object) return;
    GameObject& object = *hit.game_object;
    ZombieShot shot;
    shot.damage = BulletDamage;
    const GameObject* muzzle = bulletSpawnTransform.get();
    shot.muzzle = muzzle ? muzzle->position() : game_object().position();
    shot.gun_up = game_object().up();
    shot.blood = Blood.get();
    shot.impact = MetalParticle.get();
    shot.hit_marker = &HitRawImage;

    const std::string tag = object.tag();
    if (tag == "Untagged" && GroundImpact)
        spawn_hit_effect(GroundImpact.get(), hit.point, hit.normal, shot.gun_up);
    if (tag == "Drone") apply_drone_hit(shot, hit);
    if (tag == "Glass" && GlassParticle) {
        spawn_hit_effect(GlassParticle.get(), hit.point, hit.normal, shot.gun_up);
        AudioSource* sound = object.get_component_in_parent<AudioSource>();
        object.set_active(false);
        if (sound) sound->play();
    }
    post_zombie_hit(shot, hit);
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
    FPS_FIELD(t, bulletSpawnTransform);
    FPS_FIELD(t, BulletDamage);
    FPS_FIELD(t, Blood);
    FPS_FIELD(t, GroundImpact);
    FPS_FIELD(t, MetalParticle);
    FPS_FIELD(t, GlassParticle);
    FPS_FIELD(t, RecoilCameraParent);
    FPS_FIELD(t, RecoilX);
    FPS_FIELD(t, RecoilY);
    FPS_FIELD(t, RecoilZ);
    FPS_FIELD(t, AimRecoilX);
    FPS_FIELD(t, AimRecoilY);
    FPS_FIELD(t, AimRecoilZ);
    FPS_FIELD(t, Snappiness);
    FPS_FIELD(t, ReturnSpeed);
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
    FPS_FIELD(t, RecoilCurrentRotation);
    FPS_FIELD(t, RecoilTargetRotation);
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
        if (!(gun.AutomaticFireRate > 0)) broken.emplace_back("AutomaticFireRate: must be above 0");
    });
}  // namespace

}  // namespace fps
