#pragma once
// The tutorial's target car (tag "Car", a box collider and an audio source; eight parts whose
// colliders are off and whose bodies float until the explosion). `CarExplode` switches its own
// collider off, plays its sound and its two effects, drops and blows apart the eight parts and
// tells the director. The car acts once: with its collider off no round reaches it again, and a
// second call does nothing.

#include "platform/core/core.h"

namespace fps {

class TutorialCarExplode : public Component {
public:
    Ref<GameObject> ExplosionParticle1, ExplosionFire;
    Ref<GameObject> CarChild1, CarChild2, CarChild3, CarChild4, CarChild5, CarChild6, CarChild7, CarChild8;
    Vec3 CarForce{0, 0, 0};  // not read
    Ref<GameObject> TutorialManagerObj;

    void CarExplode();

    static void reflect(TypeBuilder<TutorialCarExplode>& t);

private:
    bool exploded_ = false;
};

}  // namespace fps
