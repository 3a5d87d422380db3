#pragma once
// Level four's launcher grenade (the gun's Bullet template, a rigid body whose collider is tagged
// "GrenadeLuncherBullet"). On reaching a jet (a trigger tagged "SU27") its explosion, a child
// that is off until then, comes on and is left in the world where it is, and the grenade is gone.
// Contact with anything else does nothing.
//
// A grenade that reaches no jet is removed Lifetime seconds after it was launched, which is far
// longer than any flight to a jet within the launcher's reach (docs/fourth-level.md).

#include "platform/core/core.h"

namespace fps {

class GrenadeLuncherBullet : public Component {
public:
    Ref<GameObject> BulletExplosion;
    float Lifetime = 10;  // scaled seconds; 0 or less: never removed

    void start() override;
    void on_trigger_enter(Collider& other) override;

    static void reflect(TypeBuilder<GrenadeLuncherBullet>& t);
};

}  // namespace fps
