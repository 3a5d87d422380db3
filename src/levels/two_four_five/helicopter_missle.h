#pragma once
// The gunship's rocket (see `RocketBody`): its impact shows 3 s, it blasts 10 m around it with an
// impulse reaching 50 m, and it weights and dents the barrels it catches.

#include "levels/two_four_five/vehicle_rocket.h"

namespace fps {

class HelicopterMissle : public RocketBody<HelicopterMissle> {
public:
    static constexpr RocketKind kKind{3, 10, false, true};

    float blast_radius() const { return kKind.fixed_blast_radius; }
    Ref<GameObject>* hit_marker_store() { return nullptr; }

    static void reflect(TypeBuilder<HelicopterMissle>& t);

private:
    friend class RocketBody<HelicopterMissle>;
};

}  // namespace fps
