/*
 * Turns held and pressed inputs into shots through two gates, `CanShootBullet` and
 * `CanShootMissle`. Firing closes its gate and starts a routine, and that routine opens the gate
 * again after its wait, so `update` can poll every frame without firing every frame. The gun and
 * the missile have separate gates and waits, so neither delays the other. `RemainMisslesNumber`
 * additionally limits the missiles, and the counter text and the emptied indicator follow from it.
 */
#include "levels/two_four_five/drone_controller.h"

#include "combat/camera_shake.h"
#include "platform/animation/animator.h"
#include "platform/audio/audio.h"
#include "platform/core/missing_ref.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "platform/ui/input.h"
#include "platform/ui/ui.h"

#include <string>

namespace fps {

// Both missile indicators go through this function, so they play the same two states. An object
// without an Animator is left as it is.
void play_drone_reload_animation(GameObject& indicator) {
    if (auto* anim = indicator.get_component<Animator>()) {
        anim->play("DroneMissleReloadAnimation");
        anim->play("DroneMissleReloadAnimation 0");
    }
}

void DroneController::start() {
    CanShootBullet = true;
    CanShootMissle = true;
    // The firing sound starts muted and is silenced by muting, not by stopping; `fire_bullet`
    // unmutes it again.
    if (AudioSource* firing = AudioSrc1.get()) firing->set_mute(true);
}

void DroneController::update() {
    // Written before the input is read, so a missile fired in this frame lowers the shown number
    // in the next one.
    if (Text* counter =
            get_or_report(*this, RemainMisslesText, "RemainMisslesText", "the counter shows nothing"))
        counter->text = std::to_string(RemainMisslesNumber);

    // Shake follows the button, not the shots: it stays on during the waits between bullets and
    // goes off in the first frame without the button.
    if (Input::get_mouse_button(0)) {
        set_shake(true);
        if (CanShootBullet) fire_bullet();
    } else {
        set_shake(false);
        if (AudioSource* firing = AudioSrc1.get()) firing->set_mute(true);
    }

    if (Input::get_key_down("X") && CanShootMissle && RemainMisslesNumber > 0) fire_missile();

    if (Input::get_mouse_button_down(1)) {
        // A toggle on the press, not a hold: one click switches to `AimFOV`, the next back to
        // `MainFOV`. `Aim` flips even when no camera is found.
        Aim = !Aim;
        if (GameObject* holder =
                get_or_report(*this, DroneCamera, "DroneCamera", "the zoom changes nothing")) {
            if (auto* camera = holder->get_component<Camera>())
                camera->field_of_view = Aim ? AimFOV : MainFOV;
        }
    }

    // Runs after the missile input on purpose of order: with 1 missile left, X starts the reload
    // animation and lowers the count to 0, then this block disables the Animator in the same frame
    // and the image shows empty at once.
    if (RemainMisslesNumber == 0) {
        if (GameObject* indicator = MissleCoolDownImage.get()) {
            if (auto* anim = indicator->get_component<Animator>()) anim->set_enabled(false);
            if (auto* image = indicator->get_component<Image>()) image->set_fill_amount(0);
        }
    }
}

void DroneController::fire_bullet() {
    static constexpr const char* kNoBullet = "no bullet leaves";
    const GameObject* place = get_or_report(*this, BulletFirePlace, "BulletFirePlace", kNoBullet);
    const GameObject* bullet = get_or_report(*this, DroneBullet, "DroneBullet", kNoBullet);
    if (place && bullet) {
        // The copy takes its place and rotation from the fire place, but the push below follows
        // the forward direction of the drone itself.
        if (GameObject* copy = instantiate(bullet, place->position(), place->rotation())) {
            if (auto* body = copy->get_component<Rigidbody>())
                body->add_force(game_object().forward() * BulletSpeed);
        }
    }
    if (AudioSource* firing = AudioSrc1.get()) {
        firing->set_mute(false);
        firing->play();
    }
    if (!GunSounds.empty()) {
        // The upper bound is exclusive, so with 4 clips the pick is 0 to 3 and always a valid
        // index; the check above keeps an empty list out.
        RandomGunSound = Random::range(0, static_cast<int>(GunSounds.size()));
        if (AudioSource* shot = AudioSrc2.get())
            shot->play_one_shot(GunSounds[static_cast<size_t>(RandomGunSound)]);
    }
    // The gate closes before the routine starts, and only that routine opens it again during play.
    CanShootBullet = false;
    start_routine("Wait");
}

void DroneController::fire_missile() {
    static constexpr const char* kNoMissile = "no missile leaves";
    const GameObject* place = get_or_report(*this, MissleFirePlace, "MissleFirePlace", kNoMissile);
    const GameObject* missile = get_or_report(*this, DroneMissle, "DroneMissle", kNoMissile);
    if (place && missile) {
        if (GameObject* copy = instantiate(missile, place->position(), place->rotation())) {
            // Unlike a bullet, the missile is pushed along its own forward direction, which it
            // took from the fire place.
            if (auto* body = copy->get_component<Rigidbody>()) body->add_force(copy->forward() * MissleSpeed);
        }
    }
    if (AudioSource* launch = AudioSrc3.get()) launch->play();
    if (GameObject* indicator = MissleCoolDownImage.get()) play_drone_reload_animation(*indicator);
    CanShootMissle = false;
    RemainMisslesNumber -= 1;
    start_routine("Wait2");
}

void DroneController::set_shake(bool on) {
    if (auto* shake = get_component<CameraShake>())
        shake->ShouldShake = on;
    else
        report_missing_component(*this, "CameraShake", "the drone view does not shake");
}

Routine DroneController::Wait() {
    co_await wait_seconds(kShotInterval);
    CanShootBullet = true;
}

Routine DroneController::Wait2() {
    co_await wait_seconds(kMissileCooldown);
    CanShootMissle = true;
}

void DroneController::reflect(TypeBuilder<DroneController>& t) {
    FPS_FIELD(t, BulletFirePlace);
    FPS_FIELD(t, MissleFirePlace);
    FPS_FIELD(t, DroneMissle);
    FPS_FIELD(t, DroneBullet);
    FPS_FIELD(t, DroneCamera);
    FPS_FIELD(t, BulletSpeed);
    FPS_FIELD(t, MissleSpeed);
    FPS_FIELD(t, MainFOV);
    FPS_FIELD(t, AimFOV);
    FPS_FIELD(t, AudioSrc1);
    FPS_FIELD(t, AudioSrc2);
    FPS_FIELD(t, AudioSrc3);
    FPS_FIELD(t, GunSounds);
    FPS_FIELD(t, RandomGunSound);
    FPS_FIELD(t, CanShootBullet);
    FPS_FIELD(t, CanShootMissle);
    FPS_FIELD(t, Aim);
    FPS_FIELD(t, RemainMisslesNumber);
    FPS_FIELD(t, RemainMisslesText);
    FPS_FIELD(t, CoolDowntime);
    FPS_FIELD(t, MissleCoolDownImage);
    // The firing methods start these two routines by name, so renaming one means changing the
    // string there as well.
    FPS_ROUTINE(t, Wait);
    FPS_ROUTINE(t, Wait2);
}
FPS_REGISTER_COMPONENT(DroneController)

}  // namespace fps
