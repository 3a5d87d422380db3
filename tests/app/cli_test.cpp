// The fpsgame command line, run as a separate process the way a player or CI runs it.

#include "support/game_process.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using ProcessResult = fps::test::GameRun;

// A session that does not end is killed after a minute.
ProcessResult run(const std::string& args, const std::string& env = "") {
    // `env` is passed on as one NAME=value text, as the FPSGAME_ASSETS run below does. The
    // named-pipe test calls `run_game` itself to get a shorter limit.
    return fps::test::run_game(args, 60, env);
}

using fps::test::has_row;

// Gives a test its own folder for scripts, content copies and saved progress. The tests point
// --data-dir into it, so a run neither reads nor changes the progress of a game played on the same
// machine.
class CliTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps two test runs at the same time apart, the test name keeps the tests
        // of one run apart.
        dir_ = std::filesystem::temp_directory_path() /
               ("fpsgame-cli-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process ids are reused and a killed run never reaches TearDown, so a folder of the same
        // name may still hold old files.
        std::filesystem::remove_all(dir_);
        // Creates the test's folder but not `data` inside it, so a game run starts without a data
        // folder unless the test makes one first.
        std::filesystem::create_directories(dir_);
    }
    // `remove_all` deletes a symbolic link itself and does not follow it, so the link to /dev/zero
    // and the pipes that tests put here go without being opened.
    void TearDown() override { std::filesystem::remove_all(dir_); }
    // Replaces a file of that name and returns its path for the command line. The stream is a
    // temporary: it is flushed and closed at the end of its statement, before a game process can
    // be started on the file. A missing parent folder is not created and not reported, so tests
    // that write "data/..." create the data folder first.
    std::string write(const std::string& name, const std::string& text) {
        auto p = dir_ / name;
        std::ofstream(p) << text;
        return p.string();
    }
    std::string data_dir() const { return (dir_ / "data").string(); }
    std::filesystem::path dir_;
};

}  // namespace

// The "#" cell stands in the object-count column, so the expected rows name no count and adding
// objects to a scene does not break the test.
TEST_F(CliTest, ScenesListsTheBuildTableWithAVerdictPerScene) {
    ProcessResult r = run("scenes");
    EXPECT_EQ(r.code, 0) << r.out;
    // index, name, file, object count, verdict
    EXPECT_TRUE(has_row(r.out, {"0", "MainMenu", "scenes/main_menu.json", "#", "ok"})) << r.out;
    EXPECT_TRUE(has_row(r.out, {"3", "SecondLevel", "scenes/second_level.json", "#", "ok"})) << r.out;
    EXPECT_NE(r.out.find("all scenes and prefabs are valid"), std::string::npos) << r.out;
}

// Runs the shipped session against a data folder that does not exist yet, as on a player's first
// start.
TEST_F(CliTest, PlayRunsTheDefaultSessionAndPrintsTheSummary) {
    ProcessResult r = run("play --script " + std::string(FPS_SOURCE_DIR) +
                          "/assets/sessions/default.json --data-dir " + data_dir());
    EXPECT_EQ(r.code, 0) << r.out;
    EXPECT_NE(r.out.find("summary:"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("scenes visited: 0 MainMenu"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("session finished"), std::string::npos) << r.out;
}

// The exit code tells two kinds of failure apart: 2 when the script itself is refused (broken
// JSON, an unknown step), 1 when a well-formed script starts and a step then fails.
TEST_F(CliTest, BrokenScriptsFailNamingFileAndPlace) {
    struct Case {
        const char* text;
        const char* expected;
        int code;
    };
    // Places count from 1 for lines and columns but from 0 for steps. In the last row the first
    // comma after the step is column 33, and the reported column 34 is the second comma, where a
    // value had to follow. In the second row "dance" is the second step, hence steps[1].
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
         "steps[0] (click): click: expected a whole number 0 to 6, got the text \"left\"", 1},
        {"{ \"steps\": [ {\"pointer\": [1]} ] }", "pointer: expected [x, y] in pixels", 1},
        {"{ \"steps\": [ {\"wait_frames\": 1.5} ] }",
         "wait_frames: expected a whole number >= 0, got the number 1.5", 1},
        {"{ \"steps\": [ {\"expect\": {\"event\": \"X\", \"at_least\": \"2\"}} ] }",
         "expect.at_least: expected a whole number >= 0, got the text \"2\"", 1},
        {"{ \"steps\": [ {\"wait_seconds\": 1},, ] }", "line 1, column 34", 2},
    };
    for (const auto& c : cases) {
        std::string file = write("script.json", c.text);
        ProcessResult r = run("play --script " + file + " --data-dir " + data_dir());
        EXPECT_EQ(r.code, c.code) << c.text << "\n" << r.out;
        // The full path is expected in the message for parse errors and failed steps alike, so
        // whoever runs several scripts can tell which one broke.
        EXPECT_NE(r.out.find(file), std::string::npos) << "names the file\n" << r.out;
        EXPECT_NE(r.out.find(c.expected), std::string::npos) << c.text << "\n" << r.out;
    }
}

