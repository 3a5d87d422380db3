// The wave fighter's weapon: which category to hold, when a gun counts as spent, and when to
// reload.

#include "app/scripted_player/wave_fight.h"
#include "platform/ui/input.h"

#include <algorithm>

namespace fps::scripted {

namespace {

bool listed(const std::vector<const Category*>& list, const Category* k) {
    return std::find(list.begin(), list.end(), k) != list.end();
}

// A category switch under way ends when its hands are up after the page's delay; a category
// whose hands do not come up within 3 s more is passed over.
void finish_switch(FightState& s, const ZombieGunChangeManager* page, double now) {
    const double since = s.switch_at;
    if (since < 0) return;
    const Category& wanted = *s.switching;
    if (page && now - since >= ZombieGunChangeManager::kSwitchDelay && category_in_hand(*page, wanted)) {
        s.switch_at = -1;
    } else if (now - since > ZombieGunChangeManager::kSwitchDelay + 3) {
        s.unusable.push_back(&wanted);
        s.switch_at = -1;
    }
}

// Spent: no spare rounds, and the magazine empty or the gun refusing its last rounds. A gun
// whose reload never ends (a second reload started on an emptied spare pool) is as good as spent.
bool spent(FightState& s, const HandsInHand& hands, double now) {
    if (hands && hands.has_magazine() && !*hands.can_reload) {
        if (s.stuck_since < 0) s.stuck_since = now;
    } else {
        s.stuck_since = -1;
    }
    const bool stuck = s.stuck_since >= 0 && now - s.stuck_since > 6;
    return hands && hands.has_magazine() && *hands.spare == 0 &&
           (*hands.magazine == 0 || !*hands.bullets_remain || stuck);
}

// Taps the next category that has rounds on the page; with none left, the fight goes shopping
// for ammunition.
std::optional<StepResult> switch_category(StepContext& c, FightState& s, const Field& f,
                                          const ZombieGunChangeManager* page, const Category* current) {
    const Category* next = nullptr;
    for (const Category* k : s.options.categories)
        if (!listed(s.dry, k) && !listed(s.unusable, k) && k != current) {
            next = k;
            break;
        }
    if (!next) {
        if (!page) return StepResult::failed("no weapon in hand and no weapon category page; " + f.report());
        s.shopping = true;
        s.trip.for_ammunition = true;
        s.unusable.clear();
        c.input.release_mouse_button(0);
        return StepResult::running();
    }
    const std::string refused = page ? tap_category(*next) : std::string("no page");
    // A page that cannot be opened now (the first aid hides its button) is tried again later; a
    // category the open page does not offer is passed over.
    if (refused.rfind(kCategoryNotOffered, 0) == 0) {
        s.unusable.push_back(next);
    } else if (!refused.empty()) {
        c.input.release_mouse_button(0);
    } else {
        s.switching = next;
        s.switch_at = c.engine.time();
    }
    c.input.release_mouse_button(0);
    return std::nullopt;
}

// A lull, for a reload: the field clear, or the magazine under half with the nearest enemy far off.
bool reload_when_due(StepContext& c, FightState& s, const Field& f, double now) {
    const HandsInHand& hands = f.hands;
    const bool lull =
        !f.target || (2 * *hands.magazine < *hands.capacity &&
                      flat_distance(f.target->object->position(), f.at) > 2.5f * s.options.keep_distance);
    return s.reload.tap_when_due(c, hands, lull, now);
}

}  // namespace

WeaponCall ready_weapon(StepContext& c, FightState& s, const Field& f) {
    ZombieGunChangeManager* page = s.page.get();
    const double now = c.engine.time();
    finish_switch(s, page, now);
    if (s.switch_at >= 0) return {};

    const HandsInHand& hands = f.hands;
    const Category* current = nullptr;
    if (page)
        for (const Category* k : s.options.categories)
            if (category_in_hand(*page, *k)) current = k;
    const bool dry = spent(s, hands, now);
    if (current && dry && !listed(s.dry, current)) s.dry.push_back(current);
    // No hands at all (the first aid puts the gun away for 10.5 s, the page's own switch) is
    // waited out for a while.
    if (hands)
        s.handless_since = -1;
    else if (s.handless_since < 0)
        s.handless_since = now;
    const bool handless_long = !hands && now - s.handless_since > 12;
    if (!hands && !handless_long) {
        c.input.release_mouse_button(0);
        return {};
    }
    if (!current || !hands || !hands.has_magazine() || dry) return {switch_category(c, s, f, page, current)};
    return {std::nullopt, reload_when_due(c, s, f, now)};
}

}  // namespace fps::scripted
