/*
 * Runs the Animator component inside a live test engine and checks what frames do to it.
 * Controllers written as JSON are parsed like asset files and put on an animator in the fixture's
 * scene; step then runs frames and advance lets seconds pass before state, state time, parameters
 * and heard events are read. Small components on the animator's own object record its events, or
 * answer them by switching a state or another animator. Logged errors are part of the checked
 * behaviour: tests count lines and name the expected ones with require_error. The controller file
 * tests need no engine and compare the parser's error text.
 */
#include "platform/animation/animator.h"
#include "platform/data/scene_file.h"

#include "platform/data/json.h"
#include "support/engine_fixture.h"
#include "support/test_assets.h"

#include <fmt/format.h>

using namespace fps;
using namespace fps::test;

namespace {

// Hears animation events: what was called, with which argument, at which scaled time.
class AnimEventProbe : public Component {
public:
    // One entry per call, kept in call order, so a test can check the firing order by index.
    struct Heard {
        // The event's argument for Mark, the fixed word "jump" for Jump, which has no argument.
        std::string what;
        double time;
    };
    std::vector<Heard> heard;
    // Null in tests that merely record. When set, Jump calls play on it while the event is still
    // being handled.
    Animator* switch_on_jump = nullptr;
    // A controller names its handler by string, so a handler has to be registered here under that
    // name to be found.
    static void reflect(TypeBuilder<AnimEventProbe>& t) {
        FPS_METHOD(t, Mark);
        FPS_METHOD(t, Jump);
    }
    void Mark(std::string arg) { heard.push_back({arg, Time::time()}); }
    // Takes no argument, to match an event written without "argument". The call is recorded before
    // the switch, so it counts even though the switch ends the state that fired it.
    void Jump() {
        heard.push_back({"jump", Time::time()});
        if (switch_on_jump) switch_on_jump->play("Idle");
    }
    // Adds each comparison as 0 or 1, so the text must match exactly and an unheard event gives 0.
    int count(const std::string& what) const {
        int n = 0;
        for (const auto& h : heard) n += h.what == what;
        return n;
    }
};
FPS_REGISTER_COMPONENT(AnimEventProbe)

// A second receiver of the same method name on the same object.
class AnimEventEcho : public Component {
public:
    int marks = 0;
    static void reflect(TypeBuilder<AnimEventEcho>& t) { t.method("Mark", &AnimEventEcho::Mark); }
    void Mark(std::string) { ++marks; }
};
FPS_REGISTER_COMPONENT(AnimEventEcho)

// On a Jump event switches another animator on.
class AnimSwitcher : public Component {
public:
    // Set by the test after both animators exist; while it is null, Jump does nothing.
    Animator* turn_on = nullptr;
    static void reflect(TypeBuilder<AnimSwitcher>& t) { t.method("Jump", &AnimSwitcher::Jump); }
    // Called while the first animator is handling its event, so the other one is enabled in the
    // middle of a frame.
    void Jump() {
        if (turn_on) turn_on->set_enabled(true);
    }
};
FPS_REGISTER_COMPONENT(AnimSwitcher)

// Goes through the registered asset parser, as files do.
AssetRef<AnimatorController> controller(const std::string& text, const std::string& path = "test/anim.json") {
    std::string error;
    // The result is a general asset of the type named in the first argument, hence the cast two
    // lines down. A failed parse gives null, which the cast passes on as null.
    auto a = parse_asset("AnimatorController", Json::parse(text), error);
    // EXPECT and not ASSERT, because ASSERT returns without a value and cannot stand in a function
    // that returns one.
    EXPECT_TRUE(a) << error;
    auto c = std::dynamic_pointer_cast<AnimatorController>(a);
    // Text parsed from memory has no file, so the path is filled in by hand. The logged errors
    // quote it, as in "controller 'test/anim.json' has no state".
    if (c) c->path = path;
    return AssetRef<AnimatorController>(c);
}

// Calls the controller parser directly and returns its message. If the text parses after all, the
// test is marked failed and the message comes back as the parser left it.
std::string parse_error(const std::string& text) {
    std::string error;
    auto c = parse_animator_controller(Json::parse(text), error);
    EXPECT_FALSE(c) << "parsed although it should not: " << text;
    return error;
}

// Idle <-> Walk on the bool "Walk"; Idle -> Swing on the trigger "Attack", back by exit time;
// Reload (non-looping) and Loop (looping) for exit-time cases.
const char* kLocomotion = R"({
  "type": "AnimatorController", "name": "Locomotion",
  "parameters": [ { "name": "Walk", "type": "bool" },
                  { "name": "Attack", "type": "trigger" },
                  { "name": "Ammo", "type": "int", "default": 7 },
                  { "name": "Blend", "type": "float", "default": 0.25 },
                  { "name": "Leave", "type": "bool" } ],
  "default_state": "Idle",
  "states": [ { "name": "Walk", "length": 1, "loop": true },
              { "name": "Idle", "length": 2, "loop": true },
              { "name": "Swing", "length": 0.5 },
              { "name": "Reload", "length": 1 },
              { "name": "Loop", "length": 1, "loop": true } ],
  "transitions": [
    { "from": "Idle", "to": "Walk", "conditions": [ { "parameter": "Walk", "value": true } ] },
    { "from": "Walk", "to": "Idle", "conditions": [ { "parameter": "Walk", "value": false } ] },
    { "from": "Idle", "to": "Swing", "conditions": [ { "parameter": "Attack" } ] },
    { "from": "Swing", "to": "Idle", "exit_time": 1 },
    { "from": "Reload", "to": "Idle", "exit_time": 1 },
    { "from": "Loop", "to": "Idle", "exit_time": 0.5, "conditions": [ { "parameter": "Leave", "value": true } ] }
  ] })";

