#pragma once
// The inputs a person has, as the scripted player presses them: swipes of the look pad (on foot
// or on the gun post), the movement stick and W, and taps of on-screen buttons found by the
// method their click calls.

#include "app/session_runner.h"
#include "platform/core/math.h"

#include <optional>
#include <string>
#include <string_view>

namespace fps {
class Button;
class FirstPersonController;
class GameObject;
class MouseRotator;
class TankOrbitCamera;
class TouchControl;
}  // namespace fps

namespace fps::scripted {

struct Look;

// A player turns the look by a swipe of at most this much per frame.
constexpr float kMaxTurnPerFrame = 15;

// Yaw (to the right) and pitch (up) in degrees that turn `from` onto `to`.
Vec2 turn_between(Vec3 from, Vec3 to);

// Swipes the look pad by (yaw, pitch) degrees for the next frame, at most a swipe's worth.
// Returns false (saying why in `error`) when the look does not turn at all.
bool swipe(StepContext& c, FirstPersonController& p, Vec2 turn, std::string& error);
// The same swipe on a MouseRotator view (the gun post, a scope, a gunner's seat), whose look
// turns by rotationSpeed degrees per unit of the look axes.
bool swipe_view(StepContext& c, MouseRotator& view, Vec2 turn, std::string& error);
// The same swipe on a tank's orbit camera, which turns by its orbit speeds.
bool swipe_orbit(StepContext& c, TankOrbitCamera& orbit, Vec2 turn, std::string& error);
// The swipe on whichever look the player has.
bool swipe(StepContext& c, const Look& look, Vec2 turn, std::string& error);

// Pushes the movement stick along `direction` (in the world, on the ground) in the frame of
// `body`, all the way, and holds W.
void walk_along(StepContext& c, const GameObject& body, Vec3 direction);
// Lets the stick and W go.
void stop_walking(StepContext& c);
// Lets the stick, W and the fire button go.
void let_go(StepContext& c);

// The on-screen control a player would use for `input` (a key such as "R", a mouse button as
// "Mouse0", an axis such as "Mouse X" or "Vertical") when the scene has controls for it and every
// one of them is hidden; none when one shows, or when the scene has none (desktop play).
TouchControl* hidden_control(std::string_view input);
// A hidden control blocks the script as it blocks a player: while the control for `input` is
// hidden the step waits (running), and past its timeout (`fallback` by default) it fails naming
// the control. None while the input can be used. Letting go of what is held is the caller's.
std::optional<StepResult> wait_for_control(const StepContext& c, std::string_view input, double fallback);
// The same for an action a player can do with either of two inputs (walking with the stick or
// the walk key): it waits only while both are hidden.
std::optional<StepResult> wait_for_control(const StepContext& c, std::string_view input,
                                           std::string_view or_input, double fallback);

// The first active, usable button whose click calls `method`.
Button* button_calling(std::string_view method);
// Taps that button; false when there is none or it refused the tap.
bool tap_calling(std::string_view method);
// Taps the first usable button under `root` (in creation order); false when none can be tapped.
bool tap_first_button_under(GameObject& root);

}  // namespace fps::scripted
