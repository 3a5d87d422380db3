/*
 * Spawns soldiers from three slots and sends each to a free cover point. One loop, Wait4(), polls
 * the slots in order; handle_slot() spawns at most one soldier per slot and poll, then closes the
 * slot until its cooldown() routine ends. The slots share one budget, `MaxEnemiesCanInstantiate`,
 * but have their own templates, places, covers and flags, reached through the table `kSlots`. What
 * differs between the two spawner classes, the soldier's type and the length of the cooldown,
 * comes in through a `Kind`. The content checks at the end use the same table to inspect scene
 * data.
 */
#include "levels/two_four_five/fifth_level_enemy_instantiate_manager.h"

#include "levels/two_four_five/cover_situation_check.h"
#include "levels/two_four_five/fifth_level_enemy.h"
#include "levels/two_four_five/fifth_level_enemy_ai.h"
#include "platform/core/missing_ref.h"
#include "platform/data/content_check.h"

#include <fmt/format.h>

#include <map>

namespace fps {

namespace {

// A slot's own fields, written out in full.
struct Slot {
    // Members are named by pointer to member, so handle_slot(), cooldown() and the checks work on
    // any slot of any spawner without a branch per slot. `name` also serves as the key for reports
    // made once.
    const char* name;
    bool CoverSpawner::*cooldown_over;
    bool CoverSpawner::*in_use;
    std::vector<Ref<GameObject>> CoverSpawner::*covers;
    const char* covers_field;
};

// The position in this table is the slot's index and also selects `Soldiers[i]` and `Places[i]`,
// so the order must not change.
const Slot kSlots[] = {
    {"slot 1", &CoverSpawner::CanInstantiate1, &CoverSpawner::Soldier1RunToCover, &CoverSpawner::Covers,
     "Covers"},
    {"slot 2", &CoverSpawner::CanInstantiate2, &CoverSpawner::Soldier2RunToCover, &CoverSpawner::Covers2,
     "Covers2"},
    {"slot 3", &CoverSpawner::CanInstantiate3, &CoverSpawner::Soldier3RunToCover, &CoverSpawner::Covers3,
     "Covers3"},
};

// Returns false and changes nothing when the copy carries no `Soldier` component; the caller
// reports it.
template <typename Soldier>
bool send_to_cover(GameObject& copy, GameObject& cover) {
    auto* soldier = copy.get_component<Soldier>();
    if (!soldier) return false;
    soldier->TargetDestination = &cover;
    return true;
}

// The cast is unchecked and holds only because `kCoverShooterSpawner`, the one `Kind` with this
// function, is passed on by FifthLevelEnemyInstantiateManager alone. Another spawner class using
// that `Kind` would make it undefined behaviour.
float drawn_between_bounds(const CoverSpawner& spawner) {
    const auto& s = static_cast<const FifthLevelEnemyInstantiateManager&>(spawner);
    return Random::range(s.EnemyRandomInstantiateTime1, s.EnemyRandomInstantiateTime2);
}

// Whole seconds, upper bound excluded: 6, 7 or 8.
float six_to_eight_seconds(const CoverSpawner&) {
    return static_cast<float>(Random::range(6, 9));
}

}  // namespace

// The table of the two spawners' differences.
const CoverSpawner::Kind kCoverShooterSpawner{"FifthLevelEnemyAI", &send_to_cover<FifthLevelEnemyAI>,
                                              &drawn_between_bounds};
const CoverSpawner::Kind kHuntingSoldierSpawner{"FifthLevelEnemy", &send_to_cover<FifthLevelEnemy>,
                                                &six_to_eight_seconds};

void CoverSpawner::start() {
    // All three slots begin with their cooldown over, so each may spawn at the very first poll.
    CanInstantiate1 = CanInstantiate2 = CanInstantiate3 = true;
    start_routine(Wait4());
}

Routine CoverSpawner::Wait4() {
    for (;;) {
        co_await wait_seconds(kPollPeriod);
        // The order decides who gets the last of the budget: with one soldier left and all slots
        // ready, slot 1 spawns and the other two find 0.
        for (int slot = 0; slot < 3; ++slot) handle_slot(slot);
    }
}

void CoverSpawner::handle_slot(int index) {
    const Slot& slot = kSlots[index];
    if (!(this->*slot.cooldown_over) || MaxEnemiesCanInstantiate <= 0 || !(this->*slot.in_use)) return;
    const std::vector<Ref<GameObject>>& covers = this->*slot.covers;
    // An entry without a CoverSituationCheck counts as taken, so it never attracts a soldier.
    const auto free = [](const Ref<GameObject>& c) {
        const CoverSituationCheck* point = cover_of(c.get());
        return point && point->Empty;
    };
    // Tested before anything is spawned, so a slot whose covers are all taken uses up neither
    // budget nor cooldown and is looked at again on the next poll.
    if (std::none_of(covers.begin(), covers.end(), free)) return;

    const size_t i = static_cast<size_t>(index);
    GameObject* soldier = i < Soldiers.size() ? Soldiers[i].get() : nullptr;
    GameObject* place = i < Places.size() ? Places[i].get() : nullptr;
    if (!soldier || !place) {
        // Budget and cooldown are untouched on this path, so the slot comes back here at later
        // polls; reporting once keeps the message from repeating.
        report_missing_once(*this, slot.name,
                            fmt::format("the {} in use has no soldier template or spawn place (Soldiers[{}], "
                                        "Places[{}]); it spawns nobody",
                                        slot.name, i, i));
        return;
    }
    GameObject* copy = instantiate(soldier, place->position(), place->rotation());
    if (!copy) return;
    copy->set_active(true);
    // Charged only after a copy really exists.
    MaxEnemiesCanInstantiate -= 1;
    // Each free point overwrites the one before, so the last free one in the list wins: with A
    // free, B taken and C free the soldier runs to C. The point is not marked here; the soldier
    // does that itself in its physics step.
    for (const Ref<GameObject>& c : covers) {
        if (!free(c)) continue;
        if (!kind_.send_to_cover(*copy, *c.get()))
            report_missing_once(*this, slot.name,
                                fmt::format("the {} template has no {}; its copies run to no cover",
                                            slot.name, kind_.soldier));
    }
    // Closed before the routine starts; cooldown() opens it again.
    this->*slot.cooldown_over = false;
    start_routine(cooldown(index));
}

// The length is drawn when the routine starts, so each spawn gets a fresh one.
Routine CoverSpawner::cooldown(int slot) {
    const float seconds = kind_.cooldown(*this);
    co_await wait_seconds(seconds);
    this->*kSlots[slot].cooldown_over = true;
}

// These three names count from one and the index from zero: wait() is for slot 1, index 0.
Routine CoverSpawner::wait() {
    return cooldown(0);
}
Routine CoverSpawner::wait2() {
    return cooldown(1);
}
Routine CoverSpawner::wait3() {
    return cooldown(2);
}

// Points come in slot order with unset entries left out; a point listed twice appears twice.
std::vector<const GameObject*> CoverSpawner::cover_points() const {
    std::vector<const GameObject*> out;
    for (const Slot& slot : kSlots)
        for (const Ref<GameObject>& c : this->*slot.covers)
            if (c) out.push_back(c.get());
    return out;
}

// Choosing this `Kind` here is what makes the cast in drawn_between_bounds() valid.
FifthLevelEnemyInstantiateManager::FifthLevelEnemyInstantiateManager() : CoverSpawner(kCoverShooterSpawner) {}

void FifthLevelEnemyInstantiateManager::reflect(TypeBuilder<FifthLevelEnemyInstantiateManager>& t) {
    reflect_slots(t);
    FPS_FIELD(t, EnemyRandomInstantiateTime1);
    FPS_FIELD(t, EnemyRandomInstantiateTime2);
}
FPS_REGISTER_COMPONENT(FifthLevelEnemyInstantiateManager)

FifthLevelEnemyInstantiateManager2::FifthLevelEnemyInstantiateManager2()
    : CoverSpawner(kHuntingSoldierSpawner) {}

void FifthLevelEnemyInstantiateManager2::reflect(TypeBuilder<FifthLevelEnemyInstantiateManager2>& t) {
    reflect_slots(t);
}
FPS_REGISTER_COMPONENT(FifthLevelEnemyInstantiateManager2)

// ---- content checks ---------------------------------------------------------------------------------

namespace {

// Walks up from the object and stops short of the root, whose name is left out: root/Yard/Spawner
// gives "Yard/Spawner".
std::string path_below(const GameObject& o, const GameObject& root) {
    std::string path = o.name();
    for (const GameObject* p = o.parent(); p && p != &root; p = p->parent()) path = p->name() + "/" + path;
    return path;
}

// Two slots (of one spawner or of two) that list the same cover point can both send a soldier
// there in one poll, before either soldier has marked it taken.
void check_cover_points_listed_once(const GameObject& root, const std::string& file, bool,
                                    std::vector<std::string>& problems) {
    std::map<const GameObject*, std::string> first_lister;
    for (const CoverSpawner* spawner : root.get_components_in_children<CoverSpawner>(true)) {
        const std::string here = path_below(spawner->game_object(), root) + ": " + spawner->type_name();
        for (const Slot& slot : kSlots)
            for (const Ref<GameObject>& c : spawner->*slot.covers) {
                if (!c) continue;
                const std::string lister = here + "." + slot.covers_field;
                // emplace keeps the entry already there, so each repeat is reported against the
                // first lister: a point listed three times gives two problems, both naming the
                // same first field.
                auto [it, fresh] = first_lister.emplace(c.get(), lister);
                if (!fresh)
                    problems.push_back(file + ": " + lister + ": cover point '" + path_below(*c.get(), root) +
                                       "' is listed twice (first by " + it->second +
                                       "); two soldiers could be sent to it in one poll");
            }
    }
}

// A cover shooter placed in a scene must name at least one target: the start's draw picks one,
// and with none the soldier never fires. A prefab checked on its own leaves the list to its
// instances, since the targets are objects of the scene.
void check_fire_targets(const GameObject& root, const std::string& file, bool is_scene,
                        std::vector<std::string>& problems) {
    if (!is_scene) return;
    for (const FifthLevelEnemyAI* s : root.get_components_in_children<FifthLevelEnemyAI>(true)) {
        bool unset = s->FireTarget.empty();
        // One unset entry is enough to fail, because the draw in start() could land on it even
        // when the others are set.
        for (const Ref<GameObject>& target : s->FireTarget) unset = unset || !target;
        if (unset)
            problems.push_back(
                file + ": " + path_below(s->game_object(), root) +
                ": FifthLevelEnemyAI.FireTarget: must name at least one target, every one set");
    }
}

// Initialising this constant registers both checks: the comma operator runs the two calls in order
// and then yields true.
const bool kSpawnerChecksAdded =
    (add_content_check(&check_cover_points_listed_once), add_content_check(&check_fire_targets), true);

}  // namespace

}  // namespace fps
