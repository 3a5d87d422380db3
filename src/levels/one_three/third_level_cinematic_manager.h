#pragma once
// A hostage scene in two cinematics with a shot between them, on the object tagged
// "ThirdLevelCinematicManagerCube". The player walking into its trigger plays the first one
// (9.5 s); control comes back with the player at a fixed place, without look pad and stick,
// turned towards the hostage every frame. A level-three slow-motion bullet striking the captor's
// hit box (tagged "CinematicCube") sets DieCinematicEnemy; the next frame starts the second
// cinematic (37.3 s), after which the player is free and so is the hostage.

#include "combat/shot_targets.h"
#include "platform/core/core.h"

namespace fps {

class ThirdLevelCinematicManager : public Component, public CinematicDeathTrigger {
public:
    Ref<GameObject> Enemy;
    Ref<GameObject> Player;
    Ref<GameObject> PlayerCamera;
    Ref<GameObject> PlayerCinematic;
    Ref<GameObject> EnemyCinematic;
    Ref<GameObject> WomanHostageCinematic;
    Ref<GameObject> CinematicCamera;
    Ref<GameObject> GirlSurviveCinematicShotLists;
    Ref<GameObject> GirlSurviveCinematicShotLists2;
    Ref<GameObject> ControllerCanvas;
    Ref<GameObject> CanvasTrackPad;
    Ref<GameObject> CanvasJoystick;
    Ref<GameObject> BlackScreen1Canvas;
    Ref<GameObject> BlackScreen2Canvas;
    bool CanPlayCinematic = true;
    bool CanHostageLook = false;
    bool ShotList2Play = true;
    Ref<GameObject> HostagePoint;
    bool DieCinematicEnemy = false;
    bool HostageFree = false;

    // Where the player stands, relative to his parent, while he faces the hostage.
    static constexpr Vec3 kHoldPlace{411.2f, 222.066f, 478.7f};

    void trigger_die_cinematic_enemy() override { DieCinematicEnemy = true; }

    void start() override;
    void update() override;
    void on_trigger_stay(Collider& other) override;

    Routine Wait();   // 9.5 s: back to the player, held facing the hostage
    Routine Wait2();  // 0.15 s later: the black screen goes
    Routine Wait3();  // 2 s into the second cinematic
    Routine Wait4();  // 37.3 s: the end

    static void reflect(TypeBuilder<ThirdLevelCinematicManager>& t);

private:
    bool second_started_ = false;
};

}  // namespace fps
