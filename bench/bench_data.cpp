// Data-file and save-file costs: building a large scene from its file, and saving the
// preference store.
//
// Targets: a 2,000-object scene with 4,000 components loads in under 50 ms; a preference store of
// 1,000 keys saves in under 5 ms; nested prefab instances build in time linear in the objects
// built (111,111 objects within 20 times the time of 11,111; measured about 15).

#include "platform/core/core.h"
#include "platform/data/json.h"
#include "platform/data/scene_file.h"
#include "platform/data/scene_loader.h"
#include "platform/services/prefs.h"

#include <benchmark/benchmark.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>

namespace fps {
namespace {

// Measures four costs of stored data: building a scene from parsed JSON, loading it from disk, the
// loader's swap frame, and saving preferences. The two components at the top give the loader
// fields of many kinds to fill, such as numbers, text, vectors, a list and references. big_scene
// refers to them and their fields by text, so registration, reflect and the generated document
// have to agree. The same generated document feeds the three scene benchmarks, which check the
// object count outside the timed part. The benchmarks that need files write them to a temporary
// directory first and remove it at the end.
class BenchMover : public Component {
public:
    float Speed = 1;
    int Lane = 0;
    Vec3 Direction{0, 0, 1};
    std::string Label;
    Ref<GameObject> Target;
    // The strings are the keys big_scene writes under "fields", so renaming one here means
    // renaming it there too.
    static void reflect(TypeBuilder<BenchMover>& t) {
        t.field("Speed", &BenchMover::Speed)
            .field("Lane", &BenchMover::Lane)
            .field("Direction", &BenchMover::Direction)
            .field("Label", &BenchMover::Label)
            .field("Target", &BenchMover::Target);
    }
};
// Registered under the class name, which is the text big_scene gives as "type".
FPS_REGISTER_COMPONENT(BenchMover)

class BenchHealth : public Component {
public:
    float Health = 100;
    bool Alive = true;
    Color Tint{1, 1, 1, 1};
    // A reference to a component, where BenchMover::Target refers to an object; big_scene writes
    // it as "#BenchMover" and Target as a name path.
    Ref<BenchMover> Mover;
    std::vector<float> Thresholds;
    static void reflect(TypeBuilder<BenchHealth>& t) {
        t.field("Health", &BenchHealth::Health)
            .field("Alive", &BenchHealth::Alive)
            .field("Tint", &BenchHealth::Tint)
            .field("Mover", &BenchHealth::Mover)
            .field("Thresholds", &BenchHealth::Thresholds);
    }
};
FPS_REGISTER_COMPONENT(BenchHealth)

// 20 groups of 100 objects (2,000), two components each (4,000), with object and component
// references across the scene.
Json big_scene() {
    // Each group is one parent plus 99 units, so 20 * (1 + 99) gives the 2,000 objects that
    // check_scene expects. Changing either loop bound means changing the counts there and in
    // BM_SceneLoaderSwapFrame.
    Json objects = Json::array();
    for (int g = 0; g < 20; ++g) {
        Json children = Json::array();
        for (int u = 0; u < 99; ++u) {
            // Points each unit at one in the next group, and the last group wraps to the first.
            // Since 7 and 99 share no factor, the 99 units of a group get 99 different targets:
            // unit 15 of group 19 refers to "Group 0/Unit 6", as 105 % 99 is 6.
            std::string target =
                "Group " + std::to_string((g + 1) % 20) + "/Unit " + std::to_string((u * 7) % 99);
            children.push_back(Json{
                {"name", "Unit " + std::to_string(u)},
                {"tag", u % 10 == 0 ? "Enemy" : "Untagged"},
                {"transform", {{"position", {u * 1.5, 0.0, g * 2.0}}, {"rotation", {0.0, u * 3.0, 0.0}}}},
                {"components", Json::array({Json{{"type", "BenchMover"},
                                                 {"fields",
                                                  {{"Speed", 2.5 + u},
                                                   {"Lane", u % 4},
                                                   {"Direction", {1.0, 0.0, 0.0}},
                                                   {"Label", "unit " + std::to_string(u)},
                                                   {"Target", target}}}},
                                            Json{{"type", "BenchHealth"},
                                                 {"fields",
                                                  {{"Health", 80.0},
                                                   {"Tint", {1.0, 0.5, 0.5, 1.0}},
                                                   {"Mover", "#BenchMover"},
                                                   {"Thresholds", {25.0, 50.0, 75.0}}}}}})}});
        }
        // The parent carries the same two components as its units, which keeps the total at two
        // per object. The children are moved in, not copied, and the next pass starts a new array.
        objects.push_back(
            Json{{"name", "Group " + std::to_string(g)},
                 {"components",
                  Json::array({Json{{"type", "BenchMover"}, {"fields", {{"Target", "Group 0"}}}},
                               Json{{"type", "BenchHealth"}, {"fields", {{"Mover", "#BenchMover"}}}}})},
                 {"children", std::move(children)}});
    }
    return Json{{"objects", std::move(objects)}};
}

// Ends the benchmark with an error if the load reported a problem or the counts differ, so that a
// partly built scene never passes as a fast one. Only the first problem is shown; with wrong
// counts alone the message ends after the colon. Call it with the timer paused, as it walks all
// objects.
void check_scene(benchmark::State& state, const Scene& scene, const std::vector<std::string>& problems) {
    size_t comps = 0;
    for (const GameObject* o : scene.objects()) comps += o->components().size();
    if (!problems.empty() || scene.objects().size() != 2000 || comps != 4000)
        state.SkipWithError(
            ("the scene did not load as expected: " + (problems.empty() ? "" : problems.front())).c_str());
}

// Building from parsed JSON: objects, components, both passes and awake.
void BM_BuildSceneFromJson(benchmark::State& state) {
    // Drops every log line, so that printing is not part of the measured time.
    set_log_sink([](const LogLine&) {});
    Engine engine;
    // Made once before the loop, so generating the document is not timed.
    Json doc = big_scene();
    for (auto _ : state) {
        auto scene = std::make_unique<Scene>("big");
        std::vector<std::string> problems;
        load_scene_json(*scene, doc, "big.json", problems);
        state.PauseTiming();
        check_scene(state, *scene, problems);
        // Destroys the scene while the timer is paused; left to the end of the loop body, the
        // teardown of 2,000 objects would count as build time.
        scene.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BuildSceneFromJson)->Unit(benchmark::kMillisecond);

// The whole load as the scene loader does it: read the file, parse it, build it.
void BM_LoadSceneFile(benchmark::State& state) {
    set_log_sink([](const LogLine&) {});
    Engine engine;
    // The process id keeps two runs at the same time out of each other's files.
    auto dir = std::filesystem::temp_directory_path() / ("fps_bench_data_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "scenes");
    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file before the first load reads it.
    std::ofstream(dir / "scenes" / "big.json") << big_scene().dump(2);
    SceneFileOptions options;
    options.root = dir.string();
    for (auto _ : state) {
        auto scene = std::make_unique<Scene>("big");
        std::vector<std::string> problems;
        load_scene_file(*scene, "scenes/big.json", problems, options);
        state.PauseTiming();
        check_scene(state, *scene, problems);
        scene.reset();
        state.ResumeTiming();
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_LoadSceneFile)->Unit(benchmark::kMillisecond);

// The frame of the swap as the scene loader runs it: the file was read in the first loading
// frame and its document is freed in the frame after, so this frame tears the (small) old scene
// down and builds the big one.
void BM_SceneLoaderSwapFrame(benchmark::State& state) {
    set_log_sink([](const LogLine&) {});
    auto dir = std::filesystem::temp_directory_path() / ("fps_bench_loader_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "scenes");
    std::ofstream(dir / "scenes" / "big.json") << big_scene().dump(2);
    std::ofstream(dir / "scenes" / "small.json") << R"({"objects": [{"name": "Menu"}]})";
    // The indexes here are the ones passed to load_scene_now and load_scene_async below.
    std::ofstream(dir / "scenes" / "build.json")
        << R"({"scenes": [{"index": 0, "name": "Small", "file": "scenes/small.json"},
                                                                   {"index": 1, "name": "Big", "file": "scenes/big.json"}]})";
    Engine engine;
    SceneLoader& loader = engine.service<SceneLoader>();
    loader.set_content_root(dir.string());
    for (auto _ : state) {
        state.PauseTiming();
        // Each iteration goes back to the small scene first, so that the timed frame replaces one
        // object and not the big scene of the iteration before.
        loader.load_scene_now(0);
        engine.frame(1.0 / 60);
        auto op = loader.load_scene_async(1);
        // Runs the loading frames untimed; the single frame after them is the one measured.
        for (int i = 0; i < SceneLoader::kLoadFrames; ++i) engine.frame(1.0 / 60);
        state.ResumeTiming();
        engine.frame(1.0 / 60);
        state.PauseTiming();
        // Checks that the load had finished by the end of the timed frame; otherwise the figure
        // would be that of a waiting frame.
        if (!op->is_done() || engine.scene().objects().size() != 2000)
            state.SkipWithError("the big scene did not load");
        state.ResumeTiming();
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_SceneLoaderSwapFrame)->Unit(benchmark::kMillisecond);

// Building nested prefab instances: prefab k is one object holding ten instances of prefab k-1
// (prefab 0 is one object with a component), so 4 levels make 11,111 objects and 5 make 111,111.
// The time per object must not grow with the scene.
void BM_BuildNestedPrefabs(benchmark::State& state) {
    set_log_sink([](const LogLine&) {});
    Engine engine;
    const auto levels = static_cast<int>(state.range(0));
    auto dir = std::filesystem::temp_directory_path() / ("fps_bench_prefabs_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "prefabs");
    std::ofstream(dir / "prefabs" / "p0.json")
        << Json{{"name", "Leaf"}, {"components", Json::array({Json{{"type", "BenchHealth"}}})}}.dump();
    size_t objects = 1;
    for (int k = 1; k <= levels; ++k) {
        Json kids = Json::array();
        for (int i = 0; i < 10; ++i)
            kids.push_back(Json{{"prefab", "prefabs/p" + std::to_string(k - 1) + ".json"},
                                {"transform", {{"position", {static_cast<double>(i), 0.0, 0.0}}}}});
        std::ofstream(dir / "prefabs" / ("p" + std::to_string(k) + ".json"))
            << Json{{"name", "Level " + std::to_string(k)}, {"children", std::move(kids)}}.dump();
        objects = objects * 10 + 1;
    }
    Json doc{{"objects", Json::array({Json{{"prefab", "prefabs/p" + std::to_string(levels) + ".json"}}})}};
    SceneFileOptions options;
    options.root = dir.string();
    for (auto _ : state) {
        auto scene = std::make_unique<Scene>("nested");
        std::vector<std::string> problems;
        load_scene_json(*scene, doc, "nested.json", problems, options);
        state.PauseTiming();
        if (!problems.empty() || scene->objects().size() != objects)
            state.SkipWithError(
                ("the scene did not load as expected: " +
                 (problems.empty() ? std::to_string(scene->objects().size()) : problems.front()))
                    .c_str());
        scene.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * objects));
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_BuildNestedPrefabs)->Arg(4)->Arg(5)->Unit(benchmark::kMillisecond);

// Saving 1,000 keys of the three types, atomically (temporary file, flush, rename).
void BM_SavePrefs1000Keys(benchmark::State& state) {
    set_log_sink([](const LogLine&) {});
    auto dir = std::filesystem::temp_directory_path() / ("fps_bench_prefs_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    {
        // The inner block destroys the store before its directory is removed.
        PrefsStore store(dir);
        for (int k = 0; k < 1000; ++k) {
            std::string key = "Key" + std::to_string(k);
            // Gives 334 int, 333 float and 333 string keys: Key3 is 51, Key4 is 1.0 and Key5 is
            // "On".
            if (k % 3 == 0)
                store.set_int(key, k * 17);
            else if (k % 3 == 1)
                store.set_float(key, k * 0.25f);
            else
                store.set_string(key, k % 2 ? "On" : "Off");
        }
        int n = 0;
        for (auto _ : state) {
            // Changes one value before each save, so no save has the same content as the last.
            // Key0 was stored as an int above and stays one.
            store.set_int("Key0", ++n);
            if (!store.save()) state.SkipWithError("save failed");
        }
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_SavePrefs1000Keys)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace fps

BENCHMARK_MAIN();
