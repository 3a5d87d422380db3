// The zombie survival scene played as a separate fpsgame process, the way CI runs it: the lost
// run of assets/sessions/zombie_lose.json, twice on fresh data dirs, and a plain half minute of
// the scene with nobody playing.

#include "support/game_process.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

namespace fps::test {
namespace {

// A run that does not end is killed after five minutes, which fails the test instead of hanging.
GameRun play(const std::string& args) {
    return run_game("play " + args, 300);
}

class ZombieLoseSessionTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("fpsgame-zombie-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::filesystem::path dir_;
};

TEST_F(ZombieLoseSessionTest, TheLostRunEndsOnTheScorePageTheSameWayTwice) {
    const std::string script = std::string(FPS_SOURCE_DIR) + "/assets/sessions/zombie_lose.json";
    std::vector<std::vector<Json>> events;
    std::vector<Json> values;
    for (int run = 0; run < 2; ++run) {
        const std::filesystem::path data = dir_ / ("data" + std::to_string(run));
        const GameRun r = play("--script " + script + " --data-dir " + data.string());
        ASSERT_EQ(r.code, 0) << r.out;
        EXPECT_NE(r.out.find("session finished"), std::string::npos) << r.out;
        EXPECT_EQ(r.out.find("[error]"), std::string::npos) << r.out;
        events.push_back(analytics_events(data));
        values.push_back(saved_values(data));
    }
    const Json& v = values[0];
    ASSERT_TRUE(v.is_object()) << "no saved values";
    // One heart spent, the record of a run that ended in the first wave, and a page that paid
    // nothing for it.
    EXPECT_EQ(v.value("Hearts", Json()), Json({{"int", 0}}));
    EXPECT_EQ(v.value("ZombieFirstLevelWaveNumberRecord", Json()), Json({{"int", 1}}));
    EXPECT_EQ(v.value("Coins", Json()), Json({{"int", 250}}));
    EXPECT_EQ(v.value("PlayerLevel", Json()), Json({{"int", 0}}));
    ASSERT_TRUE(v.contains("ZombieFirstLevelTimeFinishedRecord"));
    EXPECT_GT(v["ZombieFirstLevelTimeFinishedRecord"].value("float", 0.0), 0.0);

    EXPECT_EQ(events[0], events[1]) << "the same seed must send the same events";
    EXPECT_EQ(values[0], values[1]) << "the same seed must save the same values";
}

TEST_F(ZombieLoseSessionTest, HalfAMinuteOfTheSceneLogsNoError) {
    const GameRun r = play("--scene 11 --seconds 30 --data-dir " + (dir_ / "data").string());
    EXPECT_EQ(r.code, 0) << r.out;
    EXPECT_NE(r.out.find("scene 11 ZombieFirstLevel"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("[error]"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("session finished"), std::string::npos) << r.out;
}

}  // namespace
}  // namespace fps::test
