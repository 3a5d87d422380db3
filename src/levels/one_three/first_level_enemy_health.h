#pragma once
// An enemy of the sniper version of level one. It stands at its place and keeps facing the
// sniper; once the opening lets the enemies fire, it fires a bullet every 3 to 5 seconds. One
// hit takes its one life, and at exactly 0 lives it falls (its body parts drop under gravity, its
// main collider goes off, its blood shows) and fires no more.

#include "platform/core/core.h"

#include <vector>

namespace fps {

class Animator;
class Collider;
class Rigidbody;
class SniperController;
class SniperHealth;

class FirstLevelEnemyHealth : public Component {
public:
    static constexpr float kMuzzleLifetime = 3;

    int FirstLevelEnemyJoon = 1;
    Ref<Animator> Enemyanim;
    std::vector<Ref<Rigidbody>> rigid;
    Ref<Collider> colliderEnemy;
    Ref<GameObject> Blood2;
    Ref<GameObject> SniperCharacter;
    Ref<SniperController> Sniper_C;
    Ref<Rigidbody> EnemyBullet;
    Ref<GameObject> EnemyFirePlace;
    int Speed = 4000;
    Ref<SniperHealth> SniperHealthBar;
    bool EnemyCanFire = false;
    Ref<GameObject> MuzzleEnemy;
    Ref<GameObject> EnemyMuzzlePoint;
    Ref<GameObject> EnemyBloodPoint;

    void start() override;
    void update() override;

    // The wait before the next shot (3, 4 or 5 seconds), after which the enemy may fire again
    // unless it has fallen meanwhile.
    Routine ReadyToFire(int seconds);

    static void reflect(TypeBuilder<FirstLevelEnemyHealth>& t);

private:
    void face_the_sniper();
    void fall();
    void fire();

    // Set by the fall. A fallen enemy whose lives a later hit takes below 0 skips the fall that
    // clears its fire, so the wait for its next shot must not give it back.
    bool fallen_ = false;
};

}  // namespace fps
