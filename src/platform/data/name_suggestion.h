#pragma once
// Suggestions for a misspelt name: the file readers and the button bindings offer the closest
// known name when a file names one that does not exist.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace fps {

// Typing errors between a and b (insertions, deletions, substitutions), ignoring case.
size_t edit_distance(std::string_view a, std::string_view b);

// " (did you mean "X"?)" for the closest candidate within a few typing errors.
template <typename Names>
std::string suggestion(std::string_view wrong, const Names& names) {
    if (wrong.size() > 64) return "";
    std::string best;
    size_t best_d = 3;
    for (const auto& n : names) {
        std::string_view name(n);
        if (name.size() > 64) continue;
        size_t d = edit_distance(wrong, name);
        if (d < best_d) {
            best_d = d;
            best = std::string(name);
        }
    }
    return best.empty() ? "" : " (did you mean \"" + best + "\"?)";
}

// " (did you mean "X"?)" for the candidate closest to `wrong` within a few typing errors, or "".
std::string did_you_mean(std::string_view wrong, const std::vector<std::string>& candidates);

}  // namespace fps
