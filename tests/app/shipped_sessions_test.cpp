// Every shipped session in this table is played twice by `fpsgame play`, each time on a fresh data
// dir: both plays pass every check of their script, and leave the same analytics log and the same
// saved values. A session's own checks are its script's `expect` steps; what a row adds here is
// that the run is repeatable. Sessions with tests of their own (the zombie runs) are not listed.
// Every shipped session, those included, also passes twice on one data dir: a player's own
// progress (`scripts/run --data-dir ~/my-progress`) is what the second play starts from.

#include "support/game_process.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

namespace fps::test {
namespace {

struct ShippedSession {
    const char* name;        // assets/sessions/<name>.json
    const char* extra_args;  // appended to the command line
    // The session plays a version that sends no analytics event and saves nothing at all.
    bool leaves_nothing = false;
};

class ShippedSessionTest : public ::testing::TestWithParam<ShippedSession> {};

TEST_P(ShippedSessionTest, PassesTwiceWithTheSameLogAndSavedValues) {
    const ShippedSession& s = GetParam();
    const auto work = std::filesystem::temp_directory_path() /
                      ("fpsgame-session-" + std::string(s.name) + "-" + std::to_string(::getpid()));
    const auto plays = play_session(s.name, work, 2, s.extra_args);
    for (const SessionPlay& p : plays) {
        ASSERT_EQ(p.run.code, 0) << p.run.out;
        EXPECT_NE(p.run.out.find("session finished"), std::string::npos) << p.run.out;
        EXPECT_EQ(p.run.out.find("[error]"), std::string::npos) << p.run.out;
    }
    EXPECT_EQ(plays[0].events, plays[1].events) << "the same script must send the same events";
    EXPECT_EQ(plays[0].values, plays[1].values) << "the same script must save the same values";
    if (s.leaves_nothing)
        for (const SessionPlay& p : plays) {
            EXPECT_TRUE(p.events.empty()) << p.run.out;
            EXPECT_TRUE(p.values.is_null() || p.values.empty()) << p.values.dump();
        }
}

// One row a line, so that sessions added side by side merge cleanly.
// clang-format off
const ShippedSession kSessions[] = {
    {"default", ""},
    {"tutorial", ""},
    {"tutorial_leash", ""},
    {"first_level_cinematic", ""},
    {"first_level_cinematic_skip", ""},
    {"third_level_cinematic", ""},
    {"third_level_cinematic_skip", ""},
    {"fourth_level_cinematics", ""},
    {"fourth_level_cinematics_skip", ""},
    {"fourth_level_win", ""},
    {"fourth_level_lose", ""},
    {"second_level_win", ""},
    {"second_level_lose", ""},
    {"first_level_new_win", ""},
    {"first_level_new_lose", ""},
    {"first_level_sniper_win", "", true},
    {"first_level_sniper_lose", "", true},
    {"third_level_win", ""},
    {"third_level_lose", ""},
    {"zombie_offer", ""},
    {"fifth_level_win", ""},
    {"fifth_level_lose", ""},
    {"fifth_level_lose_hostage", ""},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Sessions, ShippedSessionTest, ::testing::ValuesIn(kSessions),
                         [](const auto& info) { return std::string(info.param.name); });

class ShippedSessionOnProgressTest : public ::testing::TestWithParam<const char*> {};

TEST_P(ShippedSessionOnProgressTest, PassesAgainOnTheDataDirItPlayedOn) {
    const std::string name = GetParam();
    const auto work = std::filesystem::temp_directory_path() /
                      ("fpsgame-progress-" + name + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(work);
    const std::string args = "play --script " + std::string(FPS_SOURCE_DIR) + "/assets/sessions/" + name +
                             ".json --data-dir " + (work / "data").string();
    for (int play = 0; play < 2; ++play) {
        SCOPED_TRACE(play == 0 ? "on a fresh data dir" : "on the progress of the first play");
        const GameRun r = run_game(args, 300);
        EXPECT_EQ(r.code, 0) << r.out;
        EXPECT_NE(r.out.find("session finished"), std::string::npos) << r.out;
    }
    std::filesystem::remove_all(work);
}

INSTANTIATE_TEST_SUITE_P(
    Sessions, ShippedSessionOnProgressTest,
    ::testing::Values("default", "tutorial", "tutorial_leash", "zombie_offer", "zombie_lose", "zombie_win",
                      "fifth_level_lose", "fifth_level_lose_hostage", "fifth_level_win",
                      "first_level_cinematic", "first_level_cinematic_skip", "first_level_new_lose",
                      "first_level_new_win", "first_level_sniper_lose", "first_level_sniper_win",
                      "fourth_level_cinematics", "fourth_level_cinematics_skip", "fourth_level_lose",
                      "fourth_level_win", "second_level_lose", "second_level_win", "third_level_cinematic",
                      "third_level_cinematic_skip", "third_level_lose", "third_level_win"),
    [](const auto& info) { return std::string(info.param); });

}  // namespace
}  // namespace fps::test
