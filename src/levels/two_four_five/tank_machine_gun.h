#pragma once
// The machine gun of the player's tank (on the gun's own object, which the turret carries). While
// the fire button is held it fires a bullet every 0.1 s from its own position along its forward,
// each shot adding heat (heat_gauge.h: 300 x the fixed step, so 6 at 0.02 s); with the button
// released the heat falls by 25 x the fixed step every frame. At 100 it locks until the heat is
// below 100 again; holding the button does not cool it. The secondary button toggles the zoom of
// the gun's camera. The step length is the fixed step's also here in the frame update, so heat
// and cooling do not depend on the frame rate.
//
// As with the player's firearm, no shot is fired while the time scale is 0.

#include "levels/two_four_five/heat_gauge.h"
#include "platform/core/core.h"

namespace fps {

class Image;

class TankMachineGun : public Component {
public:
    static constexpr HeatCadence kCadence{300.0f, 25.0f, 0.1f};
    static constexpr float kBulletLifetime = 0.3f;
    static constexpr float kMuzzleLifetime = 3;

    Ref<GameObject> FirePlace;  // kept for the scenes that set it; bullets start at the gun itself
    Ref<GameObject> MuzzlePlace;
    Ref<GameObject> Bullet;  // template
    bool CanShoot = true;
    float Speed = 12000;
    Ref<GameObject> Muzzle;  // template
    float Gun_Heat = 0;
    float Max_GunHeat = 100;
    Ref<GameObject> GunHeatObj;
    Ref<Image> GunHeatImg;
    bool CanShootHeat = true;
    bool Aim = false;
    Ref<GameObject> SMG_Gun_Camera;
    int MainFOV = 60;
    int AimFOV = 30;

    void start() override;
    void update() override;

    void GunHeat_Bar(float GunHeat);
    // Reads true while the gun is locked at full heat (the inverse of CanShootHeat after the last
    // frame), for whoever holds the trigger and must let go.
    const bool& overheated() const { return overheated_; }

    static void reflect(TypeBuilder<TankMachineGun>& t);

private:
    void Calu_GunHeat();
    void fire();
    void shake(bool on);
    Routine Interval();

    bool overheated_ = false;
};

}  // namespace fps
