/*
 * Fires several independent rays per shot and picks each reload's animation and length from a
 * table by the number of shells needed. The base class calls fire(), reload_start() and
 * enable_reload(); both reload paths set ReloadDelayTime before they hand over to begin_reload().
 * The shell sounds and the visible shell are left to methods that the reload animation calls.
 */
#include "zombie/shotgun_controller.h"

#include "combat/weapon_hands.h"
#include "platform/animation/animator.h"
#include "platform/audio/audio.h"
#include "platform/core/missing_ref.h"
#include "platform/data/content_check.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "platform/render/particles.h"

#include <array>
#include "platform/ui/ui.h"

namespace fps {

namespace {

// Sizes the table as well as the magazine arithmetic. Raising it without adding rows still
// compiles, but the new rows would be zero: animation 0 and no reload time.
constexpr int kFullLoad = 7;

// Shells to load (1..7) -> the reload animation's number and the reload's length.
struct ShellRow {
    int animation;
    float seconds;
};
// Indexed by shells minus one. The lengths are listed rather than computed because the steps
// shrink, from 0.9 s for the first added shells to 0.7 s for the last.
constexpr std::array<ShellRow, kFullLoad> kShellTable = {{
    {0, 2.5f},
    {1, 3.4f},
    {2, 4.3f},
    {3, 5.2f},
    {4, 6.0f},
    {5, 6.8f},
    {6, 7.5f},
}};

}  // namespace

ZombieGunHands::HandsPositions ShotgunController::hands_positions() const {
    return {Vec3(0, -1.67f, -0.05f), Vec3(0, -1.67f, -0.05f), Vec3(0, -1.722f, -0.05f)};
}

void ShotgunController::start() {
    // This override replaces the base start(), so the base setup has to be called explicitly.
    ZombieGunHands::start();
    AudioSrc = get_component<AudioSource>();
}

void ShotgunController::reload_start() {
    // With 5 shells loaded, 2 are needed: that is row 1, so animation 1 and 3.4 s. A full magazine
    // gives 0 and matches no row.
    ReloadNewBullets = kFullLoad - CurrentBulletsInMagazine;
    // A magazine holding more than six shells matches no row: the last choice stays.
    if (ReloadNewBullets >= 1 && ReloadNewBullets <= kFullLoad) {
        const ShellRow& row = kShellTable[static_cast<size_t>(ReloadNewBullets - 1)];
        set_anim_integer("ReloadNewBullets", row.animation);
        ReloadDelayTime = row.seconds;
    }
    begin_reload();
}

void ShotgunController::enable_reload() {
    // Always the seven-shell reload; the ReloadNewBullets field keeps what it held.
    const ShellRow& row = kShellTable.back();
    // The last row stands for seven shells: animation 6 and 7.5 s, whatever the magazine holds.
    set_anim_integer("ReloadNewBullets", row.animation);
    ReloadDelayTime = row.seconds;
    begin_reload();
}

void ShotgunController::fire() {
    spend_round();
    PlayFX();
    const int index =
        hands::play_random_clip(AudioSrc.get(), GunSounds, "GunSounds", *this, warned_gun_sounds_);
    if (index >= 0) RandomGunSound = index;
    kick();

    Camera* camera = Camera::main();
    // By now the shell is spent and the effects have played, so a missing camera loses only the
    // hits.
    if (!camera) {
        report_missing_once(*this, "main camera", "no main camera; the pellets hit nothing");
        return;
    }
    // The pellets start at the camera, not at the muzzle, so they go by what the player sees.
    const Vec3 origin = camera->game_object().position();
    for (int pellet = 0; pellet < bulletPerShot; ++pellet) {
        const Vec3 direction = GetShootingDirection();
        // Each pellet has its own direction and its own hit, and range also caps how far it
        // reaches.
        if (const std::optional<RaycastHit> hit = Physics::raycast(origin, direction, range))
            resolve_hit(*hit, false, nullptr);
    }
}

Vec3 ShotgunController::GetShootingDirection() {
    Camera* camera = Camera::main();
    if (!camera) return game_object().forward();
    const GameObject& view = camera->game_object();
    // Spread depends on the ratio of the two fields. With range 20 and inaccuracyDistance 2, a
    // full sideways offset turns the pellet by about 5.7 degrees; doubling range alone roughly
    // halves that.
    Vec3 target = view.position() + view.forward() * range;
    const float x = Random::range(-inaccuracyDistance, inaccuracyDistance);
    const float y = Random::range(-inaccuracyDistance, inaccuracyDistance);
    const float z = Random::range(-inaccuracyDistance, inaccuracyDistance);
    // The offset is added along the world axes, so it can also move the point nearer or farther.
    target += Vec3(x, y, z);
    const Vec3 direction = target - view.position();
    // With range and inaccuracyDistance both 0 the vector has no length and cannot be normalised,
    // so the view direction is used.
    return glm::length(direction) > 0 ? normalized(direction) : view.forward();
}

void ShotgunController::PlayFX() {
    hands::play_muzzle_fx(afterFireSmoke.get(), shotEmitters);
}

void ShotgunController::AnimationBulletShow() {
    if (AnimationBulletObj) AnimationBulletObj->set_active(true);
}

void ShotgunController::AnimationBulletHide() {
    if (AnimationBulletObj) AnimationBulletObj->set_active(false);
}

void ShotgunController::ShotgunReloadStart() {
    play_clip(ShotgunReloadStartSound);
}

void ShotgunController::ShotgunReloadBullet() {
    play_clip(ShotgunReloadBulletSound);
}

void ShotgunController::ShotgunReloadEnd() {
    play_clip(ShotgunReloadEndSound);
}

void ShotgunController::play_clip(const AssetRef<AudioClip>& clip) {
    // A missing source is reported, but an unset clip is skipped silently, so a single reload
    // sound may be left out on purpose.
    if (AudioSource* source = get_or_report(*this, AudioSrc, "AudioSrc", "the reload is silent"))
        if (clip) source->play_one_shot(clip);
}

void ShotgunController::reflect(TypeBuilder<ShotgunController>& t) {
    reflect_ray_gun(t, [&] {
        FPS_FIELD(t, bulletPerShot);
        FPS_FIELD(t, inaccuracyDistance);
        FPS_FIELD(t, range);
        FPS_FIELD(t, shotEmitters);
        FPS_FIELD(t, afterFireSmoke);
        FPS_FIELD(t, AnimationBulletObj);
        FPS_FIELD(t, GunSounds);
        FPS_FIELD(t, ShotgunReloadStartSound);
        FPS_FIELD(t, ShotgunReloadBulletSound);
        FPS_FIELD(t, ShotgunReloadEndSound);
    });
    // These are registered outside the lambda, after the gun's configuration fields.
    FPS_FIELD(t, ReloadNewBullets);
    FPS_FIELD(t, AudioSrc);
    FPS_FIELD(t, RandomGunSound);
    FPS_METHOD(t, AnimationBulletShow);
    FPS_METHOD(t, AnimationBulletHide);
    FPS_METHOD(t, ShotgunReloadStart);
    FPS_METHOD(t, ShotgunReloadBullet);
    FPS_METHOD(t, ShotgunReloadEnd);
    FPS_METHOD(t, PlayFX);
}
FPS_REGISTER_COMPONENT(ShotgunController)

namespace {
// At play time an empty list only silences the shot (with one warning); content checks name it.
[[maybe_unused]] const bool content_checks_registered = register_content_check<ShotgunController>(
    [](const ShotgunController& gun, std::vector<std::string>& broken) {
        // Only the number of entries is tested, so a list holding an unset clip still passes.
        if (gun.GunSounds.empty()) broken.emplace_back("GunSounds: must hold at least one clip");
    });
}  // namespace

}  // namespace fps
