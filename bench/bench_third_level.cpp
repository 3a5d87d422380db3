// Level three (build index 5) with its 25 soldiers live: the scene as shipped, past the 43-s
// opening and the canvas at 45 s, the player standing at the start out of every soldier's sight
// while the guards watch and the five patrols walk their loops. One frame of 1/60 s per
// iteration, fixed steps included. And the same level after the fight: every soldier shot
// down, the ragdolls' parts lying on the floor (asleep, most of them) and still touching it.

#include "bench_support.h"
#include "combat/third_level_enemy.h"
#include "platform/core/core.h"
#include "platform/data/project_settings.h"
#include "platform/data/scene_file.h"
#include "platform/navigation/navigation.h"
#include "platform/physics/physics.h"
#include "platform/services/prefs.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>

using namespace fps;
using fps::bench::QuietLog;
using fps::bench::RunningFrames;

namespace {

int live_soldiers(Scene& scene) {
    int n = 0;
    for (ThirdLevelEnemy* s : scene.find_objects_of_type<ThirdLevelEnemy>())
        if (!s->IsEnemyGeneral && s->EnemyHealth > 0 && s->enabled()) ++n;
    return n;
}

// The level loaded and played past the opening with all 25 soldiers live; false (and the
// benchmark skipped) when it is not.
bool past_the_opening(Engine& engine, benchmark::State& state) {
    apply_project_settings();
    Prefs::set_float("FPSSensitivityValue", 2);
    Prefs::set_string("SniperRifleEquip", "On");
    std::ifstream in(std::string(FPS_SOURCE_DIR) + "/assets/scenes/third_level.json");
    std::stringstream text;
    text << in.rdbuf();
    std::vector<std::string> problems;
    if (!load_scene_text(engine.scene(), text.str(), "scenes/third_level.json", problems)) {
        state.SkipWithError("the scene did not load");
        return false;
    }
    Scene& scene = engine.scene();
    scene.system<Navigation>().build();
    for (int i = 0; i < 60 * 46; ++i) engine.frame(1.0 / 60);
    if (live_soldiers(scene) != 25) {
        state.SkipWithError("not all 25 soldiers are live after the opening");
        return false;
    }
    return true;
}

void BM_ThirdLevelFrame(benchmark::State& state) {
    QuietLog quiet;
    bench::TempDataDir data("fps-bench-third-level");
    Engine engine;
    if (!past_the_opening(engine, state)) return;
    Scene& scene = engine.scene();
    RunningFrames run([&] { return live_soldiers(scene) == 25; });
    for (auto _ : state) run.frame([&] { engine.frame(1.0 / 60); });
    run.report(state);
    state.counters["live_soldiers"] = live_soldiers(scene);
}
BENCHMARK(BM_ThirdLevelFrame)->Unit(benchmark::kMicrosecond);

void BM_ThirdLevelFrameAfterTheFight(benchmark::State& state) {
    QuietLog quiet;
    bench::TempDataDir data("fps-bench-third-level");
    Engine engine;
    if (!past_the_opening(engine, state)) return;
    Scene& scene = engine.scene();
    // Each soldier shot down the game's own way: health to 0, then the hit that throws the
    // ragdoll, pushed at its first part.
    for (ThirdLevelEnemy* s : scene.find_objects_of_type<ThirdLevelEnemy>()) {
        if (s->IsEnemyGeneral || s->EnemyHealth <= 0 || !s->enabled()) continue;
        s->EnemyHealth = 0;
        const auto& parts = s->rigidbodies();
        s->OnEnemyShot(s->game_object().forward(), parts.empty() ? nullptr : parts.front().get());
    }
    // Ten seconds for the ragdolls to fall and settle.
    for (int i = 0; i < 60 * 10; ++i) engine.frame(1.0 / 60);
    if (live_soldiers(scene) != 0) {
        state.SkipWithError("some soldiers are still live after the shots");
        return;
    }
    RunningFrames run([&] { return live_soldiers(scene) == 0; });
    for (auto _ : state) run.frame([&] { engine.frame(1.0 / 60); });
    run.report(state);
    state.counters["bodies"] = scene.system<PhysicsWorld>().body_count();
}
BENCHMARK(BM_ThirdLevelFrameAfterTheFight)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
