/*
 * Runs two independent slots, each guarded by its own flag. An update that finds the flag set
 * calls spawn, which clears it, and starts Rest, which sets it again after the wait.
 */
#include "levels/two_four_five/tank_level_instantiate.h"

#include "platform/core/missing_ref.h"

namespace fps {

void TankLevelInstantiate::awake() {
    // Overrides the flags saved in the scene, so both slots are free at the first update.
    CanInstantiate1 = true;
    CanInstantiate2 = true;
}

void TankLevelInstantiate::update() {
    if (CanInstantiate1) {
        spawn(Soldier1, Place1, "Soldier1", CanInstantiate1);
        start_routine(Rest(1));
    }
    if (CanInstantiate2) {
        spawn(Soldier2, Place2, "Soldier2", CanInstantiate2);
        start_routine(Rest(2));
    }
}

void TankLevelInstantiate::spawn(const Ref<GameObject>& soldier, const Ref<GameObject>& place,
                                 const char* field, bool& free) {
    // Cleared before the checks, so a slot with a missing template or place rests too instead of
    // trying again every frame.
    free = false;
    GameObject* at = place.get();
    if (!soldier || !at) {
        report_missing_once(*this, field, "its template or place is not set; that slot sends nobody");
        return;
    }
    instantiate(soldier.get(), at->position(), at->rotation());
}

Routine TankLevelInstantiate::Rest(int slot) {
    // The upper bound is left out: 6, 7, 8 or 9 s, drawn separately for each slot.
    co_await wait_seconds(static_cast<float>(Random::range(6, 10)));
    (slot == 1 ? CanInstantiate1 : CanInstantiate2) = true;
}

void TankLevelInstantiate::reflect(TypeBuilder<TankLevelInstantiate>& t) {
    FPS_FIELD(t, Place1);
    FPS_FIELD(t, Place2);
    FPS_FIELD(t, Place3);
    FPS_FIELD(t, Soldier1);
    FPS_FIELD(t, Soldier2);
    FPS_FIELD(t, CanInstantiate1);
    FPS_FIELD(t, CanInstantiate2);
    FPS_FIELD(t, CanInstantiate3);
}
FPS_REGISTER_COMPONENT(TankLevelInstantiate)

}  // namespace fps
