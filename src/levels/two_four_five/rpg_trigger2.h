#pragma once
// The solid zone of level two's second rocket soldier: a shell of the player's tank
// ("TankBullet") striking it kills the soldier tagged "RPGzan2".

#include "platform/core/core.h"

namespace fps {

class TankLevelRPGZan;

class RPGTrigger2 : public Component {
public:
    Ref<TankLevelRPGZan> RpgZan2;

    void on_collision_enter(const Collision& collision) override;

    static void reflect(TypeBuilder<RPGTrigger2>& t);
};

}  // namespace fps
