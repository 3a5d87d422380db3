/*
 * Turns a ray hit into damage, reactions and effects on zombies, drones and level surfaces. A gun
 * is first packed into a ZombieShot, and the hit functions work from that and the RaycastHit,
 * looking for the target on the struck object or its parents. Their result says whether the hit
 * was theirs, on different grounds: a zombie needs a ZombieHitTarget, a drone only the tag.
 * apply_zombie_gun_hit goes through surfaces, drone and zombie in one call.
 */
#include "combat/zombie_hits.h"

#include "combat/fps_character_controller.h"
#include "combat/tags.h"
#include "combat/zombie_hit_target.h"
#include "platform/animation/animator.h"
#include "platform/audio/audio.h"

namespace fps {

namespace {
constexpr float kHeadFactor = 5;
constexpr float kForeArmFactor = 2;
constexpr float kHeadImpulse = 4;
constexpr float kHitEffectLife = 2;

Rigidbody* body_on(const RaycastHit& hit) {
    return hit.game_object ? hit.game_object->get_component<Rigidbody>() : nullptr;
}
}  // namespace

ZombieShot zombie_shot(float damage, const GameObject* muzzle, const GameObject& gun, const GameObject* blood,
                       const GameObject* impact, Ref<GameObject>* hit_marker) {
    ZombieShot shot;
    shot.damage = damage;
    // Without a muzzle object the gun's own position serves as the origin of the push direction.
    shot.muzzle = muzzle ? muzzle->position() : gun.position();
    shot.gun_up = gun.up();
    shot.blood = blood;
    shot.impact = impact;
    shot.hit_marker = hit_marker;
    return shot;
}

// The shot points at the gun's own HitRawImage, so it must not outlive the gun; building it per
// hit also keeps muzzle position and damage current.
ZombieShot zombie_shot_of(FPSCharacterController& gun) {
    return zombie_shot(gun.BulletDamage, gun.bulletSpawnTransform.get(), gun.game_object(), gun.Blood.get(),
                       gun.MetalParticle.get(), &gun.HitRawImage);
}

void spawn_hit_effect(const GameObject* effect, Vec3 point, Vec3 normal, Vec3 gun_up) {
    if (!effect) return;
    if (GameObject* copy = instantiate(effect, point, from_to_rotation(gun_up, normal)))
        destroy(copy, kHitEffectLife);
}

void play_hit_marker(Ref<GameObject>* store) {
    GameObject* marker = find_with_tag(tags::HitRawImage);
    // Stored before the null check, so a missing marker also clears the caller's old reference.
    if (store) *store = marker;
    if (!marker) return;
    if (auto* anim = marker->get_component<Animator>()) {
        anim->play("ThirdLevelHitRawImageAnimation");
        anim->play("ThirdLevelHitRawImageAnimation 0");
    }
}

bool apply_zombie_hit(const ZombieShot& shot, const RaycastHit& hit) {
    if (!hit.game_object) return false;
    ZombieHitTarget* zombie = hit.game_object->get_component_in_parent<ZombieHitTarget>();
    if (!zombie) return false;

    const float bd = shot.damage;
    const Vec3 d = hit.point - shot.muzzle;

    // Lethality is judged on the health before take_hit lowers it, so the ragdoll starts ahead of
    // the damage.
    if (zombie->zombie_health() - bd <= 0) {
        zombie->stop_animator();
        zombie->on_enemy_shot(d, body_on(hit));
    }
    const std::string& tag = hit.game_object->tag();
    // A head hit also runs the else branch further down, so it costs 5 times the damage plus once
    // more. With 100 health and 20 damage, the test above leaves 80, the one here reaches 0 and
    // takes the head off, then 100 and 20 are dealt.
    if (tag == tags::Head) {
        if (zombie->zombie_health() - kHeadFactor * bd <= 0) {
            zombie->on_enemy_shot(d, body_on(hit));
            zombie->head_dismemberment();
            if (GameObject* head = shot.push_loose_head ? zombie->dismembered_head() : nullptr)
                if (auto* body = head->get_component<Rigidbody>())
                    body->add_force(normalized(d) * kHeadImpulse, ForceMode::Impulse);
        }
        zombie->take_hit(kHeadFactor * bd);
        zombie->hit_reaction();
    }
    if (tag == tags::ZombieForeArm) {
        zombie->take_hit(kForeArmFactor * bd);
        zombie->fore_arm_dismemberment();
        if (zombie->is_simple_zombie()) zombie->hit_reaction();
        if (zombie->is_police_zombie()) zombie->fore_arm_hit_reaction();
        if (zombie->is_butcher_zombie()) zombie->hit_reaction();
    } else {
        zombie->take_hit(bd);
        zombie->hit_reaction();
    }

    spawn_hit_effect(shot.blood, hit.point, hit.normal, shot.gun_up);
    play_hit_marker(shot.hit_marker);
    return true;
}

bool apply_drone_hit(const ZombieShot& shot, const RaycastHit& hit) {
    if (!hit.game_object || !hit.game_object->compare_tag(tags::Drone)) return false;
    // The impact is only a look: a gun without the metal template still costs the drone its damage.
    if (shot.impact) spawn_hit_effect(shot.impact, hit.point, hit.normal, shot.gun_up);
    if (auto* drone = hit.game_object->get_component_in_parent<DroneHitTarget>())
        drone->take_hit(shot.damage);
    else
        log_warning("a \"Drone\" collider on '{}' belongs to no drone; the hit does nothing",
                    hit.game_object->path());
    // True means the tag matched, even when no drone was found and no damage was dealt.
    return true;
}

void apply_zombie_gun_hit(const ZombieShot& shot, const RaycastHit& hit, const ZombieGunSurfaces& surfaces) {
    GameObject* object = hit.game_object;
    if (!object) return;
    const std::string& tag = object->tag();
    if (tag == tags::Untagged && surfaces.ground)
        spawn_hit_effect(surfaces.ground, hit.point, hit.normal, shot.gun_up);
    if (tag == tags::Drone) apply_drone_hit(shot, hit);
    // Without a glass template the pane stays in place, as switching it off depends on the same
    // condition.
    if (tag == tags::Glass && surfaces.glass) {
        spawn_hit_effect(surfaces.glass, hit.point, hit.normal, shot.gun_up);
        AudioSource* sound = object->get_component_in_parent<AudioSource>();
        object->set_active(false);
        if (sound) sound->play();
    }
    // Runs whatever the tag, because zombies are recognised by component; on other objects it
    // returns false and changes nothing.
    apply_zombie_hit(shot, hit);
}

bool apply_zombie_hit(FPSCharacterController& gun, const RaycastHit& hit) {
    return apply_zombie_hit(zombie_shot_of(gun), hit);
}

bool apply_drone_hit(FPSCharacterController& gun, const RaycastHit& hit) {
    return apply_drone_hit(zombie_shot_of(gun), hit);
}

}  // namespace fps
