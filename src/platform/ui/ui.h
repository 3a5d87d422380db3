#pragma once
// UI widgets: canvases, rectangle transforms, texts, images, buttons, sliders and toggles.
//
// Widgets are state that game code sets and tests read back; nothing is drawn. The behaviour
// they do have:
// - A button runs its `on_click` bindings, then its code-side listeners, when tapped, and only
//   while its object is active in hierarchy, the component enabled and `interactable` set.
// - Setting a slider's value clamps it to [min, max] (rounded when `whole_numbers`), and calls
//   the change bindings with the new value only when the value changes. A toggle likewise with
//   its bool. Setting from code notifies whatever the widget's state; `set_*_without_notify`
//   does not. A player's drag or tap (`Slider::drag`, `Toggle::tap`) needs the widget to be
//   interactable, like a button.
//
// Bindings come from scene files ({target object, component type, method, argument}) and are
// resolved by name through the reflection registry each time they run, so a binding to a method
// that does not exist logs one error naming the object, the component and the method, and the
// other bindings still run. See UiBinding.

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/reflection.h"
#include "platform/ui/ui_label.h"
#include "platform/ui/ui_sprite.h"

#include <functional>
#include <string>
#include <vector>

namespace fps {

// ---- bindings --------------------------------------------------------------------------------------

// One call a widget makes by name when it fires.
//
// - `target`: the object whose component is called.
// - `component`: the registered type name ("MainMenu"); empty means the first component of the
//   object that registers `method`. The pseudo type "GameObject" offers "SetActive" (bool).
// - `method`: a registered method or routine of that type.
// - `argument`: for a method that takes a parameter, its value as text ("3", "0.5", "true",
//   "FirstLevelNew"). Left empty on a slider or toggle binding, the method receives the
//   widget's new value instead. A method without a parameter ignores it.
struct UiBinding {
    static constexpr const char* kTypeName = "UiBinding";
    Ref<GameObject> target;
    std::string component;
    std::string method;
    std::string argument;

    static void reflect(StructBuilder<UiBinding>& b);
};

// Runs each binding in order. `owner` and `list` name the source in messages ("Button on
// 'Canvas/Play': on_click[1]: ..."); `value` is the widget's value (none for buttons).
void run_bindings(const std::vector<UiBinding>& bindings, const Component& owner, std::string_view list,
                  const MethodArg& value = {});

// Code-side listeners of a widget. A listener added with an owner is skipped (and dropped) once
// the owner is destroyed, so components can wire widgets in code without dangling captures.
template <typename... Args>
class UiListeners {
public:
    using Fn = std::function<void(Args...)>;
    int add(Fn fn, Component* owner = nullptr) {
        entries_.push_back({next_id_, std::move(fn), Ref<Component>(owner)});
        return next_id_++;
    }
    void remove(int id) {
        std::erase_if(entries_, [id](const Entry& e) { return e.id == id; });
    }
    void clear() { entries_.clear(); }
    int count() const { return static_cast<int>(entries_.size()); }
    void run(Args... args) {
        std::erase_if(entries_, [](const Entry& e) { return e.owner_gone(); });
        auto snapshot = entries_;  // listeners may add or remove listeners
        for (auto& e : snapshot) {
            if (e.owner_gone()) continue;
            e.fn(args...);
        }
    }

private:
    struct Entry {
        int id;
        Fn fn;
        Ref<Component> owner;  // unset: the listener has no owner to outlive
        bool owner_gone() const { return owner.was_set() && !owner; }
    };
    std::vector<Entry> entries_;
    int next_id_ = 1;
};

// ---- layout state ------------------------------------------------------------------------------------

enum class CanvasRenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };

class Canvas : public Component {
public:
    CanvasRenderMode render_mode = CanvasRenderMode::ScreenSpaceOverlay;
    // The object of the camera that draws the canvas in camera space or world space.
    Ref<GameObject> world_camera;
    float plane_distance = 100;  // camera space: distance from the camera
    float scale_factor = 1;
    Vec2 reference_size{1920, 1080};
    int sorting_order = 0;

    static void reflect(TypeBuilder<Canvas>& t);
};

// The rectangle of a UI object: state only, no layout pass.
class RectTransform : public Component {
public:
    Vec2 anchored_position{0, 0};
    Vec2 size{100, 100};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchor_min{0.5f, 0.5f};
    Vec2 anchor_max{0.5f, 0.5f};

    float width() const { return size.x; }
    float height() const { return size.y; }

    static void reflect(TypeBuilder<RectTransform>& t);
};

