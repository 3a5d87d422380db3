// Level four: the frame cost of the shipped scene while a jet flies, the drain runs and the
// launcher fires a grenade every second, and the two shipped sessions played whole (wall time
// per session and game seconds per wall second).

#include "bench_session_support.h"
#include "bench_support.h"
#include "combat/fps_character_controller.h"
#include "platform/core/core.h"
#include "platform/data/project_settings.h"
#include "platform/data/scene_file.h"
#include "platform/services/prefs.h"
#include "platform/ui/input.h"
#include "progress/end_lose_menu.h"

#include <benchmark/benchmark.h>

using namespace fps;
using fps::bench::QuietLog;
using fps::bench::RunningFrames;

namespace {

void BM_FourthLevelFrame(benchmark::State& state) {
    QuietLog quiet;
    bench::TempDataDir data("fps-bench-fourth-level");
    Engine engine;
    apply_project_settings();
    Prefs::set_float("FPSSensitivityValue", 2);
    std::vector<std::string> problems;
    if (!load_scene_file(engine.scene(), "scenes/fourth_level.json", problems)) {
        state.SkipWithError("the level four scene did not load");
        return;
    }
    Scene& scene = engine.scene();
    auto* vitals = scene.find_by_path("Vitals")->get_component<EndLoseMenu>();
    auto* gun = scene.find_object_of_type<FPSCharacterController>();
    if (!vitals || !gun) {
        state.SkipWithError("no player vitals or launcher");
        return;
    }
    InputSource input;
    input.press_mouse_button(0);  // the launcher fires whenever its shot delay allows
    auto frame = [&] {
        if (vitals->Player_Health < 10) vitals->Player_Health = 100;  // the drain never ends the level
        gun->AllBulletsRemain = gun->MaxBullets;
        engine.frame(1.0 / 60);
    };
    for (int i = 0; i < 120; ++i) frame();
    RunningFrames run([vitals] { return !vitals->lose_page_up(); });
    for (auto _ : state) run.frame(frame);
    run.report(state);
    state.counters["grenades"] = static_cast<double>(scene.find_all_with_tag("GrenadeLuncherBullet").size());
}
BENCHMARK(BM_FourthLevelFrame)->Unit(benchmark::kMicrosecond);

// One whole shipped session per iteration, on a fresh data dir.
void BM_FourthLevelSession(benchmark::State& state, const char* name) {
    bench::time_shipped_session(state, name);
}
BENCHMARK_CAPTURE(BM_FourthLevelSession, win, "fourth_level_win")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
BENCHMARK_CAPTURE(BM_FourthLevelSession, lose, "fourth_level_lose")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
