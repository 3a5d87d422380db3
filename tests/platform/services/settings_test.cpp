/*
 * Checks how settings are put together from a base file, an optional user file and environment
 * variables, and how their values are kept out of the log. A typical test writes small JSON files
 * into the fixture's data directory, names them in a SettingsSources, builds a Settings from it
 * and then compares the typed reads, the reported sources and the log. Rejected input has to leave
 * the value of the layer below in force and an error that names the key or file. The test of the
 * logging paths loads into the shared Settings::current() instead of a local object.
 */
#include "platform/services/settings.h"

#include "platform/services/app_services.h"
#include "platform/services/prefs.h"
#include "support/engine_fixture.h"

#include <fmt/format.h>
#include <gmock/gmock.h>

#include <fstream>
#include <set>

using namespace fps;
using namespace fps::test;
namespace fs = std::filesystem;
using ::testing::HasSubstr;

namespace {

// The length is compared as well because find_first_not_of also returns npos for an empty string,
// which would otherwise pass as well formed.
bool all_of_chars(const std::string& s, size_t n, const char* allowed) {
    return s.size() == n && s.find_first_not_of(allowed) == std::string::npos;
}

class SettingsTest : public EngineTest {
protected:
    // The temporary stream is destroyed at the end of its statement, which flushes and closes the
    // file, so the returned path can be read at once. Writing a name again replaces its content.
    fs::path write(const std::string& name, const std::string& text) {
        fs::path p = data_dir() / name;
        std::ofstream(p, std::ios::binary) << text;
        return p;
    }
    // No log line may hold any of these.
    void expect_not_logged(const std::vector<std::string>& secrets) {
        // Searches for substrings, so a fragment such as "basekey" catches a partly quoted value
        // too. Call it before log().clear(), since an empty log passes without proving anything.
        for (const auto& line : log().lines())
            for (const auto& s : secrets)
                EXPECT_THAT(line.text, ::testing::Not(HasSubstr(s))) << "leaked " << s;
    }
};

// The seed 1, the length 5.0 and the flag false are the values that tests look for after a bad
// override was dropped. Changing them here means changing those expectations.
const char* kBase = R"({
  // comments are allowed
  "ad_app_key": "basekeybasekeybasekey",
  "ad_zone_story_interstitial": "00000000000000000000b001",
  "social_profile_url": "https://social.example.org/base",
  "random_seed": 1,
  "ad_sim_ad_length": 5.0,
  "strict": false
})";

}  // namespace

// The ad length shows all three layers: 5.0 in the base, 3 in the user file, "2.5" in the
// environment, so 2.5 is read. The seed has no variable and stops at the user file's 7, and the
// zone stays with the base.
TEST_F(SettingsTest, UserFileOverridesTheBaseAndTheEnvironmentOverridesBoth) {
    SettingsSources src;
    src.base_file = write("base.json", kBase);
    src.user_file = write(
        "user.json", R"({"ad_app_key": "userkeyuserkeyuserkey", "social_profile_url": "https://u.example.org",
                                          "random_seed": 7, "ad_sim_ad_length": 3})");
    // Environment values arrive as text, so "2.5" and "true" have to be converted to a number and
    // a flag. UNRELATED lacks the prefix and must not cause an error.
    src.env = {{"FPSGAME_SETTING_SOCIAL_PROFILE_URL", "https://env.example.org"},
               {"FPSGAME_SETTING_AD_SIM_AD_LENGTH", "2.5"},
               {"FPSGAME_SETTING_STRICT", "true"},
               {"UNRELATED", "x"}};
    Settings s(src);

    EXPECT_EQ(s.text("ad_zone_story_interstitial").reveal(), "00000000000000000000b001");
    // The source is the file's path for the two file layers and the variable's name for the
    // environment.
    EXPECT_EQ(s.source("ad_zone_story_interstitial"), src.base_file.string());
    EXPECT_EQ(s.text("ad_app_key").reveal(), "userkeyuserkeyuserkey");
    EXPECT_EQ(s.source("ad_app_key"), src.user_file.string());
    EXPECT_EQ(s.integer("random_seed"), 7);
    EXPECT_EQ(s.text("social_profile_url").reveal(), "https://env.example.org");
    EXPECT_EQ(s.source("social_profile_url"), "FPSGAME_SETTING_SOCIAL_PROFILE_URL");
    EXPECT_EQ(s.number("ad_sim_ad_length"), 2.5);
    EXPECT_TRUE(s.flag("strict"));
    EXPECT_EQ(Settings::env_name("ad_zone_story_interstitial"), "FPSGAME_SETTING_AD_ZONE_STORY_INTERSTITIAL");

    // Without the optional layers the base values stand, and a missing user file is no problem.
    Settings base_only(SettingsSources{src.base_file, data_dir() / "absent.json", {}});
    EXPECT_EQ(base_only.text("ad_app_key").reveal(), "basekeybasekeybasekey");
    EXPECT_TRUE(log().errors().empty());
}

