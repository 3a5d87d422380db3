// The ad start-up object of the main menu.

#include "progress/services_fixture.h"

#include "platform/data/scene_file.h"
#include "platform/services/settings.h"
#include "progress/connect_to_ad_network.h"
#include "progress/end_lose_menu.h"

#include <cstdio>

#include <unistd.h>

namespace fps::test {
namespace {

// Starts the main menu's ad object from its prefab and checks the calls it makes to the ad
// service, what it logs, and how later level restarts behave. start_menu() triggers the calls to
// the service at once, while the result arrives over later steps. Settings, scripted replies and a
// replacement service therefore have to be in place before the action that uses them.
class ConnectToAdNetworkTest : public ServicesTest {
protected:
    void start_menu() {
        std::vector<std::string> problems;
        ASSERT_NE(
            instantiate_prefab(scene(), "prefabs/services/connect_to_ad_network.json", nullptr, problems),
            nullptr);
        EXPECT_TRUE(problems.empty()) << ::testing::PrintToString(problems);
    }
};

TEST_F(ConnectToAdNetworkTest, InitialisesWithTheConfiguredKeyThenGivesConsent) {
    Settings::current().set_for_test(setting_keys::kAdAppKey, "keyfromthesettingsfile");
    start_menu();
    // No step has run yet, so both calls happen during instantiation, and the key is handed over
    // before consent.
    EXPECT_EQ(ads().call_log(), (std::vector<std::string>{"initialize", "consent true"}));
    EXPECT_EQ(ads().app_key(), "keyfromthesettingsfile");
    step(2);
    EXPECT_TRUE(log().contains(LogLevel::Info, "FakeAdNetworkInitialized Successfully."));
    // The key may go to the service but must not show up in any log line.
    for (const LogLine& line : log().lines())
        EXPECT_EQ(line.text.find("keyfromthesettingsfile"), std::string::npos);
}

TEST_F(ConnectToAdNetworkTest, SimulatedProviderAnswersTheMenusStartUp) {
    // The cast relies on install() returning the service just passed in.
    auto& simulated = static_cast<SimulatedAdService&>(Ads::install(std::make_unique<SimulatedAdService>()));
    start_menu();
    EXPECT_TRUE(simulated.consent());
    ASSERT_TRUE(run_until([&] { return simulated.initialized(); }, 5.0));
    EXPECT_TRUE(log().contains(LogLevel::Info,
                               std::string(SimulatedAdService::kNetworkName) + "Initialized Successfully."));
}

// What a player sees on the terminal: the start-up line in the log's own format.
TEST_F(ConnectToAdNetworkTest, TheStartUpLineReachesTheTerminalAsALogLine) {
    auto& simulated = static_cast<SimulatedAdService&>(Ads::install(std::make_unique<SimulatedAdService>()));
    std::FILE* capture = std::tmpfile();
    ASSERT_NE(capture, nullptr);
    // Empties the stream before descriptor 2 is redirected, so earlier output can't land in the
    // capture.
    std::fflush(stderr);
    const int saved = ::dup(2);
    ::dup2(::fileno(capture), 2);
    LogSink previous = set_log_sink(nullptr);  // the default sink, as a session has it
    start_menu();
    // The result is kept and asserted later: a failing ASSERT here would leave the test with
    // stderr still redirected and the log sink not restored.
    const bool initialized = run_until([&] { return simulated.initialized(); }, 5.0);
    set_log_sink(std::move(previous));
    // Flushes while descriptor 2 still points at the capture; after the next dup2 the text would
    // go to the real terminal.
    std::fflush(stderr);
    ::dup2(saved, 2);
    ::close(saved);
    ASSERT_TRUE(initialized);
    std::string text(4096, '\0');
    // The duplicated descriptor shares its file offset with the capture, so after the writes it
    // stands at the end and has to be moved back.
    std::rewind(capture);
    // Cuts the buffer to the bytes read, so the comparison covers the whole output and one extra
    // line would fail it.
    text.resize(std::fread(text.data(), 1, text.size(), capture));
    std::fclose(capture);
    EXPECT_EQ(text,
              "[info] " + std::string(SimulatedAdService::kNetworkName) + "Initialized Successfully.\n");
}

TEST_F(ConnectToAdNetworkTest, FailedStartIsOnlyReportedAndLaterPlacementsStillContinue) {
    ads().script_init(false, "network unreachable");
    start_menu();
    step(2);
    EXPECT_TRUE(log().contains("network unreachable"));
    EXPECT_FALSE(log().contains("Initialized Successfully."));

    // A placement after the failed start still asks and goes on when the service errs.
    LevelScene s = build_level_scene(scene(), LevelFlag::FirstLevelNew);
    step();
    ads().script_request({AdReply::request_error("not initialised")});
    s.vitals->RestartMission();
    ASSERT_TRUE(run_until_scene_swapped());
    // The request went out although initialisation had failed, and its error did not stop the
    // restart.
    EXPECT_EQ(ads().requests().size(), 1u);
    EXPECT_EQ(last_loaded_index(), 2);
    EXPECT_EQ(level_values("RestartLevel"), std::vector<std::string>{"FirstLevelNewRestartRequestErrorAD"});
}

TEST_F(ConnectToAdNetworkTest, InterstitialZoneComesFromTheSettings) {
    Settings::current().set_for_test(setting_keys::kAdZoneStoryInterstitial, "abcdef0123456789abcdef01");
    LevelScene s = build_level_scene(scene(), LevelFlag::ThirdLevel);
    step();
    ads().script_request({});
    s.vitals->RestartMission();
    // Guards the indexing below; the request is recorded during RestartMission() itself, with no
    // step between.
    ASSERT_EQ(ads().requests().size(), 1u);
    EXPECT_EQ(ads().requests()[0].zone_id, "abcdef0123456789abcdef01");
    EXPECT_EQ(ads().requests()[0].kind, AdKind::Interstitial);
}

}  // namespace
}  // namespace fps::test
