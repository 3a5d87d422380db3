/*
 * Maps the tag struck by the forward ray to a handler, one for the player's hull and one for plain
 * ground. Each handler places its effect first and ends the flight last.
 */
#include "levels/two_four_five/second_level_tank_missle.h"

#include "levels/two_four_five/player_tank_health.h"
#include "levels/two_four_five/tags.h"
#include "platform/core/find_tagged.h"
#include "progress/bar_refresh.h"

namespace fps {

std::span<const RayReaction<SecondLevelTankMissle>> SecondLevelTankMissle::reactions() {
    using B = SecondLevelTankMissle;
    // Static, because the returned span only points at these rows and they must outlive the call.
    static constexpr RayReaction<B> kTable[] = {
        {tags::PlayerTank, &B::hit_tank},
        {tags::Untagged, &B::hit_ground},
    };
    return kTable;
}

void SecondLevelTankMissle::hit_tank(const RaycastHit& hit) {
    place_effect(EnemyMissleHitMuzzle, "EnemyMissleHitMuzzle", hit, EffectTurn::UpOntoNormal,
                 kHitFlashLifetime);
    // Looked up afresh at each hull hit; when nothing is found the shell still ends below.
    Player_tank = find_tagged<PlayerTankHealth>(tags::PlayerTankHealth, *this, "the hit takes no health");
    if (PlayerTankHealth* vitals = Player_tank.get()) {
        // The integer range leaves out 12, so a tank at 50 health drops to between 39 and 42.
        vitals->Tank_Health -= static_cast<float>(Random::range(8, 12));
        start_bar_refresh(*vitals, "Calu_Health");
    }
    end_flight();
}

void SecondLevelTankMissle::hit_ground(const RaycastHit& hit) {
    place_effect(MuzzleGroundHit, "MuzzleGroundHit", hit, EffectTurn::Upright, kGroundHitLifetime);
    end_flight();
}

void SecondLevelTankMissle::reflect(TypeBuilder<SecondLevelTankMissle>& t) {
    t.looks_up_tag(tags::PlayerTankHealth);
    FPS_FIELD(t, EnemyMissleHitMuzzle);
    FPS_FIELD(t, MuzzleGroundHit);
    FPS_FIELD(t, Player_tank);
}
FPS_REGISTER_COMPONENT(SecondLevelTankMissle)

}  // namespace fps
