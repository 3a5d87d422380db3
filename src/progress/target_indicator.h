#pragma once
// One off-screen target indicator of the HUD: while its target is in view the marker image sits
// over it; otherwise an arrow sits on the screen edge, inset by OutOfSightOffset, on the line
// from the screen centre towards the target.

#include "platform/core/core.h"

namespace fps {

class Camera;
class Canvas;
class Image;
class RectTransform;

class TargetIndicator : public Component {
public:
    Ref<Image> TargetIndicatorImage;
    Ref<Image> OffScreenTargetIndicator;
    float OutOfSightOffset = 20;
    Ref<GameObject> target;
    Ref<Camera> mainCamera;
    Ref<RectTransform> canvasRect;
    Ref<RectTransform> rectTransform;

    float outOfSightOffest() const { return OutOfSightOffset; }

    void awake() override;

    void InitialiseTargetIndicator(GameObject* target_object, Camera* camera, Canvas* canvas);
    void UpdateTargetIndicator();
    void SetIndicatorPosition();
    Vec3 OutOfRangeindicatorPositionB(Vec3 p) const;
    void targetOutOfSight(bool oos, Vec3 p);
    Vec3 rotationOutOfSightTargetindicator(Vec3 p) const;

    static void reflect(TypeBuilder<TargetIndicator>& t);

private:
    struct CanvasFrame {
        float width = 0, height = 0, sx = 1, sy = 1;
        Vec3 centre{0, 0, 0};
    };
    bool canvas_frame(CanvasFrame& out) const;
};

}  // namespace fps
