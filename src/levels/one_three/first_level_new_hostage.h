#pragma once
// Level one's hostage, held by one soldier. Every 0.5 s it measures its way to the safe point T1,
// falls once its health is gone, runs for T1 1.5 s after its guard's death while it has health
// left, and stops within 2 m of T1. Every hit of the player's gun turns it into a ragdoll at once.

#include "combat/shot_targets.h"
#include "platform/core/core.h"

#include <vector>

namespace fps {

class Animator;
class NavMeshAgent;
class Rigidbody;

class FirstLevelNewHostage : public Component, public HostageShotTarget {
public:
    Ref<Animator> Anim;
    Ref<NavMeshAgent> Hostage;
    Ref<GameObject> T1;          // the safe point
    Ref<GameObject> Enemy;       // the guard (ThirdLevelEnemyFirstLevelNew)
    Ref<GameObject> EnemyChild;  // the body, moved to the dead bodies' layer when it falls
    int Health = 1;
    float DisT1 = 0;
    bool DoForOnce = true;                    // the escape
    bool DoForOnce2 = true;                   // the fall
    std::vector<Ref<Rigidbody>> rigidbodies;  // every rigid body among the hostage's children

    void awake() override;
    void start() override;
    Routine HostageCheck();
    Routine HostageEscapeDelay();

    // Animator off, ragdoll on, `shotRB` pushed with an impulse of 100 along the shot; health is
    // left alone.
    void OnEnemyShot(Vec3 shootDirection, Rigidbody* shotRB);
    void EnableRagdoll();
    // The player's gun makes the body fall and then costs it `damage` (one per hit).
    void take_hit(int damage) override { Health -= damage; }
    void on_enemy_shot(Vec3 d, Rigidbody* body) override { OnEnemyShot(d, body); }
    void DisableRagdoll();

    static void reflect(TypeBuilder<FirstLevelNewHostage>& t);

private:
    const std::vector<Ref<Rigidbody>>& bodies();
    bool collected_ = false;
};

}  // namespace fps
