#pragma once
// Level three's director. For now it holds the count of dead soldiers, which every soldier but
// the general raises once at its death.

#include "combat/soldier_death_counter.h"
#include "platform/core/core.h"

namespace fps {

class ThirdLevelSceneManager : public Component, public SoldierDeathCounter {
public:
    int DeadEnemiesNumber = 0;

    void count_soldier_death() override { DeadEnemiesNumber += 1; }

    static void reflect(TypeBuilder<ThirdLevelSceneManager>& t);
};

}  // namespace fps
