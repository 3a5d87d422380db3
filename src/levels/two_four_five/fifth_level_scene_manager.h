#pragma once
// Level five's director of the fight on foot and of the music. It holds the kill count of the
// hunting soldiers (`DeadEnemiesNumber`), and on every physics step it walks its music table in
// order: five tracks fade in and out by that count, by the gates the player reaches, by the
// hostage-taker's death and by the escort's kill count, and at 17 kills the hostage point is
// switched on and marked on the HUD. A poll every second plays track 1 once the player's
// helicopter has landed; 177 s after the start the sound table plays "BackGroundSound2",
// whatever the level is doing then.
//
// Fades never go back: each keeps its progress (`lerptime` ... `lerptime9`) and stops where it is
// when its condition no longer holds. The fade-outs run while a count equals its value exactly,
// so a further kill during one leaves the track at the volume it had reached.

#include "platform/core/core.h"

namespace fps {

class AudioSource;

class FifthLevelSceneManager : public Component {
public:
    static constexpr float kLandingPollPeriod = 1;
    static constexpr float kBackgroundSoundDelay = 177;
    static constexpr float kTrack5Delay = 104;
    static constexpr int kHostagePointKills = 17;

    int DeadEnemiesNumber = 0;
    bool HelicopterLand = false;
    bool CanPlayAudioSrc5 = false;
    Ref<AudioSource> AudioSrc1;
    Ref<AudioSource> AudioSrc2;
    Ref<AudioSource> AudioSrc3;
    Ref<AudioSource> AudioSrc4;
    Ref<AudioSource> AudioSrc5;
    Ref<GameObject> Instantiate6;
    Ref<GameObject> Instantiate7;
    Ref<GameObject> HostageEnemy;
    Ref<GameObject> DroneSceneManager;
    Ref<GameObject> HostageCinematicCylinder;
    Ref<GameObject> UIindicatorManager;
    float lerptime = 0;
    float lerptime2 = 0;
    float lerptime3 = 0;
    float lerptime4 = 0;
    float lerptime5 = 0;
    float lerptime6 = 0;
    float lerptime7 = 0;
    float lerptime8 = 0;
    float lerptime9 = 0;
    bool DoForOnce1 = false;
    bool DoForOnce2 = false;
    bool DoForOnce3 = false;
    bool DoForOnce4 = false;
    bool DoForOnce5 = false;
    bool DoForOnce6 = false;

    void start() override;
    void fixed_update() override;
    Routine Wait1();
    Routine Wait2();
    Routine Wait3();

    static void reflect(TypeBuilder<FifthLevelSceneManager>& t);

    // What a row of the music table waits for beside its counter.
    enum class Gate { Landed, Gate6Reached, Gate7Reached, HostageTakerDead, Track5Allowed, None };
    enum class Counter { Level, Escort };

private:
    bool gate_holds(Gate gate);
    bool gate_reached(const Ref<GameObject>& gate, const char* field);
    int count(Counter counter);
    void raise_hostage_point();
};

}  // namespace fps
