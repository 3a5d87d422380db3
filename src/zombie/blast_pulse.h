#pragma once
// One pulse of a zombie-mode blast (the hand grenade and the launcher shell share it). Around
// centre c with radius r, for every collider overlapping the sphere, in the order found:
//   - every zombie on the collider's object or above it whose blast cooldown is open loses
//     (1 - d / r) x the zombie damage (d: c to the zombie's root), reacts, and closes its cooldown;
//   - the same for drones when the blast hurts drones;
//   - the player (a collider on the stock first-person controller), once per blast: only when a
//     ray from c meets the player's own collider first and first aid is not in use; the overlay
//     rises by (1 - d / r) x the overlay factor, never the shield;
//   - a barrel gets mass 12 and loses 2 health, with no cooldown;
//   - a rigid body on the collider's object is thrown by an explosion impulse reaching 5 r.
// The fall-off is clamped at 0: a collider that touches the sphere with its root beyond r is
// neither healed nor given a negative overlay.

#include "combat/tags.h"
#include "platform/core/core.h"

#include <optional>

namespace fps {

class EndLoseMenu;

struct BlastRule {
    float radius = 0;
    float zombie_damage = 0;
    std::optional<float> drone_damage;  // none: drones are not hurt
    float overlay_factor = 0;
    float explosion_power = 0;
    float upforce = 0;
};

// Per-blast state kept on the blast's component.
struct BlastState {
    bool& DoForOnce;
    Ref<GameObject>& BloodScreen;
    Ref<EndLoseMenu>& EndLoseHealthManager;
};

// The linear fall-off, clamped to 0..1.
float blast_falloff(float distance, float radius);

void blast_pulse(const Component& blast, Vec3 centre, const BlastRule& rule, BlastState state);

// What the hand grenade and the launcher shell share: the explosion effect and the pulse series.
// Once gone off, a blast pulses every 0.02 s, each pulse on its own timed step, while
// `CanDoExplosionForce` pulses are left. Each blast states only its rule.
class ZombieBlast : public Component {
public:
    static constexpr float kPulseInterval = 0.02f;
    static constexpr float kEffectLife = 5;

    // ---- configuration ------------------------------------------------------------------------
    Ref<GameObject> GrenadeExplosionParticle;
    float ExplosionPower = 0;
    float Upforce = 0;

    // ---- state --------------------------------------------------------------------------------
    int CanDoExplosionForce = 0;
    Ref<GameObject> BloodScreen;
    Ref<EndLoseMenu> EndLoseHealthManager;
    bool DoForOnce = true;

    // One pulse at `location` with radius `radius`; the damage dealt always comes from the
    // blast's own damage fields, whatever `damage` says.
    void AreaDamageEnemies(Vec3 location, float radius, float damage);
    // The next pulse, 0.02 s on, and the one after it while pulses are left.
    Routine ExplosionForceDelay();

protected:
    // The blast's rule at its own radius.
    virtual BlastRule blast_rule() const = 0;
    // A copy of the explosion effect at the blast's position, removed 5 s later.
    void show_explosion_effect();

    // The shared configuration fields, the blast's own damage fields (`extra`), then the shared
    // state and the pulse routine.
    template <typename C, typename Extra>
    static void reflect_blast(TypeBuilder<C>& t, Extra extra);
};

template <typename C, typename Extra>
void ZombieBlast::reflect_blast(TypeBuilder<C>& t, Extra extra) {
    t.looks_up_tag(tags::EndLoseManager).may_look_up_tag(tags::BloodScreen);
    FPS_FIELD(t, GrenadeExplosionParticle);
    FPS_FIELD(t, ExplosionPower);
    FPS_FIELD(t, Upforce);
    extra();
    FPS_FIELD(t, CanDoExplosionForce);
    FPS_FIELD(t, BloodScreen);
    FPS_FIELD(t, EndLoseHealthManager);
    FPS_FIELD(t, DoForOnce);
    FPS_ROUTINE(t, ExplosionForceDelay);
}

}  // namespace fps
