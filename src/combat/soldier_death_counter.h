#pragma once
// Implemented by a level's component that counts the story soldiers that die: level three's
// director counts every soldier but the general, level one's ally the guards near the airplane.
// The soldier decides when it has died and whom it reports to; the counter raises its own count.

namespace fps {

class SoldierDeathCounter {
public:
    virtual ~SoldierDeathCounter() = default;
    // Called once per soldier, inside that soldier's death sequence (a fixed step).
    virtual void count_soldier_death() = 0;
};

}  // namespace fps
