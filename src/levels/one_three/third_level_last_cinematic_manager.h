#pragma once
// Level three's end, on the general's point. The player's entry switches the general on (at
// every entry) and hides the point's marker cylinder. At the first fixed step with the general's
// health at 0 or below his soldier component goes off and the black screen on; 2 s later the last
// cinematic plays (the gun falls, the terrain, grass and fog change with its shots), and 48.5 s
// after that the level ends with the story win sequence.

#include "platform/core/core.h"
#include "platform/data/asset.h"

namespace fps {

class PostProcessProfile;

class ThirdLevelLastCinematicManager : public Component {
public:
    Ref<GameObject> EnemyGeneral;  // carries the general's ThirdLevelEnemy
    Ref<GameObject> EnemyGeneralGun;
    Ref<GameObject> Player;
    Ref<GameObject> LastCinematic;
    Ref<GameObject> CinematicCamera;
    Ref<GameObject> EnemyGeneralCinematic;
    Ref<GameObject> PlayerCinematic;
    Ref<GameObject> PlayerCinematic2;
    Ref<GameObject> LastCinematicGameobjects;
    Ref<GameObject> ControllerCanvas;
    Ref<GameObject> BlackScreen;
    Ref<GameObject> BlackScreen3;
    Ref<GameObject> EndWinManager;
    Ref<GameObject> EndCanvas;
    Ref<GameObject> WinCanvas;
    Ref<GameObject> MainPostPro;
    Ref<GameObject> PausePostPro;
    AssetRef<PostProcessProfile> MainPostProProfile;
    Ref<GameObject> SniperScopePostPro1;
    Ref<GameObject> SniperScopePostPro2;
    Ref<GameObject> SniperScopePostPro3;
    Ref<GameObject> TerrainObj;
    bool DoForOnce = true;

    void start() override { DoForOnce = true; }
    void on_trigger_enter(Collider& other) override;
    void fixed_update() override;

    Routine Wait();   // 50.5 s: the win
    Routine Wait2();  // 6 s: the general's gun falls
    Routine Wait3();  // 2 s: the last cinematic starts
    Routine Wait4();  // 24 s: terrain and grass
    Routine Wait5();  // 37 s: fog
    Routine Wait6();  // 40.58 s: thicker fog

    static void reflect(TypeBuilder<ThirdLevelLastCinematicManager>& t);
};

}  // namespace fps
