/*
 * Checks how the application services handle requests to the world outside the game, and how the
 * wall clock converts and can be replaced. An address is filtered, recorded and logged, and is
 * handed to an external opener program only after set_open_urls(true); quit requests and view
 * intents are recorded for a test or runner to look up. The opener used here is a shell script
 * that appends what it receives to opened.txt, so a test can read back what the launched process
 * was really given. The clock tests convert between time points, 100 ns ticks and ISO 8601 text.
 */
#include "platform/services/app_services.h"

#include "platform/services/prefs.h"
#include "platform/services/settings.h"
#include "support/engine_fixture.h"

#include <gmock/gmock.h>

#include <fstream>
#include <sstream>

#include <sys/stat.h>

using namespace fps;
using namespace fps::test;
namespace fs = std::filesystem;
using ::testing::ElementsAre;

namespace {

class AppServicesTest : public EngineTest {
protected:
    // An opener that writes its argument count and each argument on a line of its own.
    fs::path make_opener() {
        fs::path script = data_dir() / "opener.sh";
        // printf repeats its format for each argument, so one address gives the line "1" and then
        // the address, while an address split in two would give "2" and two more lines. The
        // temporary stream closes the script at the end of this statement; Linux refuses to
        // execute a file that is still open for writing.
        std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" >> '"
                              << (data_dir() / "opened.txt").string() << "'\n";
        ::chmod(script.c_str(), 0755);
        return script;
    }
    std::vector<std::string> opened_lines() {
        std::ifstream in(data_dir() / "opened.txt");
        std::vector<std::string> out;
        for (std::string l; std::getline(in, l);) out.push_back(l);
        return out;
    }
};

}  // namespace

