#pragma once
// On an explosion effect of level two: the effect's object is removed 10 s after it is made.

#include "platform/core/core.h"

namespace fps {

class TankExplosionParticleDestroy : public Component {
public:
    static constexpr float kLifetime = 10;

    void awake() override;

    static void reflect(TypeBuilder<TankExplosionParticleDestroy>& t);
};

}  // namespace fps
