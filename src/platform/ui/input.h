#pragma once
// Player input: the touch-control layer the game reads, plain desktop input, and the input
// sources (tests, the session runner) that drive both.
//
// Game code reads the touch-control layer through the static facade `Input` and plain desktop
// input through `DesktopInput`; both have the same calls:
//
//     Input::get_key("LeftShift")       held this frame
//     Input::get_key_down("C")          went down since the previous frame
//     Input::get_key_up("R")            went up since the previous frame
//     Input::get_mouse_button(0)        primary (0) / secondary (1) button, also _down and _up
//     Input::get_axis("Mouse X")        "Mouse X", "Mouse Y", "Horizontal", "Vertical", any name
//     Input::mouse_position()           pointer, pixels from the bottom-left corner
//
// Key and axis names are matched ignoring case, spaces, '_' and '-': "LeftShift", "Left Shift"
// and "left_shift" are one key. Mouse button n is also the key "Mouse<n>".
//
// Latching. What sources do between two frames is collected and latched at frame step 2; the
// latched state then holds for every fixed step and every per-frame call of that frame, and
// changes a source makes during a frame count from the next frame on:
// - down this frame: the key went from not held to held at least once since the last latch;
// - up this frame: it went from held to not held at least once since the last latch;
// - held: it is held at the latch.
// So a key pressed and released in the same gap between frames is down and up in the next frame
// and not held in it; a key released and pressed again in one gap is up, down and held. A key is
// held while any holder holds it (two fire buttons, a control and a script): it goes up when the
// last one lets go.
//
// Axes: a value set by a holder stays until that holder changes or clears it (a joystick held
// over); deltas (a drag on the look pad, pointer motion) are added up between two frames and
// count for the next frame only. The axis value of a frame is the sum of both.
//
// On-screen controls are `TouchControl` components on UI objects, bound to a key, a mouse button
// or axes. A source can press a control only while the control is effectively enabled (its
// object active in hierarchy); a press otherwise logs a warning and does nothing. A control
// that is switched off (or destroyed, or torn down with its scene) while held lets go.
//
// Desktop drags: a desktop source starts a drag on an object; while it lasts the desktop
// mouse button 0 is held, and once per frame, right after the latch, every effectively enabled
// component of that object that registers the method "OnMouseDrag" (no argument) is called,
// so it reads that frame's desktop axes.

#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace fps {

class GameObject;

// ---- latched state (shared by both devices) ----------------------------------------------------

class InputState {
public:
    using Holder = uint64_t;

    // ---- changes from sources (seen from the next latch on) ----
    // Returns false (and changes nothing) when this holder already holds / does not hold it.
    bool press(std::string_view key, Holder holder);
    bool release(std::string_view key, Holder holder);
    void set_axis(std::string_view axis, Holder holder, float value);
    void clear_axis(std::string_view axis, Holder holder);
    void add_axis_delta(std::string_view axis, float delta);
    void set_pointer(Vec2 position) { pending_pointer_ = position; }
    void add_pointer_delta(Vec2 delta) { pending_pointer_ += delta; }
    // Lets go of every key and axis value this holder holds.
    void release_all(Holder holder);
    bool holds(std::string_view key, Holder holder) const;

    void latch();

    // ---- latched queries ----
    bool key(std::string_view key) const;
    bool key_down(std::string_view key) const;
    bool key_up(std::string_view key) const;
    float axis(std::string_view axis) const;
    Vec2 pointer() const { return pointer_; }
    bool any_key() const;
    bool any_key_down() const;
    // Names (as first written) of the keys held this frame, for status lines.
    std::vector<std::string> held_keys() const;

    static std::string normalize(std::string_view name);
    // Holder ids are unique in the process, so a stale one never matches a live holder.
    static Holder new_holder();
    static std::string mouse_key(int button) { return "mouse" + std::to_string(button); }
    // The keys and axes a player has (keyboard keys, mouse buttons "Mouse0".."Mouse6"; the mouse and
    // movement axes), as first written. Readers of scripts check names against them.
    static const std::vector<std::string>& known_key_names();
    static const std::vector<std::string>& known_axis_names();
    static bool is_known_key(std::string_view name);
    static bool is_known_axis(std::string_view name);

private:
    struct Key {
        std::string display;
        std::vector<Holder> holders;
        bool pending_down = false, pending_up = false;
        bool held = false, down = false, up = false;
    };
    struct Axis {
        std::map<Holder, float> values;
        float pending_delta = 0;
        float value = 0;
    };
    Key* find_key(std::string_view name, bool create, std::string_view display = {});
    const Key* find_key(std::string_view name) const;

    std::map<std::string, Key, std::less<>> keys_;
    std::map<std::string, Axis, std::less<>> axes_;
    Vec2 pending_pointer_{0, 0};
    Vec2 pointer_{0, 0};
};

// ---- the touch-control layer ---------------------------------------------------------------------

class InputService : public EngineService {
public:
    static constexpr const char* kFacade = "Input";
    // Input latches before other services at frame step 2.
    int order() const override { return -50; }
    void latch_input() override { state_.latch(); }

    InputState& state() { return state_; }
    const InputState& state() const { return state_; }

private:
    InputState state_;
};

namespace detail {
// False, with an error naming `who`, for a mouse button outside 0..6.
bool valid_mouse_button(int button, const char* who);
}  // namespace detail

