// Fuzz target for the reader of prefs.json: any input must be rejected cleanly or read into a
// store that writes back to a file which reads into the very same store.

#include "platform/services/prefs.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace {

// Stricter than the variant's own equality for floats, and the kind is compared first, so an
// integer that came back as a float counts as a change.
bool same(const fps::PrefValue& a, const fps::PrefValue& b) {
    if (a.index() != b.index()) return false;
    if (const float* x = std::get_if<float>(&a)) {
        float y = std::get<float>(b);
        // NaN never equals itself, so any NaN is accepted for another.
        if (std::isnan(*x)) return std::isnan(y);
        // Comparing bytes tells 0 from -0, which == would not.
        return std::memcmp(x, &y, sizeof y) == 0;
    }
    return a == b;
}

// Aborting is what makes the fuzzer record the input as a failure.
[[noreturn]] void fail(const char* what, const std::string& detail) {
    std::fprintf(stderr, "fuzz_prefs: %s: %s\n", what, detail.c_str());
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    fps::PrefsParseResult first = fps::parse_prefs_text(text);
    if (!first.ok) {
        if (first.error.empty()) fail("rejected without a reason", std::string(text));
        // A refusal must be complete: no values and no dropped entries may come with it.
        if (!first.values.empty() || !first.dropped.empty()) fail("rejected but kept values", first.error);
        return 0;
    }
    for (const std::string& d : first.dropped)
        if (d.rfind("values.", 0) != 0) fail("a dropped value without its key", d);
    std::string written = fps::serialize_prefs(first.values);
    fps::PrefsParseResult second = fps::parse_prefs_text(written);
    if (!second.ok) fail("own output unreadable", second.error);
    if (second.values.size() != first.values.size()) fail("size changed on the round trip", written);
    // The sizes were checked above, so b cannot run past its end while only a is tested.
    for (auto a = first.values.begin(), b = second.values.begin(); a != first.values.end(); ++a, ++b)
        if (a->first != b->first || !same(a->second, b->second))
            fail("value changed on the round trip", a->first);
    // The second text must match byte for byte, which also catches changes in order or number
    // format.
    if (fps::serialize_prefs(second.values) != written) fail("writing is not stable", written);
    return 0;
}
