#pragma once
// The tank's aim view: C toggles between the normal view (postTank on, the normal crosshair) and
// the aim view (postCamera on, the aim crosshair).

#include "platform/core/core.h"

namespace fps {

class TankCameraChange : public Component {
public:
    Ref<GameObject> postTank;
    Ref<GameObject> postCamera;
    bool Aim = false;
    Ref<GameObject> TankCamera;  // kept for the scenes that set it; not used
    Ref<GameObject> MainCrosshair;
    Ref<GameObject> MainCrosshairChild1;
    Ref<GameObject> MainCrosshairChild2;
    Ref<GameObject> AimCrosshair;

    void update() override;

    static void reflect(TypeBuilder<TankCameraChange>& t);
};

}  // namespace fps
