#pragma once
// Implemented by the zombie mode's mounted machine gun and its entry trigger, which the player
// vitals make the player leave when going down on the post.

namespace fps {

class GameObject;

class MountedGun {
public:
    virtual ~MountedGun() = default;
    // Ends aiming at once, as when the player falls while manning the gun.
    virtual void AimOutWhileDie() = 0;
};

class MountedGunTrigger {
public:
    virtual ~MountedGunTrigger() = default;
    // Takes the player off the post and back to the weapon in hand.
    virtual void ExitMachineGun() = 0;
    // The button that mans the post while the player stands in the trigger; may be null.
    virtual GameObject* machine_gun_take_button() = 0;
};

}  // namespace fps
