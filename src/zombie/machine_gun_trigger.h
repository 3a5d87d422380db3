#pragma once
// The trigger zone of the zombie mode's mounted machine-gun post. A player walking in is offered
// the post: the buy button until it has been bought (once per run, for 3000 of the run money),
// the take button after. Manning the post switches the player on foot and its controls off and
// the post's gun and HUD on, and the mini-map follows the post; leaving brings the player back.

#include "platform/core/core.h"
#include "progress/mounted_gun.h"

namespace fps {

class RadarMap;

class MachineGunTrigger : public Component, public MountedGunTrigger {
public:
    static constexpr float kPrice = 3000;

    // ---- configuration ------------------------------------------------------------------------
    Ref<GameObject> Player;
    Ref<GameObject> MachineGun;
    Ref<GameObject> MachineGunTakeButton;
    Ref<GameObject> MachineGunExitButton;
    Ref<GameObject> PlayerHUD;
    Ref<GameObject> MachineGunHUD;
    Ref<GameObject> ReloadButton;
    Ref<GameObject> ChangeGunButton;
    Ref<GameObject> CrouchButton;
    Ref<GameObject> AimButton;
    Ref<GameObject> JoystickButton;
    Ref<GameObject> PlayerGunsSprites;
    Ref<GameObject> MachineGunSprite;
    Ref<RadarMap> Minimap;
    Ref<GameObject> MachineGunMiniMapTransform;
    Ref<GameObject> MachineGunObjectParent;
    Ref<GameObject> MachineGunObjectChild;
    Ref<GameObject> MachinegunBuyButton;
    Ref<GameObject> MachinegunBuyPage;
    Ref<GameObject> MachinegunBuyNotEnoughMoneyText;

    // ---- state --------------------------------------------------------------------------------
    bool MachinegunHasBeenBought = false;

    void on_trigger_enter(Collider& other) override;
    void on_trigger_exit(Collider& other) override;

    void MachinegunBuy();
    void MachinegunBuyAccept();
    void MachinegunBuyCancel();
    void MachineGunTake();
    void ExitMachineGun() override;

    GameObject* machine_gun_take_button() override { return MachineGunTakeButton.get(); }

    static void reflect(TypeBuilder<MachineGunTrigger>& t);

private:
    void show(Ref<GameObject>& ref, const char* field, bool shown);
    void follow_on_minimap(GameObject* target);
};

}  // namespace fps
