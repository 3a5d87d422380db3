#pragma once
// The scene's loadout manager (on the object tagged "GunUpgradeManager").
//
// At its scene start it switches on the sights and silencers fitted in the stored attachment
// keys (a silencer also sets `SilencerOn` on its weapon's gun), then the equipped primary and
// secondary weapons with their HUD icons; all keys read "On"/"Off" and absent keys never read
// "On". During play U swaps between the primary and the secondary page (the outgoing weapon
// hides, and one second later the pages switch), and the aim button moves each equipped weapon
// to the aiming position of its fitted sight, or opens the sniper rifle's scope 0.1 seconds
// later. `AimOut` returns to the unaimed view; every gun calls it when it is enabled.

#include "platform/core/core.h"
#include "progress/aim_permission.h"

#include <string>
#include <vector>

namespace fps {

class Camera;
class FPSCharacterController;

class GunUpgradeManager : public Component, public AimPermission {
public:
    static constexpr float kWeaponChangeTime = 1;
    static constexpr float kScopeDelay = 0.1f;

    // ---- weapons, pages and icons ---------------------------------------------------------------
    Ref<GameObject> Rifle1;
    Ref<GameObject> Rifle3;
    Ref<GameObject> SniperRifle1;
    Ref<GameObject> Pistol1;
    Ref<GameObject> Pistol2;
    Ref<GameObject> SMG1;
    Ref<GameObject> RiflesAndSnipersPage;
    Ref<GameObject> PistolsAndSMGsPage;
    Ref<GameObject> RiflesAndSniperSpritesPage;
    Ref<GameObject> PistolsAndSMGSpritesPage;
    Ref<GameObject> Rifle1Sprite;
    Ref<GameObject> Rifle3Sprite;
    Ref<GameObject> SniperRifleSprite;
    Ref<GameObject> Pistol1Sprite;
    Ref<GameObject> Pistol2Sprite;
    Ref<GameObject> SMGSprite;

    // ---- attachments ------------------------------------------------------------------------------
    Ref<GameObject> Rifle1DefaultSightObj;
    Ref<GameObject> Rifle1Sight1Obj, Rifle1Sight2Obj, Rifle1Sight3Obj, Rifle1Sight4Obj, Rifle1Sight5Obj,
        Rifle1Sight6Obj;
    Ref<GameObject> Rifle1Silencer1Obj, Rifle1Silencer2Obj, Rifle1Silencer3Obj;
    Ref<GameObject> Rifle3DefaultSightObj;
    Ref<GameObject> Rifle3Sight1Obj, Rifle3Sight2Obj, Rifle3Sight3Obj, Rifle3Sight4Obj, Rifle3Sight5Obj,
        Rifle3Sight6Obj;
    Ref<GameObject> Rifle3Silencer1Obj, Rifle3Silencer2Obj, Rifle3Silencer3Obj;
    Ref<GameObject> SniperRifleSight1Obj, SniperRifleSight2Obj, SniperRifleSight3Obj;
    Ref<GameObject> SniperRifleSilencer1Obj, SniperRifleSilencer2Obj, SniperRifleSilencer3Obj;
    Ref<GameObject> SMGSight1Obj, SMGSight2Obj, SMGSight3Obj;
    Ref<GameObject> SMGSilencer1Obj, SMGSilencer2Obj;
    Ref<GameObject> Pistol1Sight1Obj, Pistol1Sight2Obj;
    Ref<GameObject> Pistol1Silencer1Obj, Pistol1Silencer2Obj, Pistol1Silencer3Obj;

    // ---- the aimed view -----------------------------------------------------------------------------
    Ref<GameObject> SniperRifleSight1Image, SniperRifleSight2Image, SniperRifleSight3Image;
    Ref<GameObject> MainPostPro;
    Ref<GameObject> SniperScope1PostPro, SniperScope2PostPro, SniperScope3PostPro;
    Ref<GameObject> RawImagesPage;
    Ref<Camera> PlayerCamera;
    Ref<GameObject> ZombieLevelMachineGun;

    // ---- state ------------------------------------------------------------------------------------------
    bool GunChange = false;
    bool AimPositionChange = false;
    bool CanAim = true;

    void start() override;
    void update() override;

    // Back to the unaimed view: HUD images shown, scopes closed, the hands drawn again and every
    // equipped weapon at its unaimed position.
    void AimOut();

    void set_can_aim(bool can_aim) override { CanAim = can_aim; }

    static void reflect(TypeBuilder<GunUpgradeManager>& t);

private:
    void change_weapon();
    void toggle_aim();
    void unaimed_view();
    void set_culls_hands(bool drawn);
    std::vector<FPSCharacterController*> guns() const;
    Routine allow_aim_after_change();
    Routine switch_pages(bool to_secondary);
    Routine open_scope(int scope);

    bool warned_no_hands_layer_ = false;
};

}  // namespace fps
