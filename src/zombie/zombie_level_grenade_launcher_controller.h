#pragma once
// The zombie mode's grenade launcher: hands that fire a physical shell instead of a ray. It is
// one of the mode's own guns (zombie/zombie_gun_hands.h, which runs the per-frame steps) and
// reloads as the crossbow does; here are its shot and its hands positions.
//
// A shot makes one copy of the shell template `Bullet` at `FirePlace` and pushes its rigid body
// once with the hands' forward direction x `BulletSpeed`, as a force. The hands deal no damage:
// the shell's flight, contact and blast are its own, and a shell already fired lives on when the
// hands are switched off.

#include "platform/core/core.h"
#include "zombie/zombie_gun_hands.h"

#include <vector>

namespace fps {

class AudioSource;
class ParticleGroup;

class ZombieLevelGrenadeLauncherController : public ZombieGunHands {
public:
    // ---- configuration ------------------------------------------------------------------------
    Ref<GameObject> FirePlace;
    Ref<GameObject> Bullet;  // the shell template, with a rigid body
    float BulletSpeed = 0;
    std::vector<Ref<ParticleGroup>> shotEmitters;
    Ref<ParticleGroup> afterFireSmoke;  // stopped at each shot, never started
    Ref<AudioSource> ReloadAudioSrc;
    Ref<AudioSource> ShootAudioSrc;

    void PlayFX();

    static void reflect(TypeBuilder<ZombieLevelGrenadeLauncherController>& t);

protected:
    HandsPositions hands_positions() const override;
    void fire() override;
    void reload_start() override;
};

}  // namespace fps
