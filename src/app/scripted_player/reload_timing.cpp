/*
 * Keeps track of one magazine between calls: when it ran empty, whether a tap of R still awaits
 * its outcome, and whether that tap added rounds. It dereferences the magazine at once, so
 * has_magazine() must hold before the call.
 */
#include "app/scripted_player/reload_timing.h"

#include "platform/ui/input.h"

namespace fps::scripted {

bool ReloadTiming::tap_when_due(StepContext& c, const HandsInHand& hands, bool lull, double now,
                                bool may_tap) {
    bool ready = *hands.magazine > 0 && *hands.bullets_remain;
    if (*hands.magazine < full_at) full_at = -1;
    // An emptied magazine is left to the gun's own automatic reload first.
    if (*hands.magazine > 0)
        empty_since = -1;
    else if (empty_since < 0)
        empty_since = now;
    const bool waited_empty = *hands.magazine == 0 && now - empty_since > 1;
    const bool wants = waited_empty || (*hands.magazine > 0 && lull && full_at < 0);
    const double tapped = reload_at;
    if (tapped >= 0 && now - tapped > 0.3 && *hands.can_reload) {
        // A tap at 12 rounds that still reads 12 afterwards sets full_at to 12; the next shot
        // leaves 11, which clears it.
        if (*hands.magazine == magazine_at_tap) full_at = *hands.magazine;
        reload_at = -1;
    } else if (tapped < 0 && wants && may_tap && *hands.spare > 0 && *hands.can_reload) {
        c.input.tap_key("R");
        reload_at = now;
        magazine_at_tap = *hands.magazine;
    }
    if (!*hands.can_reload) ready = false;
    return ready;
}

}  // namespace fps::scripted
