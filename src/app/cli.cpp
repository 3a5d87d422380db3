#include "app/cli.h"

#include "app/session_runner.h"
#include "platform/core/core.h"
#include "platform/data/scene_file.h"
#include "platform/data/scene_loader.h"
#include "platform/services/prefs.h"
#include "progress/end_win_menu.h"

#include <CLI/CLI.hpp>

#include <iostream>

namespace fps {

namespace {

int cmd_scenes() {
    std::vector<std::string> problems;
    const bool ok = validate_all_content(problems, "", star_window_warnings);
    for (const auto& p : problems) std::cout << p << "\n";
    if (!ok) {
        std::cout << problems.size() << " problem(s) found\n";
        return 1;
    }
    std::cout << "all scenes and prefabs are valid\n";
    return 0;
}

int cmd_prefs(const std::string& data_dir) {
    if (!data_dir.empty()) DataDir::set(data_dir);
    auto file = DataDir::get() / PrefsStore::kFileName;
    PrefsFileRead r = read_prefs_file(file);
    if (r.missing) {
        std::cout << "no saved progress at " << file.string() << "\n";
        return 0;
    }
    if (!r.ok) {
        std::cout << "error: " << file.string() << ": " << r.error << "\n";
        return 1;
    }
    for (const auto& [k, v] : r.values) std::cout << k << " = " << format_pref_value(v) << "\n";
    return 0;
}

int cmd_inspect(int scene, double at, const std::string& object, const std::string& data_dir) {
    if (!data_dir.empty()) DataDir::set(data_dir);
    // The log goes to standard error so that standard output holds the dump alone.
    LogSink previous = set_log_sink([](const LogLine& l) { std::cerr << l.text << "\n"; });
    int code = 0;
    {
        Engine engine;
        auto& loader = engine.service<SceneLoader>();
        if (!loader.load_scene_now(scene)) {
            std::cerr << "error: scene " << scene << " could not be built\n";
            code = 1;
        } else {
            while (engine.time() + 1e-9 < at) engine.frame(1.0 / 60.0);
            if (object.empty()) {
                std::cout << dump_scene(engine.scene()).dump(2) << "\n";
            } else {
                GameObject* o = engine.scene().find_by_path(object);
                if (!o) {
                    std::cerr << "error: no object \"" << object << "\" in scene " << scene << "\n";
                    code = 1;
                } else {
                    std::cout << dump_object(*o).dump(2) << "\n";
                }
            }
        }
    }
    set_log_sink(previous);
    return code;
}

}  // namespace

int run_cli(int argc, char** argv) {
    CLI::App app{"fpsgame: the headless first-person shooter"};
    app.require_subcommand(1);

    PlayOptions play_opts;
    int play_scene = -1;
    double play_seconds = -1;
    uint64_t play_seed = 0;
    auto* play = app.add_subcommand("play", "run a session from build index 0 (or --scene N)");
    play->add_option("--scene", play_scene, "build index to start from")->check(CLI::NonNegativeNumber);
    play->add_option("--script", play_opts.script, "session script (JSON)")->check(CLI::ExistingFile);
    auto* seconds_opt = play->add_option("--seconds", play_seconds, "game seconds to run at most")
                            ->check(CLI::NonNegativeNumber);
    auto* seed_opt = play->add_option("--seed", play_seed, "random seed");
    play->add_option("--data-dir", play_opts.data_dir, "folder of the saved progress");
    play->add_flag("--realtime", play_opts.realtime, "pace frames to the wall clock");
    play->add_flag("--open-urls", play_opts.open_urls,
                   "open web addresses the game asks for in the system browser");

    auto* scenes = app.add_subcommand("scenes", "validate every scene and prefab");

    std::string prefs_dir;
    auto* prefs = app.add_subcommand("prefs", "print the saved progress");
    prefs->add_option("--data-dir", prefs_dir, "folder of the saved progress");

    int inspect_scene = 0;
    double inspect_at = 0;
    std::string inspect_object, inspect_dir;
    auto* inspect = app.add_subcommand("inspect", "dump a running scene's objects and fields as JSON");
    inspect->add_option("--scene", inspect_scene, "build index")->required()->check(CLI::NonNegativeNumber);
    inspect->add_option("--at", inspect_at, "game seconds to run before the dump")
        ->check(CLI::NonNegativeNumber);
    inspect->add_option("--object", inspect_object, "object path to dump alone");
    inspect->add_option("--data-dir", inspect_dir, "folder of the saved progress");

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return app.exit(e);
    }
    if (play->parsed()) {
        if (play_scene >= 0) play_opts.scene = play_scene;
        if (seconds_opt->count()) play_opts.seconds = play_seconds;
        if (seed_opt->count()) play_opts.seed = play_seed;
        return run_play_session(play_opts, std::cout);
    }
    if (scenes->parsed()) return cmd_scenes();
    if (prefs->parsed()) return cmd_prefs(prefs_dir);
    if (inspect->parsed()) return cmd_inspect(inspect_scene, inspect_at, inspect_object, inspect_dir);
    return 0;
}

}  // namespace fps
