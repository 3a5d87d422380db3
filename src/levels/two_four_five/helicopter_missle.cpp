/*
 * Registers the rocket's shared fields through reflect_shared and its Wait routine by name.
 */
#include "levels/two_four_five/helicopter_missle.h"

namespace fps {

void HelicopterMissle::reflect(TypeBuilder<HelicopterMissle>& t) {
    reflect_shared(t);
    FPS_ROUTINE(t, Wait);
}
FPS_REGISTER_COMPONENT(HelicopterMissle)

}  // namespace fps
