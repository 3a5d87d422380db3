#pragma once
// The kill camera's visible bullet. The gun makes one copy per kill-camera shot and launches it
// at the hit point; every frame it flies (scaled time), spins its visual part, and once it is
// within 0.1 m of the hit point it plays its impact sound and hurts the soldier of its level
// found on the hit body part or above it: 3 hit points, blood, and the soldier falls as a
// ragdoll when the hit kills.
//
// A bullet that passes the hit point without a frame within 0.1 m of it hurts nobody. Whatever
// the outcome, the impact sound plays once per bullet, and the bullet removes itself a few
// seconds after its arrival or its miss, so that one which no sequence owns does not stay.

#include "platform/core/core.h"
#include "platform/data/asset.h"

#include <vector>

namespace fps {

class AudioSource;
class Rigidbody;
class RagdollShotTarget;

class Bullet : public Component {
public:
    static constexpr float kArrivalDistance = 0.1f;
    static constexpr float kDamage = 3;
    static constexpr float kSpinSpeed = 1200;  // degrees per second
    static constexpr float kBloodLifetime = 5;
    static constexpr float kCinematicSpeed = 6;
    // How long a bullet stays after its arrival or its miss.
    static constexpr float kLeftoverLifetime = 5;

    Ref<GameObject> visualTransform;
    Ref<GameObject> hitTransform;
    bool isEnemyShot = false;
    float shootingForce = 0;
    Vec3 direction{0, 0, 1};
    Vec3 hitPoint{0, 0, 0};
    std::vector<Ref<GameObject>> BloodParticles;
    Ref<GameObject> CurrentBlood;
    int RandomBloodParticle = 0;
    bool Level_FirstLevelNew = false;
    bool Level_ThirdLevel = false;
    bool Level_FifthLevel = false;
    bool ThirLevelCinematicBullet = false;
    Ref<AudioSource> BloodEffectAudioSrc;

    void update() override;

    void Launch(float force, GameObject* hit, Vec3 point);
    float GetBulletSpeed() const { return shootingForce; }
    GameObject* GetHitEnemyTransform() const { return hitTransform.get(); }

    void Rotate();
    void CheckDistanceToEnemy();
    void ShootEnemyFirstLevelNew();
    void ShootEnemyThirdLevel();
    void ShootEnemyFifthLevel();

    static void reflect(TypeBuilder<Bullet>& t);

private:
    // The hit's shared steps once the soldier has taken the bullet's damage: blood, the fall of
    // `falls` (null when the hit left the soldier standing), the visual cleared, the removal.
    void deliver(RagdollShotTarget* falls);
    void leave_later();

    bool sound_played_ = false;
    bool leaving_ = false;
};

}  // namespace fps
