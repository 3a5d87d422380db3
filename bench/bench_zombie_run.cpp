// The zombie run at its largest wave: the zombie survival scene with the run director sent straight
// to wave 20 (each earlier wave is ended as its last kill would end it, and its enemies removed),
// then left to spawn that wave's 28 enemies (only those: nothing of the skipped waves is left to spawn) while
// the player walks a slow circle. One frame of 1/60 s per iteration, fixed steps included.

#include "bench_support.h"
#include "bench_zombie_support.h"
#include "platform/core/core.h"
#include "platform/data/project_settings.h"
#include "platform/data/scene_file.h"
#include "platform/navigation/navigation.h"
#include "platform/services/prefs.h"
#include "zombie/zombie_controller.h"
#include "zombie/zombie_drone_controller.h"
#include "zombie/zombie_first_level_scene_manager.h"
#include "zombie/zombie_waves.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <fstream>
#include <sstream>

using namespace fps;
using fps::bench::QuietLog;
using fps::bench::RunningFrames;

namespace {

bool load_fight(Engine& engine) {
    apply_project_settings();
    Prefs::set_string("Rifle1Equip", "On");
    Prefs::set_float("FPSSensitivityValue", 2);
    std::ifstream in(std::string(FPS_SOURCE_DIR) + "/assets/scenes/zombie_first_level.json");
    std::stringstream text;
    text << in.rdbuf();
    std::vector<std::string> problems;
    if (!load_scene_text(engine.scene(), text.str(), "scenes/zombie_first_level.json", problems))
        return false;
    engine.scene().system<Navigation>().build();
    return true;
}

int live_enemies(Scene& scene) {
    int n = 0;
    for (ZombieController* z : scene.find_objects_of_type<ZombieController>())
        if (!z->ZombieDied) ++n;
    for (ZombieDroneController* d : scene.find_objects_of_type<ZombieDroneController>())
        if (!d->DroneHasBeenDestroyed) ++n;
    return n;
}

// Ends the running wave as its last kill would, with nothing of it left to spawn, as after a
// wave really fought.
void skip_wave(ZombieFirstLevelSceneManager& director) {
#define FPS_EMPTY_BUDGET(Kind, Gate) director.Kind##NumberCanInstantiate = 0;
    FPS_ZOMBIE_ENEMY_KINDS(FPS_EMPTY_BUDGET)
#undef FPS_EMPTY_BUDGET
    director.killedUnitsNumber = wave_kill_target(director.WaveNumber);
}

// The enemies the running wave has still to send.
int budget_left(const ZombieFirstLevelSceneManager& director) {
    int left = 0;
#define FPS_ADD_BUDGET(Kind, Gate) left += director.Kind##NumberCanInstantiate;
    FPS_ZOMBIE_ENEMY_KINDS(FPS_ADD_BUDGET)
#undef FPS_ADD_BUDGET
    return left;
}

void remove_enemies(Scene& scene) {
    for (ZombieController* z : scene.find_objects_of_type<ZombieController>()) destroy(&z->game_object());
    for (ZombieDroneController* d : scene.find_objects_of_type<ZombieDroneController>())
        destroy(&d->game_object());
}

void BM_LargestWaveFrame(benchmark::State& state) {
    QuietLog quiet;
    bench::TempDataDir data("fps-bench-zombie-run");
    Engine engine;
    if (!load_fight(engine)) {
        state.SkipWithError("the zombie survival scene did not load");
        return;
    }
    Scene& scene = engine.scene();
    auto* director = scene.find_object_of_type<ZombieFirstLevelSceneManager>();
    GameObject* player = scene.find_by_path("PlayerRig/Player");
    EndLoseMenu* vitals = bench::player_vitals();
    if (!director || !player || !bench::shield_player(vitals)) {
        state.SkipWithError("no director, player or player vitals");
        return;
    }
    double t = 0;
    auto frame = [&](double dt) {
        t += dt;
        const float a = static_cast<float>(t * 0.3);
        player->set_position(Vec3(20 * std::cos(a), player->position().y, 20 * std::sin(a)));
        engine.frame(dt);
    };
    for (int guard = 0; director->WaveNumber < kWaveCount && guard < 100000; ++guard) {
        if (director->LevelUpPage && director->LevelUpPage->active_in_hierarchy())
            director->LevelUpPageClose();
        // A wave is skipped once it has begun to send its enemies (never during the break).
        if (!director->CanCalculateTimeRemain && budget_left(*director) > 0) {
            remove_enemies(scene);
            skip_wave(*director);
        }
        frame(0.1);
    }
    remove_enemies(scene);
    // The wave's enemies come in over its spawners' intervals and gates.
    for (int i = 0; i < 60 * 60; ++i) {
        if (director->LevelUpPage && director->LevelUpPage->active_in_hierarchy())
            director->LevelUpPageClose();
        frame(1.0 / 60);
    }
    RunningFrames run([vitals] { return bench::player_up(vitals); });
    for (auto _ : state) run.frame([&] { frame(1.0 / 60); });
    run.report(state);
    state.counters["wave"] = director->WaveNumber;
    state.counters["live_enemies"] = live_enemies(scene);
}
BENCHMARK(BM_LargestWaveFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