// The static facade over one service's input state (see Input and DesktopInput below); all of
// it is the latched state of the frame. `Service::kFacade` names it in messages.
template <typename Service>
struct InputFacade {
    static bool get_key(std::string_view name) { return state().key(name); }
    static bool get_key_down(std::string_view name) { return state().key_down(name); }
    static bool get_key_up(std::string_view name) { return state().key_up(name); }
    // Buttons 0 (primary) and 1 (secondary); other numbers up to 6 are plain keys "Mouse<n>".
    static bool get_mouse_button(int b) { return button(b) && state().key(InputState::mouse_key(b)); }
    static bool get_mouse_button_down(int b) {
        return button(b) && state().key_down(InputState::mouse_key(b));
    }
    static bool get_mouse_button_up(int b) { return button(b) && state().key_up(InputState::mouse_key(b)); }
    static float get_axis(std::string_view name) { return state().axis(name); }
    static float get_axis_raw(std::string_view name) { return get_axis(name); }
    static Vec2 mouse_position() { return state().pointer(); }
    static bool any_key() { return state().any_key(); }
    static bool any_key_down() { return state().any_key_down(); }

private:
    static const InputState& state() { return Engine::current().service<Service>().state(); }
    static bool button(int b) { return detail::valid_mouse_button(b, Service::kFacade); }
};

// What game code reads: the touch-control layer.
struct Input : InputFacade<InputService> {};

// ---- plain desktop input -------------------------------------------------------------------------

class DesktopInputService : public EngineService {
public:
    static constexpr const char* kFacade = "DesktopInput";
    static constexpr const char* kDragMethod = "OnMouseDrag";

    int order() const override { return -49; }
    // Latches, then notifies the dragged object.
    void latch_input() override;

    InputState& state() { return state_; }
    const InputState& state() const { return state_; }

    // The drag lasts until end_drag (or until the object is gone or inactive); one at a time.
    bool begin_drag(GameObject& obj, InputState::Holder holder);
    void end_drag(InputState::Holder holder);
    GameObject* dragged() const { return drag_target_.get(); }

private:
    InputState state_;
    Ref<GameObject> drag_target_;
    InputState::Holder drag_holder_ = 0;
};

struct DesktopInput : InputFacade<DesktopInputService> {};

// ---- on-screen controls --------------------------------------------------------------------------

enum class TouchControlKind {
    Key = 0,          // holds `key` while pressed
    MouseButton = 1,  // holds mouse button `mouse_button` while pressed
    Axis = 2,         // adds `value` to `axis` while pressed
    Joystick = 3,     // while pressed, its deflection (x, y in -1..1) times `value` goes to `axis`, `axis_y`
    Pad = 4,          // drags on it add delta times `value` to `axis`, `axis_y` ("Mouse X", "Mouse Y")
};

class TouchControl final : public Component {
public:
    TouchControlKind kind = TouchControlKind::Key;
    std::string key;
    int mouse_button = 0;
    std::string axis;
    std::string axis_y;
    float value = 1;

    // Used by InputSource; each returns false when the control is not effectively enabled.
    bool press(Vec2 deflection = {0, 0});
    bool move(Vec2 deflection);
    bool drag(Vec2 delta);
    void release();
    bool pressed() const { return pressed_; }

    void on_disable() override { release(); }
    static void reflect(TypeBuilder<TouchControl>& t);

private:
    InputState::Holder holder();
    bool usable(const char* what);
    void apply_deflection(Vec2 deflection);

    InputState::Holder holder_ = 0;
    bool pressed_ = false;
};

// ---- sources ----------------------------------------------------------------------------------------

enum class InputDevice { Touch, Desktop };

// Drives one device's input, as a player's fingers or keyboard would. Everything it holds is let
// go when it is destroyed. Changes count from the next frame on (see the latching rules above).
class InputSource {
public:
    explicit InputSource(InputDevice device = InputDevice::Touch);
    ~InputSource();
    InputSource(const InputSource&) = delete;
    InputSource& operator=(const InputSource&) = delete;

    InputDevice device() const { return device_; }

    void press_key(std::string_view key);
    void release_key(std::string_view key);
    // Press and release in one go: down and up in the next frame, never held.
    void tap_key(std::string_view key);
    bool holds_key(std::string_view key) const;

    void press_mouse_button(int button);
    void release_mouse_button(int button);
    void click_mouse_button(int button);

    // Holds the axis at `value` until changed; 0 clears this source's part.
    void set_axis(std::string_view axis, float value);
    // Adds to the axis for the next frame only (pointer motion, look drags).
    void add_axis_delta(std::string_view axis, float delta);
    void set_pointer(Vec2 position);

    // On-screen controls (touch device only): every TouchControl on the object. press_control
    // logs a warning and does nothing when a control is not active; returns whether any pressed.
    bool press_control(GameObject& obj, Vec2 deflection = {0, 0});
    bool move_control(GameObject& obj, Vec2 deflection);
    bool drag_control(GameObject& obj, Vec2 delta);
    void release_control(GameObject& obj);

    // Drag notifications (desktop device only).
    bool begin_drag(GameObject& obj);
    void end_drag();

    // Lets go of every key, button, axis value and control this source holds.
    void release_all();

private:
    InputState& state() const;

    InputDevice device_;
    InputState::Holder holder_;
    std::vector<Ref<TouchControl>> pressed_controls_;
};

}  // namespace fps
