#include "levels/one_three/first_level_new_enemy_bullet.h"

#include "combat/tags.h"
#include "platform/core/find_tagged.h"
#include "platform/core/missing_ref.h"
#include "platform/physics/physics.h"
#include "platform/ui/ui.h"
#include "progress/end_lose_menu.h"

namespace fps {

void FirstLevelNewEnemyBullet::awake() {
    destroy(&game_object(), kLifetime);
}

void FirstLevelNewEnemyBullet::fixed_update() {
    if (game_object().is_destroying()) return;
    GameObject& self = game_object();
    auto hit = Physics::raycast(self.position(), self.forward(), kRayLength);
    if (!hit) return;
    if (hit->game_object->compare_tag(tags::Player)) {
        hit_player();
        destroy(&self);
    } else if (hit->game_object->compare_tag(tags::Untagged)) {
        destroy(&self);
    }
}

void FirstLevelNewEnemyBullet::hit_player() {
    EndLoseHealthManager =
        find_tagged<EndLoseMenu>(tags::EndLoseManager, *this, "the overlay's fade is not restarted");
    if (EndLoseMenu* menu = EndLoseHealthManager.get()) {
        menu->BloodScreenHitReduceAmount = 100;
        menu->BloodScreenHitReduceAmount2 = 1;
    }
    BloodScreen = find_with_tag(tags::BloodScreen);
    if (GameObject* blood = BloodScreen.get())
        if (Image* image = blood->get_component<Image>())
            image->color.a += Random::range(MinBloodScreenHitAmount, MaxBloodScreenHitAmount);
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
