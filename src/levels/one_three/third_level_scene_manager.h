#pragma once
// Level three's director. Switched on when the opening cinematic ends, it checks the objectives
// once a second (the all-dead step that opens the hostage point and the door, and the alert scan
// that drives the stealth cubes and the music), handles the two pick-up buttons, and plays the
// layered music at every fixed step: three background tracks that take turns as the dead count
// grows (0-7, 8-14, 15-24), each stopped for good 6 s after the count that ends it, and a combat
// track that fades in while a living soldier has spotted the player.

#include "combat/soldier_death_counter.h"
#include "platform/core/core.h"

namespace fps {

class AudioSource;

class ThirdLevelSceneManager : public Component, public SoldierDeathCounter {
public:
    Ref<GameObject> Notebook;
    Ref<GameObject> Documents;
    bool NotebookTaken = false;
    bool DocumentsTaken = false;
    Ref<GameObject> NotebookTriggerCube;
    Ref<GameObject> DocumentsTriggerCube;
    Ref<GameObject> NotebookPickButton;
    Ref<GameObject> DocumentPickButton;
    Ref<GameObject> UIIndicatorManager;
    Ref<GameObject> HostageCylinderPoint;
    int DeadEnemiesNumber = 0;
    int AllEnemiesCountInScene = 0;
    Ref<GameObject> Door;
    Ref<AudioSource> ObjectPickupAudioSrc;
    Ref<AudioSource> AudioSrc1;
    Ref<AudioSource> AudioSrc2;
    Ref<AudioSource> AudioSrc3;
    Ref<AudioSource> AudioSrcEnemyShoot;
    float lerptime = 0;
    float lerptime2 = 0;
    float lerptime3 = 0;
    float lerptime4 = 0;
    float lerptime5 = 0;
    float lerptime6 = 0;
    float lerptime7 = 0;
    float lerptime8 = 0;
    bool EnemySawMusic = false;
    bool DoForOnce = true;
    bool DoForOnce2 = true;
    bool DoForOnce3 = true;
    bool DoForOnce4 = true;
    Ref<GameObject> StealthCube1;
    Ref<GameObject> StealthCube2;

    void count_soldier_death() override { DeadEnemiesNumber += 1; }

    void start() override;
    void fixed_update() override;

    void NotebookPick();
    void DocumentsPick();

    Routine Wait();   // the notebook is taken
    Routine Wait2();  // the documents are taken
    Routine Wait3();  // the objective check, every second
    Routine Wait4();  // track 1 stopped for good
    Routine Wait5();  // track 2 stopped for good
    Routine Wait6();  // track 3 stopped for good

    static void reflect(TypeBuilder<ThirdLevelSceneManager>& t);

    struct PickUp;
    struct Track;

private:
    void all_dead_step();
    void alert_scan();
    void pick(const PickUp& item);
    void take(const PickUp& item);
    void fade_track(const Track& track, int count, bool saw);
    void stop_track(const Track& track);

    // The three end counts start their stop once each, at the first step that sees them.
    bool stop_started_[3] = {false, false, false};
};

}  // namespace fps
