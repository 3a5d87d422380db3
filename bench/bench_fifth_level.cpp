// Level five: the frame cost of the shipped scene in three of its phases, and the won session
// played whole (wall time per session and game seconds per wall second).
//
// - ride: from the end of the opening, the three helicopters on their routes and the ride's
//   spawners switched by the stations, while the helicopter has not landed;
// - on foot at its busiest: after the landing, all three groups of hunting soldiers on at once
//   (17 soldiers) and the cover shooters, the player standing at the start (his blood image
//   cleared every frame, so that he stays up);
// - escort: the drone's view and the escort director switched on as the breach would, the drone's
//   gun quiet, spawner group 8 and the escort's two agents walking; and the same with the drone's
//   gun held down at the horizon from the start, the worst case: every bullet that misses casts its
//   1000-m ray each fixed step for its 120-s life.
// One frame of 1/60 s per iteration, fixed steps included.

#include "bench_session_support.h"
#include "bench_support.h"
#include "levels/two_four_five/fifth_level_scene_manager.h"
#include "platform/core/core.h"
#include "platform/data/project_settings.h"
#include "platform/data/scene_file.h"
#include "platform/navigation/navigation.h"
#include "platform/services/prefs.h"
#include "platform/ui/input.h"
#include "platform/ui/ui.h"
#include "progress/end_lose_menu.h"

#include <benchmark/benchmark.h>

using namespace fps;
using fps::bench::QuietLog;
using fps::bench::RunningFrames;

namespace {

enum class Phase { Ride, OnFoot, Escort, EscortFiring };

void switch_on(Scene& scene, const char* path) {
    if (GameObject* o = scene.find_by_path(path)) o->set_active(true);
}

void BM_FifthLevelFrame(benchmark::State& state, Phase phase) {
    QuietLog quiet;
    bench::TempDataDir data("fps-bench-fifth-level");
    Engine engine;
    apply_project_settings();
    Prefs::set_float("FPSSensitivityValue", 2);
    std::vector<std::string> problems;
    if (!load_scene_file(engine.scene(), "scenes/fifth_level.json", problems)) {
        state.SkipWithError("the level five scene did not load");
        return;
    }
    Scene& scene = engine.scene();
    auto* director = scene.find_by_path("FifthLevelManager")->get_component<FifthLevelSceneManager>();
    auto* vitals = scene.find_by_path("EndLoseManager")->get_component<EndLoseMenu>();
    GameObject* helicopter = scene.find_by_path("PlayerHelicopter");
    GameObject* blood_screen = scene.find_by_path("HUD/BloodScreen");
    Image* blood = blood_screen ? blood_screen->get_component<Image>() : nullptr;
    if (!director || !vitals || !helicopter || !blood) {
        state.SkipWithError("no director, vitals, helicopter or blood image");
        return;
    }
    InputSource input;
    auto frame = [&] {
        blood->color.a = 0;  // the player stays up
        engine.frame(1.0 / 60);
    };
    std::function<bool()> running = [vitals] { return !vitals->lose_page_up(); };
    // The opening, 34.5 s.
    for (int i = 0; i < 60 * 40 && !helicopter->active_in_hierarchy(); ++i) frame();
    if (phase == Phase::Ride) {
        for (int i = 0; i < 60 * 5; ++i) frame();
        running = [vitals, director] { return !vitals->lose_page_up() && !director->HelicopterLand; };
    } else if (phase == Phase::OnFoot) {
        for (int i = 0; i < 60 * 300 && !director->HelicopterLand; ++i) frame();
        for (int i = 0; i < 60 * 6; ++i) frame();
        switch_on(scene, "World/Spawners/Group2");
        switch_on(scene, "World/Spawners/Group3");
        for (int i = 0; i < 60 * 20; ++i) frame();  // the soldiers spawn and run to their covers
    } else {
        switch_on(scene, "DroneView/Drone");
        switch_on(scene, "DroneView/DroneHUD");
        switch_on(scene, "DroneManager");
        if (phase == Phase::EscortFiring) input.press_mouse_button(0);
        // The escort's first rebuild of the navigation mesh (its agents' first destinations) is
        // taken before the timed frames.
        for (int i = 0; i < 60 * 5; ++i) frame();
    }
    Navigation& navigation = scene.system<Navigation>();
    const int generation = navigation.generation();
    RunningFrames run(running);
    for (auto _ : state) run.frame(frame);
    run.report(state);
    // Rebuilds of the navigation mesh within the timed frames (the escort's doors and walls).
    state.counters["mesh_builds"] = static_cast<double>(navigation.generation() - generation);
    state.counters["soldiers"] = static_cast<double>(scene.find_all_with_tag("ThirdLevelEnemy").size() +
                                                     scene.find_all_with_tag("FifthLevelEnemy1").size() +
                                                     scene.find_all_with_tag("FifthLevelEnemy").size());
}
BENCHMARK_CAPTURE(BM_FifthLevelFrame, ride, Phase::Ride)->Unit(benchmark::kMicrosecond)->Iterations(3000);
BENCHMARK_CAPTURE(BM_FifthLevelFrame, on_foot, Phase::OnFoot)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(3000);
BENCHMARK_CAPTURE(BM_FifthLevelFrame, escort, Phase::Escort)->Unit(benchmark::kMicrosecond)->Iterations(3000);
BENCHMARK_CAPTURE(BM_FifthLevelFrame, escort_firing, Phase::EscortFiring)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(3000);

// One whole shipped session per iteration, on a fresh data dir.
void BM_FifthLevelSession(benchmark::State& state, const char* name) {
    bench::time_shipped_session(state, name);
}
BENCHMARK_CAPTURE(BM_FifthLevelSession, win, "fifth_level_win")->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
