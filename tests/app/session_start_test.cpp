// How a session starts: one game per data dir (while a game plays on a folder, a second one
// started on it is refused and writes nothing there; a game that was killed leaves nothing that
// blocks the next one), and the errors that stop a session before it runs go to standard error.

#include "platform/services/data_dir_lock.h"
#include "support/game_process.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace fps::test {
namespace {

namespace fs = std::filesystem;

class SessionStartTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("fpsgame-lock-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(data());
    }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path data() const { return dir_ / "data"; }
    std::string play(const std::string& script_text, const std::string& name) {
        const fs::path file = dir_ / name;
        std::ofstream(file) << script_text;
        return "play --script " + file.string() + " --data-dir " + data().string();
    }
    fs::path dir_;
};

TEST_F(SessionStartTest, ASecondGameOnTheSameDataDirIsRefusedAndWritesNothing) {
    const std::string saved =
        R"({"format": "fpsgame-prefs", "version": 1, "values": {"Coins": {"int": 70}}})";
    std::ofstream(data() / "prefs.json") << saved;
    {
        // This test plays the first game's part: it holds the folder as a running game does.
        DataDirLock first;
        std::string why;
        ASSERT_EQ(first.take(data(), why), DataDirLock::Outcome::Taken) << why;
        const GameRun second =
            run_game(play(R"({"steps": [{"set_pref": "Coins", "int": 5}]})", "second.json"));
        EXPECT_EQ(second.code, 1) << second.out;
        EXPECT_NE(second.out.find("the data dir " + data().string() + " is in use by another game (process " +
                                  std::to_string(::getpid()) + ")"),
                  std::string::npos)
            << second.out;
        EXPECT_EQ(second.out.find("summary:"), std::string::npos)
            << "the refused game played: " << second.out;
        EXPECT_EQ(read_text(data() / "prefs.json"), saved);
        EXPECT_FALSE(fs::exists(data() / "analytics.jsonl"));
    }
    // Once the first game is gone the folder is free.
    const GameRun after = run_game(play(R"({"steps": [{"set_pref": "Coins", "int": 5}]})", "after.json"));
    EXPECT_EQ(after.code, 0) << after.out;
    EXPECT_EQ(saved_values(data()).value("Coins", Json()), Json({{"int", 5}}));
}

TEST_F(SessionStartTest, AGameKilledMidSessionDoesNotBlockTheNextOne) {
    play(R"({"steps": [{"log": "playing"}, {"wait_real_seconds": 100000}]})", "long.json");
    const GameRun killed = run_game_and_signal(
        {"play", "--realtime", "--script", (dir_ / "long.json").string(), "--data-dir", data().string()},
        "playing", SIGKILL);
    ASSERT_EQ(killed.code, 1000 + SIGKILL) << killed.out;
    ASSERT_TRUE(fs::exists(data() / DataDirLock::kFileName)) << "the killed game held no lock";
    const GameRun next = run_game(play(R"({"steps": [{"set_pref": "Coins", "int": 6}]})", "next.json"));
    EXPECT_EQ(next.code, 0) << next.out;
    EXPECT_EQ(saved_values(data()).value("Coins", Json()), Json({{"int", 6}}));
}

// An empty text given to an option is refused, naming the option, instead of being read as "not
// given" (which played ten seconds of the menu into the home folder).
TEST_F(SessionStartTest, AnOptionGivenAnEmptyTextIsRefusedByName) {
    const std::string dir = " --data-dir " + data().string();
    const std::pair<const char*, std::string> cases[] = {
        {"--script", "play --script ''" + dir},
        {"--scene", "play --scene ''" + dir},
        {"--seconds", "play --seconds ''" + dir},
        {"--data-dir", "play --data-dir ''"},
        {"--seed", "play --seed ''" + dir},
        {"--max-frames", "play --max-frames ''" + dir},
        {"--assets", "play --assets ''" + dir},
        {"--data-dir", "prefs --data-dir ''"},
        {"--object", "inspect --scene 0 --object ''" + dir},
    };
    for (const auto& [option, args] : cases) {
        SCOPED_TRACE(args);
        const GameRun r = run_game(args);
        EXPECT_EQ(r.code, 2) << r.out;
        EXPECT_NE(r.out.find(std::string("error: ") + option + ": expected a value, got an empty text"),
                  std::string::npos)
            << r.out;
        EXPECT_EQ(r.out.find("summary:"), std::string::npos) << r.out;
    }
    EXPECT_FALSE(fs::exists(data() / "prefs.json")) << "a refused command played";
}

// Standard output is for what a session played; a session that never started prints its error
// on standard error alone, as the command line does.
TEST_F(SessionStartTest, ErrorsThatStopASessionBeforeItRunsGoToStandardError) {
    std::ofstream(dir_ / "broken.json") << R"({"steps": [{"wait_frames": 1},)";
    std::ofstream(dir_ / "no_scene.json") << R"({"scene": 99, "steps": []})";
    struct Case {
        const char* script;
        int code;  // 0: any failure
        const char* error;
    };
    for (const Case c : {Case{"broken.json", 2, "broken.json"}, Case{"no_scene.json", 0, "99"}}) {
        SCOPED_TRACE(c.script);
        const fs::path out = dir_ / "out.txt", err = dir_ / "err.txt";
        const std::string cmd = std::string(FPSGAME_BINARY) + " play --script " + (dir_ / c.script).string() +
                                " --data-dir " + data().string() + " >" + out.string() + " 2>" + err.string();
        const int status = std::system(cmd.c_str());
        ASSERT_TRUE(WIFEXITED(status));
        if (c.code)
            EXPECT_EQ(WEXITSTATUS(status), c.code);
        else
            EXPECT_NE(WEXITSTATUS(status), 0);
        EXPECT_EQ(read_text(out), "");
        EXPECT_NE(read_text(err).find(c.error), std::string::npos) << read_text(err);
    }
}

}  // namespace
}  // namespace fps::test
