/*
 * Publishes the fields of both tank components to reflection, registers the two types, and accepts
 * a new ammunition index only when it lies within the gun's count.
 */
#include "platform/packages/tank_package.h"

#include "platform/core/log.h"

namespace fps {

void TankOrbitCamera::reflect(TypeBuilder<TankOrbitCamera>& t) {
    FPS_FIELD(t, horizontal_orbit_speed);
    FPS_FIELD(t, vertical_orbit_speed);
    FPS_FIELD(t, current_tank);
    FPS_FIELD(t, distance);
}
FPS_REGISTER_COMPONENT(TankOrbitCamera)

void TankGunController::reflect(TypeBuilder<TankGunController>& t) {
    FPS_FIELD(t, ammunition_count);
    FPS_FIELD(t, selected_ammunition);
}
FPS_REGISTER_COMPONENT(TankGunController)

void TankGunController::select_ammunition(int index) {
    // With a count of 0 every index is refused, and the logged range reads 0..-1.
    if (index < 0 || index >= ammunition_count) {
        log_error("{}: ammunition {} is outside 0..{}; kept {}", describe(), index, ammunition_count - 1,
                  selected_ammunition);
        return;
    }
    selected_ammunition = index;
}

}  // namespace fps
