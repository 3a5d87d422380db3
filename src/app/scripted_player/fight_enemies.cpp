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

std::vector<Enemy> live_enemies(const ZombieFirstLevelSceneManager& d) {
    std::vector<Enemy> out;
    for (const Ref<GameObject>& ref : d.spawned_enemies()) {
        GameObject* o = ref.get();
        if (!o || o->is_destroying() || !o->active_in_hierarchy()) continue;
        if (const auto* z = o->get_component<ZombieController>()) {
            if (z->ZombieDied || !z->enabled()) continue;
            GameObject* head = find_descendant(*o, "Head");
            GameObject* body = head ? head : find_descendant(*o, "Body");
            out.push_back({o, aim_point(body ? *body : *o), false});
        } else if (const auto* drone = o->get_component<ZombieDroneController>()) {
            if (drone->DroneHasBeenDestroyed || !drone->enabled()) continue;
            out.push_back({o, aim_point(*o), true});
        }
    }
    return out;
}

bool sees(Vec3 eye, const Enemy& e) {
    const Vec3 to = e.aim - eye;
    const float length = glm::length(to);
    if (length < 1e-3f) return true;
    const std::optional<RaycastHit> hit = Physics::raycast(eye, to / length, length + 1);
    return hit && is_or_under(hit->game_object, e.object);
}

const Enemy* nearest_in_sight(const std::vector<Enemy>& enemies, Vec3 eye) {
    std::vector<const Enemy*> by_distance;
    for (const Enemy& e : enemies) by_distance.push_back(&e);
    std::stable_sort(by_distance.begin(), by_distance.end(), [&](const Enemy* a, const Enemy* b) {
        return glm::length(a->aim - eye) < glm::length(b->aim - eye);
    });
    for (const Enemy* e : by_distance)
        if (sees(eye, *e)) return e;
    return by_distance.empty() ? nullptr : by_distance.front();
}

bool is_live_enemy(const GameObject* hit) {
    if (!hit) return false;
    if (const auto* z = hit->get_component_in_parent<ZombieController>()) return !z->ZombieDied;
    if (const auto* d = hit->get_component_in_parent<ZombieDroneController>())
        return !d->DroneHasBeenDestroyed;
    return false;
}

float flat_distance(Vec3 a, Vec3 b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

std::string Field::report() const {
    const ZombieFirstLevelSceneManager& d = director;
    const GameObject* aimed = target ? target->object : nullptr;
    std::string text = fmt::format("wave {}: {} of {} kills, {} killed in all; player at {}, {}; target ",
                                   d.WaveNumber, d.killedUnitsNumber, wave_kill_target(d.WaveNumber),
                                   static_cast<int>(d.KilledZombiesNumber + d.DestroyedDronesNumber),
                                   where_is(at), gun_state(hands));
    text += aimed ? fmt::format("{} at {}", name_of(aimed), where_is(aimed->position())) : "none";
    text += fmt::format("; {} live enemies", enemies.size());
    constexpr size_t kListed = 24;
    for (size_t i = 0; i < enemies.size() && i < kListed; ++i)
        text += fmt::format("{} {} at {}", i == 0 ? ":" : ",", name_of(enemies[i].object),
                            where_is(enemies[i].object->position()));
    if (enemies.size() > kListed) text += fmt::format(" and {} more", enemies.size() - kListed);
    return text;
}

}  // namespace fps::scripted
