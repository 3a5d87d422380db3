/*
 * Registers the missile's own fields beside the shared rocket ones and declares the tag used to
 * find the hit marker.
 */
#include "levels/two_four_five/drone_missle.h"

#include "combat/tags.h"

namespace fps {

void DroneMissle::reflect(TypeBuilder<DroneMissle>& t) {
    reflect_shared(t);
    FPS_FIELD(t, HitRawImage);
    FPS_FIELD(t, HitRadius);
    FPS_ROUTINE(t, Wait);
    t.may_look_up_tag(tags::HitRawImage);
}
FPS_REGISTER_COMPONENT(DroneMissle)

}  // namespace fps
