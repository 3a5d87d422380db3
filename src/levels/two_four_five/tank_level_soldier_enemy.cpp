/*
 * Sends the soldier to a goal through its navigation agent, then picks each frame between standing
 * to fire, chasing the tank and carrying on. Start gathers the run points and ragdoll bodies and
 * draws the firing range that update compares with. CanShoot paces the shots: fire clears it and
 * Reload sets it again. Health is lowered from outside through Joon, and update calls die once it
 * reaches 0.
 */
#include "levels/two_four_five/tank_level_soldier_enemy.h"

#include "levels/two_four_five/tags.h"
#include "platform/animation/animator.h"
#include "platform/core/missing_ref.h"
#include "platform/navigation/navigation.h"
#include "platform/physics/physics.h"
#include "platform/render/render_state.h"

namespace fps {

namespace {

// The ragdoll stands still until the soldier falls: kinematic, no gravity.
void hold_bodies(const std::vector<Ref<Rigidbody>>& bodies) {
    for (const Ref<Rigidbody>& body : bodies)
        if (Rigidbody* b = body.get()) {
            // Reversed body by body in die.
            b->set_is_kinematic(true);
            b->set_use_gravity(false);
        }
}

}  // namespace

void TankLevelSoldierEnemy::start() {
    // Emptied first, so entries saved in the scene do not mix with the points found by tag.
    EnemyRunPoints.clear();
    for (GameObject* point : find_all_with_tag(tags::SecondLevelEnemyRunPoints))
        EnemyRunPoints.emplace_back(point);
    if (!EnemyRunPoints.empty()) {
        // The upper bound is left out, so 5 points give an index of 0 to 4; the check above keeps
        // an empty list from being indexed.
        Index = Random::range(0, static_cast<int>(EnemyRunPoints.size()));
        CurrentRunPoint = EnemyRunPoints[static_cast<size_t>(Index)];
    }
    rigid.clear();
    for (Rigidbody* body : get_components_in_children<Rigidbody>()) rigid.emplace_back(body);
    hold_bodies(rigid);
    if (NavMeshAgent* agent = Enemy.get()) {
        // A manual soldier uses the random run point and ignores D1 here, though update still
        // measures the tank's distance from D1.
        GameObject* goal = ManualEnemy ? CurrentRunPoint.get() : D1.get();
        if (goal)
            agent->set_destination(goal->position());
        else
            report_missing(*this, ManualEnemy ? "CurrentRunPoint" : "D1", "the soldier stays where it is");
    }
    CanShoot = true;
    // Drawn once per soldier, so with 30 and 40 one may stop at 32 and another at 38.
    RandomDis = Random::range(RandomDis1, RandomDis2);
}

void TankLevelSoldierEnemy::update() {
    GameObject* tank = get_or_report(*this, PlayerTank, "PlayerTank", "the soldier has nothing to fight");
    NavMeshAgent* agent = Enemy.get();
    if (tank) {
        // Measured from the agent's object. Without an agent DisP keeps its last value, and the
        // starting 0 counts as in range.
        if (agent) DisP = glm::length(agent->game_object().position() - tank->position());
        if (GameObject* point = D1.get()) Dis1 = glm::length(point->position() - tank->position());
        if (DisP <= RandomDis) {
            if (Animator* anim = Anim.get()) anim->set_bool("Shoot", true);
            // Nothing here raises the speed again, so the soldier stays put even if the tank
            // drives out of range.
            if (agent) agent->set_speed(0);
            // The pause test is needed because update still runs at time scale 0.
            if (CanShoot && Time::time_scale() > 0) fire(*tank);
        } else if (Dis1 <= kPointReach && agent) {
            // Set again on every such frame, so the goal follows the moving tank. Once the tank is
            // more than 2 m from D1, the last goal given stays.
            agent->set_destination(tank->position());
        }
    }
    // Tested outside the tank check, so a soldier with no tank to fight can still die.
    if (Joon <= 0) die();
}

void TankLevelSoldierEnemy::fire(GameObject& tank) {
    // The body turns first: if the fire place hangs below it, this turn moves the place, so the
    // place must be aimed afterwards.
    game_object().look_at(tank.position());
    GameObject* place = EnemyFirePlace.get();
    if (place) place->look_at(tank.position());
    if (!Bullet || !place) {
        report_missing_once(*this, "Bullet",
                            "Bullet or EnemyFirePlace is not set; the soldier fires nothing");
    } else if (GameObject* bullet = instantiate(Bullet.get(), place->position(), place->rotation())) {
        // Pushed along the fire place's forward, so the shot keeps the place's up or down tilt
        // towards the tank.
        if (auto* body = bullet->get_component<Rigidbody>()) body->add_force(place->forward() * Speed);
        destroy(bullet, kBulletLifetime);
    }
    if (GameObject* point = MuzzleEnemyPoint.get(); point && MuzzleEnemy) {
        if (GameObject* flash = instantiate(MuzzleEnemy.get(), point->position(), point->rotation(), point))
            destroy(flash, kMuzzleLifetime);
    }
    // Cleared even when no bullet could be made, so a soldier with missing references also waits
    // for Reload.
    CanShoot = false;
    start_routine(Reload());
}

Routine TankLevelSoldierEnemy::Reload() {
    // A whole number of seconds at least 2 and below 3: always 2.
    co_await wait_seconds(static_cast<float>(Random::range(2, 3)));
    CanShoot = true;
}

void TankLevelSoldierEnemy::die() {
    for (const Ref<Rigidbody>& body : rigid) {
        // Switched off so that the animation stops posing the bones and the bodies can fall
        // freely.
        if (Animator* anim = Anim.get()) anim->set_enabled(false);
        if (Collider* c = EnemyCollider.get()) c->set_enabled(false);
        if (Rigidbody* b = body.get()) {
            b->set_is_kinematic(false);
            b->set_use_gravity(true);
        }
        CanShoot = false;
    }
    // An enabled agent would go on steering the object while the ragdoll falls.
    if (NavMeshAgent* agent = Enemy.get()) agent->set_enabled(false);
    // Stops further updates, so die runs once and a Reload still pending can lead to no shot.
    set_enabled(false);
    // Takes the soldier off the radar at once, not when the body is removed 5 s later.
    if (auto* marker = get_component_in_children<RadarMarker>()) marker->active = false;
    destroy(&game_object(), kRemoveDelay);
}

void TankLevelSoldierEnemy::reflect(TypeBuilder<TankLevelSoldierEnemy>& t) {
    FPS_FIELD(t, D1);
    FPS_FIELD(t, Dis1);
    FPS_FIELD(t, DisP);
    FPS_FIELD(t, PlayerTank);
    FPS_FIELD(t, Enemy);
    FPS_FIELD(t, Anim);
    FPS_FIELD(t, Bullet);
    FPS_FIELD(t, Speed);
    FPS_FIELD(t, EnemyFirePlace);
    FPS_FIELD(t, EnemyShootPoint);
    FPS_FIELD(t, CanShoot);
    FPS_FIELD(t, MuzzleEnemy);
    FPS_FIELD(t, MuzzleEnemyPoint);
    FPS_FIELD(t, Dis_Stop);
    FPS_FIELD(t, rigid);
    FPS_FIELD(t, EnemyCollider);
    FPS_FIELD(t, Joon);
    FPS_FIELD(t, RandomDis);
    FPS_FIELD(t, RandomDis1);
    FPS_FIELD(t, RandomDis2);
    FPS_FIELD(t, ManualEnemy);
    FPS_FIELD(t, EnemyRunPoints);
    FPS_FIELD(t, CurrentRunPoint);
    FPS_FIELD(t, Index);
}
FPS_REGISTER_COMPONENT(TankLevelSoldierEnemy)

}  // namespace fps
