#pragma once
// A pointer-driven free-look camera: "Mouse X" turns it about the vertical through `player`,
// "Mouse Y" about its own right axis through the world origin.

#include "platform/core/core.h"

namespace fps {

class CameraMover : public Component {
public:
    Ref<GameObject> player;
    float sensitivity = 1;

    void awake() override;
    void update() override;

    static void reflect(TypeBuilder<CameraMover>& t);
};

}  // namespace fps
