/*
 * Reacts to a single tag: a ray hit on the "Player" box lowers the health of the vitals object
 * found by tag, then starts its bar refresh.
 */
#include "levels/two_four_five/tank_level_enemy_bullet.h"

#include "levels/two_four_five/player_tank_health.h"
#include "levels/two_four_five/tags.h"
#include "platform/core/find_tagged.h"
#include "progress/bar_refresh.h"

namespace fps {

std::span<const RayReaction<TankLevelEnemyBullet>> TankLevelEnemyBullet::reactions() {
    using B = TankLevelEnemyBullet;
    static constexpr RayReaction<B> kTable[] = {
        {tags::Player, &B::hit_tank},
    };
    return kTable;
}

void TankLevelEnemyBullet::hit_tank(const RaycastHit&) {
    Player_tank = find_tagged<PlayerTankHealth>(tags::PlayerTankHealth, *this, "the hit takes no health");
    if (PlayerTankHealth* vitals = Player_tank.get()) {
        // Float bounds give fractions, such as 1.4 with the default 1 and 2, where the tank shell
        // takes whole numbers.
        vitals->Tank_Health -= Random::range(MinBulletDamage, MaxBulletDamage);
        start_bar_refresh(*vitals, "Calu_Health");
    }
    // Also reached when no vitals object was found, so such a hit still uses up the bullet.
    end_flight();
}

void TankLevelEnemyBullet::reflect(TypeBuilder<TankLevelEnemyBullet>& t) {
    t.looks_up_tag(tags::PlayerTankHealth);
    FPS_FIELD(t, Player_tank);
    FPS_FIELD(t, MinBulletDamage);
    FPS_FIELD(t, MaxBulletDamage);
}
FPS_REGISTER_COMPONENT(TankLevelEnemyBullet)

}  // namespace fps
