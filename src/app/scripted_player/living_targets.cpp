// Which targets of a story fight are alive, one row per kind of soldier, each read from the
// soldier's own component. A new kind of enemy (the cover shooters, level two's infantry, the
// sniper version's enemies) adds a row.

#include "app/scripted_player/story_fight.h"

#include "combat/first_level_new_enemy_static.h"
#include "combat/view_cone_soldier.h"
#include "levels/two_four_five/fifth_level_enemy.h"
#include "levels/two_four_five/fifth_level_enemy_ai.h"
#include "levels/two_four_five/tank_level_soldier_enemy.h"

namespace fps::scripted {

namespace {

// The owner of `o` by the component T, and whether it is alive; nullopt when `o` has no T.
template <typename T, bool (*Alive)(const T&)>
std::optional<std::pair<GameObject*, bool>> row(const GameObject& o) {
    if (T* t = o.get_component_in_parent<T>()) return std::make_pair(&t->game_object(), Alive(*t));
    return std::nullopt;
}

// Levels one and three's view-cone soldiers (the general too); the health falls to 0 at the fatal
// hit, the death follows at the next physics step.
bool view_cone_alive(const ViewConeSoldier& s) {
    return s.EnemyHealth > 0;
}
// Level one's static soldiers.
bool static_alive(const FirstLevelNewEnemyStatic& s) {
    return s.EnemyHealth > 0 && !s.is_Dead;
}
// Level five's soldier on foot.
bool fifth_level_alive(const FifthLevelEnemy& s) {
    return s.EnemyHealth > 0;
}

// Level five's cover shooters (the ride's and the escort's).
bool cover_shooter_alive(const FifthLevelEnemyAI& s) {
    return s.EnemyHealth > 0;
}

// Level two's rifle soldier of the tank battle, until its last machine-gun hit.
bool tank_battle_alive(const TankLevelSoldierEnemy& s) {
    return s.Joon > 0;
}

using Row = std::optional<std::pair<GameObject*, bool>> (*)(const GameObject&);
constexpr Row kRows[] = {
    row<ViewConeSoldier, view_cone_alive>,         row<FirstLevelNewEnemyStatic, static_alive>,
    row<FifthLevelEnemy, fifth_level_alive>,       row<FifthLevelEnemyAI, cover_shooter_alive>,
    row<TankLevelSoldierEnemy, tank_battle_alive>,
};

}  // namespace

GameObject* living_target_of(const GameObject& o, bool& known) {
    known = false;
    for (Row r : kRows)
        if (auto owner = r(o)) {
            known = true;
            return owner->second ? owner->first : nullptr;
        }
    return nullptr;
}

}  // namespace fps::scripted
