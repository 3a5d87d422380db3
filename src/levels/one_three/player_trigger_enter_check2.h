#pragma once
// The trigger volume of the knife kill: on every fixed step while a collider tagged "Player" is
// inside it, PlayerInsideTrigger is set. Nothing clears it.

#include "platform/core/core.h"

namespace fps {

class PlayerTriggerEnterCheck2 : public Component {
public:
    bool PlayerInsideTrigger = false;

    void on_trigger_stay(Collider& other) override;

    static void reflect(TypeBuilder<PlayerTriggerEnterCheck2>& t);
};

}  // namespace fps
