/*
 * Registers the cinematic marker as a component without any fields.
 */
#include "levels/one_three/first_level_cinematic.h"

namespace fps {

void FirstLevelCinematic::reflect(TypeBuilder<FirstLevelCinematic>&) {}
FPS_REGISTER_COMPONENT(FirstLevelCinematic)

}  // namespace fps
