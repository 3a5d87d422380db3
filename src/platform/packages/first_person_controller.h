#pragma once
// The stock first-person controller of the player on foot.
//
// Every frame (update) it turns: the body about the vertical axis by "Mouse X" x
// x_sensitivity degrees, the camera (a child) about its right axis by "Mouse Y" x
// y_sensitivity degrees up, its pitch kept within min_pitch..max_pitch. Each frame and each
// fixed step it sets is_walking = not "LeftShift" held (the game writes the flag the same way;
// the key decides).
//
// Every fixed step (fixed_update) it moves the CharacterController on its object: on the
// ground plane of its body by ("Horizontal", "Vertical") (a diagonal is not faster than a
// straight line) times walk_speed, or run_speed while not walking, plus gravity times
// gravity_multiplier while airborne (a small downward push keeps it on the ground otherwise).
// Walking on the ground plays the footstep clips, in list order, on the object's AudioSource:
// one every step_interval metres.
//
// Input comes from the touch-control layer (Input). While the component is disabled nothing
// turns or moves. Without a CharacterController it logs once and stays put.

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/data/asset.h"

#include <vector>

namespace fps {

class AudioClip;
class CharacterController;

class FirstPersonController final : public Component {
public:
    static void reflect(TypeBuilder<FirstPersonController>& t);

    bool is_walking = true;
    float walk_speed = 5.0f;  // metres per second
    float run_speed = 10.0f;
    // Degrees of turn per unit of the "Mouse X" / "Mouse Y" axis.
    float x_sensitivity = 2.0f;
    float y_sensitivity = 2.0f;
    float min_pitch = -90.0f;  // degrees; negative looks up
    float max_pitch = 90.0f;
    float gravity_multiplier = 2.0f;
    float stick_to_ground_force = 10.0f;  // metres per second downwards while grounded
    float step_interval = 2.0f;           // metres between footsteps
    std::vector<AssetRef<AudioClip>> footstep_sounds;
    // The object that pitches; unset: the first child (at any depth) that carries a Camera.
    Ref<GameObject> camera;

    // Current pitch of the camera in degrees (positive looks down).
    float pitch() const { return pitch_; }
    // Speed used for the next move: walk or run.
    float current_speed() const { return is_walking ? walk_speed : run_speed; }

    void start() override;
    void update() override;
    void fixed_update() override;

private:
    GameObject* camera_object();
    void play_footstep();

    float pitch_ = 0.0f;
    bool pitch_taken_ = false;
    float vertical_speed_ = 0.0f;
    float step_travel_ = 0.0f;
    size_t next_footstep_ = 0;
    bool reported_no_controller_ = false;
};

}  // namespace fps
