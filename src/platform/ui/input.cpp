/*
 * Collects key, axis and pointer input from several sources and turns it into one steady picture
 * per frame. Writers press, release and set axes under a holder number, which goes into pending
 * state; latch() then copies that into the values that key(), key_down(), key_up() and axis()
 * report, so a change is visible only after the next latch. TouchControl maps on-screen controls
 * onto that state, and DesktopInputService adds drags on game objects. InputSource drives either
 * one on behalf of a single holder and lets go of what it holds when it is destroyed.
 */
#include "platform/ui/input.h"

#include "platform/core/game_object.h"
#include "platform/core/log.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cmath>

namespace fps {

// ---- InputState -------------------------------------------------------------------------------------

std::string InputState::normalize(std::string_view name) {
    // Spaces, underscores and hyphens are dropped and the rest lower-cased, so "Left Shift",
    // "left_shift" and "LeftShift" all become "leftshift". Keys and axes are stored under this
    // form, so lookups must go through it too.
    std::string out;
    out.reserve(name.size());
    for (char ch : name) {
        if (ch == ' ' || ch == '_' || ch == '-') continue;
        // tolower is undefined for negative values other than EOF, and a plain char may be
        // negative for non-ASCII bytes, hence the cast.
        out.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(ch))));
    }
    return out;
}

// The list backs is_known_key() only; press() does not consult it and creates an entry for
// whatever non-empty name it is given.
const std::vector<std::string>& InputState::known_key_names() {
    static const std::vector<std::string> names = {"A",
                                                   "B",
                                                   "C",
                                                   "D",
                                                   "E",
                                                   "F",
                                                   "G",
                                                   "H",
                                                   "I",
                                                   "J",
                                                   "K",
                                                   "L",
                                                   "M",
                                                   "N",
                                                   "O",
                                                   "P",
                                                   "Q",
                                                   "R",
                                                   "S",
                                                   "T",
                                                   "U",
                                                   "V",
                                                   "W",
                                                   "X",
                                                   "Y",
                                                   "Z",
                                                   "Alpha0",
                                                   "Alpha1",
                                                   "Alpha2",
                                                   "Alpha3",
                                                   "Alpha4",
                                                   "Alpha5",
                                                   "Alpha6",
                                                   "Alpha7",
                                                   "Alpha8",
                                                   "Alpha9",
                                                   "F1",
                                                   "F2",
                                                   "F3",
                                                   "F4",
                                                   "F5",
                                                   "F6",
                                                   "F7",
                                                   "F8",
                                                   "F9",
                                                   "F10",
                                                   "F11",
                                                   "F12",
                                                   "Mouse0",
                                                   "Mouse1",
                                                   "Mouse2",
                                                   "Mouse3",
                                                   "Mouse4",
                                                   "Mouse5",
                                                   "Mouse6",
                                                   "LeftShift",
                                                   "RightShift",
                                                   "LeftControl",
                                                   "RightControl",
                                                   "LeftAlt",
                                                   "RightAlt",
                                                   "Space",
                                                   "Return",
                                                   "Escape",
                                                   "Tab",
                                                   "Backspace",
                                                   "Delete",
                                                   "LeftArrow",
                                                   "RightArrow",
                                                   "UpArrow",
                                                   "DownArrow"};
    return names;
}

const std::vector<std::string>& InputState::known_axis_names() {
    static const std::vector<std::string> names = {"Mouse X", "Mouse Y", "Mouse ScrollWheel", "Horizontal",
                                                   "Vertical"};
    return names;
}

namespace {
bool names_one_of(std::string_view name, const std::vector<std::string>& names) {
    // Both sides are normalized, so "mouse x" matches the listed "Mouse X". Two listed names that
    // differ only in case or separators would count as the same name.
    const std::string n = InputState::normalize(name);
    return std::any_of(names.begin(), names.end(),
                       [&](const std::string& k) { return InputState::normalize(k) == n; });
}
}  // namespace

bool InputState::is_known_key(std::string_view name) {
    return names_one_of(name, known_key_names());
}

bool InputState::is_known_axis(std::string_view name) {
    return names_one_of(name, known_axis_names());
}

// Numbers start at 1, which leaves 0 free to mean "no holder yet" in TouchControl and "no drag" in
// DesktopInputService. The atomic counter keeps them unique across threads.
InputState::Holder InputState::new_holder() {
    static std::atomic<Holder> next{1};
    return next++;
}

