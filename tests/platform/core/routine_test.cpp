/*
 * Checks how coroutine routines owned by a component start, wait, resume and get stopped. A test
 * makes a Waiter, starts its routines, moves the engine on with step or advance, then reads
 * progress, which the routines raise after a wait ends. The scene's routine count tells whether
 * they are really gone rather than just idle. Starting runs a routine up to its first wait inside
 * the call, so anything it reads before that wait must be set first.
 */
#include "support/engine_fixture.h"

using namespace fps;
using namespace fps::test;

namespace {

class Waiter : public Component {
public:
    // Shared by all routines running on this component, so with two of them it holds the sum of
    // their steps.
    int progress = 0;
    float got = 0;
    bool flag = false;
    // Only routines registered here can be started or stopped by name. The others are started by
    // passing the Routine that calling them returns.
    static void reflect(TypeBuilder<Waiter>& t) {
        FPS_ROUTINE(t, Scaled);
        FPS_ROUTINE(t, WithArg);
    }
    Routine Scaled(float s) {
        co_await wait_seconds(s);
        ++progress;
    }
    Routine Real(float s) {
        co_await wait_real_seconds(s);
        ++progress;
    }
    Routine WithArg(float v) {
        // Set before the first wait, so a test can see that the routine ran within the start call.
        got = v;
        co_await next_frame();
        ++progress;
    }
    Routine Frames(int n) {
        for (int i = 0; i < n; ++i) {
            co_await next_frame();
            ++progress;
        }
    }
    Routine FixedSteps() {
        for (;;) {
            co_await next_fixed_step();
            ++progress;
        }
    }
    Routine UntilFlag() {
        // Reads flag through this each time it is called, so a later change by the test is seen.
        // As a local of the coroutine it stays alive while the routine waits.
        std::function<bool()> cond = [this] { return flag; };
        co_await wait_until(cond);
        ++progress;
    }
    Routine DeactivatesSelf() {
        co_await next_frame();
        game_object().set_active(false);
        ++progress;  // runs on until the next wait
        co_await next_frame();
        ++progress;  // never
    }
    Routine StartsAnother() {
        // The inner routine reaches its own wait before this one does; each then adds one to
        // progress.
        start_routine(Frames(1));
        co_await next_frame();
        ++progress;
    }
};

FPS_REGISTER_COMPONENT(Waiter)

class RoutineTest : public EngineTest {
protected:
    // The object name W also appears in the error text that a test below expects.
    Waiter* make() { return scene().create_object("W")->add_component<Waiter>(); }
};

}  // namespace

TEST_F(RoutineTest, RunsAtOnceUntilItsFirstWait) {
    auto* w = make();
    w->start_routine("WithArg", 2.5f);
    EXPECT_FLOAT_EQ(w->got, 2.5f);
    EXPECT_EQ(w->progress, 0);
    step();
    EXPECT_EQ(w->progress, 1);
    EXPECT_EQ(scene().routine_count(), 0u);
}

TEST_F(RoutineTest, ScaledWaitIsFrozenAtTimeScaleZeroRealWaitIsNot) {
    auto* w = make();
    w->start_routine(w->Scaled(0.5f));
    w->start_routine(w->Real(0.5f));
    engine().set_time_scale(0);
    // Both waits last 0.5 s, but at time scale zero no scaled time passes, so this second ends
    // only the real one.
    advance(1.0);
    EXPECT_EQ(w->progress, 1) << "only the real-time wait is over";
    engine().set_time_scale(1);
    // The frozen second must not count: 0.45 s of scaled time is still short of 0.5, and the next
    // 0.1 passes it.
    advance(0.45);
    EXPECT_EQ(w->progress, 1);
    advance(0.1);
    EXPECT_EQ(w->progress, 2);
}

TEST_F(RoutineTest, ScaledWaitResumesInTheFirstFrameThatReachesTheDueTime) {
    auto* w = make();
    w->start_routine(w->Scaled(0.1f));
    step(5);
    EXPECT_EQ(w->progress, 0);  // 5/60 = 0.083
    step(1);
    EXPECT_EQ(w->progress, 1);  // 6/60 = 0.1
}

TEST_F(RoutineTest, SwitchingTheObjectOffKillsPendingRoutinesForGood) {
    auto* w = make();
    w->start_routine(w->Frames(100));
    step(3);
    EXPECT_EQ(w->progress, 3);
    w->game_object().set_active(false);
    // Switching the object back on must not revive the routine, so ten more frames leave progress
    // at 3.
    w->game_object().set_active(true);
    step(10);
    EXPECT_EQ(w->progress, 3);
    EXPECT_EQ(scene().routine_count(), 0u);
}

