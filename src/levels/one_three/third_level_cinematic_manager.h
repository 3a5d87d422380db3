#pragma once
// Level three's cinematic manager (on the object tagged "ThirdLevelCinematicManagerCube"). For
// now it holds the flag the slow-motion bullets set when they strike the captor.

#include "combat/shot_targets.h"
#include "platform/core/core.h"

namespace fps {

class ThirdLevelCinematicManager : public Component, public CinematicDeathTrigger {
public:
    bool DieCinematicEnemy = false;

    void trigger_die_cinematic_enemy() override { DieCinematicEnemy = true; }

    void start() override { DieCinematicEnemy = false; }

    static void reflect(TypeBuilder<ThirdLevelCinematicManager>& t);
};

}  // namespace fps
