#pragma once
// Level two's player vitals: the tank's health, which enemy shells lower and the win page reads.

#include "platform/core/core.h"
#include "progress/tank_health_source.h"

namespace fps {

class PlayerTankHealth : public Component, public TankHealthSource {
public:
    float Tank_Health = 100;

    float tank_health() const override { return Tank_Health; }

    static void reflect(TypeBuilder<PlayerTankHealth>& t);
};

}  // namespace fps
