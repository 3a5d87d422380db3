/*
 * Checks calls made by method name: delayed and repeating invokes, messages to a whole object, and
 * direct calls on one component. Names are found only if reflect registered them, as a plain
 * method or as a routine. Delays run on scaled time, and calls due in a frame run by due time and
 * then by the order they were asked for. A repeating call keeps its own schedule, so it may fall
 * behind and catch up at one call per frame.
 */
#include "support/engine_fixture.h"

using namespace fps;
using namespace fps::test;

namespace {

class Caller : public Component {
public:
    int calls = 0;
    std::vector<int64_t> frames;
    std::string last_arg;
    static void reflect(TypeBuilder<Caller>& t) {
        FPS_METHOD(t, Tick);
        FPS_METHOD(t, Say);
    }
    void Tick() {
        ++calls;
        frames.push_back(Time::frame_count());
    }
    void Say(std::string s) { last_arg = s; }
};
FPS_REGISTER_COMPONENT(Caller)

// Calls by name that note their order and cancel or schedule others while they run.
class Sequencer : public Component {
public:
    std::vector<std::string> order;
    static void reflect(TypeBuilder<Sequencer>& t) {
        FPS_METHOD(t, A);
        FPS_METHOD(t, B);
        FPS_METHOD(t, C);
        FPS_METHOD(t, Early);
    }
    void A() { order.push_back("A"); }
    void B() {
        order.push_back("B");
        // C shares B's due time but was asked for later, so it is still waiting in the same run
        // when B cancels it.
        cancel_invoke("C");
        invoke("A", 0);
    }
    void C() { order.push_back("C"); }
    void Early() { order.push_back("Early"); }
};
FPS_REGISTER_COMPONENT(Sequencer)

// A routine started by name through a message or a call.
class Napper : public Component {
public:
    int steps = 0;
    // Registered as a routine, so calling the name starts a coroutine that stop_routine can later
    // find by that name.
    static void reflect(TypeBuilder<Napper>& t) { t.routine("Nap", &Napper::Nap); }
    Routine Nap() {
        // Runs inside the starting call, up to the first co_await; the second increment comes a
        // frame later.
        ++steps;
        co_await next_frame();
        ++steps;
    }
};
FPS_REGISTER_COMPONENT(Napper)

class InvokeTest : public EngineTest {
protected:
    // The object's name matters: tests look it up by the path "C" and expect it in error texts.
    Caller* make() { return scene().create_object("C")->add_component<Caller>(); }
};

}  // namespace

TEST_F(InvokeTest, DelayedCallFiresOnceAfterItsDelay) {
    auto* c = make();
    c->invoke("Tick", 0.5f);
    EXPECT_TRUE(c->is_invoking("Tick"));
    advance(0.45);
    EXPECT_EQ(c->calls, 0);
    advance(0.1);
    EXPECT_EQ(c->calls, 1);
    EXPECT_FALSE(c->is_invoking("Tick"));
    advance(1);
    EXPECT_EQ(c->calls, 1);
}

TEST_F(InvokeTest, RepeatingCallHonoursFirstDelayAndRate) {
    auto* c = make();
    c->invoke_repeating("Tick", 0.1f, 0.1f);
    // Calls fall due at 0.1, 0.2 and so on up to 1.0, which makes ten; the extra millisecond keeps
    // rounding from losing the last.
    advance(1.0 + 1e-3);
    EXPECT_EQ(c->calls, 10);
    c->cancel_invoke("Tick");
    EXPECT_FALSE(c->is_invoking());
    advance(1.0);
    EXPECT_EQ(c->calls, 10);
}

TEST_F(InvokeTest, RepeatingCallFiresAtMostOncePerFrameAndCatchesUp) {
    auto* c = make();
    c->invoke_repeating("Tick", 0.0f, 0.01f);
    // Due times advance by the rate and not from the moment of firing. After four frames 0.2 s
    // have passed and about twenty calls were due, but only four ran, which leaves enough overdue
    // for the ten frames at the end.
    frame_dt = 0.05;  // five calls fall due per frame
    step(4);
    EXPECT_EQ(c->calls, 4);
    for (size_t i = 1; i < c->frames.size(); ++i) EXPECT_NE(c->frames[i], c->frames[i - 1]);
    frame_dt = 1.0;
    engine().set_time_scale(0);
    step(20);  // frozen: no calls, no catching up
    EXPECT_EQ(c->calls, 4);
    engine().set_time_scale(1);
    // Scaled time stands still here as it did at scale zero, yet calls run: it is the zero scale
    // that holds them back, not a frame without time.
    frame_dt = 0.0;  // frames without time still catch up on what is overdue
    step(10);
    EXPECT_EQ(c->calls, 14);
}

