#pragma once
// An enemy soldier of the vehicle levels' drone and tank scenes. It holds its life, which
// the blast pulses of exploding barrels lower.

#include "combat/blast_target.h"
#include "platform/core/core.h"

namespace fps {

class FifthLevelEnemyAI : public Component, public BlastTarget {
public:
    float EnemyHealth = 100;  // the scene sets each soldier's value

    void take_blast_damage(float damage) override { EnemyHealth -= damage; }

    static void reflect(TypeBuilder<FifthLevelEnemyAI>& t);
};

}  // namespace fps
