#include "levels/two_four_five/fifth_level_enemy.h"

#include "combat/fps_character_controller.h"
#include "combat/soldier_parts.h"
#include "combat/tags.h"
#include "platform/animation/animator.h"
#include "platform/navigation/navigation.h"
#include "platform/physics/physics.h"
#include "platform/render/camera_rigs.h"

namespace fps {

const std::vector<Ref<Rigidbody>>& FifthLevelEnemy::rigidbodies() {
    if (!rigidbodies_collected_) {
        rigidbodies_collected_ = true;
        soldier::collect_rigidbodies(game_object(), _rigidbodies);
    }
    return _rigidbodies;
}

void FifthLevelEnemy::awake() {
    DisableRagdoll();
}

void FifthLevelEnemy::start() {
    CanSM2 = true;
    CanGoSlowMotion = true;
    CanIncreaseHeadShotNumber = true;
    PlayerFireplaces = soldier::find_fireplaces();
    DoforOnce = true;
}

void FifthLevelEnemy::fixed_update() {
    if (dead_) return;
    if (auto* agent = get_component<NavMeshAgent>()) agent->set_speed(CurrentSpeed);
    if (EnemyHealth <= 0) {
        death_sequence();
        return;
    }
    slow_motion_check();
}

// Only while the player is about: the freeze follows the first gun's flag.
void FifthLevelEnemy::slow_motion_check() {
    GameObject* player = Player.get();
    if (!player || !player->active_in_hierarchy() || PlayerFireplaces.empty()) return;
    FPSCharacterController* gun = soldier::gun_of(PlayerFireplaces);
    if (!gun) return;
    NavMeshAgent* agent = get_component_in_parent<NavMeshAgent>();
    Animator* anim = get_component_in_parent<Animator>();
    if (gun->Is_SlowMotion) {
        if (agent) {
            agent->set_velocity(vec3_zero());
            agent->set_speed(0);
        }
        if (anim) anim->set_speed(0);
        EnemyCanShootSM = false;
    } else {
        if (agent) agent->set_speed(CurrentSpeed);
        if (anim) anim->set_speed(1);
        EnemyCanShootSM = true;
    }
}

void FifthLevelEnemy::death_sequence() {
    dead_ = true;
    DoforOnce = false;
    soldier::drop_gun(EnemyGun.get());
    if (auto* capsule = get_component<CapsuleCollider>()) capsule->set_enabled(false);
    if (NavMeshAgent* agent = Enemy.get()) {
        agent->set_speed(0);
        agent->set_enabled(false);
    }
    if (Animator* anim = EnemyAnim.get()) anim->set_enabled(false);
    EnableRagdoll();
    if (auto* aim = get_component<AimIK>()) aim->set_enabled(false);
    set_enabled(false);
    CanIncreaseHeadShotNumber = false;
    if (NavMeshAgent* agent = Enemy.get()) agent->game_object().set_layer(kDeadLayer);
    destroy(&game_object(), kRemoveDelay);
    if (GameObject* gun = EnemyGun.get()) destroy(gun, kRemoveDelay);
}

void FifthLevelEnemy::OnEnemyShot(Vec3 shootDirection, Rigidbody* shotRB) {
    if (Animator* anim = EnemyAnim.get()) anim->set_enabled(false);
    EnableRagdoll();
    if (shotRB && glm::length(shootDirection) > 0)
        shotRB->add_force(glm::normalize(shootDirection) * 100.0f, ForceMode::Impulse);
}

void FifthLevelEnemy::EnableRagdoll() {
    soldier::set_ragdoll(rigidbodies(), true);
}

void FifthLevelEnemy::DisableRagdoll() {
    soldier::set_ragdoll(rigidbodies(), false);
}

void FifthLevelEnemy::reflect(TypeBuilder<FifthLevelEnemy>& t) {
    t.looks_up_tag(tags::ThirdLevelCharacter);
    FPS_FIELD(t, EnemyAnim);
    FPS_FIELD(t, Player);
    FPS_FIELD(t, PlayerFireplaces);
    FPS_FIELD(t, Enemy);
    FPS_FIELD(t, CurrentSpeed);
    FPS_FIELD(t, EnemyCanShootSM);
    FPS_FIELD(t, EnemyHealth);
    FPS_FIELD(t, EnemyGun);
    FPS_FIELD(t, CanSM2);
    FPS_FIELD(t, CanGoSlowMotion);
    FPS_FIELD(t, CanIncreaseHeadShotNumber);
    FPS_FIELD(t, DoforOnce);
    FPS_FIELD(t, _rigidbodies);
    FPS_METHOD(t, EnableRagdoll);
    FPS_METHOD(t, DisableRagdoll);
}
FPS_REGISTER_COMPONENT(FifthLevelEnemy)

}  // namespace fps
