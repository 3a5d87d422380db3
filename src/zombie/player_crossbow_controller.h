#pragma once
// The zombie mode's crossbow: one arrow per shot, whose hit and sound come 0.12 s of game time
// after the trigger. It is one of the mode's own guns (zombie/zombie_gun_hands.h, which runs the
// per-frame steps); here are its shot, its reload and its hands positions.
//
// The arrow step (`ArrowShotDelay`) plays the shot sound, casts the ray from the centre of the
// main camera's view and resolves what it meets: ground, water (a splash, no damage), drone and
// glass surfaces, then the zombie hit. Switching the hands off in flight ends the step: the
// arrow is spent and hits nothing.

#include "platform/core/core.h"
#include "zombie/zombie_gun_hands.h"

namespace fps {

class AudioSource;

class PlayerCrossbowController : public ZombieRayGunHands {
public:
    static constexpr float kArrowFlight = 0.12f;

    // ---- configuration ------------------------------------------------------------------------
    Ref<GameObject> WaterParticle;
    Ref<AudioSource> ReloadAudioSrc;
    Ref<AudioSource> ShootAudioSrc;
    Ref<GameObject> ArrowObj;

    // Animation events; the shop's refill shows the arrow too.
    void ArrowAnimationShow();
    void ArrowAnimationHide();

    Routine ArrowShotDelay();

    static void reflect(TypeBuilder<PlayerCrossbowController>& t);

protected:
    HandsPositions hands_positions() const override;
    void fire() override;
    void reload_start() override;
};

}  // namespace fps
