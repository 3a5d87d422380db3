/*
 * Words the log line for a failed tag lookup from the wanted component's type name and hands it to
 * report_missing_once, whose result goes straight back to the caller.
 */
#include "platform/core/find_tagged.h"

#include "platform/core/missing_ref.h"
#include "platform/core/reflection.h"

#include <fmt/format.h>
#include <string>
#include <typeindex>

namespace fps {

bool report_missing_tagged(const Component& reporter, std::string_view tag, const std::type_info& component,
                           std::string_view skipped, LogLevel level) {
    const std::string name = component_type_name(std::type_index(component));
    // Only a capital vowel counts: EndLoseMenu gets "an", an empty name "a".
    const bool vowel =
        !name.empty() && std::string_view("AEIOU").find(name.front()) != std::string_view::npos;
    return report_missing_once(
        reporter, tag,
        fmt::format("no active object tagged \"{}\" with {} {}; {}", tag, vowel ? "an" : "a", name, skipped),
        level);
}

}  // namespace fps
