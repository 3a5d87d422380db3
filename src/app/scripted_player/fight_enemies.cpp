// What the wave fighter sees: the run's live enemies, which of them the view meets, and where
// the fight stands for a message.

#include "app/scripted_player/step_options.h"
#include "app/scripted_player/wave_fight.h"
#include "platform/physics/physics.h"
#include "zombie/zombie_controller.h"
#include "zombie/zombie_drone_controller.h"
#include "zombie/zombie_waves.h"

#include <fmt/format.h>
#include <algorithm>
#include <cmath>

namespace fps::scripted {

// Builds the list afresh from the director's spawned objects, in their order. Null, dying and
// inactive objects are skipped, and so is one with neither controller. Entries hold plain
// pointers, so a list kept after an enemy is destroyed would dangle.
std::vector<Enemy> live_enemies(const ZombieFirstLevelSceneManager& d) {
    std::vector<Enemy> out;
    for (const Ref<GameObject>& ref : d.spawned_enemies()) {
        GameObject* o = ref.get();
        if (!o || o->is_destroying() || !o->active_in_hierarchy()) continue;
        if (const auto* z = o->get_component<ZombieController>()) {
            if (z->ZombieDied || !z->enabled()) continue;
            GameObject* head = find_descendant(*o, "Head");
            // Without a "Head" the aim falls back to "Body", then to the object itself, so a live
            // zombie is listed whatever its model's parts are called.
            GameObject* body = head ? head : find_descendant(*o, "Body");
            out.push_back({o, aim_point(body ? *body : *o), false});
        } else if (const auto* drone = o->get_component<ZombieDroneController>()) {
            if (drone->DroneHasBeenDestroyed || !drone->enabled()) continue;
            out.push_back({o, aim_point(*o), true});
        }
    }
    return out;
}

// The hit may be a child part, so the controller is looked up through its parents. Unlike
// live_enemies, this ignores whether the controller is enabled.
bool is_live_enemy(const GameObject* hit) {
    if (!hit) return false;
    if (const auto* z = hit->get_component_in_parent<ZombieController>()) return !z->ZombieDied;
    if (const auto* d = hit->get_component_in_parent<ZombieDroneController>())
        return !d->DroneHasBeenDestroyed;
    return false;
}

// Shopping and weapon switching append this text to their failure messages; with no target, a null
// object is passed on.
std::string Field::report() const {
    const ZombieFirstLevelSceneManager& d = director;
    return fmt::format("wave {}: {} of {} kills, {} killed in all; ", d.WaveNumber, d.killedUnitsNumber,
                       wave_kill_target(d.WaveNumber),
                       static_cast<int>(d.KilledZombiesNumber + d.DestroyedDronesNumber)) +
           where_the_fight_stands(at, hands, target ? target->object : nullptr, enemies, "live enemies");
}

}  // namespace fps::scripted
