/*
 * Stateless helpers that a soldier's component calls to sense, shoot and fall, working only on the
 * objects passed in. Sight is split in two, an angle test and a ray test, which a caller combines.
 * Bodies are gathered once into a list the caller keeps, and that list is later handed back to
 * switch physics on. A shot is made of separate calls for bullet, flash and sound, so a missing
 * piece silences only its own part.
 */
#include "combat/soldier_parts.h"

#include "combat/fps_character_controller.h"
#include "combat/tags.h"
#include "platform/animation/animator.h"
#include "platform/audio/audio.h"
#include "platform/core/missing_ref.h"
#include "platform/navigation/navigation.h"
#include "platform/physics/physics.h"

#include <cmath>

namespace fps::soldier {

bool in_cone(Vec3 from, Vec3 forward, Vec3 to, float view_angle) {
    // In double precision, so that a target exactly at the edge reads as at the edge.
    const glm::dvec3 offset = glm::dvec3(to) - glm::dvec3(from);
    // The forward vector is normalised below, so its length doesn't matter. With a view angle of
    // 90, forward (0,0,1) and an offset of (1,0,2), the angle is about 26.6 degrees, under 45, so
    // the target is seen; an offset of (2,0,1) gives about 63.4 and is not.
    const glm::dvec3 ahead(forward);
    const double len = glm::length(offset);
    const double alen = glm::length(ahead);
    // A target on the soldier's own position, or a zero forward, has no direction and counts as
    // outside; this also avoids dividing by zero.
    if (len <= 0 || alen <= 0) return false;
    // Rounding can push the dot product just past 1, where acos would return NaN.
    const double c = std::clamp(glm::dot(ahead / alen, offset / len), -1.0, 1.0);
    const double angle = std::acos(c) * 180.0 / 3.14159265358979323846;
    return angle < static_cast<double>(view_angle) / 2;
}

bool unobstructed(const GameObject& self, Vec3 eye, Vec3 from, Vec3 to, uint32_t mask) {
    const Vec3 offset = to - from;
    const float distance = glm::length(offset);
    // Coinciding points leave no direction to normalise, so they count as clear.
    if (distance <= 0) return true;
    return !Physics::raycast_ignoring(self, eye, offset / distance, distance, mask);
}

Vec3 eye_of(const Component& owner, const GameObject* eye, Vec3 feet) {
    if (eye) return eye->position();
    report_missing(owner, "EnemyEye", "the soldier looks from its feet");
    return feet;
}

void collect_rigidbodies(const GameObject& self, std::vector<Ref<Rigidbody>>& out) {
    // Clearing first lets a repeated call refresh the list without duplicates.
    out.clear();
    for (Rigidbody* rb : self.get_components_in_children<Rigidbody>()) out.emplace_back(rb);
}

void collect_still_bodies(const GameObject& self, std::vector<Ref<Rigidbody>>& out) {
    out.clear();
    for (Rigidbody* rb : self.get_components_in_children<Rigidbody>()) {
        rb->set_is_kinematic(true);
        rb->set_use_gravity(false);
        out.emplace_back(rb);
    }
}

void drop_bodies(const std::vector<Ref<Rigidbody>>& bodies) {
    for (const Ref<Rigidbody>& ref : bodies)
        if (Rigidbody* rb = ref.get()) {
            rb->set_is_kinematic(false);
            rb->set_use_gravity(true);
        }
}

void drop_gun(GameObject* gun) {
    if (!gun) return;
    // Detached first, so the gun no longer follows the soldier's hierarchy once physics moves it.
    gun->set_parent(nullptr, true);
    if (auto* box = gun->get_component<BoxCollider>()) box->set_enabled(true);
    if (auto* rb = gun->get_component<Rigidbody>()) {
        rb->set_is_kinematic(false);
        rb->set_use_gravity(true);
    }
}

// Gravity is left as it was, unlike in drop_bodies: bodies gathered by collect_still_bodies stay
// weightless if only this is called.
void set_ragdoll(const std::vector<Ref<Rigidbody>>& bodies, bool on) {
    for (const Ref<Rigidbody>& ref : bodies) {
        Rigidbody* rb = ref.get();
        if (!rb) continue;
        rb->set_is_kinematic(!on);
        rb->set_interpolation(on ? RigidbodyInterpolation::Interpolate : RigidbodyInterpolation::None);
    }
}

FPSCharacterController* gun_of(const std::vector<Ref<GameObject>>& fireplaces) {
    if (fireplaces.empty()) return nullptr;
    GameObject* first = fireplaces.front().get();
    return first ? first->get_component<FPSCharacterController>() : nullptr;
}

std::vector<Ref<GameObject>> find_fireplaces() {
    std::vector<Ref<GameObject>> out;
    for (GameObject* o : find_all_with_tag(tags::ThirdLevelCharacter)) out.emplace_back(o);
    return out;
}

GameObject* fire_bullet(const GameObject* bullet, const GameObject* fire_place, float force) {
    if (!bullet || !fire_place) return nullptr;
    GameObject* copy = instantiate(bullet, fire_place->position(), fire_place->rotation());
    if (!copy) return nullptr;
    // A template without a rigid body still yields a copy, which is returned unpushed.
    if (Rigidbody* rb = copy->get_component<Rigidbody>()) rb->add_force(fire_place->forward() * force);
    return copy;
}

void flash_muzzle(const GameObject* muzzle, GameObject* point) {
    if (!muzzle || !point) return;
    GameObject* copy = instantiate(muzzle, point->position(), point->rotation());
    if (!copy) return;
    copy->set_parent(point, true);
    destroy(copy, 1);
}

void fire_shot(const Component& owner, const GameObject* bullet, const GameObject* fire_place, float force) {
    if (!fire_bullet(bullet, fire_place, force))
        report_missing_once(owner, "EnemyBullet",
                            "EnemyBullet or EnemyFirePlace is not set; the soldier's shots fly nowhere");
}

void play_gun_sound(const Component& owner, AudioSource* source,
                    const std::vector<AssetRef<AudioClip>>& sounds, int& chosen) {
    if (sounds.empty() || !source) {
        report_missing_once(owner, "GunSounds",
                            "GunSounds holds no clip or AudioSrc is missing; the shots are silent");
        return;
    }
    // The index is used unchecked below, so this relies on an exclusive upper bound: three clips
    // give 0 to 2. An early return above leaves the caller's previous index untouched.
    chosen = Random::range(0, static_cast<int>(sounds.size()));
    source->play_one_shot(sounds[static_cast<size_t>(chosen)]);
}

bool hold_for_kill_camera(const GameObject& self, bool frozen, float speed) {
    NavMeshAgent* agent = self.get_component_in_parent<NavMeshAgent>();
    Animator* anim = self.get_component_in_parent<Animator>();
    if (frozen) {
        if (agent) {
            // Speed only limits the agent's movement, so the current velocity is cleared too.
            agent->set_velocity(Vec3(0));
            agent->set_speed(0);
        }
        if (anim) anim->set_speed(0);
        return false;
    }
    // The walking speed comes from the argument, not from a value saved at the freeze, so callers
    // pass the speed they want on release.
    if (agent) agent->set_speed(speed);
    if (anim) anim->set_speed(1);
    return true;
}

Vec3 dir_from_angle(const GameObject& self, float degrees, bool global) {
    // With a yaw of 90, a local angle of 0 becomes 90 and gives about (1,0,0); the same angle
    // taken as global gives (0,0,1).
    if (!global) degrees += self.euler_angles().y;
    const float a = glm::radians(degrees);
    return Vec3(std::sin(a), 0, std::cos(a));
}

}  // namespace fps::soldier
