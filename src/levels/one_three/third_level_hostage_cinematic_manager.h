#pragma once
// Level three's hostage rescue, on the hostage point that the director opens once every soldier
// is dead. The player's entry plays it once: 2 s of black screen, the 44-s cinematic with the
// captor's gun falling at 16 s, then the freed hostage stays in the scene with her new animator,
// HostageFree is set, and 2 s later the point switches itself off (HostageFree stays readable).

#include "platform/core/core.h"
#include "platform/data/asset.h"

namespace fps {

class AnimatorController;

class ThirdLevelHostageCinematicManager : public Component {
public:
    Ref<GameObject> PlayerCinematic;
    Ref<GameObject> WomanSoldierCinematic;
    Ref<GameObject> EnemySoldierCinematic;
    Ref<GameObject> EnemySoldierCinematic2;
    Ref<GameObject> WomanSoldierChild;
    AssetRef<AnimatorController> WomanSoldierAnimator;
    Ref<GameObject> CinematicCamera;
    Ref<GameObject> ShotLists;
    Ref<GameObject> MainPlayer;
    Ref<GameObject> MainCanvasPanel;
    Ref<GameObject> BlackScreen;
    Ref<GameObject> BlackScreen3;
    Ref<GameObject> BlackScreen4;
    Ref<GameObject> BloodSprite;
    Ref<GameObject> MainPostPro;
    Ref<GameObject> SniperScopePostPro1;
    Ref<GameObject> SniperScopePostPro2;
    Ref<GameObject> SniperScopePostPro3;
    Ref<GameObject> EnemyGun;
    bool DoForOnce = true;
    bool HostageFree = false;

    void start() override { DoForOnce = true; }
    void on_trigger_enter(Collider& other) override;

    Routine Wait();   // 2 s: the cinematic starts
    Routine Wait2();  // 46 s: the hostage is free
    Routine Wait3();  // 48 s: the point goes
    Routine Wait4();  // 18 s: the captor's gun falls

    static void reflect(TypeBuilder<ThirdLevelHostageCinematicManager>& t);
};

}  // namespace fps
