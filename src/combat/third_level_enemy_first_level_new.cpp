/*
 * Supplies level one's numbers and rules to the shared view-cone soldier. It differs from the
 * level three soldier in that only marked guards are counted, on the other after_latch call, and
 * that the stealth flag is cleared without asking whether the soldier is the general.
 */
#include "combat/third_level_enemy_first_level_new.h"

#include "combat/soldier_death_counter.h"
#include "platform/animation/animator.h"
#include "platform/audio/audio.h"
#include "platform/core/missing_ref.h"
#include "platform/navigation/navigation.h"
#include "platform/physics/physics.h"
#include "platform/render/particles.h"
#include "progress/end_lose_menu.h"

namespace fps {

ThirdLevelEnemyFirstLevelNew::ThirdLevelEnemyFirstLevelNew()
    : ViewConeSoldier(Variant{.indicator_range = 1.1f, .eye_lift_height = 0.5f, .body_hide_delay = 30}) {}

bool ThirdLevelEnemyFirstLevelNew::is_comrade(const GameObject& object) const {
    return object.get_component_in_parent<ThirdLevelEnemyFirstLevelNew>() != nullptr;
}

void ThirdLevelEnemyFirstLevelNew::count_death(bool after_latch) {
    // Unmarked soldiers leave before the ally is looked up, so an unset FriendSoldierObj is
    // reported only for a marked guard.
    if (!after_latch || !LastEnemyNearAirPlane) return;
    static constexpr const char* kSkipped = "this airplane guard's death is not counted for the ally";
    GameObject* ally = get_or_report(*this, FriendSoldierObj, "FriendSoldierObj", kSkipped);
    if (!ally) return;
    // An ally without a counter is reported and the death goes uncounted; nothing here tries
    // again.
    if (auto* counter = ally->get_component<SoldierDeathCounter>())
        counter->count_soldier_death();
    else
        report_missing_component(*this, "FriendSoldierObj", *ally, "FirstLevelNewFriendNav", kSkipped);
}

void ThirdLevelEnemyFirstLevelNew::clear_stealth_flag(EndLoseMenu& vitals) {
    vitals.FirstLevelNewMissionFinishedStealth = false;
}

void ThirdLevelEnemyFirstLevelNew::reflect(TypeBuilder<ThirdLevelEnemyFirstLevelNew>& t) {
    reflect_soldier(t, true, [&](FieldSlot slot) {
        // The slot callback places this class's own fields at set points among the shared ones.
        if (slot == FieldSlot::AfterIsEnemyGeneral) FPS_FIELD(t, LastEnemyNearAirPlane);
        if (slot == FieldSlot::AfterDoubtTargets) FPS_FIELD(t, FriendSoldierObj);
    });
}
FPS_REGISTER_COMPONENT(ThirdLevelEnemyFirstLevelNew)

}  // namespace fps
