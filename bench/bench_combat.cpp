// The player rig's frame and the story soldiers' fixed step.
//
// The player rig's frame: the firing-range scene with the rig, its gun in hand held firing.
// Argument 6: all six guns present; 1: only the gun in hand; 0: no gun at all (the player, its
// character controller, the HUD and the loadout manager), so the difference is the gun's share.

#include "bench_support.h"
#include "combat/fps_character_controller.h"
#include "combat/shot_resolution.h"
#include "combat/soldier_parts.h"
#include "combat/view_cone_soldier.h"
#include "levels/one_three/first_level_new_enemy_bullet.h"
#include "platform/core/core.h"
#include "platform/data/project_settings.h"
#include "platform/data/scene_file.h"
#include "platform/physics/physics.h"
#include "platform/services/prefs.h"
#include "platform/ui/input.h"
#include "progress/end_lose_menu.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

using namespace fps;
using fps::bench::QuietLog;
using fps::bench::RunningFrames;

namespace {

bool load_range(Engine& engine) {
    apply_project_settings();
    Prefs::set_float("FPSSensitivityValue", 2);
    Prefs::set_string("Rifle1Equip", "On");
    Prefs::set_string("Pistol1Equip", "On");
    std::ifstream in(std::string(FPS_SOURCE_DIR) + "/tests/fixtures/combat/rig_range.json");
    std::stringstream text;
    text << in.rdbuf();
    std::vector<std::string> problems;
    return load_scene_text(engine.scene(), text.str(), "combat/rig_range.json", problems);
}

void BM_PlayerRigFiringFrame(benchmark::State& state) {
    QuietLog quiet;
    bench::TempDataDir data("fps-bench-combat");
    Engine engine;
    if (!load_range(engine)) {
        state.SkipWithError("the firing range did not load");
        return;
    }
    engine.frame(1.0 / 60);
    FPSCharacterController* held = find_object_of_type<FPSCharacterController>();
    if (!held) {
        state.SkipWithError("no gun in hand");
        return;
    }
    const int keep = static_cast<int>(state.range(0));
    if (keep < 6)
        for (FPSCharacterController* g : engine.scene().find_objects_of_type<FPSCharacterController>(true))
            if (g != held || keep == 0) destroy(&g->game_object());
    InputSource input;
    input.press_mouse_button(0);
    engine.frame(1.0 / 60);
    engine.frame(1.0 / 60);
    RunningFrames run;
    const auto step = [&] { engine.frame(1.0 / 60); };
    if (keep == 0) {
        for (auto _ : state) run.frame(step);
        run.report(state);
        return;
    }
    int64_t shots = 0;
    for (auto _ : state) {
        // Keeps the magazine from running dry, so every frame is a firing frame.
        if (held->CurrentBulletsInMagazine < 2) {
            shots += held->MaxBulletsInMagazine - held->CurrentBulletsInMagazine;
            held->CurrentBulletsInMagazine = held->MaxBulletsInMagazine;
        }
        run.frame(step);
    }
    run.report(state);
    shots += held->MaxBulletsInMagazine - held->CurrentBulletsInMagazine;
    state.counters["guns"] =
        static_cast<double>(engine.scene().find_objects_of_type<FPSCharacterController>(true).size());
    state.counters["shots_per_frame"] = benchmark::Counter(static_cast<double>(shots) / state.iterations());
}
BENCHMARK(BM_PlayerRigFiringFrame)->Arg(0)->Arg(1)->Arg(6)->Unit(benchmark::kMicrosecond);

// Story soldiers patrolling and perceiving: the soldier range fixture with `n` more soldiers on a
// field north of it, each walking a two-point loop out of the player's sight, so every soldier
// runs its physics step, its perception every 0.2 s and its distances every 0.5 s. One frame of
// the fixed step's length is one fixed step; argument 0 is the fixture alone, and 200 shows how
// the cost grows with the crowd.
bool load_soldier_field(Engine& engine, int n) {
    apply_project_settings();
    Prefs::set_float("FPSSensitivityValue", 2);
    Prefs::set_string("Rifle1Equip", "On");
    std::ifstream in(std::string(FPS_SOURCE_DIR) + "/tests/fixtures/combat/soldier_range.json");
    std::stringstream text;
    text << in.rdbuf();
    std::vector<std::string> problems;
    if (!load_scene_text(engine.scene(), text.str(), "combat/soldier_range.json", problems)) return false;
    // Rows of ten, 6 m apart from z 60; the floor runs from z 50 to 10 m past the fifth row or the
    // last, whichever is farther.
    const int rows = std::max(5, (n + 9) / 10);
    const float floor_end = 60.0f + static_cast<float>(rows) * 6.0f + 10.0f;
    std::string objects = fmt::format(
        R"({{ "name": "Field", "components": [ {{ "type": "NavMeshStatic" }} ], "children": [
        {{ "name": "FieldFloor", "transform": {{ "position": [0, -0.5, {0}] }},
          "components": [ {{ "type": "BoxCollider", "fields": {{ "size": [80, 1, {1}] }} }} ] }} ] }})",
        (50.0f + floor_end) / 2, floor_end - 50.0f);
    for (int i = 0; i < n; ++i) {
        const float x = -30.0f + static_cast<float>(i % 10) * 6.5f;
        const float z = 60.0f + static_cast<float>(i / 10) * 6.0f;
        objects += fmt::format(
            R"(, {{ "name": "P{0}a", "transform": {{ "position": [{1}, 0, {2}] }} }},
                 {{ "name": "P{0}b", "transform": {{ "position": [{1}, 0, {3}] }} }},
                 {{ "prefab": "prefabs/soldier.json", "name": "Soldier{0}", "transform": {{ "position": [{1}, 0, {2}] }},
                   "overrides": {{ "": {{ "components": {{ "ThirdLevelEnemy": {{ "fields": {{ "Player": "PlayerRig/Player",
                     "T": ["P{0}a", "P{0}b", null, null], "WaitAtDestinationDuration": 0.5,
                     "TargetIndicatorArrowManager": "World", "ThirdLevelSceneManagerObj": "World/Director" }} }} }} }} }} }})",
            i, x, z, z + 4.5f);
    }
    return load_scene_text(engine.scene(), "{ \"objects\": [" + objects + "] }", "soldier_field.json",
                           problems);
}

