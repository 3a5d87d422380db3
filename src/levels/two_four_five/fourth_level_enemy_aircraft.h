#pragma once
// One of level four's jets. It takes Su27_Health launcher hits (2): the first makes it trail
// smoke, the second explodes it at once and sets it burning 1.2 s later (scaled time); the
// director notices the fall from Su27_Health. Every hit, a later one too, counts down, flashes
// the hit marker (tag "HitRawImage") and plays the hit sound. The flight itself is scene
// animation (a dolly cart on the jet's object).
//
// A hit is a trigger contact of the jet's own collider (tagged "SU27") with a collider tagged
// "GrenadeLuncherBullet".

#include "platform/core/core.h"

namespace fps {

class AudioSource;

class FourthLevelEnemyAircraft : public Component {
public:
    static constexpr float kBurnDelay = 1.2f;

    int Su27_Health = 2;
    Ref<GameObject> Explosion1;
    Ref<GameObject> Explosion2;
    Ref<GameObject> Smoke;
    Ref<GameObject> Fire;
    Ref<GameObject> HitRawImage;
    Ref<AudioSource> AudioSrc;

    void update() override;
    void on_trigger_enter(Collider& other) override;

    static void reflect(TypeBuilder<FourthLevelEnemyAircraft>& t);

private:
    Routine burn_after_explosion();

    bool exploded_ = false;  // Explosion1 is on: the fall has been seen
    bool burning_ = false;   // Explosion2 and Fire are on, the smoke is off for good
};

}  // namespace fps
