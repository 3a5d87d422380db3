#pragma once
// The story fight (`fight`, story_fight.cpp) and the targets it knows (living_targets.cpp): the
// soldiers of the story levels, each alive by its own component.

#include "app/scripted_player/scene_probes.h"

#include <optional>

namespace fps::scripted {

// The living target `o` belongs to: the object of the soldier component found on `o` or above
// it, while that component reads alive; none for a dead one. `known` says whether a component of
// the table was found at all.
GameObject* living_target_of(const GameObject& o, bool& known);

}  // namespace fps::scripted
