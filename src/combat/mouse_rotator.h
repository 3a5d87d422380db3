#pragma once
// Turns its object (a scoped view, a gunner's seat, a camera rig) with damped look input, within
// a range centred on the rotation the object had at scene start.
//
// Every frame: in relative mode the look axes ("Mouse X", "Mouse Y") push the target angles by
// rotationSpeed degrees per unit of input; in absolute mode the pointer's place on the screen
// sets them. The target is clamped to half the range either way; the smoothed angles follow it
// by a critically damped spring of dampingTime seconds, and the object's local rotation becomes
// the rest rotation turned by (-pitch, yaw, 0). The pause menu writes rotationSpeed from the
// sensitivity setting.

#include "platform/core/core.h"
#include "progress/look_speed_target.h"

namespace fps {

class MouseRotator final : public Component, public LookSpeedTarget {
public:
    Vec2 rotationRange{70, 70};  // full pitch (x) and yaw (y) range in degrees
    float rotationSpeed = 10;    // degrees per unit of look input
    float dampingTime = 0.2f;    // seconds
    bool relative = true;        // false: the pointer position sets the view
    Vec3 targetAngles{0, 0, 0};  // x pitch, y yaw
    Vec3 followAngles{0, 0, 0};
    Vec3 followVelocity{0, 0, 0};
    Quat originalRotation{1, 0, 0, 0};
    float inputH = 0;
    float inputV = 0;

    void set_look_speed(float degrees_per_unit) override { rotationSpeed = degrees_per_unit; }

    void start() override;
    void update() override;

    static void reflect(TypeBuilder<MouseRotator>& t);
};

}  // namespace fps
