#pragma once
// The tracked-tank vehicle package: the orbit camera (its orbit speeds and the tank it orbits) and
// the gun controller (the selected ammunition). Both hold state that the game sets and reads back;
// they do not move the camera, drive the tank, turn the turret or fire shells.

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace fps {

class GameObject;

class TankOrbitCamera : public Component {
public:
    static void reflect(TypeBuilder<TankOrbitCamera>& t);
    // Degrees per unit of look input about the vertical and the horizontal axis; the settings
    // write both from the tank sensitivity.
    float horizontal_orbit_speed = 1.0f;
    float vertical_orbit_speed = 1.0f;
    Ref<GameObject> current_tank;
    float distance = 8.0f;  // metres from the tank
};

class TankGunController : public Component {
public:
    static void reflect(TypeBuilder<TankGunController>& t);
    // How many kinds of shell the gun can load; selected_ammunition is 0..count-1.
    int ammunition_count = 2;
    int selected_ammunition = 0;

    // Selects by index; an index outside 0..count-1 is logged and the selection kept.
    void select_ammunition(int index);
};

}  // namespace fps
