#pragma once
// Implemented by the run director of a mode that rations sprinting and tracks whether the
// ammunition is full (the zombie mode). The weapon hands find it on the object tagged
// "SceneManager" every frame; without one they sprint freely and leave the ammunition flag alone.

namespace fps {

class HandsRunState {
public:
    virtual ~HandsRunState() = default;
    // The sprint energy and its cap; the hands drain and refill the energy themselves.
    virtual float& sprint_energy() = 0;
    virtual float sprint_energy_cap() const = 0;
    // Cleared by every gun that fires.
    virtual bool& ammo_full_flag() = 0;
};

}  // namespace fps