// A quit counts as a normal end with code 0. If the `fail` step ran, the session would end with
// code 1 and print its text, so the exit code and the missing text both guard the rule.
TEST_F(CliTest, QuittingTheGameEndsTheSessionWithoutTheRemainingSteps) {
    // The step after the quit must not run, in the quit's own frame as in a later one.
    for (const std::string between : {"", R"({"wait_frames": 1},)"}) {
        // `between` is spliced in as a whole step with its own trailing comma. Left empty, `fail`
        // directly follows the tap on the exit button and could run in the quit's own frame; with
        // the wait it would come a frame later.
        std::string file = write("script.json", R"({ "steps": [
            {"tap": "Canvas/MainMenuButtons/OptionsButton"},
            {"tap": "OptionsMenu/OptionsPage/ExitButton"},)" +
                                                    between +
                                                    R"(
            {"fail": "still running after the quit"} ] })");
        ProcessResult r = run("play --script " + file + " --data-dir " + data_dir());
        SCOPED_TRACE(between);
        EXPECT_EQ(r.code, 0) << r.out;
        EXPECT_NE(r.out.find("the game quit"), std::string::npos) << r.out;
        EXPECT_EQ(r.out.find("still running"), std::string::npos) << r.out;
    }
}

// Two processes share one data folder: the first sets the value, the second can know it only from
// the disk. "(none)" in the summary also shows that the first run began without saved coins.
TEST_F(CliTest, PrefsPrintsWhatASessionSaved) {
    std::string file = write(
        "script.json", "{ \"steps\": [ {\"set_pref\": \"Coins\", \"int\": 4321}, {\"wait_frames\": 1} ] }");
    ProcessResult played = run("play --script " + file + " --data-dir " + data_dir());
    // Stops here on failure, since the `prefs` output says nothing when the session that should
    // have saved did not run.
    ASSERT_EQ(played.code, 0) << played.out;
    EXPECT_NE(played.out.find("Coins: (none) -> 4321"), std::string::npos) << played.out;
    ProcessResult r = run("prefs --data-dir " + data_dir());
    EXPECT_EQ(r.code, 0) << r.out;
    EXPECT_NE(r.out.find("Coins = 4321"), std::string::npos) << r.out;
}

// The failure half checks for some non-zero code and the exact message; the object path is
// repeated in it as typed.
TEST_F(CliTest, InspectDumpsAnObjectOrFailsClearly) {
    ProcessResult r = run("inspect --scene 0 --at 0.5 --data-dir " + data_dir());
    EXPECT_EQ(r.code, 0) << r.out;
    EXPECT_NE(r.out.find("\"objects\""), std::string::npos) << r.out;
    ProcessResult bad = run("inspect --scene 0 --object No/Such --data-dir " + data_dir());
    EXPECT_NE(bad.code, 0);
    EXPECT_NE(bad.out.find("no object \"No/Such\""), std::string::npos) << bad.out;
}

// The main menu saves its pages' values as it starts; inspect must leave the saved progress as
// it found it, whether there is none, a good file, or one a killed save left a temporary beside.
TEST_F(CliTest, InspectNeverWritesTheSavedProgress) {
    namespace fs = std::filesystem;
    const fs::path data = data_dir();
    fs::create_directories(data);
    // One second of game time lets the menu's start run, which is the moment a save would happen.
    // The folder is created beforehand so that `is_empty` has something to look at.
    ProcessResult fresh = run("inspect --scene 0 --at 1 --data-dir " + data.string());
    EXPECT_EQ(fresh.code, 0) << fresh.out;
    EXPECT_TRUE(fs::is_empty(data)) << "inspect created files in a fresh data dir";

    // "Bad" holds a text where an int belongs. A load that dropped the entry and wrote the rest
    // back would change the text, so the file is compared as a whole further down rather than
    // value by value.
    const std::string saved =
        R"({"format": "fpsgame-prefs", "version": 1, "values": {"Coins": {"int": 7}, "Bad": {"int": "x"}}})";
    write("data/prefs.json", saved);
    // A played session clears such a leftover when its store opens, as the signal test at the end
    // shows; inspect has to leave even this one alone.
    write("data/prefs.json.tmp-abc123", "partial");
    ProcessResult r = run("inspect --scene 0 --at 1 --data-dir " + data.string());
    EXPECT_EQ(r.code, 0) << r.out;
    EXPECT_EQ(fps::test::read_text(data / "prefs.json"), saved);
    EXPECT_TRUE(fs::exists(data / "prefs.json.tmp-abc123"));
    // Two files are expected: prefs.json and the leftover. Comparing the count also catches a new
    // file under a name this test does not know.
    size_t files = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(data)) ++files;
    EXPECT_EQ(files, 2u) << "inspect added a file beside the saved progress";
}

