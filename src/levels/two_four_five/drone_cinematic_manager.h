#pragma once
// Level five's escort director. For now it holds the escort's kill count, which every escort
// soldier raises once at its death while this director's object is active.

#include "platform/core/core.h"

namespace fps {

class DroneCinematicManager : public Component {
public:
    int DeadEnemies = 0;

    static void reflect(TypeBuilder<DroneCinematicManager>& t);
};

}  // namespace fps
