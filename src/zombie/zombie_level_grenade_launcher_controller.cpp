/*
 * Carries out one shot of a shell-firing launcher and its reload for the base hands class. Firing
 * copies the shell template at the muzzle and pushes the copy, then goes through recoil,
 * ammunition, sound and effects in that order. The reload is passed back to the base with this
 * gun's own sound. A missing reference is reported and costs only its own part of the shot.
 */
#include "zombie/zombie_level_grenade_launcher_controller.h"

#include "combat/weapon_hands.h"
#include "platform/animation/animator.h"
#include "platform/audio/audio.h"
#include "platform/core/missing_ref.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "platform/render/particles.h"
#include "platform/ui/ui.h"

namespace fps {

ZombieGunHands::HandsPositions ZombieLevelGrenadeLauncherController::hands_positions() const {
    return {Vec3(0, -1.67f, -0.08f), Vec3(0, -1.67f, -0.08f), Vec3(-0.001f, -1.688f, -0.25f)};
}

void ZombieLevelGrenadeLauncherController::fire() {
    // Both references are fetched before either is tested, so when both are missing each gets its
    // own report.
    const GameObject* shell = get_or_report(*this, Bullet, "Bullet", "no shell is fired");
    const GameObject* muzzle = get_or_report(*this, FirePlace, "FirePlace", "no shell is fired");
    if (shell && muzzle) {
        if (GameObject* copy = instantiate(shell, muzzle->position(), muzzle->rotation())) {
            if (auto* body = copy->get_component<Rigidbody>())
                body->add_force(game_object().forward() * BulletSpeed, ForceMode::Force);
            else
                report_missing_once(*this, "Bullet rigid body",
                                    "the Bullet template has no Rigidbody; the shell is not pushed");
        }
    }
    // These steps stand outside the test above: the kick, the round and the effects do not depend
    // on a shell having been made.
    kick();
    spend_round();
    if (AudioSource* source = get_or_report(*this, ShootAudioSrc, "ShootAudioSrc", "the shot is silent"))
        source->play();
    PlayFX();
}

void ZombieLevelGrenadeLauncherController::reload_start() {
    begin_reload_with_sound(ReloadAudioSrc);
}

void ZombieLevelGrenadeLauncherController::PlayFX() {
    hands::play_muzzle_fx(afterFireSmoke.get(), shotEmitters);
}

void ZombieLevelGrenadeLauncherController::reflect(TypeBuilder<ZombieLevelGrenadeLauncherController>& t) {
    reflect_hands(t, [&] {
        FPS_FIELD(t, FirePlace);
        FPS_FIELD(t, Bullet);
        FPS_FIELD(t, BulletSpeed);
        FPS_FIELD(t, shotEmitters);
        FPS_FIELD(t, afterFireSmoke);
        FPS_FIELD(t, ReloadAudioSrc);
        FPS_FIELD(t, ShootAudioSrc);
    });
    FPS_METHOD(t, PlayFX);
}
FPS_REGISTER_COMPONENT(ZombieLevelGrenadeLauncherController)

}  // namespace fps
