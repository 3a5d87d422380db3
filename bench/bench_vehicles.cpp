// The tank's frame cost: the tank of prefabs/tank.json driving in circles on a range with 100
// crates, its orbit camera turning, the turret following the screen centre and one shell of its
// cannon in flight; the same tank parked (turret, orbit and shell as before); and the range
// standing empty.

#include "bench_support.h"
#include "platform/core/core.h"
#include "platform/data/project_settings.h"
#include "platform/data/scene_file.h"
#include "platform/packages/tank_package.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "platform/ui/input.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <cmath>

using namespace fps;
using fps::bench::QuietLog;

namespace {

struct Range {
    QuietLog quiet;
    Engine engine;
    InputSource input;
    GameObject* tank = nullptr;
    TankGunController* gun = nullptr;
    Ref<GameObject> shell;

    // 0: no tank, 1: the tank driving, 2: the tank parked.
    explicit Range(int with_tank) {
        apply_project_settings();
        Scene& scene = engine.scene();
        scene.begin_batch();
        GameObject* ground = scene.create_object("Ground");
        ground->set_position({0, -0.5f, 0});
        ground->add_component<BoxCollider>()->set_size({400, 1, 400});
        for (int i = 0; i < 100; ++i) {
            GameObject* crate = scene.create_object(fmt::format("Crate{}", i));
            const float a = static_cast<float>(i) * 0.0628f;
            const float r = 70.0f + static_cast<float>(i % 7) * 10.0f;
            crate->set_position({r * std::sin(a), 1, r * std::cos(a)});
            crate->add_component<BoxCollider>()->set_size({2, 2, 2});
        }
        scene.end_batch();
        if (!with_tank) return;
        std::vector<std::string> problems;
        tank = instantiate_prefab(scene, "prefabs/tank.json", nullptr, problems);
        if (!tank || !problems.empty()) throw std::runtime_error("prefabs/tank.json did not load");
        gun = tank->get_component<TankGunController>();
        gun->reload_time = 0;
        GameObject* cam = scene.create_object("MainCamera");
        cam->set_tag("MainCamera");
        cam->add_component<Camera>();
        auto* orbit = cam->add_component<TankOrbitCamera>();
        orbit->current_tank = tank;
        orbit->horizontal_orbit_speed = 1.5f;
        orbit->vertical_orbit_speed = 1.5f;
        // Looking up: the shells fly their whole lifetime.
        input.add_axis_delta("Mouse Y", 100);
        if (with_tank == 1) {
            input.set_axis("Vertical", 1);
            input.set_axis("Horizontal", 0.5f);
        }
        for (int i = 0; i < 120; ++i) frame();
    }

    void frame() {
        if (tank) {
            input.add_axis_delta("Mouse X", 0.5f);
            // The next shell as soon as the last one is gone: one in flight.
            if (!shell.get()) shell = gun->fire();
        }
        engine.frame(1.0 / 60);
    }
};

void BM_TankFrame(benchmark::State& state) {
    Range range(static_cast<int>(state.range(0)));
    int64_t with_shell = 0;
    for (auto _ : state) {
        range.frame();
        if (range.shell.get()) ++with_shell;
    }
    state.counters["shell_in_flight"] =
        static_cast<double>(with_shell) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_TankFrame)->ArgName("tank")->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
