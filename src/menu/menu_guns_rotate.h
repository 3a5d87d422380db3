#pragma once
// Turns a preview model of the loadout page while the player drags the pointer on it: each
// frame of the drag turns it about the world's vertical axis through its own position by
// minus ("Mouse X" of the plain pointer input × RotSpeed) degrees. No limit, damping or return.

#include "platform/core/core.h"

namespace fps {

class MenuGunsRotate : public Component {
public:
    float RotSpeed = 10;

    // Called by the engine once per frame of a drag on this object.
    void OnMouseDrag();

    static void reflect(TypeBuilder<MenuGunsRotate>& t);
};

}  // namespace fps
