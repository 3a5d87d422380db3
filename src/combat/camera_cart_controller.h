#pragma once
// A dolly-cart template of the kill camera: the cart on its object carries the first virtual
// camera among the object and its children along a camera path.

#include "platform/core/core.h"

namespace fps {

class DollyCart;
class SmoothPath;
class VirtualCamera;

class CameraCartController : public Component {
public:
    bool followTarget = false;  // the camera looks at the target
    Ref<DollyCart> cart;
    Ref<VirtualCamera> virtualCamera;

    void awake() override;

    // Puts the cart on `dollyTrack` from its start; a `speed` other than 0 becomes the cart's
    // speed (0 keeps the template's); with followTarget the camera looks at `target`.
    void InitDolly(SmoothPath* dollyTrack, GameObject* target, float speed);

    static void reflect(TypeBuilder<CameraCartController>& t);
};

}  // namespace fps
