#pragma once
// The flying enemy drone of the zombie survival mode, on the drone's root object beside its
// rigid body (gravity off until it is downed), minimap marker and two audio sources; its
// colliders are tagged "Drone". It flies level towards its target (the player on foot, or the
// manned gun post while that is active), holds its height with vertical forces, approaches at
// 16, 8 or 6 m/s by distance and stops at a random stand-off distance; it aims within 50 m and
// fires a ray within 40 m, hurting the player by the zombie damage rule and pausing 0.25 s after
// each hit. Every 2 s it sidesteps when another drone is straight ahead. At 0 health it is
// downed once: explosion, smoke, crash look, a fall half a second later, run money and the
// wave's count, and removal 15 s later together with its explosion effect.
//
// While the time scale is 0 it does not fire: a paused game deals no damage.

#include "combat/zombie_hit_target.h"
#include "platform/core/core.h"
#include "platform/data/asset.h"

#include <vector>

namespace fps {

class AudioClip;
class AudioSource;
class EndLoseMenu;
class Material;
class ParticleSystem;

class ZombieDroneController final : public Component, public DroneHitTarget {
public:
    static constexpr float kAimRange = 50;
    static constexpr float kFireRange = 40;
    static constexpr float kShotRange = 200;
    static constexpr float kGroundRayRange = 200;
    static constexpr float kRiseForce = 200;
    static constexpr float kSinkHeight = 26;
    static constexpr float kSinkForce = -100;
    static constexpr float kSidestepRange = 100;
    static constexpr float kSidestepImpulse = 300;
    static constexpr float kSidestepInterval = 2;
    static constexpr float kGunPause = 0.25f;
    static constexpr float kRemoveDelay = 15;

    Ref<GameObject> PlayerTransform;
    float DroneHealth = 15;
    float RotSpeed = 3;
    float MoveSpeed = 6;
    float DroneStopDistance = 0;
    Ref<ParticleSystem> DroneFireMuzzleFlash;
    float Dis_Player = 0;
    float Dis_RiseGround = 0;
    bool DroneHasBeenDestroyed = false;
    Ref<GameObject> GlowParticle1;
    Ref<GameObject> GlowParticle2;
    Ref<GameObject> ExplosionParticle;
    Ref<GameObject> SmokeParticle;
    Ref<GameObject> DroneBodyObj;
    Ref<GameObject> DroneGunObj;
    AssetRef<Material> DroneCrashMaterial;
    Ref<GameObject> MainPlayer;
    Ref<GameObject> MachineGunPlayer;
    bool CanShoot = false;
    bool CanGetGrenadeDamage = true;
    Ref<GameObject> BloodScreen;
    float MinBloodScreenHitAmount = 0;
    float MaxBloodScreenHitAmount = 0;
    float MinShieldDamage = 0;
    float MaxShieldDamage = 0;
    Ref<EndLoseMenu> EndLoseHealthManager;
    Ref<AudioSource> DroneSoundAudioSrc;
    Ref<AudioSource> DroneGunAudioSrc;
    std::vector<AssetRef<AudioClip>> DroneDestroyExplosionSound;
    int RandomDroneExplosionSound = 0;
    bool DoForOnce = true;
    bool DoForOnce2 = true;

    void start() override;
    void update() override;

    void GetGrenadeDamage();
    void DroneDestroy();
    Routine PlayerSeenCheckDelay();

    // A ray hit lowers the health; update() sees it and destroys the drone.
    void take_hit(float damage) override { DroneHealth -= damage; }

    static void reflect(TypeBuilder<ZombieDroneController>& t);

private:
    void choose_target();
    void turn(GameObject& target);
    void destruction();
    void fire(GameObject& target);
    void hit_for_tag(const GameObject& hit, const char* tag);
    void speed_ladder();
    void keep_height();
    Routine rearm_gun();
    Routine rearm_grenade_damage();
    Routine fall();
};

}  // namespace fps
