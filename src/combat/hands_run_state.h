#pragma once
// Implemented by the run director of a mode that rations sprinting and tracks whether the
// ammunition is full (the zombie mode). The weapon hands find it on the object tagged
// "SceneManager" every frame; without one they sprint freely and leave the ammunition alone.
//
// The hands decide when energy goes and comes back and how much per frame (their sprint and
// rest rates times the frame time), and when the energy is brought back within its bounds; the
// director keeps the energy, its cap and the ammunition state.

namespace fps {

class HandsRunState {
public:
    virtual ~HandsRunState() = default;
    // The sprint energy and its cap, as they stand.
    virtual float sprint_energy() const = 0;
    virtual float sprint_energy_cap() const = 0;
    // A frame of sprinting costs `amount`; the energy may go below 0 until the next clamp.
    virtual void drain_sprint(float amount) = 0;
    // A frame of rest gives back `amount`; the energy may pass the cap until the next clamp.
    virtual void refill_sprint(float amount) = 0;
    // The energy is brought back within 0..cap: first down to the cap, then up to 0.
    virtual void clamp_sprint_energy() = 0;
    // A gun fired a round: the ammunition is no longer full.
    virtual void shot_fired() = 0;
};

}  // namespace fps
