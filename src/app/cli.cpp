/*
 * Turns the command line into one of four commands (play, scenes, prefs, inspect) and returns the
 * process exit code. run_cli declares the options, lets CLI11 parse them, and only then converts
 * the numeric texts and checks their ranges. A bad value throws UsageError from wherever it is
 * found, and run_cli turns it into a message and code 2. The assets folder is set before a command
 * runs, and the data folder before prefs or inspect opens the saved progress. Log sinks and signal
 * handlers that a command replaces are put back when it ends.
 */
#include "app/cli.h"

#include "app/session_runner.h"
#include "platform/core/core.h"
#include "platform/data/assets.h"
#include "platform/data/build_table.h"
#include "platform/data/content_validation.h"
#include "platform/data/project_settings.h"
#include "platform/data/scene_dump.h"
#include "platform/data/scene_file.h"
#include "platform/data/scene_loader.h"
#include "platform/services/prefs.h"
#include "progress/end_win_menu.h"

#include <fmt/format.h>
#include <CLI/CLI.hpp>

#include <charconv>
#include <cmath>
#include <csignal>
#include <filesystem>
#include <iostream>
#include <limits>

namespace fps {

namespace {

// The furthest `inspect --at` runs a scene before its dump.
constexpr double kMaxInspectSeconds = 3600;

// A command-line value that is not what its option takes.
struct UsageError {
    // Holds the text without the "error: " prefix, which the handler in run_cli adds.
    std::string message;
};

// Accepts the text only if all of it is one number within lo and hi. std::from_chars skips no
// spaces, takes no plus sign and stops at the first character that does not fit, so for "12x" end
// points at the x and the value is refused. A number too large for int64_t is reported through ec,
// not wrapped.
int64_t parse_whole(const std::string& option, const std::string& text, int64_t lo, int64_t hi,
                    const char* what) {
    int64_t v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size() || text.empty() || v < lo || v > hi)
        throw UsageError{fmt::format("{}: expected {} ({} to {}), got \"{}\"", option, what, lo, hi, text)};
    return v;
}

// Same whole-text rule as parse_whole, with exponents allowed: "1e3" is 1000. std::from_chars also
// reads "inf" and "nan", and NaN would pass both range comparisons, so std::isfinite is needed.
// The largest double as hi means no upper limit, and the message then shows only ">= lo".
double parse_number(const std::string& option, const std::string& text, double lo, double hi) {
    double v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size() || text.empty() || !std::isfinite(v) ||
        v < lo || v > hi)
        throw UsageError{fmt::format("{}: expected a number of seconds ({}), got \"{}\"", option,
                                     hi == std::numeric_limits<double>::max()
                                         ? fmt::format(">= {}", lo)
                                         : fmt::format("{} to {}", lo, hi),
                                     text)};
    return v;
}

// The upper bound is the largest int, so the cast cannot change the value.
int parse_scene(const std::string& text) {
    return static_cast<int>(
        parse_whole("--scene", text, 0, std::numeric_limits<int>::max(), "a build index, a whole number"));
}

// --assets DIR (or FPSGAME_ASSETS): the content the game reads instead of the folder it was
// built with.
void use_assets(const std::string& dir) {
    // Empty means that the option was not given, since refuse_empty_values has already run; the
    // asset root then stays as it is.
    if (dir.empty()) return;
    std::error_code ec;
    // The overload with an error code returns false instead of throwing, so a folder that cannot
    // be examined gets the same refusal as a wrong one.
    if (!std::filesystem::is_regular_file(std::filesystem::path(dir) / "scenes" / "build.json", ec))
        throw UsageError{"--assets: \"" + dir + "\" is no assets folder (it has no scenes/build.json)"};
    // Stored as an absolute path, so the root no longer depends on the working directory.
    AssetDatabase::instance().set_root(std::filesystem::absolute(dir, ec).lexically_normal().string());
}

// An option given an empty text (`--data-dir ""`, often a shell variable that is not set) is
// refused: read as "not given" it would play 10 s of the menu into the home folder.
void refuse_empty_values(const CLI::App& command) {
    // An option that was not given has no results, so the inner loop passes over it; only a value
    // actually supplied as empty is refused.
    for (const CLI::Option* option : command.get_options())
        for (const std::string& value : option->results())
            if (value.empty()) throw UsageError{option->get_name() + ": expected a value, got an empty text"};
}

// An empty text keeps the default folder. Call this before the first DataDir::get() of a command,
// or that command opens the default one.
void use_data_dir(const std::string& dir) {
    if (!dir.empty()) DataDir::set(dir);
}

