#pragma once
// The per-frame steps shared by every pair of weapon hands: the player's six guns and the zombie
// mode's own hands. Each hands component runs them in its own order and passes its own values;
// where hands differ (a field-of-view rate, a fixed run speed, no look sensitivity) the
// difference is an argument, not a copy of the step.
//
// All of them read the touch-control layer for the frame they are called in and tolerate the
// optional parts being absent (no recoil parent, no energy bar, no run director).

#include "platform/core/core.h"
#include "platform/data/asset.h"

#include <array>
#include <string>
#include <vector>

namespace fps {

class Animator;
class AudioClip;
class AudioSource;
class Camera;
class CharacterController;
class FirstPersonController;
class HandsRunState;
class ParticleGroup;
class Text;

namespace hands {

constexpr float kStandingHeight = 1.8f;
constexpr float kCrouchedHeight = 0.5f;
constexpr float kSprintDrainPerSecond = 6;
constexpr float kSprintRefillPerSecond = 10;
constexpr float kRationedRunSpeed = 10;  // sprinting with energy left
constexpr float kExhaustedRunSpeed = 5;  // sprinting with the energy spent

// Walk and run speed written to the first-person controller.
struct Gait {
    float walk;
    float run;
};
// By posture; level one walks slower than the other levels.
Gait gait_for(bool crouched, bool level_one);

// The player object's parts that the hands drive; either may be missing.
struct PlayerParts {
    FirstPersonController* controller = nullptr;
    CharacterController* capsule = nullptr;
};
PlayerParts player_parts(GameObject* player);

// Step 1: clamps both counts, writes "magazine/spare" to the counter and marks an empty
// magazine as out of bullets.
void show_ammunition(int& magazine, int max_magazine, int& spare, int max_spare, bool& bullets_remain,
                     Text* counter);

// Step 2: the target rotation returns towards rest by return_speed x frame time, the current one
// follows it by snappiness x the fixed step, and the recoil parent takes the current one.
void settle_recoil(GameObject& recoil_parent, Vec3& current, Vec3& target, float snappiness,
                   float return_speed);

// One shot's kick: kick.x added to the pitch, then a random yaw in -kick.y..kick.y and a random
// roll in -kick.z..kick.z, drawn in that order.
void kick_recoil(Vec3& target, Vec3 kick);

// Shots wait for time: while the time scale is 0 no hands fire a new shot, so a paused game
// deals no damage (cooldowns and reloads stand still then anyway).
bool may_fire_now();

// The test before an automatic reload (the last round fired) and before the reload on enable:
// an empty magazine that can hold rounds, spare rounds left, and no reload running.
bool wants_reload(int magazine, int max_magazine, int spare, bool can_reload);

// The end of a reload: with spare rounds left, the magazine is filled to capacity and the spare
// pool loses what was missing, even when it held less (the next ammunition step clamps it to 0).
// With the spare pool empty nothing changes and `can_reload` stays false.
void fill_magazine(int& magazine, int max_magazine, int& spare, bool& bullets_remain, bool& can_reload);

// At each shot: the after-fire smoke (optional) stops and every muzzle emitter emits one
// particle, in list order.
void play_muzzle_fx(ParticleGroup* smoke, const std::vector<Ref<ParticleGroup>>& emitters);

// Step 3: the field of view eases towards the aimed or the unaimed value by rate x frame time.
void ease_field_of_view(Camera& camera, bool aiming, float aimed_fov, float default_fov, float rate);

// The hands' local position eases towards `target` by rate x frame time.
void ease_local_position(GameObject& hands, Vec3 target, float rate);

// Both look sensitivities from the stored "FPSSensitivityValue", halved while aiming.
void apply_look_sensitivity(FirstPersonController& controller, bool aiming);

// The run director on the object tagged "SceneManager", looked up at every call; null outside
// the zombie mode.
HandsRunState* find_run_state();
// Step 6: the image tagged "EnergyBar" shows energy / cap, and the energy is kept within 0..cap.
// Returns whether the bar exists (the sprint step rations the run only with a bar and a director).
bool show_sprint_energy(HandsRunState* run);

// Step 7. `rest_run_speed` is the run speed written while the key is not held.
void sprint(Animator* anim, FirstPersonController* controller, HandsRunState* run, bool bar_shown,
            float rest_run_speed);

// The recoil every pair of guns carries, under the names scenes bind to: the parent of the view
// it turns (no recoil without it), the kick per shot, plain and aimed, how fast the view follows
// (snappiness) and returns (return speed), and the two rotations the steps run on.
struct RecoilFields {
    Ref<GameObject> RecoilCameraParent;
    float RecoilX = 0;
    float RecoilY = 0;
    float RecoilZ = 0;
    float AimRecoilX = 0;
    float AimRecoilY = 0;
    float AimRecoilZ = 0;
    float Snappiness = 0;
    float ReturnSpeed = 0;
    Vec3 RecoilCurrentRotation{0, 0, 0};
    Vec3 RecoilTargetRotation{0, 0, 0};

