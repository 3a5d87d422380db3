#pragma once
// The drone's second missile indicator: when X is pressed with at least two missiles left (the
// count before this frame's missile leaves) its animation plays, then it rests `CoolDowntime`
// seconds; at 0 missiles the cooldown image shows empty.

#include "platform/core/core.h"

namespace fps {

class DroneMissleReload : public Component {
public:
    static constexpr int kMissilesToPlay = 2;

    bool CanMissleReloadAnimation = true;
    float CoolDowntime = 0;
    Ref<GameObject> DroneFirePlace;
    Ref<GameObject> MissleCoolDownImage;

    void start() override;
    void fixed_update() override;
    Routine Wait();

    static void reflect(TypeBuilder<DroneMissleReload>& t);
};

}  // namespace fps
