#pragma once
// An enemy soldier of the vehicle levels' drone and tank scenes. For now only its life, which
// the blast pulses of exploding barrels lower; its own behaviour comes with the vehicle levels.

#include "platform/core.h"

namespace fps {

class FifthLevelEnemyAI : public Component {
  public:
    float EnemyHealth = 100;  // the scene sets each soldier's value

    static void reflect(TypeBuilder<FifthLevelEnemyAI>& t);
};

}  // namespace fps
