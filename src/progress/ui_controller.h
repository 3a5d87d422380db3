#pragma once
// The scene's registry of off-screen target indicators. Each Add* operation copies one of the
// eight indicator templates under the HUD canvas, points it at a target and appends it to
// targetIndicators; the 1-based position in that list is the indicator's slot number, which stays
// valid for the whole scene because nothing is ever removed. Callers hide an indicator by
// switching its object off.

#include "platform/core/core.h"

#include <vector>

namespace fps {

class Camera;
class Canvas;
class TargetIndicator;

class UIController : public Component {
public:
    Ref<Canvas> canvas;
    Ref<Camera> MainCamera;
    Ref<GameObject> ArrowIndicatorsParent;
    // Kind 1 is the soldier arrow, kinds 2 to 8 are objective markers.
    Ref<GameObject> TargetIndicatorPrefab;
    Ref<GameObject> TargetIndicatorPrefab2;
    Ref<GameObject> TargetIndicatorPrefab3;
    Ref<GameObject> TargetIndicatorPrefab4;
    Ref<GameObject> TargetIndicatorPrefab5;
    Ref<GameObject> TargetIndicatorPrefab6;
    Ref<GameObject> TargetIndicatorPrefab7;
    Ref<GameObject> TargetIndicatorPrefab8;
    std::vector<Ref<TargetIndicator>> targetIndicators;

    void AddTargetIndicator(GameObject* target);
    void AddTargetIndicator2(GameObject* target);
    void AddTargetIndicator3(GameObject* target);
    void AddTargetIndicator4(GameObject* target);
    void AddTargetIndicator5(GameObject* target);
    void AddTargetIndicator6(GameObject* target);
    void AddTargetIndicator7(GameObject* target);
    void AddTargetIndicator8(GameObject* target);

    void fixed_update() override;

    static void reflect(TypeBuilder<UIController>& t);

private:
    void add_from_template(const Ref<GameObject>& indicator_template, const char* template_field,
                           GameObject* target);
};

// The registry a marked object reports to: the first UIController on `from`'s object or its
// parents, else the one on the object named "World". Logs "No UIController component found" and
// returns null when there is none.
UIController* find_indicator_registry(const Component& from);

}  // namespace fps
