#pragma once
// Implemented by the main menu, which owns the social-follow button: the rewarded coin ad offers
// the follow button after paying out. The ad manager decides when; the menu shows its button.

namespace fps {

class FollowButtonHost {
public:
    virtual ~FollowButtonHost() = default;
    // Shows the menu's follow button (on the game thread). The caller has already checked that
    // the player has not followed yet.
    virtual void show_follow_button() = 0;
};

}  // namespace fps
