#pragma once
// The sniper of the sniper version of level one, at a fixed post. A timed opening (the start
// camera, the binoculars, the ally moving off, two explosions) hands the rifle over at 54.5 s and
// lets the enemies fire; from then on the secondary button raises the scope (its view comes up a
// second later) and lowers it at once, C takes cover (no turning, the body's capsule off) and
// leaves it (a burst of slow time, 0.2 for 0.3 s of game time), and the primary button fires while
// the scope is up: a bullet flies from the fire place, and a ray from the sniper decides the
// shot by the tag it meets. On the marked enemy the view follows the bullet at time scale 0.6
// until the bullet strikes; the scope comes back two seconds later and the time scale stays 0.6.

#include "combat/ray_body.h"
#include "platform/core/core.h"

#include <span>

namespace fps {

class Animator;
class BulletFirstLevel;
class FirstLevelEnemyHealth;
class MouseRotator;
class Rigidbody;

class SniperController : public Component {
public:
    static constexpr float kShotRange = 100000;
    static constexpr float kScopeRaiseDelay = 1;  // scaled seconds from the press to the scope view
    static constexpr float kCoverLeaveSlowTime = 0.2f;
    static constexpr float kCoverLeaveSlowFor = 0.3f;  // scaled seconds: 1.5 real seconds at 0.2
    static constexpr float kSlowMotionScale = 0.6f;

    Ref<Animator> AnimSniper;
    Ref<GameObject> SniperGun;
    Ref<GameObject> CharacterHand1;
    Ref<GameObject> CharacterHand2;
    Ref<GameObject> CameraMain;
    Ref<GameObject> CameraSniper;
    Ref<GameObject> FirePlace;
    Ref<GameObject> Hadaf;
    Ref<GameObject> Muzzle;
    Ref<GameObject> MuzzlePoint;
    bool Aim = false;
    bool Cover = false;
    bool CanShot = false;
    bool CanWait = false;
    bool CanSlowMotion = false;
    Ref<Rigidbody> bullet;
    int speed = 4000;
    Ref<GameObject> CameraBullet;
    float distance = 0;
    Vec3 offset{0, 0, 0};
    Ref<GameObject> gul;
    Ref<GameObject> impact;
    Ref<GameObject> Enemy;
    Ref<BulletFirstLevel> BulletFirstLVL;
    Ref<FirstLevelEnemyHealth> EnemyH;
    Ref<GameObject> Binocular;
    Ref<GameObject> BinocularHand1;
    Ref<GameObject> BinocularHand2;
    Ref<GameObject> StartCamera;
    Ref<GameObject> CameraBinocular;
    Ref<GameObject> BinocularImage;
    Ref<GameObject> yar;
    Ref<GameObject> RPGImpact;
    Ref<GameObject> RPGImpact2;
    Ref<GameObject> ExplosionFire;
    bool CanFireEnemy = false;

    void start() override;
    void update() override;

    // What a bullet does to the sniper when it strikes: the scope's view and aim mark back on,
    // and (after a slow-motion strike) the body's capsule enabled again.
    void scope_back();
    void enable_body(bool on);

    // One timed step of the opening: `after` seconds of game time after the one before it in its
    // chain (the first after the start).
    struct OpeningStep {
        float after;
        void (SniperController::*run)();
        const char* what;
    };
    // The opening's chains, each run by one routine from the start.
    static std::span<const std::span<const OpeningStep>> opening();

    Routine Opening(int chain);
    Routine ScopeUp();
    Routine CoverLeft();

    static std::span<const RayReaction<SniperController>> reactions();
    static void reflect(TypeBuilder<SniperController>& t);

private:
    void look_through_binoculars();
    void take_up_the_rifle();
    void ally_moves_off();
    void first_blast();
    void second_blast();
    void enemies_may_fire();
    void body_becomes_a_target();

    void toggle_scope();
    void toggle_cover();
    void shoot();
    void hide_bullet();
    void remove_bullet(float delay);
    void shot_marked_enemy(const RaycastHit& hit);
    void shot_scenery(const RaycastHit& hit);
    void shot_enemy(const RaycastHit& hit);
    MouseRotator* look();

    // The bullet of the last shot; the shot and its follow-up act on it rather than on whichever
    // bullet the tag finds first.
    Ref<BulletFirstLevel> fired_;
};

// The enemy a collider belongs to: the FirstLevelEnemyHealth on its object or the nearest parent.
FirstLevelEnemyHealth* sniper_enemy_of(const GameObject& collider_object);

}  // namespace fps
