#pragma once
// Scene lookups by tag that a component depends on. The game finds some objects by their tag
// rather than through a scene field (the player-vitals object, the wave director); when the scene
// has no such object the component skips what needs it and says so, once, through the same
// report as a missing field (core/missing_ref.h):
//
//     EndLoseMenu* vitals = find_tagged<EndLoseMenu>(tags::EndLoseManager, *this, "the hit deals no damage");
//
// logs, the first time only,
//
//     ZombieController on 'Zombie': no active object tagged "EndLoseManager" with an EndLoseMenu; the hit
//     deals no damage
//
// A component type that looks a tag up declares it where it registers (`t.looks_up_tag(...)`), so
// that `fpsgame scenes` can name a scene that lacks the tagged object.

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"

#include <string_view>
#include <typeinfo>

namespace fps {

class Component;

// "<reporter>: no active object tagged "<tag>" with a <component>; <skipped>", once per reporter
// and tag. Returns true when this call wrote the line.
bool report_missing_tagged(const Component& reporter, std::string_view tag, const std::type_info& component,
                           std::string_view skipped, LogLevel level = LogLevel::Warning);

// T on the first active object of the active scene tagged `tag`, or null (no such object, or the
// object has no T). Silent: for lookups whose absence is an ordinary case.
template <typename T>
T* find_tagged(std::string_view tag) {
    GameObject* holder = find_with_tag(tag);
    return holder ? holder->get_component<T>() : nullptr;
}

// The same, reporting a miss once per reporter and tag.
template <typename T>
T* find_tagged(std::string_view tag, const Component& reporter, std::string_view skipped,
               LogLevel level = LogLevel::Warning) {
    T* found = find_tagged<T>(tag);
    if (!found) report_missing_tagged(reporter, tag, typeid(T), skipped, level);
    return found;
}

}  // namespace fps