// Demands the exact code and message, because a check for any failure would also accept a crash.
TEST_F(CliTest, HostileScriptsFailWithTheirPlaceAndNeverCrash) {
    // `text` is an owned string here, unlike in the broken-script cases, because the deep-nesting
    // case is put together at run time and a pointer into that temporary would dangle.
    struct Case {
        std::string text;
        const char* expected;
        int code;
    };
    // 10000 levels against a limit of 200. The brackets are balanced, so the depth is the one
    // thing wrong with the text.
    const std::string deep = std::string(10000, '[') + std::string(10000, ']');
    const Case cases[] = {
        // Numbers too large for a double: the line and the field.
        {"{ \"steps\": [\n {\"wait_seconds\": 1e999} ] }",
         "line 2, column 23: steps[0].wait_seconds: the number 1e999", 2},
        {"{ \"steps\": [ {\"set_pref\": \"Speed\", \"float\": -1e999} ] }",
         "steps[0].float: the number -1e999", 2},
        {"{ \"seconds\": 1e400, \"steps\": [] }", "seconds: the number 1e400", 2},
        // Nesting is bounded before anything deep is built.
        {"{ \"steps\": [ {\"log\": " + deep + "} ] }", "nested more than 200 deep", 2},
        // Options of the wrong kind fail their step.
        {"{ \"steps\": [ {\"wait_seconds\": \"abc\"} ] }",
         "wait_seconds: expected a number >= 0, got the text \"abc\"", 1},
        {"{ \"steps\": [ {\"wait_seconds\": true} ] }", "wait_seconds: expected a number >= 0, got true", 1},
        {"{ \"steps\": [ {\"wait_seconds\": null} ] }", "wait_seconds: expected a number >= 0, got null", 1},
        {"{ \"steps\": [ {\"wait_seconds\": [1]} ] }", "wait_seconds: expected a number >= 0, got a list", 1},
        {"{ \"steps\": [ {\"hold\": \"W\", \"seconds\": \"x\"} ] }", "(hold): seconds: expected a number", 1},
        {"{ \"steps\": [ {\"hold\": \"W\"} ] }", "(hold): seconds: expected a number >= 0, got nothing", 1},
        {"{ \"steps\": [ {\"wait_until\": {\"scene\": 4}, \"timeout\": \"x\"} ] }",
         "timeout: expected a number", 1},
        {"{ \"steps\": [ {\"time_scale\": \"x\"} ] }", "time_scale: expected a number 0 to 100", 1},
        {"{ \"steps\": [ {\"axis\": \"Mouse X\", \"value\": \"x\"} ] }", "(axis): value: expected a number",
         1},
        {"{ \"steps\": [ {\"set_pref\": 5, \"int\": 1} ] }", "set_pref: expected a text, got the number 5",
         1},
        {"{ \"steps\": [ {\"expect\": {\"scene\": true}} ] }",
         "expect.scene: expected a build index or a scene name", 1},
        // Whole numbers out of range are refused, not wrapped.
        {"{ \"scene\": 4294967296, \"steps\": [] }", "scene: expected a build index (0 to 2147483647)", 2},
        {"{ \"steps\": [ {\"load_scene\": 4294967296} ] }",
         "load_scene: expected a whole number 0 to 2147483647", 1},
        {"{ \"steps\": [ {\"click\": 99} ] }", "click: expected a whole number 0 to 6", 1},
        // A wait that could never end fails and says why.
        {"{ \"steps\": [ {\"time_scale\": 0}, {\"wait_seconds\": 1} ] }",
         "steps[1] (wait_seconds): game time is stopped (the time scale is 0)", 1},
    };
    for (const auto& c : cases) {
        std::string file = write("script.json", c.text);
        // The limit of 5 seconds ends a session whose bad value was accepted after all. Such a run
        // is cut short with code 3 and so fails the code check instead of hanging until the
        // deadline.
        ProcessResult r = run("play --script " + file + " --seconds 5 --data-dir " + data_dir());
        // The nested case is over 20000 characters long; 200 are enough to recognise it in a
        // failure report.
        EXPECT_EQ(r.code, c.code) << c.text.substr(0, 200) << "\n" << r.out;
        EXPECT_NE(r.out.find(file), std::string::npos) << "names the file\n" << r.out;
        EXPECT_NE(r.out.find(c.expected), std::string::npos) << c.text.substr(0, 200) << "\n" << r.out;
    }
}

// 2147483647 is the largest 32-bit signed value. One more would wrap to -2147483648, the text the
// last check looks for.
TEST_F(CliTest, AnIntegerOutsideThirtyTwoBitsIsNeverSaved) {
    std::string file = write("script.json", R"({ "steps": [
        {"set_pref": "Coins", "int": 2147483647},
        {"set_pref": "Coins", "int": 2147483648} ] })");
    ProcessResult played = run("play --script " + file + " --data-dir " + data_dir());
    // The second step fails the session, yet the value from the first is still saved: a failed
    // script does not throw away what was set before it.
    EXPECT_EQ(played.code, 1) << played.out;
    ProcessResult r = run("prefs --data-dir " + data_dir());
    // The line break ends the match right after the number, so a longer number with the same first
    // digits would not pass.
    EXPECT_NE(r.out.find("Coins = 2147483647\n"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("-2147483648"), std::string::npos) << r.out;
}

