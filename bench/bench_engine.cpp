// Engine core costs: idle frames, per-frame calls, tag lookups, copies, routine resumption,
// destruction and teardown.

#include "bench_support.h"
#include "platform/core/core.h"

#include <benchmark/benchmark.h>

using namespace fps;
using fps::bench::QuietLog;

namespace {

// Times the engine core with components that do as little as possible, so that the figures show
// the engine's own work. Each benchmark fills a fresh scene before its loop, and those that time
// whole frames run one frame first, which keeps first-frame work out of the result. Object counts
// come from the benchmark argument, except for the copy benchmark, whose template is fixed at 50
// objects.
class Idle : public Component {};

class EmptyUpdate : public Component {
public:
    // A compiler barrier only, so the frame's cost is that of making the call.
    void update() override { benchmark::ClobberMemory(); }
};

class Sleeper : public Component {
public:
    // Never finishes, so every routine started is still waiting in each timed frame.
    Routine Nap() {
        for (;;) co_await next_frame();
    }
};

template <typename C>
void fill(Scene& scene, int n) {
    scene.begin_batch();
    for (int i = 0; i < n; ++i) scene.create_object("O" + std::to_string(i))->add_component<C>();
    scene.end_batch();
}

void BM_FrameIdleObjects(benchmark::State& state) {
    QuietLog quiet;
    Engine engine;
    fill<Idle>(engine.scene(), static_cast<int>(state.range(0)));
    engine.frame(1.0 / 60);
    for (auto _ : state) engine.frame(1.0 / 60);
}
BENCHMARK(BM_FrameIdleObjects)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_FrameEmptyUpdates(benchmark::State& state) {
    QuietLog quiet;
    Engine engine;
    fill<EmptyUpdate>(engine.scene(), static_cast<int>(state.range(0)));
    engine.frame(1.0 / 60);
    for (auto _ : state) engine.frame(1.0 / 60);
}
BENCHMARK(BM_FrameEmptyUpdates)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_FindWithTag(benchmark::State& state) {
    QuietLog quiet;
    Engine engine;
    Scene& scene = engine.scene();
    const int n = static_cast<int>(state.range(0));
    // Spreads the objects over 50 other tags; with n = 100,000 each has 2,000. The one object
    // sought is created last.
    for (int i = 0; i < n; ++i) scene.create_object("O")->set_tag("Tag" + std::to_string(i % 50));
    scene.create_object("Player")->set_tag("Player");
    for (auto _ : state) benchmark::DoNotOptimize(scene.find_with_tag("Player"));
}
BENCHMARK(BM_FindWithTag)->Arg(100)->Arg(100000);

void BM_Instantiate50(benchmark::State& state) {
    QuietLog quiet;
    Engine engine;
    Scene& scene = engine.scene();
    GameObject* root = scene.create_object("Template");
    root->set_active(false);
    GameObject* parent = root;
    for (int i = 1; i < 50; ++i) {
        // Starts a new chain under the root at every fifth part: Part1 to Part4 form the first
        // chain, Part5 to Part9 the next. With the root that makes 50 objects, nested at most five
        // deep below it.
        GameObject* o = scene.create_object("Part" + std::to_string(i), i % 5 == 0 ? root : parent);
        o->add_component<Idle>();
        parent = o;
    }
    std::vector<GameObject*> copies;
    for (auto _ : state) {
        copies.push_back(scene.instantiate(root));
        // Clears the copies untimed at 256, which holds the scene to about 12,800 copied objects
        // however many iterations run.
        if (copies.size() == 256) {
            state.PauseTiming();
            for (auto* c : copies) scene.destroy(c);
            engine.frame(0);  // the destructions take effect at the end of a frame
            copies.clear();
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_Instantiate50)->Unit(benchmark::kMicrosecond);

void BM_ResumeRoutines(benchmark::State& state) {
    QuietLog quiet;
    Engine engine;
    Scene& scene = engine.scene();
    const int n = static_cast<int>(state.range(0));
    GameObject* o = scene.create_object("Sleepers");
    auto* s = o->add_component<Sleeper>();
    for (int i = 0; i < n; ++i) s->start_routine(s->Nap());
    engine.frame(1.0 / 60);
    for (auto _ : state) engine.frame(1.0 / 60);  // every routine resumes once per frame
    // Reports the rate per routine resumed, not per frame.
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_ResumeRoutines)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Scene sizes for the destruction benchmarks. The work per object is the same at every size (the
// same instructions per object); the time per object rises between 20,000 and 100,000 and far more
// slowly beyond, as the objects (about 450 bytes each with their component) outgrow the
// processor's last cache and the allocator's free lists spread over memory that is no longer in it.
void destruction_sizes(benchmark::internal::Benchmark* b) {
    for (int n : {10000, 20000, 50000, 100000, 200000, 400000}) b->Arg(n);
}

// Destroying `n` started root objects (one component each, all of the default tag) at once: the
// calls and the end of the frame that carries them out. Per object the cost should not grow with `n`.
void BM_DestroyObjects(benchmark::State& state) {
    QuietLog quiet;
    Engine engine;
    const int n = static_cast<int>(state.range(0));
    std::vector<GameObject*> objs;
    for (auto _ : state) {
        state.PauseTiming();
        Scene& scene = engine.scene();
        objs.clear();
        scene.begin_batch();
        for (int i = 0; i < n; ++i) {
            objs.push_back(scene.create_object("O"));
            objs.back()->add_component<Idle>();
        }
        scene.end_batch();
        engine.frame(0);  // started
        state.ResumeTiming();
        for (GameObject* o : objs) scene.destroy(o);
        engine.frame(0);
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_DestroyObjects)->Apply(destruction_sizes)->Unit(benchmark::kMillisecond);

// Tearing down a scene of `n` started root objects (one component each), as a scene swap does.
void BM_TeardownScene(benchmark::State& state) {
    QuietLog quiet;
    Engine engine;
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        Scene& scene = engine.set_scene(std::make_unique<Scene>("Crowd"));
        fill<Idle>(scene, n);
        engine.frame(0);  // started
        state.ResumeTiming();
        engine.set_scene(nullptr);
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_TeardownScene)->Apply(destruction_sizes)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
