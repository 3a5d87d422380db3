#pragma once
// Level five's soldier on foot. What it does here: it keeps its life and the latches the player's
// weapons read and clear, falls as a ragdoll when shot (OnEnemyShot), stands still while the kill
// camera runs, and dies on the first physics step at which its health is 0 or less: its gun drops,
// its capsule, agent, animator and aiming go off and its body is a ragdoll on layer 16, removed
// 20 seconds later.

#include "combat/shot_targets.h"
#include "platform/core/core.h"

#include <vector>

namespace fps {

class AimIK;
class Animator;
class NavMeshAgent;
class Rigidbody;

class FifthLevelEnemy : public Component, public FifthLevelSoldierShotTarget {
public:
    static constexpr int kDeadLayer = 16;
    static constexpr float kRemoveDelay = 20;

    Ref<Animator> EnemyAnim;
    Ref<GameObject> Player;
    std::vector<Ref<GameObject>> PlayerFireplaces;
    Ref<NavMeshAgent> Enemy;
    float CurrentSpeed = 0;
    bool EnemyCanShootSM = false;
    float EnemyHealth = 3;  // the scene sets each soldier's value
    Ref<GameObject> EnemyGun;
    bool CanSM2 = true;
    bool CanGoSlowMotion = true;
    bool CanIncreaseHeadShotNumber = true;
    bool DoforOnce = true;
    std::vector<Ref<Rigidbody>> _rigidbodies;

    void awake() override;
    void start() override;
    void fixed_update() override;

    // Animator off, ragdoll on, `shotRB` (if any) pushed with normalize(shootDirection) x 100.
    void OnEnemyShot(Vec3 shootDirection, Rigidbody* shotRB);
    void EnableRagdoll();
    void DisableRagdoll();

    bool is_dead() const { return dead_; }

    // ---- what the player's weapons reach --------------------------------------------------------
    void on_enemy_shot(Vec3 d, Rigidbody* rb) override { OnEnemyShot(d, rb); }
    float soldier_health() const override { return EnemyHealth; }
    void take_hit(float damage) override { EnemyHealth -= damage; }
    bool can_go_slow_motion() const override { return CanGoSlowMotion; }
    void spend_slow_motion_chance() override { CanGoSlowMotion = false; }
    bool can_increase_head_shot_number() const override { return CanIncreaseHeadShotNumber; }
    void spend_head_shot_count() override { CanIncreaseHeadShotNumber = false; }
    bool can_sm2() const override { return CanSM2; }
    void spend_sm2() override { CanSM2 = false; }

    static void reflect(TypeBuilder<FifthLevelEnemy>& t);

private:
    const std::vector<Ref<Rigidbody>>& rigidbodies();
    void death_sequence();
    void slow_motion_check();

    bool dead_ = false;
    bool rigidbodies_collected_ = false;
};

}  // namespace fps
