#pragma once
// A single HUD arrow that points at one enemy from a reference point in the lower middle of the
// view, hidden while the enemy is too far behind the camera.

#include "platform/core/core.h"

namespace fps {

class UIArrowRotate : public Component {
public:
    Ref<GameObject> Enemy;
    Ref<GameObject> Player;
    Ref<GameObject> Arrow;
    float DistanceZ = 0;

    void fixed_update() override;

    static void reflect(TypeBuilder<UIArrowRotate>& t);
};

}  // namespace fps