// The seed is wrong in both the user file and the environment. Each layer reports its own error
// and the base value 1 survives both. Unknown names are warnings, while wrong types are errors.
TEST_F(SettingsTest, WrongOverridesAreNamedIgnoredAndNeverQuoted) {
    SettingsSources src;
    src.base_file = write("base.json", kBase);
    src.user_file = write("user.json", R"({"random_seed": "seedSECRETA", "no_such_key": "valueSECRETB",
                                          "ad_app_key": 12})");
    // "12abcSECRETC" starts with digits on purpose: a conversion that stops at the first letter
    // would accept 12.
    src.env = {{"FPSGAME_SETTING_RANDOM_SEED", "12abcSECRETC"},
               {"FPSGAME_SETTING_STRICT", "yesSECRETD"},
               {"FPSGAME_SETTING_NOT_A_SETTING", "SECRETE"}};
    Settings s(src);
    EXPECT_EQ(s.integer("random_seed"), 1);
    EXPECT_FALSE(s.flag("strict"));
    EXPECT_EQ(s.text("ad_app_key").reveal(), "basekeybasekeybasekey");
    EXPECT_FALSE(s.has("no_such_key"));

    EXPECT_TRUE(log().contains(LogLevel::Error, "\"random_seed\" must be a whole number"));
    EXPECT_TRUE(log().contains(LogLevel::Error, "\"ad_app_key\" must be a text"));
    EXPECT_TRUE(log().contains(LogLevel::Error, "FPSGAME_SETTING_RANDOM_SEED must be a whole number"));
    EXPECT_TRUE(log().contains(LogLevel::Error, "FPSGAME_SETTING_STRICT must be a flag"));
    EXPECT_TRUE(log().contains(LogLevel::Warning, "\"no_such_key\", which is not a setting"));
    EXPECT_TRUE(log().contains(LogLevel::Warning, "FPSGAME_SETTING_NOT_A_SETTING names no setting"));
    expect_not_logged({"SECRETA", "SECRETB", "SECRETC", "SECRETD", "SECRETE", "basekey"});
    log().clear();
}

