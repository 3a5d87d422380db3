#pragma once
// Level five's commander, who holds the captive in the breach. Every gun hit makes his body fall
// (his animator keeps running) and costs him one hit point; once his health is 0 or less his
// poll, every 0.2 seconds, drops his gun and switches his animator off, once.

#include "combat/shot_targets.h"
#include "platform/core/core.h"

#include <vector>

namespace fps {

class Animator;
class Rigidbody;

class FifthLevelGeroganEnemy : public Component, public CommanderShotTarget {
public:
    static constexpr float kPollPeriod = 0.2f;

    float EnemyHealth = 1;  // the scene sets it
    Ref<GameObject> EnemyGun;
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
