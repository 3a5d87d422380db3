#pragma once
// The gun of the zombie mode's mounted machine-gun post, on the post's gun object that
// `MachineGunTrigger` switches on while the post is manned. While the fire button is held it
// fires hitscan shots from the centre of the screen, at most one per frame and one per fire
// interval (1 / `AutomaticFireRate` seconds of game time, strictly later than the last shot),
// with the zombie hitscan rule (without the push of a loose head) and the drone hit. It never
// runs out of ammunition and never overheats. The secondary button toggles aiming: the field of
// view and the gun model ease towards the aimed values at 9 x frame time.
//
// While the time scale is 0 no shot is fired, as with the player's firearm: a paused game cannot
// shoot. A fire rate of 0 or less fires nothing (the content check rejects it).

#include "combat/weapon_hands.h"
#include "combat/zombie_hits.h"
#include "platform/core/core.h"
#include "platform/data/asset.h"
#include "progress/mounted_gun.h"
#include "zombie/raisable_bullet_damage.h"

#include <string>
#include <vector>

namespace fps {

class Animator;
class AudioClip;
class AudioSource;
class Camera;
class ParticleGroup;
struct RaycastHit;

class ZombieLevelMachineGun : public Component,
                              public hands::RecoilFields,
                              public ZombieGunHitFields,
                              public MountedGun,
                              public RaisableBulletDamage {
public:
    static constexpr float kEaseRate = 9;
    static constexpr float kChildReturnDelay = 0.1f;
    static inline const Vec3 kAimedPosition{-0.128f, 0.023f, 0};

    // ---- configuration ------------------------------------------------------------------------
    Ref<Camera> playerCamera;
    float DefaultFov = 60;
    float AimFov = 35;
    bool AutomaticFire = false;
    float AutomaticFireRate = 10;
    Ref<GameObject> MachineGunObjectParent;
    Ref<GameObject> MachineGunObjectChild;
    // (the hit fields come with ZombieGunHitFields, the recoil's with hands::RecoilFields)
    std::vector<Ref<ParticleGroup>> shotEmitters;
    Ref<ParticleGroup> afterFireSmoke;
    Ref<GameObject> GunUpgradeManagerObj;
    std::vector<AssetRef<AudioClip>> GunSounds;
    int MachineGunBulletsRemain = 500;

    // ---- run-time state -----------------------------------------------------------------------
    Ref<Animator> handsAnimator;
    Ref<AudioSource> AudioSrc;
    float lastFireTime = 0;
    bool isShooted = false;
    bool isAiming = false;
    Vec3 NewPos{0, 0, 0};
    int RandomGunSound = 0;

    void awake() override;
    void on_enable() override;
    void on_disable() override;
    void update() override;

    // Hooks for variants of the post; empty here.
    virtual void OnEnableHook() {}
    virtual void OnDisableHook() {}
    virtual void OnUpdate() {}
    // The fire button was released after a burst: the after-fire smoke.
    virtual void EndFire();
    void PlayAfterFireFX();
    // At each shot: the smoke stops and every muzzle emitter emits one particle.
    void PlayFX();
    // PlayFX, then the gun's animator plays "Shot" from its start.
    void Shoot();
    Routine ChildBackUnderParent();

    void AimOutWhileDie() override;
    void raise_damage(float percent) override { BulletDamage = BulletDamage * percent / 100; }

    // The seconds between two shots; 0 when the fire rate cannot fire at all.
    float fire_interval() const { return AutomaticFireRate > 0 ? 1 / AutomaticFireRate : 0; }

    static void reflect(TypeBuilder<ZombieLevelMachineGun>& t);

private:
    void fire_one_shot();
    void resolve_hit(const RaycastHit& hit);
    void play_shot_animation();

    bool warned_gun_sounds_ = false;
};

}  // namespace fps
