#include "platform/packages/tank_package.h"

#include "platform/core/log.h"

namespace fps {

void TankOrbitCamera::reflect(TypeBuilder<TankOrbitCamera>& t) {
    t.field("horizontal_orbit_speed", &TankOrbitCamera::horizontal_orbit_speed);
    t.field("vertical_orbit_speed", &TankOrbitCamera::vertical_orbit_speed);
    t.field("current_tank", &TankOrbitCamera::current_tank);
    t.field("distance", &TankOrbitCamera::distance);
}
FPS_REGISTER_COMPONENT(TankOrbitCamera)

void TankGunController::reflect(TypeBuilder<TankGunController>& t) {
    t.field("ammunition_count", &TankGunController::ammunition_count);
    t.field("selected_ammunition", &TankGunController::selected_ammunition);
}
FPS_REGISTER_COMPONENT(TankGunController)

void TankGunController::select_ammunition(int index) {
    if (index < 0 || index >= ammunition_count) {
        log_error("{}: ammunition {} is outside 0..{}; kept {}", describe(), index, ammunition_count - 1,
                  selected_ammunition);
        return;
    }
    selected_ammunition = index;
}

}  // namespace fps
