/*
 * Passes a soldier's death on to the escort director's `DeadEnemies`, which its physics step
 * compares with the kill thresholds.
 */
#include "levels/two_four_five/escort_kill_count.h"

#include "levels/two_four_five/drone_cinematic_manager.h"
#include "platform/core/missing_ref.h"

namespace fps {

bool count_escort_death(const Component& soldier, GameObject* escort) {
    if (!escort) {
        report_missing(soldier, "DroneManagerCinematic", "the escort's kill count misses this death");
        return false;
    }
    // An inactive escort counts nothing, and false tells the caller so.
    if (!escort->active_in_hierarchy()) return false;
    if (auto* director = escort->get_component<DroneCinematicManager>())
        director->DeadEnemies += 1;
    else
        report_missing_component(soldier, "DroneManagerCinematic", *escort, "DroneCinematicManager",
                                 "the escort's kill count misses this death");
    // True means the escort was active, even if its director component was missing and only a
    // report was made.
    return true;
}

}  // namespace fps
