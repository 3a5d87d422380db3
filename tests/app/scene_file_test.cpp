// Scenes outside the build table, played by their file: `fpsgame play --scene-file`, a session
// script's "scene_file", and `fpsgame scenes` validating the files the table does not list. Run as
// a separate process, the way a player or CI runs it.

#include "support/game_process.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fps::test {
namespace {

// Puts scripts and asset copies into a scratch folder, runs the game on them as a child process,
// and judges each run by its exit code and printed text. SetUp empties the folder before a test
// and TearDown removes it, so the helpers that write and play work only between the two. Runs
// within one test share a data folder; separate tests do not. The expected codes tell the failures
// apart: 2 for arguments or a script refused on reading, 1 for a scene that cannot be built or has
// problems, 0 for a clean finish.
class SceneFileCliTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Process id plus test name keeps tests that run at the same time out of each other's
        // folders. A process id can come round again, so leftovers under the same name are cleared
        // first.
        dir_ = std::filesystem::temp_directory_path() /
               ("fpsgame-scene-file-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::string write(const std::string& name, const std::string& text) {
        // The name may hold subfolders, as "assets/scenes/extra.json" does. An output stream
        // creates no directories, so the parents are made before it opens.
        const auto p = dir_ / name;
        std::filesystem::create_directories(p.parent_path());
        // The unnamed stream is closed at the end of this statement, so the text is on disk before
        // a child process is given the path.
        std::ofstream(p) << text;
        return p.string();
    }
    GameRun play(const std::string& args) {
        return run_game("play --data-dir " + (dir_ / "data").string() + " " + args);
    }

    std::filesystem::path dir_;
};

constexpr const char* kRefused = "must be a scene file under the assets folder's scenes/";

TEST_F(SceneFileCliTest, PlayRefusesAStartFileOutsideTheScenesFolderAndTwoStartScenes) {
    struct Case {
        std::string args;
        std::string expected;
    };
    // Each of the first six breaks the path rule in its own way. The second would resolve to a
    // real scene and is still refused, so the path counts as it is spelled. The last names an
    // acceptable file and is refused only because --scene also picks a start.
    const Case cases[] = {
        {"--scene-file first_level_sniper.json", kRefused},
        {"--scene-file scenes/../scenes/first_level_sniper.json", kRefused},
        {"--scene-file /etc/scenes/first_level_sniper.json", kRefused},
        {"--scene-file scenes/build.json", kRefused},
        {"--scene-file prefabs/sniper/sniper_enemy.json", kRefused},
        {"--scene-file scenes/first_level_sniper.txt", kRefused},
        {"--scene 0 --scene-file scenes/first_level_sniper.json", "--scene-file: not with --scene"},
    };
    for (const Case& c : cases) {
        const GameRun r = play(c.args + " --seconds 0.1");
        EXPECT_EQ(r.code, 2) << c.args << "\n" << r.out;
        EXPECT_NE(r.out.find(c.expected), std::string::npos) << c.args << "\n" << r.out;
    }
    // This path has the right form, so it passes the argument check and fails later, when the
    // scene is built: code 1 instead of 2.
    const GameRun missing = play("--scene-file scenes/no_such_scene.json --seconds 0.1");
    EXPECT_EQ(missing.code, 1) << missing.out;
    EXPECT_NE(missing.out.find("no scene file \"scenes/no_such_scene.json\""), std::string::npos)
        << missing.out;
    EXPECT_NE(missing.out.find("the start scene scenes/no_such_scene.json could not be built"),
              std::string::npos)
        << missing.out;
}

