/*
 * Drives the engine frame by frame and checks what runs, in which order and with which clock
 * values. Small components record their calls into counters or a shared vector, and the tests
 * compare these after a known amount of time. Most first run a frame so that start work is over
 * before anything is measured. Later tests cover the state around a frame: answers posted to
 * components, resets on a scene swap, access to the current engine, and services held per engine.
 */
#include "support/engine_fixture.h"
#include "support/recorder.h"

#include <gmock/gmock.h>

using namespace fps;
using namespace fps::test;

namespace {
class FrameTest : public EngineTest {};

// Notes how many fixed steps ran and what the clocks said.
class StepCounter : public Component {
public:
    int fixed = 0;
    std::vector<float> fixed_deltas;
    void fixed_update() override {
        ++fixed;
        // Inside a fixed step delta_time() gives the fixed step length, not the frame length,
        // which is how a changed step length can be seen here.
        fixed_deltas.push_back(Time::delta_time());
    }
};
}  // namespace

TEST_F(FrameTest, FixedStepsRunBeforeUpdateAndLateUpdateLast) {
    GameObject* o = scene().create_object("O");
    auto* t = o->add_component<Ticker>();
    std::vector<std::string> order;
    t->order = &order;
    // A frame of zero length lets start work happen without making a fixed step due. Whatever it
    // recorded is cleared, so the order below comes from one frame only.
    engine().frame(0);  // start phase
    order.clear();
    frame_dt = 0.05;  // 2 fixed steps of 0.02, 0.01 carried over
    step();
    EXPECT_THAT(order, ::testing::ElementsAre("fixed", "fixed", "update", "late"));
}

TEST_F(FrameTest, NumberOfFixedStepsFollowsFrameLengthAndTimeScale) {
    struct Case {
        double frame;
        float scale;
        int frames;
        // Total over all frames: frame * scale * frames / 0.02, unless a limit cuts in. At scale
        // 0.2, sixty frames of 1/60 s give 0.2 s of game time, hence 10 steps.
        int expected_steps;
    };
    const Case cases[] = {
        {1.0 / 60, 1.0f, 60, 50},  // one second of play
        {1.0 / 60, 0.2f, 60, 10},  // slowed down
        {1.0 / 60, 0.0f, 60, 0},   // paused
        {0.1, 1.0f, 10, 50},      {0.02, 1.0f, 7, 7},
        {1.0, 1.0f, 1, 8},    // clamped to 1/3 s = 16 steps, capped at 8 per frame
        {0.25, 1.0f, 4, 32},  // 12.5 steps due each frame, 8 run
    };
    for (const auto& c : cases) {
        // A new engine for each case, so neither time carried over nor the scale of the previous
        // case can change the count.
        Engine engine;
        GameObject* o = engine.scene().create_object("O");
        auto* counter = o->add_component<StepCounter>();
        engine.frame(0);  // start phase
        engine.set_time_scale(c.scale);
        for (int i = 0; i < c.frames; ++i) engine.frame(c.frame);
        EXPECT_EQ(counter->fixed, c.expected_steps) << "frame " << c.frame << " scale " << c.scale;
    }
}

TEST_F(FrameTest, UpdateGoesOnAtTimeScaleZeroWhileFixedStepsStop) {
    GameObject* o = scene().create_object("O");
    auto* t = o->add_component<Ticker>();
    step();
    engine().set_time_scale(0);
    // Taken after the scale is set to zero, so any fixed step in the next 30 frames would show as
    // a difference. Updates count from the very first step, which makes 1 + 30 = 31.
    int fixed_before = t->fixed_updates;
    step(30);
    EXPECT_EQ(t->fixed_updates, fixed_before);
    EXPECT_EQ(t->updates, 31);
    EXPECT_FLOAT_EQ(Time::delta_time(), 0.0f);
    EXPECT_GT(Time::unscaled_delta_time(), 0.0f);
}

TEST_F(FrameTest, ChangedFixedStepLengthTakesEffectAtTheNextStep) {
    GameObject* o = scene().create_object("O");
    auto* c = o->add_component<StepCounter>();
    engine().frame(0);
    engine().set_fixed_delta_time(0.01f);
    frame_dt = 0.05;
    step();
    // 0.05 s at the new length of 0.01 s makes 5 steps; the default of 0.02 s would have given 2.
    EXPECT_EQ(c->fixed, 5);
    ASSERT_FALSE(c->fixed_deltas.empty());
    EXPECT_FLOAT_EQ(c->fixed_deltas.back(), 0.01f);
}

