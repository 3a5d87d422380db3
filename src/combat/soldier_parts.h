#pragma once
// What every story soldier shares, whichever level it serves: the view-cone test, the ragdoll
// switch, the player's gun it reads the kill-camera freeze and the shot permission from, and the
// copy of a bullet or a muzzle flash.

#include "platform/core/core.h"

#include <vector>

namespace fps {

class AudioClip;
class AudioSource;
class FPSCharacterController;
class Rigidbody;

namespace soldier {

// Angle between `forward` and the direction from `from` to `to` strictly below half the full
// opening angle `view_angle` (degrees), on the ground plane and in height alike.
bool in_cone(Vec3 from, Vec3 forward, Vec3 to, float view_angle);

// True when nothing on `mask` lies along the ray from `eye` in the direction of `to - from`, for
// the distance |to - from|. The soldier's own colliders (`self` and below) never block.
bool unobstructed(const GameObject& self, Vec3 eye, Vec3 from, Vec3 to, uint32_t mask);

// Where the soldier looks from: its `eye`, or its feet `feet` when the eye is not set, which
// `owner` reports as its missing EnemyEye.
Vec3 eye_of(const Component& owner, const GameObject* eye, Vec3 feet);

// The rigid bodies of the soldier's object and its active descendants.
void collect_rigidbodies(const GameObject& self, std::vector<Ref<Rigidbody>>& out);
// The same bodies, each held kinematic and weightless until the soldier falls (`drop_bodies`).
void collect_still_bodies(const GameObject& self, std::vector<Ref<Rigidbody>>& out);
// Each body dynamic under gravity.
void drop_bodies(const std::vector<Ref<Rigidbody>>& bodies);
// Non-kinematic with interpolation (on) or kinematic without (off).
void set_ragdoll(const std::vector<Ref<Rigidbody>>& bodies, bool on);

// The gun component on the first of `fireplaces`, or null.
FPSCharacterController* gun_of(const std::vector<Ref<GameObject>>& fireplaces);
// Every active object tagged "ThirdLevelCharacter".
std::vector<Ref<GameObject>> find_fireplaces();

// A copy of the bullet template at the fire point, pushed once with `force` (a continuous force)
// along the point's forward direction. Null when the template or the point is missing.
GameObject* fire_bullet(const GameObject* bullet, const GameObject* fire_place, float force);
// A copy of the muzzle template at the point, its child, removed after a second.
void flash_muzzle(const GameObject* muzzle, GameObject* point);

// `fire_bullet`; a missing template or point is said once for `owner` (its shots fly nowhere).
void fire_shot(const Component& owner, const GameObject* bullet, const GameObject* fire_place, float force);
// One of `sounds` at random on `source`, its index kept in `chosen`; with no clip or no source
// the shot is silent and `owner` says so once.
void play_gun_sound(const Component& owner, AudioSource* source,
                    const std::vector<AssetRef<AudioClip>>& sounds, int& chosen);

// The kill camera's freeze on the soldier's own agent and animator (on `self` or above): while
// `frozen` the agent stops dead and the animator stands, else the agent walks at `speed` and the
// animator plays. Returns whether the soldier may shoot (not while frozen).
bool hold_for_kill_camera(const GameObject& self, bool frozen, float speed);

// A dead soldier's gun falls: unparented where it is, its box collider on, its body dynamic
// under gravity. Nothing when `gun` is null.
void drop_gun(GameObject* gun);

// (sin a, 0, cos a) for `degrees`, plus the object's own yaw unless the angle is global.
Vec3 dir_from_angle(const GameObject& self, float degrees, bool global);

}  // namespace soldier
}  // namespace fps
