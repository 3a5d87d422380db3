#pragma once
// When a fighter taps R, for every fight step: when the magazine has been empty for a second
// (the gun's own automatic reload goes first), or in a lull while the magazine is not full. A tap
// that started nothing marks the magazine full until a round of it is spent, so a fighter does
// not tap R again and again on a full magazine.

#include "app/scripted_player/scene_probes.h"
#include "app/session_runner.h"

namespace fps::scripted {

struct ReloadTiming {
    double empty_since = -1;  // game time the magazine ran empty
    double reload_at = -1;    // game time R was tapped, -1 when no tap is awaited
    int magazine_at_tap = 0;
    int full_at = -1;  // a magazine R did not add to, -1 once a round of it is spent

    // Taps R when it is due (`lull`: nothing to fire at soon) and `may_tap` (a player cannot
    // press a hidden reload button); true when the gun in hand, which has a magazine, may fire now.
    bool tap_when_due(StepContext& c, const HandsInHand& hands, bool lull, double now, bool may_tap = true);
};

}  // namespace fps::scripted
