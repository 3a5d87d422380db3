// Content checks of level two's tank battle, over a whole built scene.

#include "levels/two_four_five/alive_tanks_number.h"
#include "levels/two_four_five/enemy_tank_controller.h"
#include "levels/two_four_five/rpg_trigger.h"
#include "levels/two_four_five/rpg_trigger2.h"
#include "levels/two_four_five/tags.h"
#include "levels/two_four_five/tank_level_rpg_zan.h"
#include "platform/data/content_check.h"

namespace fps {

namespace {

std::string path_below(const GameObject& o, const GameObject& root) {
    std::string path = o.name();
    for (const GameObject* p = o.parent(); p && p != &root; p = p->parent()) path = p->name() + "/" + path;
    return path;
}

// The count starts at the number of enemy tanks of the scene: one more never reaches 0 and the
// gate stays shut; one fewer opens it with a tank still alive. A prefab leaves it to its scene.
void check_alive_tanks(const GameObject& root, const std::string& file, bool is_scene,
                       std::vector<std::string>& problems) {
    if (!is_scene) return;
    const auto counters = root.get_components_in_children<AliveTanksNumber>(true);
    if (counters.empty()) return;
    const auto tanks = root.get_components_in_children<EnemyTankController>(true).size();
    for (const AliveTanksNumber* counter : counters)
        if (static_cast<size_t>(counter->AliveTanks) != tanks || counter->AliveTanks < 0)
            problems.push_back(file + ": " + path_below(counter->game_object(), root) +
                               ": AliveTanksNumber.AliveTanks: is " + std::to_string(counter->AliveTanks) +
                               " but the scene has " + std::to_string(tanks) + " enemy tanks");
}

// A rocket soldier's zone kills the first object with its tag: the tag must sit on exactly one
// rocket soldier, or the zone kills another one (or an object that is none).
void check_zone_tag(const GameObject& root, const std::string& file, const char* zone, const char* tag,
                    std::vector<std::string>& problems) {
    int soldiers = 0;
    for (const TankLevelRPGZan* s : root.get_components_in_children<TankLevelRPGZan>(true)) {
        if (s->game_object().compare_tag(tag)) ++soldiers;
    }
    if (soldiers == 1) return;
    problems.push_back(
        file + ": " + zone + ": the tag \"" + tag + "\" is on " + std::to_string(soldiers) +
        " rocket soldiers (TankLevelRPGZan); its zone kills the first, so it must be on exactly "
        "one");
}

void check_rocket_zones(const GameObject& root, const std::string& file, bool is_scene,
                        std::vector<std::string>& problems) {
    if (!is_scene) return;
    if (!root.get_components_in_children<RPGTrigger>(true).empty())
        check_zone_tag(root, file, "RPGTrigger", tags::RPGzan, problems);
    if (!root.get_components_in_children<RPGTrigger2>(true).empty())
        check_zone_tag(root, file, "RPGTrigger2", tags::RPGzan2, problems);
}

const bool kTankBattleChecksAdded =
    (add_content_check(&check_alive_tanks), add_content_check(&check_rocket_zones), true);

}  // namespace

}  // namespace fps
