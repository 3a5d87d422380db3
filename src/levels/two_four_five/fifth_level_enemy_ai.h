#pragma once
// The cover-shooter soldier that the vehicles fight: level five's ride (the door minigun and the
// gunship) and escort (the drone), and level two's drone phase. Its spawner gives it a cover
// point; it runs there at 3.5 m/s, marking the point taken on every physics step, and once within
// 0.8 m of it stands and fires at the one target it picked from `FireTarget` at start, every 1 or
// 2 seconds. It has no view cone and ignores the kill camera. It dies on the first physics step at
// which its health is 0 or less: the escort's count (`IsDroneEnemy`, while the escort director is
// active) and level two's count (`IsSecondLevel`) rise once each, its cover is free again, and
// its body is a ragdoll removed 10 seconds later. Exploding barrels lower its health by their
// blast pulses.

#include "combat/blast_target.h"
#include "platform/core/core.h"

#include <vector>

namespace fps {

class Animator;
class AudioClip;
class AudioSource;
class Collider;
class NavMeshAgent;
class ParticleSystem;
class Rigidbody;

class FifthLevelEnemyAI : public Component, public BlastTarget {
public:
    static constexpr float kRunSpeed = 3.5f;
    static constexpr float kCoverReach = 0.8f;
    static constexpr float kShotForce = 1000;
    static constexpr float kRemoveDelay = 10;

    Ref<Animator> EnemyAnim;
    float DisTarget = 0;
    std::vector<Ref<GameObject>> FireTarget;
    int RandomFireTargetNumber = 0;
    Ref<GameObject> RandomTarget;
    Ref<NavMeshAgent> Enemy;
    Ref<GameObject> EnemyBullet;  // a template
    Ref<ParticleSystem> EnemyFireMuzzle;
    Ref<GameObject> EnemyFirePlace;
    bool EnemyCanShoot = true;
    float EnemyHealth = 100;  // the scene sets each soldier's value
    std::vector<Ref<Rigidbody>> rigid;
    Ref<Collider> EnemyCollider;
    Ref<GameObject> TargetDestination;
    Ref<GameObject> DroneManagerCinematic;
    Ref<AudioSource> AudioSrc;
    std::vector<AssetRef<AudioClip>> GunSounds;
    int RandomGunSound = 0;
    bool IsDroneEnemy = false;
    bool IsSecondLevel = false;
    bool DoForOneTime = true;
    bool DoForOneTime2 = true;
    Ref<GameObject> SecondLevelCinematicManager;

    void start() override;
    void fixed_update() override;
    Routine ReloadDelay();

    bool is_dead() const { return dead_; }

    void take_blast_damage(float damage) override { EnemyHealth -= damage; }

    static void reflect(TypeBuilder<FifthLevelEnemyAI>& t);

private:
    void death_sequence();
    void count_death();
    void fire();

    bool dead_ = false;
};

}  // namespace fps
