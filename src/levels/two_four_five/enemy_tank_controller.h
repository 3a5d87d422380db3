#pragma once
// An enemy tank of level two's battle. Every 0.2 s it searches its view cone for the player's
// tank; from the first sighting on it turns its gun and hull towards the player's tank in every
// frame in which the last search saw it (`Saw` goes false only when the player is inside the cone
// but behind an obstacle), drives closer while it is 120 m away or more, and fires a shell 4 s
// after the first sighting and then every 3 to 5 s, pushed harder the farther away the player is
// (the force is set every second from the distance, itself refreshed every second).
//
// A shell of the player's tank (the package's destroy hook) calls TankDestroyed: the wreck
// replaces the intact model, the living-tank count falls once, the explosion sounds once, and the
// object is removed 60 s later.
//
// While the game is paused (time scale 0) the tank fires nothing: a paused game must not hurt.

#include "platform/core/core.h"
#include "platform/data/asset.h"

#include <vector>

namespace fps {

class AliveTanksNumber;
class AudioClip;
class AudioSource;
class Collider;
class NavMeshAgent;

class EnemyTankController : public Component {
public:
    static constexpr float kSearchPeriod = 0.2f;
    static constexpr float kRefreshPeriod = 1;
    static constexpr float kFirstShotDelay = 4;
    static constexpr float kChaseDistance = 120;
    static constexpr float kChaseSpeed = 5;
    static constexpr float kColliderReach = 12;
    static constexpr float kWreckLifetime = 60;

    Ref<GameObject> PlayerTank;
    Ref<GameObject> Abrams_BF3Tank;
    Ref<GameObject> MerkavaTank;
    Ref<GameObject> T54_Tank;
    Ref<GameObject> T90_Tank;
    Ref<GameObject> EnemyTank;  // kept for the scenes that set it; not used
    float Dis_Player = 0;
    float Dis_Stop = 0;  // kept for the scenes that set them; not used
    float Dis_Fire = 0;
    float Dis_Move = 0;
    Ref<NavMeshAgent> Enemy;
    Ref<GameObject> MainTank;
    Ref<GameObject> DestroyedTank;
    Ref<GameObject> Explosion;
    Ref<GameObject> Fire;
    Ref<GameObject> Tank_Missle;  // shell template
    Ref<GameObject> FirePlace;
    Ref<GameObject> MuzzlePlace;
    Ref<GameObject> Muzzle_Tank;  // muzzle flash template
    Ref<GameObject> EnemyTankEye;
    Ref<Collider> TankCollider;
    Ref<AudioSource> AudioSrc;
    std::vector<AssetRef<AudioClip>> TankExplosionSounds;
    std::vector<AssetRef<AudioClip>> TankBarrelFireSounds;
    int RandomTankExplosionSoundNumber = 0;
    int RandomTankBarrelFireSoundNumber = 0;
    float Speed = 1000;
    float RaycastDistance = 10000;  // not used
    bool CanShoot = false;
    Color RaycastColor = Color::red();  // not used
    bool CanReduceAliveTanksNumber = true;
    Ref<GameObject> other;   // not used
    Ref<GameObject> Barrel;  // not used
    Ref<GameObject> Turret;  // not used
    Ref<AliveTanksNumber> AliveTanksN;
    bool Saw = false;
    bool DoForOnce = true;
    bool DoForOnce2 = true;
    float viewRadius = 300;
    float viewAngle = 120;
    int targetMask = 0;
    int ObstacleMask = 0;
    std::vector<Ref<GameObject>> visibleTargets;

    void start() override;
    void update() override;

    // Wreck, count, sound, removal (see above). The player's shell calls it by name.
    void TankDestroyed();
    void FindVisibleTargets();
    Routine FindTargetsWithDelay(float delay);
    Vec3 DirFromAngle(float angleInDegrees, bool angleIsGlobal) const;

    // The shell force for a distance, from `current`: the table's tests in order, a later match
    // winning; a distance no test matches keeps `current`.
    static float shell_force(float distance, float current);

    static void reflect(TypeBuilder<EnemyTankController>& t);

private:
    void measure();
    void fire();
    Routine FirstShot();
    Routine Reload();
    Routine DistanceRefresh();
    Routine ShellForceRefresh();
};

}  // namespace fps