// Counts what a scene file builds under an inactive object, so nothing of it runs.
struct SceneRow {
    // Leaves out the inactive base object and prefab templates, so the number is that of the
    // scene's own objects.
    size_t objects = 0;
    std::vector<std::string> problems;
};

// The base is switched off before the load, so everything built under it is inactive in the
// hierarchy from the start. The result of the load is not used: callers judge the scene by whether
// problems is empty. The scene is local and goes with the function, so only the counts and
// messages remain.
SceneRow check_scene(const BuildEntry& e) {
    SceneRow row;
    Scene scene(e.name, e.index);
    GameObject* base = scene.create_object("[validation]");
    base->set_active(false);
    SceneFileOptions options;
    options.under = base;
    load_scene_file(scene, e.file, row.problems, options);
    for (GameObject* o : scene.objects())
        if (o != base && !is_prefab_template(*o)) ++row.objects;
    return row;
}

// Prints one row per scene, then validates all content. The exit code comes from that last
// validation, not from the verdicts in the rows.
int cmd_scenes() {
    std::vector<std::string> table_problems;
    BuildTable table;
    BuildTable::load("", table, table_problems);
    {
        // Layer names of the project are needed to read the scenes.
        std::vector<std::string> ignored;
        ProjectSettings settings;
        ProjectSettings::load(project_file("project.json").string(), settings, ignored);
        settings.apply();
    }
    std::cout << fmt::format("build table of {}/scenes/build.json:\n", printable(assets_root()));
    std::cout << fmt::format("  {:>5}  {:<30} {:<44} {:>7}  {}\n", "index", "name", "file", "objects",
                             "verdict");
    {
        LogCapture quiet;  // the scenes' own log lines say nothing the verdicts do not
        for (const auto& e : table.scenes) {
            SceneRow row = check_scene(e);
            std::string verdict =
                row.problems.empty() ? "ok" : fmt::format("{} problem(s)", row.problems.size());
            std::cout << fmt::format("  {:>5}  {:<30} {:<44} {:>7}  {}\n", e.index, printable(e.name),
                                     printable(e.file), row.objects, verdict);
        }
        // Scene files of scenes/ that the table does not list: played by their file, no index.
        const std::vector<std::string> unlisted = unlisted_scene_files(table);
        if (!unlisted.empty())
            std::cout << "scene files outside the build table (play them with --scene-file):\n";
        for (const std::string& file : unlisted) {
            // The entry is made up for the check: index -1 and the file as its name. The row shows
            // "-" and the file's stem instead, so "scenes/first_level_sniper.json" is listed as
            // "first_level_sniper".
            SceneRow row = check_scene(BuildEntry{-1, file, file});
            std::string verdict =
                row.problems.empty() ? "ok" : fmt::format("{} problem(s)", row.problems.size());
            const std::string name = std::filesystem::path(file).stem().string();
            std::cout << fmt::format("  {:>5}  {:<30} {:<44} {:>7}  {}\n", "-", printable(name),
                                     printable(file), row.objects, verdict);
        }
    }
    std::vector<std::string> problems;
    const bool ok = validate_all_content(problems);
    if (!ok) {
        std::cout << "\nproblems:\n";
        for (const auto& p : problems) std::cout << "  " << printable(p) << "\n";
        std::cout << problems.size() << " problem(s) found\n";
        return 1;
    }
    std::cout << "\nall scenes and prefabs are valid\n";
    return 0;
}

// Reads the file directly, with no engine and no PrefsStore. Values go to standard output and
// dropped ones to standard error, so piped output holds only what was read; dropped values do not
// change the exit code.
int cmd_prefs(const std::string& data_dir) {
    use_data_dir(data_dir);
    auto file = DataDir::get() / PrefsStore::kFileName;
    PrefsFileRead r = read_prefs_file(file);
    // Tested before ok, so that a folder without saved progress is a normal answer with code 0 and
    // not a read error.
    if (r.missing) {
        std::cout << "no saved progress at " << printable(file.string()) << "\n";
        return 0;
    }
    if (!r.ok) {
        std::cout << "error: " << printable(file.string()) << ": " << printable(r.error) << "\n";
        return 1;
    }
    for (const auto& [k, v] : r.values)
        std::cout << printable(k) << " = " << printable(format_pref_value(v)) << "\n";
    // A value the game cannot read is dropped when it next starts: say which, rather than
    // leave it out silently.
    for (const auto& why : r.dropped)
        std::cerr << "warning: " << printable(file.string()) << ": " << printable(why)
                  << "; the game drops this value when it next starts\n";
    return 0;
}

