#pragma once
// Settings of the build: the video-ad keys and zones, the app store's scheme, the social profile
// address, the application identifier, the random seed and the simulated ad provider.
//
// Three layers, each overriding the one before:
//   1. assets/settings.json (under the asset root): every setting with a placeholder value. It
//      defines which settings exist and the type of each (text, whole number, number, flag).
//   2. <data dir>/settings.json, optional: a JSON object with some of the same keys.
//   3. Environment variables FPSGAME_SETTING_<KEY>, the key in capitals:
//      FPSGAME_SETTING_AD_APP_KEY overrides "ad_app_key". The value is taken as it is for texts
//      and read as a number or flag ("true"/"false"/"1"/"0") for the other types.
// Keys are lower-case letters, digits and '_', so the name mapping is one-to-one. An override
// of the wrong type or for an unknown key is reported (by key and source) and ignored.
//
// Settings' own messages name only keys and files, never values. Texts come out as SecretText,
// which formats as "<hidden>"; use reveal() where the value is really needed (the ad service,
// building an address). Two settings are secret: the ad service's application key and the
// social profile address. Settings::redact() hides their values inside a text that is about to
// be logged; every other value (zone identifiers, the simulated provider's outcomes) may appear
// in the log as it is.
//
// Each settings file is read through the data-file cap (text_file.h); a larger one is refused
// like an unreadable one.

#include "platform/core/engine.h"
#include "platform/services/secret_text.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fps {

// The names the game reads. One zone per ad placement.
namespace setting_keys {
inline constexpr const char* kAdAppKey = "ad_app_key";
inline constexpr const char* kAdZoneMenuCoins = "ad_zone_menu_coins";  // rewarded: main-menu coins
inline constexpr const char* kAdZoneWinDoubleCoins =
    "ad_zone_win_double_coins";  // rewarded: coins again after a win
inline constexpr const char* kAdZoneContinueAfterDeath =
    "ad_zone_continue_after_death";                                      // rewarded: continue
inline constexpr const char* kAdZoneZombieShop = "ad_zone_zombie_shop";  // rewarded: zombie-shop offers
inline constexpr const char* kAdZoneZombieDoubleCoins =
    "ad_zone_zombie_double_coins";  // rewarded: zombie run coins again
inline constexpr const char* kAdZoneStoryInterstitial =
    "ad_zone_story_interstitial";  // interstitial: story scenes
inline constexpr const char* kAdZoneZombieInterstitial =
    "ad_zone_zombie_interstitial";  // interstitial: zombie level
inline constexpr const char* kAppStoreScheme = "app_store_scheme";
inline constexpr const char* kSocialProfileUrl = "social_profile_url";
inline constexpr const char* kApplicationIdentifier = "application_identifier";
inline constexpr const char* kRandomSeed = "random_seed";
// The simulated ad provider (see ads.h).
inline constexpr const char* kAdSimInitOutcome = "ad_sim_init_outcome";        // "success" | "failure"
inline constexpr const char* kAdSimInitDelay = "ad_sim_init_delay";            // seconds
inline constexpr const char* kAdSimRequestOutcome = "ad_sim_request_outcome";  // "fill" | "error" | "silent"
inline constexpr const char* kAdSimRequestDelay = "ad_sim_request_delay";      // seconds
inline constexpr const char* kAdSimShowOutcome =
    "ad_sim_show_outcome";  // "complete" | "skip" | "error" | "silent"
inline constexpr const char* kAdSimShowDelay = "ad_sim_show_delay";  // seconds until opened
inline constexpr const char* kAdSimAdLength = "ad_sim_ad_length";    // seconds from opened to closed

// The settings whose values never reach the log.
inline constexpr const char* kSecretKeys[] = {kAdAppKey, kSocialProfileUrl};
}  // namespace setting_keys

struct SettingsSources {
    std::filesystem::path base_file;         // required
    std::filesystem::path user_file;         // optional; a missing file is fine
    std::map<std::string, std::string> env;  // variable name -> value (only FPSGAME_SETTING_* count)
};

// The same sources once read: the files' texts and the names messages give them.
struct SettingsTexts {
    std::string base;
    std::string base_name;
    std::optional<std::string> user;  // none: there is no user file
    std::string user_name;
    std::map<std::string, std::string> env;
};

class Settings : public EngineService {
public:
    static constexpr const char* kEnvPrefix = "FPSGAME_SETTING_";
    static constexpr const char* kFileName = "settings.json";

    // Loads default_sources().
    Settings();
    explicit Settings(const SettingsSources& sources);
    explicit Settings(const SettingsTexts& texts);
    static Settings& current() { return Engine::current().service<Settings>(); }

    // <asset root>/settings.json (the project's assets/settings.json when the root has none),
    // <data dir>/settings.json and the process environment.
    static SettingsSources default_sources();
    // The FPSGAME_SETTING_* variables of the process.
    static std::map<std::string, std::string> environment();
    // "ad_app_key" -> "FPSGAME_SETTING_AD_APP_KEY".
    static std::string env_name(std::string_view key);

    // Replaces every value; problems are logged (names and files only). False if the base file
    // could not be used at all.
    bool load(const SettingsSources& sources);
    bool load(const SettingsTexts& texts);
    // True for the settings of setting_keys::kSecretKeys.
    static bool is_secret(std::string_view key);

    bool has(std::string_view key) const;
    // A missing key or one of another type logs an error naming the key and gives the fallback.
    SecretText text(std::string_view key) const;
    int64_t integer(std::string_view key, int64_t fallback = 0) const;
    double number(std::string_view key, double fallback = 0) const;
    bool flag(std::string_view key, bool fallback = false) const;
    // Where the value of `key` came from: a file path or an environment variable name.
    std::string source(std::string_view key) const;
    std::vector<std::string> keys() const;

    // `s` with every secret setting's value (of four or more characters) replaced by "<key>".
    std::string redact(std::string_view s) const;
    // True when `s` contains a secret setting's value of four or more characters.
    bool contains_setting_value(std::string_view s) const;

    // Tests: sets a value directly (its type is the JSON type given).
    void set_for_test(std::string key, nlohmann::json value);

private:
    struct Entry {
        nlohmann::json value;
        std::string source;
    };
    const Entry* find(std::string_view key) const;
    std::map<std::string, Entry, std::less<>> values_;
};

}  // namespace fps

template <>
struct fmt::formatter<fps::SecretText> : fmt::formatter<std::string_view> {
    template <typename Ctx>
    auto format(const fps::SecretText&, Ctx& ctx) const {
        return fmt::formatter<std::string_view>::format("<hidden>", ctx);
    }
};
