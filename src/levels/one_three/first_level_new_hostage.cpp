/*
 * Keeps the hostage's rigid bodies out of ragdoll from awake until a shot switches the animator
 * off and the ragdoll on.
 */
#include "levels/one_three/first_level_new_hostage.h"

#include "combat/soldier_parts.h"
#include "platform/animation/animator.h"
#include "platform/physics/physics.h"

namespace fps {

// Collects on first use, so the order of calls does not matter; the flag, not the list's size,
// stops a second search when none were found.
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

void FirstLevelNewHostage::EnableRagdoll() {
    soldier::set_ragdoll(bodies(), true);
}
void FirstLevelNewHostage::DisableRagdoll() {
    soldier::set_ragdoll(bodies(), false);
}

void FirstLevelNewHostage::OnEnemyShot(Vec3 shootDirection, Rigidbody* shotRB) {
    if (Animator* anim = Anim.get()) anim->set_enabled(false);
    EnableRagdoll();
    // A zero direction cannot be normalised, so it gives no push; (0, 0, 5) gives (0, 0, 100).
    if (shotRB && glm::length(shootDirection) > 0)
        shotRB->add_force(glm::normalize(shootDirection) * 100.0f, ForceMode::Impulse);
}

void FirstLevelNewHostage::reflect(TypeBuilder<FirstLevelNewHostage>& t) {
    FPS_FIELD(t, Anim);
    FPS_FIELD(t, Health);
    FPS_FIELD(t, rigidbodies);
    FPS_METHOD(t, EnableRagdoll);
    FPS_METHOD(t, DisableRagdoll);
}
FPS_REGISTER_COMPONENT(FirstLevelNewHostage)

}  // namespace fps
