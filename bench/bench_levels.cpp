// The story levels' scenes under load.

#include "bench_support.h"
#include "levels/two_four_five/fifth_level_enemy.h"
#include "levels/two_four_five/fifth_level_enemy_ai.h"
#include "levels/two_four_five/player_tank_health.h"
#include "levels/two_four_five/tank_level_rpg_zan.h"
#include "levels/two_four_five/tank_level_soldier_enemy.h"
#include "levels/two_four_five/tank_machine_gun.h"
#include "levels/two_four_five/tank_machine_gun_bullet.h"
#include "platform/core/core.h"
#include "platform/data/project_settings.h"
#include "platform/data/scene_file.h"
#include "platform/navigation/navigation.h"
#include "platform/services/prefs.h"
#include "platform/ui/input.h"
#include "platform/ui/ui.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>

using namespace fps;
using fps::bench::QuietLog;
using fps::bench::RunningFrames;

// ---- level five on foot ---------------------------------------------------------------------------

namespace {

bool load_fifth_level_on_foot(Engine& engine) {
    apply_project_settings();
    std::ifstream in(std::string(FPS_SOURCE_DIR) + "/tests/fixtures/levels/fifth_level_on_foot.json");
    std::stringstream text;
    text << in.rdbuf();
    std::vector<std::string> problems;
    if (!load_scene_text(engine.scene(), text.str(), "levels/fifth_level_on_foot.json", problems))
        return false;
    engine.scene().system<Navigation>().build();
    return true;
}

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
    if (!load_fifth_level_on_foot(engine)) {
        state.SkipWithError("the level five fixture did not load");
        return;
    }
    engine.frame(1.0 / 60);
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
    int n = 0;
    for (auto _ : state) {
        run.frame([&] { engine.frame(0.02); });
        if (++n % 25 == 0) {
            state.PauseTiming();
            blood->color.a = 0;
            state.ResumeTiming();
        }
    }
    run.report(state);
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

// ---- level two's tank battle ------------------------------------------------------------------------

namespace {

// The battle fixture with the Abrams chosen, its navigation built and its first frame run.
bool load_tank_battle(Engine& engine) {
    apply_project_settings();
    for (const char* key : {"AbramsBF3", "Merkava", "T54", "T90"})
        Prefs::set_string(key, std::string(key) == "AbramsBF3" ? "On" : "Off");
    std::ifstream in(std::string(FPS_SOURCE_DIR) + "/tests/fixtures/levels/tank_battle.json");
    std::stringstream text;
    text << in.rdbuf();
    std::vector<std::string> problems;
    if (!load_scene_text(engine.scene(), text.str(), "levels/tank_battle.json", problems)) return false;
    engine.scene().system<Navigation>().build();
    engine.frame(1.0 / 60);
    return true;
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
    if (!load_tank_battle(engine)) {
        state.SkipWithError("the tank battle fixture did not load");
        return;
    }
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
    for (auto _ : state) {
        run.frame([&] { engine.frame(0.02); });
        state.PauseTiming();
        vitals->Tank_Health = 100;
        state.ResumeTiming();
    }
    run.report(state);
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
    if (!load_tank_battle(engine)) {
        state.SkipWithError("the tank battle fixture did not load");
        return;
    }
    Scene& scene = engine.scene();
    for (const char* o : {"EnemyTanks", "Infantry", "RocketSoldiers"})
        scene.find_by_path(o)->set_active(false);
    TankMachineGun* gun =
        scene.find_by_path("Tanks/AbramsBF3/Turret/Barrel/MachineGun")->get_component<TankMachineGun>();
    InputSource input;
    input.press_mouse_button(0);
    RunningFrames run;
    int n = 0;
    for (auto _ : state) {
        run.frame([&] { engine.frame(0.02); });
        if (++n % 10 == 0) {
            state.PauseTiming();
            gun->Gun_Heat = 0;
            state.ResumeTiming();
        }
    }
    run.report(state);
    state.counters["bullets_in_flight"] =
        static_cast<double>(scene.find_objects_of_type<TankMachineGunBullet>().size());
}
BENCHMARK(BM_TankMachineGunFiring)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
