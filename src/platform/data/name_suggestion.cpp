/*
 * Measures how many single-letter edits separate two names and offers the closest known name
 * through the `suggestion` template.
 */
#include "platform/data/name_suggestion.h"

#include <algorithm>
#include <cctype>
#include <utility>

namespace fps {

size_t edit_distance(std::string_view a, std::string_view b) {
    // Two rows of the Levenshtein table are enough: prev[j] is the cost of turning the letters of
    // `a` handled so far into the first j of `b`.
    std::vector<size_t> prev(b.size() + 1), cur(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j) prev[j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        cur[0] = i;
        for (size_t j = 1; j <= b.size(); ++j) {
            char x = static_cast<char>(std::tolower(static_cast<unsigned char>(a[i - 1])));
            char y = static_cast<char>(std::tolower(static_cast<unsigned char>(b[j - 1])));
            cur[j] = std::min({prev[j] + 1, cur[j - 1] + 1, prev[j - 1] + (x == y ? 0 : 1)});
        }
        std::swap(prev, cur);
    }
    // The swap left the last row in prev. With `a` empty the loop never ran, and this is b.size().
    return prev[b.size()];
}

std::string did_you_mean(std::string_view wrong, const std::vector<std::string>& candidates) {
    return suggestion(wrong, candidates);
}

}  // namespace fps
