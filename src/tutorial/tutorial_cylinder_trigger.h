#pragma once
// The tutorial's walk marker: a visible column with a trigger collider and a radar marker. The
// first time the player's collider (tag "Player") enters it, it hides the joystick and its own
// mesh, tells the director to show the pick-up text and start the pick-up ray, and hides the
// opening texts. Its object and trigger stay, so the director's distance leash keeps measuring
// from it; later visits do nothing.

#include "platform/core/core.h"

namespace fps {

class TutorialCylinderTrigger : public Component {
public:
    Ref<GameObject> Player;  // not read
    Ref<GameObject> Joystick;
    Ref<GameObject> TutorialManagerObj;
    bool DoForOnce = true;

    void on_trigger_enter(Collider& other) override;

    static void reflect(TypeBuilder<TutorialCylinderTrigger>& t);
};

}  // namespace fps
