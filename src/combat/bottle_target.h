#pragma once
// Implemented by a breakable prop that the player's gun shatters. The gun decides that a shot
// broke it (its first hit is a collider tagged "Bottle" on the implementer's own object); the
// prop knows what breaking means.

namespace fps {

class BottleTarget {
public:
    virtual ~BottleTarget() = default;
    // Called from the gun's shot handling, on the game thread, once per shot that reaches the
    // prop. A prop that can no longer be reached keeps further shots from arriving by itself.
    virtual void break_by_shot() = 0;
};

}  // namespace fps
