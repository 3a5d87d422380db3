// The won zombie run of assets/sessions/zombie_win.json, played twice by `fpsgame play` on fresh
// data dirs with the same seed: both runs pass their checks and leave the same analytics log and
// the same saved values. The same run entered from the menu (which starts the ad network) doubles
// its coins on the score page once.

#include "support/game_process.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fps::test {
namespace {

TEST(ZombieWinSession, TheRunIsWonTwiceWithTheSameLogAndSavedValues) {
    namespace fs = std::filesystem;
    const fs::path root = fs::temp_directory_path() / ("fpsgame-zombie-win-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root);
    const std::string script = std::string(FPS_SOURCE_DIR) + "/assets/sessions/zombie_win.json";
    std::vector<Json> events[2];
    Json values[2];
    for (int run = 0; run < 2; ++run) {
        const fs::path data = root / ("data" + std::to_string(run));
        // Both runs fit the test's own time limit (about 40 s a run in the sanitizer build).
        const GameRun r = run_game("play --script " + script + " --data-dir " + data.string(), 250);
        ASSERT_EQ(r.code, 0) << r.out;
        EXPECT_NE(r.out.find("session finished"), std::string::npos) << r.out;
        EXPECT_EQ(r.out.find("[error]"), std::string::npos) << r.out;
        events[run] = analytics_events(data);
        values[run] = saved_values(data);
    }
    fs::remove_all(root);
    ASSERT_TRUE(values[0].is_object()) << "no saved values";
    EXPECT_EQ(events[0], events[1]) << "the same seed must send the same events";
    EXPECT_EQ(values[0], values[1]) << "the same seed must save the same values";
}

// The won page's double-coins button is the placement's own: an ad pays the run's 1600 coins once
// more, and the button is gone after it, so no second ad can pay again.
TEST(ZombieWinSession, TheWonScorePageDoublesItsCoinsOnce) {
    namespace fs = std::filesystem;
    const fs::path root = fs::temp_directory_path() / ("fpsgame-zombie-double-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root);
    Json script = Json::parse(read_text(std::string(FPS_SOURCE_DIR) + "/assets/sessions/zombie_win.json"),
                              nullptr, true, true);
    script["scene"] = 0;
    Json& steps = script["steps"];
    steps.insert(steps.begin(), {{{"wait_until", {{"scene", 0}}}, {"timeout", 5}}, {{"wait_seconds", 2}}});
    for (const Json& step :
         Json::array({{{"expect", {{"active", "ScorePage/DoubleCoinsButton"}}}},
                      {{"tap", "ScorePage/DoubleCoinsButton"}},
                      {{"wait_until", {{"pref", "Coins"}, {"equals", 3200}}}, {"timeout", 10}},
                      {{"expect", {{"inactive", "ScorePage/DoubleCoinsButton"}}}},
                      {{"wait_real_seconds", 1}},
                      {{"expect", {{"pref", "Coins"}, {"equals", 3200}}}}}))
        steps.push_back(step);
    const fs::path file = root / "double.json";
    std::ofstream(file) << script.dump(2);
    const GameRun r =
        run_game("play --script " + file.string() + " --data-dir " + (root / "data").string(), 250);
    fs::remove_all(root);
    EXPECT_EQ(r.code, 0) << r.out;
    EXPECT_NE(r.out.find("onReward"), std::string::npos) << r.out;
}

}  // namespace
}  // namespace fps::test