// Builds the scene, runs it in steps of 1/60 s up to the asked time and prints the dump. Code 1
// means that the scene could not be built, the time was not reached, the object was not found or
// an error was logged; in the first and third cases no JSON is printed.
int cmd_inspect(int scene, double at, const std::string& object) {
    // The log goes to standard error so that standard output holds the dump alone; the sink is
    // the default one, which shows control characters as escapes.
    size_t errors = 0;
    // This call is made to obtain the sink in place, which the counting sink below passes each
    // line on to.
    LogSink previous = set_log_sink(nullptr);
    // The lambda refers to the locals errors and previous, so it must not stay installed after
    // this function returns.
    set_log_sink([&](const LogLine& l) {
        if (l.level == LogLevel::Error) ++errors;
        previous(l);
    });
    int code = 0;
    {
        // The engine lives in an inner block so that it is destroyed while the counting sink is
        // still installed; errors logged during its teardown count as well.
        Engine engine;
        // inspect looks at the saved progress and never writes it, whatever the scene saves.
        engine.set_service(std::make_unique<PrefsStore>(DataDir::get(), PrefsStore::Access::ReadOnly));
        // Fetched after the read-only store is in place, so the scene loads and runs against that
        // store.
        auto& loader = engine.service<SceneLoader>();
        if (!loader.load_scene_now(scene)) {
            std::cerr << "error: scene " << scene << " could not be built\n";
            code = 1;
        } else {
            // The slack absorbs rounding in the summed frame times: if 60 frames of 1/60 s add up
            // to a hair under 1, `--at 1` does not run a 61st. With 0 no frame is run and the
            // scene is dumped as loaded.
            while (engine.time() + 1e-9 < at) {
                // At time scale 0 game time stands still and the loop would not end by itself. The
                // frame limit covers time that advances too slowly. The break leads on to the
                // dump, which then shows the scene at the moment it stopped.
                if (engine.time_scale() == 0 || engine.frame_count() >= kDefaultMaxFrames) {
                    std::cerr << fmt::format(
                        "error: game time stopped at {:.2f} s (time scale {}); --at {} is "
                        "never reached\n",
                        engine.time(), engine.time_scale(), at);
                    code = 1;
                    break;
                }
                engine.frame(1.0 / 60.0);
            }
            if (object.empty()) {
                std::cout << dump_scene(engine.scene()).dump(2) << "\n";
            } else {
                // A null result means that no object has this path; the message goes to standard
                // error and standard output stays empty.
                GameObject* o = engine.scene().find_by_path(object);
                if (!o) {
                    std::cerr << "error: no object \"" << printable(object) << "\" in scene " << scene
                              << "\n";
                    code = 1;
                } else {
                    std::cout << dump_object(*o).dump(2) << "\n";
                }
            }
        }
    }
    // Put back only after the engine is gone, and before the locals the counting sink refers to go
    // out of scope.
    set_log_sink(previous);
    // The dump has been printed by now; a logged error only changes the exit code, so a script
    // must check the code as well as the output.
    if (errors > 0) {
        std::cerr << "error: " << errors << " error(s) were logged while scene " << scene << " ran\n";
        code = 1;
    }
    return code;
}

// Runs in signal context, possibly in the middle of an allocation or a print, so it only hands
// over the signal number and leaves saving and printing to the session.
void on_stop_signal(int signal) {
    request_session_stop(signal);
}

// Ctrl-C, SIGTERM and SIGHUP (the terminal closed) end the session in order: saved values
// written, summary printed.
struct StopSignals {
    // The actions found at construction, kept so that the destructor can reinstate them.
    struct sigaction old_int {
    }, old_term{}, old_hup{};
    StopSignals() {
        // Zeroed, so no flags are set: without SA_RESTART a blocking call that the signal
        // interrupts may return early with EINTR.
        struct sigaction sa {};
        sa.sa_handler = on_stop_signal;
        sigemptyset(&sa.sa_mask);
        sigaction(SIGINT, &sa, &old_int);
        sigaction(SIGTERM, &sa, &old_term);
        sigaction(SIGHUP, &sa, &old_hup);
    }
    // From here on the three signals act as they did before the session.
    ~StopSignals() {
        sigaction(SIGINT, &old_int, nullptr);
        sigaction(SIGTERM, &old_term, nullptr);
        sigaction(SIGHUP, &old_hup, nullptr);
    }
};

