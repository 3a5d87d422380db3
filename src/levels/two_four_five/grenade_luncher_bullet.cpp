/*
 * Ends a grenade in one of two ways, whichever comes first: the timer set in start, or contact
 * with a jet, which releases the explosion before the grenade is destroyed.
 */
#include "levels/two_four_five/grenade_luncher_bullet.h"

#include "levels/two_four_five/fourth_level_tags.h"
#include "platform/core/missing_ref.h"
#include "platform/physics/physics.h"

namespace fps {

void GrenadeLuncherBullet::start() {
    if (Lifetime > 0) destroy(&game_object(), Lifetime);
}

void GrenadeLuncherBullet::on_trigger_enter(Collider& other) {
    if (other.game_object().tag() != tags::SU27) return;
    if (GameObject* explosion = get_or_report(*this, BulletExplosion, "BulletExplosion",
                                              "the grenade vanishes without a blast")) {
        explosion->set_active(true);
        // Detached before the destroy below, because a child still attached would go with the
        // grenade.
        explosion->set_parent(nullptr, true);
    }
    destroy(&game_object());
}

void GrenadeLuncherBullet::reflect(TypeBuilder<GrenadeLuncherBullet>& t) {
    FPS_FIELD(t, BulletExplosion);
    FPS_FIELD(t, Lifetime);
}
FPS_REGISTER_COMPONENT(GrenadeLuncherBullet)

}  // namespace fps
