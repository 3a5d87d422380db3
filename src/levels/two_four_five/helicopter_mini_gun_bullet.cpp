/*
 * Turns each tag that the bullet's ray reacts to into one outcome. The table from reactions()
 * pairs the tag with a private handler, and a handler places its effect at the hit, applies damage
 * where there is something to damage, and then calls end_flight().
 */
#include "levels/two_four_five/helicopter_mini_gun_bullet.h"

#include "combat/barrel_explosion.h"
#include "combat/zombie_hits.h"
#include "levels/two_four_five/fifth_level_enemy_ai.h"
#include "levels/two_four_five/tags.h"
#include "platform/core/missing_ref.h"

namespace fps {

namespace {
constexpr float kBloodLife = 1.5f;
constexpr float kImpactLife = 3;
}  // namespace

std::span<const RayReaction<HelicopterMiniGunBullet>> HelicopterMiniGunBullet::reactions() {
    using B = HelicopterMiniGunBullet;
    // The table is constexpr and static, so the returned span stays valid for the whole run. A
    // further reaction needs a row here and a handler with the same signature.
    static constexpr RayReaction<B> kTable[] = {
        {tags::FifthLevelEnemy1, &B::hit_soldier},
        {tags::Untagged, &B::hit_scenery},
        {tags::Barrel, &B::hit_barrel},
        {tags::Water, &B::hit_water},
    };
    return kTable;
}

void HelicopterMiniGunBullet::hit_soldier(const RaycastHit& hit) {
    place_effect(Blood, "Blood", hit, EffectTurn::UpOntoNormal, kBloodLife);
    // Only bullets flagged as the player's show the marker, so this flag must be set on the bullet
    // before it hits.
    if (IsPlayerHelicopterBullet) play_hit_marker(&HitRawImage);
    // A tagged object without the AI component still shows blood and ends the bullet; it just
    // takes no damage.
    if (auto* soldier = hit.game_object->get_component<FifthLevelEnemyAI>()) soldier->EnemyHealth -= 1;
    end_flight();
}

void HelicopterMiniGunBullet::hit_scenery(const RaycastHit& hit) {
    place_effect(Impact, "Impact", hit, EffectTurn::UpOntoNormal, kImpactLife);
    end_flight();
}

void HelicopterMiniGunBullet::hit_barrel(const RaycastHit& hit) {
    place_effect(MetalImpact, "MetalImpact", hit, EffectTurn::UpOntoNormal, kImpactLife);
    // The impact effect is already placed, so a barrel without the component looks hit but loses
    // no health. The gap is reported once rather than on each hit.
    if (auto* barrel = hit.game_object->get_component<BarrelExplosion>())
        barrel->BarrelHealth -= 1;
    else
        report_missing_once(*this, "barrel without BarrelExplosion",
                            "an object tagged \"Barrel\" has no BarrelExplosion; the hit dents nothing");
    end_flight();
}

void HelicopterMiniGunBullet::hit_water(const RaycastHit& hit) {
    place_effect(WaterParticle, "WaterParticle", hit, EffectTurn::UpOntoNormal, kImpactLife);
    end_flight();
}

void HelicopterMiniGunBullet::reflect(TypeBuilder<HelicopterMiniGunBullet>& t) {
    FPS_FIELD(t, Blood);
    FPS_FIELD(t, Impact);
    FPS_FIELD(t, MetalImpact);
    FPS_FIELD(t, WaterParticle);
    FPS_FIELD(t, FifthlvlEnemy);
    FPS_FIELD(t, HitRawImage);
    FPS_FIELD(t, IsPlayerHelicopterBullet);
    t.may_look_up_tag(tags::HitRawImage);
}
FPS_REGISTER_COMPONENT(HelicopterMiniGunBullet)

}  // namespace fps
