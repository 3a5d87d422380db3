#pragma once
// Shakes an object (a vehicle gunner's camera) by its local position while `ShouldShake` is
// set. Each physics step of a shake moves the object to a random point within `Power` metres of
// its rest position and uses up `SlowDownAmount` of the `Duration` budget per second of game
// time; when the budget is spent the shake ends at the rest position and the budget is restored
// for the next one. Clearing `ShouldShake` from outside stops the shake where it is.

#include "platform/core/core.h"

namespace fps {

class CameraShake : public Component {
public:
    float Power = 0.1f;        // metres
    float Duration = 1;        // remaining shake budget
    float SlowDownAmount = 1;  // budget used per second
    Ref<GameObject> camera;    // the object shaken
    bool ShouldShake = false;
    Vec3 StartPosition{0, 0, 0};  // rest local position, taken at scene start
    float InitialDuration = 0;    // the configured Duration, taken at scene start

    void start() override;
    void fixed_update() override;

    static void reflect(TypeBuilder<CameraShake>& t);
};

}  // namespace fps
