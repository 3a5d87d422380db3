/*
 * Runs scene loads frame by frame and checks in which frame each effect appears. The fixture
 * activates scene 0, runs one frame and empties the journal, so a test sees only what it causes
 * itself. The watcher and the scene objects write to that one journal, which is how the tests
 * compare the order of service hooks and object callbacks. An asynchronous load swaps in the step
 * after its kLoadFrames steps, while a plain load or a reload swaps at the end of the next step,
 * so the step counts matter.
 */
#include "platform/data/scene_loader.h"
#include "platform/services/prefs.h"
#include "support/engine_fixture.h"
#include "support/recorder.h"
#include "support/temp_dir.h"

#include <gmock/gmock.h>

#include <filesystem>

namespace fps::test {
namespace {

using ::testing::ElementsAre;

// Stands in for the services that act at the swap (the preference store saves in
// before_scene_swap) and records when the hooks run.
class SwapWatcher : public EngineService {
public:
    int order() const override { return 0; }
    void end_of_frame() override {
        journal().push_back("service.end_of_frame");
        if (at_end_of_frame) at_end_of_frame();
    }
    void before_scene_swap() override {
        journal().push_back("service.before_scene_swap");
        // Counted inside the hook, because once the swap is over the engine's current scene is the
        // new one.
        old_scene_objects = Engine::current().scene().objects().size();
    }
    size_t old_scene_objects = 0;
    std::function<void()> at_end_of_frame;
};

// A class-wide value, like the profile's cached balances.
struct ClassWide {
    static int coins;
};
// No fixture resets this between tests, so a test that reads it has to set its own value first.
int ClassWide::coins = 0;

std::vector<std::string> names(const std::vector<VisitedScene>& v) {
    std::vector<std::string> out;
    for (const auto& s : v) out.push_back(s.name);
    return out;
}

class SceneLoaderTest : public EngineTest {
protected:
    SceneLoaderTest() : watcher(engine().service<SwapWatcher>()), loader(engine().service<SceneLoader>()) {
        EXPECT_TRUE(loader.set_content_root(std::string(FPS_TEST_FIXTURES) + "/data"));
        EXPECT_TRUE(loader.load_scene_now(0));
        // Lets callbacks still due after the immediate load run before the journal is cleared;
        // left for later, they would mix with entries that tests compare exactly.
        step();
        journal().clear();
    }
    SwapWatcher& watcher;
    SceneLoader& loader;
};

TEST_F(SceneLoaderTest, ProgressRunsToNinetyThenTheSwapEndsTheFrameAndTheNewSceneStartsNext) {
    auto op = loader.load_scene_async(1);
    EXPECT_EQ(op->progress(), 0.0f);
    std::vector<float> progress;
    // Each of the three steps adds 0.3, giving 0.3, 0.6 and 0.9 with the old scene still active;
    // the last tenth comes only with the swap in the fourth step.
    for (int i = 0; i < SceneLoader::kLoadFrames; ++i) {
        step();
        progress.push_back(op->progress());
        EXPECT_FALSE(op->is_done());
        EXPECT_EQ(loader.active_scene_name(), "Alpha");
    }
    EXPECT_THAT(progress,
                ElementsAre(::testing::FloatEq(0.3f), ::testing::FloatEq(0.6f), ::testing::FloatEq(0.9f)));

    journal().clear();
    step();
    EXPECT_TRUE(op->is_done());
    EXPECT_EQ(op->progress(), 1.0f);
    EXPECT_EQ(loader.active_scene_index(), 1);
    EXPECT_EQ(loader.active_scene_name(), "Beta");
    // Other services finish the frame first; the old scene is whole when they hear of the swap,
    // then goes completely (disable, then destroy, for everything); the new one wakes at once.
    EXPECT_THAT(journal(),
                ElementsAre("service.end_of_frame", "service.before_scene_swap", "alpha.disable",
                            "alpha.destroy", "alpha-sleeper.destroy", "beta.awake", "beta.enable"));
    EXPECT_EQ(watcher.old_scene_objects, 2u);

    // Cleared again so that the next list holds one frame only: start runs in the frame after
    // awake and enable, ahead of that frame's end hook.
    journal().clear();
    step();
    EXPECT_THAT(journal(), ElementsAre("beta.start", "service.end_of_frame"));
    EXPECT_THAT(names(loader.visited()), ElementsAre("Alpha", "Beta"));
}

TEST_F(SceneLoaderTest, ProcessWideValuesAndServicesSurviveTheSwapWhileTimeStartsFromItsDefaults) {
    // Loads start while a pause page holds the time scale at 0.
    engine().set_time_scale(0);
    // Differs from the default 0.02, so the check after the swap can tell a reset from a value
    // that was never touched.
    engine().set_fixed_delta_time(0.01f);
    ClassWide::coins = 1234;
    Ref<GameObject> old_object = scene().find_by_path("A");
    auto op = loader.load_scene_async(1);
    // The time scale is still 0 here, so this also shows that loading advances by frames and not
    // by scaled game time.
    ASSERT_TRUE(run_until([&] { return op->is_done(); }, 1.0));
    EXPECT_EQ(loader.active_scene_name(), "Beta");
    EXPECT_EQ(engine().time_scale(), 1.0f);
    EXPECT_EQ(engine().fixed_delta_time(), 0.02f);
    EXPECT_EQ(ClassWide::coins, 1234);
    EXPECT_EQ(&engine().service<SwapWatcher>(), &watcher);
    EXPECT_EQ(&engine().service<SceneLoader>(), &loader);
    EXPECT_FALSE(old_object) << "nothing of the old scene lives on";
}

TEST_F(SceneLoaderTest, ThePreferenceStoreIsSavedAtTheSwap) {
    const TempDir dir("fps-loader-prefs");
    // Puts a store backed by the temporary folder in place before any value is set, so the file
    // read below is the one this store writes.
    engine().set_service(std::make_unique<PrefsStore>(dir.path()));
    engine().service<PrefsStore>().set_int("Coins", 77);
    auto op = loader.load_scene_async(1);
    // Stops at progress 0.9, one step short of the swap, where the value exists only in memory.
    step(SceneLoader::kLoadFrames);
    EXPECT_TRUE(read_prefs_file(dir / PrefsStore::kFileName).missing) << "nothing is written before the swap";
    step();
    ASSERT_TRUE(op->is_done());
    auto saved = read_prefs_file(dir / PrefsStore::kFileName);
    ASSERT_TRUE(saved.ok) << saved.error;
    ASSERT_EQ(saved.values.count("Coins"), 1u);
    EXPECT_EQ(std::get<int32_t>(saved.values.at("Coins")), 77);
}

TEST_F(SceneLoaderTest, AnswersForComponentsOfTheOldSceneAreDropped) {
    // A plain pointer is enough here, since the component is still alive when the answer is posted
    // from the end-of-frame hook, just before the swap destroys it.
    Component* asker = scene().find_by_path("A")->get_component<Recorder>();
    bool to_old = false, to_nobody = false;
    loader.load_scene(1);
    // An outside service answers during the frame of the swap.
    watcher.at_end_of_frame = [&] {
        engine().post_answer(asker, [&] { to_old = true; });
        engine().post_answer([&] { to_nobody = true; });
        // Makes the hook run once. The second step below would otherwise post again with asker
        // pointing at a component that the swap has destroyed.
        watcher.at_end_of_frame = nullptr;
    };
    // The first step posts the answers and swaps, and the second leaves a frame for delivering
    // them.
    step(2);
    EXPECT_EQ(loader.active_scene_name(), "Beta");
    EXPECT_FALSE(to_old);
    EXPECT_TRUE(to_nobody);
}

TEST_F(SceneLoaderTest, ReloadBuildsTheActiveSceneAfreshAtTheEndOfTheFrame) {
    Ref<GameObject> old_object = scene().find_by_path("A");
    auto op = loader.reload_active_scene();
    EXPECT_FALSE(op->is_done());
    step();
    EXPECT_TRUE(op->is_done());
    EXPECT_FALSE(old_object);
    // The path resolves again although the old reference is empty, so this is a new object and not
    // the old one kept.
    ASSERT_NE(scene().find_by_path("A"), nullptr);
    EXPECT_EQ(loader.active_scene_name(), "Alpha");
    EXPECT_THAT(journal(), ::testing::IsSupersetOf({"alpha.destroy", "alpha.awake"}));
    // A reload counts as a visit of its own, hence the same name twice.
    EXPECT_THAT(names(loader.visited()), ElementsAre("Alpha", "Alpha"));
}

TEST_F(SceneLoaderTest, ASecondRequestWhileOneIsPendingGetsThePendingLoad) {
    auto first = loader.load_scene_async(1);
    step();
    auto second = loader.load_scene_async(2);
    EXPECT_EQ(second, first);
    EXPECT_TRUE(log().contains(LogLevel::Warning, "load of build index 2 ignored"));
    EXPECT_EQ(loader.reload_active_scene(), first);
    ASSERT_TRUE(run_until([&] { return first->is_done(); }, 1.0));
    // Five steps are more than the four a whole load takes, so a second load that had been queued
    // instead of dropped would show up in the active scene and the visits.
    step(5);
    EXPECT_EQ(loader.active_scene_name(), "Beta");
    EXPECT_THAT(names(loader.visited()), ElementsAre("Alpha", "Beta"));
}

TEST_F(SceneLoaderTest, AnUnknownBuildIndexLogsAndLoadsNothing) {
    auto op = loader.load_scene_async(12);
    require_error("no scene with build index 12");
    EXPECT_TRUE(op->failed());
    step(10);
    // A failed load never reports done, so code that waits on is_done() alone would wait forever;
    // it has to look at failed() too.
    EXPECT_FALSE(op->is_done());
    EXPECT_EQ(loader.active_scene_name(), "Alpha");
    EXPECT_NE(scene().find_by_path("A"), nullptr);
    EXPECT_FALSE(loader.is_loading());
    // The loader still serves the next request.
    auto next = loader.load_scene(1);
    step();
    EXPECT_TRUE(next->is_done());
}

TEST_F(SceneLoaderTest, ASceneWithProblemsIsBuiltAsFarAsItIsValid) {
    loader.load_scene_now(2);
    require_error("SceneLoader: scenes/flawed.json: Bad: Recorder.lable: unknown field");
    EXPECT_EQ(loader.active_scene_name(), "Flawed");
    ASSERT_NE(scene().find_by_path("Good"), nullptr);
    EXPECT_EQ(scene().find_by_path("Good")->get_component<Recorder>()->label, "flawed");
    // The misspelt field is reported and skipped, but the component that carries it is still
    // added.
    EXPECT_NE(scene().find_by_path("Bad")->get_component<Recorder>(), nullptr);
}

TEST_F(SceneLoaderTest, LoadsByName) {
    auto op = loader.load_scene("Beta");
    step();
    EXPECT_TRUE(op->is_done());
    EXPECT_EQ(loader.active_scene_index(), 1);
    // The failure is known as soon as the call returns, with no step in between.
    EXPECT_TRUE(loader.load_scene("Gamma")->failed());
    require_error("no scene named \"Gamma\"");
}

}  // namespace
}  // namespace fps::test
