#pragma once
// Level five's commander, who holds the captive in the breach. Every gun hit makes his body fall
// (his animator keeps running) and costs him one hit point; once his health is 0 or less his
// poll, every 0.2 seconds, does his death once: his gun drops, his own animator and his body's
// stop, the breach's shot list goes off and the captive's animator takes the rescued captive's
// state machine.

#include "combat/shot_targets.h"
#include "platform/animation/animator.h"
#include "platform/core/core.h"

#include <vector>

namespace fps {

class Rigidbody;

class FifthLevelGeroganEnemy : public Component, public CommanderShotTarget {
public:
    static constexpr float kPollPeriod = 0.2f;

    Ref<GameObject> Enemy;   // the body whose animation stops at his death
    Ref<GameObject> Friend;  // the captive, whose animator gets FriendAnimator at his death
    AssetRef<AnimatorController> FriendAnimator;
    Ref<GameObject> EnemyGun;
    float EnemyHealth = 1;  // the scene sets it
    Ref<GameObject> GeroganCinematicShotList;
    std::vector<Ref<Rigidbody>> _rigidbodies;

    void awake() override;
    void start() override;

    // Ragdoll on and `shotRB` (if any) pushed with normalize(shootDirection) x 100; the animator
    // keeps running.
    void OnEnemyShot(Vec3 shootDirection, Rigidbody* shotRB);
    void EnableRagdoll();
    void DisableRagdoll();
    Routine DeathPoll();

    void on_enemy_shot(Vec3 d, Rigidbody* rb) override { OnEnemyShot(d, rb); }
    void take_hit(float damage) override { EnemyHealth -= damage; }

    static void reflect(TypeBuilder<FifthLevelGeroganEnemy>& t);

private:
    const std::vector<Ref<Rigidbody>>& rigidbodies();
    bool rigidbodies_collected_ = false;
};

}  // namespace fps
