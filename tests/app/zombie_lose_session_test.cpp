// The zombie survival scene played as a separate fpsgame process, the way CI runs it: the lost
// run of assets/sessions/zombie_lose.json, twice on fresh data dirs, and a plain half minute of
// the scene with nobody playing.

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
#include <vector>

namespace fps::test {
namespace {

struct Played {
    int code = -1;
    std::string out;
};

// A run that does not end is killed after five minutes, which fails the test instead of hanging.
Played play(const std::string& args) {
    const std::string cmd = "timeout 300 " + std::string(FPSGAME_BINARY) + " play " + args + " 2>&1";
    Played r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf;
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), n);
    const int status = pclose(p);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

std::string read_file(const std::filesystem::path& p) {
    std::stringstream ss;
    ss << std::ifstream(p).rdbuf();
    return ss.str();
}

// The analytics log without its wall-clock times, which differ from run to run.
std::vector<Json> events_of(const std::filesystem::path& dir) {
    std::vector<Json> events;
    std::istringstream lines(read_file(dir / "analytics.jsonl"));
    for (std::string line; std::getline(lines, line);) {
        if (line.empty()) continue;
        Json e = Json::parse(line);
        e.erase("time");
        events.push_back(std::move(e));
    }
    return events;
}

Json saved_values(const std::filesystem::path& dir) {
    const std::string text = read_file(dir / "prefs.json");
    if (text.empty()) return Json();
    return Json::parse(text).value("values", Json());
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
        const Played r = play("--script " + script + " --data-dir " + data.string());
        ASSERT_EQ(r.code, 0) << r.out;
        EXPECT_NE(r.out.find("session finished"), std::string::npos) << r.out;
        EXPECT_EQ(r.out.find("[error]"), std::string::npos) << r.out;
        events.push_back(events_of(data));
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
    const Played r = play("--scene 11 --seconds 30 --data-dir " + (dir_ / "data").string());
    EXPECT_EQ(r.code, 0) << r.out;
    EXPECT_NE(r.out.find("scene 11 ZombieFirstLevel"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("[error]"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("session finished"), std::string::npos) << r.out;
}

}  // namespace
}  // namespace fps::test