// One non-looping state with three events, and a looping one.
const char* kEvents = R"({
  "type": "AnimatorController",
  "states": [ { "name": "Swing", "length": 1,
                "events": [ { "time": 0.75, "method": "Mark", "argument": "late" },
                            { "time": 0, "method": "Mark", "argument": "start" },
                            { "time": 0.25, "method": "Mark", "argument": "early" } ] },
              { "name": "Spin", "length": 0.5, "loop": true,
                "events": [ { "time": 0.1, "method": "Mark", "argument": "spin" } ] },
              { "name": "Idle", "length": 1 },
              { "name": "Hop", "length": 1,
                "events": [ { "time": 0.2, "method": "Jump" }, { "time": 0.2, "method": "Mark", "argument": "after" } ] },
              { "name": "Silent", "length": 0.5, "loop": true,
                "events": [ { "time": 0.1, "method": "NobodyListens" } ] } ] })";

class AnimatorTest : public EngineTest {
protected:
    // Puts the animator on "Body" below "Rig", so that log lines show the full path 'Rig/Body' and
    // a test can switch the animator off through its parent. The controller's default state is
    // current on return, before a frame has run.
    Animator* make(const char* json, GameObject** out = nullptr) {
        GameObject* o = scene().create_object("Rig");
        GameObject* child = scene().create_object("Body", o);
        Animator* a = child->add_component<Animator>();
        a->set_controller(controller(json));
        // Hands out the child, not the rig: event receivers must sit on the animator's own object.
        if (out) *out = child;
        return a;
    }
};

}  // namespace

TEST_F(AnimatorTest, BoolParameterDrivesTransitionBothWays) {
    Animator* a = make(kLocomotion);
    // Idle comes from "default_state"; Walk is listed first in the controller and would show up
    // here if that key were ignored.
    EXPECT_EQ(a->current_state_name(), "Idle");
    // Five frames with both conditions of Idle unmet: Walk is false and Attack is not set.
    step(5);
    EXPECT_TRUE(a->is_in_state("Idle"));
    a->set_bool("Walk", true);
    EXPECT_TRUE(a->get_bool("Walk"));
    step();
    EXPECT_TRUE(a->is_in_state("Walk"));
    EXPECT_LT(a->state_time(), 1e-6f);  // entered at the end of that frame
    step(3);
    EXPECT_TRUE(a->is_in_state("Walk"));
    a->set_bool("Walk", false);
    step();
    EXPECT_TRUE(a->is_in_state("Idle"));
}

// One parameter "P", one condition on it and the value it holds when the frame runs.
struct ConditionCase {
    // Goes into the controller text as the parameter's type and also helps choose the setter.
    const char* type;
    const char* condition;  // JSON of the condition, parameter "P"
    const char* value;      // JSON value written to "P" before the frame
    bool taken;
};

