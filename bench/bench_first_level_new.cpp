// Level one: the frame cost of the shipped scene after the opening, with every soldier on and
// the ally on its way (fixed steps included), and the two shipped sessions played whole (wall time
// per session and game seconds per wall second).

#include "app/session_runner.h"
#include "bench_support.h"
#include "combat/third_level_enemy_first_level_new.h"
#include "platform/core/core.h"
#include "platform/data/project_settings.h"
#include "platform/data/scene_file.h"
#include "platform/services/prefs.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <sstream>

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
    QuietLog quiet;
    const auto root = std::filesystem::temp_directory_path() /
                      ("fps-bench-first-level-new-session-" + std::to_string(::getpid()));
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
        const std::string text = out.str();
        const auto at = text.find("summary: ");
        if (at != std::string::npos) game += std::stod(text.substr(at + 9));
        ++played;
    }
    std::filesystem::remove_all(root);
    if (played > 0 && wall > 0) {
        state.counters["game_s"] = game / played;
        state.counters["wall_ms"] = 1000 * wall / played;
        state.counters["game_to_wall"] = game / wall;
    }
}
BENCHMARK_CAPTURE(BM_FirstLevelNewSession, win, "first_level_new_win")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_CAPTURE(BM_FirstLevelNewSession, lose, "first_level_new_lose")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
