#pragma once
// The zombie mode's ray-hit rules, shared by every zombie-mode weapon that hits by ray: the
// player's firearm while `Level_ZombieFirst` is set, and the mode's own guns with their damage.
//
// Zombie hit, for a hit whose collider has a zombie on its object or above it (nothing happens
// otherwise: no damage, no blood, no hit marker), with d = hit point - muzzle:
//   1. a hit that would bring the health to 0 or below (health - BD <= 0): animator off and the
//      ragdoll push along d on the hit collider's body;
//   2. "Head": when health - 5 BD <= 0, the push again, the head comes off and the loose head is
//      pushed with normalize(d) x 4 (unless the shot says otherwise: the mounted gun's rounds
//      would throw it out of the arena); then health -= 5 BD and a hit reaction;
//   3. "ZombieForeArm": health -= 2 BD, the forearm comes off, then a hit reaction per kind flag
//      (plain and butcher: the plain reaction; police: the forearm reaction); every other tag,
//      "Head" included: health -= BD and a hit reaction;
//   4. blood at the hit point and the hit marker.
// So a head shot costs 6 BD in all. Death, removal, counters and money are the zombie's own.
//
// Drone hit, for a "Drone" collider when the weapon has a metal impact template: the impact at
// the hit point, and the drone's health -= BD. No blood, no hit marker.

#include "platform/core/core.h"
#include "platform/physics/physics.h"

namespace fps {

class FPSCharacterController;

// What the rules need of the shooting weapon.
struct ZombieShot {
    float damage = 0;                       // BD
    Vec3 muzzle{0, 0, 0};                   // where the shot left the gun
    Vec3 gun_up{0, 1, 0};                   // hit effects turn this onto the surface normal
    const GameObject* blood = nullptr;      // blood template; null: no blood
    const GameObject* impact = nullptr;     // metal impact template for drones
    Ref<GameObject>* hit_marker = nullptr;  // where the shooter keeps the hit marker it found
    bool push_loose_head = true;            // a lethal head hit throws the head it takes off
};

// A gun's shot from its fields: BulletDamage, bulletSpawnTransform (else the gun itself), the
// gun's up, Blood, MetalParticle and HitRawImage.
ZombieShot zombie_shot(float damage, const GameObject* muzzle, const GameObject& gun, const GameObject* blood,
                       const GameObject* impact, Ref<GameObject>* hit_marker);
// The shot of a player firearm.
ZombieShot zombie_shot_of(FPSCharacterController& gun);

// Returns true when a zombie was found above the hit collider.
bool apply_zombie_hit(const ZombieShot& shot, const RaycastHit& hit);
// Returns true when the hit was a drone's and the weapon had its impact template.
bool apply_drone_hit(const ZombieShot& shot, const RaycastHit& hit);

// Where a round of the zombie mode's own guns (shotgun, crossbow, mounted gun) lands: the
// surface effects by tag, with only the tests these guns make ("Untagged" with a ground impact,
// "Drone" with the drone hit, "Glass" with a glass effect: the pane goes off and its breaking
// sound plays), then the zombie hit. A missing effect template skips that effect.
struct ZombieGunSurfaces {
    const GameObject* ground = nullptr;
    const GameObject* glass = nullptr;
};
void apply_zombie_gun_hit(const ZombieShot& shot, const RaycastHit& hit, const ZombieGunSurfaces& surfaces);

// What those guns shoot with, under the names scenes bind to.
struct ZombieGunHitFields {
    Ref<GameObject> bulletSpawnTransform;  // the muzzle the hit rule measures from
    float BulletDamage = 0;
    Ref<GameObject> Blood;
    Ref<GameObject> GroundImpact;
    Ref<GameObject> MetalParticle;
    Ref<GameObject> GlassParticle;
    Ref<GameObject> HitRawImage;  // found again at each zombie hit

    // The shot of the gun on `gun` and the surfaces its rounds mark.
    ZombieShot shot_of(const GameObject& gun) {
        return zombie_shot(BulletDamage, bulletSpawnTransform.get(), gun, Blood.get(), MetalParticle.get(),
                           &HitRawImage);
    }
    ZombieGunSurfaces surfaces() const { return {GroundImpact.get(), GlassParticle.get()}; }
};

// Registers the muzzle, the damage and the four effect templates; each gun registers
// HitRawImage where it lists it.
template <typename C>
void reflect_zombie_gun_hit_fields(TypeBuilder<C>& t) {
    FPS_FIELD(t, bulletSpawnTransform);
    FPS_FIELD(t, BulletDamage);
    FPS_FIELD(t, Blood);
    FPS_FIELD(t, GroundImpact);
    FPS_FIELD(t, MetalParticle);
    FPS_FIELD(t, GlassParticle);
}

// The player's firearm: shot resolution calls the zombie hit at the end of every shot while
// `Level_ZombieFirst` is set, after the surface tags, and the drone hit from the surface step
// for a "Drone" collider.
bool apply_zombie_hit(FPSCharacterController& gun, const RaycastHit& hit);
bool apply_drone_hit(FPSCharacterController& gun, const RaycastHit& hit);

// Shared hit feedback: a copy of `effect` at `point`, turned so that `gun_up` meets `normal`,
// removed 2 seconds later; and the hit marker (tag "HitRawImage") plays its two states.
void spawn_hit_effect(const GameObject* effect, Vec3 point, Vec3 normal, Vec3 gun_up);
void play_hit_marker(Ref<GameObject>* store);

}  // namespace fps
