#pragma once
// Level two's director. For now it holds the drone phase's kill count, which every soldier of
// that phase raises once at its death.

#include "platform/core/core.h"

namespace fps {

class SecondLevelCinematic : public Component {
public:
    int DeadEnemiesNumber = 0;

    static void reflect(TypeBuilder<SecondLevelCinematic>& t);
};

}  // namespace fps
