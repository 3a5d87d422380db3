/*
 * Supplies the one-row tag table and the hit handler for the bullet aimed at the ally; the handler
 * looks the ally up by tag when the ray meets it, then changes its health directly.
 */
#include "levels/one_three/first_level_new_enemy_bullet_for_friend.h"

#include "levels/one_three/first_level_new_friend_nav.h"
#include "levels/one_three/tags.h"
#include "platform/core/find_tagged.h"
#include "progress/bar_refresh.h"

namespace fps {

std::span<const RayReaction<FirstLevelNewEnemyBulletForFriend>>
FirstLevelNewEnemyBulletForFriend::reactions() {
    using B = FirstLevelNewEnemyBulletForFriend;
    static constexpr RayReaction<B> kTable[] = {
        {tags::FirstLevelFriend, &B::hit_friend},
    };
    return kTable;
}

void FirstLevelNewEnemyBulletForFriend::hit_friend(const RaycastHit&) {
    FriendSoldier =
        find_tagged<FirstLevelNewFriendNav>(tags::FirstLevelFriend, *this, "the hit deals no damage");
    if (FirstLevelNewFriendNav* ally = FriendSoldier.get()) {
        ally->Friend_Health -= Random::range(kMinDamage, kMaxDamage);
        // The string names the ally's method that redraws the bar, so renaming that method means
        // changing it here too.
        start_bar_refresh(*ally, "Calu_Friend_Health");
    }
    end_flight();
}

void FirstLevelNewEnemyBulletForFriend::reflect(TypeBuilder<FirstLevelNewEnemyBulletForFriend>& t) {
    FPS_FIELD(t, FriendSoldier);
    t.may_look_up_tag(tags::FirstLevelFriend);
}
FPS_REGISTER_COMPONENT(FirstLevelNewEnemyBulletForFriend)

}  // namespace fps
