/*
 * Moves one soldier to its cover point and lets it fire from there at a target drawn once in
 * start(). Everything hangs on fixed_update(): it measures the distance, marks the cover, checks
 * health and only then considers a shot. fire() and ReloadDelay() pass `EnemyCanShoot` between
 * them, which sets the pace of the shots. Death runs through count_death() first, whose two
 * one-time flags belong to the escort and to level two.
 */
#include "levels/two_four_five/fifth_level_enemy_ai.h"

#include "combat/soldier_parts.h"
#include "levels/two_four_five/cover_situation_check.h"
#include "levels/two_four_five/escort_kill_count.h"
#include "levels/two_four_five/second_level_cinematic.h"
#include "platform/animation/animator.h"
#include "platform/audio/audio.h"
#include "platform/core/missing_ref.h"
#include "platform/navigation/navigation.h"
#include "platform/physics/physics.h"
#include "platform/render/camera_rigs.h"
#include "platform/render/particles.h"
#include "platform/render/render_state.h"

namespace fps {

void FifthLevelEnemyAI::start() {
    // death_sequence() drops exactly the bodies gathered in this list.
    soldier::collect_still_bodies(game_object(), rigid);
    DoForOneTime = true;
    DoForOneTime2 = true;
    EnemyCanShoot = true;
    if (FireTarget.empty()) {
        RandomFireTargetNumber = 0;
        RandomTarget = nullptr;
    } else {
        // The upper bound is excluded, so three targets give an index of 0, 1 or 2. The draw is
        // not repeated later: the soldier keeps this target for life.
        RandomFireTargetNumber = Random::range(0, static_cast<int>(FireTarget.size()));
        RandomTarget = FireTarget[static_cast<size_t>(RandomFireTargetNumber)];
    }
    // Also reached when the list has entries but the drawn one is not set.
    if (!RandomTarget) report_missing(*this, "FireTarget", "the soldier has no target and never fires");
    AudioSrc = get_component<AudioSource>();
    if (NavMeshAgent* agent = Enemy.get()) agent->set_speed(kRunSpeed);
    // The aim has no pull on the body during the run; fire() raises the weight to 1 with the first
    // shot.
    if (auto* aim = get_component<AimIK>()) aim->weight = 0;
}

void FifthLevelEnemyAI::fixed_update() {
    if (dead_) return;
    GameObject* cover = TargetDestination.get();
    if (cover) {
        if (NavMeshAgent* agent = Enemy.get()) {
            // Measured on each step, before the reach test below reads it. Without an agent the
            // value stays as it was.
            DisTarget = glm::length(agent->game_object().position() - cover->position());
            agent->set_destination(cover->position());
        }
        if (auto* point = cover_of(cover)) point->Empty = false;
        if (Animator* anim = EnemyAnim.get()) anim->set_bool("Run", true);
    }
    if (EnemyHealth <= 0) {
        death_sequence();
        return;
    }
    // The test for a cover point is needed as well as the distance: `DisTarget` starts at 0, so a
    // soldier that was given no cover would otherwise count as having arrived and open fire.
    if (!cover || DisTarget > kCoverReach) return;
    // start() set the running speed once and nothing in this class raises it again, so the stop at
    // the cover is final.
    if (NavMeshAgent* agent = Enemy.get()) agent->set_speed(0);
    if (Animator* anim = EnemyAnim.get()) {
        // Overrides the `Run` set to true earlier in the same step, so the order of the two
        // matters.
        anim->set_bool("Run", false);
        anim->set_bool("Fire", true);
    }
    if (EnemyCanShoot && RandomTarget) fire();
}

void FifthLevelEnemyAI::fire() {
    GameObject* target = RandomTarget.get();
    // A destroyed or switched-off target is still aimed at where it was last seen.
    if (auto* aim = get_component<AimIK>()) {
        aim->target = RandomTarget;
        aim->weight = 1;
    }
    // Turned before the shot is made, because the bullet leaves from this place.
    if (GameObject* place = EnemyFirePlace.get(); place && target) place->look_at(target->position());
    soldier::fire_shot(*this, EnemyBullet.get(), EnemyFirePlace.get(), kShotForce);
    if (ParticleSystem* muzzle = EnemyFireMuzzle.get()) muzzle->play();
    soldier::play_gun_sound(*this, AudioSrc.get(), GunSounds, RandomGunSound);
    EnemyCanShoot = false;
    start_routine(ReloadDelay());
}

Routine FifthLevelEnemyAI::ReloadDelay() {
    // Whole seconds with the upper bound excluded: 1 or 2, never 3. Drawn anew for each shot.
    const int seconds = Random::range(1, 3);
    co_await wait_seconds(static_cast<float>(seconds));
    EnemyCanShoot = true;
}

// The two counts treat a miss differently. The escort's flag is cleared only if the escort was
// active, as count_escort_death() reports, while level two's flag is cleared even when its
// director is missing. The radar marker is switched off for level two's soldiers only.
void FifthLevelEnemyAI::count_death() {
    if (IsDroneEnemy && DoForOneTime && count_escort_death(*this, DroneManagerCinematic.get()))
        DoForOneTime = false;
    if (IsSecondLevel && DoForOneTime2) {
        GameObject* holder = get_or_report(*this, SecondLevelCinematicManager, "SecondLevelCinematicManager",
                                           "level two's kill count misses this death");
        if (auto* director = holder ? holder->get_component<SecondLevelCinematic>() : nullptr)
            director->DeadEnemiesNumber += 1;
        else if (holder)
            report_missing_component(*this, "SecondLevelCinematicManager", *holder, "SecondLevelCinematic",
                                     "level two's kill count misses this death");
        if (auto* marker = get_component<RadarMarker>()) marker->active = false;
        DoForOneTime2 = false;
    }
}

void FifthLevelEnemyAI::death_sequence() {
    // Set before anything else, so no later physics step can repeat the sequence or mark the cover
    // point taken after it is freed below.
    dead_ = true;
    count_death();
    if (Collider* body = EnemyCollider.get()) body->set_enabled(false);
    if (Animator* anim = EnemyAnim.get()) anim->set_enabled(false);
    // From here on a spawner that lists this point finds it free at its next poll and may send a
    // replacement.
    if (auto* point = cover_of(TargetDestination.get())) point->Empty = true;
    if (auto* aim = get_component<AimIK>()) aim->set_enabled(false);
    soldier::drop_bodies(rigid);
    if (ParticleSystem* muzzle = EnemyFireMuzzle.get()) {
        muzzle->stop();
        muzzle->game_object().set_active(false);
    }
    if (auto* agent = get_component<NavMeshAgent>()) agent->set_enabled(false);
    set_enabled(false);
    destroy(&game_object(), kRemoveDelay);
}

void FifthLevelEnemyAI::reflect(TypeBuilder<FifthLevelEnemyAI>& t) {
    FPS_FIELD(t, EnemyAnim);
    FPS_FIELD(t, DisTarget);
    FPS_FIELD(t, FireTarget);
    FPS_FIELD(t, RandomFireTargetNumber);
    FPS_FIELD(t, RandomTarget);
    FPS_FIELD(t, Enemy);
    FPS_FIELD(t, EnemyBullet);
    FPS_FIELD(t, EnemyFireMuzzle);
    FPS_FIELD(t, EnemyFirePlace);
    FPS_FIELD(t, EnemyCanShoot);
    FPS_FIELD(t, EnemyHealth);
    FPS_FIELD(t, rigid);
    FPS_FIELD(t, EnemyCollider);
    FPS_FIELD(t, TargetDestination);
    FPS_FIELD(t, DroneManagerCinematic);
    FPS_FIELD(t, AudioSrc);
    FPS_FIELD(t, GunSounds);
    FPS_FIELD(t, RandomGunSound);
    FPS_FIELD(t, IsDroneEnemy);
    FPS_FIELD(t, IsSecondLevel);
    FPS_FIELD(t, DoForOneTime);
    FPS_FIELD(t, DoForOneTime2);
    FPS_FIELD(t, SecondLevelCinematicManager);
    FPS_ROUTINE(t, ReloadDelay);
}
FPS_REGISTER_COMPONENT(FifthLevelEnemyAI)

}  // namespace fps
