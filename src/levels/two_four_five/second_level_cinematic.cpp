#include "levels/two_four_five/second_level_cinematic.h"

namespace fps {

void SecondLevelCinematic::reflect(TypeBuilder<SecondLevelCinematic>& t) {
    FPS_FIELD(t, DeadEnemiesNumber);
}
FPS_REGISTER_COMPONENT(SecondLevelCinematic)

}  // namespace fps
