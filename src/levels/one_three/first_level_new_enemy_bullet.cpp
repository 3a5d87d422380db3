/*
 * Lets a soldier's bullet strike by looking ahead along its forward axis instead of waiting for
 * contact. Creation starts its lifetime, each physics step casts the ray, and a player hit resets
 * the vitals menu's two fade amounts and then darkens the blood overlay.
 */
#include "levels/one_three/first_level_new_enemy_bullet.h"

#include "platform/core/missing_ref.h"
#include "platform/physics/physics.h"
#include "platform/ui/ui.h"
#include "progress/end_lose_menu.h"

namespace fps {

void FirstLevelNewEnemyBullet::awake() {
    destroy(&game_object(), kLifetime);
}

void FirstLevelNewEnemyBullet::fixed_update() {
    // A bullet already marked for destruction must not cast again, or one bullet could hurt the
    // player twice.
    if (game_object().is_destroying()) return;
    GameObject& self = game_object();
    // With a reach of 1000 units, the hit counts as soon as the player is first in line, however
    // far off.
    auto hit = Physics::raycast(self.position(), self.forward(), kRayLength);
    if (!hit) return;
    if (hit->game_object->compare_tag("Player")) {
        hit_player();
        destroy(&self);
    } else if (hit->game_object->compare_tag("Untagged")) {
        destroy(&self);
    }
}

void FirstLevelNewEnemyBullet::hit_player() {
    GameObject* vitals = find_with_tag("EndLoseManager");
    EndLoseHealthManager = vitals ? vitals->get_component<EndLoseMenu>() : nullptr;
    if (EndLoseMenu* menu = EndLoseHealthManager.get()) {
        menu->BloodScreenHitReduceAmount = 100;
        menu->BloodScreenHitReduceAmount2 = 1;
    } else {
        report_missing_once(
            *this, "EndLoseManager",
            "no active object tagged \"EndLoseManager\" with an EndLoseMenu; the overlay's fade "
            "is not restarted");
    }
    // The overlay is raised even without a menu, and by adding to its alpha, so successive hits
    // build up.
    BloodScreen = find_with_tag("BloodScreen");
    if (GameObject* blood = BloodScreen.get())
        if (Image* image = blood->get_component<Image>())
            image->color.a += Random::range(MinBloodScreenHitAmount, MaxBloodScreenHitAmount);
}

void FirstLevelNewEnemyBullet::reflect(TypeBuilder<FirstLevelNewEnemyBullet>& t) {
    FPS_FIELD(t, EndLoseHealthManager);
    FPS_FIELD(t, BloodScreen);
    FPS_FIELD(t, MinBloodScreenHitAmount);
    FPS_FIELD(t, MaxBloodScreenHitAmount);
}
FPS_REGISTER_COMPONENT(FirstLevelNewEnemyBullet)

}  // namespace fps
