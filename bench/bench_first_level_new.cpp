// Level one: the frame cost of the shipped scene after the opening, with every soldier on and
// the ally on its way (fixed steps included), and the two shipped sessions played whole (wall time
// per session and game seconds per wall second).

#include "bench_session_support.h"
#include "bench_support.h"
#include "combat/third_level_enemy_first_level_new.h"
#include "platform/core/core.h"
#include "platform/data/project_settings.h"
#include "platform/data/scene_file.h"
#include "platform/services/prefs.h"

#include <benchmark/benchmark.h>

using namespace fps;
using fps::bench::QuietLog;
using fps::bench::RunningFrames;

namespace {

void BM_FirstLevelNewFrame(benchmark::State& state) {
    QuietLog quiet;
    bench::TempDataDir data("fps-bench-first-level-new");
    Engine engine;
    apply_project_settings();
    Prefs::set_float("FPSSensitivityValue", 2);
    Prefs::set_string("Rifle1Equip", "On");
    std::vector<std::string> problems;
    if (!load_scene_file(engine.scene(), "scenes/first_level_new.json", problems)) {
        state.SkipWithError("the level one scene did not load");
        return;
    }
    // Past the 27-s opening: the soldiers, the ally and the vitals object are on.
    for (int i = 0; i < 28 * 60; ++i) engine.frame(1.0 / 60);
    Scene& scene = engine.scene();
    GameObject* enemies = scene.find_by_path("Enemies");
    if (!enemies || !enemies->active_in_hierarchy()) {
        state.SkipWithError("the soldiers are not on after the opening");
        return;
    }
    const auto soldiers = enemies->get_components_in_children<ThirdLevelEnemyFirstLevelNew>(false);
    RunningFrames run([&] { return Time::time_scale() > 0; });
    for (auto _ : state) run.frame([&] { engine.frame(1.0 / 60); });
    run.report(state);
    state.counters["soldiers"] = static_cast<double>(soldiers.size());
}
BENCHMARK(BM_FirstLevelNewFrame)->Unit(benchmark::kMicrosecond);

// One whole shipped session per iteration, on a fresh data dir.
void BM_FirstLevelNewSession(benchmark::State& state, const char* name) {
    bench::time_shipped_session(state, name);
}
BENCHMARK_CAPTURE(BM_FirstLevelNewSession, win, "first_level_new_win")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_CAPTURE(BM_FirstLevelNewSession, lose, "first_level_new_lose")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
