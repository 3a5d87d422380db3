/*
 * Turns each hit on the commander into a ragdoll fall, and his spent health into the death changes
 * of the scene around him. The two run apart: the shot path acts at once, while DeathPoll looks at
 * EnemyHealth only between waits, so the fall can come up to one poll period before the gun drops.
 * Both ragdoll switches work on one rigidbody list that is gathered on first use.
 */
#include "levels/two_four_five/fifth_level_gerogan_enemy.h"

#include "combat/soldier_parts.h"
#include "platform/animation/animator.h"
#include "platform/core/missing_ref.h"
#include "platform/physics/physics.h"
#include "progress/progress_display.h"

namespace fps {

// The flag records that the search was made, so a body with no rigidbodies is not searched again
// on each hit.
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

// The routine ends after its death steps, which is why they run once. Health 1 less a hit of 1
// gives 0, and the loop ends at the next wake; health already at 0 skips the waiting.
Routine FifthLevelGeroganEnemy::DeathPoll() {
    while (EnemyHealth > 0) co_await wait_seconds(kPollPeriod);
    soldier::drop_gun(EnemyGun.get());
    if (auto* anim = get_component<Animator>()) anim->set_enabled(false);
    if (GameObject* body = get_or_report(*this, Enemy, "Enemy", "his body's animation keeps running")) {
        if (auto* anim = body->get_component<Animator>())
            anim->set_enabled(false);
        else
            report_missing_component(*this, "Enemy", *body, "Animator", "his body's animation keeps running");
    }
    set_active_if_set(GeroganCinematicShotList, false);
    if (GameObject* captive = get_or_report(*this, Friend, "Friend", "the captive keeps her held pose")) {
        if (auto* anim = captive->get_component<Animator>())
            anim->set_controller(FriendAnimator);
        else
            report_missing_component(*this, "Friend", *captive, "Animator",
                                     "the captive keeps her held pose");
    }
}

void FifthLevelGeroganEnemy::OnEnemyShot(Vec3 shootDirection, Rigidbody* shotRB) {
    EnableRagdoll();
    // A zero direction has no unit vector, so it gives no push. The length is dropped: (0, 0, 5)
    // becomes an impulse of (0, 0, 100).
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
    FPS_FIELD(t, Enemy);
    FPS_FIELD(t, Friend);
    FPS_FIELD(t, FriendAnimator);
    FPS_FIELD(t, EnemyGun);
    FPS_FIELD(t, EnemyHealth);
    FPS_FIELD(t, GeroganCinematicShotList);
    FPS_FIELD(t, _rigidbodies);
    FPS_METHOD(t, EnableRagdoll);
    FPS_METHOD(t, DisableRagdoll);
    FPS_ROUTINE(t, DeathPoll);
}
FPS_REGISTER_COMPONENT(FifthLevelGeroganEnemy)

}  // namespace fps
