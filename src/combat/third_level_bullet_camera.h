#pragma once
// The slow-motion camera's chase of the bullet: every physics step it closes in on a point just
// beside the first "ThirdLevelBullet" with a follow speed that grows over time, looks at the
// bullet, and stops for good once it is within 3 m of the first "ThirdLevelEnemySM2" target.

#include "platform/core/core.h"

namespace fps {

class Rigidbody;

class ThirdLevelBulletCamera : public Component {
public:
    static constexpr float kStopDistance = 3;

    float sSpeed = 10;
    Ref<GameObject> CameraTarget;
    Ref<GameObject> LookTarget;
    Vec3 dist{0.05f, 0, -0.1f};
    Ref<GameObject> EnemySM2;
    float Dis_Camera_Enemy = 0;
    float Dis_Bullet_Camera = 0;
    Ref<Rigidbody> CurrentBulletRigid;

    void fixed_update() override;

    static void reflect(TypeBuilder<ThirdLevelBulletCamera>& t);
};

}  // namespace fps
