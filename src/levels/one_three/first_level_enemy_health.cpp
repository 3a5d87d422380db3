/*
 * Runs one enemy frame by frame: turn to the sniper, fall if the lives have reached 0, then shoot
 * if two gates are open. The first gate, CanFireEnemy, belongs to the sniper and holds back the
 * enemies that read it; the second, EnemyCanFire, is this enemy's own and paces its shots. Lives
 * are taken from outside, by the bullet that strikes, so the fall is noticed here at the next
 * update.
 */
#include "levels/one_three/first_level_enemy_health.h"

#include "combat/soldier_parts.h"
#include "levels/one_three/sniper_controller.h"
#include "levels/one_three/sniper_health.h"
#include "levels/one_three/sniper_tags.h"
#include "platform/animation/animator.h"
#include "platform/core/find_tagged.h"
#include "platform/core/missing_ref.h"
#include "platform/physics/physics.h"

namespace fps {

void FirstLevelEnemyHealth::start() {
    if (Animator* anim = Enemyanim.get()) anim->set_enabled(true);
    // The bodies gathered here are the ones that fall later releases.
    soldier::collect_still_bodies(game_object(), rigid);
    EnemyCanFire = true;
}

void FirstLevelEnemyHealth::update() {
    face_the_sniper();
    // Exactly 0: an enemy whose lives went below 0 in one go skips its fall.
    if (FirstLevelEnemyJoon == 0) fall();
    Sniper_C = find_tagged<SniperController>(tags::SniperPlayer, *this, "the enemy holds its fire");
    SniperController* sniper = Sniper_C.get();
    if (!sniper || !sniper->CanFireEnemy) return;
    if (Animator* anim = Enemyanim.get()) anim->set_bool("Fire", true);
    // The fall comes earlier in the same frame, so the flag it clears already holds back this
    // shot.
    if (EnemyCanFire) fire();
}

void FirstLevelEnemyHealth::face_the_sniper() {
    const GameObject* sniper =
        get_or_report(*this, SniperCharacter, "SniperCharacter", "the enemy does not turn");
    if (!sniper) return;
    const Vec3 target = sniper->position();
    game_object().look_at(target);
    // The fire place is aimed separately because it may sit away from the enemy's origin, where
    // the direction to the same target differs.
    if (GameObject* place = EnemyFirePlace.get()) place->look_at(target);
}

// Called in each frame that finds the lives at 0. Its steps set states and add nothing up, so
// repeating them gives the same result.
void FirstLevelEnemyHealth::fall() {
    for (const Ref<Rigidbody>& ref : rigid) {
        fallen_ = true;
        if (Animator* anim = Enemyanim.get()) anim->set_enabled(false);
        if (Rigidbody* body = ref.get()) {
            // Gravity does not move a kinematic body, so this has to be switched off for the part
            // to drop.
            body->set_is_kinematic(false);
            body->set_use_gravity(true);
        }
        if (Collider* main = colliderEnemy.get()) main->set_enabled(false);
        EnemyCanFire = false;
        if (GameObject* blood = Blood2.get()) blood->set_active(true);
    }
}

void FirstLevelEnemyHealth::fire() {
    const Rigidbody* templ =
        get_or_report(*this, EnemyBullet, "EnemyBullet", "the enemy's shots fly nowhere");
    const GameObject* place =
        get_or_report(*this, EnemyFirePlace, "EnemyFirePlace", "the enemy's shots fly nowhere");
    // The fire place gives the copy its position and rotation, but the push runs along the enemy's
    // own forward.
    if (templ && place)
        if (GameObject* copy = instantiate(&templ->game_object(), place->position(), place->rotation()))
            if (Rigidbody* body = copy->get_component<Rigidbody>())
                body->add_force(game_object().forward() * static_cast<float>(Speed));
    // Closed even when no bullet could be made; otherwise update would come back here in the next
    // frame instead of after the wait.
    EnemyCanFire = false;
    start_routine(ReadyToFire(Random::range(3, 6)));
    const GameObject* flash =
        get_or_report(*this, MuzzleEnemy, "MuzzleEnemy", "the enemy's shots show no flash");
    GameObject* point =
        get_or_report(*this, EnemyMuzzlePoint, "EnemyMuzzlePoint", "the enemy's shots show no flash");
    // The flash is a child of the muzzle point, so it follows the enemy's turning until it is
    // removed.
    if (flash && point)
        if (GameObject* copy = instantiate(flash, point->position(), point->rotation(), point))
            destroy(copy, kMuzzleLifetime);
}

Routine FirstLevelEnemyHealth::ReadyToFire(int seconds) {
    co_await wait_seconds(static_cast<float>(seconds));
    // Tested after the wait, since the fall may come during it: with a shot at 10 s, a wait of 4 s
    // and a fall at 12 s, the flag stays false at 14 s.
    if (!fallen_) EnemyCanFire = true;
}

void FirstLevelEnemyHealth::reflect(TypeBuilder<FirstLevelEnemyHealth>& t) {
    FPS_FIELD(t, FirstLevelEnemyJoon);
    FPS_FIELD(t, Enemyanim);
    FPS_FIELD(t, rigid);
    FPS_FIELD(t, colliderEnemy);
    FPS_FIELD(t, Blood2);
    FPS_FIELD(t, SniperCharacter);
    FPS_FIELD(t, Sniper_C);
    FPS_FIELD(t, EnemyBullet);
    FPS_FIELD(t, EnemyFirePlace);
    FPS_FIELD(t, Speed);
    FPS_FIELD(t, SniperHealthBar);
    FPS_FIELD(t, EnemyCanFire);
    FPS_FIELD(t, MuzzleEnemy);
    FPS_FIELD(t, EnemyMuzzlePoint);
    FPS_FIELD(t, EnemyBloodPoint);
    FPS_ROUTINE(t, ReadyToFire);
    t.looks_up_tag(tags::SniperPlayer);
}
FPS_REGISTER_COMPONENT(FirstLevelEnemyHealth)

}  // namespace fps