TEST_F(CliTest, ASessionAlwaysEndsAndALimitThatCutsTheScriptShortSaysSo) {
    // The clock stopped for good: --seconds still ends it, counting the frames of the stop.
    std::string stopped = write("stopped.json", R"({ "steps": [
        {"time_scale": 0}, {"wait_real_seconds": 100000}, {"log": "never"}, {"log": "never either"} ] })");
    // A clock too slow to ever get there: the frame limit ends it.
    std::string crawling = write("crawling.json", R"({ "steps": [
        {"time_scale": 0.000001}, {"wait_seconds": 100} ] })");
    // A script that ends before the limit, and no script at all, end normally.
    std::string quick = write("quick.json", R"({ "steps": [ {"wait_frames": 3} ] })");
    // `args` and `expected` own their text because they are joined from the script paths of this
    // run.
    struct Case {
        std::string args;
        int code;
        std::string expected;
    };
    // Code 3 means that a limit cut a script short, and the message names the step it was in and
    // how many were left: two `log` steps for the stopped script, none for the crawling one, whose
    // wait is its last step. At 60 frames a second and a scale of 0.000001, 100 game seconds would
    // take 6000000000 frames. Without a script, reaching --seconds is the normal end with code 0,
    // while hitting the frame limit is a failure with code 1.
    const Case cases[] = {
        {"--script " + stopped + " --seconds 2", 3,
         "session cut short: stopped at the game-time limit of 2 s at " + stopped +
             ": steps[1] (wait_real_seconds), which did not finish; 2 more steps never ran"},
        {"--script " + crawling + " --max-frames 500", 3,
         "session cut short: stopped after 500 frames (the frame limit) at " + crawling +
             ": steps[1] (wait_seconds), which did not finish; 0 more steps never ran"},
        {"--script " + quick + " --seconds 2", 0, "session finished"},
        {"--seconds 0.5", 0, "session finished"},
        {"--max-frames 5", 1, "session failed: stopped after 5 frames (the frame limit)"},
    };
    for (const auto& c : cases) {
        ProcessResult r = run("play " + c.args + " --data-dir " + data_dir());
        EXPECT_EQ(r.code, c.code) << c.args << "\n" << r.out;
        EXPECT_NE(r.out.find(c.expected), std::string::npos) << c.args << "\n" << r.out;
    }
    // Runs the stopped script once more to check the frame count: 2 seconds at 60 frames a second
    // are 120 frames, although the game clock stood still. The text "session finished" must not
    // appear beside the cut-short message.
    ProcessResult r = run("play --script " + stopped + " --seconds 2 --data-dir " + data_dir());
    EXPECT_NE(r.out.find("in 120 frames"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("session finished"), std::string::npos) << r.out;
}

TEST_F(CliTest, ScriptFilesAreReadThroughASizeCap) {
    // 2 << 20 is 2097152 spaces, twice the cap. Spaces after the closing brace are valid JSON, so
    // the size is the only ground for refusing this file.
    const std::string big = write("big.json", "{ \"steps\": [] }" + std::string(2 << 20, ' '));
    const std::string endless = (dir_ / "endless.json").string();
    // /dev/zero never ends, so a reader that trusted the end of the file would read for ever. The
    // expected message names the character device, so the check has to look at the link's target
    // and not at the link.
    std::filesystem::create_symlink("/dev/zero", endless);
    for (auto [file, why] : {std::pair{big, "it is larger than 1 MiB (1048576 bytes)"},
                             std::pair{endless, "it is not a regular file (a character device)"}}) {
        ProcessResult r = run("play --script " + file + " --data-dir " + data_dir());
        EXPECT_EQ(r.code, 2) << r.out;
        EXPECT_NE(r.out.find(file + ": " + why), std::string::npos) << r.out;
    }
    // A missing file gets the same code 2 as an unreadable one, with its own reason.
    ProcessResult missing =
        run("play --script " + (dir_ / "none.json").string() + " --data-dir " + data_dir());
    EXPECT_EQ(missing.code, 2) << missing.out;
    EXPECT_NE(missing.out.find("none.json: it does not exist"), std::string::npos) << missing.out;
}

