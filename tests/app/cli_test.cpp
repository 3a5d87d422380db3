// The fpsgame command line, run as a separate process the way a player or CI runs it.

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

struct ProcessResult {
    int code;
    std::string out;
};

ProcessResult run(const std::string& args) {
    std::string cmd = std::string(FPSGAME_BINARY) + " " + args + " 2>&1";
    ProcessResult r{-1, {}};
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf;
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), n);
    int status = pclose(p);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

class CliTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("fpsgame-cli-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::string write(const std::string& name, const std::string& text) {
        auto p = dir_ / name;
        std::ofstream(p) << text;
        return p.string();
    }
    std::string data_dir() const { return (dir_ / "data").string(); }
    std::filesystem::path dir_;
};

}  // namespace

TEST_F(CliTest, ScenesValidatesTheShippedContent) {
    ProcessResult r = run("scenes");
    EXPECT_EQ(r.code, 0) << r.out;
    EXPECT_NE(r.out.find("valid"), std::string::npos) << r.out;
}

TEST_F(CliTest, PlayRunsTheDefaultSessionAndPrintsTheSummary) {
    ProcessResult r = run("play --script " + std::string(FPS_SOURCE_DIR) +
                          "/assets/sessions/default.json --data-dir " + data_dir());
    EXPECT_EQ(r.code, 0) << r.out;
    EXPECT_NE(r.out.find("summary:"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("scenes visited: 0 MainMenu"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("session finished"), std::string::npos) << r.out;
}

TEST_F(CliTest, BrokenScriptsFailNamingFileAndPlace) {
    struct Case {
        const char* text;
        const char* expected;
        int code;
    };
    const Case cases[] = {
        {"{ \"steps\": [ {\"wait_seconds\": 1}, ", "line 1", 2},
        {"{ \"steps\": [ {\"wait_seconds\": 1}, {\"dance\": 3} ] }",
         "steps[1]: unknown step or option \"dance\"", 2},
        {"{ \"steps\": [ {\"tap\": \"No/Such/Button\"} ] }", "steps[0] (tap): no object \"No/Such/Button\"",
         1},
        {"{ \"steps\": [ {\"fail\": \"stop here\"} ] }", "steps[0] (fail): stop here", 1},
        {"{ \"steps\": [ {\"wait_until\": {\"scene\": 5}, \"timeout\": 0.5} ] }", "did not hold within 0.5 s",
         1},
        {"{ \"steps\": [ {\"expect\": {\"pref\": \"Coins\", \"equals\": 123456}} ] }", "expected {\"pref\"",
         1},
        // Arguments of the wrong kind fail their step; they never take the program down.
        {"{ \"steps\": [ {\"click\": \"left\"} ] }",
         "steps[0] (click): click: expected a mouse button number", 1},
        {"{ \"steps\": [ {\"pointer\": [1]} ] }", "pointer: expected [x, y] in pixels", 1},
        {"{ \"steps\": [ {\"wait_frames\": 1.5} ] }", "wait_frames: expected a whole number", 1},
        {"{ \"steps\": [ {\"expect\": {\"event\": \"X\", \"at_least\": \"2\"}} ] }",
         "\"at_least\" must be a whole number", 1},
        {"{ \"steps\": [ {\"wait_seconds\": 1},, ] }", "line 1, column 34", 2},
    };
    for (const auto& c : cases) {
        std::string file = write("script.json", c.text);
        ProcessResult r = run("play --script " + file + " --data-dir " + data_dir());
        EXPECT_EQ(r.code, c.code) << c.text << "\n" << r.out;
        EXPECT_NE(r.out.find(file), std::string::npos) << "names the file\n" << r.out;
        EXPECT_NE(r.out.find(c.expected), std::string::npos) << c.text << "\n" << r.out;
    }
}

TEST_F(CliTest, QuittingTheGameEndsTheSessionWithoutTheRemainingSteps) {
    std::string file = write("script.json", R"({ "steps": [
        {"tap": "Canvas/MainMenuButtons/OptionsButton"},
        {"tap": "OptionsMenu/OptionsPage/ExitButton"},
        {"wait_frames": 1},
        {"fail": "still running after the quit"} ] })");
    ProcessResult r = run("play --script " + file + " --data-dir " + data_dir());
    EXPECT_EQ(r.code, 0) << r.out;
    EXPECT_NE(r.out.find("the game quit"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("still running"), std::string::npos) << r.out;
}

TEST_F(CliTest, PrefsPrintsWhatASessionSaved) {
    std::string file = write(
        "script.json", "{ \"steps\": [ {\"set_pref\": \"Coins\", \"int\": 4321}, {\"wait_frames\": 1} ] }");
    ProcessResult played = run("play --script " + file + " --data-dir " + data_dir());
    ASSERT_EQ(played.code, 0) << played.out;
    EXPECT_NE(played.out.find("Coins: (none) -> 4321"), std::string::npos) << played.out;
    ProcessResult r = run("prefs --data-dir " + data_dir());
    EXPECT_EQ(r.code, 0) << r.out;
    EXPECT_NE(r.out.find("Coins = 4321"), std::string::npos) << r.out;
}

TEST_F(CliTest, InspectDumpsAnObjectOrFailsClearly) {
    ProcessResult r = run("inspect --scene 0 --at 0.5 --data-dir " + data_dir());
    EXPECT_EQ(r.code, 0) << r.out;
    EXPECT_NE(r.out.find("\"objects\""), std::string::npos) << r.out;
    ProcessResult bad = run("inspect --scene 0 --object No/Such --data-dir " + data_dir());
    EXPECT_NE(bad.code, 0);
    EXPECT_NE(bad.out.find("no object \"No/Such\""), std::string::npos) << bad.out;
}
