#pragma once
// The tracked-tank vehicle package: the orbit camera the player drives through, and the gun
// controller of the tank's cannon. The hull's drive and engine sounds (tank_drive.h), the turret
// (tank_turret.h) and the shell (tank_shell.h) are the package's other parts.
//
// The orbit camera makes its `current_tank` the player's tank: only that tank's parts answer to
// the input (the drive to "Vertical" / "Horizontal", the cannon to "X"); other tanks stand with
// their engines off. The camera hands itself to the tank's parts the first frame it sees the
// tank, so a tank made current starts to answer from the next frame on.

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"

#include <vector>

namespace fps {

class GameObject;
class TankDrive;
class TankGunController;
class TankTurret;

// On the camera object. Every frame (late_update), while it has a current tank, it turns its
// orbit by "Mouse X" x horizontal_orbit_speed degrees (to the right) and "Mouse Y" x
// vertical_orbit_speed degrees (up, within min_pitch..max_pitch), looks along the orbit from
// `distance` metres behind a pivot `height` metres above the tank, and hands the point the
// screen centre meets (the first collider along its view that is not the tank's own, else the
// point `aim_range` metres ahead) to the tank's turret. The orbit keeps its heading in the world
// while the hull turns under it; it starts from the camera's own rotation.
class TankOrbitCamera : public Component {
public:
    static void reflect(TypeBuilder<TankOrbitCamera>& t);
    // Degrees per unit of look input about the vertical and the horizontal axis; the settings
    // write both from the tank sensitivity.
    float horizontal_orbit_speed = 1.0f;
    float vertical_orbit_speed = 1.0f;
    Ref<GameObject> current_tank;
    float distance = 8.0f;   // metres from the pivot
    float height = 4.0f;     // the pivot above the tank's origin, metres
    float min_pitch = -20;   // degrees; negative looks up
    float max_pitch = 35;    // degrees; positive looks down
    float aim_range = 1000;  // metres the screen centre is followed

    // Yaw (degrees, 0 along +Z, to the right) and pitch (degrees, positive looks down) of the orbit.
    float yaw() const { return yaw_; }
    float pitch() const { return pitch_; }
    // Where the screen centre met the world in the last frame (valid once the camera had a tank).
    Vec3 aim_point() const { return aim_point_; }
    // True while the camera is on and `tank` is its current tank: the tank's parts obey the input.
    bool drives(const GameObject& tank) const;

    void late_update() override;

private:
    void take_tank(GameObject& tank);
    Vec3 screen_centre_point(const GameObject& tank) const;

    float yaw_ = 0;
    float pitch_ = 0;
    bool angles_taken_ = false;
    Vec3 aim_point_{0, 0, 0};
    Ref<GameObject> linked_tank_;
    Ref<TankTurret> turret_;
};

// On the tank's root. The cannon fires when "X" goes down, once `reload_time` seconds of game
// time have passed since its last shot (at once for the first), while the tank is driven and the
// game runs (nothing fires at time scale 0): a copy of the selected ammunition's shell template
// (`shells[selected_ammunition]`) at the muzzle, turned as the muzzle, moving at `shell_speed`
// along the muzzle's forward (the barrel). A missing template or muzzle is reported once and
// nothing fires.
class TankGunController : public Component {
public:
    static void reflect(TypeBuilder<TankGunController>& t);
    // How many kinds of shell the gun can load; selected_ammunition is 0..count-1.
    int ammunition_count = 2;
    int selected_ammunition = 0;
    std::vector<Ref<GameObject>> shells;  // one template per ammunition
    Ref<GameObject> muzzle;               // the barrel's tip; its forward is the barrel's
    float shell_speed = 100;              // metres per second
    float reload_time = 3;                // seconds of game time between shots

    // Selects by index; an index outside 0..count-1 is logged and the selection kept.
    void select_ammunition(int index);

    // Fires now if the cannon can (see above); returns the shell, or null.
    GameObject* fire();
    // Game seconds until the cannon may fire again (0 when it may).
    float reload_remaining() const;
    bool driven() const;

    void update() override;

private:
    friend class TankOrbitCamera;
    Ref<TankOrbitCamera> driver_;
    double ready_at_ = 0;
    bool fired_ = false;
};

}  // namespace fps
