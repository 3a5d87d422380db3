#pragma once
// The tank's shell: on an object tagged "TankBullet" with a rigid body and a solid collider,
// fired by the gun controller (tank_package.h).
//
// - Destroy hook: every frame it casts a ray of kHookRange metres from its position along its
//   forward. When the first collider met is tagged "EnemyTank", the collider's object gets the
//   message "TankDestroyed" (an enemy tank of the game takes it), and the sound object
//   `AudioSrcObject` is detached from the shell, its audio source enabled, the object switched on
//   and removed kSoundSeconds later. The hook acts once per shell: later frames that meet the
//   same wreck (or another tank) send nothing more. An "EnemyTank" with nothing that takes the
//   message is reported once.
// - Flight: the first collision with a solid collider explodes it: a copy of `explosion` where
//   its path met the collider's surface (a fast shell is reported a step after it went in, so the
//   point is found along the way it came over the last two steps), turned to face out of the surface and
//   removed `explosion_lifetime` seconds later, and the shell is gone at the end of the frame (its colliders
//   off at once, so nothing meets it twice). Triggers do not stop it; they see it enter as any body.
// - A shell that meets nothing is removed `lifetime` seconds after it was made.

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"

namespace fps {

class TankShell : public Component {
public:
    static void reflect(TypeBuilder<TankShell>& t);

    static constexpr float kHookRange = 50;
    static constexpr float kSoundSeconds = 4;

    Ref<GameObject> AudioSrcObject;
    Ref<GameObject> explosion;  // effect template
    float explosion_lifetime = 3;
    float lifetime = 6;

    bool hook_acted() const { return hook_acted_; }
    bool exploded() const { return exploded_; }

    void awake() override;
    void fixed_update() override;
    void update() override;
    void on_collision_enter(const Collision& collision) override;

private:
    void release_sound();

    // Where the shell was before the last two physics steps: a contact is seen by the step after
    // the one that went in.
    Vec3 before_step_{0, 0, 0};
    Vec3 before_last_step_{0, 0, 0};
    Vec3 heading_{0, 0, 0};  // its velocity before the last step
    int steps_ = 0;
    bool hook_acted_ = false;
    bool exploded_ = false;
};

}  // namespace fps
