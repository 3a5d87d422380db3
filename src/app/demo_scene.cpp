/*
 * Builds a scene in which a spawner copies a crate template on a timer and each copy destroys
 * itself after its Lifetime. Both components count into the one demo_stats() object, which
 * build_demo_scene resets first.
 */
#include "app/demo_scene.h"

namespace fps {

DemoStats& demo_stats() {
    static DemoStats s;
    return s;
}

namespace {

class DemoCrate : public Component {
public:
    float Lifetime = 2.0f;
    static void reflect(TypeBuilder<DemoCrate>& t) { t.field("Lifetime", &DemoCrate::Lifetime); }
    void start() override { destroy(&game_object(), Lifetime); }
    void on_destroy() override { ++demo_stats().destroyed; }
};
FPS_REGISTER_COMPONENT(DemoCrate)

class DemoSpawner : public Component {
public:
    Ref<GameObject> Template;
    float Interval = 1.0f;
    static void reflect(TypeBuilder<DemoSpawner>& t) {
        t.field("Template", &DemoSpawner::Template);
        t.field("Interval", &DemoSpawner::Interval);
        t.method("Census", &DemoSpawner::Census);
        t.routine("SpawnLoop", &DemoSpawner::SpawnLoop);
    }
    void start() override {
        start_routine("SpawnLoop", Interval);
        // Runs at 0.5, 1.5 and 2.5 s, halfway between the spawns at 1, 2 and 3 s, so a count does
        // not hinge on the order within a frame.
        invoke_repeating("Census", 0.5f, 1.0f);
    }
    Routine SpawnLoop(float interval) {
        for (;;) {
            co_await wait_seconds(interval);
            GameObject* copy = instantiate(Template.get(), Vec3(Random::range(-5.0f, 5.0f), 0, 0), quat_identity());
            if (copy) {
                // The template is inactive, so its copy has to be switched on before DemoCrate's
                // start can set its lifetime running.
                copy->set_active(true);
                ++demo_stats().spawned;
            }
        }
    }
    void Census() {
        ++demo_stats().census_calls;
        log_info("[{:6.2f}s] crates alive: {}", Time::time(), find_all_with_tag("Crate").size());
    }
};
FPS_REGISTER_COMPONENT(DemoSpawner)

}  // namespace

void build_demo_scene(Scene& scene) {
    demo_stats() = {};
    scene.begin_batch();
    GameObject* crate = scene.create_object("Crate");
    crate->set_tag("Crate");
    crate->add_component<DemoCrate>();
    // Kept inactive so that the template does not start and destroy itself.
    crate->set_active(false);
    GameObject* spawner = scene.create_object("Spawner");
    spawner->add_component<DemoSpawner>()->Template = crate;
    scene.end_batch();
}

}  // namespace fps
