/*
 * Splits a shot in two: the recoil and the spent round happen at once, while the sound and the hit
 * wait in a routine. The base class calls in through fire() and reload_start(), and the routine
 * hands whatever its ray meets back to resolve_hit().
 */
#include "zombie/player_crossbow_controller.h"

#include "platform/animation/animator.h"
#include "platform/audio/audio.h"
#include "platform/core/missing_ref.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "platform/ui/ui.h"

namespace fps {

ZombieGunHands::HandsPositions PlayerCrossbowController::hands_positions() const {
    return {Vec3(0, -1.67f, -0.08f), Vec3(0, -1.68f, -0.06f), Vec3(0, -1.678f, -0.06f)};
}

void PlayerCrossbowController::fire() {
    start_routine(ArrowShotDelay());
    kick();
    spend_round();
}

void PlayerCrossbowController::reload_start() {
    begin_reload_with_sound(ReloadAudioSrc);
}

Routine PlayerCrossbowController::ArrowShotDelay() {
    co_await wait_seconds(kArrowFlight);
    if (AudioSource* source = get_or_report(*this, ShootAudioSrc, "ShootAudioSrc", "the shot is silent"))
        source->play();

    // The camera is read after the wait, so the arrow goes where the player looks at that moment,
    // not where the trigger was pulled.
    Camera* camera = Camera::main();
    if (!camera) {
        report_missing_once(*this, "main camera", "no main camera; the arrow hits nothing");
        co_return;
    }
    // Viewport coordinates run from 0 to 1, so 0.5 and 0.5 give the centre of the view at any
    // resolution.
    const Ray ray = camera->viewport_point_to_ray(Vec3(0.5f, 0.5f, 0));
    const std::optional<RaycastHit> hit = Physics::raycast(ray.origin, ray.direction);
    if (!hit) co_return;

    resolve_hit(*hit, true, WaterParticle.get());
}

void PlayerCrossbowController::ArrowAnimationShow() {
    // The arrow model is optional here: an unset reference is skipped without a report.
    if (ArrowObj) ArrowObj->set_active(true);
}

void PlayerCrossbowController::ArrowAnimationHide() {
    if (ArrowObj) ArrowObj->set_active(false);
}

void PlayerCrossbowController::reflect(TypeBuilder<PlayerCrossbowController>& t) {
    // The lambda registers this gun's own fields from within reflect_ray_gun; the methods and the
    // routine follow after it.
    reflect_ray_gun(t, [&] {
        FPS_FIELD(t, WaterParticle);
        FPS_FIELD(t, ReloadAudioSrc);
        FPS_FIELD(t, ShootAudioSrc);
        FPS_FIELD(t, ArrowObj);
    });
    FPS_METHOD(t, ArrowAnimationShow);
    FPS_METHOD(t, ArrowAnimationHide);
    FPS_ROUTINE(t, ArrowShotDelay);
}
FPS_REGISTER_COMPONENT(PlayerCrossbowController)

}  // namespace fps