TEST(AppUrls, OnlyPlainHttpAndHttpsAddressesMayBeOpened) {
    struct Case {
        const char* url;
        bool ok;
    };
    // The scheme is matched without regard to case and must begin at the first character, so a
    // leading space or dash is refused. A scheme with no host, a space, a line break or a byte
    // outside ASCII is refused as well.
    const std::vector<Case> cases = {
        {"https://social.example.org/fpsgame", true},
        {"http://example.org", true},
        {"HTTPS://EXAMPLE.ORG/", true},
        {"https://example.org/a?b=1&c=$(id);x|y`z`", true},  // odd but harmless: never seen by a shell
        {"https://", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"appstore://comment?id=org.example", false},
        {"-https://example.org", false},
        {" https://example.org", false},
        {"https://exa mple.org", false},
        {"https://example.org/\n--new-window", false},
        {"https://example.org/\xd8\xb3", false},
        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(is_openable_url(c.url), c.ok) << c.url;
    // These 2120 characters are all allowed ones, so only the length can be the reason for
    // refusal.
    EXPECT_FALSE(is_openable_url("https://example.org/" + std::string(2100, 'a')));
}

TEST_F(AppServicesTest, OpenUrlRecordsAndLogsButOpensNothingUnlessAsked) {
    // A working opener is set, so the empty launched() below is due to the default setting and not
    // to a missing program.
    App::service().set_opener(make_opener().string());
    App::open_url("https://example.org/about");
    EXPECT_THAT(App::service().opened_urls(), ElementsAre("https://example.org/about"));
    EXPECT_TRUE(log().contains("https://example.org/about"));
    EXPECT_TRUE(App::service().launched().empty());
    EXPECT_FALSE(fs::exists(data_dir() / "opened.txt"));
}

TEST_F(AppServicesTest, WithOpenUrlsAnAddressReachesTheOpenerAsExactlyOneArgument) {
    AppService& app = App::service();
    app.set_opener(make_opener().string());
    app.set_open_urls(true);
    // If a shell ever expanded this text, the touch command would create the file "pwned". ${IFS}
    // takes the place of a space, which is_openable_url would refuse.
    const std::string tricky =
        "https://example.org/p?a=1&b=$(touch${IFS}" + (data_dir() / "pwned").string() + ");c=`id`'x'";
    app.open_url(tricky);
    app.open_url("file:///etc/passwd");  // refused, but recorded
    // The opener runs as its own process, so opened.txt is complete only after this wait.
    app.wait_for_openers();
    EXPECT_EQ(app.launched().size(), 1u);
    EXPECT_THAT(opened_lines(), ElementsAre("1", tricky));
    EXPECT_FALSE(fs::exists(data_dir() / "pwned"));
    EXPECT_EQ(app.opened_urls().size(), 2u);
    EXPECT_TRUE(log().contains(LogLevel::Warning, "only http and https"));
}

// Without a browser opener (a machine with no desktop) the address is only recorded: a warning,
// not an error that would fail the session.
TEST_F(AppServicesTest, AMissingOpenerIsAWarningAndTheGameGoesOn) {
    App::service().set_opener((data_dir() / "no-such-opener").string());
    App::service().set_open_urls(true);
    App::open_url("https://example.org");
    EXPECT_EQ(App::service().opened_urls().size(), 1u);
    EXPECT_TRUE(log().contains(LogLevel::Warning, "cannot start the system opener"));
    EXPECT_FALSE(log().contains(LogLevel::Error, "system opener"));
}

TEST_F(AppServicesTest, QuitIsRecordedForTheRunnerAndTheIdentifierComesFromSettings) {
    EXPECT_FALSE(App::service().quit_requested());
    App::quit();
    EXPECT_TRUE(App::service().quit_requested());
    Settings::current().set_for_test(setting_keys::kApplicationIdentifier, "org.example.test");
    EXPECT_EQ(App::application_identifier(), "org.example.test");
}

TEST_F(AppServicesTest, PlatformBridgeRecordsViewIntents) {
    PlatformBridge::start_view_intent(PlatformBridge::kActionView,
                                      "appstore://comment?id=org.example.fpsgame");
    PlatformBridge::start_view_intent("other.action", "x://y");
    ASSERT_EQ(PlatformBridge::intents().size(), 2u);
    // Compared with the literal text, so a changed kActionView constant is noticed.
    EXPECT_EQ(PlatformBridge::intents()[0].action, "android.intent.action.VIEW");
    EXPECT_EQ(PlatformBridge::intents()[0].uri, "appstore://comment?id=org.example.fpsgame");
    EXPECT_EQ(PlatformBridge::intents()[1].uri, "x://y");
}

TEST(WallClockTicks, CountHundredNanosecondUnitsSinceYearOne) {
    using namespace std::chrono;
    struct Case {
        sys_days day;
        int64_t ticks;
    };
    // Known tick counts of midnight UTC on these dates.
    const std::vector<Case> cases = {
        {sys_days{1970y / January / 1}, 621355968000000000},
        {sys_days{2000y / January / 1}, 630822816000000000},
        {sys_days{2024y / February / 29}, 638447616000000000},
        {sys_days{1969y / December / 31}, 621355104000000000},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WallClock::to_ticks(c.day), c.ticks);
        EXPECT_EQ(WallClock::from_ticks(c.ticks), c.day);
    }
    // Sub-second parts: 100 ns units, rounded down, also before 1970.
    auto t = sys_days{2000y / January / 1} + milliseconds(1500) + nanoseconds(250);
    // 1500 ms are 15000000 ticks and 250 ns are 2.5 ticks, rounded down to 2.
    EXPECT_EQ(WallClock::to_ticks(t), 630822816000000000 + 15000002);
    // One nanosecond before 1970 is -0.01 tick, which rounds down to -1; cutting towards zero
    // would give 0.
    EXPECT_EQ(WallClock::to_ticks(sys_days{1970y / January / 1} - nanoseconds(1)), 621355968000000000 - 1);
    EXPECT_EQ(WallClock::iso8601(t), "2000-01-01T00:00:01.500Z");
    // This moment is 86399.001 s before 1970. Cutting towards zero would give second 1 and -1 ms
    // instead of second 0 and 999 ms.
    EXPECT_EQ(WallClock::iso8601(sys_days{1969y / December / 31} + milliseconds(999)),
              "1969-12-31T00:00:00.999Z");
    // Tick counts outside the clock's range are clamped rather than overflowing.
    EXPECT_LT(WallClock::from_ticks(0), sys_days{1700y / January / 1});
    EXPECT_GT(WallClock::from_ticks(std::numeric_limits<int64_t>::max()), sys_days{2200y / January / 1});
}

TEST_F(AppServicesTest, AFakeClockReplacesTheWallClockForTheEngine) {
    using namespace std::chrono;
    int64_t real = WallClock::current().ticks();
    EXPECT_GT(real, 638000000000000000);  // after 2022
    FakeWallClock& fake = FakeWallClock::install(sys_days{2024y / May / 1});
    // The fake clock stands still between calls to advance, so exact equality can be expected.
    EXPECT_EQ(WallClock::current().ticks(), WallClock::to_ticks(sys_days{2024y / May / 1}));
    fake.advance(seconds(90));
    EXPECT_EQ(WallClock::current().ticks() - WallClock::to_ticks(sys_days{2024y / May / 1}),
              90 * WallClock::kTicksPerSecond);
}
