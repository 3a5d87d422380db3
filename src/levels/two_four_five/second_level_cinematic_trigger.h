#pragma once
// Level two's cinematic trigger, a volume past the gate. While the player's tank ("PlayerTank")
// stays inside and an enemy tank still lives, the hint text shows; leaving hides it. The first
// step inside with no enemy tank alive fades the picture, and 2 s later the battle gives way to
// the cinematic: the tank and its camera go, the cinematic's models, camera, drone and sounds
// come, and the director (`SecondLevelCinematic` on `CinematicManager`) is switched on. It plays
// once.

#include "platform/core/core.h"

namespace fps {

class SecondLevelCinematicTrigger : public Component {
public:
    static constexpr float kFadeTime = 2;

    Ref<GameObject> ShotLists;
    Ref<GameObject> Cinematic_Camera;
    Ref<GameObject> MainCamera;
    Ref<GameObject> MainCamera_Camera;
    Ref<GameObject> TankCinematic;
    Ref<GameObject> MainTank;  // the tank driven; the vitals set it at the level's start
    Ref<GameObject> CinematicManager;
    Ref<GameObject> CinematicCamera;  // set in the scene, never used
    Ref<GameObject> Fader1;
    Ref<GameObject> Fader2;
    Ref<GameObject> EnemyAliveTanksManager;  // carries AliveTanksNumber
    Ref<GameObject> TextDestroyAllTanks;
    Ref<GameObject> MainCanvasController;
    Ref<GameObject> CinematicSoldier1;  // set in the scene, never used
    Ref<GameObject> CinematicSoldier2;  // set in the scene, never used
    Ref<GameObject> Drone;
    Ref<GameObject> Audios;
    bool Cinematic_Can_play = true;
    Ref<GameObject> MainPostPro;
    Ref<GameObject> TankAimPostPro;

    void awake() override;
    void on_trigger_stay(Collider& other) override;
    void on_trigger_exit(Collider& other) override;
    Routine StartCinematic();

    static void reflect(TypeBuilder<SecondLevelCinematicTrigger>& t);
};

}  // namespace fps
