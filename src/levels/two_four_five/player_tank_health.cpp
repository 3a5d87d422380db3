#include "levels/two_four_five/player_tank_health.h"

namespace fps {

void PlayerTankHealth::reflect(TypeBuilder<PlayerTankHealth>& t) {
    FPS_FIELD(t, Tank_Health);
}
FPS_REGISTER_COMPONENT(PlayerTankHealth)

}  // namespace fps
