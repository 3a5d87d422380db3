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

}  // namespace fps
