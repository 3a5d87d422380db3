#pragma once
// The player's first-person gun: one per gun object (rifle 1, rifle 3, sniper rifle, pistol 1,
// pistol 2, SMG), of which only the gun in hand is active. It aims, fires a hitscan shot from
// the screen centre, recoils, reloads from a spare pool, and drives the player's walking,
// running and crouching. Six level flags set in the scene choose how a hit is handled.
//
// Per frame it runs the weapon hands steps (combat/weapon_hands.h) in this order: ammunition
// counter, recoil settling, field of view, aim toggle (secondary button), walk animation (W),
// sprint energy display, sprint (Left Shift), reload key (R), crouch toggle (C), the final
// walking flag, fire (primary button held), and the end of fire (primary button released).
// Its waits (shot cooldown, reload, automatic reload) run in scaled time, so a time scale of 0
// freezes them; while the time scale is 0 no new shot is fired either, so a paused game cannot
// shoot.
//
// Enabling the gun object (also on every weapon change) resets aiming, re-reads the look
// sensitivity, asks the loadout manager for the unaimed view, reloads an empty magazine when
// spare bullets are left, and reads the posture from the player's capsule height.

#include "combat/weapon_hands.h"
#include "platform/core/core.h"
#include "platform/data/asset.h"

#include <array>
#include <string>
#include <vector>

namespace fps {

class Animator;
class AudioClip;
class AudioSource;
class ParticleGroup;
class Text;

class FPSCharacterController final : public Component, public hands::RecoilFields {
public:
    static constexpr float kAutomaticReloadDelay = 0.2f;
    static constexpr float kReloadAnimationTime = 0.5f;
    static constexpr float kFieldOfViewRate = 12;

    // ---- configuration ------------------------------------------------------------------------
    Ref<Animator> Anim;  // bools "Aim", "Walk", "Run", "Reload", "Shoot"
    float ShootDelay = 0;
    Ref<GameObject> Bullet;  // rigid-body template, launched with each shot in level four
    float BulletSpeed = 1;
    float BulletDamage = 0;
    Ref<GameObject> CharacterMainCamera;
    Ref<GameObject> Wind;
    Ref<GameObject> MainControllerCanvas;
    Ref<GameObject> FirstPersonControllerPlayer;
    Ref<GameObject> CrouchSprite;
    Ref<GameObject> StandSprite;
    Ref<GameObject> RawImage1;
    Ref<GameObject> RawImage2;
    Ref<GameObject> RawImage3;
    Ref<GameObject> RawImage4;
    Ref<AudioSource> AudioSrc;
    std::vector<AssetRef<AudioClip>> GunSounds;
    std::vector<AssetRef<AudioClip>> SilenceGunSounds;
    std::vector<AssetRef<AudioClip>> ReloadSounds;
    float DefaultFOV = 50;
    float TargetFOV = 25;
    Ref<Text> BulletsText;
    int MaxBulletsInMagazine = 0;
    int MaxBullets = 0;
    float ReloadDelayTime = 0;
    Ref<GameObject> Blood;
    Ref<GameObject> GroundImpact;
    Ref<GameObject> WaterParticle;
    Ref<GameObject> MetalParticle;
    Ref<GameObject> GlassParticle;
    Ref<GameObject> PassedTimeManager;
    Ref<Component> bulletTimeController;  // the kill camera
    Ref<GameObject> bulletPrefab;
    Ref<GameObject> bulletSpawnTransform;
    float minDistanceToPlayAnimation = 0;
    float maxDistanceToForcePlayAnimation = 0;
    int SlowMotionChanceNumber = 0;
    bool Level_FirstLevelNew = false;
    bool Level_ThirdLevel = false;
    bool Level_FifthLevel = false;
    bool Level_FifthLevelPart2 = false;
    bool Level_FourthLevel = false;
    bool Level_ZombieFirst = false;
    Ref<GameObject> FirstLevelNewFriend;
    // (the recoil's settings and rotations come with hands::RecoilFields)
    std::vector<Ref<ParticleGroup>> shotEmitters;
    Ref<ParticleGroup> afterFireSmoke;

    // ---- run-time state -----------------------------------------------------------------------
    int CurrentBulletsInMagazine = 0;
    int AllBulletsRemain = 0;
    bool BulletsRemain = false;
    bool Canshoot = false;
    bool CanReload = false;
    bool CanAim = false;
    bool aim = false;
    bool Crouch = false;
    bool SilencerOn = false;
    int RandomGunSound = 0;
    Ref<GameObject> HitRawImage;
    float shootingForce = 0;
    bool Is_SlowMotion = false;
    bool EnemiesCanShoot = false;

    void on_enable() override;
    void start() override;
    void update() override;

    // The fire button was released: the after-fire smoke starts.
    virtual void EndFire();
    void PlayAfterFireFX();
    // At each shot: the smoke stops and every muzzle emitter emits one particle.
    void PlayFX();
    // The reload itself: after ReloadDelayTime the magazine is filled from the spare pool.
    Routine ReloadDelay();

    static void reflect(TypeBuilder<FPSCharacterController>& t);

private:
    void start_reload();
    void fire_one_shot();
    Routine end_reload_animation();
    Routine automatic_reload();
    Routine shot_cooldown();
    void set_anim_bool(const char* name, bool value);
    std::array<GameObject*, 4> firing_images() const;
    void warn_once(const char* what, const char* consequence);

    std::vector<std::string> warned_;
    bool warned_gun_sounds_ = false;
    bool warned_reload_sounds_ = false;
};

}  // namespace fps
