#pragma once
// The tank's turret and barrel, laid on the point the player's screen centre meets.
//
// Every frame (by game time, so nothing turns at time scale 0) the turret turns about its
// parent's up axis towards the aim point at traverse_speed degrees per second, and the barrel (a
// child of the turret) about the turret's right axis at elevation_speed, its elevation kept within
// min_elevation..max_elevation (degrees above the turret's plane). Both start from their authored
// rotation, which counts as straight ahead and level. The orbit camera of the driven tank hands
// over the aim point every frame; without one the turret stays as it is.

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"

namespace fps {

class TankTurret : public Component {
public:
    static void reflect(TypeBuilder<TankTurret>& t);

    Ref<GameObject> turret;
    Ref<GameObject> barrel;
    float traverse_speed = 45;  // degrees per second
    float elevation_speed = 20;
    float min_elevation = -8;  // degrees; negative points down
    float max_elevation = 20;

    void set_aim_point(Vec3 point);
    bool has_aim_point() const { return has_aim_; }
    Vec3 aim_point() const { return aim_point_; }
    // The turret's angle from straight ahead (to the right) and the barrel's elevation, degrees.
    float traverse() const { return yaw_; }
    float elevation() const { return elevation_; }
    // True when both stand at the angles the current aim point asks for (as far as the
    // elevation limits allow).
    bool on_target() const;

    void awake() override;
    void update() override;

private:
    // The traverse and the elevation (within the limits) the aim point asks for, with the turret
    // turned to `yaw` (the barrel's rest frame moves with it).
    float wanted_yaw() const;
    float wanted_elevation(float yaw) const;

    Quat turret_rest_{1, 0, 0, 0};
    Quat barrel_rest_{1, 0, 0, 0};
    Vec3 aim_point_{0, 0, 0};
    bool has_aim_ = false;
    float yaw_ = 0;
    float elevation_ = 0;
};

}  // namespace fps
