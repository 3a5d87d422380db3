/*
 * Schedules a repeating call by name unless that call already repeats.
 */
#include "progress/bar_refresh.h"

namespace fps {

void start_bar_refresh(Component& owner, std::string_view method) {
    if (!owner.is_invoking(method)) owner.invoke_repeating(method, kBarRefreshPeriod, kBarRefreshPeriod);
}

}  // namespace fps