TEST_F(FrameTest, ClocksAdvanceScaledAndUnscaled) {
    engine().set_time_scale(0.5f);
    step(60);
    // Sixty steps add up to one real second, and scale 0.5 turns that into half a second of game
    // time.
    EXPECT_NEAR(engine().time(), 0.5, 1e-6);
    EXPECT_NEAR(engine().unscaled_time(), 1.0, 1e-6);
    EXPECT_EQ(engine().frame_count(), 60);
}

TEST_F(FrameTest, BadTimeValuesAreRefused) {
    engine().set_time_scale(-1);
    engine().set_fixed_delta_time(0);
    require_error("time scale -1");
    require_error("fixed step length 0");
    // A refused write leaves the earlier value in place, here the defaults.
    EXPECT_FLOAT_EQ(engine().time_scale(), 1.0f);
    EXPECT_FLOAT_EQ(engine().fixed_delta_time(), 0.02f);
}

TEST_F(FrameTest, AtTheDebugLevelEveryTimeWriteNamesItsWriter) {
    // The threshold in force before is kept and put back below, so that the write named "Quiet"
    // falls outside the traced stretch.
    const LogLevel before = set_log_threshold(LogLevel::Debug);
    engine().set_time_scale(0.2f, "BulletTimeController");
    Time::set_fixed_delta_time(0.004f, "SlowMotionBullet");
    // The write without a name is traced by file and line, so it must stay on the line directly
    // after this one. Anything put between them makes the expected number wrong.
    const int unnamed_line = __LINE__ + 1;
    Time::set_time_scale(0.5f);
    engine().set_time_scale(-1, "Broken");  // refused, and still traced
    // A scene swap resets both the scale and the fixed step, which accounts for the last two
    // expected entries.
    engine().set_scene(nullptr);
    set_log_threshold(before);
    engine().set_time_scale(0.3f, "Quiet");
    require_error("time scale -1");
    std::vector<std::string> trace;
    for (const auto& l : log().lines())
        if (l.level == LogLevel::Debug) trace.push_back(l.text);
    EXPECT_THAT(trace,
                ::testing::ElementsAre(
                    "time scale 0.2 (BulletTimeController)", "fixed step 0.004 (SlowMotionBullet)",
                    "time scale 0.5 (frame_test.cpp:" + std::to_string(unnamed_line) + ")",
                    "time scale -1 (Broken)", "time scale 1 (new scene)", "fixed step 0.02 (new scene)"));
    EXPECT_FLOAT_EQ(engine().time_scale(), 0.3f) << "below the debug level the write is only not traced";
}

TEST_F(FrameTest, ComponentsWithoutPerFrameCallsAreNotVisited) {
    GameObject* o = scene().create_object("O");
    o->add_component<Recorder>();
    o->add_component<Ticker>();
    step();
    // The hooks mask has one bit for each per-frame call a type takes part in. Recorder has none
    // set, while Ticker has all three.
    EXPECT_EQ(type_info_for<Recorder>().hooks, 0u);
    EXPECT_EQ(type_info_for<Ticker>().hooks, kHookUpdate | kHookFixedUpdate | kHookLateUpdate);
}

TEST_F(FrameTest, ServiceAnswersArriveFirstAndAreDroppedWhenTheAskerIsGone) {
    GameObject* o = scene().create_object("O");
    auto* t = o->add_component<Ticker>();
    std::vector<std::string> order;
    t->order = &order;
    step();
    order.clear();
    // Posted between frames, so it is due at the start of the next step, ahead of the fixed and
    // update entries that Ticker writes to the same vector.
    engine().post_answer(t, [&] { order.push_back("answer"); });
    // Asks in its update and is destroyed at the end of that frame, before the answer arrives.
    struct Asker : Component {
        std::vector<std::string>* out = nullptr;
        void update() override {
            // The lambda copies the pointer to the vector rather than capturing this, so it does
            // not depend on the component that is about to be destroyed.
            Engine::current().post_answer(this, [o = out] { o->push_back("lost"); });
            fps::destroy(&game_object());
        }
    };
    scene().create_object("Doomed")->add_component<Asker>()->out = &order;
    // Nobody asked: nothing to outlive, so it always arrives.
    engine().post_answer(nullptr, [&] { order.push_back("unasked"); });
    step();
    EXPECT_EQ(order.front(), "answer");
    EXPECT_EQ(std::count(order.begin(), order.end(), "unasked"), 1);
    // The answer was posted during the previous step, so this is the frame in which it would
    // arrive if its asker still lived.
    step();
    EXPECT_EQ(std::count(order.begin(), order.end(), "lost"), 0);
}

