#pragma once
// Level five's captive friend in the hostage breach. The player's gun lowers its health; a poll
// every 0.5 s finds it hit and, once, takes the controls away and half a second later opens the
// lose page: the breach's slow motion ends, time stops, "LevelLost" goes out with
// "FifthLevelLost2". The lose page's revive sets the health back and re-arms the check, so a new
// hit after a revive loses the level again.

#include "combat/shot_targets.h"
#include "platform/core/core.h"
#include "progress/revivable.h"

namespace fps {

class FifthLevelGeroganFriend : public Component, public Revivable, public CaptiveShotTarget {
public:
    static constexpr float kPollPeriod = 0.5f;
    static constexpr float kLoseDelay = 0.5f;

    int FriendHealth = 1;
    Ref<GameObject> MainCanvasController;
    Ref<GameObject> EndCanvas;
    Ref<GameObject> LoseCanvas;
    Ref<GameObject> PausePostPro;
    Ref<GameObject> HostageManagerObj;  // carries the breach director
    bool DoForOnce = true;

    void start() override;
    Routine HealthPoll();
    Routine LoseDelay();

    // The player's gun costs it `damage` (one per hit).
    void take_hit(int damage) override { FriendHealth -= damage; }

    // Health back to 1 and the loss check re-armed.
    void revive() override {
        FriendHealth = 1;
        DoForOnce = true;
    }

    static void reflect(TypeBuilder<FifthLevelGeroganFriend>& t);
};

}  // namespace fps
