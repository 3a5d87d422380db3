#pragma once
// Marks its own object with a soldier arrow (template 1) the first time it is enabled; the
// soldiers switch it on when they first see the player and later show or hide their indicator
// through CurrentSpawnIndicatorNumber, the slot in the registry (0: none).

#include "platform/core/core.h"

namespace fps {

class TargetIndicatorObject : public Component {
public:
    int CurrentSpawnIndicatorNumber = 0;

    void on_enable() override;
    void FindTargetIndicator();

    static void reflect(TypeBuilder<TargetIndicatorObject>& t);

private:
    bool registered_once_ = false;
};

}  // namespace fps
