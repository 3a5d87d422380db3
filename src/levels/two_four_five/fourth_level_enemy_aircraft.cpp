/*
 * Splits a hit into two halves: on_trigger_enter only counts Su27_Health down and gives the player
 * feedback, and update acts on the new value in a later call. At 0 or less update starts
 * burn_after_explosion, which sets burning_ when its wait is over and so moves update into its
 * final state.
 */
#include "levels/two_four_five/fourth_level_enemy_aircraft.h"

#include "combat/zombie_hits.h"
#include "levels/two_four_five/fourth_level_tags.h"
#include "platform/audio/audio.h"
#include "platform/core/missing_ref.h"
#include "platform/physics/physics.h"
#include "progress/progress_display.h"

namespace fps {

void FourthLevelEnemyAircraft::on_trigger_enter(Collider& other) {
    if (other.game_object().tag() != tags::GrenadeLuncherBullet) return;
    Su27_Health -= 1;
    play_hit_marker(&HitRawImage);
    if (AudioSource* sound = get_or_report(*this, AudioSrc, "AudioSrc", "the hit is silent")) sound->play();
}

void FourthLevelEnemyAircraft::update() {
    // The return keeps the smoke off: the health is still 1 or less, so the next test would switch
    // it on again.
    if (burning_) {
        set_active_if_set(Smoke, false);
        set_active_if_set(Explosion1, true);
        set_active_if_set(Explosion2, true);
        set_active_if_set(Fire, true);
        return;
    }
    if (Su27_Health <= 1) set_active_if_set(Smoke, true);
    // Later hits take the health below 0, so exploded_ is what limits the routine to one start.
    if (Su27_Health <= 0 && !exploded_) {
        exploded_ = true;
        set_active_if_set(Explosion1, true);
        start_routine(burn_after_explosion());
    }
}

Routine FourthLevelEnemyAircraft::burn_after_explosion() {
    co_await wait_seconds(kBurnDelay);
    burning_ = true;
    set_active_if_set(Explosion2, true);
    set_active_if_set(Fire, true);
    set_active_if_set(Smoke, false);
}

void FourthLevelEnemyAircraft::reflect(TypeBuilder<FourthLevelEnemyAircraft>& t) {
    t.may_look_up_tag(tags::HitRawImage);
    FPS_FIELD(t, Su27_Health);
    FPS_FIELD(t, Explosion1);
    FPS_FIELD(t, Explosion2);
    FPS_FIELD(t, Smoke);
    FPS_FIELD(t, Fire);
    FPS_FIELD(t, HitRawImage);
    FPS_FIELD(t, AudioSrc);
}
FPS_REGISTER_COMPONENT(FourthLevelEnemyAircraft)

}  // namespace fps
