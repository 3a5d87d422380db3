#pragma once
// Level three's cinematic manager (on the object tagged "ThirdLevelCinematicManagerCube"). For
// now it holds the flag the slow-motion bullets set when they strike the captor.

#include "platform/core/core.h"

namespace fps {

class ThirdLevelCinematicManager : public Component {
public:
    bool DieCinematicEnemy = false;

    void start() override { DieCinematicEnemy = false; }

    static void reflect(TypeBuilder<ThirdLevelCinematicManager>& t);
};

}  // namespace fps
