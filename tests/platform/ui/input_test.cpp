/*
 * Feeds the engine made-up key, axis, pointer and touch-control changes through InputSource
 * objects and checks what scripts read back. A test changes a source between frames, calls step(),
 * and then asks Input or DesktopInput, or compares the journal that a probe component wrote while
 * the frame ran. The order matters: a change made through a source shows up only in the frame that
 * the next step() runs. The touch layer and the desktop device hold separate state, so a source
 * made for one is not seen through the other.
 */
#include "platform/ui/input.h"
#include "support/engine_fixture.h"

#include <fmt/format.h>

using namespace fps;
using namespace fps::test;

namespace {

// Writes what it sees of one key in every fixed step and every update.
class InputProbe : public Component {
public:
    std::string key = "C";
    std::vector<std::string> seen;  // "f1 down held", "u1 held", ...
    static void reflect(TypeBuilder<InputProbe>& t) { t.field("key", &InputProbe::key); }
    void fixed_update() override { record("f"); }
    void update() override { record("u"); }

private:
    // The parts are added in the fixed order down, up, held, so the expected strings must use it
    // too. A key going down in frame 1 gives "f1 down held" in a fixed step and "u1 down held" in
    // update.
    void record(const char* phase) {
        std::string s = phase + std::to_string(Time::frame_count());
        if (Input::get_key_down(key)) s += " down";
        if (Input::get_key_up(key)) s += " up";
        if (Input::get_key(key)) s += " held";
        seen.push_back(s);
    }
};
FPS_REGISTER_COMPONENT(InputProbe)

// Presses a key from inside update, as a handler would.
class InputPresser : public Component {
public:
    InputSource* source = nullptr;
    std::vector<std::string> seen;
    void update() override {
        // Presses in frame 1 only and never releases, so a later " down" can come only from this
        // one press. The source must be set before the first step.
        if (Time::frame_count() == 1) source->press_key("X");
    }
    // Reads in the late phase, so the frame 1 entry is taken after update has already pressed the
    // key in that same frame.
    void late_update() override {
        seen.push_back(std::to_string(Time::frame_count()) + (Input::get_key_down("X") ? " down" : " -"));
    }
};

// Turns its object while dragged, by the desktop pointer's "Mouse X" of the frame.
class DragProbe : public Component {
public:
    std::vector<float> mouse_x;
    // Once a single drag call finds the button up, this stays false, so one check at the end
    // covers all the calls.
    bool button_held = true;
    // OnMouseDrag overrides nothing; the engine can reach it only through the name registered
    // here.
    static void reflect(TypeBuilder<DragProbe>& t) { t.method("OnMouseDrag", &DragProbe::OnMouseDrag); }
    void OnMouseDrag() {
        mouse_x.push_back(DesktopInput::get_axis("Mouse X"));
        button_held = button_held && DesktopInput::get_mouse_button(0);
    }
};
FPS_REGISTER_COMPONENT(DragProbe)

class InputTest : public EngineTest {
protected:
    InputTest() {
        // The journals rely on this: 0.04 / 0.02 gives two "f" entries before each "u" entry,
        // which shows that an edge is visible in both fixed steps.
        frame_dt = 0.04;  // two fixed steps of 0.02 per frame
    }
    InputProbe* probe(const std::string& key = "C") {
        auto* p = scene().create_object("Probe")->add_component<InputProbe>();
        p->key = key;
        return p;
    }
    using Seen = std::vector<std::string>;
};

}  // namespace

// ---- latching ----------------------------------------------------------------------------------------

TEST_F(InputTest, DownAndUpLastExactlyOneFrameInEveryFixedStepAndUpdate) {
    InputProbe* p = probe();
    InputSource src;
    src.press_key("C");
    // The first of these frames takes the down edge; the second proves that the edge is gone while
    // the key is still held.
    step(2);
    src.release_key("C");
    step(2);
    EXPECT_EQ(p->seen, (Seen{"f1 down held", "f1 down held", "u1 down held",  // frame 1: went down
                             "f2 held", "f2 held", "u2 held",                 // frame 2: held only
                             "f3 up", "f3 up", "u3 up",                       // frame 3: went up
                             "f4", "f4", "u4"}));
}

