// The step table: every scripted-player step kind and its handler, registered with the session
// runner when the program starts.

#include "app/scripted_player.h"
#include "app/scripted_player/steps.h"

#include <map>
#include <string>
#include <vector>

namespace fps {

namespace {

const std::map<std::string, StepHandler, std::less<>>& steps() {
    using namespace scripted;
    // Built on the first call, so the table is ready even when that call comes during static
    // initialization. std::less<> lets find() take a string_view without making a string.
    static const std::map<std::string, StepHandler, std::less<>> s = {
        {"aim_at", aim_at},     {"fire", fire},
        {"reload", reload},     {"aim", aim},
        {"crouch", crouch},     {"sprint", sprint},
        {"look", look},         {"swap_weapon", swap_weapon},
        {"walk_to", walk_to},   {"pick_weapon", pick_weapon},
        {"man_post", man_post}, {"throw_grenade", throw_grenade},
        {"stab", stab},         {"fight_waves", fight_waves},
        {"fight", fight},       {"drive_to", drive_to},
        {"follow", follow},
    };
    return s;
}

// The options of the steps that take an object; the script reader refuses any other.
const std::map<std::string, std::vector<std::string>>& step_options() {
    // An empty list means the step takes no options in its object. "timeout" is absent because it
    // is read from the step itself, not from this nested object. A handler that starts reading a
    // new option needs its key added here.
    static const std::map<std::string, std::vector<std::string>> o = {
        {"aim_at", {"object", "tag", "child", "lead"}},
        {"walk_to", {"point", "object", "tag", "child", "within"}},
        {"look", {"yaw", "pitch"}},
        {"fire", {"shots", "seconds", "until_empty"}},
        {"aim", {}},
        {"crouch", {}},
        {"fight_waves", {"through", "until", "wave_seconds", "keep_distance", "roam", "categories", "lives"}},
        {"fight", {"tags", "until", "move"}},
        {"drive_to", {"point", "object", "tag", "child", "within"}},
        {"follow", {"object", "tag", "child", "near", "far", "until"}},
    };
    return o;
}

// Initializing this constant is what runs the registration, before main() in the usual case; its
// value is never read, hence maybe_unused.
[[maybe_unused]] const bool registered = [] {
    for (const auto& [kind, handler] : steps()) register_session_step(kind, handler);
    for (const auto& [kind, keys] : step_options()) session_step_option_keys()[kind] = keys;
    return true;
}();

}  // namespace

StepHandler scripted_player_step(std::string_view kind) {
    auto it = steps().find(kind);
    // An unknown kind gives an empty handler, so test the result before calling it.
    return it == steps().end() ? StepHandler() : it->second;
}

}  // namespace fps