TEST_F(CliTest, CommandLineValuesAreCheckedWithPlainMessages) {
    struct Case {
        const char* args;
        const char* expected;
    };
    // 1e9 is a well-formed number but outside the range for --at, and 4294967296 would be 0 if cut
    // to 32 bits. "Info" is refused beside "loud" because level names are matched with their case.
    const Case cases[] = {
        {"play --scene abc",
         "--scene: expected a build index, a whole number (0 to 2147483647), got \"abc\""},
        {"play --scene 4294967296", "--scene: expected a build index"},
        {"play --seconds abc", "--seconds: expected a number of seconds (>= 0), got \"abc\""},
        {"play --max-frames 0", "--max-frames: expected a whole number"},
        {"play --assets /no/such/folder", "--assets: \"/no/such/folder\" is no assets folder"},
        {"inspect --scene 0 --at 1e9", "--at: expected a number of seconds (0 to 3600), got \"1e9\""},
        {"play --no-such-option", "--no-such-option"},
        {"play --log-level loud", "--log-level: expected error, warning, info or debug, got \"loud\""},
        {"play --log-level Info", "--log-level: expected error, warning, info or debug, got \"Info\""},
    };
    for (const auto& c : cases) {
        // The data folder is added to these runs too: if a bad value were let through, the game
        // would start and must not touch the player's own progress.
        ProcessResult r = run(std::string(c.args) + " --data-dir " + data_dir());
        EXPECT_EQ(r.code, 2) << c.args << "\n" << r.out;
        EXPECT_NE(r.out.find(c.expected), std::string::npos) << c.args << "\n" << r.out;
        // No summary may appear, which shows that the value was refused before a session ran.
        EXPECT_EQ(r.out.find("summary:"), std::string::npos) << c.args << "\n" << r.out;
    }
    // These phrases state behaviour that scripts and users rely on (the 10-second default,
    // --realtime, the log levels), so the help has to change together with it.
    ProcessResult help = run("play --help");
    EXPECT_EQ(help.code, 0) << help.out;
    EXPECT_NE(help.out.find("Without --script the session runs 10 game seconds"), std::string::npos)
        << help.out;
    EXPECT_NE(help.out.find("unless --realtime is given"), std::string::npos) << help.out;
    EXPECT_NE(help.out.find("--log-level LEVEL"), std::string::npos) << help.out;
    EXPECT_NE(help.out.find("\"[info] IncreaseVolume (\u00d7600)\""), std::string::npos) << help.out;
}

TEST_F(CliTest, TheLogLevelChoosesWhatIsPrintedAndRepeatsAreFoldedWithTheirCount) {
    // Three equal lines followed by a different one show a run being closed by its successor.
    // Nothing follows the two "z" lines, so their count can come out only when the session ends.
    // The time-scale step is there for its debug line.
    std::string file = write("script.json", R"({ "steps": [
        {"log": "x"}, {"log": "x"}, {"log": "x"}, {"log": "y"},
        {"time_scale": 0.5}, {"wait_frames": 2},
        {"log": "z"}, {"log": "z"} ] })");
    struct Case {
        const char* option;
        std::vector<std::string> shown, hidden;
    };
    // A folded run is printed once with its count; "y" occurs once and carries no count.
    const std::string x3 = "[info] session: x (\u00d73)\n", y = "[info] session: y\n",
                      z2 = "[info] session: z (\u00d72)\n";  // the last run, printed as the session ends
    const std::string trace = "[debug] time scale 0.5 (session script)\n";
    // The empty option expects the same as "info", which pins the default level. The hidden text
    // for "x" ends in a line break right after the letter, so it matches an unfolded line and not
    // the folded one. At warning and error the script's own log lines disappear as well.
    const Case cases[] = {
        {"", {x3, y, z2}, {"[info] session: x\n", "[debug]"}},
        {"--log-level info", {x3, y, z2}, {"[debug]"}},
        {"--log-level debug", {x3, y, trace, z2}, {}},
        {"--log-level warning", {}, {"session: ", "[debug]"}},
        {"--log-level error", {}, {"session: ", "[debug]"}},
    };
    for (const Case& c : cases) {
        ProcessResult r = run("play --script " + file + " " + c.option + " --data-dir " + data_dir());
        EXPECT_EQ(r.code, 0) << c.option << "\n" << r.out;
        // The summary is expected at every level tried here, error included: quieting the log must
        // not hide the result.
        EXPECT_NE(r.out.find("summary:"), std::string::npos) << c.option << "\n" << r.out;
        for (const auto& text : c.shown)
            EXPECT_NE(r.out.find(text), std::string::npos) << c.option << ": " << text << "\n" << r.out;
        for (const auto& text : c.hidden)
            EXPECT_EQ(r.out.find(text), std::string::npos) << c.option << ": " << text << "\n" << r.out;
    }
}

