#pragma once
// The zone of level two's first rocket soldier: a shell of the player's tank ("TankBullet")
// entering it kills the soldier tagged "RPGzan", wherever the shell explodes afterwards.

#include "platform/core/core.h"

namespace fps {

class TankLevelRPGZan;

class RPGTrigger : public Component {
public:
    Ref<TankLevelRPGZan> RpgZan;

    void on_trigger_enter(Collider& other) override;

    static void reflect(TypeBuilder<RPGTrigger>& t);
};

}  // namespace fps
