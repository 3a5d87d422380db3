/*
 * Sends events through the static Analytics calls and checks both places they arrive: the recorder
 * in memory, which counts them by name and parameter, and analytics.jsonl in the data directory,
 * which gains one JSON object per line. The file is read back straight after the calls, so an
 * event has to be readable there once its call returns. The last test makes the file impossible to
 * write and expects the recorder to carry on alone.
 */
#include "platform/services/analytics.h"

#include "platform/services/app_services.h"
#include "platform/services/prefs.h"
#include "support/engine_fixture.h"

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

#include <fstream>

using namespace fps;
using namespace fps::test;
namespace fs = std::filesystem;
using ::testing::ElementsAre;

namespace {

class AnalyticsTest : public EngineTest {
protected:
    std::vector<std::string> file_lines() const {
        std::ifstream in(data_dir() / "analytics.jsonl");
        std::vector<std::string> out;
        for (std::string line; std::getline(in, line);) out.push_back(line);
        return out;
    }
};

}  // namespace

TEST_F(AnalyticsTest, EventsGoToTheRecorderAndToTheJsonLinesFile) {
    engine().set_scene(std::make_unique<Scene>("MainMenu", 0));
    FakeWallClock::install(WallClock::from_ticks(638500000000000000));  // 2024-04-29T...

    Analytics::custom_event("CoinShopButton");
    Analytics::custom_event("LevelLost", {{"Level", "SecondLevelLost"}});
    Analytics::custom_event("LevelLost", {{"Level", "FifthLevelLost"}});

    auto& rec = Analytics::recorder();
    EXPECT_THAT(rec.names(), ElementsAre("CoinShopButton", "LevelLost", "LevelLost"));
    EXPECT_EQ(rec.count("LevelLost"), 2);
    EXPECT_EQ(rec.count("LevelLost", "Level", "SecondLevelLost"), 1);
    EXPECT_EQ(rec.count("Nothing"), 0);
    EXPECT_EQ(rec.counts_by_name(), (std::map<std::string, int>{{"CoinShopButton", 1}, {"LevelLost", 2}}));

    auto lines = file_lines();
    ASSERT_EQ(lines.size(), 3u);
    auto first = nlohmann::json::parse(lines[0]);
    EXPECT_EQ(first["name"], "CoinShopButton");
    EXPECT_EQ(first["scene"], "MainMenu");
    EXPECT_EQ(first["time"], WallClock::iso8601(WallClock::from_ticks(638500000000000000)));
    EXPECT_TRUE(first["params"].is_object() && first["params"].empty());
    auto second = nlohmann::json::parse(lines[1]);
    // In nlohmann::json a braced list of pairs that start with a string becomes an object, so this
    // expects {"Level": "SecondLevelLost"} and not an array.
    EXPECT_EQ(second["params"], (nlohmann::json{{"Level", "SecondLevelLost"}}));
}

TEST_F(AnalyticsTest, FileKeepsEarlierSessionsAndOneLinePerEventWhateverTheText) {
    Analytics::custom_event("First");
    // A new engine is a new session writing to the same file.
    {
        Engine second;
        Analytics::custom_event("Odd\nname \"quoted\"", {{"k\ney", std::string("bad\xff utf8")}});
        // The recorder belongs to the current engine and starts empty, so "First" is not counted
        // here although it stays in the file.
        EXPECT_EQ(Analytics::recorder().events().size(), 1u);
    }
    auto lines = file_lines();
    // Line breaks in names and keys must be escaped; written raw, they would split the second
    // event and give more than two lines.
    ASSERT_EQ(lines.size(), 2u);
    auto j = nlohmann::json::parse(lines[1]);
    EXPECT_EQ(j["name"], "Odd\nname \"quoted\"");
    // The byte ff cannot occur in UTF-8 and comes back as U+FFFD, the bytes ef bf bd.
    EXPECT_EQ(j["params"]["k\ney"], "bad\xef\xbf\xbd utf8");
}

TEST_F(AnalyticsTest, FailingSinkLogsOnceAndTheGameGoesOn) {
    std::ofstream(data_dir() / "blocker") << "";
    // The parent of this path is a regular file, so the directory cannot be created.
    DataDir::set(data_dir() / "blocker" / "data");
    for (int i = 0; i < 3; ++i) Analytics::custom_event("LevelStart", {{"Level", "FirstLevelNewStart"}});
    EXPECT_EQ(Analytics::recorder().count("LevelStart"), 3);
    ASSERT_EQ(log().errors().size(), 1u);
    EXPECT_THAT(log().errors()[0], ::testing::HasSubstr("analytics.jsonl"));
    // The first failure removes the sink, which is why three events give one error.
    EXPECT_EQ(Analytics::service().sink_count(), 0u);
    require_error("Analytics:");
}
