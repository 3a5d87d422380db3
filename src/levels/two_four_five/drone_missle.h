#pragma once
// The drone's missile (see `RocketBody`): its impact shows 6 s, it blasts `HitRadius` around it
// with an impulse reaching 5 times that, a soldier it catches flashes the HUD hit marker, and a
// barrel is only pushed.

#include "levels/two_four_five/vehicle_rocket.h"

namespace fps {

class DroneMissle : public RocketBody<DroneMissle> {
public:
    static constexpr RocketKind kKind{6, 0, true, false};

    // MissleImpact, MissleMesh, ExplosionPower, Upforce, CanInstantiateMissleImpact,
    // CanDoExplosionForce (RocketBody)
    Ref<GameObject> HitRawImage;  // the HUD hit marker, looked up at each blast
    float HitRadius = 0;

    float blast_radius() const { return HitRadius; }
    Ref<GameObject>* hit_marker_store() { return &HitRawImage; }

    static void reflect(TypeBuilder<DroneMissle>& t);

private:
    friend class RocketBody<DroneMissle>;
};

}  // namespace fps
