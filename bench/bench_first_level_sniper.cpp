// The sniper version of level one played whole, as CI plays it: the won session
// (assets/sessions/first_level_sniper_win.json) through the session runner, from its scene file to
// the last enemy down, with its wall time and its game seconds per wall second ("game_to_wall").

#include "bench_session_support.h"
#include "bench_support.h"

#include <benchmark/benchmark.h>

#include <string>

using namespace fps;
using fps::bench::QuietLog;

namespace {

// The won session played whole, once per iteration on a fresh data dir.
void BM_FirstLevelSniperWinSession(benchmark::State& state) {
    bench::time_shipped_session(state, "first_level_sniper_win");
}
BENCHMARK(BM_FirstLevelSniperWinSession)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
