/*
 * Maps the tag of the object the bullet's ray meets to a handler through a table that the base
 * class StepRayBody asks for. Each handler places its effect and ends the flight; the two for
 * soldiers also show the hit marker and lower a health field.
 */
#include "levels/two_four_five/drone_bullet.h"

#include "combat/zombie_hits.h"
#include "levels/two_four_five/fifth_level_enemy.h"
#include "levels/two_four_five/fifth_level_enemy_ai.h"
#include "levels/two_four_five/tags.h"

namespace fps {

namespace {
constexpr float kHunterBloodLife = 0.2f;
constexpr float kCoverShooterBloodLife = 2;
constexpr float kImpactLife = 3;
}  // namespace

std::span<const RayReaction<DroneBullet>> DroneBullet::reactions() {
    using B = DroneBullet;
    // Static storage keeps the table alive after the return, which the span needs because it owns
    // nothing. The two hunter tags share a handler as both kinds carry their health in
    // FifthLevelEnemy.
    static constexpr RayReaction<B> kTable[] = {
        {tags::ThirdLevelEnemy, &B::hit_hunter},
        {tags::ThirdLevelEnemySM, &B::hit_hunter},
        {tags::FifthLevelEnemy, &B::hit_cover_shooter},
        {tags::Untagged, &B::hit_scenery},
    };
    return kTable;
}

void DroneBullet::hit_hunter(const RaycastHit& hit) {
    place_effect(Blood, "Blood", hit, EffectTurn::UpOntoNormal, kHunterBloodLife);
    play_hit_marker(&HitRawImage);
    // Blood and marker have appeared by now, so a tagged object without this component still shows
    // a hit but loses no health.
    if (auto* soldier = hit.game_object->get_component<FifthLevelEnemy>()) soldier->EnemyHealth -= 1;
    end_flight();
}

void DroneBullet::hit_cover_shooter(const RaycastHit& hit) {
    place_effect(Blood, "Blood", hit, EffectTurn::UpOntoNormal, kCoverShooterBloodLife);
    play_hit_marker(&HitRawImage);
    if (auto* soldier = hit.game_object->get_component<FifthLevelEnemyAI>()) soldier->EnemyHealth -= 1;
    end_flight();
}

void DroneBullet::hit_scenery(const RaycastHit& hit) {
    place_effect(Impact, "Impact", hit, EffectTurn::RightOntoNormal, kImpactLife);
    end_flight();
}

void DroneBullet::reflect(TypeBuilder<DroneBullet>& t) {
    FPS_FIELD(t, Blood);
    FPS_FIELD(t, Impact);
    FPS_FIELD(t, HitRawImage);
    t.may_look_up_tag(tags::HitRawImage);
}
FPS_REGISTER_COMPONENT(DroneBullet)

}  // namespace fps
