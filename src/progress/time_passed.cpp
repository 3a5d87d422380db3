/*
 * Sets the time scale to 1 once, then sums scaled frame time while GameinRun holds.
 */
#include "progress/time_passed.h"

namespace fps {

void TimePassed::on_enable() {
    // Enabling again must not restart a stopped clock or undo a pause.
    if (first_enable_done_) return;
    first_enable_done_ = true;
    GameinRun = true;
    Time::set_time_scale(1, "TimePassed");
}

void TimePassed::update() {
    if (GameinRun) CurrentTime += Time::delta_time();
}

void TimePassed::reflect(TypeBuilder<TimePassed>& t) {
    FPS_FIELD(t, CurrentTime);
    FPS_FIELD(t, HeadShotsNumber);
    FPS_FIELD(t, GameinRun);
}
FPS_REGISTER_COMPONENT(TimePassed)

}  // namespace fps