    // Step 2 on these fields, when there is a recoil parent.
    void settle() {
        if (GameObject* parent = RecoilCameraParent.get())
            settle_recoil(*parent, RecoilCurrentRotation, RecoilTargetRotation, Snappiness, ReturnSpeed);
    }
    // One shot's kick with the aimed or the plain values, when there is a recoil parent.
    void kick(bool aiming) {
        if (RecoilCameraParent)
            kick_recoil(RecoilTargetRotation,
                        aiming ? Vec3(AimRecoilX, AimRecoilY, AimRecoilZ) : Vec3(RecoilX, RecoilY, RecoilZ));
    }
};

// Registers the recoil's settings (the parent, the kicks, the two speeds) and, apart, its two
// rotations, each where the component lists them.
template <typename C>
void reflect_recoil_settings(TypeBuilder<C>& t) {
    FPS_FIELD(t, RecoilCameraParent);
    FPS_FIELD(t, RecoilX);
    FPS_FIELD(t, RecoilY);
    FPS_FIELD(t, RecoilZ);
    FPS_FIELD(t, AimRecoilX);
    FPS_FIELD(t, AimRecoilY);
    FPS_FIELD(t, AimRecoilZ);
    FPS_FIELD(t, Snappiness);
    FPS_FIELD(t, ReturnSpeed);
}
template <typename C>
void reflect_recoil_state(TypeBuilder<C>& t) {
    FPS_FIELD(t, RecoilCurrentRotation);
    FPS_FIELD(t, RecoilTargetRotation);
}

// The walking and sprint steps of the zombie-mode hands: "Walk" = W held (when there is an
// animator), the energy bar, then the sprint with `rest_run_speed` while the key is not held.
void walk_and_sprint(Animator* anim, FirstPersonController* controller, HandsRunState* run,
                     float rest_run_speed);

// The crouch toggle of the zombie-mode hands: C flips `crouched` and writes the posture with the
// plain gait (5 / 10 standing, 2 / 4 crouched). The capsule is not read: `crouched` is the
// hands' own belief.
void crouch_toggle(bool& crouched, const PlayerParts& player, GameObject* crouch_sprite,
                   GameObject* stand_sprite);

// The camera on the hands' object or above it (else the main camera) gets `fov` at once.
void snap_field_of_view(Component& hands, float fov);

// Step 9 (and the posture read on enable): writes the gait, the capsule height and which of
// the two crouch-button images shows.
void set_posture(const PlayerParts& player, bool crouched, Gait gait, GameObject* crouch_sprite,
                 GameObject* stand_sprite);

// Sets the bool "Play" on the animators of the four firing images, only when all four are set.
void set_firing_images(const std::array<GameObject*, 4>& images, bool play);

// Plays a random clip of `clips` once on `source` and returns its index, or -1 (with a warning
// the first time, through `warned`) when there is no clip or no source.
int play_random_clip(AudioSource* source, const std::vector<AssetRef<AudioClip>>& clips,
                     const char* list_name, const Component& owner, bool& warned);

}  // namespace hands
}  // namespace fps
