#pragma once
// A cover point of level five's (and level two's) cover spawners. `Empty` says whether a living
// soldier holds it: each living soldier sent here marks it taken on every physics step and
// frees it on the step it dies, and a spawner makes a soldier for a slot only while one of the
// slot's points is free. The point also remembers the last escort soldier whose collider
// entered its trigger, which nothing reads.

#include "platform/core/core.h"

namespace fps {

class CoverSituationCheck : public Component {
public:
    bool Empty = true;
    Ref<GameObject> inTriggerObj;

    void start() override;
    void on_trigger_enter(Collider& other) override;

    static void reflect(TypeBuilder<CoverSituationCheck>& t);
};

// The cover point on `point`'s object, or null when there is no point or it has none.
CoverSituationCheck* cover_of(const GameObject* point);

}  // namespace fps
