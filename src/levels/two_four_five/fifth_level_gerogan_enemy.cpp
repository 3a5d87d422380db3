/*
 * Begins with the ragdoll off, lets a shot switch it on and push the body that was hit, and leaves
 * death to a routine begun in start. OnEnemyShot does not touch the health, so the routine learns
 * of a loss at its next poll.
 */
#include "levels/two_four_five/fifth_level_gerogan_enemy.h"

#include "combat/soldier_parts.h"
#include "platform/animation/animator.h"
#include "platform/physics/physics.h"

namespace fps {

const std::vector<Ref<Rigidbody>>& FifthLevelGeroganEnemy::rigidbodies() {
    if (!rigidbodies_collected_) {
        rigidbodies_collected_ = true;
        soldier::collect_rigidbodies(game_object(), _rigidbodies);
    }
    return _rigidbodies;
}

void FifthLevelGeroganEnemy::awake() {
    DisableRagdoll();
}

void FifthLevelGeroganEnemy::start() {
    start_routine(DeathPoll());
}

// Health already at 0 skips the wait and drops the gun at once. The routine ends after the drop,
// so health raised later does not start the watch again.
Routine FifthLevelGeroganEnemy::DeathPoll() {
    while (EnemyHealth > 0) co_await wait_seconds(kPollPeriod);
    soldier::drop_gun(EnemyGun.get());
    if (auto* anim = get_component<Animator>()) anim->set_enabled(false);
}

void FifthLevelGeroganEnemy::OnEnemyShot(Vec3 shootDirection, Rigidbody* shotRB) {
    EnableRagdoll();
    if (shotRB && glm::length(shootDirection) > 0)
        shotRB->add_force(glm::normalize(shootDirection) * 100.0f, ForceMode::Impulse);
}

void FifthLevelGeroganEnemy::EnableRagdoll() {
    soldier::set_ragdoll(rigidbodies(), true);
}

void FifthLevelGeroganEnemy::DisableRagdoll() {
    soldier::set_ragdoll(rigidbodies(), false);
}

void FifthLevelGeroganEnemy::reflect(TypeBuilder<FifthLevelGeroganEnemy>& t) {
    FPS_FIELD(t, EnemyHealth);
    FPS_FIELD(t, EnemyGun);
    FPS_FIELD(t, _rigidbodies);
    FPS_METHOD(t, EnableRagdoll);
    FPS_METHOD(t, DisableRagdoll);
    FPS_ROUTINE(t, DeathPoll);
}
FPS_REGISTER_COMPONENT(FifthLevelGeroganEnemy)

}  // namespace fps