// With `create` set, an unknown name gets a fresh entry, otherwise the result is null. The display
// text is fixed by the call that creates the entry: after a first press of "left_shift",
// held_keys() keeps that spelling even if later presses say "LeftShift".
InputState::Key* InputState::find_key(std::string_view name, bool create, std::string_view display) {
    std::string n = normalize(name);
    auto it = keys_.find(n);
    if (it != keys_.end()) return &it->second;
    if (!create) return nullptr;
    Key k;
    k.display = std::string(display.empty() ? name : display);
    return &keys_.emplace(std::move(n), std::move(k)).first->second;
}

const InputState::Key* InputState::find_key(std::string_view name) const {
    auto it = keys_.find(normalize(name));
    return it == keys_.end() ? nullptr : &it->second;
}

// True only when this holder was not yet holding the key, so a repeated press changes nothing and
// gives no second down edge.
bool InputState::press(std::string_view key, Holder holder) {
    // Tested on the normalized name, because a name such as "_-" is not empty but normalizes to
    // nothing and would create an entry without a name.
    if (normalize(key).empty()) {
        log_error("Input: a key needs a name");
        return false;
    }
    Key* k = find_key(key, true);
    if (std::find(k->holders.begin(), k->holders.end(), holder) != k->holders.end()) return false;
    // Only the first holder makes a down edge. If holders 3 and 5 both press "W", just the press
    // by 3 sets it, and the key stays held until both have let go.
    if (k->holders.empty()) k->pending_down = true;
    k->holders.push_back(holder);
    return true;
}

// False when the key was never pressed or this holder does not hold it; one holder cannot let go
// of a key for another.
bool InputState::release(std::string_view key, Holder holder) {
    Key* k = find_key(key, false);
    if (!k) return false;
    auto it = std::find(k->holders.begin(), k->holders.end(), holder);
    if (it == k->holders.end()) return false;
    k->holders.erase(it);
    // The up edge waits for the last holder. It is kept apart from pending_down, so a press and a
    // release between two latches both survive.
    if (k->holders.empty()) k->pending_up = true;
    return true;
}

bool InputState::holds(std::string_view key, Holder holder) const {
    const Key* k = find_key(key);
    return k && std::find(k->holders.begin(), k->holders.end(), holder) != k->holders.end();
}

// Each holder has one value per axis, and a later call replaces it. It stays in force over the
// following latches until it is set to 0, cleared or released.
void InputState::set_axis(std::string_view axis, Holder holder, float value) {
    // A NaN or infinity stored here would spoil the sum that latch() builds from all holders, for
    // as long as the value stayed.
    if (!std::isfinite(value)) {
        log_error("Input: axis \"{}\" value {} is not finite; ignored", axis, value);
        return;
    }
    // Zero removes the holder's share instead of storing it, so a centred stick leaves nothing
    // behind and creates no axis entry.
    if (value == 0) {
        clear_axis(axis, holder);
        return;
    }
    axes_[normalize(axis)].values[holder] = value;
}

void InputState::clear_axis(std::string_view axis, Holder holder) {
    auto it = axes_.find(normalize(axis));
    if (it != axes_.end()) it->second.values.erase(holder);
}

// Deltas belong to no holder and add up until the next latch: 3 and then 4 are read as 7 for one
// frame. release_all() does not take them back.
void InputState::add_axis_delta(std::string_view axis, float delta) {
    if (!std::isfinite(delta)) {
        log_error("Input: axis \"{}\" delta {} is not finite; ignored", axis, delta);
        return;
    }
    axes_[normalize(axis)].pending_delta += delta;
}

// Does for every key what release() does for one, with the same rule that only the last holder
// leaving gives an up edge. Axis values of this holder go too, while those of other holders stay.
void InputState::release_all(Holder holder) {
    for (auto& [name, k] : keys_) {
        auto it = std::find(k.holders.begin(), k.holders.end(), holder);
        if (it == k.holders.end()) continue;
        k.holders.erase(it);
        if (k.holders.empty()) k.pending_up = true;
    }
    for (auto& [name, a] : axes_) a.values.erase(holder);
}

// Publishes the pending input as the picture that readers see until the next call. Calling it
// twice in one frame would lose the edges, since the second call finds them already cleared.
void InputState::latch() {
    for (auto& [name, k] : keys_) {
        // Held comes from the holders as they stand now, the edges from what happened since the
        // last latch. A key tapped in between therefore reads down and up but not held.
        k.held = !k.holders.empty();
        k.down = k.pending_down;
        k.up = k.pending_up;
        k.pending_down = k.pending_up = false;
    }
    for (auto& [name, a] : axes_) {
        // The one-time delta and the lasting values of all holders are added without a clamp: a
        // delta of 2 with holders at 0.5 and 1 gives 3.5, and 1.5 at the next latch if nothing
        // changes.
        float sum = a.pending_delta;
        for (const auto& [holder, v] : a.values) sum += v;
        a.value = sum;
        a.pending_delta = 0;
    }
    pointer_ = pending_pointer_;
}

