#pragma once
// The sniper's bullet (tag "SniperBullet"). It flies as pushed by the shot and looks 5 m ahead
// every frame; the tag of what it meets decides: the marked enemy ("Level1EnemySlowMotion") is
// struck with blood, loses a life, and two seconds later the sniper's scope comes back; a plain
// enemy ("Level1Enemy") loses a life and the scope comes back at once; a plain surface
// ("Untagged") gets an impact and the scope comes back. It is removed seven seconds after it is
// made; a slow-motion bullet that met nothing by then gives the scope back on its way out, as a
// plain surface would, so that the sniper is not left watching a bullet that is gone.

#include "combat/ray_body.h"
#include "platform/core/core.h"

#include <span>

namespace fps {

class FirstLevelEnemyHealth;
class SniperController;

class BulletFirstLevel : public FrameRayBody<BulletFirstLevel> {
public:
    static constexpr float kRayLength = 5;
    static constexpr float kLifetime = 0;  // its own routine removes it (Flight)
    static constexpr float kFlightTime = 7;
    static constexpr float kBloodLifetime = 0.2f;
    static constexpr float kImpactLifetime = 0.9f;
    static constexpr float kScopeBackDelay = 2;

    Ref<FirstLevelEnemyHealth> EnemyH;
    Ref<SniperController> SniperC;
    Ref<GameObject> CameraBullet;
    Ref<GameObject> Blood;
    Ref<GameObject> impact;
    Ref<GameObject> BulletMesh;

    void awake() override;

    // Called by the shot that sent this bullet after the marked enemy.
    void follow_in_slow_motion() { slow_motion_ = true; }
    bool struck() const { return struck_; }

    Routine Flight();
    Routine ScopeBack();

    static std::span<const RayReaction<BulletFirstLevel>> reactions();
    static void reflect(TypeBuilder<BulletFirstLevel>& t);

private:
    void strike_marked_enemy(const RaycastHit& hit);
    void strike_enemy(const RaycastHit& hit);
    void strike_scenery(const RaycastHit& hit);
    SniperController* sniper();
    void stop();

    bool slow_motion_ = false;
    bool struck_ = false;
};

// Marks its object static three seconds after the object is made. The engine has no static flag
// (it only ever concerned rendering), so the step runs and marks nothing.
class BulletCameraStatic : public Component {
public:
    static constexpr float kDelay = 3;

    void awake() override;
    Routine MarkStatic();

    static void reflect(TypeBuilder<BulletCameraStatic>& t);
};

}  // namespace fps
