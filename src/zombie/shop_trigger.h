#pragma once
// The zombie run's shop kiosk. Walking into its trigger opens the shop page with the game time
// stopped and paints the state of four items; the page's close button resumes play. The shop's
// purchases and the special offers' grants (ZombieShopManager) keep the texts up to date while
// the page is open.

#include "platform/core/core.h"

namespace fps {

class Button;
class Collider;
class EndLoseMenu;
class Text;

class ShopTrigger : public Component {
public:
    Ref<GameObject> MainUI;
    Ref<GameObject> ShopUI;
    Ref<Button> AmmoBuyButton;
    Ref<Button> ShieldBuyButton;
    Ref<EndLoseMenu> EndLoseHealthManager;  // looked up by tag when the kiosk opens
    Ref<Text> AmmoText;                     // ":Full" or ":"
    Ref<Text> ExtraLifeText;                // ":" and the extra lives
    Ref<Text> ShieldText;                   // ":Full" or ":"
    Ref<Text> GrenadeText;                  // ":" and the hand grenades
    Ref<GameObject> GrenadePlayer;          // the grenade hands whose count GrenadeText shows

    void on_trigger_enter(Collider& other) override;
    void CloseShopButton();

    // ":" followed by the grenade hands' count, or ":" alone without them.
    void show_grenade_count();

    static void reflect(TypeBuilder<ShopTrigger>& t);
};

}  // namespace fps
