#pragma once
// Implemented by the zombie mode's in-run shop: the player vitals refill the shield outside the
// shop (a revive on the resume-chance page) and tell the shop, so that it stops selling it.

namespace fps {

class ZombieShopShield {
public:
    virtual ~ZombieShopShield() = default;
    // Shows the shield item as sold out: the shop's shield buy button not interactable and the
    // kiosk's shield text ":Full". Called on the game thread, right after the shield was filled.
    virtual void mark_shield_full() = 0;
};

}  // namespace fps
