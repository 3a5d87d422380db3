#pragma once
// What the zombie-mode benchmarks share: a player kept on their feet by the game's own shield,
// and the test that they are.

#include "platform/core/core.h"
#include "platform/core/find_tagged.h"
#include "progress/end_lose_menu.h"
#include "progress/tags.h"

namespace fps::bench {

// The player's vitals object, or null.
inline EndLoseMenu* player_vitals() {
    return find_tagged<EndLoseMenu>(tags::EndLoseManager);
}

// Gives the player a shield that no crowd wears down within a benchmark: every zombie and drone
// hit lands on it, as the shop's shield would take it, and the overlay stays clear.
inline bool shield_player(EndLoseMenu* vitals) {
    if (!vitals) return false;
    vitals->Max_Player_Shield = 1e9f;
    vitals->Player_Shield = 1e9f;
    return true;
}

// The player is up: no first aid under way and no resume-chance page (a fall without a kit, or the
// end of the run) open.
inline bool player_up(const EndLoseMenu* vitals) {
    if (!vitals || vitals->FirstAidInUse) return false;
    const GameObject* page = vitals->ResumeChancePage.get();
    return !page || !page->active_in_hierarchy();
}

}  // namespace fps::bench
