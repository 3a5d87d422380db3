#pragma once
// Level four's director. While a jet is in the air it drains the player's health on the vitals
// object one point every 0.75 s, keeps the vitals object's health bar refreshing and darkens the
// blood overlay; the vitals object ends the level when the health reaches 0.
//
// Each jet (FourthLevelEnemyAircraft on Su27 and Su27_2) falls after two launcher hits. The first
// fall stops the drain and plays the cut that brings the second jet in (Wait .. Wait4, 29.5 s);
// the drain resumes for the second jet. The second fall stops it again and plays the closing cut
// (Wait5, Wait6, Wait8), which ends 40 s after the fall with the shared win sequence. The timed
// steps wait scaled time, so a pause or an end page holds them.

#include "platform/core/core.h"

namespace fps {

class EndLoseMenu;
class FPSCharacterController;

class FourthLevelSceneManager : public Component {
public:
    Ref<GameObject> ShotList1;
    Ref<GameObject> ShotList2;
    Ref<GameObject> ShotList3;
    Ref<GameObject> ShotList4;
    Ref<GameObject> MainPlayer;  // its camera and audio listener are found among its children
    Ref<GameObject> CinematicCamera;
    Ref<GameObject> Su27;
    Ref<GameObject> Su27_2;
    Ref<GameObject> BlackScreenImage1;
    Ref<GameObject> BlackScreenImage2;
    Ref<GameObject> BlackScreenImage3;  // kept for the scenes that set it; never switched
    Ref<GameObject> MainPlayerCanvas;
    // Once-latches: Can_Wait1 guards the first jet's fall, Can_Wait5 the second's. Can_Wait2 and
    // Can_Wait3 are set at start and cleared by Wait; nothing reads them.
    bool Can_Wait1 = false;
    bool Can_Wait2 = false;
    bool Can_Wait3 = false;
    bool Can_Wait5 = false;
    Ref<FPSCharacterController> FPSCC;  // kept for the scenes that set it; not used
    // The drain runs while both are set: the first is the phase switch, the second its pacing.
    bool CanHitEnemy = false;
    bool CanHitEnemy2 = false;
    Ref<GameObject> EndCanvas;
    Ref<GameObject> WinCanvas;
    Ref<GameObject> MainPostPro;
    Ref<GameObject> PausePostPro;
    Ref<GameObject> EndWinManager;
    Ref<GameObject> EndLoseManager;
    Ref<EndLoseMenu> EndLoseHealthManager;  // kept for the scenes that set it; not used
    Ref<GameObject> BloodScreen;
    float BloodScreenHitAmount = 0;
    Ref<GameObject> ADManager;  // kept for the scenes that set it; not used

    void start() override;
    void update() override;

    // The cut after the first jet: t1 + 1, + 3, + 29, + 29.5.
    Routine Wait();
    Routine Wait2();
    Routine Wait3();
    Routine Wait4();
    // The closing cut after the second jet: t2 + 1, + 3, + 40 (the win).
    Routine Wait5();
    Routine Wait6();
    Routine Wait8();
    // The drain's pacing: CanHitEnemy2 again after 0.75 s.
    Routine Wait7();

    static void reflect(TypeBuilder<FourthLevelSceneManager>& t);

    // The timed steps of the two cuts, in the order they run.
    enum class CutStep { Wait, Wait2, Wait3, Wait4, Wait5, Wait6, Wait8 };

private:
    void drain_tick();
    int jet_health(const Ref<GameObject>& jet, const char* field) const;
    Routine cut_step(CutStep step);
    // The step's switches, then the next step of its cut.
    void apply_cut_step(CutStep step);
    void switch_player_view(bool on);
};

}  // namespace fps
