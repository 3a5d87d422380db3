#pragma once
// The slow-motion bullets of the story levels: rigid-body bullets placed and switched on by the
// levels' own sequences. While its object is tagged "ThirdLevelBullet" a bullet ramps the time
// scale from 0.01 towards 1 (the fixed step following at 0.02 x the time scale) and widens the
// slow-motion camera's view; every bullet probes ahead with a short (1 m) and a long (1000 m) ray
// and hurts the story soldiers it meets; a restore then puts the normal state back (time scale 1,
// fixed step 0.02, the player's camera and listener, the wind, the controls, the gun's flags).
//
// The five bullets differ only in the numbers and choices of their row in the member table
// (slow_motion_bullet.cpp); one implementation serves them all.
//
// A bullet that goes before any of its restores has run (a long-range hit removes it at once, its
// own removal comes first) restores on its way out, so that no level is left in slow motion. The
// fail-safe restore is started once per bullet, the ramp leaves a paused game (time scale 0)
// paused, and every bullet removes itself in the end.

#include "platform/core/core.h"
#include "platform/data/asset.h"

namespace fps {

class FPSCharacterController;
class Material;
class Rigidbody;
struct SlowMotionBulletMember;
struct RaycastHit;

class SlowMotionBullet : public Component {
public:
    static constexpr float kStartSpeed = 0.01f;
    static constexpr float kFixedStepAtScaleOne = 0.02f;
    static constexpr float kFieldOfViewCap = 50;
    static constexpr float kFieldOfViewRate = 7;  // degrees per second of scaled time
    static constexpr float kShortRay = 1;
    static constexpr float kLongRay = 1000;
    static constexpr float kBloodLifetime = 0.3f;
    static constexpr float kRestoreDelay = 3;

    Ref<GameObject> Blood;
    Ref<GameObject> CameraSM;
    Ref<GameObject> BulletMesh;
    Ref<FPSCharacterController> FPSCC;
    Ref<Component> ThirdLVLCinematicM;
    float SlowMotionSpeed = kStartSpeed;
    bool CanInstantiateBlood = true;
    bool CanWait4 = false;
    AssetRef<Material> BranchesMaterialWithWind;
    AssetRef<Material> FrondsMaterialWithWind;
    Ref<GameObject> HitRawImage;

    void start() override;
    void on_destroy() override;

    Routine Wait();
    Routine Wait2();
    Routine Wait3();
    Routine Wait4();
    Routine Wait5();

    const SlowMotionBulletMember& member() const { return member_; }
    // How many restores have run for this bullet.
    int restores() const { return restores_; }

protected:
    explicit SlowMotionBullet(const SlowMotionBulletMember& member) : member_(member) {}
    // One step of the bullet: the ramp, the fail-safe, both rays. `dt`: the step's scaled time.
    void step(float dt);

    template <typename C>
    static void reflect_member(TypeBuilder<C>& t, const SlowMotionBulletMember& m);

private:
    void ramp(float dt);
    void short_ray();
    void long_ray();
    void restore();
    void blood(const RaycastHit& hit);
    void hide_and_remove(float delay);
    void hit_marker();
    FPSCharacterController* gun();

    const SlowMotionBulletMember& member_;
    int restores_ = 0;
    bool fail_safe_started_ = false;
    bool started_here_ = false;
};

// Runs its steps with the physics.
class FixedStepSlowMotionBullet : public SlowMotionBullet {
public:
    void fixed_update() override { step(Time::delta_time()); }

protected:
    using SlowMotionBullet::SlowMotionBullet;
};

// Runs its steps every rendered frame.
class PerFrameSlowMotionBullet : public SlowMotionBullet {
public:
    void update() override { step(Time::delta_time()); }

protected:
    using SlowMotionBullet::SlowMotionBullet;
};

class ThirdLevelBullet : public FixedStepSlowMotionBullet {
public:
    ThirdLevelBullet();
    static void reflect(TypeBuilder<ThirdLevelBullet>& t);
};

class ThirdLevelSniperBullet : public FixedStepSlowMotionBullet {
public:
    ThirdLevelSniperBullet();
    static void reflect(TypeBuilder<ThirdLevelSniperBullet>& t);
};

class FirstLevelNewBullet : public PerFrameSlowMotionBullet {
public:
    FirstLevelNewBullet();
    static void reflect(TypeBuilder<FirstLevelNewBullet>& t);
};

class FirstLevelNewSniperBullet : public FixedStepSlowMotionBullet {
public:
    FirstLevelNewSniperBullet();
    static void reflect(TypeBuilder<FirstLevelNewSniperBullet>& t);
};

class FifthLevelPlayerBullet : public PerFrameSlowMotionBullet {
public:
    FifthLevelPlayerBullet();
    static void reflect(TypeBuilder<FifthLevelPlayerBullet>& t);
};

}  // namespace fps
