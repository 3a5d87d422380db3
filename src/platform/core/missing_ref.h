#pragma once
// Scene references a component needs but the scene left unset. Designers leave fields empty, and
// most of the time the game can go on without the piece: the component skips what depends on it
// and says so in the log, once per component instance and field, so that a reference read every
// frame does not flood the log. A new component (a reloaded scene, a fresh copy) reports again.
//
// Every line reads "<Type on 'path'>: <what is missing>; <what is skipped>", for example
//     BarrelExplosion on 'World/Barrel': Fire is not set; the barrel does not burn
//
// Components report at warning level. The error level is for the few places where the game
// cannot go on without the reference; the caller's text says why.

#include "platform/core/log.h"

#include <string_view>

namespace fps {

class Component;
class GameObject;

// "<owner>: <field> is not set; <skipped>". Returns true when this call wrote the line (the
// first report of this field by this component).
bool report_missing(const Component& owner, std::string_view field, std::string_view skipped,
                    LogLevel level = LogLevel::Warning);

// A reference that is set, to an object without the component the caller needs:
// "<owner>: <field> '<holder path>' has no <component>; <skipped>". Reported once per owner,
// field and component, apart from the field's report_missing.
bool report_missing_component(const Component& owner, std::string_view field, const GameObject& holder,
                              std::string_view component, std::string_view skipped,
                              LogLevel level = LogLevel::Warning);

// A component the owner needs on its own object: "<owner>: no <component> on its object; <skipped>".
// Keyed by the component name.
bool report_missing_component(const Component& owner, std::string_view component, std::string_view skipped,
                              LogLevel level = LogLevel::Warning);

// Something found by a scene lookup rather than a field: "<owner>: <text>", once per owner and
// `key`.
bool report_missing_once(const Component& owner, std::string_view key, std::string_view text,
                         LogLevel level = LogLevel::Warning);

// A reference that was set and whose target has been destroyed since:
// "<owner>: <field> was destroyed; <skipped>". Shares the field's once with report_missing.
bool report_destroyed(const Component& owner, std::string_view field, std::string_view skipped,
                      LogLevel level = LogLevel::Warning);

// The target of `ref` (a Ref or an asset reference), or null after reporting it as not set (or,
// for a Ref, as destroyed).
template <typename R>
auto get_or_report(const Component& owner, const R& ref, std::string_view field, std::string_view skipped)
    -> decltype(ref.get()) {
    if (auto* target = ref.get()) return target;
    if constexpr (requires { ref.was_set(); }) {
        if (ref.was_set()) {
            report_destroyed(owner, field, skipped);
            return nullptr;
        }
    }
    report_missing(owner, field, skipped);
    return nullptr;
}

}  // namespace fps
