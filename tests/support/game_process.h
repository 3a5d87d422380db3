#pragma once
// The fpsgame program run as a separate process, the way a player or CI runs it, and what a run
// leaves in its data dir.

#include "platform/data/json.h"

#include <filesystem>
#include <string>
#include <vector>

namespace fps::test {

struct GameRun {
    int code = -1;    // the exit code; -1 when the process did not exit normally
    std::string out;  // standard output and error together
};

// Runs fpsgame with `args` (shell words); `env` goes in front ("FPSGAME_ASSETS=dir"). A run that
// does not end within `timeout_seconds` is killed, which fails the test instead of hanging it.
GameRun run_game(const std::string& args, int timeout_seconds = 60, const std::string& env = "");

// Starts fpsgame with `args`, sends `signal` once its output shows `ready` and collects the rest;
// the code is the exit code, or 1000 + the signal that ended it. A game still running after
// `timeout_seconds` is killed; one outliving the test is killed with it.
GameRun run_game_and_signal(const std::vector<std::string>& args, const std::string& ready, int signal,
                            int timeout_seconds = 120);

std::string read_text(const std::filesystem::path& p);

// True when some line of `out` reads as these words, whitespace aside; "#" stands for a whole
// number above 0 (the object count of a scene table's row).
bool has_row(const std::string& out, const std::vector<std::string>& words);

// The analytics log of a data dir, one event per line, without the wall-clock times that differ
// from run to run.
std::vector<Json> analytics_events(const std::filesystem::path& data_dir);

// The saved values of a data dir's preference file; null when there is none.
Json saved_values(const std::filesystem::path& data_dir);

// One play of a shipped session on a fresh data dir: the run, and what it left behind.
struct SessionPlay {
    GameRun run;
    std::vector<Json> events;  // the analytics log, without wall-clock times
    Json values;               // the saved values; null when nothing was saved
};

// Plays assets/sessions/<name>.json `times` times, each on a fresh data dir under `work_dir`
// (created, and removed again afterwards), with `extra_args` appended to the command line.
std::vector<SessionPlay> play_session(const std::string& name, const std::filesystem::path& work_dir,
                                      int times = 2, const std::string& extra_args = "",
                                      int timeout_seconds = 300);

}  // namespace fps::test
