/*
 * Turns the look and walking that a step asks for into axis, key and mouse button input, and tells
 * whether the on-screen controls for such input are showing. A step measures its turn with
 * turn_between and hands it to the swipe that takes a Look, which picks the tank, view or on-foot
 * variant. Each variant limits the turn to kMaxTurnPerFrame, so a large one takes several frames
 * of measuring and swiping. Steps call wait_for_control before they press or swipe, and go on only
 * when it returns nullopt.
 */
#include "app/scripted_player/player_inputs.h"

#include "app/scripted_player/scene_probes.h"
#include "app/scripted_player/step_options.h"
#include "combat/mouse_rotator.h"
#include "platform/core/core.h"
#include "platform/packages/first_person_controller.h"
#include "platform/packages/tank_package.h"
#include "platform/ui/input.h"
#include "platform/ui/ui.h"

#include <fmt/format.h>
#include <algorithm>
#include <cmath>

namespace fps::scripted {

namespace {

float degrees(float radians) {
    return radians * 180.0f / 3.14159265f;
}

// `input` must already be normalized, as hidden_control does it, since only the control's side is
// normalized here. A joystick or pad answers to either of its two axes.
bool binds(const TouchControl& t, const std::string& input) {
    switch (t.kind) {
        case TouchControlKind::Key:
            return InputState::normalize(t.key) == input;
        case TouchControlKind::MouseButton:
            return "mouse" + std::to_string(t.mouse_button) == input;
        case TouchControlKind::Axis:
            return InputState::normalize(t.axis) == input;
        case TouchControlKind::Joystick:
        case TouchControlKind::Pad:
            return InputState::normalize(t.axis) == input || InputState::normalize(t.axis_y) == input;
    }
    return false;
}

}  // namespace

// Yaw is the signed angle between the flat directions, from -180 to 180, so the shorter way round
// is taken: from (0, 0, 1) to (1, 0, 1) it is +45. Pitch is the difference in elevation, positive
// upwards. The clamps keep a rounded value just past 1 from making asin return NaN.
Vec2 turn_between(Vec3 from, Vec3 to) {
    const float yaw = degrees(std::atan2(from.z * to.x - from.x * to.z, from.x * to.x + from.z * to.z));
    const float elevation_from = degrees(std::asin(std::clamp(normalized(from).y, -1.0f, 1.0f)));
    const float elevation_to = degrees(std::asin(std::clamp(normalized(to).y, -1.0f, 1.0f)));
    return {yaw, elevation_to - elevation_from};
}

bool swipe(StepContext& c, FirstPersonController& p, Vec2 turn, std::string& error) {
    if (p.x_sensitivity == 0 || p.y_sensitivity == 0) {
        error =
            "the look does not turn: the first-person controller's sensitivity is 0 (is "
            "\"FPSSensitivityValue\" saved?)";
        return false;
    }
    // look() applies the same limit before it calls, so what it takes off its remaining turn is
    // what is sent here. Dividing by the sensitivity turns degrees into an axis delta: 6 degrees
    // at a sensitivity of 2 add 3.
    const float yaw = std::clamp(turn.x, -kMaxTurnPerFrame, kMaxTurnPerFrame);
    const float pitch = std::clamp(turn.y, -kMaxTurnPerFrame, kMaxTurnPerFrame);
    if (yaw != 0) c.input.add_axis_delta("Mouse X", yaw / p.x_sensitivity);
    if (pitch != 0) c.input.add_axis_delta("Mouse Y", pitch / p.y_sensitivity);
    return true;
}

bool swipe_view(StepContext& c, MouseRotator& view, Vec2 turn, std::string& error) {
    if (view.rotationSpeed == 0) {
        error = fmt::format("the view {} does not turn: its MouseRotator's rotationSpeed is 0",
                            name_of(&view.game_object()));
        return false;
    }
    if (!view.relative) {
        error = fmt::format("the view {} follows the pointer's place, not the look axes (relative is off)",
                            name_of(&view.game_object()));
        return false;
    }
    // The view trails its target angles by a damped spring: what the target still leads by is
    // turned already, so a swipe adds only the rest and does not overshoot.
    const float yaw =
        std::clamp(turn.x - (view.targetAngles.y - view.followAngles.y), -kMaxTurnPerFrame, kMaxTurnPerFrame);
    // In these angles x is the pitch and y the yaw. If 10 degrees are wanted and the target angle
    // already leads by 7, the swipe adds 3; with a lead of 12 it takes 2 back.
    const float pitch =
        std::clamp(turn.y - (view.targetAngles.x - view.followAngles.x), -kMaxTurnPerFrame, kMaxTurnPerFrame);
    if (std::fabs(yaw) > 1e-4f) c.input.add_axis_delta("Mouse X", yaw / view.rotationSpeed);
    if (std::fabs(pitch) > 1e-4f) c.input.add_axis_delta("Mouse Y", pitch / view.rotationSpeed);
    return true;
}

bool swipe_orbit(StepContext& c, TankOrbitCamera& orbit, Vec2 turn, std::string& error) {
    if (orbit.horizontal_orbit_speed == 0 || orbit.vertical_orbit_speed == 0) {
        error = fmt::format(
            "the tank's view {} does not turn: an orbit speed is 0 (is \"TankSensitivityValue\" saved?)",
            name_of(&orbit.game_object()));
        return false;
    }
    const float yaw = std::clamp(turn.x, -kMaxTurnPerFrame, kMaxTurnPerFrame);
    const float pitch = std::clamp(turn.y, -kMaxTurnPerFrame, kMaxTurnPerFrame);
    if (std::fabs(yaw) > 1e-4f) c.input.add_axis_delta("Mouse X", yaw / orbit.horizontal_orbit_speed);
    if (std::fabs(pitch) > 1e-4f) c.input.add_axis_delta("Mouse Y", pitch / orbit.vertical_orbit_speed);
    return true;
}

// The order matters when a Look has more than one of these set: the tank's orbit wins over a view,
// and a view over the player on foot. `error` is written only when the result is false.
bool swipe(StepContext& c, const Look& look, Vec2 turn, std::string& error) {
    if (look.orbit) return swipe_orbit(c, *look.orbit, turn, error);
    if (look.view) return swipe_view(c, *look.view, turn, error);
    if (look.on_foot) return swipe(c, *look.on_foot, turn, error);
    error = "no look to turn: neither a player on foot nor a view that carries the camera";
    return false;
}

// `direction` is in world space and its length scales the push, so a unit vector along the body's
// forward gives a full one. The local y is dropped. The input stays set until stop_walking clears
// it.
void walk_along(StepContext& c, const GameObject& body, Vec3 direction) {
    const Vec3 local = body.inverse_transform_direction(direction);
    c.input.set_axis("Horizontal", local.x);
    c.input.set_axis("Vertical", local.z);
    c.input.press_key("W");
}

void stop_walking(StepContext& c) {
    c.input.set_axis("Horizontal", 0);
    c.input.set_axis("Vertical", 0);
    c.input.release_key("W");
}

// LeftShift is not touched, so a sprint turned on with true outlasts this call.
void let_go(StepContext& c) {
    stop_walking(c);
    c.input.release_mouse_button(0);
}

// Null means that the input can be used: either no control binds it, or at least one that does is
// showing. The search has to reach inactive objects too, or a hidden control would look like none
// at all.
TouchControl* hidden_control(std::string_view input) {
    const std::string name = InputState::normalize(input);
    TouchControl* hidden = nullptr;
    for (TouchControl* t : active_scene().find_objects_of_type<TouchControl>(true)) {
        if (!binds(*t, name)) continue;
        if (t->enabled() && t->game_object().active_in_hierarchy()) return nullptr;
        if (!hidden) hidden = t;
    }
    return hidden;
}

std::optional<StepResult> wait_for_control(const StepContext& c, std::string_view input, double fallback) {
    return wait_for_control(c, input, {}, fallback);
}

// With two inputs, one that is usable is enough: walk_to goes on when the stick is hidden but the
// W control shows. Nothing is released here, so a caller that holds input must let go itself when
// it gets a result, as walk_to does with stop_walking.
std::optional<StepResult> wait_for_control(const StepContext& c, std::string_view input,
                                           std::string_view or_input, double fallback) {
    TouchControl* hidden = hidden_control(input);
    if (!hidden || (!or_input.empty() && !hidden_control(or_input))) return std::nullopt;
    if (timed_out(c, fallback))
        return StepResult::failed(fmt::format("the on-screen control {} for {} stayed hidden for {}",
                                              name_of(&hidden->game_object()), input,
                                              seconds_text(timeout(c, fallback))));
    return StepResult::running();
}

Button* button_calling(std::string_view method) {
    for (Button* b : active_scene().find_objects_of_type<Button>(false)) {
        if (!b->game_object().active_in_hierarchy()) continue;
        for (const UiBinding& binding : b->on_click)
            if (binding.method == method) return b;
    }
    return nullptr;
}

// Only the first match is tried; if its tap fails, no other button is. tap_first_button_under
// instead goes on until a tap succeeds.
bool tap_calling(std::string_view method) {
    Button* b = button_calling(method);
    return b && b->tap();
}

bool tap_first_button_under(GameObject& root) {
    for (Button* b : active_scene().find_objects_of_type<Button>(false))
        if (is_or_under(&b->game_object(), &root) && b->tap()) return true;
    return false;
}

}  // namespace fps::scripted
