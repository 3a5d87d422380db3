// The story levels' directors.

#include "bench_support.h"
#include "levels/one_three/first_level_new_friend_nav.h"
#include "platform/core/core.h"
#include "platform/data/project_settings.h"
#include "platform/data/scene_file.h"
#include "platform/navigation/navigation.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using namespace fps;
using fps::bench::QuietLog;

// ---- level one: the ally -------------------------------------------------------------------------
//
// The ally's own work on the generated route of all 56 stations (the smoke test's): its fixed step
// (the music fades, then the station pass over the whole table) and one refresh of its 58
// distances with the indicator rule and the airplane guard check. Argument 0: the ally on its way
// between waypoints (one move station holds); 1: the ally halted at the pair of station 10 with
// both soldiers alive (the pair's tests and the guide text's run every step).

namespace {

FirstLevelNewFriendNav* load_ally_route(Engine& engine, bool at_pair) {
    apply_project_settings();
    std::ifstream in(std::string(FPS_SOURCE_DIR) + "/tests/fixtures/levels/ally_smoke_route.json");
    std::stringstream text;
    text << in.rdbuf();
    std::vector<std::string> problems;
    if (!load_scene_text(engine.scene(), text.str(), "levels/ally_smoke_route.json", problems))
        return nullptr;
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

// ---- end of level one ------------------------------------------------------------------------------

BENCHMARK_MAIN();
