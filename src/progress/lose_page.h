#pragma once
// Implemented by a level's player-vitals component that opens a lose page (the story levels'
// EndLoseMenu, level two's tank vitals), so that the win sequence can hold back while the player
// is down.

namespace fps {

class LosePage {
public:
    virtual ~LosePage() = default;
    // True while the lose page is on screen: the player is down and no revive has closed it yet.
    virtual bool lose_page_up() const = 0;
};

}  // namespace fps