bool InputState::key(std::string_view name) const {
    const Key* k = find_key(name);
    return k && k->held;
}

bool InputState::key_down(std::string_view name) const {
    const Key* k = find_key(name);
    return k && k->down;
}

bool InputState::key_up(std::string_view name) const {
    const Key* k = find_key(name);
    return k && k->up;
}

// An axis that nobody has written reads 0, the same as one at rest.
float InputState::axis(std::string_view name) const {
    auto it = axes_.find(normalize(name));
    return it == axes_.end() ? 0.0f : it->second.value;
}

// Mouse buttons count as well, since they are pressed as keys under their mouse_key() names.
bool InputState::any_key() const {
    return std::any_of(keys_.begin(), keys_.end(), [](const auto& kv) { return kv.second.held; });
}

bool InputState::any_key_down() const {
    return std::any_of(keys_.begin(), keys_.end(), [](const auto& kv) { return kv.second.down; });
}

std::vector<std::string> InputState::held_keys() const {
    std::vector<std::string> out;
    for (const auto& [name, k] : keys_)
        if (k.held) out.push_back(k.display);
    return out;
}

// ---- mouse buttons
// -----------------------------------------------------------------------------------------

bool detail::valid_mouse_button(int button, const char* who) {
    // The range matches Mouse0 to Mouse6 in known_key_names(). `who` only prefixes the error
    // message.
    if (button >= 0 && button <= 6) return true;
    log_error("{}: there is no mouse button {} (0 is primary, 1 secondary)", who, button);
    return false;
}

// ---- desktop drags ---------------------------------------------------------------------------------------

bool DesktopInputService::begin_drag(GameObject& obj, InputState::Holder holder) {
    // Refused before anything is changed, so a drag already running goes on.
    if (!obj.active_in_hierarchy() || obj.is_destroying()) {
        log_warning("DesktopInput: '{}' is not active in hierarchy; the drag is ignored", obj.path());
        return false;
    }
    if (drag_target_) end_drag(drag_holder_);
    bool receiver = false;
    for (const auto& c : obj.components())
        if (c->type_info().find_method(kDragMethod)) receiver = true;
    // A missing receiver is only a warning: the drag still starts and the primary button is still
    // pressed.
    if (!receiver)
        log_warning("DesktopInput: no component on '{}' has a method \"{}\"", obj.path(), kDragMethod);
    drag_target_ = &obj;
    drag_holder_ = holder;
    state_.press(InputState::mouse_key(0), holder);
    return true;
}

void DesktopInputService::end_drag(InputState::Holder holder) {
    // Only the holder that began the drag can end it. The second test covers a call with 0 while
    // no drag is running, which would otherwise pass as a match.
    if (drag_holder_ != holder || drag_holder_ == 0) return;
    state_.release(InputState::mouse_key(0), drag_holder_);
    drag_target_ = nullptr;
    drag_holder_ = 0;
}

// Latches first, so the drag methods called below read this frame's input. They run once per latch
// for as long as the drag lasts.
void DesktopInputService::latch_input() {
    state_.latch();
    if (drag_holder_ == 0) return;
    GameObject* obj = drag_target_.get();
    if (!obj || obj->is_destroying() || !obj->active_in_hierarchy()) {
        // The button was held at the latch just done, so its up edge is seen only after the next
        // one.
        end_drag(drag_holder_);  // the pointer has nothing left under it
        return;
    }
    // The receivers are gathered before any of them runs, because a called method may add, remove
    // or destroy components and so disturb a loop over obj->components().
    std::vector<std::pair<Ref<Component>, const MethodInfo*>> receivers;
    for (const auto& c : obj->components())
        if (const MethodInfo* m = c->type_info().find_method(kDragMethod)) receivers.emplace_back(c.get(), m);
    for (const auto& [ref, m] : receivers) {
        Component* c = ref.get();
        // Checked again right before each call, since an earlier receiver may have disabled or
        // destroyed this one.
        if (!c || !c->is_active_and_enabled() || c->is_destroying()) continue;
        run_method(*c, *m);
    }
}

// ---- TouchControl ----------------------------------------------------------------------------------------

