/*
 * Runs a zombie-mode gun's hands from frame to frame, leaving the shot, the reload start and the
 * positions to the gun's own overrides. The update step tests a few flags before it fires or
 * reloads; spend_round and begin_reload then lower a flag and start the timed routines. CanShoot
 * covers the cooldown and CanReload the reload, and a shot needs both. Ray hits pass through
 * resolve_hit to the shared zombie hit rule.
 */
#include "zombie/zombie_gun_hands.h"

#include "combat/gun_upgrade_manager.h"
#include "combat/hands_run_state.h"
#include "combat/tags.h"
#include "combat/weapon_hands.h"
#include "combat/zombie_hits.h"
#include "platform/animation/animator.h"
#include "platform/audio/audio.h"
#include "platform/core/find_tagged.h"
#include "platform/core/missing_ref.h"
#include "platform/render/camera.h"
#include "platform/ui/input.h"
#include "platform/ui/ui.h"

namespace fps {

// Switching the hands off ends their timed steps, so a cooldown or reload cut short would
// otherwise leave its flag down. The flags must be up before the reload test below, which is given
// CanReload.
void ZombieGunHands::on_enable() {
    CanShoot = true;
    CanReload = true;
    CanAim = true;
    isAiming = false;
    set_anim_bool("Aim", false);
    NewPos = hands_positions().start;

    if (auto* manager = find_tagged<GunUpgradeManager>(tags::GunUpgradeManager)) manager->AimOut();

    if (hands::wants_reload(CurrentBulletsInMagazine, MaxBulletsInMagazine, AllBulletsRemain, CanReload))
        enable_reload();
}

void ZombieGunHands::start() {
    CanShoot = true;
    CanReload = true;
    CanAim = true;
    BulletsRemain = true;
    NewPos = hands_positions().start;
}

void ZombieGunHands::update() {
    run_ = hands::find_run_state();
    const hands::PlayerParts player = hands::player_parts(FirstPersonControllerPlayer.get());
    if (!FirstPersonControllerPlayer)
        report_missing(*this, "FirstPersonControllerPlayer", "the hands drive no walking, sprint or crouch");

    hands::show_ammunition(CurrentBulletsInMagazine, MaxBulletsInMagazine, AllBulletsRemain, MaxBullets,
                           BulletsRemain,
                           get_or_report(*this, BulletsText, "BulletsText", "no counter is shown"));

    settle();

    if (Input::get_mouse_button(0) && CanShoot && BulletsRemain && CanReload && hands::may_fire_now())
        fire();
    else
        set_anim_bool("Shoot", false);

    if (Input::get_mouse_button_down(1)) {
        isAiming = !isAiming;
        set_anim_bool("Aim", isAiming);
        NewPos = isAiming ? hands_positions().aim_on : hands_positions().aim_off;
    }

    if (Camera* camera =
            get_or_report(*this, playerCamera, "playerCamera", "the field of view is not driven"))
        hands::ease_field_of_view(*camera, isAiming, AimFov, DefaultFov, kEaseRate);
    hands::ease_local_position(game_object(), NewPos, kEaseRate);

    hands::walk_and_sprint(get_or_report(*this, Anim, "Anim", "the hands do not animate"), player.controller,
                           run_, kRestRunSpeed);
    hands::crouch_toggle(Crouch, player, CrouchSprite.get(), StandSprite.get());

    // The counts are read after the fire step: a shot that takes a full 8 of 8 down to 7 lets R
    // start a reload in that same frame.
    if (Input::get_key_down("R") && CurrentBulletsInMagazine < MaxBulletsInMagazine &&
        AllBulletsRemain != 0 && CanReload)
        reload_start();
}

// The two routines run side by side. With a ReloadDelayTime of 2, "Reload" drops at 0.5 s and the
// magazine fills at 2 s, while the lowered CanReload holds back both firing and the R key.
void ZombieGunHands::begin_reload() {
    start_routine(ReloadDelay());
    set_anim_bool("Reload", true);
    CanReload = false;
    start_routine(Wait5());
}

void ZombieGunHands::begin_reload_with_sound(const Ref<AudioSource>& sound) {
    begin_reload();
    if (AudioSource* source = get_or_report(*this, sound, "ReloadAudioSrc", "the reload is silent"))
        source->play();
}

// The round comes off before the reload test, so the test sees the magazine as the shot left it, 1
// becoming 0 on the last round. The 0.6 s cooldown outlasts the 0.2 s before the automatic reload,
// so no shot falls between them.
void ZombieGunHands::spend_round() {
    set_anim_bool("Shoot", true);
    CanShoot = false;
    CurrentBulletsInMagazine -= 1;
    start_routine(ShootDelay());
    if (run_) run_->shot_fired();
    if (hands::wants_reload(CurrentBulletsInMagazine, MaxBulletsInMagazine, AllBulletsRemain, CanReload))
        start_routine(Wait6());
}

// The qualified name is needed: this kick() hides the base overload that takes the aiming flag.
void ZombieGunHands::kick() {
    RecoilFields::kick(isAiming);
}

Routine ZombieGunHands::ReloadDelay() {
    co_await wait_seconds(ReloadDelayTime);
    hands::fill_magazine(CurrentBulletsInMagazine, MaxBulletsInMagazine, AllBulletsRemain, BulletsRemain,
                         CanReload);
}

Routine ZombieGunHands::Wait5() {
    co_await wait_seconds(kReloadAnimationTime);
    set_anim_bool("Reload", false);
}

Routine ZombieGunHands::Wait6() {
    co_await wait_seconds(kAutomaticReloadDelay);
    reload_start();
}

Routine ZombieGunHands::ShootDelay() {
    co_await wait_seconds(kShotCooldown);
    CanShoot = true;
}

void ZombieGunHands::set_anim_bool(const char* name, bool value) {
    if (Animator* anim = get_or_report(*this, Anim, "Anim", "the hands do not animate"))
        anim->set_bool(name, value);
}

void ZombieGunHands::set_anim_integer(const char* name, int value) {
    if (Animator* anim = get_or_report(*this, Anim, "Anim", "the hands do not animate"))
        anim->set_integer(name, value);
}

// A water hit gets its splash here and still goes on to the shared hit rule; a hit without an
// object ends at once.
void ZombieRayGunHands::resolve_hit(const RaycastHit& hit, bool splashes, const GameObject* water) {
    if (!hit.game_object) return;
    const ZombieShot shot = shot_of(game_object());
    if (hit.game_object->compare_tag(tags::Water) && splashes) {
        if (water)
            spawn_hit_effect(water, hit.point, hit.normal, shot.gun_up);
        else
            report_missing(*this, "WaterParticle", "water hits show no splash");
    }
    apply_zombie_gun_hit(shot, hit, surfaces());
}

}  // namespace fps
