/*
 * Schedules the removal of its own object once, at creation, with kLifetime as the delay.
 */
#include "levels/two_four_five/tank_explosion_particle_destroy.h"

namespace fps {

void TankExplosionParticleDestroy::awake() {
    destroy(&game_object(), kLifetime);
}

void TankExplosionParticleDestroy::reflect(TypeBuilder<TankExplosionParticleDestroy>&) {}
FPS_REGISTER_COMPONENT(TankExplosionParticleDestroy)

}  // namespace fps
