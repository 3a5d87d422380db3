/*
 * Turns the body and pitches the camera once per frame, and moves the character and plays
 * footsteps once per fixed step. The two halves meet in the body's rotation, which update turns
 * and fixed_update reads for its directions, and in the walking flag, which both refresh from the
 * key. The pitch is read from the camera once and from then on kept here.
 */
#include "platform/packages/first_person_controller.h"

#include "platform/audio/audio.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/physics/character_controller.h"
#include "platform/render/camera.h"
#include "platform/ui/input.h"

#include <algorithm>
#include <cmath>

namespace fps {

void FirstPersonController::reflect(TypeBuilder<FirstPersonController>& t) {
    FPS_FIELD(t, is_walking);
    FPS_FIELD(t, walk_speed);
    FPS_FIELD(t, run_speed);
    FPS_FIELD(t, x_sensitivity);
    FPS_FIELD(t, y_sensitivity);
    FPS_FIELD(t, min_pitch);
    FPS_FIELD(t, max_pitch);
    FPS_FIELD(t, gravity_multiplier);
    FPS_FIELD(t, stick_to_ground_force);
    FPS_FIELD(t, step_interval);
    FPS_FIELD(t, footstep_sounds);
    FPS_FIELD(t, camera);
}
FPS_REGISTER_COMPONENT(FirstPersonController)

namespace {
// A non-finite reading counts as no input, so it cannot spoil a rotation or position for good.
float axis(const char* name) {
    float v = Input::get_axis(name);
    return std::isfinite(v) ? v : 0.0f;
}

// -180..180, so that a camera authored looking slightly up starts at a small negative pitch.
float signed_degrees(float deg) {
    // For example 350 becomes -10, while 180 stays as it is.
    return deg > 180.0f ? deg - 360.0f : deg;
}
}  // namespace

// Searches only while the reference has never been set, so an assigned camera wins and a found one
// is remembered. A Camera on this very object is passed over, because the pitch would then tilt
// the body.
GameObject* FirstPersonController::camera_object() {
    if (!camera.was_set()) {
        for (Camera* c : game_object().get_components_in_children<Camera>(true)) {
            if (&c->game_object() == &game_object()) continue;
            camera = &c->game_object();
            break;
        }
    }
    return camera.get();
}

void FirstPersonController::start() {
    if (GameObject* cam = camera_object()) {
        pitch_ = signed_degrees(cam->local_euler_angles().x);
        pitch_taken_ = true;
    }
}

void FirstPersonController::update() {
    is_walking = !Input::get_key("LeftShift");

    float yaw = axis("Mouse X") * x_sensitivity;
    float look_up = axis("Mouse Y") * y_sensitivity;
    // Tested again because the sensitivity can make the product non-finite. This comes before the
    // camera lookup, so the body turns even without a camera.
    if (std::isfinite(yaw) && yaw != 0.0f)
        game_object().set_local_rotation(game_object().local_rotation() * angle_axis(yaw, vec3_up()));

    GameObject* cam = camera_object();
    if (!cam) return;
    Vec3 e = cam->local_euler_angles();
    // Covers a camera that was not there yet in start.
    if (!pitch_taken_) {
        pitch_ = signed_degrees(e.x);
        pitch_taken_ = true;
    }
    // Without look input the camera's rotation is left alone, even if it lies outside the limits.
    if (!std::isfinite(look_up) || look_up == 0.0f) return;
    // Limits entered the wrong way round still work; clamp needs the lower one first.
    float lo = std::min(min_pitch, max_pitch), hi = std::max(min_pitch, max_pitch);
    // Looking up lowers the pitch: at -89 an input of 3 gives -92, held at -90 by the default
    // limits.
    pitch_ = std::clamp(pitch_ - look_up, lo, hi);
    cam->set_local_rotation(euler_to_quat({pitch_, e.y, e.z}));
}

void FirstPersonController::fixed_update() {
    auto* cc = get_component<CharacterController>();
    if (!cc || !cc->is_active_and_enabled()) {
        // Logged once per outage: the flag is cleared when a usable controller is back.
        if (!reported_no_controller_)
            log_error("{} has no enabled CharacterController on its object; the player cannot move",
                      describe());
        reported_no_controller_ = true;
        return;
    }
    reported_no_controller_ = false;
    // Fixed steps run before this frame's update: read the key here too, so the first step of
    // a sprint already runs.
    is_walking = !Input::get_key("LeftShift");

    const float dt = Time::fixed_delta_time();
    Vec2 in(axis("Horizontal"), axis("Vertical"));
    // Only longer inputs are shortened: (1, 1) becomes about (0.71, 0.71), while a half-pressed
    // (0.5, 0) keeps its slower speed.
    if (glm::length(in) > 1.0f) in = glm::normalize(in);

    Vec3 fwd = game_object().forward();
    Vec3 right = game_object().right();
    // Flattened and then normalised below, so a tilted body does not walk slower or into the
    // ground.
    fwd.y = 0.0f;
    right.y = 0.0f;
    Vec3 dir = normalized(fwd) * in.y + normalized(right) * in.x;
    float speed = current_speed();
    if (!std::isfinite(speed)) speed = 0.0f;
    Vec3 horizontal = dir * speed;

    if (cc->is_grounded()) {
        // Set and not added to, so falling speed does not build up while standing.
        vertical_speed_ = -stick_to_ground_force;
    } else {
        vertical_speed_ += Physics::gravity().y * gravity_multiplier * dt;
    }
    cc->move(Vec3(horizontal.x, vertical_speed_, horizontal.z) * dt);

    float travelled = glm::length(horizontal) * dt;
    // Asks again after the move, so a step that leaves the ground adds no distance.
    if (!cc->is_grounded() || travelled <= 0.0f) return;
    step_travel_ += travelled;
    if (step_interval > 0.0f && step_travel_ >= step_interval) {
        // Keeps the remainder so the rhythm does not drift: with an interval of 2, a total of 2.1
        // plays one clip and carries 0.1 over.
        step_travel_ = std::fmod(step_travel_, step_interval);
        play_footstep();
    }
}

void FirstPersonController::play_footstep() {
    auto* source = get_component<AudioSource>();
    if (!source || footstep_sounds.empty()) return;
    // Skip empty slots: the game fills the first two from the ground the player walks on.
    for (size_t tries = 0; tries < footstep_sounds.size(); ++tries) {
        const AssetRef<AudioClip>& clip = footstep_sounds[next_footstep_ % footstep_sounds.size()];
        // Moves on before the clip is tested, so an empty slot is passed over. If every slot is
        // empty, the loop ends after one round without a sound.
        next_footstep_ = (next_footstep_ + 1) % footstep_sounds.size();
        if (clip) {
            source->play_one_shot(clip);
            return;
        }
    }
}

}  // namespace fps
