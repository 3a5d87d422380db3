#pragma once
// Level one's hostage. For now it holds what the player's gun uses: its life in hits and the shot
// that turns it into a ragdoll. Its escape and its own fall at 0 follow later.

#include "combat/shot_targets.h"
#include "platform/core/core.h"

#include <vector>

namespace fps {

class Animator;
class Rigidbody;

class FirstLevelNewHostage : public Component, public HostageShotTarget {
public:
    Ref<Animator> Anim;
    int Health = 1;
    std::vector<Ref<Rigidbody>> rigidbodies;  // every rigid body among the hostage's children

    void awake() override;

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