// Takes make from AnimatorTest and adds the cases through WithParamInterface, which is not itself
// a test class and so avoids a second test base.
class AnimatorConditionTest : public AnimatorTest, public ::testing::WithParamInterface<ConditionCase> {};

TEST_P(AnimatorConditionTest, TransitionTakenExactlyWhenConditionHolds) {
    const ConditionCase& c = GetParam();
    // In a fmt string a doubled brace comes out as a single one. The two plain {} are filled with
    // the parameter type and the whole condition object.
    const std::string json = fmt::format(R"({{ "type": "AnimatorController",
        "parameters": [ {{ "name": "P", "type": "{}" }} ],
        "states": [ {{ "name": "A", "loop": true }}, {{ "name": "B" }} ],
        "transitions": [ {{ "from": "A", "to": "B", "conditions": [ {} ] }} ] }})",
                                         c.type, c.condition);
    Animator* a = make(json.c_str());
    Json v = Json::parse(c.value);
    // The setter has to fit the declared type, since a mismatch is logged and changes nothing. For
    // type "int" the value "3" goes to set_integer; for type "float" the value "0.6" goes to
    // set_float.
    if (v.is_boolean())
        a->set_bool("P", v.get<bool>());
    else if (v.is_number_integer() && std::string(c.type) == "int")
        a->set_integer("P", v.get<int>());
    else
        a->set_float("P", v.get<float>());
    // One frame is enough, because the transition has no exit time to wait for.
    step();
    EXPECT_EQ(a->is_in_state("B"), c.taken) << c.condition << " with P = " << c.value;
}

// The cases sit on the limits: greater and less are strict, so 2 against 2 is not taken either
// way. A bool condition without a mode compares with its value. The float equality uses 0.5, which
// binary floats hold exactly.
INSTANTIATE_TEST_SUITE_P(
    AnimatorConditionModes, AnimatorConditionTest,
    ::testing::Values(
        ConditionCase{"bool", R"({"parameter": "P", "value": true})", "true", true},
        ConditionCase{"bool", R"({"parameter": "P", "value": true})", "false", false},
        ConditionCase{"bool", R"({"parameter": "P", "value": false})", "false", true},
        ConditionCase{"bool", R"({"parameter": "P", "mode": "not_equals", "value": true})", "false", true},
        ConditionCase{"int", R"({"parameter": "P", "mode": "greater", "value": 2})", "3", true},
        ConditionCase{"int", R"({"parameter": "P", "mode": "greater", "value": 2})", "2", false},
        ConditionCase{"int", R"({"parameter": "P", "mode": "less", "value": 2})", "1", true},
        ConditionCase{"int", R"({"parameter": "P", "mode": "less", "value": 2})", "2", false},
        ConditionCase{"int", R"({"parameter": "P", "mode": "equals", "value": 2})", "2", true},
        ConditionCase{"int", R"({"parameter": "P", "mode": "equals", "value": 2})", "3", false},
        ConditionCase{"int", R"({"parameter": "P", "mode": "not_equals", "value": 2})", "2", false},
        ConditionCase{"float", R"({"parameter": "P", "mode": "greater", "value": 0.5})", "0.5", false},
        ConditionCase{"float", R"({"parameter": "P", "mode": "greater", "value": 0.5})", "0.6", true},
        ConditionCase{"float", R"({"parameter": "P", "mode": "less", "value": 0.5})", "0.4", true},
        ConditionCase{"float", R"({"parameter": "P", "mode": "equals", "value": 0.5})", "0.5", true}));

