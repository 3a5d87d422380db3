#pragma once
// The zombie mode's shotgun: a spread of pellets per shot and a reload shell by shell. It is one
// of the mode's own guns (zombie/zombie_gun_hands.h, which runs the per-frame steps); here are
// its shot, its reload and its hands positions.
//
// A shot: "Shoot" up, a shell spent (the automatic reload follows the last one), the muzzle
// effects, a random shot sound, the cooldown, the full-ammunition flag cleared, the recoil kick,
// then `bulletPerShot` pellets: each a ray from the main camera towards a point `range` ahead
// moved by a random offset of up to `inaccuracyDistance` per axis, resolved on its own (ground,
// drone and glass surfaces, then the zombie hit), so that three pellets in one zombie hit it
// three times.
//
// A reload loads 7 - loaded shells; the shell table gives the reload animation ("ReloadNewBullets"
// 0..6) and its length (2.5 s for one shell up to 7.5 s for seven). The magazine is then filled
// as every gun fills it, even past what the spare pool held. The reload plays no sound itself:
// the reload animation's events play the shell sounds.

#include "platform/core/core.h"
#include "platform/data/asset.h"
#include "zombie/zombie_gun_hands.h"

#include <vector>

namespace fps {

class AudioClip;
class AudioSource;
class ParticleGroup;

class ShotgunController : public ZombieRayGunHands {
public:
    // ---- configuration ------------------------------------------------------------------------
    int bulletPerShot = 0;
    float inaccuracyDistance = 0;
    float range = 0;
    std::vector<Ref<ParticleGroup>> shotEmitters;
    Ref<ParticleGroup> afterFireSmoke;  // stopped at each shot, never started
    Ref<GameObject> AnimationBulletObj;
    std::vector<AssetRef<AudioClip>> GunSounds;
    AssetRef<AudioClip> ShotgunReloadStartSound;
    AssetRef<AudioClip> ShotgunReloadBulletSound;
    AssetRef<AudioClip> ShotgunReloadEndSound;

    // ---- run-time state -----------------------------------------------------------------------
    int ReloadNewBullets = 0;
    Ref<AudioSource> AudioSrc;
    int RandomGunSound = 0;

    void start() override;

    // Animation events of the reload.
    void AnimationBulletShow();
    void AnimationBulletHide();
    void ShotgunReloadStart();
    void ShotgunReloadBullet();
    void ShotgunReloadEnd();
    void PlayFX();

    // A pellet's direction from the main camera; straight ahead with no inaccuracy.
    Vec3 GetShootingDirection();

    static void reflect(TypeBuilder<ShotgunController>& t);

protected:
    HandsPositions hands_positions() const override;
    void fire() override;
    void reload_start() override;
    void enable_reload() override;

private:
    void play_clip(const AssetRef<AudioClip>& clip);

    bool warned_gun_sounds_ = false;
};

}  // namespace fps
