// The sniper version of level one played whole, as CI plays it: the won session
// (assets/sessions/first_level_sniper_win.json) through the session runner, from its scene file to
// the last enemy down. The counter "game_x" is game seconds per wall second.

#include "app/session_runner.h"
#include "bench_support.h"

#include <benchmark/benchmark.h>

#include <sstream>
#include <string>

using namespace fps;
using fps::bench::QuietLog;

namespace {

void BM_FirstLevelSniperWinSession(benchmark::State& state) {
    QuietLog quiet;
    bench::TempDataDir data("fps-bench-first-level-sniper");
    PlayOptions options;
    options.script = std::string(FPS_SOURCE_DIR) + "/assets/sessions/first_level_sniper_win.json";
    double game_seconds = 0;
    for (auto _ : state) {
        std::ostringstream out;
        if (run_play_session(options, out) != 0) {
            state.SkipWithError(("the session failed:\n" + out.str()).c_str());
            return;
        }
        game_seconds += bench::summary_game_seconds(out.str());
    }
    state.counters["game_x"] = benchmark::Counter(game_seconds, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FirstLevelSniperWinSession)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