// The stop codes are 128 plus the signal number: SIGINT is 2, SIGTERM 15 and SIGHUP 1, giving 130,
// 143 and 129. This text states defaults and exit codes that are decided elsewhere, so change both
// together.
const char* kPlayFooter =
    "Without --script the session runs 10 game seconds from build index 0 and stops.\n"
    "The saved progress goes to --data-dir, else $XDG_DATA_HOME/fpsgame, else "
    "~/.local/share/fpsgame;\n"
    "read it with `fpsgame prefs`.\n"
    "Nothing waits for the wall clock unless --realtime is given: frames run as fast as they can, "
    "so the\n"
    "script's \"real\" seconds (wait_real_seconds, hold, wait_until timeouts) are unscaled game-clock "
    "seconds,\n"
    "which run on while the time scale is 0.\n"
    "The log goes to standard error, one line per entry: \"[warning] text\". A line repeated back "
    "to back\n"
    "is printed once with its count, \"[info] IncreaseVolume (\u00d7600)\", once a different line "
    "comes, the log\n"
    "has been quiet for an unscaled second, or the session ends. --log-level debug adds the trace "
    "of who sets\n"
    "the time scale and the fixed step: \"[debug] time scale 0.2 (BulletTimeController)\".\n"
    "Exit codes: 0 the script ended or the game quit, 1 a step failed or an error was logged,\n"
    "2 the command line or the script cannot be read, 3 a time or frame limit ended the script\n"
    "before its steps (the step it stopped at is named), 130/143/129 stopped by\n"
    "Ctrl-C/SIGTERM/SIGHUP.\n"
    "Scripts: docs/session-scripts.md.";

}  // namespace

