/*
 * Supplies level three's numbers and rules to the shared view-cone soldier through its constructor
 * and three overrides, which decide who is a comrade, when a death counts and who spoils the
 * stealth flag.
 */
#include "combat/third_level_enemy.h"

#include "combat/soldier_death_counter.h"
#include "platform/animation/animator.h"
#include "platform/audio/audio.h"
#include "platform/core/missing_ref.h"
#include "platform/navigation/navigation.h"
#include "platform/physics/physics.h"
#include "platform/render/particles.h"
#include "progress/end_lose_menu.h"

namespace fps {

ThirdLevelEnemy::ThirdLevelEnemy()
    : ViewConeSoldier(Variant{.indicator_range = 1.25f, .eye_lift_height = 0.32f, .body_hide_delay = 60}) {}

bool ThirdLevelEnemy::is_comrade(const GameObject& object) const {
    // The search goes up the hierarchy, so a body part is recognised through the soldier it
    // belongs to.
    return object.get_component_in_parent<ThirdLevelEnemy>() != nullptr;
}

void ThirdLevelEnemy::count_death(bool after_latch) {
    // Only the call made with after_latch false counts; the first-level soldier uses the opposite
    // one.
    if (after_latch) return;
    static constexpr const char* kSkipped = "this death is not counted";
    GameObject* director =
        get_or_report(*this, ThirdLevelSceneManagerObj, "ThirdLevelSceneManagerObj", kSkipped);
    if (!director) return;
    // The director is found through its counter interface, so this soldier needs no knowledge of
    // the director's class.
    if (auto* counter = director->get_component<SoldierDeathCounter>())
        counter->count_soldier_death();
    else
        report_missing_component(*this, "ThirdLevelSceneManagerObj", *director, "ThirdLevelSceneManager",
                                 kSkipped);
}

void ThirdLevelEnemy::clear_stealth_flag(EndLoseMenu& vitals) {
    if (!IsEnemyGeneral) vitals.ThirdLevelMissionFinishedStealth = false;
}

void ThirdLevelEnemy::reflect(TypeBuilder<ThirdLevelEnemy>& t) {
    reflect_soldier(t, false, [&](FieldSlot slot) {
        if (slot == FieldSlot::AfterTargetIndicatorArrowManager) FPS_FIELD(t, ThirdLevelSceneManagerObj);
    });
}
FPS_REGISTER_COMPONENT(ThirdLevelEnemy)

}  // namespace fps
