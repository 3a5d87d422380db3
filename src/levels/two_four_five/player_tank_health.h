#pragma once
// Level two's player vitals: the tank's health, which enemy shells lower and the win page reads.

#include "platform/core.h"

namespace fps {

class PlayerTankHealth : public Component {
public:
    float Tank_Health = 100;

    static void reflect(TypeBuilder<PlayerTankHealth>& t);
};

}  // namespace fps
