/*
 * Sets the global time scale to slowTimeScale or back to 1; both switches are registered as
 * methods and pass the component's name along.
 */
#include "combat/time_scale_controller.h"

namespace fps {

void TimeScaleController::SlowDownTime() {
    Time::set_time_scale(slowTimeScale, "TimeScaleController");
}

void TimeScaleController::SpeedUpTime() {
    Time::set_time_scale(1, "TimeScaleController");
}

void TimeScaleController::reflect(TypeBuilder<TimeScaleController>& t) {
    FPS_FIELD(t, slowTimeScale);
    FPS_METHOD(t, SlowDownTime);
    FPS_METHOD(t, SpeedUpTime);
}
FPS_REGISTER_COMPONENT(TimeScaleController)

}  // namespace fps
