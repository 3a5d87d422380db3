/*
 * Registers the component type and lists its two fields for reflection under their own names.
 */
#include "levels/two_four_five/fifth_level_new_first_cinematic_manager.h"

namespace fps {

void FifthLevelNewFirstCinematicManager::reflect(TypeBuilder<FifthLevelNewFirstCinematicManager>& t) {
    FPS_FIELD(t, SlowMotionTime);
    FPS_FIELD(t, FirstIntroManagerObj);
}
FPS_REGISTER_COMPONENT(FifthLevelNewFirstCinematicManager)

}  // namespace fps
