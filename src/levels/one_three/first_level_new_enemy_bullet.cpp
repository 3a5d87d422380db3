/*
 * Supplies the tag table and the hit handlers that StepRayBody works with for the bullet aimed at
 * the player. Both handlers finish with end_flight(), and a tag without a row has no handler here.
 */
#include "levels/one_three/first_level_new_enemy_bullet.h"

#include "combat/tags.h"
#include "platform/core/find_tagged.h"
#include "platform/core/missing_ref.h"
#include "platform/ui/ui.h"
#include "progress/end_lose_menu.h"

namespace fps {

std::span<const RayReaction<FirstLevelNewEnemyBullet>> FirstLevelNewEnemyBullet::reactions() {
    using B = FirstLevelNewEnemyBullet;
    // The table is static because the returned span only points at it; a local array would be gone
    // on return.
    static constexpr RayReaction<B> kTable[] = {
        {tags::Player, &B::hit_player},
        {tags::Untagged, &B::hit_scenery},
    };
    return kTable;
}

void FirstLevelNewEnemyBullet::hit_player(const RaycastHit&) {
    // A missing menu is reported, but the overlay below is still raised.
    EndLoseHealthManager =
        find_tagged<EndLoseMenu>(tags::EndLoseManager, *this, "the overlay's fade is not restarted");
    if (EndLoseMenu* menu = EndLoseHealthManager.get()) {
        menu->BloodScreenHitReduceAmount = 100;
        menu->BloodScreenHitReduceAmount2 = 1;
    }
    BloodScreen = find_with_tag(tags::BloodScreen);
    // The random amount is added to the present alpha, so hits in quick succession build up.
    if (GameObject* blood = BloodScreen.get())
        if (Image* image = blood->get_component<Image>())
            image->color.a += Random::range(MinBloodScreenHitAmount, MaxBloodScreenHitAmount);
    end_flight();
}

void FirstLevelNewEnemyBullet::hit_scenery(const RaycastHit&) {
    end_flight();
}

void FirstLevelNewEnemyBullet::reflect(TypeBuilder<FirstLevelNewEnemyBullet>& t) {
    FPS_FIELD(t, EndLoseHealthManager);
    FPS_FIELD(t, BloodScreen);
    FPS_FIELD(t, MinBloodScreenHitAmount);
    FPS_FIELD(t, MaxBloodScreenHitAmount);
    t.looks_up_tag(tags::EndLoseManager).may_look_up_tag(tags::BloodScreen);
}
FPS_REGISTER_COMPONENT(FirstLevelNewEnemyBullet)

}  // namespace fps
