#pragma once
// Implemented by a level's enemy that explosions lower the health of. The blast decides where,
// when and how much; the implementer applies it to its own health.

namespace fps {

class BlastTarget {
public:
    virtual ~BlastTarget() = default;
    // Called inside the blast's overlap pass, on the game thread.
    virtual void take_blast_damage(float damage) = 0;
};

}  // namespace fps
