/*
 * Registers its own object once, at creation; when no registry is found, the lookup logs it and
 * nothing is added.
 */
#include "progress/target_object.h"

#include "progress/ui_controller.h"

namespace fps {

void TargetObject::awake() {
    if (UIController* registry = find_indicator_registry(*this)) registry->AddTargetIndicator(&game_object());
}

void TargetObject::reflect(TypeBuilder<TargetObject>&) {}
FPS_REGISTER_COMPONENT(TargetObject)

}  // namespace fps
