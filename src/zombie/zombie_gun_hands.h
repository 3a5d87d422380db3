#pragma once
// What the zombie mode's own guns (shotgun, crossbow, grenade launcher) share: one pair of
// first-person hands that counts its rounds, recoils, aims, eases its hands and the view,
// drives walking, sprinting and crouching, reloads and fires once per 0.6 s. Each gun adds only
// its shot, its reload start and its hands positions.
//
// Per frame, in this order, on the weapon hands steps (combat/weapon_hands.h):
//   1. the run director (tag "SceneManager") is looked up;
//   2. ammunition counter; 3. recoil settling;
//   4. fire: primary button held, CanShoot, BulletsRemain and CanReload, and time running: the
//      gun's shot; otherwise "Shoot" = false (so "Shoot" is true only on the frames that fire);
//   5. aim toggle (secondary button): isAiming flips, "Aim" follows, NewPos = the aiming-on or
//      aiming-off position; the look sensitivities stay as they are;
//   6. field of view of playerCamera towards AimFov / DefaultFov, and 7. the hands towards
//      NewPos, both by 9 x frame time;
//   8. "Walk" = W held; 9. sprint energy display; 10. sprint, with run speed 10 whenever Left
//      Shift is let go (the walking flag is not rewritten afterwards, so an exhausted sprint
//      walks);
//   11. crouch toggle (C) with the plain speeds 5 / 10 standing and 2 / 4 crouched;
//   12. reload key (R): a magazine not full, spare rounds and no reload running.
// Enabling the hands (each time the weapon category page switches them in): CanShoot,
// CanReload and CanAim on, aiming off, the hands back to their start position, the loadout
// manager's AimOut, and the gun's enable reload when the magazine is empty and spare rounds are
// left. The posture is not read from the capsule: Crouch is these hands' own belief.
//
// All waits (cooldown, reload, reload animation, automatic reload) are timed steps in scaled
// time and end when the hands are switched off.

#include "combat/tags.h"
#include "combat/weapon_hands.h"
#include "combat/zombie_hits.h"
#include "platform/core/core.h"
#include "zombie/raisable_bullet_damage.h"

#include <string>
#include <vector>

namespace fps {

class Animator;
class AudioSource;
class Camera;
class HandsRunState;
class Text;
struct RaycastHit;

class ZombieGunHands : public Component, public hands::RecoilFields {
public:
    static constexpr float kShotCooldown = 0.6f;
    static constexpr float kAutomaticReloadDelay = 0.2f;
    static constexpr float kReloadAnimationTime = 0.5f;
    static constexpr float kEaseRate = 9;       // field of view and hands position
    static constexpr float kRestRunSpeed = 10;  // run speed while Left Shift is let go

    // ---- configuration ------------------------------------------------------------------------
    Ref<Animator> Anim;  // bools "Aim", "Walk", "Run", "Reload", "Shoot"
    Ref<GameObject> FirstPersonControllerPlayer;
    Ref<GameObject> CrouchSprite;
    Ref<GameObject> StandSprite;
    Ref<Camera> playerCamera;
    float DefaultFov = 0;
    float AimFov = 0;
    int MaxBulletsInMagazine = 0;
    int MaxBullets = 0;
    float ReloadDelayTime = 0;  // the shotgun writes it from its shell table
    Ref<Text> BulletsText;
    // (the recoil's settings and rotations come with hands::RecoilFields)

    // ---- run-time state -----------------------------------------------------------------------
    int CurrentBulletsInMagazine = 0;
    int AllBulletsRemain = 0;
    bool BulletsRemain = false;
    bool CanShoot = false;
    bool CanReload = false;
    bool CanAim = false;  // kept for the weapon category page; the hands never read it
    bool isAiming = false;
    Vec3 NewPos{0, 0, 0};
    bool Crouch = false;

    void on_enable() override;
    void start() override;
    void update() override;

    // After ReloadDelayTime the magazine is filled from the spare pool.
    Routine ReloadDelay();
    // "Reload" goes false 0.5 s after a reload starts.
    Routine Wait5();
    // The automatic reload, 0.2 s after the last round; it does not test again.
    Routine Wait6();
    // The shot cooldown.
    Routine ShootDelay();

protected:
    // Local positions of the hands object.
    struct HandsPositions {
        Vec3 start;    // at scene start and on enable
        Vec3 aim_off;  // after a toggle that ends aiming
        Vec3 aim_on;
    };
    virtual HandsPositions hands_positions() const = 0;
    // One shot, when the fire step lets it go.
    virtual void fire() = 0;
    // The gun's reload start (R key and automatic reload).
    virtual void reload_start() = 0;
    // The reload started on enable with an empty magazine; by default the reload start.
    virtual void enable_reload() { reload_start(); }

