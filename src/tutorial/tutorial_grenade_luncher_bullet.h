#pragma once
// The round the tutorial's grenade launcher fires (a rigid body with a collider and an audio
// source). On ground it explodes once where it lands: an explosion effect for 6 seconds, its
// sound, the round stops there (kinematic) and is removed 2 seconds later. On the car (tag
// "Car") it blows the car up and is removed at once, without a ground explosion; this does not
// depend on the once-only latch, so any contact of a round that still exists with the car
// counts. Contacts with anything else do nothing.

#include "platform/core/core.h"

namespace fps {

class TutorialGrenadeLuncherBullet : public Component {
public:
    static constexpr float kExplosionLifetime = 6;
    static constexpr float kRemoveDelay = 2;

    Ref<GameObject> DefaultExplosion;  // template of the ground explosion
    bool DoForOnce = true;

    void on_collision_enter(const Collision& collision) override;

    static void reflect(TypeBuilder<TutorialGrenadeLuncherBullet>& t);

private:
    void blow_up_car();

    bool removed_ = false;
};

}  // namespace fps
