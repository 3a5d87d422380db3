/*
 * Eases its object toward a point beside the tagged bullet and turns it to face the bullet. Both
 * tagged objects are looked up afresh each physics step, and a step that lacks either one changes
 * nothing.
 */
#include "combat/third_level_bullet_camera.h"

#include "combat/tags.h"
#include "platform/physics/physics.h"

namespace fps {

void ThirdLevelBulletCamera::fixed_update() {
    GameObject* enemy = find_with_tag(tags::ThirdLevelEnemySM2);
    GameObject* bullet = find_with_tag(tags::ThirdLevelBullet);
    if (!enemy || !bullet) return;
    GameObject& self = game_object();
    const float dt = Time::delta_time();
    EnemySM2 = enemy;
    Dis_Camera_Enemy = distance(self.position(), enemy->position());
    if (Dis_Camera_Enemy <= kStopDistance) sSpeed = 0;
    CameraTarget = bullet;
    LookTarget = bullet;
    CurrentBulletRigid = bullet->get_component<Rigidbody>();
    Dis_Bullet_Camera = distance(self.position(), bullet->position());
    dist = Vec3(0.05f, 0, -0.1f);
    // Growth is proportional to the speed itself, so a speed of 0 stays 0 and later steps only
    // turn the camera. At speed 10 and a 0.02 s step it becomes 10.02, which closes about a fifth
    // of the gap.
    sSpeed = sSpeed + sSpeed * dt / 10;
    self.set_position(lerp(self.position(), bullet->position() + dist, std::clamp(sSpeed * dt, 0.0f, 1.0f)));
    self.look_at(bullet->position());
}

void ThirdLevelBulletCamera::reflect(TypeBuilder<ThirdLevelBulletCamera>& t) {
    t.may_look_up_tag(tags::ThirdLevelEnemySM2).may_look_up_tag(tags::ThirdLevelBullet);
    FPS_FIELD(t, sSpeed);
    FPS_FIELD(t, CameraTarget);
    FPS_FIELD(t, LookTarget);
    FPS_FIELD(t, dist);
    FPS_FIELD(t, EnemySM2);
    FPS_FIELD(t, Dis_Camera_Enemy);
    FPS_FIELD(t, Dis_Bullet_Camera);
    FPS_FIELD(t, CurrentBulletRigid);
}
FPS_REGISTER_COMPONENT(ThirdLevelBulletCamera)

}  // namespace fps
