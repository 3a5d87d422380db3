#pragma once
// Level one's opening: the player's controls stay off for the 27-s opening shot; then the
// opening's doubles, camera and helicopter go, and the ally, the player's controller, camera and
// listener, the controls, the helicopter's sound and the player-vitals object come on.

#include "platform/core/core.h"

namespace fps {

class FirstLevelNewCinematicFirst : public Component {
public:
    Ref<GameObject> ShotListsFirst;
    Ref<GameObject> FriendSoldierCinematic, PlayerCinematic;
    Ref<GameObject> FPSPlayer;  // the player's first-person character
    Ref<GameObject> FriendSoldier;
    Ref<GameObject> Helicopter;
    Ref<GameObject> CinematicCameraFirst;
    Ref<GameObject> Canvas;  // the player's controls and HUD
    Ref<GameObject> HelicopterSound;
    Ref<GameObject> Dust;
    Ref<GameObject> EndLoseManager;

    void start() override;
    Routine OpeningFinishDelay();

    static void reflect(TypeBuilder<FirstLevelNewCinematicFirst>& t);
};

}  // namespace fps