TEST_F(AnimatorTest, TriggerIsConsumedOnceByTheTransitionThatUsesIt) {
    Animator* a = make(kLocomotion);
    a->set_trigger("Attack");
    // A trigger that is set and not yet used reads as true through get_bool; the transition that
    // uses it turns it false.
    EXPECT_TRUE(a->get_bool("Attack"));
    step();
    EXPECT_TRUE(a->is_in_state("Swing"));
    EXPECT_FALSE(a->get_bool("Attack"));
    advance(0.6);  // Swing ends by exit time
    EXPECT_TRUE(a->is_in_state("Idle"));
    advance(1.0);
    EXPECT_TRUE(a->is_in_state("Idle")) << "a consumed trigger must not fire the transition again";

    // Set while no transition can take it, it waits and is taken once.
    a->set_trigger("Attack");
    step();
    ASSERT_TRUE(a->is_in_state("Swing"));
    // Swing has no transition on Attack, so the trigger stays set. After 0.5 seconds Swing leaves
    // for Idle by exit time, and Idle then takes the trigger back to Swing.
    a->set_trigger("Attack");
    advance(0.6);
    EXPECT_TRUE(a->is_in_state("Swing")) << "the waiting trigger sends Idle straight back to Swing";
    // The second Swing was already running for up to about 0.1 seconds, so 0.6 more takes it past
    // its length of 0.5. With the trigger used up, Idle now holds.
    advance(0.6);
    EXPECT_TRUE(a->is_in_state("Idle"));
    advance(0.5);
    EXPECT_TRUE(a->is_in_state("Idle"));

    a->set_trigger("Attack");
    // Set and reset without a frame in between, so no transition gets to see the trigger.
    a->reset_trigger("Attack");
    step();
    EXPECT_TRUE(a->is_in_state("Idle"));
}

// The bool is held at true throughout, so the any-state condition stays met while Die itself is
// playing. Die must be left out as a source, or it would start again every frame.
TEST_F(AnimatorTest, AnyStateTransitionLeavesEveryStateButDoesNotRestartItsTarget) {
    Animator* a = make(R"({ "type": "AnimatorController",
        "parameters": [ { "name": "Dead", "type": "bool" } ],
        "states": [ { "name": "Idle", "loop": true }, { "name": "Walk", "loop": true }, { "name": "Die", "length": 1 } ],
        "transitions": [ { "any_state": true, "to": "Die", "conditions": [ { "parameter": "Dead", "value": true } ] } ] })");
    // Starts from a state other than the default, and play gets there without a transition.
    a->play("Walk");
    a->set_bool("Dead", true);
    step();
    EXPECT_TRUE(a->is_in_state("Die"));
    advance(0.5);
    EXPECT_TRUE(a->is_in_state("Die"));
    // Half a second of frames has to add up here. A restart in each frame would keep the value
    // close to 0.
    EXPECT_NEAR(a->state_time(), 0.5, 0.02) << "the held bool restarted the state it leads to";
    // Dead is still true, so one frame after being put in Idle the animator is back in Die.
    a->play("Idle");
    step();
    EXPECT_TRUE(a->is_in_state("Die"));
}

// Reload and Loop are both 1 second long, so normalized time and seconds are the same number in
// the checks below.
TEST_F(AnimatorTest, ExitTimeTransitionWaitsForTheNormalizedTime) {
    Animator* a = make(kLocomotion);
    a->play("Reload");
    advance(0.9);
    EXPECT_TRUE(a->is_in_state("Reload"));
    EXPECT_NEAR(a->normalized_time(), 0.9, 0.02);
    // 0.9 + 0.15 = 1.05 passes Reload's exit time of 1. That transition has no conditions, so time
    // alone takes it.
    advance(0.15);
    EXPECT_TRUE(a->is_in_state("Idle"));

    // On a looping state an exit time below 1 comes round once per loop: a condition that turns
    // true after this loop's 0.5 waits for the next loop's.
    a->play("Loop");
    // Passes the first exit point at 0.5 while Leave is still false, so that point goes by unused.
    advance(0.7);
    a->set_bool("Leave", true);
    advance(0.7);  // state time 1.4
    EXPECT_TRUE(a->is_in_state("Loop"));
    advance(0.2);  // passes 1.5
    EXPECT_TRUE(a->is_in_state("Idle"));
}

