/*
 * Turns indicator templates into live indicators and keeps them placed. A registration copies its
 * template, initialises the copy and only then stores it; the fixed-step pass walks the stored
 * list and lets each indicator place itself. Marked objects reach the registry through
 * find_indicator_registry. A failed registration adds no entry, so a caller that needs a slot
 * number compares the list's size before and after its call.
 */
#include "progress/ui_controller.h"

#include "platform/core/missing_ref.h"
#include "platform/render/camera.h"
#include "platform/ui/ui.h"
#include "progress/target_indicator.h"

namespace fps {

void UIController::AddTargetIndicator(GameObject* target) {
    add_from_template(TargetIndicatorPrefab, "TargetIndicatorPrefab", target);
}
void UIController::AddTargetIndicator2(GameObject* target) {
    add_from_template(TargetIndicatorPrefab2, "TargetIndicatorPrefab2", target);
}
void UIController::AddTargetIndicator3(GameObject* target) {
    add_from_template(TargetIndicatorPrefab3, "TargetIndicatorPrefab3", target);
}
void UIController::AddTargetIndicator4(GameObject* target) {
    add_from_template(TargetIndicatorPrefab4, "TargetIndicatorPrefab4", target);
}
void UIController::AddTargetIndicator5(GameObject* target) {
    add_from_template(TargetIndicatorPrefab5, "TargetIndicatorPrefab5", target);
}
void UIController::AddTargetIndicator6(GameObject* target) {
    add_from_template(TargetIndicatorPrefab6, "TargetIndicatorPrefab6", target);
}
void UIController::AddTargetIndicator7(GameObject* target) {
    add_from_template(TargetIndicatorPrefab7, "TargetIndicatorPrefab7", target);
}
void UIController::AddTargetIndicator8(GameObject* target) {
    add_from_template(TargetIndicatorPrefab8, "TargetIndicatorPrefab8", target);
}

// The eight public operations differ only in the template they pass; template_field is that
// field's name and serves the reports alone.
void UIController::add_from_template(const Ref<GameObject>& indicator_template, const char* template_field,
                                     GameObject* target) {
    static constexpr const char* kSkipped = "the targets registered through it get no indicator";
    GameObject* original = get_or_report(*this, indicator_template, template_field, kSkipped);
    if (!original) return;
    Canvas* hud = canvas.get();
    // Without a canvas the copy is still made and stored, but its placement does nothing because
    // it has no canvas rectangle to measure.
    GameObject* copy = scene().instantiate(original, hud ? &hud->game_object() : nullptr);
    TargetIndicator* indicator = copy ? copy->get_component<TargetIndicator>() : nullptr;
    if (!indicator) {
        report_missing_component(*this, template_field, *original, "TargetIndicator", kSkipped);
        // A copy that cannot act as an indicator must go, since no list entry would lead to it
        // later.
        if (copy) destroy(copy);
        return;
    }
    indicator->InitialiseTargetIndicator(target, MainCamera.get(), hud);
    // Appended only after the failure exits above: the new size is the slot number a caller may
    // keep.
    targetIndicators.push_back(indicator);
    // Optional: with no parent set, the copy stays where instantiate() put it.
    if (GameObject* parent = ArrowIndicatorsParent.get()) copy->set_parent(parent, true);
}

void UIController::fixed_update() {
    // Inactive indicators are placed too, so one that is switched back on is already in place.
    for (const Ref<TargetIndicator>& entry : targetIndicators) {
        TargetIndicator* indicator = entry.get();
        // Entries whose indicator or target no longer resolves are skipped, not erased, because
        // erasing one would shift the slot numbers after it.
        if (!indicator || !indicator->target) continue;
        indicator->UpdateTargetIndicator();
    }
}

UIController* find_indicator_registry(const Component& from) {
    if (UIController* own = from.get_component_in_parent<UIController>()) return own;
    if (GameObject* world = find_object("World"))
        if (UIController* registry = world->get_component<UIController>()) return registry;
    // Reached both when there is no "World" object and when that object carries no registry.
    log_error("No UIController component found (asked by {})", from.describe());
    return nullptr;
}

void UIController::reflect(TypeBuilder<UIController>& t) {
    FPS_FIELD(t, canvas);
    FPS_FIELD(t, MainCamera);
    FPS_FIELD(t, ArrowIndicatorsParent);
    FPS_FIELD(t, TargetIndicatorPrefab);
    FPS_FIELD(t, TargetIndicatorPrefab2);
    FPS_FIELD(t, TargetIndicatorPrefab3);
    FPS_FIELD(t, TargetIndicatorPrefab4);
    FPS_FIELD(t, TargetIndicatorPrefab5);
    FPS_FIELD(t, TargetIndicatorPrefab6);
    FPS_FIELD(t, TargetIndicatorPrefab7);
    FPS_FIELD(t, TargetIndicatorPrefab8);
    FPS_FIELD(t, targetIndicators);
}
FPS_REGISTER_COMPONENT(UIController)

}  // namespace fps
