#pragma once
// Implemented by the level component that holds the player's tank health, so that the win page
// can rate a tank level without knowing the level.

namespace fps {

class TankHealthSource {
public:
    virtual ~TankHealthSource() = default;
    // The tank's health as it stands now (0..100 in the shipped levels).
    virtual float tank_health() const = 0;
};

}  // namespace fps
