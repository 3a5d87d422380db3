#pragma once
// Holds level one's soldiers back for the 27-s opening: their group goes off at the start and on
// again when the opening ends.

#include "platform/core/core.h"

namespace fps {

class FirstLevelNewEnemiesRespawn : public Component {
public:
    Ref<GameObject> Enemies;

    void start() override;
    Routine EnemiesActiveDelay();

    static void reflect(TypeBuilder<FirstLevelNewEnemiesRespawn>& t);
};

}  // namespace fps