TEST_F(AnimatorTest, PlayStartsNamedStateFromItsStartOrAGivenNormalizedTime) {
    GameObject* body = nullptr;
    Animator* a = make(kEvents, &body);
    auto* probe = body->add_component<AnimEventProbe>();
    // This controller has no "default_state" and so begins in Swing, its first state. Without this
    // call the frames below would already fire "start".
    a->play("Idle");
    step(3);
    a->play("Swing");
    EXPECT_TRUE(a->is_in_state("Swing"));
    // play takes effect at once, with no frame needed, and none of the time spent in Idle carries
    // over.
    EXPECT_EQ(a->state_time(), 0.0f);
    // An event at time 0 fires in the first frame after play, not inside play itself.
    step();
    EXPECT_EQ(probe->count("start"), 1);
    // A little over 0.3 seconds into Swing: past "early" at 0.25, short of "late" at 0.75.
    advance(0.3);
    EXPECT_EQ(probe->count("early"), 1);

    a->play("Swing");  // the playing state restarts from its start
    EXPECT_EQ(a->state_time(), 0.0f);
    step();
    EXPECT_EQ(probe->count("start"), 2);

    probe->heard.clear();
    // Layer 0, starting at half of the 1-second state. Events before the starting point are
    // skipped, so "start" and "early" stay silent, and 0.6 more seconds pass "late" at 0.75.
    a->play("Swing", 0, 0.5f);
    EXPECT_FLOAT_EQ(a->normalized_time(), 0.5f);
    advance(0.6);
    EXPECT_EQ(probe->count("start"), 0);
    EXPECT_EQ(probe->count("early"), 0);
    EXPECT_EQ(probe->count("late"), 1);
}

struct SpeedCase {
    float speed;
    // False for speed 0, where even the event at time 0 must not fire.
    bool fires;
};

class AnimatorEventSpeedTest : public AnimatorTest, public ::testing::WithParamInterface<SpeedCase> {};

// Runs Swing at a given speed and checks each event's order and moment. The time recorded by the
// probe is engine time, so a state time has to be divided by the speed to compare the two.
TEST_P(AnimatorEventSpeedTest, EventsFireOnceEachWhenStateTimePassesThem) {
    const SpeedCase& c = GetParam();
    GameObject* body = nullptr;
    Animator* a = make(kEvents, &body);
    auto* probe = body->add_component<AnimEventProbe>();
    auto* echo = body->add_component<AnimEventEcho>();
    a->set_speed(c.speed);
    a->play("Swing");
    // Three times the state's length at speed 1. Swing does not loop, so the extra time must not
    // bring its events round again.
    advance(3.0);
    if (!c.fires) {
        EXPECT_TRUE(probe->heard.empty());
        EXPECT_EQ(a->state_time(), 0.0f);
        // Leaves before the due times are worked out, which divides by the speed.
        return;
    }
    // ASSERT, because the loop below reads three entries by index.
    ASSERT_EQ(probe->heard.size(), 3u);
    // Sorted by time, though the controller lists "late" first: events fire in time order, not in
    // file order.
    const std::pair<const char*, double> expected[] = {{"start", 0.0}, {"early", 0.25}, {"late", 0.75}};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(probe->heard[i].what, expected[i].first);
        // At speed 2, "late" at state time 0.75 is due after 0.375 seconds.
        const double due = expected[i].second / c.speed;
        // An event is heard in the first frame that passes it: not before its due time and less
        // than one frame after it. The 1e-6 allows for rounding.
        EXPECT_GE(probe->heard[i].time, due - 1e-6) << expected[i].first;
        EXPECT_LT(probe->heard[i].time, due + frame_dt + 1e-6) << expected[i].first;
    }
    EXPECT_EQ(echo->marks, 3) << "every component of the object with the method hears the event";
}

INSTANTIATE_TEST_SUITE_P(AnimatorEventSpeeds, AnimatorEventSpeedTest,
                         ::testing::Values(SpeedCase{1, true}, SpeedCase{2, true}, SpeedCase{0, false}));

// Spin is 0.5 seconds long with its event at 0.1, so the event falls due at 0.1 plus 0.5 for each
// finished loop. The fourth would come at 1.6, beyond the time that passes here.
TEST_F(AnimatorTest, LoopingStateFiresItsEventsOncePerLoop) {
    GameObject* body = nullptr;
    Animator* a = make(kEvents, &body);
    auto* probe = body->add_component<AnimEventProbe>();
    a->play("Spin");
    advance(1.3);  // passes 0.1, 0.6 and 1.1
    EXPECT_EQ(probe->count("spin"), 3);
}

TEST_F(AnimatorTest, NothingAdvancesOrFiresAtTimeScaleZero) {
    GameObject* body = nullptr;
    Animator* a = make(kEvents, &body);
    auto* probe = body->add_component<AnimEventProbe>();
    // advance still lets frames run, but scaled time stands still, and the animator follows scaled
    // time.
    engine().set_time_scale(0);
    a->play("Swing");
    advance(2.0);
    EXPECT_TRUE(probe->heard.empty());
    EXPECT_EQ(a->state_time(), 0.0f);
    // Nothing was lost while time stood still: "start" at 0 is still to come, and 0.3 seconds also
    // pass "early" at 0.25.
    engine().set_time_scale(1);
    advance(0.3);
    EXPECT_EQ(probe->count("start"), 1);
    EXPECT_EQ(probe->count("early"), 1);
}

