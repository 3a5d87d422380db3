/*
 * Turns look input into clamped target angles each update, lets damped follow angles chase them,
 * and writes the result as a turn on top of the rotation saved in start. start has to run before
 * update, since every frame builds from that saved rotation and not from the current one. Between
 * frames the target, the follow angles and their velocities carry the state.
 */
#include "combat/mouse_rotator.h"

#include "platform/render/camera.h"
#include "platform/ui/input.h"

#include <algorithm>

namespace fps {

void MouseRotator::start() {
    originalRotation = game_object().local_rotation();
}

void MouseRotator::update() {
    const float half_pitch = rotationRange.x * 0.5f;
    const float half_yaw = rotationRange.y * 0.5f;
    if (relative) {
        inputH = Input::get_axis("Mouse X");
        inputV = Input::get_axis("Mouse Y");

        // Wrap the target and the smoothed angle together, so the spring never turns the long
        // way round.
        for (int axis = 0; axis < 2; ++axis) {
            if (targetAngles[axis] > 180) {
                targetAngles[axis] -= 360;
                followAngles[axis] -= 360;
            } else if (targetAngles[axis] < -180) {
                targetAngles[axis] += 360;
                followAngles[axis] += 360;
            }
        }

        // One unit of input moves the target by rotationSpeed degrees, with no delta time in the
        // product. With the defaults, a target of 33 and an input of 0.5 give 33 + 5 = 38, which
        // the clamp below brings back to 35.
        targetAngles.x += inputV * rotationSpeed;
        targetAngles.y += inputH * rotationSpeed;
        targetAngles.y = std::clamp(targetAngles.y, -half_yaw, half_yaw);
        targetAngles.x = std::clamp(targetAngles.x, -half_pitch, half_pitch);
    } else {
        const Vec2 pointer = Input::mouse_position();
        inputH = pointer.x;
        inputV = pointer.y;
        const Screen& screen = Screen::current();
        // A screen without pixels (minimised) gives no fraction to go by; the view holds.
        if (screen.width() > 0 && screen.height() > 0) {
            // A pointer at 480 of 1920 pixels gives the fraction 0.25, so a yaw range of 70 puts
            // the target at -17.5.
            targetAngles.y = lerp(-half_yaw, half_yaw, inputH / static_cast<float>(screen.width()));
            targetAngles.x = lerp(-half_pitch, half_pitch, inputV / static_cast<float>(screen.height()));
        }
    }

    const float dt = Time::delta_time();
    for (int i = 0; i < 3; ++i)
        followAngles[i] = smooth_damp(followAngles[i], targetAngles[i], followVelocity[i], dampingTime, dt);
    game_object().set_local_rotation(originalRotation *
                                     euler_to_quat(Vec3(-followAngles.x, followAngles.y, 0)));
}

void MouseRotator::reflect(TypeBuilder<MouseRotator>& t) {
    FPS_FIELD(t, rotationRange);
    FPS_FIELD(t, rotationSpeed);
    FPS_FIELD(t, dampingTime);
    FPS_FIELD(t, relative);
    FPS_FIELD(t, targetAngles);
    FPS_FIELD(t, followAngles);
    FPS_FIELD(t, followVelocity);
    FPS_FIELD(t, originalRotation);
    FPS_FIELD(t, inputH);
    FPS_FIELD(t, inputV);
}
FPS_REGISTER_COMPONENT(MouseRotator)

}  // namespace fps