// ---- graphics ------------------------------------------------------------------------------------------

class Text final : public Component {
public:
    std::string text;
    int font_size = 14;
    Color color = Color::black();
    TextAnchor alignment = TextAnchor::UpperLeft;

    static void reflect(TypeBuilder<Text>& t);
};

enum class ImageType { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };
enum class FillMethod { Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4 };

class Image final : public Component {
public:
    AssetRef<Sprite> sprite;
    Color color = Color::white();
    ImageType image_type = ImageType::Simple;
    FillMethod fill_method = FillMethod::Horizontal;

    // Always within 0..1: the setter clamps, and a value written past the setter (a scene file)
    // reads clamped. A NaN is refused with an error.
    float fill_amount() const;
    void set_fill_amount(float v);

    static void reflect(TypeBuilder<Image>& t);

private:
    float fill_amount_ = 1;
};

class RawImage : public Component {
public:
    std::string texture;
    Color color = Color::white();

    static void reflect(TypeBuilder<RawImage>& t);
};

// ---- controls ---------------------------------------------------------------------------------------------

// What buttons, sliders and toggles share: the interactable flag.
class Selectable : public Component {
public:
    bool interactable = true;
    // The object active in hierarchy, the component enabled and interactable set.
    bool can_interact() const { return blocked_reason().empty(); }
    // Why a player cannot use it now ("its object is not active in hierarchy", "it is disabled",
    // "it is not interactable"), or empty when they can.
    std::string_view blocked_reason() const;
};

class Button : public Selectable {
public:
    std::vector<UiBinding> on_click;

    // Runs the bindings and the listeners when can_interact(); returns whether it did.
    bool tap();
    int add_listener(std::function<void()> fn, Component* owner = nullptr) {
        return listeners_.add(std::move(fn), owner);
    }
    void remove_listener(int id) { listeners_.remove(id); }
    void remove_all_listeners() { listeners_.clear(); }

    static void reflect(TypeBuilder<Button>& t);

private:
    UiListeners<> listeners_;
};

// A player's tap on a button (see Button::tap).
inline bool tap(Button& button) {
    return button.tap();
}

class Slider : public Selectable {
public:
    std::vector<UiBinding> on_value_changed;

    // Always within the range: a value written past the setter (a scene file) reads clamped.
    float value() const { return clamped(value_); }
    // Clamps (and rounds with whole numbers); calls the change bindings and listeners with the
    // new value when it differs from the old one. A NaN is refused with an error.
    void set_value(float v);
    void set_value_without_notify(float v);
    // The value as 0..1 of the range (0 for an empty range).
    float normalized_value() const;
    void set_normalized_value(float t);

    float min_value() const { return min_value_; }
    float max_value() const { return max_value_; }
    bool whole_numbers() const { return whole_numbers_; }
    // Changing the range or rounding re-clamps the value, notifying when it moves.
    void set_min_value(float v);
    void set_max_value(float v);
    void set_whole_numbers(bool w);

    // A player's drag to `v`: like set_value, but only when can_interact().
    bool drag(float v);

    int add_listener(std::function<void(float)> fn, Component* owner = nullptr) {
        return listeners_.add(std::move(fn), owner);
    }
    void remove_listener(int id) { listeners_.remove(id); }
    void remove_all_listeners() { listeners_.clear(); }

    static void reflect(TypeBuilder<Slider>& t);

private:
    float clamped(float v) const;
    void apply(float v, bool send);
    void reclamp(float before);
    void notify(float v);

    float min_value_ = 0;
    float max_value_ = 1;
    bool whole_numbers_ = false;
    float value_ = 0;
    UiListeners<float> listeners_;
};

class Toggle : public Selectable {
public:
    std::vector<UiBinding> on_value_changed;

    bool is_on() const { return is_on_; }
    // Calls the change bindings and listeners with the new state when it changes.
    void set_is_on(bool on);
    void set_is_on_without_notify(bool on) { is_on_ = on; }
    // A player's tap: flips the toggle when can_interact(); returns whether it did.
    bool tap();

    int add_listener(std::function<void(bool)> fn, Component* owner = nullptr) {
        return listeners_.add(std::move(fn), owner);
    }
    void remove_listener(int id) { listeners_.remove(id); }
    void remove_all_listeners() { listeners_.clear(); }

    static void reflect(TypeBuilder<Toggle>& t);

private:
    bool is_on_ = false;
    UiListeners<bool> listeners_;
};

inline bool tap(Toggle& toggle) {
    return toggle.tap();
}

}  // namespace fps
