#pragma once
// Implemented by the zombie wave director: what the zombie run's score page reads when the run
// ends (after the last wave or when the player gives up).

#include <cstdint>

namespace fps {

class ZombieRunResult {
public:
    virtual ~ZombieRunResult() = default;
    // The wave in progress or last played, 1 to 20.
    virtual int32_t wave_reached() const = 0;
    // The last wave was cleared.
    virtual bool last_wave_cleared() const = 0;
    // This run's statistics.
    virtual float killed_zombies() const = 0;
    virtual float head_shot_killed_zombies() const = 0;
    virtual float destroyed_drones() const = 0;
};

}  // namespace fps