TEST_F(InputTest, EdgesWithinOneGapBetweenFrames) {
    struct Case {
        const char* name;
        bool held_before;
        // Applied in order with no step between them, so all of them fall into the same gap.
        std::vector<const char*> actions;  // "+" press, "-" release
        std::string expect;                // what the next frame's update sees after the frame number
    } cases[] = {
        {"press and release", false, {"+", "-"}, " down up"},
        {"release and press again", true, {"-", "+"}, " down up held"},
        {"press twice from one source", false, {"+", "+"}, " down held"},
        {"release of a key not held", false, {"-"}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InputProbe* p = probe();
        InputSource src;
        // Steps once after the press so that its down edge is used up. Any " down" seen later must
        // then come from the actions of the case.
        if (c.held_before) {
            src.press_key("C");
            step();
        }
        for (const char* a : c.actions) {
            if (a[0] == '+')
                src.press_key("C");
            else
                src.release_key("C");
        }
        p->seen.clear();
        step();
        ASSERT_FALSE(p->seen.empty());
        // Frames keep counting across the cases, so the number is read from Time instead of being
        // written into the table. The first case expects "u1 down up": both edges are reported
        // although the key is no longer held.
        EXPECT_EQ(p->seen.back(), fmt::format("u{}{}", Time::frame_count(), c.expect));
        // Releasing and stepping uses up the up edge, so the next case starts with the key up and
        // no edge pending.
        src.release_all();
        step();
        destroy(&p->game_object());
    }
}

TEST_F(InputTest, ChangesMadeDuringAFrameCountFromTheNextFrame) {
    InputSource src;
    auto* presser = scene().create_object("Presser")->add_component<InputPresser>();
    presser->source = &src;
    // Frame 1 presses after input was latched and sees nothing, frame 2 sees the edge, and in
    // frame 3 the edge is over although the key is still held.
    step(3);
    EXPECT_EQ(presser->seen, (Seen{"1 -", "2 down", "3 -"}));
}

TEST_F(InputTest, AKeyStaysHeldUntilItsLastHolderLetsGo) {
    InputProbe* p = probe("Mouse0");
    InputSource a, b;
    a.press_mouse_button(0);
    b.press_mouse_button(0);
    step();
    // Source b still holds the button, so this release must cause no up edge. The edge comes in
    // frame 3, after b lets go as well.
    a.release_mouse_button(0);
    step();
    EXPECT_TRUE(Input::get_mouse_button(0));
    EXPECT_FALSE(Input::get_mouse_button_up(0));
    b.release_mouse_button(0);
    step();
    EXPECT_TRUE(Input::get_mouse_button_up(0));
    EXPECT_EQ(p->seen.back(), "u3 up");  // button n is the key "Mouse<n>"
}

TEST_F(InputTest, KeyNamesIgnoreCaseSpacesAndUnderscores) {
    InputSource src;
    src.press_key("Left Shift");
    // A click is a press and a release in one gap, so the next frame reports both edges while the
    // button reads as not held.
    src.click_mouse_button(1);
    step();
    EXPECT_TRUE(Input::get_key("LeftShift"));
    EXPECT_TRUE(Input::get_key("left_shift"));
    EXPECT_FALSE(Input::get_key("RightShift"));
    EXPECT_TRUE(Input::get_mouse_button_down(1));
    EXPECT_TRUE(Input::get_mouse_button_up(1));
    EXPECT_FALSE(Input::get_mouse_button(1));
    EXPECT_FALSE(Input::get_mouse_button(0));

    // An unknown button number answers false and also logs an error, so a wrong index does not
    // pass for a button that is merely up.
    EXPECT_FALSE(Input::get_mouse_button(9));
    require_error("Input: there is no mouse button 9");
}

TEST_F(InputTest, SourceLetsGoOfEverythingWhenDestroyed) {
    {
        InputSource src;
        src.press_key("W");
        src.set_axis("Vertical", 1);
        step();
        EXPECT_TRUE(Input::get_key("W"));
    }
    // The source died at the end of the block above. Its release is latched like any other, so the
    // up edge appears in this frame and its axis share is gone.
    step();
    EXPECT_TRUE(Input::get_key_up("W"));
    EXPECT_FLOAT_EQ(Input::get_axis("Vertical"), 0);
}

// ---- axes and pointer ---------------------------------------------------------------------------------

TEST_F(InputTest, HeldAxisValuesStayAndDeltasCountForOneFrame) {
    InputSource stick, pad;
    stick.set_axis("Horizontal", -0.5f);
    pad.add_axis_delta("Mouse X", 2);
    pad.add_axis_delta("Mouse X", 1.5f);  // motion between two frames adds up
    pad.set_pointer({300, 200});
    step();
    EXPECT_FLOAT_EQ(Input::get_axis("Horizontal"), -0.5f);
    EXPECT_FLOAT_EQ(Input::get_axis("Mouse X"), 3.5f);
    EXPECT_EQ(Input::mouse_position(), Vec2(300, 200));
    EXPECT_FLOAT_EQ(Input::get_axis("Mouse Y"), 0);

    // The stick still holds -0.5, so the sum is -0.5 + 1 = 0.5. Mouse X gets no new motion and
    // falls back to 0, while the pointer position stays.
    pad.set_axis("Horizontal", 1);  // a second holder adds to the first
    step();
    EXPECT_FLOAT_EQ(Input::get_axis("Horizontal"), 0.5f);
    EXPECT_FLOAT_EQ(Input::get_axis("Mouse X"), 0);
    EXPECT_EQ(Input::mouse_position(), Vec2(300, 200));

    // Setting 0 takes away only the stick's share and leaves the pad's 1. The lower-case name
    // below shows that axis names ignore case.
    stick.set_axis("Horizontal", 0);
    step();
    EXPECT_FLOAT_EQ(Input::get_axis("horizontal"), 1);
}

// ---- on-screen controls ----------------------------------------------------------------------------------

namespace {
// Plain pointers to objects that the scene owns; they are of no use once the canvas has been
// destroyed.
struct Controls {
    GameObject* canvas;
    GameObject* fire;
    GameObject* crouch;
    GameObject* forward;
    GameObject* stick;
    GameObject* look;
};

Controls make_controls(Scene& scene) {
    Controls c;
    c.canvas = scene.create_object("MainControllerCanvas");
    // Each control becomes a child of the canvas, so switching the canvas off reaches all of them.
    // The pair gives the object for the result and the component for its settings.
    auto add = [&](const char* name, TouchControlKind kind) {
        GameObject* o = scene.create_object(name, c.canvas);
        TouchControl* t = o->add_component<TouchControl>();
        t->kind = kind;
        return std::make_pair(o, t);
    };
    auto [fire, f] = add("Fire", TouchControlKind::MouseButton);
    f->mouse_button = 0;
    auto [crouch, k] = add("Crouch", TouchControlKind::Key);
    k->key = "C";
    auto [forward, a] = add("Forward", TouchControlKind::Axis);
    a->axis = "Vertical";
    a->value = 1;
    auto [stick, j] = add("Joystick", TouchControlKind::Joystick);
    j->axis = "Horizontal";
    j->axis_y = "Vertical";
    auto [look, l] = add("LookPad", TouchControlKind::Pad);
    l->axis = "Mouse X";
    l->axis_y = "Mouse Y";
    // For a pad the value scales the motion: a drag of {10, -4} arrives as Mouse X 5 and Mouse Y
    // -2.
    l->value = 0.5f;
    c.fire = fire;
    c.crouch = crouch;
    c.forward = forward;
    c.stick = stick;
    c.look = look;
    return c;
}
}  // namespace

TEST_F(InputTest, ControlsRaiseTheirKeyButtonOrAxis) {
    Controls c = make_controls(scene());
    InputSource finger;
    EXPECT_TRUE(finger.press_control(*c.fire));
    EXPECT_TRUE(finger.press_control(*c.crouch));
    EXPECT_TRUE(finger.press_control(*c.forward));
    EXPECT_TRUE(finger.drag_control(*c.look, {10, -4}));
    step();
    EXPECT_TRUE(Input::get_mouse_button_down(0));
    EXPECT_TRUE(Input::get_key_down("C"));
    EXPECT_FLOAT_EQ(Input::get_axis("Vertical"), 1);
    EXPECT_FLOAT_EQ(Input::get_axis("Mouse X"), 5);
    EXPECT_FLOAT_EQ(Input::get_axis("Mouse Y"), -2);

    finger.release_control(*c.crouch);
    // Forward and the joystick both feed "Vertical" and holders add up. If Forward were still
    // held, the stick's -1 would read as 1 - 1 = 0.
    finger.release_control(*c.forward);
    EXPECT_TRUE(finger.press_control(*c.stick, {0.25f, -2}));  // deflection is limited to -1..1
    step();
    EXPECT_TRUE(Input::get_key_up("C"));
    EXPECT_TRUE(Input::get_mouse_button(0));
    EXPECT_FLOAT_EQ(Input::get_axis("Horizontal"), 0.25f);
    EXPECT_FLOAT_EQ(Input::get_axis("Vertical"), -1);
    EXPECT_FLOAT_EQ(Input::get_axis("Mouse X"), 0);

    // Moving a stick that is already pressed replaces its deflection: Horizontal goes from 0.25 to
    // -1 and is not added up.
    EXPECT_TRUE(finger.move_control(*c.stick, {-1, 0}));
    step();
    EXPECT_FLOAT_EQ(Input::get_axis("Horizontal"), -1);
    EXPECT_FLOAT_EQ(Input::get_axis("Vertical"), 0);
}

TEST_F(InputTest, ControlsWorkOnlyWhileActiveInHierarchy) {
    struct Case {
        const char* name;
        bool canvas_active, self_active, enabled;
    } cases[] = {
        {"canvas off", false, true, true},
        {"control object off", true, false, true},
        {"control component disabled", true, true, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Controls c = make_controls(scene());
        c.canvas->set_active(k.canvas_active);
        c.crouch->set_active(k.self_active);
        c.crouch->get_component<TouchControl>()->set_enabled(k.enabled);
        // Every case produces the same warning text, so an entry left from the case before would
        // satisfy the check below.
        log().clear();
        InputSource finger;
        EXPECT_FALSE(finger.press_control(*c.crouch));
        EXPECT_TRUE(
            log().contains(LogLevel::Warning, "TouchControl on 'MainControllerCanvas/Crouch' is not active"));
        step();
        EXPECT_FALSE(Input::get_key_down("C"));
        EXPECT_FALSE(Input::get_key("C"));
        destroy(c.canvas);
        step();
    }
}

TEST_F(InputTest, AControlSwitchedOffWhileHeldLetsGo) {
    Controls c = make_controls(scene());
    InputProbe* p = probe("Mouse0");
    // Key C gets two holders, the finger through the Crouch control and the keyboard directly, so
    // losing the control must not release it.
    InputSource finger, keyboard;
    keyboard.press_key("C");
    finger.press_control(*c.fire);
    finger.press_control(*c.crouch);
    finger.press_control(*c.forward);
    step();
    c.canvas->set_active(false);  // the lose page hides the controls
    step();
    EXPECT_TRUE(Input::get_mouse_button_up(0));
    EXPECT_FALSE(Input::get_mouse_button(0));
    EXPECT_FLOAT_EQ(Input::get_axis("Vertical"), 0);
    EXPECT_TRUE(Input::get_key("C"));  // the keyboard still holds it
    EXPECT_EQ(p->seen.back(), "u2 up");

    c.canvas->set_active(true);  // coming back does not press them again
    step();
    EXPECT_FALSE(Input::get_mouse_button(0));
    EXPECT_FALSE(c.fire->get_component<TouchControl>()->pressed());

    finger.press_control(*c.fire);
    step();
    // Destroying a held control has to let go of its button just as switching it off does.
    destroy(c.fire);
    step(2);
    EXPECT_FALSE(Input::get_mouse_button(0));
}

// ---- plain desktop input ---------------------------------------------------------------------------------

TEST_F(InputTest, DesktopInputIsSeparateFromTheTouchLayer) {
    InputSource touch, desk(InputDevice::Desktop);
    desk.tap_key("RightArrow");
    desk.add_axis_delta("Mouse X", 1);
    touch.press_key("LeftArrow");
    step();
    EXPECT_TRUE(DesktopInput::get_key_down("RightArrow"));
    EXPECT_FALSE(DesktopInput::get_key("LeftArrow"));
    EXPECT_FLOAT_EQ(DesktopInput::get_axis("Mouse X"), 1);
    EXPECT_FALSE(Input::get_key_down("RightArrow"));
    EXPECT_TRUE(Input::get_key("LeftArrow"));
    EXPECT_FLOAT_EQ(Input::get_axis("Mouse X"), 0);

    GameObject* obj = scene().create_object("Fire");
    obj->add_component<TouchControl>();
    // The object does carry a TouchControl, so the refusal comes from the source being a desktop
    // one.
    EXPECT_FALSE(desk.press_control(*obj));
    require_error("on-screen controls are not desktop input");
}

TEST_F(InputTest, DragNotifiesOnMouseDragOncePerFrameWithThatFramesAxis) {
    GameObject* gun = scene().create_object("PreviewGun");
    auto* d = gun->add_component<DragProbe>();
    InputSource desk(InputDevice::Desktop);
    ASSERT_TRUE(desk.begin_drag(*gun));
    desk.add_axis_delta("Mouse X", 1);
    step();
    desk.add_axis_delta("Mouse X", -2);
    step();
    // No motion is added for this frame, yet the drag is still notified, with 0. That is the third
    // entry.
    step();
    EXPECT_EQ(d->mouse_x, (std::vector<float>{1, -2, 0}));
    EXPECT_TRUE(d->button_held);

    desk.end_drag();
    step(2);
    EXPECT_EQ(d->mouse_x.size(), 3u);
    EXPECT_FALSE(DesktopInput::get_mouse_button(0));

    // A drag ends when its object goes away.
    ASSERT_TRUE(desk.begin_drag(*gun));
    // This frame adds the fourth entry. Switching the object off then ends the drag, and switching
    // it on again does not resume it, so the count stays at 4.
    step();
    gun->set_active(false);
    step();
    gun->set_active(true);
    step(2);
    EXPECT_EQ(d->mouse_x.size(), 4u);
    EXPECT_FALSE(DesktopInput::get_mouse_button(0));

    gun->set_active(false);
    EXPECT_FALSE(desk.begin_drag(*gun));
    EXPECT_TRUE(
        log().contains(LogLevel::Warning, "'PreviewGun' is not active in hierarchy; the drag is ignored"));
}
