#pragma once
// Level three's closing cinematic. For now it ends the general: once his soldier's health is 0 or
// below it switches the soldier component off and the black screen on, and two seconds later
// switches the general's object off. The cinematic itself follows later.

#include "platform/core/core.h"

namespace fps {

class ThirdLevelLastCinematicManager : public Component {
public:
    Ref<GameObject> EnemyGeneral;  // carries the general's ThirdLevelEnemy
    Ref<GameObject> BlackScreen;

    void fixed_update() override;
    Routine GeneralDownDelay();

    static void reflect(TypeBuilder<ThirdLevelLastCinematicManager>& t);

private:
    bool general_down_ = false;
};

}  // namespace fps
