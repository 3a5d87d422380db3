#pragma once
// Implemented by the zombie wave director: the countdown after which the shop's next special
// offer can be claimed. The ad flow starts it after a claim; the director counts it down and
// unlocks the shown offer at its end.

namespace fps {

class ZombieOfferClock {
public:
    virtual ~ZombieOfferClock() = default;
    // Adds `seconds` to the time left until the next claim and shows the countdown text.
    virtual void start_offer_countdown(float seconds) = 0;
};

}  // namespace fps
