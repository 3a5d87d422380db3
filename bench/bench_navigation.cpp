// Navigation costs on a 200 m x 200 m floor with 100 box obstacles: building the mesh, path
// queries, and the frame cost of 200 agents walking at once; and a rebuild while a scene of
// 1,000 navigation-static colliders runs.

#include "bench_support.h"
#include "platform/core/core.h"
#include "platform/navigation/navigation.h"
#include "platform/physics/physics.h"
#include "support/triangle_soup.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <random>

using namespace fps;
using fps::bench::QuietLog;

namespace {

using Soup = fps::test::TriangleSoup;

constexpr float kHalf = 100.0f;

// The floor as a grid of 10 m quads (as a terrain would come in) and 100 boxes of 1-6 m.
const Soup& level() {
    static const Soup soup = [] {
        Soup s;
        for (float x = -kHalf; x < kHalf; x += 10)
            for (float z = -kHalf; z < kHalf; z += 10) s.floor(x, x + 10, z, z + 10);
        std::mt19937 rng(7);
        std::uniform_real_distribution<float> where(-kHalf + 8, kHalf - 8), size(1, 6);
        for (int i = 0; i < 100; ++i) {
            const float x = where(rng), z = where(rng), w = size(rng), d = size(rng);
            s.box({x - w / 2, 0, z - d / 2}, {x + w / 2, 3, z + d / 2});
        }
        return s;
    }();
    return soup;
}

// Random points on the mesh, the same in every run.
std::vector<Vec3> mesh_points(Navigation& nav, int n, unsigned seed) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> where(-kHalf + 1, kHalf - 1);
    std::vector<Vec3> out;
    while (static_cast<int>(out.size()) < n) {
        Vec3 p;
        if (nav.nearest_point({where(rng), 0, where(rng)}, 1.0f, p)) out.push_back(p);
    }
    return out;
}

// A fresh build, as at the first load of a scene.
void BM_NavMeshBuild(benchmark::State& state) {
    QuietLog quiet;
    NavAgentSettings settings;
    std::string error;
    int skipped = 0;
    std::unique_ptr<NavMeshData> mesh;
    for (auto _ : state) {
        mesh = NavMeshData::build(level().verts, level().tris, settings, error, skipped);
        benchmark::DoNotOptimize(mesh.get());
    }
    state.counters["polygons"] = mesh ? mesh->stats().polygons : 0;
    state.counters["tiles"] = mesh ? mesh->stats().tiles : 0;
}
BENCHMARK(BM_NavMeshBuild)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same scene loaded again: the mesh built before is reused.
void BM_NavMeshReload(benchmark::State& state) {
    QuietLog quiet;
    Engine engine;
    Navigation& nav = engine.scene().system<Navigation>();
    for (auto _ : state) benchmark::DoNotOptimize(nav.build_from_triangles(level().verts, level().tris));
}
BENCHMARK(BM_NavMeshReload)->Unit(benchmark::kMicrosecond);

