// The zombie arena at full strength: 60 zombies (plain, police and butcher, as the arena holds
// them) and 10 drones chasing the player, who walks a slow circle so that every destination
// changes every frame; one frame of 1/60 s per iteration, fixed steps included. And one hand
// grenade pulse among 60 zombies standing within its radius.

#include "bench_session_support.h"
#include "bench_support.h"
#include "bench_zombie_support.h"
#include "platform/core/core.h"
#include "platform/data/project_settings.h"
#include "platform/data/scene_file.h"
#include "platform/navigation/navigation.h"
#include "platform/services/prefs.h"
#include "zombie/grenade_explosion.h"
#include "zombie/zombie_controller.h"
#include "zombie/zombie_drone_controller.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

using namespace fps;
using fps::bench::QuietLog;
using fps::bench::RunningFrames;

namespace {

// Project settings go in before the scene is read, and navigation is built only once the scene's
// objects exist. The problems list is dropped, so the caller learns only that loading failed and
// must not go on to look up arena objects.
bool load_arena(Engine& engine) {
    apply_project_settings();
    std::ifstream in(std::string(FPS_SOURCE_DIR) + "/tests/fixtures/zombie/zombie_arena.json");
    std::stringstream text;
    text << in.rdbuf();
    std::vector<std::string> problems;
    if (!load_scene_text(engine.scene(), text.str(), "zombie/zombie_arena.json", problems)) return false;
    engine.scene().system<Navigation>().build();
    return true;
}

// Copies of the arena's three zombies and its drone, in rings around the player; the originals
// are switched off.
void fill_arena(Engine& engine, int zombies, int drones) {
    Scene& scene = engine.scene();
    const char* kinds[] = {"Enemies/Walker", "Enemies/Police", "Enemies/Butcher"};
    for (int i = 0; i < zombies; ++i) {
        GameObject* original = scene.find_by_path(kinds[i % 3]);
        // Spreads the zombies evenly over a full turn: with 60 of them, number 15 stands at a
        // quarter turn. A count of zero never reaches this division, because the loop body does
        // not run.
        const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(zombies);
        // Radii cycle through 30, 36, 42 and 48 while kinds cycle in threes, so twelve zombies in
        // a row cover every kind at every radius.
        const float r = 30 + static_cast<float>(i % 4) * 6;
        instantiate(original, Vec3(r * std::cos(a), 0, r * std::sin(a)), quat_identity());
    }
    GameObject* drone = scene.find_by_path("Enemies/Drone");
    for (int i = 0; i < drones; ++i) {
        const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(drones);
        instantiate(drone, Vec3(80 * std::cos(a), 18, 80 * std::sin(a)), quat_identity());
    }
    // The originals are switched off only after the copying, since they are the templates. This
    // happens for zero counts too, so the 0/0 run has no enemy left active.
    for (const char* k : kinds) scene.find_by_path(k)->set_active(false);
    drone->set_active(false);
}

void BM_ZombieArenaFrame(benchmark::State& state) {
    QuietLog quiet;
    bench::TempDataDir data("fps-bench-zombie");
    Engine engine;
    if (!load_arena(engine)) {
        state.SkipWithError("the zombie arena did not load");
        return;
    }
    EndLoseMenu* vitals = bench::player_vitals();
    if (!bench::shield_player(vitals)) {
        state.SkipWithError("no player vitals to shield");
        return;
    }
    engine.frame(1.0 / 60);
    fill_arena(engine, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    GameObject* player = engine.scene().find_by_path("PlayerRig/Player");
    for (int i = 0; i < 30; ++i) engine.frame(1.0 / 60);
    RunningFrames run([vitals] { return bench::player_up(vitals); });
    double t = 0;
    for (auto _ : state) {
        t += 1.0 / 60;
        const float a = static_cast<float>(t * 0.3);
        player->set_position(Vec3(20 * std::cos(a), player->position().y, 20 * std::sin(a)));
        run.frame([&] { engine.frame(1.0 / 60); });
    }
    run.report(state);
    state.counters["zombies"] =
        static_cast<double>(engine.scene().find_objects_of_type<ZombieController>().size());
    state.counters["drones"] =
        static_cast<double>(engine.scene().find_objects_of_type<ZombieDroneController>().size());
}
BENCHMARK(BM_ZombieArenaFrame)
    ->Args({200, 10})
    ->Args({60, 10})
    ->Args({60, 0})
    ->Args({0, 10})
    ->Args({0, 0})
    ->Unit(benchmark::kMicrosecond);

void BM_GrenadePulseAmongZombies(benchmark::State& state) {
    QuietLog quiet;
    bench::TempDataDir data("fps-bench-zombie");
    Engine engine;
    if (!load_arena(engine)) {
        state.SkipWithError("the zombie arena did not load");
        return;
    }
    engine.frame(1.0 / 60);
    Scene& scene = engine.scene();
    const Vec3 centre(30, 0.5f, 30);
    const int count = static_cast<int>(state.range(0));
    std::vector<ZombieController*> zombies;
    const char* kinds[] = {"Enemies/Walker", "Enemies/Police", "Enemies/Butcher"};
    for (int i = 0; i < count; ++i) {
        const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(count);
        // Eight radii from 2 to 16, repeated. The -0.5 in the offset below cancels the centre's
        // height, which puts the zombies at height 0.
        const float r = 2 + static_cast<float>(i % 8) * 2;
        GameObject* copy =
            instantiate(scene.find_by_path(kinds[i % 3]),
                        centre + Vec3(r * std::cos(a), -0.5f, r * std::sin(a)), quat_identity());
        zombies.push_back(copy->get_component<ZombieController>());
    }
    GameObject* g = scene.create_object("Grenade");
    g->set_position(centre);
    auto* grenade = g->add_component<GrenadeExplosion>();
    grenade->GrenadeDamage = 15;
    grenade->stop_all_routines();  // no fuse: the pulse is called by hand
    engine.frame(1.0 / 60);
    int n = 0;
    for (auto _ : state) {
        // Every pulse must find every zombie open to damage and far from death. Otherwise later
        // iterations would measure a pulse with less to do, and the pointers kept here could
        // outlive their zombies. This reset is part of the timed work.
        for (ZombieController* z : zombies) {
            z->CanGetGrenadeDamage = true;
            z->ZombieHealth = 1e9f;
        }
        grenade->AreaDamageEnemies(centre, GrenadeExplosion::kRadius, grenade->GrenadeDamage);
        // Runs after pulses 64, 128 and so on. Pausing the timer has a cost of its own, so it is
        // not done on each iteration.
        if (++n % 64 == 0) {
            // Let the cooldown routines the pulses started run out.
            state.PauseTiming();
            engine.frame(0.25);
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_GrenadePulseAmongZombies)->Arg(60)->Unit(benchmark::kMicrosecond);

// The won zombie run played whole (twenty waves, both loads of the scene): game seconds per wall
// second in "game_to_wall".
void BM_WonZombieRun(benchmark::State& state) {
    bench::time_shipped_session(state, "zombie_win");
}
BENCHMARK(BM_WonZombieRun)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
