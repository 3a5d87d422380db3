/*
 * Prepares the gun's body and two marker objects once, at creation.
 */
#include "levels/two_four_five/tank_controller.h"

#include "platform/physics/physics.h"

namespace fps {

void TankController::awake() {
    // A set MainGun overrides any MainGunRigid from the scene; with MainGun unset, the scene's own
    // reference stays in use.
    if (GameObject* gun = MainGun.get()) MainGunRigid = gun->get_component<Rigidbody>();
    // New markers are made at each awake and replace whatever the two fields held.
    LocatedTarget = active_scene().create_object("Located Target");
    DirectedTarget = active_scene().create_object("Directed Target");
    if (Rigidbody* body = MainGunRigid.get()) {
        // Interpolate has to come second, since the later call decides the mode that stays.
        body->set_interpolation(RigidbodyInterpolation::None);
        body->set_interpolation(RigidbodyInterpolation::Interpolate);
    }
}

void TankController::reflect(TypeBuilder<TankController>& t) {
    FPS_FIELD(t, MainGunRigid);
    FPS_FIELD(t, MainGun);
    FPS_FIELD(t, Barrel);
    FPS_FIELD(t, BarrelOut);
    FPS_FIELD(t, SteerInput);
    FPS_FIELD(t, ElevatorInput);
    FPS_FIELD(t, RotationTorque);
    FPS_FIELD(t, MaximumAngularVelocity);
    FPS_FIELD(t, MaximumRotationLimit);
    FPS_FIELD(t, MinimumElevaionLimit);
    FPS_FIELD(t, MaximumElevationLimit);
    FPS_FIELD(t, LocatedTarget);
    FPS_FIELD(t, DirectedTarget);
}
FPS_REGISTER_COMPONENT(TankController)

}  // namespace fps
