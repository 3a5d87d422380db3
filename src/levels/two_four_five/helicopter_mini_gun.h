#pragma once
// The door minigun of the ride. While fire is held it fires a bullet every `ShootDelay` seconds
// along its own forward direction; each shot spins the barrel up, heats the gun (85 per second of
// step length), shakes the gunner camera, kicks the view by recoil (the zoomed kick while
// zoomed) and plays its sounds: the firing sound, one table sound by the names "0", "1", "2" and
// one by the table's first three positions. At heat 100 the gun locks until fire is released;
// a released step cools it by 15 per second of step length. The heat bar (`Calu_GunHeat`) is
// redrawn every 0.1 s from the first shot on. The zoom button is `AimMiniGun`.

#include "levels/two_four_five/heat_gauge.h"
#include "platform/core/core.h"

namespace fps {

class Animator;
class AudioSource;
class Image;
class ParticleSystem;

class HelicopterMiniGun : public Component {
public:
    static constexpr HeatCadence kHeat{85, 15, 0};  // the interval is the scene's ShootDelay
    static constexpr float kSpinUp = 5;             // per second of step length, per shot
    static constexpr float kSpinDown = 0.5f;        // per second of step length, per idle step
    static constexpr float kRunDownSpin = 0.4f;     // the run-down sound plays from this spin on

    Ref<Animator> MinigunAnim;
    bool CanShoot = true;
    bool CanShootHeat = true;
    Ref<GameObject> Bullet;
    float Speed = 0;
    Ref<GameObject> FirePlace;
    Ref<GameObject> MuzzlePlace;
    Ref<GameObject> Muzzle;
    float Gun_Heat = 0;
    float Max_GunHeat = 100;
    Ref<GameObject> GunHeatObj;
    Ref<Image> GunHeatImg;
    bool Aim = false;
    Ref<GameObject> MiniGun_Camera;
    int MainFOV = 60;
    int AimFOV = 30;
    float ShootDelay = 0.1f;
    Ref<AudioSource> AudioSrc1;
    Ref<AudioSource> AudioSrc2;
    bool CanPlayBarrelStopSound = false;
    float BarrelSpeedAmount = 0;
    Ref<ParticleSystem> FireMuzzle;
    Ref<GameObject> RecoilCameraParent;
    Vec3 RecoilCurrentRotation{0, 0, 0};
    Vec3 RecoilTargetRotation{0, 0, 0};
    float RecoilX = 0;
    float RecoilY = 0;
    float RecoilZ = 0;
    float AimRecoilX = 0;
    float AimRecoilY = 0;
    float AimRecoilZ = 0;
    float Snappiness = 0;
    float ReturnSpeed = 0;

    void start() override;
    void fixed_update() override;

    void AimMiniGun();
    void Calu_GunHeat();
    void GunHeat_Bar(float GunHeat);
    Routine Wait();  // the shot interval

    static void reflect(TypeBuilder<HelicopterMiniGun>& t);

    // Locked at 100 until fire is let go (what a player reads off the red bar).
    const bool& overheated() const { return overheated_; }

private:
    void shoot(float dt);
    void idle_tail();
    void set_shake(bool on);
    void play_table_sounds();

    bool overheated_ = false;
};

}  // namespace fps