TEST_F(SettingsTest, NoValueReachesTheLogThroughAnyPath) {
    const std::string key = "topsecretappkeyvalue";
    const std::string url = "https://private.example.org/profile-4711";
    SettingsSources src;
    src.base_file = write("base.json", kBase);
    src.env = {{"FPSGAME_SETTING_AD_APP_KEY", key}, {"FPSGAME_SETTING_SOCIAL_PROFILE_URL", url}};
    // App::open_url and start_view_intent take no Settings argument, so the values have to be in
    // the shared object for their log lines to be redacted.
    Settings& s = Settings::current();
    s.load(src);

    // Formatting a secret shows nothing of it.
    SecretText t = s.text("ad_app_key");
    EXPECT_EQ(fmt::format("{}", t), "<hidden>");
    log_info("the key is {}", t);
    // A missing key and a key of another type name the key only.
    EXPECT_TRUE(s.text("no_such_setting").empty());
    // A type mismatch gives the caller's fallback, here -1, besides the logged error.
    EXPECT_EQ(s.integer("ad_app_key", -1), -1);
    EXPECT_TRUE(log().contains(LogLevel::Error, "no setting named \"no_such_setting\""));
    EXPECT_TRUE(log().contains(LogLevel::Error, "\"ad_app_key\" is not a whole number"));
    // Addresses built from settings are logged with the setting's name in place of its value.
    App::open_url(url);
    App::open_url(url + "?ref=menu");
    PlatformBridge::start_view_intent(PlatformBridge::kActionView, "appstore://comment?id=" + key);
    EXPECT_TRUE(log().contains("<social_profile_url>?ref=menu"));
    EXPECT_TRUE(log().contains("<ad_app_key>"));
    EXPECT_EQ(App::service().opened_urls().back(), url + "?ref=menu");  // recorded in full
    // A user file broken right inside a value reports a position, not the text around it.
    write("settings.json", "{\"ad_app_key\": \"" + key + "-broken");
    // Default construction picks up settings.json from the data directory. The text in it ends
    // inside the value, without closing quote or brace, so parsing fails right next to the secret.
    Settings reloaded;
    EXPECT_TRUE(log().contains(LogLevel::Error, "not valid JSON at line 1"));

    expect_not_logged({key, url, "private.example", "-broken"});
    log().clear();
}

TEST_F(SettingsTest, ShippedSettingsHoldEveryKeyTheGameReadsWithWellFormedPlaceholders) {
    namespace k = setting_keys;
    Settings& s = Settings::current();
    // The streamed message is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(log().lines().empty()) << log().lines().front().text;
    for (const char* zone :
         {k::kAdZoneMenuCoins, k::kAdZoneWinDoubleCoins, k::kAdZoneContinueAfterDeath, k::kAdZoneZombieShop,
          k::kAdZoneZombieDoubleCoins, k::kAdZoneStoryInterstitial, k::kAdZoneZombieInterstitial}) {
        SCOPED_TRACE(zone);
        EXPECT_TRUE(all_of_chars(s.text(zone).reveal(), 24, "0123456789abcdef"));
    }
    EXPECT_TRUE(all_of_chars(s.text(k::kAdAppKey).reveal(), 70, "abcdefghijklmnopqrstuvwxyz"));
    EXPECT_FALSE(s.text(k::kAppStoreScheme).empty());
    EXPECT_TRUE(is_openable_url(s.text(k::kSocialProfileUrl).reveal()));
    EXPECT_FALSE(s.text(k::kApplicationIdentifier).empty());
    EXPECT_TRUE(s.has(k::kRandomSeed));
    // Any seed will do, so the result is not compared; the typed read logs an error if the key
    // holds another type.
    s.integer(k::kRandomSeed);
    for (const char* d : {k::kAdSimInitDelay, k::kAdSimRequestDelay, k::kAdSimShowDelay, k::kAdSimAdLength})
        EXPECT_GE(s.number(d, -1), 0) << d;
    for (const char* o : {k::kAdSimInitOutcome, k::kAdSimRequestOutcome, k::kAdSimShowOutcome})
        EXPECT_FALSE(s.text(o).empty()) << o;
    // Zones differ, so that placements can be told apart.
    std::set<std::string> zones;
    // rfind with position 0 tests for a prefix. The set merges equal values, so two zones sharing
    // one identifier would bring the size below 7.
    for (const auto& key : s.keys())
        if (key.rfind("ad_zone_", 0) == 0) zones.insert(s.text(key).reveal());
    EXPECT_EQ(zones.size(), 7u);
}

// A missing user file is accepted silently, but a missing base file is an error, and no built-in
// values step in.
TEST_F(SettingsTest, MissingBaseFileIsOneErrorAndEverySettingIsMissing) {
    Settings s(SettingsSources{data_dir() / "absent-base.json", {}, {}});
    EXPECT_FALSE(s.has(setting_keys::kAdAppKey));
    require_error("absent-base.json: it does not exist");
}

