#pragma once
// A shipped session played whole through the session runner, once per benchmark iteration, each
// time on a fresh data dir: what the benchmark reports is the wall time per session and the game
// time played per wall second. A session that fails stops the benchmark with its output.

#include "app/session_runner.h"
#include "bench_support.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <sstream>
#include <string>

namespace fps::bench {

inline void time_shipped_session(benchmark::State& state, const char* name) {
    QuietLog quiet;
    const auto root = std::filesystem::temp_directory_path() /
                      ("fps-bench-session-" + std::string(name) + "-" + std::to_string(::getpid()));
    double game = 0, wall = 0;
    int played = 0;
    for (auto _ : state) {
        std::filesystem::remove_all(root);
        PlayOptions options;
        options.script = std::string(FPS_SOURCE_DIR) + "/assets/sessions/" + name + ".json";
        options.data_dir = (root / std::to_string(played)).string();
        std::ostringstream out;
        const auto start = std::chrono::steady_clock::now();
        const int code = run_play_session(options, out);
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (code != 0) {
            state.SkipWithError(("the session failed: " + out.str()).c_str());
            break;
        }
        game += summary_game_seconds(out.str());
        ++played;
    }
    std::filesystem::remove_all(root);
    if (played > 0 && wall > 0) {
        state.counters["game_s"] = game / played;
        state.counters["wall_ms"] = 1000 * wall / played;
        state.counters["game_to_wall"] = game / wall;
    }
}

}  // namespace fps::bench
