#pragma once
// Level five's opening cinematic (34.5 s). When its object starts it hides the HUD, thins the fog
// of the sky ride to 0.002 and starts four timed steps on game time: the fog at 15 s and 26.5 s,
// the mission title card with "BackGroundSound1" at 17 s, and at 34.5 s the hand-over to the
// ride: the cinematic's helicopters and camera off, the three helicopters of the ride on, the
// second black screen on. A second later (`Wait2`) the HUD is back, the cinematic is destroyed,
// the black screen goes and the ally model is put where the ride needs it.

#include "platform/core/core.h"

namespace fps {

class FifthLevelFirstCinematicManager : public Component {
public:
    static constexpr float kOpeningFog = 0.002f;

    Ref<GameObject> MainPlayerHelicopter;
    Ref<GameObject> MainFriendHelicopter;
    Ref<GameObject> FriendHelicopter2;
    Ref<GameObject> FirstCinematic;
    Ref<GameObject> CinematicCamera;
    Ref<GameObject> BlackScreenCanvas;
    Ref<GameObject> BlackScreenCanvas3;
    Ref<GameObject> MainCanvas;
    Ref<GameObject> CinematicHelicopter1;
    Ref<GameObject> CinematicHelicopter2;
    Ref<GameObject> CinematicHelicopter3;
    Ref<GameObject> CinematicHelicopter4;
    Ref<GameObject> WhiteScreenObj;
    Ref<GameObject> ThirtyMinAgoTextObj;
    Ref<GameObject> PlayerCinematicObj;
    Ref<GameObject> FriendCinematicObj;
    Ref<GameObject> FriendCinematicChildObj;
    Ref<GameObject> CloudObj;
    Ref<GameObject> RifleParentObj;
    Ref<GameObject> FirstIntroManagerObj;
    Ref<GameObject> FirstIntroUI;

    void start() override;
    Routine Wait();
    Routine Wait2();
    Routine Wait3();
    Routine Wait4();
    Routine FirstIntroActiveDelay();

    static void reflect(TypeBuilder<FifthLevelFirstCinematicManager>& t);

private:
    Routine timed_step(int step);
    void run_step(int step);
};

}  // namespace fps
