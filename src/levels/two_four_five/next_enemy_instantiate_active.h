#pragma once
// The gate between two spawner groups of level five's fight on foot: every half second of game
// time it measures how far the player is, and once the player is within 15 m (15 m itself
// counts) it switches the next group on, says so in `PlayerReached` (the director starts a
// music track by it) and stops measuring. A gate fires once.

#include "platform/core/core.h"

namespace fps {

class NextEnemyInstantiateActive : public Component {
public:
    static constexpr float kPollPeriod = 0.5f;
    static constexpr float kReachDistance = 15;

    Ref<GameObject> CurrentInstantiateManager;  // the gate's own group; only a scene note
    Ref<GameObject> NextInstantiateManager;
    Ref<GameObject> Player;
    float PlayerDis = 0;
    bool PlayerReached = false;

    void start() override;
    Routine Wait();

    static void reflect(TypeBuilder<NextEnemyInstantiateActive>& t);
};

}  // namespace fps
