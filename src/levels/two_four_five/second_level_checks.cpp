// Content checks of level two's drone phase, over a whole built scene: the win needs 24 kills, so
// the soldiers placed for the phase and the budgets of its three spawners must reach 24, and every
// one of them must count towards the director and carry the tag the drone's bullets and missiles
// look for.

#include "levels/two_four_five/fifth_level_enemy_ai.h"
#include "levels/two_four_five/fifth_level_enemy_instantiate_manager.h"
#include "levels/two_four_five/second_level_cinematic.h"
#include "levels/two_four_five/tags.h"
#include "platform/data/content_check.h"

#include <array>

namespace fps {

namespace {

// A soldier the drone can kill and whose death the director counts.
void check_soldier(const FifthLevelEnemyAI& soldier, const GameObject& director, const std::string& where,
                   std::vector<std::string>& problems) {
    if (!soldier.game_object().compare_tag(tags::FifthLevelEnemy))
        problems.push_back(where +
                           ": the drone-phase soldier is not tagged \"FifthLevelEnemy\"; the drone's "
                           "bullets and missiles pass it by");
    if (!soldier.IsSecondLevel || soldier.SecondLevelCinematicManager.get() != &director)
        problems.push_back(where + ": the drone-phase soldier does not count its death towards " +
                           director.name() + " (IsSecondLevel and SecondLevelCinematicManager)");
}

void check_drone_phase(const GameObject& root, const std::string& file, bool is_scene,
                       std::vector<std::string>& problems) {
    if (!is_scene) return;
    for (const SecondLevelCinematic* d : root.get_components_in_children<SecondLevelCinematic>(true)) {
        const GameObject& director = d->game_object();
        int soldiers = 0;
        if (const GameObject* placed = d->Enemy.get())
            for (const FifthLevelEnemyAI* s : placed->get_components_in_children<FifthLevelEnemyAI>(true)) {
                ++soldiers;
                check_soldier(*s, director, file + ": " + s->game_object().name(), problems);
            }
        const std::array<const Ref<GameObject>*, 3> spawners{&d->InstantiateManager, &d->InstantiateManager1,
                                                             &d->InstantiateManager2};
        for (const Ref<GameObject>* ref : spawners) {
            const GameObject* o = ref->get();
            const CoverSpawner* spawner = o ? o->get_component<CoverSpawner>() : nullptr;
            if (!spawner) continue;
            soldiers += std::max(0, spawner->MaxEnemiesCanInstantiate);
            for (const Ref<GameObject>& t : spawner->Soldiers)
                if (const GameObject* templ = t.get())
                    if (const auto* s = templ->get_component<FifthLevelEnemyAI>())
                        check_soldier(*s, director, file + ": " + o->name() + " makes " + templ->name(),
                                      problems);
        }
        if (soldiers < SecondLevelCinematic::kKillsToWin)
            problems.push_back(file + ": " + director.name() + ": the drone phase has " +
                               std::to_string(soldiers) +
                               " soldiers (placed and spawners' budgets); the win needs " +
                               std::to_string(SecondLevelCinematic::kKillsToWin));
    }
}

const bool kSecondLevelChecksAdded = (add_content_check(&check_drone_phase), true);

}  // namespace

}  // namespace fps
