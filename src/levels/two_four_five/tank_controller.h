#pragma once
// A small turret rig of level two's tank. At its creation it finds the gun's rigid body, makes two
// empty marker objects ("Located Target", "Directed Target") and sets the gun body to interpolate.
// Nothing else runs: the tank package turns the turret.

#include "platform/core/core.h"

namespace fps {

class Rigidbody;

class TankController : public Component {
public:
    Ref<Rigidbody> MainGunRigid;
    Ref<GameObject> MainGun;
    Ref<GameObject> Barrel;
    Ref<GameObject> BarrelOut;
    float SteerInput = 0;
    float ElevatorInput = 0;
    int RotationTorque = 1000;
    float MaximumAngularVelocity = 1.5f;
    float MaximumRotationLimit = 160;
    float MinimumElevaionLimit = 10;
    float MaximumElevationLimit = 25;
    Ref<GameObject> LocatedTarget;
    Ref<GameObject> DirectedTarget;

    void awake() override;

    static void reflect(TypeBuilder<TankController>& t);
};

}  // namespace fps
