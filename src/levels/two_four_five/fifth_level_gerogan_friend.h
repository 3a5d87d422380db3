#pragma once
// Level five's captive friend in the hostage breach. The player's gun lowers its health; the
// lose page's revive sets it back and re-arms the friend's own loss check.

#include "combat/shot_targets.h"
#include "platform/core/core.h"
#include "progress/revivable.h"

namespace fps {

class FifthLevelGeroganFriend : public Component, public Revivable, public CaptiveShotTarget {
public:
    int FriendHealth = 1;

    // The player's gun costs it `damage` (one per hit).
    void take_hit(int damage) override { FriendHealth -= damage; }
    bool DoForOnce = true;

    // Health back to 1 and the loss check re-armed.
    void revive() override {
        FriendHealth = 1;
        DoForOnce = true;
    }

    static void reflect(TypeBuilder<FifthLevelGeroganFriend>& t);
};

}  // namespace fps