TEST_F(SettingsTest, TheProcessEnvironmentIsReadByDefault) {
    ::setenv("FPSGAME_SETTING_RANDOM_SEED", "99", 1);
    ::setenv("FPSGAME_SETTINGX_RANDOM_SEED", "5", 1);  // a near miss of the prefix
    // The variables are read during construction, so they can be unset before the checks and the
    // seed still reads 99.
    Settings s;
    ::unsetenv("FPSGAME_SETTING_RANDOM_SEED");
    ::unsetenv("FPSGAME_SETTINGX_RANDOM_SEED");
    EXPECT_EQ(s.integer(setting_keys::kRandomSeed), 99);
    EXPECT_EQ(s.source(setting_keys::kRandomSeed), "FPSGAME_SETTING_RANDOM_SEED");
    EXPECT_FALSE(Settings::environment().count("FPSGAME_SETTING_RANDOM_SEED"));
}

// Outcomes such as "fill" are ordinary words in log messages. Replacing them would garble "no
// fill", so they and the zone identifiers stay, while the key and the profile address are
// replaced.
TEST_F(SettingsTest, RedactionHidesTheSecretsAndLeavesEveryOtherWordAlone) {
    SettingsSources src;
    src.base_file = write("base.json", R"({
      "ad_app_key": "keykeykeykeykeykey",
      "social_profile_url": "https://social.example.org/me",
      "ad_zone_story_interstitial": "00000000000000000000b001",
      "ad_sim_request_outcome": "fill",
      "ad_sim_show_outcome": "complete",
      "ad_sim_init_outcome": "success"
    })");
    Settings s(src);
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"Error no fill for zone 00000000000000000000b001",
         "Error no fill for zone 00000000000000000000b001"},
        {"show complete, init success", "show complete, init success"},
        {"init with keykeykeykeykeykey failed", "init with <ad_app_key> failed"},
        {"open https://social.example.org/me?ref=menu", "open <social_profile_url>?ref=menu"},
    };
    for (const auto& c : cases) EXPECT_EQ(s.redact(c.in), c.out) << c.in;
    EXPECT_TRUE(s.contains_setting_value("xx keykeykeykeykeykey"));
    EXPECT_FALSE(s.contains_setting_value("Error no fill"));
}

TEST_F(SettingsTest, FilesPastTheDataFileCapAreRefusedByName) {
    SettingsSources src;
    src.base_file = write("base.json", kBase);
    // A user file that is endless: a link to /dev/zero.
    src.user_file = data_dir() / "settings.json";
    fs::create_symlink("/dev/zero", src.user_file);
    // The link's target has no end, so the refusal must come from the file's type; reading until
    // the end would not return.
    Settings s(src);
    EXPECT_EQ(s.text("ad_app_key").reveal(), "basekeybasekeybasekey") << "the other settings stand";
    require_error(src.user_file.string() + ": it is not a regular file (a character device)");

    Settings none(SettingsSources{src.user_file, {}, {}});
    EXPECT_FALSE(none.has(setting_keys::kAdAppKey));
    require_error("cannot use " + src.user_file.string() + ": it is not a regular file (a character device)");
}

// 18446744073709551615 is 2^64 - 1, above the largest signed 64-bit value; wrapped, it would read
// as -1. In the user file it falls back to 1, while "huge" has nothing below it and is left out.
TEST_F(SettingsTest, NumbersBeyondWhatIsStoredAreRefusedNotWrapped) {
    SettingsSources src;
    src.base_file =
        write("base.json", R"({"random_seed": 1, "ad_sim_ad_length": 5.0, "huge": 18446744073709551615})");
    src.user_file = write("user.json", R"({"random_seed": 18446744073709551615})");
    Settings s(src);
    EXPECT_EQ(s.integer("random_seed"), 1);
    EXPECT_FALSE(s.has("huge"));
    require_error("\"random_seed\" must be a whole number");
    require_error("\"huge\" must be a text, a number or a flag");

    // The path in src is unchanged, so overwriting the file is enough for the next load. 1e400 is
    // beyond a double's range of about 1.8e308, and the base's 5.0 stands.
    write("user.json", R"({"ad_sim_ad_length": 1e400})");
    Settings again(src);
    EXPECT_EQ(again.number("ad_sim_ad_length"), 5.0);
    require_error("user.json: a number in it is too large to be read");
}