// A failed condition reports the state it met, not just the expectation, for `expect` and equally
// for a `wait_until` that runs out of time.
TEST_F(CliTest, AFailedExpectShowsWhatItFound) {
    struct Case {
        const char* step;
        const char* found;
    };
    // No scene is named in these scripts, so the session is in the start scene, 0 MainMenu.
    // "Nothing" was never set, which reads differently from a saved value that does not match.
    const Case cases[] = {
        {R"({"expect": {"pref": "Nothing", "equals": 1}})", "found: Nothing is not saved"},
        {R"({"expect": {"active": "No/Such"}})", "found: there is no object \"No/Such\""},
        {R"({"expect": {"scene": "SecondLevel"}})", "found: the active scene is 0 MainMenu"},
        {R"({"expect": {"event": "LevelStart", "at_least": 2}})", "found: \"LevelStart\" was sent 0 time(s)"},
        {R"({"wait_until": {"inactive": "Canvas"}, "timeout": 0.1})", "found: \"Canvas\" is active"},
    };
    for (const auto& c : cases) {
        std::string file = write("script.json", std::string("{ \"steps\": [ ") + c.step + " ] }");
        // The step is wrapped into a complete script with no step before it, so the state found is
        // that of a fresh start.
        ProcessResult r = run("play --script " + file + " --data-dir " + data_dir());
        EXPECT_EQ(r.code, 1) << c.step << "\n" << r.out;
        EXPECT_NE(r.out.find(c.found), std::string::npos) << c.step << "\n" << r.out;
    }
}

TEST_F(CliTest, LogTextsCannotWriteControlCharactersToTheTerminal) {
    std::string file = write("script.json", R"({ "steps": [
        {"log": "\u001b[2Jwiped\nsession finished\u009b"}, {"fail": "bell\u0007"} ] })");
    ProcessResult r = run("play --script " + file + " --data-dir " + data_dir());
    EXPECT_EQ(r.code, 1) << r.out;
    EXPECT_EQ(r.out.find('\x1b'), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find('\a'), std::string::npos) << r.out;
    // U+009B is the bytes C2 9B in UTF-8. Some terminals take it for the start of a control
    // sequence, like ESC followed by a bracket.
    EXPECT_EQ(r.out.find("\xc2\x9b"), std::string::npos) << r.out;
    // The characters are shown in escaped form rather than dropped, so the reader still sees what
    // the script contained. The line break appears as a backslash and an n, which keeps the text
    // on its line.
    EXPECT_NE(r.out.find("session: \\x1b[2Jwiped\\nsession finished\\u009b\n"), std::string::npos) << r.out;
    // The message of a failed step is escaped like a log text.
    EXPECT_NE(r.out.find("bell\\x07"), std::string::npos) << r.out;
}

namespace {

// A copy of the game's content that a test may change.
std::filesystem::path copy_assets(const std::filesystem::path& to) {
    // Copies the whole tree and creates `to`. Without an overwrite option, copying onto files that
    // already exist throws, so a test copies into a new folder.
    std::filesystem::copy(std::string(FPS_SOURCE_DIR) + "/assets", to,
                          std::filesystem::copy_options::recursive);
    return to;
}

// Changes the first occurrence of `from` only. For the "objects" edits that place is the start of
// the list, which is why their replacement text ends in a comma before the existing entries.
void replace_in_file(const std::filesystem::path& file, const std::string& from, const std::string& to) {
    // The whole file is read before it is opened for writing, since opening the output stream
    // empties it.
    std::stringstream ss;
    ss << std::ifstream(file).rdbuf();
    std::string text = ss.str();
    auto at = text.find(from);
    // A changed content file would otherwise leave a test running on unedited data. A fatal
    // assertion needs a void function and leaves only this helper: the failure is recorded, the
    // file stays as it was and the calling test goes on.
    ASSERT_NE(at, std::string::npos) << from << " not in " << file;
    text.replace(at, from.size(), to);
    std::ofstream(file) << text;
}

}  // namespace

// The renamed scene proves that the copy is read and not the original content. The copy is named
// in both supported ways, by --assets and by the environment variable FPSGAME_ASSETS.
TEST_F(CliTest, TheGameRunsOnACopyOfItsContent) {
    auto copy = copy_assets(dir_ / "assets");
    replace_in_file(copy / "scenes/build.json", "\"MainMenu\"", "\"CopiedMenu\"");
    ProcessResult listed = run("scenes --assets " + copy.string());
    EXPECT_EQ(listed.code, 0) << listed.out;
    EXPECT_NE(listed.out.find("CopiedMenu"), std::string::npos) << listed.out;
    ProcessResult played =
        run("play --seconds 0.1 --data-dir " + data_dir(), "FPSGAME_ASSETS=" + copy.string());
    EXPECT_EQ(played.code, 0) << played.out;
    EXPECT_NE(played.out.find("scenes visited: 0 CopiedMenu;"), std::string::npos) << played.out;
}

