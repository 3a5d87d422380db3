#pragma once
// Implemented by a look controller whose speed the pause menu sets from the sensitivity settings
// (the gunner and drone rigs' rotators).

namespace fps {

class LookSpeedTarget {
public:
    virtual ~LookSpeedTarget() = default;
    // Degrees of turn per unit of look input; called when the level starts and whenever the
    // sensitivity slider changes.
    virtual void set_look_speed(float degrees_per_unit) = 0;
};

}  // namespace fps
