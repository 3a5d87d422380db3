#pragma once
// Switches the game's time scale between the kill camera's slow value and normal speed.

#include "platform/core/core.h"

namespace fps {

class TimeScaleController : public Component {
public:
    float slowTimeScale = 0.2f;

    // Time scale = slowTimeScale.
    void SlowDownTime();
    // Time scale = 1.
    void SpeedUpTime();

    static void reflect(TypeBuilder<TimeScaleController>& t);
};

}  // namespace fps
