#pragma once
// The cannon's reload picture on level two's tank screen: pressing the primary button or X plays
// its two reload states, and the picture answers again CoolDowntime seconds later. The cannon
// itself fires through the tank package.

#include "platform/core/core.h"

namespace fps {

class TankMissleReload : public Component {
public:
    bool CanMissleReloadAnimation = true;
    float CoolDowntime = 3;

    void update() override;

    static void reflect(TypeBuilder<TankMissleReload>& t);

private:
    Routine CoolDown();
};

}  // namespace fps
