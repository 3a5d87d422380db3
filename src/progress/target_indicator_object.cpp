#include "progress/target_indicator_object.h"

#include "progress/ui_controller.h"

namespace fps {

void TargetIndicatorObject::on_enable() {
    // Switching the marker off and on again must not make a second indicator: slots stay fixed.
    if (registered_once_) return;
    registered_once_ = true;
    FindTargetIndicator();
}

void TargetIndicatorObject::FindTargetIndicator() {
    UIController* registry = find_indicator_registry(*this);
    if (!registry) return;
    const std::size_t before = registry->targetIndicators.size();
    registry->AddTargetIndicator(&game_object());
    // A registration that made nothing (reported by the registry) leaves the slot at 0: the
    // entry count would name another target's indicator.
    if (registry->targetIndicators.size() > before)
        CurrentSpawnIndicatorNumber = static_cast<int>(registry->targetIndicators.size());
}

void TargetIndicatorObject::reflect(TypeBuilder<TargetIndicatorObject>& t) {
    FPS_FIELD(t, CurrentSpawnIndicatorNumber);
    FPS_METHOD(t, FindTargetIndicator);
}
FPS_REGISTER_COMPONENT(TargetIndicatorObject)

}  // namespace fps