    // What a reload start always does: the reload runs, "Reload" is up for 0.5 s, and no
    // second reload starts meanwhile.
    void begin_reload();
    // The crossbow's and the launcher's reload start: the shared start, then their reload sound.
    void begin_reload_with_sound(const Ref<AudioSource>& sound);
    // What every shot does, whatever the gun: "Shoot" up, a round spent, the 0.6 s cooldown,
    // the director's full-ammunition flag cleared, and the automatic reload when that was the
    // last round.
    void spend_round();
    // One shot's recoil kick with the aimed or the plain values.
    void kick();
    void set_anim_bool(const char* name, bool value);
    void set_anim_integer(const char* name, int value);
    // The director of this frame's first step (null outside the zombie mode).
    HandsRunState* run_state() const { return run_; }

    // Registers the shared fields around the gun's own, then the timed steps. `extra` is called
    // once, between the configuration and the run-time state.
    template <typename C, typename Extra>
    static void reflect_hands(TypeBuilder<C>& t, Extra extra);

private:
    HandsRunState* run_ = nullptr;
};

template <typename C, typename Extra>
void ZombieGunHands::reflect_hands(TypeBuilder<C>& t, Extra extra) {
    t.may_look_up_tag(tags::GunUpgradeManager)
        .may_look_up_tag(tags::SceneManager)
        .may_look_up_tag(tags::EnergyBar);
    t.may_look_up_tag(tags::HitRawImage);
    FPS_FIELD(t, Anim);
    FPS_FIELD(t, FirstPersonControllerPlayer);
    FPS_FIELD(t, CrouchSprite);
    FPS_FIELD(t, StandSprite);
    FPS_FIELD(t, playerCamera);
    FPS_FIELD(t, DefaultFov);
    FPS_FIELD(t, AimFov);
    FPS_FIELD(t, MaxBulletsInMagazine);
    FPS_FIELD(t, MaxBullets);
    FPS_FIELD(t, ReloadDelayTime);
    FPS_FIELD(t, BulletsText);
    hands::reflect_recoil_settings(t);
    extra();
    FPS_FIELD(t, CurrentBulletsInMagazine);
    FPS_FIELD(t, AllBulletsRemain);
    FPS_FIELD(t, BulletsRemain);
    FPS_FIELD(t, CanShoot);
    FPS_FIELD(t, CanReload);
    FPS_FIELD(t, CanAim);
    FPS_FIELD(t, isAiming);
    FPS_FIELD(t, NewPos);
    FPS_FIELD(t, Crouch);
    hands::reflect_recoil_state(t);
    FPS_ROUTINE(t, ReloadDelay);
    FPS_ROUTINE(t, Wait5);
    FPS_ROUTINE(t, Wait6);
    FPS_ROUTINE(t, ShootDelay);
}

// The shotgun and the crossbow: guns whose shots land by ray, with the zombie hit rule and the
// damage the level-up and the shop raise.
class ZombieRayGunHands : public ZombieGunHands, public ZombieGunHitFields, public RaisableBulletDamage {
public:
    void raise_damage(float percent) override { BulletDamage = BulletDamage * percent / 100; }

protected:
    // Where a ray lands: the surface effects by tag, with only the tests these guns make
    // ("Untagged" with a ground impact, "Water" when the gun splashes, "Drone" with a metal
    // impact and the drone hit, "Glass" with a glass effect: the pane goes off and its breaking
    // sound plays), then the zombie hit. There is no empty-tag, "Bottle" or "Metal" test.
    void resolve_hit(const RaycastHit& hit, bool splashes, const GameObject* water);

    // The shared hands fields, the hit fields, then the gun's own (`extra`) before the run-time
    // state; HitRawImage last.
    template <typename C, typename Extra>
    static void reflect_ray_gun(TypeBuilder<C>& t, Extra extra);
};

template <typename C, typename Extra>
void ZombieRayGunHands::reflect_ray_gun(TypeBuilder<C>& t, Extra extra) {
    reflect_hands(t, [&] {
        reflect_zombie_gun_hit_fields(t);
        extra();
    });
    FPS_FIELD(t, HitRawImage);
}

}  // namespace fps