TEST_F(InvokeTest, CallsGoOnWhileDisabledOrInactiveAndEndOnDestroy) {
    auto* c = make();
    c->invoke_repeating("Tick", 0.1f, 0.1f);
    c->set_enabled(false);
    advance(0.35);
    // Due at 0.1, 0.2 and 0.3; by 0.55 s the calls at 0.4 and 0.5 have joined them.
    EXPECT_EQ(c->calls, 3);
    c->game_object().set_active(false);
    advance(0.2);
    EXPECT_EQ(c->calls, 5);
    destroy(&c->game_object());
    step();
    // The component went with its object, so c must not be read any more and the test looks for
    // the object instead.
    EXPECT_EQ(scene().find_by_path("C"), nullptr);
}

TEST_F(InvokeTest, UnknownMethodLogsOneClearError) {
    auto* c = make();
    c->invoke("Nope", 0.1f);
    // The name is checked when invoke is called, not when the delay runs out, and nothing is
    // scheduled.
    require_error("Caller on 'C': invoke: no method named \"Nope\"");
    EXPECT_FALSE(c->is_invoking());
}

TEST_F(InvokeTest, SendMessageReachesEveryReceiverEnabledOrNot) {
    GameObject* o = scene().create_object("O");
    auto* a = o->add_component<Caller>();
    auto* b = o->add_component<Caller>();
    b->set_enabled(false);
    // The result counts receiving components, not objects. With no receiver it is 0 and an error
    // is logged.
    EXPECT_EQ(send_message(o, "Say", std::string("hi")), 2);
    EXPECT_EQ(a->last_arg, "hi");
    EXPECT_EQ(b->last_arg, "hi");
    EXPECT_EQ(send_message(o, "Missing"), 0);
    require_error("no component on 'O' has a method \"Missing\"");
}

TEST_F(InvokeTest, CallOnADestroyedTargetIsReportedNotCrashed) {
    auto* c = make();
    Ref<Caller> ref = c;
    destroy(c);
    step();
    // The handle reads null by now, so call_method gets a null target; it returns false and logs.
    EXPECT_FALSE(call_method(ref.get(), "Tick"));
    require_error("call \"Tick\": the target component is missing or destroyed");
}

TEST_F(InvokeTest, DueCallsRunByDueTimeThenCallOrderAndWhatTheyScheduleWaitsAFrame) {
    auto* s = scene().create_object("S")->add_component<Sequencer>();
    s->invoke("C", 0.5f);  // dies with the erase at the end of the next run: later indices shift
    s->cancel_invoke("C");
    step();
    s->invoke("A", 0.1f);
    s->invoke("B", 0.1f);
    s->invoke("C", 0.1f);
    // Asked for last but due first, so it shows that due time outranks the order of asking.
    s->invoke("Early", 0.05f);
    frame_dt = 0.2;  // all four fall due in one frame
    step();
    // B cancels C, which is due in the same run, and asks for A at once: that waits a frame.
    EXPECT_EQ(s->order, (std::vector<std::string>{"Early", "A", "B"}));
    step();
    EXPECT_EQ(s->order, (std::vector<std::string>{"Early", "A", "B", "A"}));
    EXPECT_FALSE(s->is_invoking());
}

TEST_F(InvokeTest, MessagesAndCallsStartRoutinesUnderTheirNameOnActiveObjectsOnly) {
    GameObject* o = scene().create_object("N");
    auto* n = o->add_component<Napper>();
    EXPECT_EQ(send_message(o, "Nap"), 1);
    // The message ran the routine up to its first wait before returning.
    EXPECT_EQ(n->steps, 1);
    n->stop_routine("Nap");
    step(2);
    EXPECT_EQ(n->steps, 1) << "a routine started by a message is stopped by its name";

    EXPECT_TRUE(call_method(n, "Nap"));
    step(2);
    // One step was left from the stopped run; this run adds one at the start and one a frame
    // later.
    EXPECT_EQ(n->steps, 3);

    o->set_active(false);
    EXPECT_EQ(send_message(o, "Nap"), 1) << "the receiver counts; it quietly does not start";
    EXPECT_EQ(scene().routine_count(), 0u);
    // Unlike a message, a direct call logs an error on an inactive object, though it still returns
    // true because the method was found.
    EXPECT_TRUE(call_method(n, "Nap"));
    require_error("Napper on 'N': cannot start a routine \"Nap\": the object is inactive");
    EXPECT_EQ(n->steps, 3);
}