void TouchControl::reflect(TypeBuilder<TouchControl>& t) {
    FPS_FIELD(t, kind);
    FPS_FIELD(t, key);
    FPS_FIELD(t, mouse_button);
    FPS_FIELD(t, axis);
    FPS_FIELD(t, axis_y);
    FPS_FIELD(t, value);
}
FPS_REGISTER_COMPONENT(TouchControl)

InputState::Holder TouchControl::holder() {
    // Created on first use and then kept for the control's life. The number belongs to the control
    // and not to whoever touches it, so two sources pressing one control count as a single holder.
    if (holder_ == 0) holder_ = InputState::new_holder();
    return holder_;
}

// Gates press, move and drag. release() does not ask it, so a control that was disabled while
// pressed can still let go.
bool TouchControl::usable(const char* what) {
    if (is_active_and_enabled() && !is_destroying()) return true;
    log_warning("Input: {} is not active; the {} is ignored", describe(), what);
    return false;
}

void TouchControl::apply_deflection(Vec2 d) {
    InputState& s = Engine::current().service<InputService>().state();
    // Each component is limited by itself, so a full diagonal (1, 1) is allowed. A deflection of
    // (2, -0.5) with `value` 3 sets 3 and -1.5.
    d = glm::clamp(d, Vec2(-1, -1), Vec2(1, 1));
    if (!axis.empty()) s.set_axis(axis, holder(), d.x * value);
    if (!axis_y.empty()) s.set_axis(axis_y, holder(), d.y * value);
}

// Returns false, with pressed_ untouched, when the control is inactive or its binding is unusable.
// Pressing an already pressed key control returns true but gives no new down edge, as its holder
// is already on the key.
bool TouchControl::press(Vec2 deflection) {
    if (!usable("press")) return false;
    InputState& s = Engine::current().service<InputService>().state();
    switch (kind) {
        case TouchControlKind::Key:
            if (key.empty()) {
                log_error("Input: {} is bound to no key", describe());
                return false;
            }
            s.press(key, holder());
            break;
        case TouchControlKind::MouseButton:
            if (mouse_button < 0 || mouse_button > 6) {
                log_error("Input: {} is bound to mouse button {}, which does not exist", describe(),
                          mouse_button);
                return false;
            }
            s.press(InputState::mouse_key(mouse_button), holder());
            break;
        case TouchControlKind::Axis:
            if (axis.empty()) {
                log_error("Input: {} is bound to no axis", describe());
                return false;
            }
            // A plain axis control sets its fixed `value`; the deflection counts only for a
            // joystick.
            s.set_axis(axis, holder(), value);
            break;
        case TouchControlKind::Joystick:
            apply_deflection(deflection);
            break;
        case TouchControlKind::Pad:
            break;  // a pad acts through drags
    }
    pressed_ = true;
    return true;
}

bool TouchControl::move(Vec2 deflection) {
    if (kind != TouchControlKind::Joystick) return false;
    // The first move of an untouched joystick acts as its press, so callers may start with either.
    if (!pressed_) return press(deflection);
    if (!usable("move")) return false;
    apply_deflection(deflection);
    return true;
}

// Needs no earlier press and leaves pressed_ alone, as a delta is used up by the next latch. A
// delta of 10 with `value` 0.5 adds 5 to the axis.
bool TouchControl::drag(Vec2 delta) {
    if (kind != TouchControlKind::Pad) return false;
    if (!usable("drag")) return false;
    InputState& s = Engine::current().service<InputService>().state();
    if (!axis.empty()) s.add_axis_delta(axis, delta.x * value);
    if (!axis_y.empty()) s.add_axis_delta(axis_y, delta.y * value);
    return true;
}

void TouchControl::release() {
    if (!pressed_) return;
    // Cleared before the engine check, so the control counts as released even when no engine is
    // left to tell.
    pressed_ = false;
    if (!Engine::has_current()) return;
    // Letting go by holder rather than by binding also frees what was pressed if `key`, `axis` or
    // `kind` changed in the meantime.
    Engine::current().service<InputService>().state().release_all(holder());
}

// ---- InputSource ----------------------------------------------------------------------------------------

InputSource::InputSource(InputDevice device) : device_(device), holder_(InputState::new_holder()) {}

InputSource::~InputSource() {
    // state() goes through the current engine, so a source that outlives it must not reach for the
    // input services.
    if (Engine::has_current()) release_all();
}

// Looked up at each call and not cached, so the source follows whichever engine is current.
InputState& InputSource::state() const {
    if (device_ == InputDevice::Desktop) return Engine::current().service<DesktopInputService>().state();
    return Engine::current().service<InputService>().state();
}