// Hop has two events at the same time, 0.2: "Jump" first, then "Mark" with "after". The handler of
// the first plays Idle, so the second belongs to a state that has ended and must be dropped even
// though it was due in the same frame.
TEST_F(AnimatorTest, HandlerThatSwitchesTheStateEndsTheOldStatesEvents) {
    GameObject* body = nullptr;
    Animator* a = make(kEvents, &body);
    auto* probe = body->add_component<AnimEventProbe>();
    probe->switch_on_jump = a;
    a->play("Hop");
    advance(0.5);
    EXPECT_EQ(probe->count("jump"), 1);
    EXPECT_EQ(probe->count("after"), 0) << "an event of a state that is no longer playing fired";
    EXPECT_TRUE(a->is_in_state("Idle"));
}

struct SwitchOffCase {
    // Used as the last part of the test's name.
    const char* name;
    // True switches off the parent "Rig", so the animator is off through its object; false
    // disables just the component. Both must behave alike.
    bool whole_object;
};

class AnimatorSwitchOffTest : public AnimatorTest, public ::testing::WithParamInterface<SwitchOffCase> {};

// Switching off resets the animator at once, and until it is on again writes and play are ignored
// while reads give the controller's defaults. Each parameter is first moved off its default so
// that the reset can be seen.
TEST_P(AnimatorSwitchOffTest, SwitchedOffIgnoresWritesReadsDefaultsAndRestarts) {
    GameObject* body = nullptr;
    Animator* a = make(kLocomotion, &body);
    GameObject* rig = body->parent();
    auto switch_on = [&](bool on) {
        if (GetParam().whole_object)
            rig->set_active(on);
        else
            a->set_enabled(on);
    };
    a->set_bool("Walk", true);
    a->set_integer("Ammo", 3);
    a->set_float("Blend", 0.9f);
    step(10);
    ASSERT_TRUE(a->is_in_state("Walk"));

    switch_on(false);
    EXPECT_FALSE(a->get_bool("Walk"));
    // 7 and 0.25 are the defaults in the controller, not the 3 and 0.9 written above.
    EXPECT_EQ(a->get_integer("Ammo"), 7);
    EXPECT_FLOAT_EQ(a->get_float("Blend"), 0.25f);
    // From here to play, the calls name things that exist, so being switched off is the sole
    // reason for them to have no effect.
    a->set_bool("Walk", true);
    a->set_integer("Ammo", 1);
    a->play("Reload");
    EXPECT_FALSE(a->get_bool("Walk"));
    EXPECT_EQ(a->get_integer("Ammo"), 7);
    EXPECT_EQ(a->current_state_name(), "Idle");
    step(10);

    switch_on(true);
    EXPECT_EQ(a->current_state_name(), "Idle");
    EXPECT_EQ(a->state_time(), 0.0f);
    EXPECT_FALSE(a->get_bool("Walk"));
    EXPECT_EQ(a->get_integer("Ammo"), 7);
    // Had Walk stayed true, the first of these frames would take Idle to Walk.
    step(5);
    EXPECT_TRUE(a->is_in_state("Idle")) << "the write made while switched off must not have stuck";
}

// The last argument names each test after its case. GoogleTest needs such names to be unique and
// made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(AnimatorSwitchOff, AnimatorSwitchOffTest,
                         ::testing::Values(SwitchOffCase{"Component", false}, SwitchOffCase{"Object", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Setting a controller drops the old state and parameters and begins at the new default state
// without a frame. Both are shown with names the old controller did not have.
TEST_F(AnimatorTest, ControllerSwapRestartsOnTheNewController) {
    Animator* a = make(kLocomotion);
    a->set_bool("Walk", true);
    step();
    ASSERT_TRUE(a->is_in_state("Walk"));
    a->set_controller(controller(R"({ "type": "AnimatorController",
        "parameters": [ { "name": "Hide", "type": "bool", "default": true } ],
        "default_state": "Shown",
        "states": [ { "name": "Hidden" }, { "name": "Shown", "loop": true } ],
        "transitions": [ { "from": "Shown", "to": "Hidden", "conditions": [ { "parameter": "Hide", "value": false } ] } ] })",
                                 "test/hands.json"));
    EXPECT_EQ(a->current_state_name(), "Shown");
    // The default is true while the transition out of Shown asks for false, so the animator stays
    // in Shown until Hide is written.
    EXPECT_TRUE(a->get_bool("Hide"));
    a->set_bool("Hide", false);
    step();
    EXPECT_TRUE(a->is_in_state("Hidden"));
    EXPECT_FALSE(a->has_parameter("Walk"));
    a->set_bool("Walk", true);  // a name of the old controller
    require_error("has no parameter \"Walk\"");
}

