// Fuzz target for the settings reader. Each input is read twice: as the user's settings.json
// over the shipped settings, and as the base file itself. Neither may crash; every setting keeps
// the type the base gives it, no whole number wraps, no number is infinite, and a secret given
// in the environment never reaches the log.

#include "platform/core/log.h"
#include "platform/data/text_file.h"
#include "platform/services/settings.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

using fps::Settings;
using fps::SettingsTexts;

constexpr const char* kCanary = "fuzzcanaryappkeyvalue";

[[noreturn]] void fail(const char* what, const std::string& detail) {
    std::fprintf(stderr, "fuzz_settings: %s: %s\n", what, detail.c_str());
    std::abort();
}

const std::string& shipped_base() {
    static const std::string text = [] {
        fps::TextFileError error;
        auto t = fps::read_text_file(std::string(FPS_SOURCE_DIR) + "/assets/settings.json",
                                     fps::kDataFileMaxBytes, error);
        if (!t) fail("cannot read the shipped settings", error.message);
        return *t;
    }();
    return text;
}

// A setting's type as the typed getters see it; each gives its fallback for another type.
char kind(const Settings& s, const std::string& key) {
    if (s.flag(key, false) == s.flag(key, true)) return 'F';
    if (!(s.integer(key, 1) == 1 && s.integer(key, 2) == 2)) return 'I';
    if (!(s.number(key, 1) == 1 && s.number(key, 2) == 2)) return 'N';
    return 'T';
}

void check_values(const Settings& s, const Settings* base) {
    for (const std::string& key : s.keys()) {
        const char k = kind(s, key);
        if (k == 'N' && !std::isfinite(s.number(key))) fail("an infinite number", key);
        if (base) {
            if (!base->has(key)) fail("a setting the base does not define", key);
            if (kind(*base, key) != k) fail("an override changed a setting's type", key);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    const bool input_has_canary = input.find(kCanary) != std::string::npos;
    std::string logged;
    fps::LogSink previous = fps::set_log_sink([&](const fps::LogLine& line) {
        logged += line.text;
        logged += '\n';
    });

    SettingsTexts base_only;
    base_only.base = shipped_base();
    base_only.base_name = "assets/settings.json";
    const Settings base(base_only);

    SettingsTexts over;
    over.base = shipped_base();
    over.base_name = "assets/settings.json";
    over.user = input;
    over.user_name = "settings.json";
    over.env = {{Settings::env_name(fps::setting_keys::kAdAppKey), kCanary}};
    const Settings user(over);
    if (user.text(fps::setting_keys::kAdAppKey).reveal() != kCanary)
        fail("the environment lost", "ad_app_key");
    check_values(user, &base);
    if (user.redact(std::string("key ") + kCanary).find(kCanary) != std::string::npos)
        fail("redaction left the key", kCanary);

    SettingsTexts as_base;
    as_base.base = input;
    as_base.base_name = "fuzzed.json";
    const Settings own(as_base);
    check_values(own, nullptr);

    fps::set_log_sink(std::move(previous));
    if (!input_has_canary && logged.find(kCanary) != std::string::npos)
        fail("the key reached the log", logged);
    return 0;
}
