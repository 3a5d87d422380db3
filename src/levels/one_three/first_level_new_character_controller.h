#pragma once
// Crouch and run keys for the stock first-person controller, for trying the level's movement out:
// C toggles crouching (capsule 0.5 m, walk 2, run 4) and standing (1.8 m, walk 5, run 10), and
// holding Left Shift runs. The shipped level does not carry it: its guns answer C themselves.

#include "platform/core/core.h"

namespace fps {

class FirstLevelNewCharacterController : public Component {
public:
    Ref<GameObject> FirstPersonCharacter;
    bool Crouch = false;

    void update() override;

    static void reflect(TypeBuilder<FirstLevelNewCharacterController>& t);
};

}  // namespace fps