// Works in three stages: declare the options, parse, then check values and run the chosen command.
// CLI11 writes through references to the locals below, so these must stay alive until parse has
// returned.
int run_cli(int argc, char** argv) {
    CLI::App app{"fpsgame: the headless first-person shooter"};
    // Exactly one command is required; none at all is a parse error and ends with code 2.
    app.require_subcommand(1);

    // One variable serves all three commands that take the option, since only one command is
    // parsed per run.
    std::string assets_dir;
    auto add_assets = [&](CLI::App* cmd) {
        cmd->add_option("--assets", assets_dir,
                        "folder of the game's content (a copy, an installed one); default: the "
                        "folder it was built with")
            ->envname("FPSGAME_ASSETS")
            ->type_name("DIR");
    };

    PlayOptions play_opts;
    // Numbers are taken as text so that the parse functions above decide what is valid and word
    // the message, and so that an empty text can still be recognised.
    std::string play_scene, play_seconds, play_seed, play_frames, play_log_level = "info";
    auto* play = app.add_subcommand("play", "run a session from build index 0 (or --scene N)");
    play->add_option("--scene", play_scene, "build index to start from (default: the script's, else 0)")
        ->type_name("INDEX");
    std::string play_scene_file;
    play->add_option("--scene-file", play_scene_file,
                     "scene outside the build table to start from, a file under the assets folder's scenes/ "
                     "(\"scenes/first_level_sniper.json\"); not with --scene")
        ->type_name("FILE");
    play->add_option("--script", play_opts.script, "session script (JSON); default: none")->type_name("FILE");
    play->add_option("--seconds", play_seconds,
                     "game seconds to run at most (default: the script's limit, none; without a script 10)")
        ->type_name("SECONDS");
    play->add_option(
            "--max-frames", play_frames,
            fmt::format("frames to run at most, whatever the clocks do (default {})", kDefaultMaxFrames))
        ->type_name("N");
    play->add_option("--seed", play_seed, "random seed (default: the script's, else 1)")->type_name("N");
    play->add_option("--data-dir", play_opts.data_dir,
                     "folder of the saved progress (default: ~/.local/share/fpsgame)")
        ->type_name("DIR");
    add_assets(play);
    play->add_flag("--realtime", play_opts.realtime,
                   "pace frames to the wall clock (default: as fast as they run)");
    play->add_flag("--open-urls", play_opts.open_urls,
                   "open web addresses the game asks for in the system browser (default: only log them)");
    play->add_option("--log-level", play_log_level,
                     "least severe log lines printed: error, warning, info or debug (default info)")
        ->type_name("LEVEL");
    play->footer(kPlayFooter);

    auto* scenes = app.add_subcommand("scenes", "list the build table and validate every scene and prefab");
    add_assets(scenes);

    std::string prefs_dir;
    auto* prefs = app.add_subcommand("prefs", "print the saved progress");
    prefs->add_option("--data-dir", prefs_dir,
                      "folder of the saved progress (default: ~/.local/share/fpsgame)");

    // The default "0" goes through parse_number like a typed value.
    std::string inspect_scene, inspect_at = "0", inspect_object, inspect_dir;
    auto* inspect = app.add_subcommand("inspect", "dump a running scene's objects and fields as JSON");
    inspect->add_option("--scene", inspect_scene, "build index")->required()->type_name("INDEX");
    inspect
        ->add_option(
            "--at", inspect_at,
            fmt::format("game seconds to run before the dump (default 0, at most {})", kMaxInspectSeconds))
        ->type_name("SECONDS");
    inspect->add_option("--object", inspect_object, "object path to dump alone")->type_name("PATH");
    inspect->add_option("--data-dir", inspect_dir, "folder of the saved progress")->type_name("DIR");
    add_assets(inspect);

    try {
        // CallForHelp is itself a ParseError, so its handler must come first; otherwise asking for
        // help would end with code 2.
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        // Called for the message it prints; CLI11's own exit code is dropped in favour of 2.
        app.exit(e);
        return 2;
    }
    try {
        // Must precede use_assets and the tests below, which read an empty text as "not given".
        for (const CLI::App* command : app.get_subcommands()) refuse_empty_values(*command);
        use_assets(assets_dir);
        if (play->parsed()) {
            // Each setting is filled in only when its option was given; otherwise the session can
            // tell that it is unset and use the script's value or the default.
            if (!play_scene.empty()) play_opts.scene = parse_scene(play_scene);
            if (!play_scene_file.empty()) {
                std::string why;
                if (!play_scene.empty())
                    throw UsageError{"--scene-file: not with --scene; give one start scene"};
                if (!check_unlisted_scene_path(play_scene_file, why))
                    throw UsageError{"--scene-file: " + why};
                play_opts.scene_file = play_scene_file;
            }
            if (!play_seconds.empty())
                play_opts.seconds =
                    parse_number("--seconds", play_seconds, 0, std::numeric_limits<double>::max());
            // The range ends at the largest int64_t, so the conversion to uint64_t keeps the
            // value; a negative seed is refused and does not wrap to a huge one.
            if (!play_seed.empty())
                play_opts.seed = static_cast<uint64_t>(parse_whole(
                    "--seed", play_seed, 0, std::numeric_limits<int64_t>::max(), "a whole number"));
            if (!play_frames.empty())
                play_opts.max_frames = parse_whole("--max-frames", play_frames, 1,
                                                   std::numeric_limits<int64_t>::max(), "a whole number");
            LogLevel level = LogLevel::Info;
            if (!parse_log_level(play_log_level, level))
                throw UsageError{"--log-level: expected error, warning, info or debug, got \"" +
                                 play_log_level + "\""};
            set_log_threshold(level);
            // The terminal folds repeated lines; what it holds is printed before the summary and,
            // whatever way the session ends, when the fold goes.
            LogFold terminal;
            // Destruction runs in reverse order of declaration: first the signal handlers go back,
            // then this restores the earlier sink, and last the fold goes. The sink refers to the
            // fold, so declaring it before the fold would leave a sink pointing at a dead object.
            // The destructor also runs when the session throws.
            struct TerminalSink {
                LogSink previous;
                ~TerminalSink() { set_log_sink(std::move(previous)); }
            } sink{set_log_sink([&terminal](const LogLine& line) { terminal.write(line); })};
            // A plain pointer to the local fold, valid for the whole call below but not after it.
            play_opts.terminal_log = &terminal;
            // Declared last, so the handlers are in force only around the session itself.
            StopSignals signals;
            return run_play_session(play_opts, std::cout);
        }
        if (scenes->parsed()) return cmd_scenes();
        if (prefs->parsed()) return cmd_prefs(prefs_dir);
        if (inspect->parsed()) {
            // Both numbers are checked before the data folder is set or an engine is built, so a
            // usage error has no side effects there.
            int scene = parse_scene(inspect_scene);
            double at = parse_number("--at", inspect_at, 0, kMaxInspectSeconds);
            use_data_dir(inspect_dir);
            return cmd_inspect(scene, at, inspect_object);
        }
    } catch (const UsageError& e) {
        std::cerr << "error: " << e.message << "\n";
        return 2;
    }
    return 0;
}

}  // namespace fps