TEST_F(AnimatorTest, BadNamesLogOneLineWithThePathAndChangeNothing) {
    GameObject* body = nullptr;
    Animator* a = make(kLocomotion, &body);
    // No frame runs in this test. Walk is false, so a frame would take the transition back to Idle
    // and spoil the checks on the state.
    a->play("Walk");
    // Each mistake is made three times, yet the counts below expect one line per mistake.
    for (int i = 0; i < 3; ++i) {
        a->play("Run");
        a->set_bool("Sprint", true);
        a->set_float("Walk", 1.0f);  // a bool, not a float
        // A read of an unknown name still returns a value, 0 for an int.
        EXPECT_EQ(a->get_integer("Clip"), 0);
    }
    EXPECT_TRUE(a->is_in_state("Walk"));
    // Reload is a valid state, so the layer number alone makes this call fail.
    a->play("Reload", 2);
    EXPECT_TRUE(a->is_in_state("Walk"));
    EXPECT_EQ(log().count(
                  "Animator on 'Rig/Body': play(\"Run\"): controller 'test/anim.json' has no state \"Run\""),
              1);
    EXPECT_EQ(log().count("Animator on 'Rig/Body': set_bool(\"Sprint\")"), 1);
    EXPECT_EQ(log().count("parameter \"Walk\" of controller 'test/anim.json' is a bool, not a float"), 1);
    EXPECT_EQ(log().count("get_integer(\"Clip\")"), 1);
    EXPECT_EQ(log().count("only layer 0"), 1);
    require_error("has no state \"Run\"");
    require_error("no parameter \"Sprint\"");
    require_error("is a bool, not a float");
    require_error("no parameter \"Clip\"");
    require_error("only layer 0");
}

TEST_F(AnimatorTest, EventWithoutReceiverLogsOnceWithTheObjectPath) {
    Animator* a = make(kEvents);
    a->play("Silent");
    // The event comes round in each loop without a receiver; the log gets one line, and the
    // animator goes on looping.
    advance(1.6);  // three loops pass the event
    EXPECT_EQ(log().count("animation event \"NobodyListens\" of state \"Silent\""), 1);
    require_error("no component on 'Rig/Body' has a method of that name");
    EXPECT_TRUE(a->is_in_state("Silent"));
}

struct BadController {
    const char* json;
    // A part of the expected message, not all of it.
    const char* error;
};

// Rests on GoogleTest's own base, since parsing needs neither a scene nor frames.
class AnimatorControllerFileTest : public ::testing::TestWithParam<BadController> {};

TEST_P(AnimatorControllerFileTest, RejectedWithAClearReason) {
    const std::string error = parse_error(GetParam().json);
    EXPECT_NE(error.find(GetParam().error), std::string::npos) << "got: " << error;
}

