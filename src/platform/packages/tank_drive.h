#pragma once
// The tank's hull: driving and the engine sounds.
//
// Every fixed step it moves the CharacterController on its object (the hull-wide capsule): while
// the tank is driven (tank_package.h), "Vertical" sets the speed it heads for along the hull's
// forward on the ground plane (up to top_speed ahead, reverse_speed back), reached at
// `acceleration` and shed at `braking` (m/s^2), and "Horizontal" turns the hull by up to
// turn_rate degrees per second (to the right for positive input). A tank that is not driven
// brakes to a stand. Gravity pulls it down while it is off the ground. It climbs edges up to the
// controller's step offset (a move is made without the step first, and again with it only when
// something blocked it). Solid colliders stop it: when the controller is blocked, the speed
// drops to what the move achieved along the forward.
//
// The engine sounds are state the game routes (their output groups): while the tank is driven
// the idle and running sources play (loops), the idle one at volume 1 - s and the running one at
// volume s and pitch min_engine_pitch..max_engine_pitch, with s = |speed| / top_speed; the start
// source plays once each time the tank becomes driven; the brake source plays once when the
// tank starts to brake from above brake_sound_speed. A tank that is not driven stops its loops.
// Unset sources are skipped.

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"

#include <cstdint>

namespace fps {

class AudioSource;
class CharacterController;
class TankOrbitCamera;

class TankDrive : public Component {
public:
    static void reflect(TypeBuilder<TankDrive>& t);

    float top_speed = 10;     // metres per second ahead
    float reverse_speed = 4;  // metres per second back
    float acceleration = 4;   // m/s^2 towards a higher speed
    float braking = 8;        // m/s^2 towards a lower speed (or the other way)
    float turn_rate = 40;     // degrees per second at full "Horizontal"
    float brake_sound_speed = 2;
    float min_engine_pitch = 1;
    float max_engine_pitch = 1.5f;
    Ref<AudioSource> engine_idle;     // "engineIdleAudio"
    Ref<AudioSource> engine_running;  // "engineRunningAudio"
    Ref<AudioSource> brake_sound;     // "Brake Sound AudioSource"
    Ref<AudioSource> engine_start;    // "Engine Start AudioSource"

    // Signed speed along the hull's forward, metres per second.
    float speed() const { return speed_; }
    bool driven() const;

    void fixed_update() override;
    void update() override;

private:
    friend class TankOrbitCamera;
    void set_driver(TankOrbitCamera& camera);
    uint32_t move_hull(CharacterController& cc, Vec3 motion);

    Ref<TankOrbitCamera> driver_;
    float speed_ = 0;
    float fall_speed_ = 0;
    bool braking_ = false;
    bool engine_on_ = false;
    bool start_due_ = false;
    bool reported_no_controller_ = false;
};

}  // namespace fps
