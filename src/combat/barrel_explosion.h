#pragma once
// An explosive barrel. Blasts and bullets lower `BarrelHealth` from outside; an intact barrel
// holds exactly 2. Checked once per physics step: a damaged barrel catches fire (once); at 0 or
// below it explodes (once: the explosion effect, its sound, and the barrel's removal 15 seconds
// later) and then starts one blast pulse per physics step while `CanDoExplosionForce` pulses
// are left. A pulse, 0.01 seconds after it starts, lowers the life of every level-five vehicle
// soldier within 10 metres by 3 and pushes every rigid body there away from `ExplosionPoint`.

#include "platform/core/core.h"

namespace fps {

class BarrelExplosion : public Component {
public:
    static constexpr float kPulseRadius = 10;
    static constexpr float kPulseDamage = 5;  // passed along; soldiers lose kEnemyDamage
    static constexpr float kEnemyDamage = 3;
    static constexpr float kForceRadiusFactor = 5;  // the push reaches five times the pulse radius

    float BarrelHealth = 2;
    Ref<GameObject> Explosion1;  // explosion effect template
    Ref<GameObject> Fire;        // switched on once damaged
    Ref<GameObject> ExplosionPoint;
    float ExplosionPower = 0;
    float Upforce = 0;
    int CanDoExplosionForce = 0;  // blast pulses left
    bool DoforOneTime1 = true;    // the fire
    bool DoforOneTime2 = true;    // the explosion

    void fixed_update() override;

    // One blast pulse at `location`; `damage` is not used (soldiers always lose kEnemyDamage).
    void AreaDamageEnemies(Vec3 location, float radius, float damage);

    static void reflect(TypeBuilder<BarrelExplosion>& t);

private:
    Routine blast_pulse();
    void explode();
};

}  // namespace fps
