/*
 * Keeps the hostage's behaviour in one polling routine: start() launches HostageCheck, which waits
 * 0.5 s, compares the hostage's own Health, the guard's EnemyHealth and the distance to T1, and
 * then starts itself again. The fall and the escape each have a latch, so repeated checks act on
 * them once. A shot doesn't wait for the next check: OnEnemyShot switches to the ragdoll directly,
 * and the polling catches up with the changed Health afterwards. Both paths share the list of
 * rigid bodies that bodies() fills on its first call.
 */
#include "levels/one_three/first_level_new_hostage.h"

#include "combat/soldier_parts.h"
#include "combat/third_level_enemy_first_level_new.h"
#include "platform/animation/animator.h"
#include "platform/core/missing_ref.h"
#include "platform/data/content_check.h"
#include "platform/navigation/navigation.h"
#include "platform/physics/physics.h"

namespace fps {

// A flag, not an empty list, marks the search as done, so a hostage without rigid bodies isn't
// searched again. Bodies added after the first call are not picked up.
const std::vector<Ref<Rigidbody>>& FirstLevelNewHostage::bodies() {
    if (!collected_) {
        soldier::collect_rigidbodies(game_object(), rigidbodies);
        collected_ = true;
    }
    return rigidbodies;
}

void FirstLevelNewHostage::awake() {
    DisableRagdoll();
}

void FirstLevelNewHostage::start() {
    // Both latches are reflected fields, so they are armed here whatever values they held before.
    DoForOnce = true;
    DoForOnce2 = true;
    start_routine(HostageCheck());
}

Routine FirstLevelNewHostage::HostageCheck() {
    co_await wait_seconds(0.5f);
    NavMeshAgent* agent = get_or_report(*this, Hostage, "Hostage", "the hostage neither runs nor stops");
    GameObject* safe = get_or_report(*this, T1, "T1", "the hostage has nowhere to run");
    // DisT1 keeps its old value when either reference is missing. Its default of 0 would pass for
    // an arrival, which is why the arrival test below asks for agent and safe again.
    if (agent && safe) DisT1 = glm::distance(agent->game_object().position(), safe->position());
    // take_hit subtracts without a floor, so Health can go below 0 and the test is <= 0, not == 0.
    if (Health <= 0 && DoForOnce2) {
        if (Animator* anim = Anim.get()) anim->set_enabled(false);
        EnableRagdoll();
        if (agent) agent->set_speed(0);
        if (GameObject* body = EnemyChild.get()) body->set_layer(16);
        DoForOnce2 = false;
    }
    if (GameObject* guard = Enemy.get()) {
        auto* soldier = guard->get_component<ThirdLevelEnemyFirstLevelNew>();
        // The guard's death is noticed at a check, not when it happens. If he dies 0.1 s after one
        // check, the next sees it 0.4 s later, and the run begins 1.5 s after that, 1.9 s after
        // the death.
        if (soldier && soldier->EnemyHealth <= 0 && Health > 0 && DoForOnce) {
            start_routine(HostageEscapeDelay());
            DoForOnce = false;
        }
    }
    if (agent && safe && DisT1 <= 2) {
        if (Animator* anim = Anim.get()) anim->set_bool("Run", false);
        agent->set_speed(0);
    }
    // Each run starts exactly one successor, which keeps a single chain of checks alive. A second
    // start_routine(HostageCheck()) elsewhere would double the polling for good.
    start_routine(HostageCheck());
}

Routine FirstLevelNewHostage::HostageEscapeDelay() {
    co_await wait_seconds(1.5f);
    // The references are resolved after the wait, so no raw pointer is held across the 1.5 s.
    NavMeshAgent* agent = Hostage.get();
    GameObject* safe = T1.get();
    if (agent && safe) agent->set_destination(safe->position());
    if (Animator* anim = Anim.get()) anim->set_bool("Run", true);
    if (agent) agent->set_speed(3.5f);
}

void FirstLevelNewHostage::EnableRagdoll() {
    soldier::set_ragdoll(bodies(), true);
}
void FirstLevelNewHostage::DisableRagdoll() {
    soldier::set_ragdoll(bodies(), false);
}

void FirstLevelNewHostage::OnEnemyShot(Vec3 shootDirection, Rigidbody* shotRB) {
    if (Animator* anim = Anim.get()) anim->set_enabled(false);
    EnableRagdoll();
    // Normalizing a zero vector would divide by zero, so such a shot gives no push. Otherwise the
    // length of the direction doesn't matter: (0, 0, 5) becomes an impulse of (0, 0, 100).
    if (shotRB && glm::length(shootDirection) > 0)
        shotRB->add_force(glm::normalize(shootDirection) * 100.0f, ForceMode::Impulse);
}

void FirstLevelNewHostage::reflect(TypeBuilder<FirstLevelNewHostage>& t) {
    FPS_FIELD(t, Anim);
    FPS_FIELD(t, Hostage);
    FPS_FIELD(t, T1);
    FPS_FIELD(t, Enemy);
    FPS_FIELD(t, EnemyChild);
    FPS_FIELD(t, Health);
    FPS_FIELD(t, DisT1);
    FPS_FIELD(t, DoForOnce);
    FPS_FIELD(t, DoForOnce2);
    FPS_FIELD(t, rigidbodies);
    FPS_METHOD(t, EnableRagdoll);
    FPS_METHOD(t, DisableRagdoll);
    FPS_ROUTINE(t, HostageCheck);
    FPS_ROUTINE(t, HostageEscapeDelay);
}
FPS_REGISTER_COMPONENT(FirstLevelNewHostage)

namespace {
// The check reads the guard's health every 0.5 s whether or not the guard is on yet, so a guard
// authored at 0 would free the hostage in the first check.
[[maybe_unused]] const bool content_checks_registered = register_content_check<FirstLevelNewHostage>(
    [](const FirstLevelNewHostage& hostage, std::vector<std::string>& broken) {
        const GameObject* guard = hostage.Enemy.get();
        if (!guard) {
            broken.emplace_back("Enemy: must be set to the hostage's guard");
            return;
        }
        const auto* soldier = guard->get_component<ThirdLevelEnemyFirstLevelNew>();
        if (!soldier)
            broken.emplace_back("Enemy: '" + guard->name() + "' carries no ThirdLevelEnemyFirstLevelNew");
        else if (soldier->EnemyHealth <= 0)
            broken.emplace_back(
                "Enemy: the guard '" + guard->name() +
                "' is authored with EnemyHealth at 0 or below, which frees the hostage at once");
        if (!hostage.T1) broken.emplace_back("T1: must be set to the hostage's safe point");
    });
}  // namespace

}  // namespace fps
