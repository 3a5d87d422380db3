// The won zombie run on the wave-fight fixture, played twice by `fpsgame play` on fresh data dirs with the
// same seed: both runs pass their checks and leave the same analytics log and the same saved values. The
// sanitizer build plays only the first two waves of the same script, as a whole run is too slow
// there.

#include "platform/data/json.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace fps::test {
namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kShortRun = true;
#else
constexpr bool kShortRun = false;
#endif

std::string read_file(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The script to play: the whole run, or its first two waves with a check of the wave counter.
std::string script_text() {
    const std::string whole = read_file(std::string(FPS_TEST_FIXTURES) + "/zombie/zombie_win.json");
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

struct Played {
    int code = -1;
    std::string out;
    std::string analytics;
    std::string prefs;
};

Played play(const std::string& script, const std::string& tag, const std::string& assets) {
    const auto root = std::filesystem::temp_directory_path() /
                      ("fpsgame-zombie-win-" + std::to_string(::getpid()) + "-" + tag);
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "data");
    const auto script_file = root / "zombie_win.json";
    std::ofstream(script_file) << script;
    const std::string cmd = std::string(FPSGAME_BINARY) + " play --script " + script_file.string() +
                            " --data-dir " + (root / "data").string() +
                            (assets.empty() ? std::string() : " --assets " + assets) + " 2>&1";
    Played r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf;
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), n);
    const int status = pclose(p);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.analytics = read_file(root / "data" / "analytics.jsonl");
    r.prefs = read_file(root / "data" / "prefs.json");
    std::filesystem::remove_all(root);
    return r;
}

TEST(ZombieWinSession, TheRunIsWonTwiceWithTheSameLogAndSavedValues) {
    namespace fs = std::filesystem;
    // The run is played on the wave-fight fixture in place of scene 11, in a copy of the assets.
    const fs::path stand_in =
        fs::temp_directory_path() / ("fpsgame-zombie-win-assets-" + std::to_string(::getpid()));
    fs::remove_all(stand_in);
    fs::copy(std::string(FPS_SOURCE_DIR) + "/assets", stand_in, fs::copy_options::recursive);
    fs::copy_file(std::string(FPS_TEST_FIXTURES) + "/zombie/wave_fight.json",
                  stand_in / "scenes" / "zombie_first_level.json", fs::copy_options::overwrite_existing);
    const std::string assets = stand_in.string();
    const std::string script = script_text();
    const Played first = play(script, "first", assets);
    const Played second = play(script, "second", assets);
    fs::remove_all(stand_in);
    ASSERT_EQ(first.code, 0) << first.out;
    EXPECT_NE(first.out.find("session finished"), std::string::npos) << first.out;
    ASSERT_EQ(second.code, 0) << second.out;
    EXPECT_FALSE(first.prefs.empty());
    EXPECT_EQ(first.analytics, second.analytics);
    EXPECT_EQ(first.prefs, second.prefs);
}

}  // namespace
}  // namespace fps::test
