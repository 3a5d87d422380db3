#pragma once
// Implemented by a level's component that the lose page brings back when the player takes the
// resume chance (level five's captive friend). The lose page decides when; the implementer
// restores its own state.

namespace fps {

class Revivable {
public:
    virtual ~Revivable() = default;
    // Called by the lose page's resume, on the game thread, while the implementer's object is
    // active. Puts the implementer back to its first living state.
    virtual void revive() = 0;
};

}  // namespace fps