// Each message names the faulty place by its index, such as states[0].events[0].time. All cases
// but the first leave out "type": the parser is called directly, so nothing has to be chosen by
// it. States without a "length" get through to the later checks, so that key may be left out while
// 0 may not be given.
INSTANTIATE_TEST_SUITE_P(
    AnimatorControllerFiles, AnimatorControllerFileTest,
    ::testing::Values(
        BadController{R"({"type": "AnimatorController"})", "needs a non-empty list \"states\""},
        BadController{R"({"states": [{"name": "A", "length": 1, "events": [{"time": 1.5, "method": "M"}]}]})",
                      "states[0].events[0].time: 1.5 lies outside the state's 0..1 seconds"},
        BadController{R"({"states": [{"name": "A", "length": 0}]})",
                      "states[0].length: must be greater than 0"},
        BadController{R"({"states": [{"name": "A"}, {"name": "A"}]})",
                      "states[1]: a second state named \"A\""},
        BadController{R"({"states": [{"name": "A"}], "default_state": "B"})",
                      "default_state: no state is named \"B\""},
        BadController{
            R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "B", "exit_time": 1}]})",
            "transitions[0].to: no state is named \"B\""},
        BadController{R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "A"}]})",
                      "needs conditions or an exit time"},
        BadController{R"({"states": [{"name": "A"}], "transitions": [{"to": "A", "exit_time": 1}]})",
                      "either a \"from\" state or \"any_state\": true"},
        BadController{R"({"states": [{"name": "A"}],
                          "transitions": [{"from": "A", "to": "A", "conditions": [{"parameter": "X"}]}]})",
                      "conditions[0]: unknown parameter \"X\""},
        BadController{R"({"parameters": [{"name": "N", "type": "int"}], "states": [{"name": "A"}],
                          "transitions": [{"from": "A", "to": "A", "conditions": [{"parameter": "N", "value": 1}]}]})",
                      "an int condition needs a mode"},
        BadController{
            R"({"parameters": [{"name": "T", "type": "trigger", "default": true}], "states": [{"name": "A"}]})",
            "a trigger has no default"},
        BadController{R"({"parameters": [{"name": "T", "type": "string"}], "states": [{"name": "A"}]})",
                      "type must be \"bool\", \"int\", \"float\" or \"trigger\""}));

TEST_F(AnimatorTest, SceneFileSetsControllerAndSpeedAndReportsABadControllerFile) {
    // Asset paths in the scene text below are looked up in the test fixtures.
    AssetRootScope root(FPS_TEST_FIXTURES);
    // Loading collects problems instead of stopping at one, so Door must work although Sword's
    // controller is bad.
    std::vector<std::string> problems;
    load_scene_text(scene(), R"({ "objects": [
        { "name": "Door", "components": [ { "type": "Animator",
            "fields": { "controller": "animation/door.controller.json", "speed": 0.5 } } ] },
        { "name": "Sword", "components": [ { "type": "Animator",
            "fields": { "controller": "animation/bad_event.controller.json" } } ] } ] })",
                    "doors.json", problems);
    // ASSERT, because the next lines read problems[0].
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("Sword"), std::string::npos) << problems[0];
    EXPECT_NE(problems[0].find("states[0].events[0].time: 2 lies outside"), std::string::npos) << problems[0];

    auto* door = scene().find("Door")->get_component<Animator>();
    EXPECT_EQ(door->speed(), 0.5f);
    EXPECT_EQ(door->current_state_name(), "Closed");
    door->set_bool("Open", true);
    step();
    EXPECT_TRUE(door->is_in_state("Opening"));
    advance(0.9);  // half speed: the 0.5-second state is at 0.45
    EXPECT_NEAR(door->state_time(), 0.45, 0.02);
}

// Two rigs use the same controller, the second switched off before a frame has run. The first
// one's Jump event turns it on in the middle of a frame, and that frame must not count for it.
TEST_F(AnimatorTest, AnimatorSwitchedOnByAnEventHandlerAdvancesFromTheNextFrame) {
    GameObject* body = nullptr;
    Animator* first = make(kEvents, &body);
    auto* hears_first = body->add_component<AnimEventProbe>();
    auto* switcher = body->add_component<AnimSwitcher>();
    GameObject* other = nullptr;
    Animator* later = make(kEvents, &other);
    auto* hears_later = other->add_component<AnimEventProbe>();
    later->set_enabled(false);
    switcher->turn_on = later;
    first->play("Hop");
    // Stops at the frame in which Jump is heard, at 0.2 seconds into Hop, so the checks below see
    // the state at the end of that very frame.
    ASSERT_TRUE(run_until([&] { return hears_first->count("jump") == 1; }, 1.0));
    EXPECT_TRUE(later->enabled());
    EXPECT_EQ(later->state_time(), 0.0f) << "it was advanced in the frame it was switched on";
    EXPECT_TRUE(hears_later->heard.empty());
    step();
    EXPECT_GT(later->state_time(), 0.0f);
    // The second animator was never told to play anything. It begins in Swing, the first state
    // listed, whose event at time 0 fires in its first own frame.
    EXPECT_EQ(hears_later->count("start"), 1);
}
