// The story levels' directors and scenes under load.

#include "bench_session_support.h"
#include "bench_support.h"
#include "levels/one_three/first_level_new_friend_nav.h"
#include "levels/two_four_five/drone_controller.h"
#include "levels/two_four_five/enemy_tank_controller.h"
#include "levels/two_four_five/fifth_level_enemy.h"
#include "levels/two_four_five/fifth_level_enemy_ai.h"
#include "levels/two_four_five/helicopter_mini_gun.h"
#include "levels/two_four_five/helicopter_mini_gun_bullet.h"
#include "levels/two_four_five/player_tank_health.h"
#include "levels/two_four_five/second_level_cinematic.h"
#include "levels/two_four_five/second_level_cinematic_trigger.h"
#include "levels/two_four_five/tank_level_rpg_zan.h"
#include "levels/two_four_five/tank_level_soldier_enemy.h"
#include "levels/two_four_five/tank_machine_gun.h"
#include "levels/two_four_five/tank_machine_gun_bullet.h"
#include "platform/core/core.h"
#include "platform/data/project_settings.h"
#include "platform/data/scene_file.h"
#include "platform/navigation/navigation.h"
#include "platform/physics/physics.h"
#include "platform/services/prefs.h"
#include "platform/ui/input.h"
#include "platform/ui/ui.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using namespace fps;
using fps::bench::QuietLog;
using fps::bench::RunningFrames;

// ---- what the cases share ---------------------------------------------------------------------------

namespace {

// Loads tests/fixtures/levels/<name> into the engine's scene with the project's settings, and builds
// its navigation when asked; false when it does not load.
bool load_level_fixture(Engine& engine, const char* name, bool build_navigation = true) {
    apply_project_settings();
    std::ifstream in(std::string(FPS_SOURCE_DIR) + "/tests/fixtures/levels/" + name);
    std::stringstream text;
    text << in.rdbuf();
    std::vector<std::string> problems;
    if (!load_scene_text(engine.scene(), text.str(), std::string("levels/") + name, problems)) return false;
    if (build_navigation) engine.scene().system<Navigation>().build();
    return true;
}

// A case's fixture loaded as above with its navigation, and its first frame of 1/60 s run; when it
// does not load, the case stops with an error and false.
bool start_level_fixture(benchmark::State& state, Engine& engine, const char* name) {
    if (!load_level_fixture(engine, name)) {
        state.SkipWithError(fmt::format("the fixture levels/{} did not load", name).c_str());
        return false;
    }
    engine.frame(1.0 / 60);
    return true;
}

// The timed loop of a case's frames: one frame of 0.02 s per iteration through `run`, and after
// every `every`-th frame `untimed` outside the timing (a gun's heat or the player's health put
// back, so that the case stays as it is). Reports the running share at the end.
template <typename Untimed>
void time_frames(benchmark::State& state, Engine& engine, RunningFrames& run, int every, Untimed&& untimed) {
    int n = 0;
    for (auto _ : state) {
        run.frame([&] { engine.frame(0.02); });
        if (++n % every == 0) {
            state.PauseTiming();
            untimed();
            state.ResumeTiming();
        }
    }
    run.report(state);
}

}  // namespace

// ---- level one: the ally -------------------------------------------------------------------------
//
// The ally's own work on the generated route of all 56 stations (the smoke test's): its fixed step
// (the music fades, then the station pass over the whole table) and one refresh of its 58
// distances with the indicator rule and the airplane guard check. Argument 0: the ally on its way
// between waypoints (one move station holds); 1: the ally halted at the pair of station 10 with
// both soldiers alive (the pair's tests and the guide text's run every step).

