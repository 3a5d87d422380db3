/*
 * Holds the soldier's ragdoll still until CanDeath is set from outside, then lets it fall. Each
 * update measures the distance to the tank, handles death, and after that aims and fires. CanShoot
 * links the steps: fire clears it, Reload sets it again, and death keeps it cleared.
 */
#include "levels/two_four_five/tank_level_rpg_zan.h"

#include "platform/animation/animator.h"
#include "platform/core/missing_ref.h"
#include "platform/physics/physics.h"

namespace fps {

void TankLevelRPGZan::start() {
    Rigid.clear();
    for (Rigidbody* body : get_components_in_children<Rigidbody>()) {
        // Kinematic and without gravity, the bodies follow the animation instead of falling; death
        // reverses both settings.
        body->set_is_kinematic(true);
        body->set_use_gravity(false);
        Rigid.emplace_back(body);
    }
    CanDeath = false;
    if (GameObject* tank = PlayerTank.get()) Dis_P = glm::length(game_object().position() - tank->position());
    CanShoot = true;
}

void TankLevelRPGZan::update() {
    GameObject* tank = get_or_report(*this, PlayerTank, "PlayerTank", "the soldier has nothing to fire at");
    if (tank) Dis_P = glm::length(game_object().position() - tank->position());
    // Comes before the firing test, so a soldier killed since the last update gets no further
    // shot. CanDeath stays set, so this block runs again every frame.
    if (CanDeath) {
        for (const Ref<Rigidbody>& body : Rigid) {
            // The animator has to be off, or it would keep posing the bones against the falling
            // bodies.
            if (Animator* anim = EnemyAnim.get()) anim->set_enabled(false);
            if (Rigidbody* b = body.get()) {
                b->set_is_kinematic(false);
                b->set_use_gravity(true);
            }
            if (Collider* c = EnemyCollider.get()) c->set_enabled(false);
        }
        // Also without bodies: a dead soldier never fires.
        CanShoot = false;
    }
    // The limit itself counts as in range: with Dis_Fire 100 the soldier fires at 100 but not at
    // 100.5.
    if (!tank || Dis_P > Dis_Fire) return;
    game_object().look_at(tank->position());
    if (GameObject* place = EnemyFirePlace.get()) place->look_at(tank->position());
    if (CanShoot && Time::time_scale() > 0) fire();
}

void TankLevelRPGZan::fire() {
    GameObject* place = EnemyFirePlace.get();
    if (!RPG_Bullet || !place) {
        report_missing_once(*this, "RPG_Bullet",
                            "RPG_Bullet or EnemyFirePlace is not set; the soldier fires nothing");
    } else if (GameObject* rocket = instantiate(RPG_Bullet.get(), place->position(), place->rotation())) {
        // The push follows the soldier's own forward, while the rocket's rotation comes from the
        // fire place; update has just turned both to the tank.
        if (auto* body = rocket->get_component<Rigidbody>()) body->add_force(game_object().forward() * Speed);
    }
    if (GameObject* point = MuzzleEnemyPoint.get(); point && MuzzleEnemy)
        instantiate(MuzzleEnemy.get(), point->position(), point->rotation(), point);
    CanShoot = false;
    start_routine(Reload());
}

Routine TankLevelRPGZan::Reload() {
    // Whole seconds with 8 left out: 4, 5, 6 or 7.
    co_await wait_seconds(static_cast<float>(Random::range(4, 8)));
    // May run after death; update clears the flag again before it tests it.
    CanShoot = true;
}

void TankLevelRPGZan::reflect(TypeBuilder<TankLevelRPGZan>& t) {
    FPS_FIELD(t, EnemyAnim);
    FPS_FIELD(t, Rigid);
    FPS_FIELD(t, EnemyCollider);
    FPS_FIELD(t, CanDeath);
    FPS_FIELD(t, Dis_P);
    FPS_FIELD(t, Dis_Fire);
    FPS_FIELD(t, PlayerTank);
    FPS_FIELD(t, RPG_Bullet);
    FPS_FIELD(t, Speed);
    FPS_FIELD(t, EnemyFirePlace);
    FPS_FIELD(t, EnemyShootPoint);
    FPS_FIELD(t, CanShoot);
    FPS_FIELD(t, MuzzleEnemy);
    FPS_FIELD(t, MuzzleEnemyPoint);
}
FPS_REGISTER_COMPONENT(TankLevelRPGZan)

}  // namespace fps
