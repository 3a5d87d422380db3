#include "platform/core/missing_ref.h"

#include "platform/core/component.h"
#include "platform/core/game_object.h"

#include <fmt/format.h>
#include <set>
#include <string>
#include <utility>

namespace fps {

namespace {

// What has been reported, by the reporting component's creation number and the key. Creation
// numbers are never reused, so a new component (a reloaded scene, a fresh copy) reports afresh.
// Entries stay for the process: there is one per content error, not per frame.
std::set<std::pair<uint64_t, std::string>, std::less<>>& reported() {
    static std::set<std::pair<uint64_t, std::string>, std::less<>> keys;
    return keys;
}

bool report(const Component& owner, std::string_view key, LogLevel level, const std::string& text) {
    if (!reported().emplace(owner.creation_number(), std::string(key)).second) return false;
    log_write(level, owner.describe() + ": " + text);
    return true;
}

}  // namespace

bool report_missing(const Component& owner, std::string_view field, std::string_view skipped,
                    LogLevel level) {
    return report(owner, field, level, fmt::format("{} is not set; {}", field, skipped));
}

bool report_destroyed(const Component& owner, std::string_view field, std::string_view skipped,
                      LogLevel level) {
    return report(owner, field, level, fmt::format("{} was destroyed; {}", field, skipped));
}

bool report_missing_component(const Component& owner, std::string_view field, const GameObject& holder,
                              std::string_view component, std::string_view skipped, LogLevel level) {
    return report(owner, fmt::format("{}:{}", field, component), level,
                  fmt::format("{} '{}' has no {}; {}", field, holder.path(), component, skipped));
}

bool report_missing_component(const Component& owner, std::string_view component, std::string_view skipped,
                              LogLevel level) {
    return report(owner, component, level, fmt::format("no {} on its object; {}", component, skipped));
}

bool report_missing_once(const Component& owner, std::string_view key, std::string_view text,
                         LogLevel level) {
    return report(owner, key, level, std::string(text));
}

}  // namespace fps
