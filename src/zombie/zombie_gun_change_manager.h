#pragma once
// The zombie mode's weapon category page. The player carries six weapon categories (the
// equipped primary gun, the equipped secondary gun, the shotgun, the grenade launcher, the hand
// grenade and the crossbow), of which one is in hand. The page shows what ammunition each
// category has left and the extra lives; a pick hides the hands in use ("Hide" on their
// animator), closes the page, and 1.5 s of game time later switches every category off and the
// picked one's hands, crosshair and category image on (`SelectedGunActiveDelay`). Switching the
// hands on runs the weapon's own enable steps.
//
// The shotgun, the grenade launcher and the crossbow are reached through their objects: the
// first component there that registers `CurrentBulletsInMagazine` and `AllBulletsRemain` (and
// `CanReload`, `CanAim`) is the weapon, so a category's weapon is scene data; a category whose
// object carries none only shows no counts and is not reloaded.
//
// A pick sets `CanReload` on the firearms, the shotgun and the launcher, except on a weapon whose
// spare pool is empty: its own enable steps set it again when its hands come on.

#include "platform/core/core.h"

#include <string>

namespace fps {

class Animator;
class Text;

class ZombieGunChangeManager : public Component {
public:
    static constexpr float kSwitchDelay = 1.5f;
    static constexpr float kAimBackDelay = 1.6f;

    // ---- configuration ------------------------------------------------------------------------
    Ref<GameObject> GunChangeCanvas;
    Ref<GameObject> Rifle1Image, Rifle3Image, SniperRifleImage, Pistol1Image, Pistol2Image, SMGImage;
    Ref<Text> RiflesText, PistolsText, ShotgunText, GrenadeLauncherText, GrenadeText, CrossbowText;
    Ref<Text> ExtraLifeRemainText;
    Ref<GameObject> EndLoseManagerObj;
    Ref<GameObject> Rifle1Controller, Rifle3Controller, SniperRifleController, Pistol1Controller,
        Pistol2Controller, SMGController;
    Ref<GameObject> ShotGunController;
    Ref<GameObject> GrenadeLauncherController;
    Ref<GameObject> GrenadeController;
    Ref<GameObject> CrossbowController;
    Ref<GameObject> RiflesAndSniper, PistolsAndSMG, ShotGun, GrenadeLauncher, Grenade, Crossbow;
    Ref<GameObject> MainCrosshair, ShotgunCrosshair, GrenadeLauncherCrosshair, GrenadeCrosshair,
        CrossbowCrosshair;
    Ref<GameObject> RiflesAndSniperPageImage, PistolsAndSMGPageImage, ShotgunImage, GrenadeLauncherImage,
        GrenadeImage, CrossbowImage;
    Ref<GameObject> AimButton;
    Ref<GameObject> GunUpgradeManagerObj;

    // ---- state --------------------------------------------------------------------------------
    std::string SelectedGun;

    void start() override;

    void GunChangePageOpen();
    void GunChangePageClose();
    void RemainedBulletsNumber();
    void RiflesAndSniperSelect();
    void PistolsAndSMGSelect();
    void ShotgunSelect();
    void GrenadeLauncherSelect();
    void GrenadeSelect();
    void CrossbowSelect();
    void GunChangeHide();
    void DeactiveAllGuns();
    Routine SelectedGunActiveDelay();
    Routine Wait3();

    static void reflect(TypeBuilder<ZombieGunChangeManager>& t);

private:
    void pick(const char* key);
    void set_active(Ref<GameObject>& ref, const char* field, bool active);
    void hide_animator(Animator* anim);
    void set_can_aim(bool value);
};

}  // namespace fps
