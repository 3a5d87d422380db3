// Physics query costs on a field of 1,000 static colliders: our raycast against a bare Bullet
// rayTest over the same world, sphere overlaps of radius 10, and the frame cost of a world that
// has nothing to do; and the step of a crowd of kinematic characters as it grows.

#include "bench_support.h"
#include "platform/core/core.h"
#include "platform/physics/physics.h"
#include "platform/physics/physics_internal.h"

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

using namespace fps;
using fps::bench::QuietLog;

namespace {

// A small fixed generator so every run sees the same field and the same rays.
struct Lcg {
    // The whole state of the generator: a new Lcg always starts from this value, so a field
    // depends on the order and number of draws. One more draw early on shifts every later shape
    // and ray.
    uint64_t s = 0x9E3779B97F4A7C15ull;
    float next() {
        // Unsigned arithmetic wraps at 64 bits, which is the modulus this generator relies on; a
        // signed type would overflow instead.
        s = s * 6364136223846793005ull + 1442695040888963407ull;
        // Takes the top 24 bits and divides by 2^24. A float holds 24-bit integers exactly, so the
        // result stays in [0, 1) and cannot round up to 1.
        return static_cast<float>((s >> 40) & 0xFFFFFF) / static_cast<float>(0x1000000);
    }
    float range(float a, float b) { return a + (b - a) * next(); }
};

struct Ray {
    Vec3 origin;
    // Unit length, so that origin + dir * kRayLength ends exactly kRayLength away.
    Vec3 dir;
};

constexpr float kRayLength = 100;

// 1,000 boxes, spheres and capsules over a 200 m x 200 m field, with a ground box under them.
struct Field {
    // Declared before the engine, so the log is already quiet while the engine is built and stays
    // quiet until it is destroyed.
    QuietLog quiet;
    Engine engine;
    std::vector<Ray> rays;
    Field() {
        Scene& scene = engine.scene();
        Lcg rng;
        scene.begin_batch();
        GameObject* ground = scene.create_object("Ground");
        ground->set_position(Vec3(0, -0.5f, 0));
        // The top of the ground lies at y = 0 (-0.5 plus half of 1) and reaches 10 m past the
        // field on each side. Shape centres start at y = 0, so some shapes are partly sunk in it.
        ground->add_component<BoxCollider>()->set_size(Vec3(220, 1, 220));
        for (int i = 0; i < 999; ++i) {
            GameObject* o = scene.create_object(fmt::format("C{}", i));
            o->set_position(Vec3(rng.range(-100, 100), rng.range(0, 6), rng.range(-100, 100)));
            o->set_euler_angles(Vec3(0, rng.range(0, 360), 0));
            // 999 objects give 333 of each shape: C0 is a box, C1 a sphere, C2 a capsule, and so
            // on.
            switch (i % 3) {
                case 0:
                    o->add_component<BoxCollider>()->set_size(
                        Vec3(rng.range(0.5f, 4), rng.range(0.5f, 4), rng.range(0.5f, 4)));
                    break;
                case 1:
                    o->add_component<SphereCollider>()->set_radius(rng.range(0.3f, 2));
                    break;
                case 2: {
                    auto* c = o->add_component<CapsuleCollider>();
                    c->set_radius(rng.range(0.3f, 1));
                    c->set_height(rng.range(1, 4));
                    break;
                }
            }
        }
        scene.end_batch();
        // A scene that has been running for a second, as queries usually meet it.
        for (int i = 0; i < 50; ++i) engine.frame(0.02);
        // 4096 is a power of two because the loops below wrap their index with & 4095: query 4096
        // uses ray 0 again. Change the count and the masks together.
        for (int i = 0; i < 4096; ++i) {
            Vec3 o(rng.range(-100, 100), rng.range(0.5f, 3), rng.range(-100, 100));
            float yaw = rng.range(0, 6.2831853f);
            // Nearly level rays, tilted from slightly down to slightly up, so that some meet
            // shapes or the ground and others run out their length.
            Vec3 d(std::cos(yaw), rng.range(-0.1f, 0.05f), std::sin(yaw));
            rays.push_back({o, glm::normalize(d)});
        }
        // The bare Bullet loops call rayTest directly and sync nothing themselves, so the collider
        // state is brought up to date here, before anything is timed.
        physics_detail::WorldImpl::of(world()).sync(false);
    }
    PhysicsWorld& world() { return engine.scene().system<PhysicsWorld>(); }
};

// Built at the first call and kept until the program ends. Callers fetch it before their timed
// loop, so the set-up is not measured, and a benchmark run again with more iterations finds the
// same field.
Field& field() {
    static Field f;
    return f;
}

void BM_Raycast(benchmark::State& state) {
    Field& f = field();
    PhysicsWorld& w = f.world();
    size_t i = 0, hits = 0;
    for (auto _ : state) {
        const Ray& r = f.rays[i++ & 4095];
        auto hit = w.raycast(r.origin, r.dir, kRayLength);
        hits += hit.has_value();
        benchmark::DoNotOptimize(hit);
    }
    state.counters["rays_per_s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    // Comparable with the same counter of the bare Bullet loop, since both walk the same rays in
    // the same order; a clear gap would mean the two are not doing the same work.
    state.counters["hit_ratio"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_Raycast);

void BM_BareBulletRayTest(benchmark::State& state) {
    Field& f = field();
    btDiscreteDynamicsWorld& bw = physics_detail::WorldImpl::of(f.world()).world;
    size_t i = 0, hits = 0;
    for (auto _ : state) {
        const Ray& r = f.rays[i++ & 4095];
        btVector3 from(r.origin.x, r.origin.y, r.origin.z);
        Vec3 e = r.origin + r.dir * kRayLength;
        btVector3 to(e.x, e.y, e.z);
        // A new callback for each ray: it keeps the closest hit fraction found so far, and a
        // reused one would cut the next ray short at the previous hit.
        btCollisionWorld::ClosestRayResultCallback cb(from, to);
        bw.rayTest(from, to, cb);
        hits += cb.hasHit();
        benchmark::DoNotOptimize(cb.m_closestHitFraction);
    }
    state.counters["rays_per_s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["hit_ratio"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_BareBulletRayTest);

// Both loops in one measurement, so the overhead figure does not depend on run-to-run drift.
void BM_RaycastOverheadOverBullet(benchmark::State& state) {
    Field& f = field();
    PhysicsWorld& w = f.world();
    btDiscreteDynamicsWorld& bw = physics_detail::WorldImpl::of(w).world;
    using Clock = std::chrono::steady_clock;
    // Seconds summed over all iterations, kept apart for the two loops.
    double ours = 0, bare = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        for (const Ray& r : f.rays) benchmark::DoNotOptimize(w.raycast(r.origin, r.dir, kRayLength));
        auto t1 = Clock::now();
        for (const Ray& r : f.rays) {
            btVector3 from(r.origin.x, r.origin.y, r.origin.z);
            Vec3 e = r.origin + r.dir * kRayLength;
            btVector3 to(e.x, e.y, e.z);
            btCollisionWorld::ClosestRayResultCallback cb(from, to);
            bw.rayTest(from, to, cb);
            benchmark::DoNotOptimize(cb.m_closestHitFraction);
        }
        auto t2 = Clock::now();
        ours += std::chrono::duration<double>(t1 - t0).count();
        bare += std::chrono::duration<double>(t2 - t1).count();
    }
    // Relative to Bullet's time: 1.2 s against 1.0 s gives 20, and a negative figure means our
    // loop was the faster one.
    state.counters["overhead_percent"] = 100.0 * (ours - bare) / bare;
    // Divided by the loop's own time, because the benchmark's elapsed time covers both loops.
    state.counters["ours_rays_per_s"] = static_cast<double>(state.iterations() * f.rays.size()) / ours;
    state.counters["bare_rays_per_s"] = static_cast<double>(state.iterations() * f.rays.size()) / bare;
}
BENCHMARK(BM_RaycastOverheadOverBullet)->Unit(benchmark::kMillisecond);

void BM_SphereOverlapRadius10(benchmark::State& state) {
    Field& f = field();
    PhysicsWorld& w = f.world();
    size_t i = 0, found = 0;
    for (auto _ : state) {
        const Ray& r = f.rays[i++ & 4095];
        // Only the ray's origin is used. Origins lie 0.5 to 3 m above the ground's top, so the
        // ground is within the radius of each sphere.
        auto cs = w.sphere_overlap(r.origin, 10);
        found += cs.size();
        benchmark::DoNotOptimize(cs);
    }
    state.counters["overlaps_per_s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["colliders_each"] = static_cast<double>(found) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_SphereOverlapRadius10);

// A query right after one collider moved re-syncs that collider only, not the other 999.
void BM_RaycastAfterAMove(benchmark::State& state) {
    Field& f = field();
    PhysicsWorld& w = f.world();
    // Looked up once, outside the loop, so the search by name is not timed. C1 is one of the
    // spheres.
    GameObject* mover = f.engine.scene().find("C1");
    size_t i = 0;
    for (auto _ : state) {
        // Down 1 mm on even iterations and up 1 mm on odd ones: the collider really moves each
        // time, yet does not drift away from its place in the shared field.
        mover->set_position(mover->position() + Vec3(0, (i & 1) ? 0.001f : -0.001f, 0));
        const Ray& r = f.rays[i++ & 4095];
        benchmark::DoNotOptimize(w.raycast(r.origin, r.dir, kRayLength));
    }
}
BENCHMARK(BM_RaycastAfterAMove)->Unit(benchmark::kMicrosecond);

// Fifty dynamic bodies falling and settling among the field, one step each iteration.
void BM_StepWithFiftyBodies(benchmark::State& state) {
    // An engine of its own, so the falling bodies leave the shared field alone and each run starts
    // with the drop.
    QuietLog quiet;
    Engine engine;
    // Equal to the frame time passed below, which is what makes one frame one fixed step.
    engine.set_fixed_delta_time(0.02f);
    Scene& scene = engine.scene();
    GameObject* ground = scene.create_object("Ground");
    ground->set_position(Vec3(0, -0.5f, 0));
    ground->add_component<BoxCollider>()->set_size(Vec3(100, 1, 100));
    for (int i = 0; i < 50; ++i) {
        GameObject* o = scene.create_object(fmt::format("B{}", i));
        // Ten columns and five rows; i / 10 is meant as integer division. Body 23 starts at x = 3
        // * 1.5 - 7 = -2.5 and y = 1 + 2 * 1.2 = 3.4.
        o->set_position(Vec3((i % 10) * 1.5f - 7, 1 + (i / 10) * 1.2f, 0));
        o->add_component<BoxCollider>();
        o->add_component<Rigidbody>();
    }
    for (auto _ : state) engine.frame(0.02);
}
BENCHMARK(BM_StepWithFiftyBodies)->Unit(benchmark::kMicrosecond);

// A crowd of animated characters pressed together: each a root walking a circle with five
// kinematic body parts whose limbs swing, 0.7 m from its neighbours so that their parts overlap,
// among a few resting boxes and a trigger zone. One fixed step each iteration; "per_character"
// should stay flat as the crowd grows.
void BM_KinematicCrowdStep(benchmark::State& state) {
    QuietLog quiet;
    Engine engine;
    engine.set_fixed_delta_time(0.02f);
    Scene& scene = engine.scene();
    const int n = static_cast<int>(state.range(0));
    GameObject* ground = scene.create_object("Ground");
    ground->set_position(Vec3(0, -0.5f, 0));
    ground->add_component<BoxCollider>()->set_size(Vec3(100, 1, 100));
    GameObject* zone = scene.create_object("Zone");
    zone->set_position(Vec3(0, 1, 0));
    auto* trigger = zone->add_component<BoxCollider>();
    // Covers x and z from -2 to 2, the corner where the grid of walkers begins, so a larger crowd
    // does not start with more walkers inside it.
    trigger->set_size(Vec3(4, 2, 4));
    trigger->set_is_trigger(true);
    for (int i = 0; i < 8; ++i) {
        GameObject* o = scene.create_object(fmt::format("Box{}", i));
        o->set_position(Vec3(static_cast<float>(i) * 2 - 8, 0.5f, -12));
        o->add_component<BoxCollider>();
        o->add_component<Rigidbody>();
    }
    // The smallest square grid that holds n: 50 walkers give 8 to a row, and walker 17 stands at
    // column 1, row 2, or (0.7, 0, 1.4).
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n))));
    std::vector<GameObject*> roots;
    std::vector<GameObject*> limbs;
    for (int i = 0; i < n; ++i) {
        GameObject* root = scene.create_object(fmt::format("Walker{}", i));
        root->set_position(Vec3(static_cast<float>(i % side) * 0.7f, 0, static_cast<float>(i / side) * 0.7f));
        roots.push_back(root);
        // Offsets from the root. The side parts reach 0.25 + 0.125 = 0.375 m outwards, so those of
        // two neighbours 0.7 m apart overlap by 0.05 m; wider spacing or thinner boxes would lose
        // that contact.
        const Vec3 parts[] = {
            {0, 1.5f, 0}, {0, 1.0f, 0}, {0.25f, 0.5f, 0}, {-0.25f, 0.5f, 0}, {0, 1.1f, 0.3f}};
        for (int k = 0; k < 5; ++k) {
            GameObject* part = scene.create_object(fmt::format("Part{}", k), root);
            part->set_local_position(parts[k]);
            if (k == 0)
                part->add_component<SphereCollider>()->set_radius(0.15f);
            else
                part->add_component<BoxCollider>()->set_size(Vec3(0.25f, 0.5f, 0.25f));
            // Kinematic bodies follow their transforms instead of being pushed apart, so the crowd
            // stays pressed together.
            part->add_component<Rigidbody>()->set_is_kinematic(true);
            if (k >= 2) limbs.push_back(part);
        }
    }
    // Lets the first contacts form before timing starts.
    for (int i = 0; i < 10; ++i) engine.frame(0.02);
    double t = 0;
    for (auto _ : state) {
        t += 0.02;
        for (size_t i = 0; i < roots.size(); ++i) {
            // The heading turns 0.5 rad/s while each step covers 0.03 m, or 1.5 m/s, which makes a
            // circle of radius 3 m. Each walker's heading is 0.01 rad ahead of the previous one's,
            // so the overlaps keep changing.
            const float a = static_cast<float>(t * 0.5) + static_cast<float>(i) * 0.01f;
            Vec3 p = roots[i]->position();
            roots[i]->set_position(p + Vec3(std::cos(a), 0, std::sin(a)) * 0.03f);
        }
        const float swing = static_cast<float>(std::sin(t * 6)) * 40;
        // Set on top of the root's move and before the frame, so the step finds a new pose for
        // each limb.
        for (GameObject* l : limbs) l->set_local_euler_angles(Vec3(swing, 0, 0));
        engine.frame(0.02);
    }
    // Seconds per character and step.
    state.counters["per_character"] =
        benchmark::Counter(n, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_KinematicCrowdStep)->Arg(50)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