void InputSource::press_key(std::string_view key) {
    state().press(key, holder_);
}
void InputSource::release_key(std::string_view key) {
    state().release(key, holder_);
}
// Both edges fall before the same latch. For a key nobody else holds, key_down() and key_up() are
// then true together for one frame while key() stays false.
void InputSource::tap_key(std::string_view key) {
    state().press(key, holder_);
    state().release(key, holder_);
}
bool InputSource::holds_key(std::string_view key) const {
    return state().holds(key, holder_);
}

void InputSource::press_mouse_button(int button) {
    if (detail::valid_mouse_button(button, "InputSource")) press_key(InputState::mouse_key(button));
}
void InputSource::release_mouse_button(int button) {
    if (detail::valid_mouse_button(button, "InputSource")) release_key(InputState::mouse_key(button));
}
void InputSource::click_mouse_button(int button) {
    if (detail::valid_mouse_button(button, "InputSource")) tap_key(InputState::mouse_key(button));
}

void InputSource::set_axis(std::string_view axis, float value) {
    state().set_axis(axis, holder_, value);
}
void InputSource::add_axis_delta(std::string_view axis, float delta) {
    state().add_axis_delta(axis, delta);
}
void InputSource::set_pointer(Vec2 position) {
    state().set_pointer(position);
}

namespace {
bool touch_only(InputDevice d, const char* what) {
    if (d == InputDevice::Touch) return true;
    log_error("InputSource: {} needs the touch device; on-screen controls are not desktop input", what);
    return false;
}
}  // namespace

// Presses every TouchControl on the object and returns true if at least one accepted.
bool InputSource::press_control(GameObject& obj, Vec2 deflection) {
    if (!touch_only(device_, "press_control")) return false;
    auto controls = obj.get_components<TouchControl>();
    if (controls.empty()) {
        log_warning("InputSource: '{}' has no TouchControl", obj.path());
        return false;
    }
    bool any = false;
    for (TouchControl* c : controls) {
        if (!c->press(deflection)) continue;
        any = true;
        // Each pressed control is remembered once, so that release_all() can find it later;
        // repeated presses do not make the list grow.
        bool known = std::any_of(pressed_controls_.begin(), pressed_controls_.end(),
                                 [c](const Ref<TouchControl>& r) { return r.get() == c; });
        if (!known) pressed_controls_.emplace_back(c);
    }
    return any;
}

bool InputSource::move_control(GameObject& obj, Vec2 deflection) {
    if (!touch_only(device_, "move_control")) return false;
    bool any = false;
    for (TouchControl* c : obj.get_components<TouchControl>())
        if (c->kind == TouchControlKind::Joystick) {
            // Read before move(), which may itself press the joystick. Only in that case does the
            // control need to be added to the list.
            bool was = c->pressed();
            if (c->move(deflection)) {
                any = true;
                if (!was) pressed_controls_.emplace_back(c);
            }
        }
    return any;
}

bool InputSource::drag_control(GameObject& obj, Vec2 delta) {
    if (!touch_only(device_, "drag_control")) return false;
    bool any = false;
    // Dragged pads are not remembered, because a delta leaves nothing held that would have to be
    // released.
    for (TouchControl* c : obj.get_components<TouchControl>())
        if (c->kind == TouchControlKind::Pad && c->drag(delta)) any = true;
    return any;
}

// Pressed state lives in the control, so this also lets go of a control that another source
// pressed.
void InputSource::release_control(GameObject& obj) {
    if (!touch_only(device_, "release_control")) return;
    for (TouchControl* c : obj.get_components<TouchControl>()) {
        c->release();
        // References whose control is gone are dropped in the same pass.
        std::erase_if(pressed_controls_, [c](const Ref<TouchControl>& r) { return !r || r.get() == c; });
    }
}

bool InputSource::begin_drag(GameObject& obj) {
    if (device_ != InputDevice::Desktop) {
        log_error(
            "InputSource: drags on objects are desktop input; use an InputSource(InputDevice::Desktop)");
        return false;
    }
    return Engine::current().service<DesktopInputService>().begin_drag(obj, holder_);
}

void InputSource::end_drag() {
    if (device_ == InputDevice::Desktop) Engine::current().service<DesktopInputService>().end_drag(holder_);
}

void InputSource::release_all() {
    // Controls press under their own holder numbers, so the release by holder_ below would not
    // reach them.
    for (const auto& r : pressed_controls_)
        if (TouchControl* c = r.get()) c->release();
    pressed_controls_.clear();
    // Ending the drag also clears its target. Releasing the button alone would leave latch_input()
    // calling the drag methods.
    if (device_ == InputDevice::Desktop) end_drag();
    state().release_all(holder_);
}

}  // namespace fps