// A run-time rebuild: a scene of 1,000 navigation-static colliders (the ground and 999 crates
// scattered over it) in which one crate is switched off and the last one back on, so each
// rebuild is of geometry not seen before, then the next navigation need builds the mesh again.
void BM_NavMeshRuntimeRebuild(benchmark::State& state) {
    QuietLog quiet;
    Engine engine;
    Scene& scene = engine.scene();
    scene.begin_batch();
    GameObject* ground = scene.create_object("Ground");
    ground->set_position({0, -0.5f, 0});
    ground->add_component<BoxCollider>()->set_size({2 * kHalf, 1, 2 * kHalf});
    ground->add_component<NavMeshStatic>();
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> where(-kHalf + 4, kHalf - 4), size(0.5f, 3);
    std::vector<GameObject*> crates;
    for (int i = 0; i < 999; ++i) {
        GameObject* o = scene.create_object(fmt::format("Crate{}", i));
        o->set_position({where(rng), 1, where(rng)});
        o->add_component<BoxCollider>()->set_size({size(rng), 2, size(rng)});
        o->add_component<NavMeshStatic>();
        crates.push_back(o);
    }
    scene.end_batch();
    Navigation& nav = scene.system<Navigation>();
    nav.ensure_built();
    size_t i = 0;
    for (auto _ : state) {
        crates[i % crates.size()]->set_active(false);
        if (i > 0) crates[(i - 1) % crates.size()]->set_active(true);
        ++i;
        nav.ensure_built();
        benchmark::DoNotOptimize(nav.mesh());
    }
    state.counters["polygons"] = nav.mesh() ? nav.mesh()->stats().polygons : 0;
    state.counters["colliders"] = 1000;
}
BENCHMARK(BM_NavMeshRuntimeRebuild)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PathQuery(benchmark::State& state) {
    QuietLog quiet;
    Engine engine;
    Navigation& nav = engine.scene().system<Navigation>();
    nav.build_from_triangles(level().verts, level().tris);
    const auto from = mesh_points(nav, 1024, 1), to = mesh_points(nav, 1024, 2);
    std::vector<Vec3> corners;
    size_t i = 0, complete = 0, points = 0;
    for (auto _ : state) {
        const size_t k = i++ & 1023;
        if (nav.find_path(from[k], to[k], corners) == NavPathStatus::Complete) ++complete;
        points += corners.size();
        benchmark::DoNotOptimize(corners.data());
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
    state.counters["complete"] = static_cast<double>(complete) / static_cast<double>(state.iterations());
    state.counters["corners"] = static_cast<double>(points) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_PathQuery)->Unit(benchmark::kMicrosecond);

// One frame step of the agents (frame step 8 alone), and a whole engine frame, with 200 agents
// walking across the level; an agent that arrives is sent on to its next point, which adds a
// path query to that frame as it would in the game.
void agents_moving(benchmark::State& state, bool whole_frame) {
    QuietLog quiet;
    Engine engine;
    Scene& scene = engine.scene();
    Navigation& nav = scene.system<Navigation>();
    nav.build_from_triangles(level().verts, level().tris);
    const int n = static_cast<int>(state.range(0));
    const auto starts = mesh_points(nav, n, 3), goals = mesh_points(nav, 4096, 4);
    std::vector<NavMeshAgent*> agents;
    scene.begin_batch();
    for (int i = 0; i < n; ++i) {
        GameObject* o = scene.create_object(fmt::format("Agent{}", i));
        o->set_position(starts[static_cast<size_t>(i)]);
        agents.push_back(o->add_component<NavMeshAgent>());
    }
    scene.end_batch();
    size_t next_goal = 0;
    for (auto* a : agents) a->set_destination(goals[next_goal++ & 4095]);
    engine.frame(1.0 / 60);
    int64_t retargets = 0;
    for (auto _ : state) {
        if (whole_frame)
            engine.frame(1.0 / 60);
        else
            nav.advance(1.0f / 60.0f, 1.0f / 60.0f);
        for (auto* a : agents)
            if (a->has_arrived()) {
                a->set_destination(goals[next_goal++ & 4095]);
                ++retargets;
            }
    }
    int moving = 0;
    for (auto* a : agents) moving += glm::length(a->velocity()) > 0 ? 1 : 0;
    state.counters["moving_at_end"] = moving;
    state.counters["retargets_per_frame"] =
        static_cast<double>(retargets) / static_cast<double>(state.iterations());
}

void BM_AgentsStep(benchmark::State& state) {
    agents_moving(state, false);
}
BENCHMARK(BM_AgentsStep)->Arg(200)->Unit(benchmark::kMicrosecond);

void BM_AgentsFrame(benchmark::State& state) {
    agents_moving(state, true);
}
BENCHMARK(BM_AgentsFrame)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
