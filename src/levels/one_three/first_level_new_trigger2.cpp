/*
 * Hides Houses at the start and shows the group when the player enters; later entries merely
 * activate it again.
 */
#include "levels/one_three/first_level_new_trigger2.h"

#include "platform/physics/physics.h"
#include "progress/progress_display.h"
#include "progress/tags.h"

namespace fps {

// Because the hiding happens here, the group may be left active in the scene.
void FirstLevelNewTrigger2::start() {
    set_active_if_set(Houses, false);
}

void FirstLevelNewTrigger2::on_trigger_enter(Collider& other) {
    if (other.game_object().compare_tag(tags::Player)) set_active_if_set(Houses, true);
}

void FirstLevelNewTrigger2::reflect(TypeBuilder<FirstLevelNewTrigger2>& t) {
    FPS_FIELD(t, Houses);
}
FPS_REGISTER_COMPONENT(FirstLevelNewTrigger2)

}  // namespace fps
