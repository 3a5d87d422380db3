#pragma once
// Implemented by the level component that holds the player's tank health: the continue after a
// watched rewarded ad brings the tank back. The ad manager decides when; the tank level knows
// what coming back means (pages, post-processing, health, time).

namespace fps {

class TankResumable {
public:
    virtual ~TankResumable() = default;
    // Called once per paid continue, on the game thread, while the lose page is up. Closes the
    // lose page, gives the tank health back and lets time run again. Spends no heart.
    virtual void resume_after_reward_ad() = 0;
};

}  // namespace fps
