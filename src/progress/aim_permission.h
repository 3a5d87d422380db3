#pragma once
// Implemented by the scene's loadout manager: the player vitals take aiming away while the
// player uses an extra life and give it back when the kit is put away.

namespace fps {

class AimPermission {
public:
    virtual ~AimPermission() = default;
    // Sets the manager's own aim permission (the guns keep theirs), on the game thread.
    virtual void set_can_aim(bool can_aim) = 0;
};

}  // namespace fps