void BM_SoldiersPatrolling(benchmark::State& state) {
    QuietLog quiet;
    bench::TempDataDir data("fps-bench-combat");
    Engine engine;
    const int n = static_cast<int>(state.range(0));
    if (!load_soldier_field(engine, n)) {
        state.SkipWithError("the soldier field did not load");
        return;
    }
    const double dt = engine.fixed_delta_time();
    for (int i = 0; i < 120; ++i) engine.frame(dt);  // started, walking
    // The player is down once the lose page is open (time stops with it).
    EndLoseMenu* vitals = engine.scene().find_object_of_type<EndLoseMenu>();
    RunningFrames run([vitals] {
        GameObject* page = vitals ? vitals->LoseCanvas.get() : nullptr;
        return !page || !page->active_in_hierarchy();
    });
    for (auto _ : state) run.frame([&] { engine.frame(dt); });
    run.report(state);
    int walking = 0, alert = 0;
    for (ViewConeSoldier* s : engine.scene().find_objects_of_type<ViewConeSoldier>()) {
        walking += s->CanFollow && !s->Saw;
        alert += s->Saw;
    }
    state.counters["walking"] = walking;
    state.counters["alert"] = alert;
    state.counters["time_scale"] = Time::time_scale();
}
BENCHMARK(BM_SoldiersPatrolling)->Arg(0)->Arg(50)->Arg(200)->Unit(benchmark::kMicrosecond);

// The soldier field with `n` soldiers after 120 fixed steps of patrol; with `player_in_middle`
// the player then stands in the middle of the field, in sight of a good share of the crowd.
// False, with the benchmark skipped, when the field or its player is missing.
bool settle_soldier_field(benchmark::State& state, Engine& engine, int n, bool player_in_middle) {
    if (!load_soldier_field(engine, n)) {
        state.SkipWithError("the soldier field did not load");
        return false;
    }
    const double dt = engine.fixed_delta_time();
    for (int i = 0; i < 120; ++i) engine.frame(dt);
    if (!player_in_middle) return true;
    GameObject* player = engine.scene().find("PlayerRig/Player");
    if (!player) {
        state.SkipWithError("no player in the soldier range");
        return false;
    }
    const float rows = static_cast<float>(std::max(5, (n + 9) / 10));
    player->set_position(Vec3(0, player->position().y, 60.0f + rows * 3.0f));
    return true;
}

