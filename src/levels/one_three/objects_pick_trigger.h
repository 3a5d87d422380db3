#pragma once
// The trigger volume around a pick-up item of level three: while the player stands in it and
// the item can still be taken, its pick-up button shows. Leaving always hides the button; the
// director clears CanPick once the item is taken.

#include "platform/core/core.h"

namespace fps {

class ObjectsPickTrigger : public Component {
public:
    Ref<GameObject> PickButton;
    bool CanPick = true;

    void start() override { CanPick = true; }
    void on_trigger_enter(Collider& other) override;
    void on_trigger_exit(Collider& other) override;

    static void reflect(TypeBuilder<ObjectsPickTrigger>& t);
};

}  // namespace fps