namespace {

FirstLevelNewFriendNav* load_ally_route(Engine& engine, bool at_pair) {
    if (!load_level_fixture(engine, "ally_smoke_route.json", false)) return nullptr;
    for (int i = 0; i < 60; ++i) engine.frame(1.0 / 60);
    auto* nav = find_object_of_type<FirstLevelNewFriendNav>();
    if (nav && at_pair) {
        NavMeshAgent* agent = nav->Friend.get();
        const Vec3 at = nav->T10->position();
        agent->set_destination(at);
        agent->warp(at);
        for (int i = 0; i < 60; ++i) engine.frame(1.0 / 60);
    }
    return nav;
}

void BM_AllyFixedStep(benchmark::State& state) {
    QuietLog quiet;
    bench::TempDataDir data("fps-bench-levels");
    Engine engine;
    FirstLevelNewFriendNav* nav = load_ally_route(engine, state.range(0) == 1);
    if (!nav) {
        state.SkipWithError("the ally's route did not load");
        return;
    }
    if (state.range(0) == 1 && !(nav->Dis10 <= 2 && nav->DoForOnce2)) {
        state.SkipWithError("the ally is not halted at the pair");
        return;
    }
    for (auto _ : state) {
        nav->fixed_update();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_AllyFixedStep)->Arg(0)->Arg(1);

void BM_AllyDistanceRefresh(benchmark::State& state) {
    QuietLog quiet;
    bench::TempDataDir data("fps-bench-levels");
    Engine engine;
    FirstLevelNewFriendNav* nav = load_ally_route(engine, false);
    if (!nav) {
        state.SkipWithError("the ally's route did not load");
        return;
    }
    for (auto _ : state) {
        nav->distances().measure();
        nav->after_distance_refresh();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_AllyDistanceRefresh);

}  // namespace

// ---- level five on foot ---------------------------------------------------------------------------

namespace {

// `count` copies of the switched-off template at `path`, in a ring of radius 18 to 30 m (hunting
// soldiers) or 34 to 46 m (cover shooters) around `centre`, facing it, each sent to a cover point
// of its own 3 m nearer.
template <typename Soldier>
void ring_of(Scene& scene, const char* path, int count, Vec3 centre, float inner, GameObject* cover) {
    GameObject* original = scene.find_by_path(path);
    for (int i = 0; i < count; ++i) {
        const float a = 6.2831853f * (static_cast<float>(i) + 0.5f) / static_cast<float>(count);
        const float r = inner + static_cast<float>(i % 5) * 3;
        const Vec3 dir(std::cos(a), 0, std::sin(a));
        const Quat facing = glm::quatLookAt(-dir, Vec3(0, 1, 0));
        GameObject* point = instantiate(cover, centre + dir * (r - 3), quat_identity());
        GameObject* soldier = instantiate(original, centre + dir * r, facing);
        soldier->get_component<Soldier>()->TargetDestination = point;
        soldier->set_active(true);
    }
}

// Level five's fight on foot at its fullest: `range(0)` hunting soldiers and `range(1)` cover
// shooters, each running to its own cover and firing from there (the hunting soldiers nearest the
// player see it and fire at it, the cover shooters at their posts); the spawners and gates are
// off. One frame of 0.02 s, one fixed step, per iteration; the sight sweeps run every 0.2 s and
// the distances every 0.4 s of it. The player's overlay is cleared now and then, untimed, so the
// soldiers' hits never put the player down.
void BM_FifthLevelOnFootStep(benchmark::State& state) {
    QuietLog quiet;
    bench::TempDataDir data("fps-bench-levels");
    Engine engine;
    if (!start_level_fixture(state, engine, "fifth_level_on_foot.json")) return;
    Scene& scene = engine.scene();
    const Vec3 centre(0, 0, 40);
    scene.find_by_path("PlayerRig/Player")->set_position(centre + Vec3(0, 1, 0));
    GameObject* cover = scene.find_by_path("World/Spawners/CoverShooters/Cover1");
    ring_of<FifthLevelEnemy>(scene, "Templates/HuntingSoldier", static_cast<int>(state.range(0)), centre, 18,
                             cover);
    ring_of<FifthLevelEnemyAI>(scene, "Templates/CoverShooter", static_cast<int>(state.range(1)), centre, 34,
                               cover);
    scene.find_by_path("World/Spawners")->set_active(false);
    scene.find_by_path("World/Gates")->set_active(false);
    Image* blood = scene.find_by_path("SoldierHUD/BloodScreen")->get_component<Image>();
    for (int i = 0; i < 150; ++i) engine.frame(0.02);  // everyone in cover
    RunningFrames run;
    time_frames(state, engine, run, 25, [&] { blood->color.a = 0; });
    int seeing = 0, alive = 0;
    for (FifthLevelEnemy* h : scene.find_objects_of_type<FifthLevelEnemy>()) {
        if (h->Saw) ++seeing;
        if (!h->is_dead()) ++alive;
    }
    state.counters["hunters"] = alive;
    state.counters["seeing"] = seeing;
    state.counters["shooters"] = static_cast<double>(scene.find_objects_of_type<FifthLevelEnemyAI>().size());
}
BENCHMARK(BM_FifthLevelOnFootStep)
    ->Args({50, 50})
    ->Args({50, 0})
    ->Args({0, 50})
    ->Args({0, 0})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

// ---- level five's helicopter ride and the drone's view --------------------------------------------

// The ride's frame: the three helicopters on their routes, 30 ride soldiers in cover around the
// first spawner and the door minigun held all the way (its heat put back untimed every 25 frames,
// so that it never locks): a shot every 0.1 s, each bullet casting its 1000-m ray every step for
// its 2 s. One frame of 0.02 s per iteration, 1500 iterations: 30 s of the ride, before the landing.
void BM_HelicopterRideFrame(benchmark::State& state) {
    QuietLog quiet;
    bench::TempDataDir data("fps-bench-levels");
    Engine engine;
    if (!start_level_fixture(state, engine, "helicopter_ride.json")) return;
    Scene& scene = engine.scene();
    ring_of<FifthLevelEnemyAI>(scene, "Templates/RideSoldier", 30, Vec3(60, 0, 60), 18,
                               scene.find_by_path("World/Ride/SpawnerA/Cover1"));
    scene.find_by_path("World/Ride")->set_active(false);
    auto* gun = scene.find_by_path("PlayerHelicopter/GunnerView")->get_component<HelicopterMiniGun>();
    InputSource input;
    input.press_mouse_button(0);
    RunningFrames run;
    time_frames(state, engine, run, 25, [&] { gun->Gun_Heat = 0; });
    state.counters["bullets"] =
        static_cast<double>(scene.find_objects_of_type<HelicopterMiniGunBullet>().size());
    state.counters["soldiers"] = static_cast<double>(scene.find_objects_of_type<FifthLevelEnemyAI>().size());
}
BENCHMARK(BM_HelicopterRideFrame)->Iterations(1500)->Unit(benchmark::kMicrosecond);

// The landing's repeated routines: the player's helicopter held within 1 m of T22, where station
// 22 starts its three timed steps again on every step (range(0) 1), against the same helicopter
// held 20 m short of it, where no station acts (0). One iteration is 2 s of game time (100 frames
// of 0.02 s), the time the first departure takes to come; the helicopter is put back untimed
// before each.
void BM_HelicopterLandingRoutines(benchmark::State& state) {
    QuietLog quiet;
    bench::TempDataDir data("fps-bench-levels");
    Engine engine;
    if (!start_level_fixture(state, engine, "helicopter_ride.json")) return;
    Scene& scene = engine.scene();
    scene.find_by_path("World/Ride")->set_active(false);
    scene.find_by_path("Gunship")->set_active(false);
    scene.find_by_path("Helicopter2")->set_active(false);
    GameObject* heli = scene.find_by_path("PlayerHelicopter");
    auto* agent = heli->get_component<NavMeshAgent>();
    const Vec3 landing = scene.find_by_path("Routes/Main/T22")->position() +
                         (state.range(0) ? Vec3(0, 0, 0) : Vec3(0, 0, -20));
    int64_t frames = 0;
    const auto started = std::chrono::steady_clock::now();
    for (auto _ : state) {
        state.PauseTiming();
        agent->warp(landing);
        agent->set_destination(landing);
        state.ResumeTiming();
        for (int i = 0; i < 100; ++i) engine.frame(0.02);
        frames += 100;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    state.counters["us_per_frame"] = seconds * 1e6 / static_cast<double>(frames);
}
BENCHMARK(BM_HelicopterLandingRoutines)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// The drone's view with 30 soldiers (15 hunting soldiers, 15 cover shooters) in a ring around the
// drone's aim point, the gun held on it and a missile into their midst every 2 s (the stock and
// the cooldown put back untimed), each blast 8 m wide. One frame of 0.02 s per iteration.
void BM_DroneViewFrame(benchmark::State& state) {
    QuietLog quiet;
    bench::TempDataDir data("fps-bench-levels");
    Engine engine;
    if (!start_level_fixture(state, engine, "drone_view.json")) return;
    Scene& scene = engine.scene();
    const Vec3 centre(0, 0, 40);
    GameObject* cover = scene.find_by_path("World/Covers/Cover1");
    ring_of<FifthLevelEnemy>(scene, "World/Soldiers/Hunter1", 15, centre, 4, cover);
    ring_of<FifthLevelEnemyAI>(scene, "World/Soldiers/CoverShooter1", 15, centre, 4, cover);
    GameObject* view = scene.find_by_path("DroneView");
    view->look_at(centre);
    auto* drone = view->get_component<DroneController>();
    InputSource input;
    input.press_mouse_button(0);
    RunningFrames run;
    time_frames(state, engine, run, 100, [&] {
        drone->RemainMisslesNumber = 2;
        drone->CanShootMissle = true;
        input.tap_key("X");
    });
    state.counters["soldiers"] = static_cast<double>(scene.find_objects_of_type<FifthLevelEnemy>().size() +
                                                     scene.find_objects_of_type<FifthLevelEnemyAI>().size());
}
BENCHMARK(BM_DroneViewFrame)->Iterations(1500)->Unit(benchmark::kMicrosecond);

// ---- level two's tank battle ------------------------------------------------------------------------

namespace {

// The garage's keys with the Abrams chosen.
void choose_abrams() {
    for (const char* key : {"AbramsBF3", "Merkava", "T54", "T90"})
        Prefs::set_string(key, std::string(key) == "AbramsBF3" ? "On" : "Off");
}

// The battle fixture with the Abrams chosen, its navigation built and its first frame run.
bool load_tank_battle(benchmark::State& state, Engine& engine) {
    choose_abrams();
    return start_level_fixture(state, engine, "tank_battle.json");
}

// The muzzle flashes the rocket soldiers have left at their fire places (they are never removed).
int rocket_flashes(Scene& scene) {
    int n = 0;
    for (TankLevelRPGZan* r : scene.find_objects_of_type<TankLevelRPGZan>())
        if (GameObject* place = r->MuzzleEnemyPoint.get()) n += static_cast<int>(place->children().size());
    return n;
}

// One frame of 0.02 s (one fixed step) of the battle with the rifle spawner on and unchecked: the
// tank stands 70 m ahead under the fire of the enemy tanks, the rifle and the rocket soldiers;
// `range(0)` game minutes are played first, untimed, so that the spawner's soldiers (two every 6
// to 9 s, none removed unless shot) and the rocket flashes pile up. The tank's health is put back
// after every frame, untimed, so the lose page never stops the battle. The timed frames are the next
// 10 s of the battle (500 frames), so that the figure is the one of that moment.
void BM_TankBattleFrame(benchmark::State& state) {
    QuietLog quiet;
    bench::TempDataDir data("fps-bench-levels");
    Engine engine;
    if (!load_tank_battle(state, engine)) return;
    Scene& scene = engine.scene();
    scene.find_by_path("Tanks/AbramsBF3")->set_position(Vec3(0, 0, 70));
    scene.find_by_path("Spawner")->set_active(true);
    PlayerTankHealth* vitals = scene.find_by_path("TankHealthManager")->get_component<PlayerTankHealth>();
    const int warm_frames = static_cast<int>(state.range(0)) * 60 * 50;
    for (int i = 0; i < warm_frames; ++i) {
        engine.frame(0.02);
        vitals->Tank_Health = 100;
    }
    RunningFrames run;
    time_frames(state, engine, run, 1, [&] { vitals->Tank_Health = 100; });
    state.counters["soldiers"] =
        static_cast<double>(scene.find_objects_of_type<TankLevelSoldierEnemy>().size());
    state.counters["rocket_flashes"] = rocket_flashes(scene);
}
BENCHMARK(BM_TankBattleFrame)->Arg(0)->Arg(10)->Iterations(500)->Unit(benchmark::kMicrosecond);

// One frame of 0.02 s of the tank's machine gun held down with nothing else in the field (the
// enemies off): a shot every 0.1 s, its bullet's ray every frame, the heat, the bar and the
// shake. The heat is put back to 0 now and then, untimed, so the gun never locks.
void BM_TankMachineGunFiring(benchmark::State& state) {
    QuietLog quiet;
    bench::TempDataDir data("fps-bench-levels");
    Engine engine;
    if (!load_tank_battle(state, engine)) return;
    Scene& scene = engine.scene();
    for (const char* o : {"EnemyTanks", "Infantry", "RocketSoldiers"})
        scene.find_by_path(o)->set_active(false);
    TankMachineGun* gun =
        scene.find_by_path("Tanks/AbramsBF3/Turret/Barrel/MachineGun")->get_component<TankMachineGun>();
    InputSource input;
    input.press_mouse_button(0);
    RunningFrames run;
    time_frames(state, engine, run, 10, [&] { gun->Gun_Heat = 0; });
    state.counters["bullets_in_flight"] =
        static_cast<double>(scene.find_objects_of_type<TankMachineGunBullet>().size());
}
BENCHMARK(BM_TankMachineGunFiring)->Unit(benchmark::kMicrosecond);

}  // namespace

// ---- level two's drone phase and its sessions --------------------------------------------------------

namespace {

// The shipped scene (build index 3) with the Abrams, brought to its drone phase as the won session
// gets there: both enemy tanks destroyed (their own hook), the tank in the cinematic trigger, the
// 2-s fade and the whole cinematic; null when it does not load or the drone phase never comes.
PlayerTankHealth* load_second_level_drone_phase(Engine& engine) {
    apply_project_settings();
    choose_abrams();
    std::vector<std::string> problems;
    if (!load_scene_file(engine.scene(), "scenes/second_level.json", problems)) return nullptr;
    engine.frame(1.0 / 60);
    Scene& scene = engine.scene();
    for (EnemyTankController* enemy : scene.find_objects_of_type<EnemyTankController>())
        enemy->TankDestroyed();
    GameObject* hull = scene.find_by_path("Tanks/AbramsBF3/Hull");
    GameObject* trigger = scene.find_by_path("CubeTriggerCinematic");
    GameObject* drone_camera = scene.find_by_path("DroneView/DroneCamera");
    GameObject* vitals = scene.find_by_path("TankHealthManager");
    Collider* hull_collider = hull ? hull->get_component<Collider>() : nullptr;
    if (!hull_collider || !trigger || !drone_camera || !vitals) return nullptr;
    trigger->get_component<SecondLevelCinematicTrigger>()->on_trigger_stay(*hull_collider);
    for (int i = 0; i < 50 * 50 && !drone_camera->active_in_hierarchy(); ++i) engine.frame(0.02);
    return drone_camera->active_in_hierarchy() ? vitals->get_component<PlayerTankHealth>() : nullptr;
}

// One frame of 0.02 s of the drone phase: the drone over the covers with its camera, HUD and
// glitch poll, the two placed soldiers and what the spawners have made by then firing at the
// parked tank's "Player" box, each bullet's ray and the tank's health and bar. `range(0)` seconds
// of the drone phase are played first, untimed (the first spawner makes its soldiers 10 to 14 s
// apart in each of its three slots); the drone's gun is quiet, so nobody falls and the win never
// comes. The tank's health is put back to 100 every 25 frames, untimed, so the lose page never
// stops the phase. A frame ran when the game time moved, the drone's camera is on and the tank
// lives. 1500 frames: 30 s of the phase.
void BM_SecondLevelDronePhaseFrame(benchmark::State& state) {
    QuietLog quiet;
    bench::TempDataDir data("fps-bench-levels");
    Engine engine;
    PlayerTankHealth* vitals = load_second_level_drone_phase(engine);
    if (!vitals) {
        state.SkipWithError("the level two scene did not load or never reached its drone phase");
        return;
    }
    Scene& scene = engine.scene();
    GameObject* drone_camera = scene.find_by_path("DroneView/DroneCamera");
    auto* director = scene.find_by_path("SecondLevelCinematicManager")->get_component<SecondLevelCinematic>();
    const int warm_frames = static_cast<int>(state.range(0)) * 50;
    for (int i = 0; i < warm_frames; ++i) {
        engine.frame(0.02);
        if (i % 25 == 0) vitals->Tank_Health = 100;
    }
    vitals->Tank_Health = 100;
    RunningFrames run([&] {
        return Time::time_scale() > 0 && vitals->Tank_Health > 0 && drone_camera->active_in_hierarchy();
    });
    float lost = 0;  // the health the soldiers' hits took over the timed frames
    time_frames(state, engine, run, 25, [&] {
        lost += 100 - vitals->Tank_Health;
        vitals->Tank_Health = 100;
    });
    lost += 100 - vitals->Tank_Health;
    if (lost <= 0) state.SkipWithError("the soldiers never hit the parked tank");
    int soldiers = 0;
    for (FifthLevelEnemyAI* s : scene.find_objects_of_type<FifthLevelEnemyAI>())
        if (s->EnemyHealth > 0) ++soldiers;
    state.counters["soldiers"] = soldiers;
    state.counters["health_lost"] = lost;
    state.counters["kills"] = director ? director->DeadEnemiesNumber : -1;
}
BENCHMARK(BM_SecondLevelDronePhaseFrame)->Arg(0)->Arg(20)->Iterations(1500)->Unit(benchmark::kMicrosecond);

// One whole shipped session per iteration, on a fresh data dir.
void BM_SecondLevelSession(benchmark::State& state, const char* name) {
    bench::time_shipped_session(state, name);
}
BENCHMARK_CAPTURE(BM_SecondLevelSession, win, "second_level_win")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
BENCHMARK_CAPTURE(BM_SecondLevelSession, lose, "second_level_lose")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
