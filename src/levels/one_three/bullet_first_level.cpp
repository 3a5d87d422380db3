/*
 * Decides what the sniper's bullet does on its first meeting with an enemy or a surface, and when
 * the scope is handed back. The awake call starts Flight, a timer that runs beside the ray checks;
 * the reactions table sends a hit by its tag to one of three strike methods. Each of them sets
 * struck_, which tells Flight that the scope is no longer its concern. A strike on the marked
 * enemy finishes later, in ScopeBack, while the other two end the flight themselves.
 */
#include "levels/one_three/bullet_first_level.h"

#include "levels/one_three/first_level_enemy_health.h"
#include "levels/one_three/sniper_controller.h"
#include "levels/one_three/sniper_tags.h"
#include "platform/core/find_tagged.h"
#include "platform/core/missing_ref.h"
#include "platform/physics/physics.h"

namespace fps {

std::span<const RayReaction<BulletFirstLevel>> BulletFirstLevel::reactions() {
    using B = BulletFirstLevel;
    // The table is static because the returned span only points at it and must stay valid after
    // the call.
    static constexpr RayReaction<B> kTable[] = {
        {tags::Level1EnemySlowMotion, &B::strike_marked_enemy},
        {tags::Level1Enemy, &B::strike_enemy},
        {tags::Untagged, &B::strike_scenery},
    };
    return kTable;
}

void BulletFirstLevel::awake() {
    RayBody<BulletFirstLevel>::awake();
    start_routine(Flight());
}

Routine BulletFirstLevel::Flight() {
    co_await wait_seconds(kFlightTime);
    // A slow-motion bullet that met nothing leaves as one that met a plain surface.
    if (slow_motion_ && !struck_)
        if (SniperController* s = sniper()) {
            s->scope_back();
            s->CanSlowMotion = false;
        }
    end_flight();
}

// Repeats the tag lookup at each call and leaves the result in SniperC. It can be null, so each
// caller tests it before use.
SniperController* BulletFirstLevel::sniper() {
    SniperC =
        find_tagged<SniperController>(tags::SniperPlayer, *this, "the sniper's scope does not come back");
    return SniperC.get();
}

void BulletFirstLevel::stop() {
    // A kinematic body no longer answers to forces or velocity, so the bullet stays where it
    // struck.
    if (Rigidbody* body = game_object().get_component<Rigidbody>()) body->set_is_kinematic(true);
}

void BulletFirstLevel::strike_marked_enemy(const RaycastHit& hit) {
    struck_ = true;
    // Only the mesh is hidden: the object itself has to live on, since ScopeBack runs on it.
    if (GameObject* mesh = BulletMesh.get()) mesh->set_active(false);
    // Cleared first, so that a lookup that finds nothing leaves no earlier enemy here for the
    // blood step.
    EnemyH = nullptr;
    if (GameObject* marked = find_with_tag(tags::Level1EnemySlowMotion)) EnemyH = sniper_enemy_of(*marked);
    if (FirstLevelEnemyHealth* enemy = EnemyH.get()) {
        // With this point as parent, the blood moves with the enemy for its 0.2 seconds.
        GameObject* point =
            get_or_report(*enemy, enemy->EnemyBloodPoint, "EnemyBloodPoint", "the blood hangs free");
        if (GameObject* blood = place_effect(Blood, "Blood", hit, EffectTurn::UpOntoNormal, kBloodLifetime))
            if (point) blood->set_parent(point);
    }
    if (FirstLevelEnemyHealth* struck = sniper_enemy_of(*hit.game_object))
        struck->FirstLevelEnemyJoon -= 1;
    else
        report_missing_once(
            *this, "Level1EnemySlowMotion",
            "a collider tagged \"Level1EnemySlowMotion\" has no FirstLevelEnemyHealth on it or "
            "above it; the strike takes no life");
    // Slow motion is switched off at once, although the scope itself waits for ScopeBack.
    if (SniperController* s = sniper()) s->CanSlowMotion = false;
    stop();
    start_routine(ScopeBack());
}

Routine BulletFirstLevel::ScopeBack() {
    co_await wait_seconds(kScopeBackDelay);
    if (SniperController* s = sniper()) {
        s->scope_back();
        s->enable_body(true);
    }
    end_flight();
}

// Unlike the other two strikes, this one leaves CanSlowMotion as it is.
void BulletFirstLevel::strike_enemy(const RaycastHit& hit) {
    struck_ = true;
    if (FirstLevelEnemyHealth* enemy = sniper_enemy_of(*hit.game_object))
        enemy->FirstLevelEnemyJoon -= 1;
    else
        report_missing_once(
            *this, "Level1Enemy",
            "a collider tagged \"Level1Enemy\" has no FirstLevelEnemyHealth on it or above it; "
            "the strike takes no life");
    if (SniperController* s = sniper()) s->scope_back();
    stop();
    end_flight();
}

void BulletFirstLevel::strike_scenery(const RaycastHit& hit) {
    struck_ = true;
    place_effect(impact, "impact", hit, EffectTurn::UpOntoNormal, kImpactLifetime);
    if (SniperController* s = sniper()) {
        s->scope_back();
        s->CanSlowMotion = false;
    }
    end_flight();
}

void BulletFirstLevel::reflect(TypeBuilder<BulletFirstLevel>& t) {
    FPS_FIELD(t, EnemyH);
    FPS_FIELD(t, SniperC);
    FPS_FIELD(t, CameraBullet);
    FPS_FIELD(t, Blood);
    FPS_FIELD(t, impact);
    FPS_FIELD(t, BulletMesh);
    FPS_ROUTINE(t, Flight);
    FPS_ROUTINE(t, ScopeBack);
    t.looks_up_tag(tags::SniperPlayer).may_look_up_tag(tags::Level1EnemySlowMotion);
}
FPS_REGISTER_COMPONENT(BulletFirstLevel)

void BulletCameraStatic::awake() {
    start_routine(MarkStatic());
}

Routine BulletCameraStatic::MarkStatic() {
    co_await wait_seconds(kDelay);
    // Static marking concerns only drawing, which this engine does not do.
}

void BulletCameraStatic::reflect(TypeBuilder<BulletCameraStatic>& t) {
    FPS_ROUTINE(t, MarkStatic);
}
FPS_REGISTER_COMPONENT(BulletCameraStatic)

}  // namespace fps
