#pragma once
// Level two's count of living enemy tanks (on the object tagged "EnemyTanksManager"). Each
// destroyed enemy tank lowers AliveTanks once. Every fixed step it drives the battle music and the
// gate: AudioSrc1 fades in over 12 s while more than six tanks live and out over 4 s in steps
// where exactly six live; AudioSrc2 starts once and fades in over 12 s while one to six live and
// out over 4 s when none does; with none left the Gate goes off. The volume tests are exact and
// every fade ends exactly on its target (fade_step.h).

#include "platform/core/core.h"

namespace fps {

class AudioSource;

class AliveTanksNumber : public Component {
public:
    static constexpr float kLoudVolume = 0.6f;
    static constexpr int kLastTanks = 6;

    int AliveTanks = 0;  // the scene sets it to the number of enemy tanks
    Ref<GameObject> Gate;
    Ref<AudioSource> AudioSrc1;
    Ref<AudioSource> AudioSrc2;
    float lerptime = 0;
    float lerptime2 = 0;
    float lerptime3 = 0;
    float lerptime4 = 0;
    bool DoForOnce = true;
    bool DoForOnce2 = true;

    void fixed_update() override;

    static void reflect(TypeBuilder<AliveTanksNumber>& t);
};

}  // namespace fps
