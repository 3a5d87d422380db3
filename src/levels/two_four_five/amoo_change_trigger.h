#pragma once
// Level two's ammunition zone: the player's tank hull ("PlayerTank") entering it loads
// ammunition 1 into the gun controller on PlayerTank, every time; nothing switches it back.

#include "platform/core/core.h"

namespace fps {

class AmooChangeTrigger : public Component {
public:
    static constexpr int kAmmunition = 1;

    Ref<GameObject> PlayerTank;

    void on_trigger_enter(Collider& other) override;

    static void reflect(TypeBuilder<AmooChangeTrigger>& t);
};

}  // namespace fps
