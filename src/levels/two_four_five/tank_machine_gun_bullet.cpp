/*
 * Pairs the tags the bullet's ray can meet with a reaction: both place an effect and end the
 * flight, and a soldier's hit box also costs that soldier one Joon.
 */
#include "levels/two_four_five/tank_machine_gun_bullet.h"

#include "levels/two_four_five/tags.h"
#include "levels/two_four_five/tank_level_soldier_enemy.h"

namespace fps {

std::span<const RayReaction<TankMachineGunBullet>> TankMachineGunBullet::reactions() {
    using B = TankMachineGunBullet;
    // Static, so the span handed out stays valid after the function returns.
    static constexpr RayReaction<B> kTable[] = {
        {tags::TankLevelEnemySoldiers, &B::hit_soldier},
        {tags::Untagged, &B::hit_ground},
    };
    return kTable;
}

void TankMachineGunBullet::hit_soldier(const RaycastHit& hit) {
    place_effect(Blood, "Blood", hit, EffectTurn::UpOntoNormal, kBloodLifetime);
    // Searches upward from the struck object; with no soldier there, the hit still shows blood and
    // ends the flight.
    if (auto* soldier = hit.game_object->get_component_in_parent<TankLevelSoldierEnemy>()) soldier->Joon -= 1;
    end_flight();
}

void TankMachineGunBullet::hit_ground(const RaycastHit& hit) {
    place_effect(Impact, "Impact", hit, EffectTurn::UpOntoNormal, kImpactLifetime);
    end_flight();
}

void TankMachineGunBullet::reflect(TypeBuilder<TankMachineGunBullet>& t) {
    FPS_FIELD(t, Blood);
    FPS_FIELD(t, Impact);
    FPS_FIELD(t, TankLvlEnemySoldier);
}
FPS_REGISTER_COMPONENT(TankMachineGunBullet)

}  // namespace fps