TEST_F(RoutineTest, DisablingOnlyTheComponentLeavesItsRoutinesRunning) {
    auto* w = make();
    w->start_routine(w->Frames(5));
    // Unlike switching the object off, this stops nothing: all five frames still count.
    w->set_enabled(false);
    step(5);
    EXPECT_EQ(w->progress, 5);
}

TEST_F(RoutineTest, DestroyingTheComponentKillsItsRoutines) {
    auto* w = make();
    w->start_routine(w->Frames(100));
    step(2);
    // The test does not read w after this and asks only the scene.
    destroy(w);
    step(5);
    EXPECT_EQ(scene().routine_count(), 0u);
}

TEST_F(RoutineTest, ARoutineThatSwitchesItsOwnObjectOffRunsToItsNextWaitAndEnds) {
    auto* w = make();
    w->start_routine(w->DeactivatesSelf());
    // The first frame switches the object off and still adds one. The routine ends at its next
    // wait, so the other two frames add nothing.
    step(3);
    EXPECT_EQ(w->progress, 1);
    w->game_object().set_active(true);
    step(3);
    EXPECT_EQ(w->progress, 1);
}

TEST_F(RoutineTest, StartOnInactiveObjectLogsAndDoesNothing) {
    auto* w = make();
    w->game_object().set_active(false);
    // Both ways of starting are refused, and the handle returned tests as false.
    EXPECT_FALSE(w->start_routine(w->Frames(1)));
    EXPECT_FALSE(w->start_routine("Scaled", 1.0f));
    require_error("the object is inactive");
    EXPECT_EQ(scene().routine_count(), 0u);
}

TEST_F(RoutineTest, UnknownRoutineNameLogsItsTypeAndName) {
    auto* w = make();
    EXPECT_FALSE(w->start_routine("NoSuchRoutine"));
    require_error("Waiter on 'W': no routine named \"NoSuchRoutine\"");
}

TEST_F(RoutineTest, StopByHandleNameAndAll) {
    auto* w = make();
    RoutineHandle h = w->start_routine(w->Frames(100));
    w->start_routine("Scaled", 0.05f);
    w->stop_routine(h);
    w->stop_routine("Scaled");
    // Ten frames are about 0.167 s, longer than the 0.05 s wait, so a routine that survived either
    // stop would have raised progress.
    step(10);
    EXPECT_EQ(w->progress, 0);
    w->start_routine(w->Frames(100));
    w->start_routine(w->Frames(100));
    w->stop_all_routines();
    step(3);
    EXPECT_EQ(w->progress, 0);
}

TEST_F(RoutineTest, WaitUntilAndFixedStepWaits) {
    auto* w = make();
    w->start_routine(w->UntilFlag());
    step(3);
    EXPECT_EQ(w->progress, 0);
    w->flag = true;
    step();
    EXPECT_EQ(w->progress, 1);

    auto* f = scene().create_object("F")->add_component<Waiter>();
    f->start_routine(f->FixedSteps());
    // Two frames of three fixed steps each give the 6 expected below.
    frame_dt = 0.06;  // three fixed steps per frame
    step(2);
    EXPECT_EQ(f->progress, 6);
}

TEST_F(RoutineTest, RoutinesResumeInTheOrderTheyWereStarted) {
    std::vector<int> order;
    struct Ordered : Component {
        std::vector<int>* out = nullptr;
        Routine Tag(int id) {
            co_await next_frame();
            out->push_back(id);
        }
    };
    auto* a = scene().create_object("A")->add_component<Ordered>();
    auto* b = scene().create_object("B")->add_component<Ordered>();
    // The list is a local of the test, so the routines must have finished writing to it before the
    // test returns.
    a->out = b->out = &order;
    // Starts alternate between the objects, and b starts first although a was created first.
    // Resuming object by object would give 1, 3, 2 or 2, 1, 3 instead.
    b->start_routine(b->Tag(1));
    a->start_routine(a->Tag(2));
    b->start_routine(b->Tag(3));
    step();
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST_F(RoutineTest, RoutineStartedFromARoutineRunsAndBothFinish) {
    auto* w = make();
    w->start_routine(w->StartsAnother());
    step(3);
    EXPECT_EQ(w->progress, 2);
}