TEST_F(SceneFileCliTest, AStartFileFromTheCommandLineOrTheScriptIsPlayedAndTheCommandLineWins) {
    const GameRun direct = play("--scene-file scenes/first_level_sniper.json --seconds 1");
    EXPECT_EQ(direct.code, 0) << direct.out;
    // A scene outside the table has no index to print, so its path stands where a listed scene
    // shows index and name, as in "0 MainMenu" below.
    EXPECT_NE(direct.out.find("scene scenes/first_level_sniper.json | scene loaded"), std::string::npos)
        << direct.out;
    EXPECT_NE(direct.out.find("scenes visited: scenes/first_level_sniper.json;"), std::string::npos)
        << direct.out;

    // The expect step reads a field of an object in the scene, so code 0 shows the scene itself
    // was built and not merely named in the output.
    const std::string script = write("sniper.json", R"({ "scene_file": "scenes/first_level_sniper.json",
        "steps": [ {"expect": {"active": "Sniper", "field": "Sniper#SniperController.speed", "equals": 4000}} ] })");
    const GameRun scripted = play("--script " + script);
    EXPECT_EQ(scripted.code, 0) << scripted.out;
    EXPECT_NE(scripted.out.find("scenes visited: scenes/first_level_sniper.json;"), std::string::npos)
        << scripted.out;

    // Despite the name menu.json, the script asks for the sniper scene; only --scene 0 can bring
    // up the menu. A script's choice is overridden, whereas two choices on the command line are an
    // error.
    const std::string menu = write("menu.json", R"({ "scene_file": "scenes/first_level_sniper.json",
        "steps": [ {"wait_frames": 1} ] })");
    const GameRun overridden = play("--script " + menu + " --scene 0");
    EXPECT_EQ(overridden.code, 0) << overridden.out;
    EXPECT_NE(overridden.out.find("scenes visited: 0 MainMenu;"), std::string::npos) << overridden.out;
}

TEST_F(SceneFileCliTest, AScriptsSceneFileIsCheckedWhenTheScriptIsRead) {
    struct Case {
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {R"({ "scene_file": 5, "steps": [] })", "scene_file: expected a scene file such as"},
        {R"({ "scene_file": "scenes/../settings.json", "steps": [] })", kRefused},
        {R"({ "scene_file": "sessions/default.json", "steps": [] })", kRefused},
        {R"({ "scene": 2, "scene_file": "scenes/first_level_sniper.json", "steps": [] })",
         "scene and scene_file both name a start scene"},
    };
    for (const Case& c : cases) {
        // The same file is rewritten for each case, since opening it for output drops the old
        // text.
        const std::string file = write("script.json", c.text);
        const GameRun r = play("--script " + file);
        EXPECT_EQ(r.code, 2) << c.text << "\n" << r.out;
        EXPECT_NE(r.out.find(file + ": "), std::string::npos) << "names the file\n" << r.out;
        EXPECT_NE(r.out.find(c.expected), std::string::npos) << c.text << "\n" << r.out;
    }
}

TEST_F(SceneFileCliTest, ScenesValidatesTheSceneFilesTheTableDoesNotListAndShowsThemWithoutAnIndex) {
    const GameRun shipped = run_game("scenes");
    EXPECT_EQ(shipped.code, 0) << shipped.out;
    EXPECT_TRUE(
        has_row(shipped.out, {"-", "first_level_sniper", "scenes/first_level_sniper.json", "#", "ok"}))
        << shipped.out;

    const auto copy = dir_ / "assets";
    // The whole asset tree is copied so that the broken scene can be added without touching the
    // source tree.
    std::filesystem::copy(std::string(FPS_SOURCE_DIR) + "/assets", copy,
                          std::filesystem::copy_options::recursive);
    // The component is real and only the field name is misspelt, which makes exactly one problem.
    // One bad file is enough to turn the exit code of the whole listing to 1.
    write(
        "assets/scenes/extra.json",
        R"({ "objects": [ { "name": "Sniper", "components": [ { "type": "SniperController", "fields": { "sped": 1 } } ] } ] })");
    const GameRun listed = run_game("scenes --assets " + copy.string());
    EXPECT_EQ(listed.code, 1) << listed.out;
    EXPECT_TRUE(has_row(listed.out, {"-", "extra", "scenes/extra.json", "1", "1", "problem(s)"}))
        << listed.out;
    EXPECT_NE(listed.out.find("scenes/extra.json: Sniper: SniperController.sped: unknown field (did you mean "
                              "\"speed\"?)"),
              std::string::npos)
        << listed.out;
}

}  // namespace
}  // namespace fps::test
