// The won zombie run of assets/sessions/zombie_win.json, played twice by `fpsgame play` on fresh
// data dirs with the same seed: both runs pass their checks and leave the same analytics log and
// the same saved values. The sanitizer build plays only the first two waves of the same script, as
// a whole run is too slow there.

#include "support/game_process.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fps::test {
namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kShortRun = true;
#else
constexpr bool kShortRun = false;
#endif

// The script to play: the whole run, or its first two waves with a check of the wave counter.
std::string script_text() {
    const std::string whole = read_text(std::string(FPS_SOURCE_DIR) + "/assets/sessions/zombie_win.json");
    if (!kShortRun) return whole;
    Json script = Json::parse(whole, nullptr, true, true);
    Json steps = Json::array();
    for (const Json& st : script["steps"]) {
        if (st.contains("fight_waves")) {
            steps.push_back({{"fight_waves", {{"through", 2}}}});
            steps.push_back(
                {{"expect",
                  {{"field", "SceneManager#ZombieFirstLevelSceneManager.WaveNumber"}, {"equals", 3}}}});
            break;
        }
        steps.push_back(st);
    }
    script["steps"] = steps;
    return script.dump(2);
}

TEST(ZombieWinSession, TheRunIsWonTwiceWithTheSameLogAndSavedValues) {
    namespace fs = std::filesystem;
    const fs::path root = fs::temp_directory_path() / ("fpsgame-zombie-win-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root);
    const fs::path script = root / "zombie_win.json";
    std::ofstream(script) << script_text();
    std::vector<Json> events[2];
    Json values[2];
    for (int run = 0; run < 2; ++run) {
        const fs::path data = root / ("data" + std::to_string(run));
        const GameRun r = run_game("play --script " + script.string() + " --data-dir " + data.string(), 600);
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

}  // namespace
}  // namespace fps::test
