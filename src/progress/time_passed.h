#pragma once
// The level clock of a level scene: scaled game time since the clock's object was first enabled,
// and the mission's head-shot count that the gun hands raise and the result pages read.
//
// It is also what puts the time scale back to 1 when a level starts, since a level may be loaded
// from a page that had set it to 0.

#include "platform/core/core.h"

namespace fps {

class TimePassed : public Component {
public:
    float CurrentTime = 0;
    int HeadShotsNumber = 0;
    bool GameinRun = false;

    void on_enable() override;
    void update() override;

    static void reflect(TypeBuilder<TimePassed>& t);

private:
    bool first_enable_done_ = false;
};

}  // namespace fps