// One look-around of every soldier of the field (the perception pass the soldiers run every
// 0.2 s: the overlap spheres, the cone tests and the sight rays), the game standing still in
// between; `per_soldier` is the time of one soldier's pass. The second argument puts the player
// in the middle of the field, in sight of a good share of the crowd, so the passes cast their
// sight rays; with 0 he stays out of everyone's range, as in the patrol above.
void BM_SoldierLookAround(benchmark::State& state) {
    QuietLog quiet;
    bench::TempDataDir data("fps-bench-combat");
    Engine engine;
    if (!settle_soldier_field(state, engine, static_cast<int>(state.range(0)), state.range(1) != 0)) return;
    std::vector<ViewConeSoldier*> soldiers = engine.scene().find_objects_of_type<ViewConeSoldier>();
    for (auto _ : state)
        for (ViewConeSoldier* s : soldiers) s->FindVisibleTargets();
    int saw = 0;
    for (ViewConeSoldier* s : soldiers) saw += s->Saw;
    state.counters["soldiers"] = static_cast<double>(soldiers.size());
    state.counters["seeing_player"] = saw;
    state.counters["per_soldier"] =
        benchmark::Counter(static_cast<double>(soldiers.size()),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
// The sight ray alone: from every soldier's eye towards the player standing in the middle of the
// field, along the line from the soldier's feet and as far (the test every look-around makes for
// each object in its cone), blocked by walls only. `per_soldier` is one ray.
void BM_SoldierSightRay(benchmark::State& state) {
    QuietLog quiet;
    bench::TempDataDir data("fps-bench-combat");
    Engine engine;
    if (!settle_soldier_field(state, engine, static_cast<int>(state.range(0)), true)) return;
    GameObject* player = engine.scene().find("PlayerRig/Player");
    std::vector<ViewConeSoldier*> soldiers = engine.scene().find_objects_of_type<ViewConeSoldier>();
    int clear = 0;
    for (auto _ : state) {
        clear = 0;
        for (ViewConeSoldier* s : soldiers) {
            GameObject& self = s->game_object();
            const Vec3 eye = s->EnemyEye ? s->EnemyEye->position() : self.position();
            clear += soldier::unobstructed(self, eye, self.position(), player->position(),
                                           static_cast<uint32_t>(s->ObstacleMask));
        }
    }
    state.counters["clear"] = clear;
    state.counters["per_soldier"] =
        benchmark::Counter(static_cast<double>(soldiers.size()),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_SoldierSightRay)->Arg(50)->Arg(200)->Unit(benchmark::kMicrosecond);

BENCHMARK(BM_SoldierLookAround)
    ->Args({50, 0})
    ->Args({200, 0})
    ->Args({50, 1})
    ->Args({200, 1})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

// One shot of the player's gun resolved against a level-three soldier's head in the soldier
// range: the ray, the walk up from the head part to the soldier, the damage, the head-shot test
// and the hit marker lookup. The soldier's health is kept high so every shot finds it alive.
void BM_ResolveOneShot(benchmark::State& state) {
    QuietLog quiet;
    bench::TempDataDir data("fps-bench-combat");
    Engine engine;
    if (!load_soldier_field(engine, 0)) {
        state.SkipWithError("the soldier range did not load");
        return;
    }
    for (int i = 0; i < 10; ++i) engine.frame(engine.fixed_delta_time());
    GameObject* guard_obj = engine.scene().find("World/Soldiers/Guard");
    GameObject* head = engine.scene().find("World/Soldiers/Guard/Hips/Spine/mixamorig:Head");
    FPSCharacterController* gun = nullptr;
    for (FPSCharacterController* g : engine.scene().find_objects_of_type<FPSCharacterController>()) gun = g;
    if (!guard_obj || !head || !gun) {
        state.SkipWithError("the guard, its head or the gun is missing");
        return;
    }
    auto* guard = guard_obj->get_component<ViewConeSoldier>();
    guard_obj->get_component<CapsuleCollider>()->set_enabled(false);
    head->set_tag("Head");
    gun->Level_ThirdLevel = true;
    gun->maxDistanceToForcePlayAnimation = 1000;
    gun->SlowMotionChanceNumber = -1;
    gun->BulletDamage = 1;
    const Vec3 from(9, 1.6f, 8);
    const Vec3 dir = glm::normalize(head->position() - from);
    const ShotDraw draw = [] { return 50; };
    int hits = 0;
    for (auto _ : state) {
        guard->EnemyHealth = 1e9f;
        if (auto hit = Physics::raycast(from, dir)) {
            resolve_shot_hit(*gun, *hit, draw);
            hits += hit->game_object == head;
        }
    }
    state.counters["head_hits"] = benchmark::Counter(hits, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ResolveOneShot)->Unit(benchmark::kMicrosecond);

// One shot in the combat range on level three's soldier, 10 m away (a plain hit, no kill camera),
// split to show where the time goes. Argument 0: the ray and the resolution, as a shot runs;
// 1: the ray alone, with nothing changed between rays; 2: the resolution alone, on a hit found
// once. The soldier's health is kept high so every shot finds it alive.
void BM_ResolveOneShotInCombatRange(benchmark::State& state) {
    QuietLog quiet;
    bench::TempDataDir data("fps-bench-combat");
    Engine engine;
    apply_project_settings();
    Prefs::set_float("FPSSensitivityValue", 2);
    Prefs::set_string("Rifle1Equip", "On");
    std::ifstream in(std::string(FPS_SOURCE_DIR) + "/tests/fixtures/combat/combat_range.json");
    std::stringstream text;
    text << in.rdbuf();
    std::vector<std::string> problems;
    if (!load_scene_text(engine.scene(), text.str(), "combat/combat_range.json", problems) ||
        !problems.empty()) {
        state.SkipWithError("the combat range did not load");
        return;
    }
    if (GameObject* slow = engine.scene().find("SlowMotion")) slow->set_active(false);
    // The soldiers answer the shots by firing at the player, and four or five of their hits put
    // the player down: the lose page stops time, the hit effects' removals never come due and
    // every shot leaves its effects behind. Their bullets hit for nothing here (the hit amounts of
    // the bullet they fire), so that the range's clock keeps running as in play.
    for (ViewConeSoldier* s : engine.scene().find_objects_of_type<ViewConeSoldier>(true))
        if (GameObject* bullet = s->EnemyBullet.get())
            if (auto* hit = bullet->get_component<FirstLevelNewEnemyBullet>()) {
                hit->MinBloodScreenHitAmount = 0;
                hit->MaxBloodScreenHitAmount = 0;
            }
    for (int i = 0; i < 10; ++i) engine.frame(engine.fixed_delta_time());
    GameObject* soldier_obj = engine.scene().find("World/Soldiers/ThirdLevelSoldier");
    GameObject* hips = engine.scene().find("World/Soldiers/ThirdLevelSoldier/Hips");
    FPSCharacterController* gun = find_object_of_type<FPSCharacterController>();
    if (!soldier_obj || !hips || !gun) {
        state.SkipWithError("the soldier, its hips or the gun is missing");
        return;
    }
    auto* soldier = soldier_obj->get_component<ViewConeSoldier>();
    soldier_obj->get_component<CapsuleCollider>()->set_enabled(false);
    // The shot's distance is measured from the muzzle, 30 m away: keep the kill camera out.
    gun->maxDistanceToForcePlayAnimation = 1000;
    const Vec3 from = hips->position() - Vec3(0, 0, 10);
    const Vec3 dir = glm::normalize(hips->position() - from);
    const ShotDraw draw = [] { return 50; };
    const int mode = static_cast<int>(state.range(0));
    const std::optional<RaycastHit> once = Physics::raycast(from, dir);
    if (!once || once->game_object != hips) {
        state.SkipWithError("the ray does not meet the hips");
        return;
    }
    int64_t n = 0;
    for (auto _ : state) {
        // The hit effects are removed 2 s after they are made; as in play, let the frames that
        // remove them run now and then (untimed), so that no pile of pending removals builds up.
        if (mode != 1 && ++n % 64 == 0) {
            state.PauseTiming();
            const double before = engine.time();
            for (int i = 0; i < 7; ++i) engine.frame(1.0 / 3);
            const bool ran = engine.time() > before;
            state.ResumeTiming();
            if (!ran) {
                state.SkipWithError("the range's clock stopped: the hit effects are never removed");
                break;
            }
        }
        soldier->EnemyHealth = 1e9f;
        if (mode == 2) {
            resolve_shot_hit(*gun, *once, draw);
            continue;
        }
        std::optional<RaycastHit> hit = Physics::raycast(from, dir);
        benchmark::DoNotOptimize(hit);
        if (mode == 0 && hit) resolve_shot_hit(*gun, *hit, draw);
    }
}
BENCHMARK(BM_ResolveOneShotInCombatRange)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);