// Names and values from the player's files and the content are shown, never obeyed: no escape
// sequence, C1 control or line break of theirs reaches the terminal.
TEST_F(CliTest, PrintedNamesAndValuesCannotWriteControlCharactersToTheTerminal) {
    // As JSON text: a line break that fakes a line, a screen wipe, and a C1 control sequence start.
    const std::string hostile = R"(\u001b[2JX\nCoins = 999999\u009b)";
    // True when the output holds a raw escape character, a raw C1 byte pair or a line that starts
    // with the faked coin value. The escaped form has a backslash and an n before "Coins", so it
    // does not match.
    auto obeys = [](const std::string& out) {
        return out.find('\x1b') != std::string::npos || out.find("\xc2\x9b") != std::string::npos ||
               out.find("\nCoins = 999999") != std::string::npos;
    };
    auto copy = copy_assets(dir_ / "assets");
    replace_in_file(copy / "scenes/build.json", "\"MainMenu\"", "\"" + hostile + "\"");
    // Puts an extra object at the front of the scene's list, with the text as its name and as its
    // component type, so that the list of problems printed by `scenes` has to quote it.
    replace_in_file(
        copy / "scenes/second_level.json", "\"objects\": [",
        "\"objects\": [ {\"name\": \"" + hostile + "\", \"components\": [{\"type\": \"" + hostile + "\"}]},");
    std::filesystem::create_directories(data_dir());
    // The text is both the key and the saved value, as `prefs` prints the two side by side.
    write("data/prefs.json", R"({"format": "fpsgame-prefs", "version": 1, "values": {)"
                             "\"" +
                                 hostile + "\": {\"string\": \"" + hostile + "\"}}}");
    struct Case {
        std::string what, args;
    } cases[] = {
        {"prefs", "prefs --data-dir " + data_dir()},
        {"scenes table and problems", "scenes --assets " + copy.string()},
        {"scenes visited", "play --seconds 0.1 --assets " + copy.string() + " --data-dir " + data_dir()},
    };
    // The exit code is only part of the failure text here: the edited scene has problems by
    // design, and the subject is what gets printed.
    for (const auto& c : cases) {
        ProcessResult r = run(c.args);
        // The escaped text has to be present. Without this check, output that left the names out
        // altogether would pass the next line.
        EXPECT_NE(r.out.find("X\\nCoins = 999999"), std::string::npos) << c.what << "\n" << r.out;
        EXPECT_FALSE(obeys(r.out)) << c.what << "\n" << r.out;
    }
}

// A named pipe nobody writes to would block a reader for ever: as the script, the saved progress
// or a scene it is refused at once by name. A regression is killed at the deadline, not waited on.
TEST_F(CliTest, NamedPipesAreRefusedInsteadOfWaitedOn) {
    namespace fs = std::filesystem;
    const fs::path fifo = dir_ / "pipe.json";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // The pipes differ in their role but share this reason, which is checked after the file's name
    // or path where one is expected.
    const std::string refused = "it is not a regular file (a named pipe)";

    // A refusal comes at once, so 20 seconds is ample and a blocked run fails sooner than with the
    // usual minute.
    ProcessResult script =
        fps::test::run_game("play --script " + fifo.string() + " --data-dir " + data_dir(), 20);
    EXPECT_EQ(script.code, 2) << script.out;
    EXPECT_NE(script.out.find(fifo.string() + ": " + refused), std::string::npos) << script.out;

    // prefs.json a pipe: `prefs` reports it, a game moves it aside like a corrupt file and plays on.
    fs::create_directories(data_dir());
    const fs::path saved = fs::path(data_dir()) / "prefs.json";
    ASSERT_EQ(::mkfifo(saved.c_str(), 0600), 0);
    ProcessResult listed = fps::test::run_game("prefs --data-dir " + data_dir(), 20);
    // Code 1 here against 2 for the script: the command line was fine, the saved progress it
    // points to was not readable.
    EXPECT_EQ(listed.code, 1) << listed.out;
    EXPECT_NE(listed.out.find(refused), std::string::npos) << listed.out;
    ProcessResult played = fps::test::run_game("play --seconds 0.1 --data-dir " + data_dir(), 20);
    EXPECT_EQ(played.code, 0) << played.out;
    EXPECT_NE(played.out.find("moved it to"), std::string::npos) << played.out;
    // The path must now be an ordinary file: the pipe was moved away and the save at the end did
    // not write into it.
    EXPECT_TRUE(fs::is_regular_file(saved)) << "the game saves a fresh file in its place";

    auto copy = copy_assets(dir_ / "assets");
    // `mkfifo` fails on an existing path, so the real scene file has to go first.
    fs::remove(copy / "scenes/second_level.json");
    ASSERT_EQ(::mkfifo((copy / "scenes/second_level.json").c_str(), 0600), 0);
    ProcessResult scenes = fps::test::run_game("scenes --assets " + copy.string(), 20);
    EXPECT_EQ(scenes.code, 1) << scenes.out;
    EXPECT_NE(scenes.out.find("scenes/second_level.json: " + refused), std::string::npos) << scenes.out;
}

