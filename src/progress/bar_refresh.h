#pragma once
// The health and heat bars of the levels are redrawn by a repeating call by name on the bar's
// owner ("Calu_Health", "Calu_Friend_Health", "Calu_GunHeat"), started by whatever lowers the
// value: first 0.1 s later, then every 0.1 s of game time, for the rest of the owner's life.

#include "platform/core/core.h"

#include <string_view>

namespace fps {

inline constexpr float kBarRefreshPeriod = 0.1f;

// Starts `method` repeating on `owner` unless it already repeats there: a second hit starts no
// second refresh, so the bar is redrawn every 0.1 s however often the value falls.
void start_bar_refresh(Component& owner, std::string_view method);

}  // namespace fps
