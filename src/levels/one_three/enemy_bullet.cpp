/*
 * Sorts what the enemy bullet's ray meets into the sniper and everything else. A hit on the sniper
 * lowers the health and ends the flight at once; another surface only schedules the removal.
 */
#include "levels/one_three/enemy_bullet.h"

#include "levels/one_three/sniper_health.h"
#include "levels/one_three/sniper_tags.h"
#include "platform/core/find_tagged.h"
#include "progress/bar_refresh.h"

namespace fps {

std::span<const RayReaction<EnemyBullet>> EnemyBullet::reactions() {
    using B = EnemyBullet;
    // The null tag takes the colliders that the sniper's row does not.
    static constexpr RayReaction<B> kTable[] = {
        {tags::SniperPlayer, &B::hit_sniper},
        {nullptr, &B::hit_surface},
    };
    return kTable;
}

void EnemyBullet::hit_sniper(const RaycastHit&) {
    SniperHealthBar = find_tagged<SniperHealth>(tags::Health, *this, "the hit takes no health");
    if (SniperHealth* health = SniperHealthBar.get()) {
        // The integer range leaves out its upper end, so the draw is 1: health 10 becomes 9.
        health->Health -= static_cast<float>(Random::range(1, 2));
        start_bar_refresh(*health, "Calu_Health");
    }
    end_flight();
}

void EnemyBullet::hit_surface(const RaycastHit& hit) {
    if (hit.game_object->compare_tag(tags::Untagged))
        place_effect(EnemyImpact, "EnemyImpact", hit, EffectTurn::UpOntoNormal, kImpactLifetime);
    // A surface met at 0.5 s removes the bullet at 3.5 s; for one met at 2 s, the four-second
    // lifetime comes first.
    destroy(&game_object(), kRemovalAfterSurface);
}

void EnemyBullet::reflect(TypeBuilder<EnemyBullet>& t) {
    FPS_FIELD(t, SniperHealthBar);
    FPS_FIELD(t, EnemyImpact);
    t.looks_up_tag(tags::Health);
}
FPS_REGISTER_COMPONENT(EnemyBullet)

}  // namespace fps