TEST_F(CliTest, ASceneWithLoadProblemsFailsInspectAndScenes) {
    auto copy = copy_assets(dir_ / "assets");
    // A number where the name should be text gives one problem and leaves the file valid JSON, so
    // the scene still loads and runs.
    replace_in_file(copy / "scenes/second_level.json", "\"objects\": [", "\"objects\": [ {\"name\": 5},");
    ProcessResult inspected =
        run("inspect --scene 3 --assets " + copy.string() + " --data-dir " + data_dir());
    EXPECT_NE(inspected.code, 0) << inspected.out;
    EXPECT_NE(inspected.out.find("error(s) were logged while scene 3 ran"), std::string::npos)
        << inspected.out;
    ProcessResult listed = run("scenes --assets " + copy.string());
    EXPECT_EQ(listed.code, 1) << listed.out;
    // The broken scene's row carries the number of problems in place of "ok".
    EXPECT_TRUE(has_row(listed.out, {"3", "SecondLevel", "scenes/second_level.json", "#", "1", "problem(s)"}))
        << listed.out;
    // Another scene's verdict is unaffected, so one broken scene does not spoil the rest of the
    // table.
    EXPECT_TRUE(has_row(listed.out, {"0", "MainMenu", "scenes/main_menu.json", "#", "ok"})) << listed.out;
}

// Ties the document to the program: an example that no longer runs to its end fails here.
TEST_F(CliTest, EveryExampleInTheSessionScriptDocumentRuns) {
    std::stringstream ss;
    ss << std::ifstream(std::string(FPS_SOURCE_DIR) + "/docs/session-scripts.md").rdbuf();
    const std::string doc = ss.str();
    // Each ```json block of the document is a whole script.
    std::vector<std::string> examples;
    // The opening fence with "json" and its line break is 8 characters, so the script begins at
    // `at + 8`. Going on from `end + 3`, behind the closing fence, makes the next search start
    // outside the block just taken.
    for (size_t at = doc.find("```json\n"); at != std::string::npos; at = doc.find("```json\n", at)) {
        size_t begin = at + 8, end = doc.find("```", begin);
        // An unclosed block would give no end position, and the substring would swallow the rest
        // of the document.
        ASSERT_NE(end, std::string::npos);
        examples.push_back(doc.substr(begin, end - begin));
        at = end + 3;
    }
    // A missing or renamed document reads as empty text and gives no examples; the loop below
    // would then pass without running anything.
    ASSERT_FALSE(examples.empty());
    for (size_t i = 0; i < examples.size(); ++i) {
        std::string file = write("example" + std::to_string(i) + ".json", examples[i]);
        // Removes what the previous example saved, so no example depends on its place in the
        // document.
        std::filesystem::remove_all(data_dir());
        ProcessResult r = run("play --script " + file + " --data-dir " + data_dir());
        EXPECT_EQ(r.code, 0) << examples[i] << "\n" << r.out;
        EXPECT_NE(r.out.find("session finished"), std::string::npos) << r.out;
    }
}

// A closed terminal (SIGHUP) ends the session like the others; a temporary file a killed save
// left beside prefs.json is gone once the store has opened.
TEST_F(CliTest, CtrlCSigtermAndSighupSaveThePreferencesAndPrintTheSummary) {
    // The value is set before "value set" is logged, so a signal sent on seeing that text finds it
    // in place. The long real-time wait then keeps the session alive: the signal ends it, not the
    // script.
    std::string file = write("script.json", R"({ "steps": [
        {"wait_frames": 2},
        {"set_pref": "Coins", "int": 4242},
        {"log": "value set"},
        {"wait_real_seconds": 100000} ] })");
    // The codes follow the shell's convention of 128 plus the signal number: 2 gives 130, 15 gives
    // 143 and 1 gives 129.
    for (auto [signal, code] : {std::pair{SIGINT, 130}, std::pair{SIGTERM, 143}, std::pair{SIGHUP, 129}}) {
        // Starts each signal from an empty folder; otherwise the second round would find 4242
        // already saved and the summary could not say "(none)".
        std::filesystem::remove_all(data_dir());
        std::filesystem::create_directories(data_dir());
        write("data/prefs.json.tmp-Xk3q9z", "{ \"format\": ");
        // The arguments go in as a list here, not as one command-line text, together with the text
        // to watch for and the signal to send.
        ProcessResult r = fps::test::run_game_and_signal(
            {"play", "--realtime", "--script", file, "--data-dir", data_dir()}, "value set", signal);
        EXPECT_EQ(r.code, code) << r.out;
        EXPECT_NE(r.out.find("summary:"), std::string::npos) << r.out;
        EXPECT_NE(r.out.find("Coins: (none) -> 4242"), std::string::npos) << r.out;
        const char* name = signal == SIGINT ? "SIGINT" : signal == SIGTERM ? "SIGTERM" : "SIGHUP";
        EXPECT_NE(r.out.find(std::string("interrupted by ") + name), std::string::npos) << r.out;
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(data_dir()) / "prefs.json.tmp-Xk3q9z"))
            << name;
        // The summary shows only what the session believed; a second process reading the file
        // proves that the value reached the disk before the exit.
        ProcessResult saved = run("prefs --data-dir " + data_dir());
        EXPECT_NE(saved.out.find("Coins = 4242"), std::string::npos) << saved.out;
    }
}
