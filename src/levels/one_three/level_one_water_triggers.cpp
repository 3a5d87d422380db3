/*
 * Switches particle objects on and off as tagged colliders enter and leave water volumes.
 * WaterMark and WaterTrailTrigger work the same way and differ in the tag they accept and the
 * object they switch.
 */
#include "levels/one_three/level_one_water_triggers.h"

#include "levels/one_three/tags.h"
#include "platform/physics/physics.h"
#include "progress/progress_display.h"

namespace fps {

void WaterMark::on_trigger_enter(Collider& other) {
    if (other.game_object().compare_tag(tags::FirstLevelFriendOneWord))
        set_active_if_set(FriendParticle, true);
}
// No count is kept of the colliders inside: with two tagged ones in the volume, the first to leave
// hides the effect.
void WaterMark::on_trigger_exit(Collider& other) {
    if (other.game_object().compare_tag(tags::FirstLevelFriendOneWord))
        set_active_if_set(FriendParticle, false);
}
void WaterMark::reflect(TypeBuilder<WaterMark>& t) {
    FPS_FIELD(t, FriendParticle);
}
FPS_REGISTER_COMPONENT(WaterMark)

void WaterTrailTrigger::on_trigger_enter(Collider& other) {
    if (other.game_object().compare_tag(tags::FirstLevelFriend)) set_active_if_set(WaterTrailParticle, true);
}
// The tag test matters here as well, since otherwise any other body leaving the water would end
// the ally's trail.
void WaterTrailTrigger::on_trigger_exit(Collider& other) {
    if (other.game_object().compare_tag(tags::FirstLevelFriend)) set_active_if_set(WaterTrailParticle, false);
}
void WaterTrailTrigger::reflect(TypeBuilder<WaterTrailTrigger>& t) {
    FPS_FIELD(t, WaterTrailParticle);
}
FPS_REGISTER_COMPONENT(WaterTrailTrigger)

void FriendWaterParticle::on_trigger_stay(Collider& other) {
    // The comparison decides nothing: the ally's water effect is WaterTrailTrigger's.
    (void)other.game_object().compare_tag(tags::FirstLevelFriend);
}
void FriendWaterParticle::reflect(TypeBuilder<FriendWaterParticle>& t) {
    FPS_FIELD(t, WaterParticle);
}
FPS_REGISTER_COMPONENT(FriendWaterParticle)

}  // namespace fps