namespace {
// Leaves the game in a slow motion when its scene goes, as a bullet torn down mid-ramp would.
class SlowMotionLeftover : public Component {
public:
    // Runs while the old scene is torn down, so these writes come in the middle of the swap. The
    // new scene gets the defaults only if the engine resets the clocks after the teardown.
    void on_destroy() override {
        Time::set_time_scale(0.05f);
        Time::set_fixed_delta_time(0.001f);
    }
};
}  // namespace

TEST_F(FrameTest, ASceneSwapStartsTheNewSceneAtTimeScaleOneAndTheDefaultFixedStep) {
    engine().set_time_scale(0.01f);
    engine().set_fixed_delta_time(0.0002f);
    scene().create_object("Bullet")->add_component<SlowMotionLeftover>();
    // Passing null still leaves a usable scene, as the object created below shows.
    engine().set_scene(nullptr);
    EXPECT_EQ(engine().time_scale(), 1.0f);
    EXPECT_EQ(engine().fixed_delta_time(), 0.02f);

    auto* counter = scene().create_object("O")->add_component<StepCounter>();
    engine().frame(0);
    frame_dt = 0.1;
    step();
    EXPECT_EQ(counter->fixed, 5) << "0.1 s of real time at scale 1 is five steps of 0.02 s";
}

// Using the engine with none alive is a fault of the caller: never a silent engine of its own.
TEST(EngineCurrentTest, WithNoEngineAliveItIsAnErrorAndADebugBuildAborts) {
    ASSERT_FALSE(Engine::has_current());
#ifdef NDEBUG
    LogCapture log;
    Engine& stand_in = Engine::current();
    EXPECT_TRUE(log.contains(LogLevel::Error, "Engine::current(): no engine is alive")) << "a clear error";
    EXPECT_FALSE(Engine::has_current()) << "the stand-in never becomes the current engine";
    EXPECT_EQ(&Engine::current(), &stand_in);
    // One error for each of the two calls to current() made so far; asking has_current() adds
    // none.
    EXPECT_EQ(log.errors().size(), 2u) << "every stray call is reported";
    {
        Engine engine;
        EXPECT_EQ(&Engine::current(), &engine);
    }
    EXPECT_FALSE(Engine::has_current());
#else
    EXPECT_DEATH(Engine::current(), "no engine is alive");
#endif
}

namespace {
struct Counter final : EngineService {
    int value = 0;
};
}  // namespace

// Services are found by a number per type once asked for: a service put in place after its first
// use, and a second engine after the first, must each answer with their own.
TEST_F(FrameTest, AServicePutInPlaceAfterUseAndOneEnginePerLifeAnswerWithTheirOwn) {
    // Looking a service up does not create it, whereas service() below does so on first use and
    // then returns the same object.
    EXPECT_EQ(engine().find_service<Counter>(), nullptr);
    Counter& first = engine().service<Counter>();
    first.value = 1;
    EXPECT_EQ(&engine().service<Counter>(), &first);
    EXPECT_EQ(engine().find_service<Counter>(), &first);

    auto fake = std::make_unique<Counter>();
    // The raw pointer is taken before ownership moves to the engine, so the address can still be
    // compared afterwards.
    Counter* fake_ptr = fake.get();
    fake->value = 2;
    // Replaces a service that has already been looked up, so an answer remembered from the earlier
    // calls would be wrong. The reference first is not used beyond this point.
    engine().set_service(std::move(fake));
    EXPECT_EQ(&engine().service<Counter>(), fake_ptr);
    EXPECT_EQ(engine().find_service<Counter>(), fake_ptr);
    {
        Engine inner;
        // The outer engine holds a Counter with value 2 at this moment. The inner one must find
        // none, then make its own starting at 0, and leave the outer value alone when it goes.
        EXPECT_EQ(inner.find_service<Counter>(), nullptr);
        EXPECT_EQ(inner.service<Counter>().value, 0);
    }
    EXPECT_EQ(engine().service<Counter>().value, 2);
}
