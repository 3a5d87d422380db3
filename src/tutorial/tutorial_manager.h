#pragma once
// The tutorial's director (scene 10). It teaches the controls in a fixed order: text panels the
// player closes one by one, a walk to the marker, picking up a pistol and a rifle, two groups of
// bottles, a weapon switch, the grenade launcher and the car, and a last run of texts that ends
// in the main menu. The chain is a set of timed steps (scaled time) started by the text page's
// close button or by gameplay triggers polled every frame; the props of the scene write the
// trigger fields (BrokeBottlesNumber, CarExplodeTrue, and the walk marker's page changes).
//
// Every frame, in this order: the aim control (secondary button), the weapon swap (U), the
// gun-change button's lock, the pick-up ray, the both-guns trigger, the bottle triggers, the car
// trigger, the car's outline in the launcher phase, the distance leash and its warning text.
//
// The bottle triggers act only at exactly 4 and exactly 8 broken bottles, each once. The first
// swap to the rifle only counts as the switch lesson once that lesson has been asked for, and the
// director sets the time scale to 1 when it starts, as a level's clock does, so a tutorial
// entered from a paused scene still runs its timed steps.

#include "platform/core/core.h"
#include "platform/data/asset.h"

namespace fps {

class PostProcessProfile;

class TutorialManager : public Component {
public:
    static constexpr float kPickRayLength = 50;
    static constexpr float kLeashDistance = 100;
    static constexpr float kWarningDistance = 85;
    static constexpr float kDistanceCheckPeriod = 2;

    int BrokeBottlesNumber = 0;
    bool CanSendRay = false;
    bool RayOnPistol = false;
    bool RayOnRifle = false;
    bool RayOnGrenadeLauncher = false;
    Ref<GameObject> Pistol, Rifle, GrenadeLuncher;  // the pick-ups
    Ref<GameObject> PickButton;
    Ref<GameObject> GunChangeButton, AimButton, ReloadButton, CrouchButton, ShootButton, FogVisionButton;
    Ref<GameObject> HealthBarPage;
    Ref<GameObject> Joystick;
    Ref<GameObject> RiflesPage, PistolsPage;
    Ref<GameObject> PistolCharacter, RifleCharacter, GrenadeLauncherCharacter;
    Ref<GameObject> RiflesAndSniperSpritesPage, PistolsAndSMGSpritesPage;
    Ref<GameObject> Rifle1Sprite, Pistol1Sprite, GrenadeLauncherSprite;
    Ref<GameObject> PointCrosshair, GunsCrosshair, GrenadeLuncherCrosshair;
    Ref<GameObject> BottlesGroup1, BottlesGroup2;
    Ref<GameObject> TextsPage;
    Ref<GameObject> Text1, Text2, Text3, Text4, Text5, Text6;
    Ref<GameObject> Text10, Text11, Text12, Text13, Text14, Text15, Text16, Text17, Text18, Text19, Text20,
        Text21, Text22, Text23, Text24;
    Ref<GameObject> TutorialArrowImage11, TutorialArrowImage13, TutorialArrowImageMiniMap,
        TutorialArrowJoystick;
    Ref<GameObject> GunPickUpAudioSource;
    bool DoForOnce = true;   // both guns picked
    bool DoForOnce2 = true;  // 4 bottles
    bool DoForOnce3 = true;  // first swap to the rifle
    bool DoForOnce4 = true;  // 8 bottles
    bool DoForOnce5 = true;  // car exploded
    bool Aim = false;
    bool CanAim = true;
    bool GunChange = false;  // true: the rifle is the chosen gun
    bool CanActiveGunChangeButton = false;
    bool GrenadeLauncherRayCheck = false;
    bool CarExplodeTrue = false;
    Ref<GameObject> PauseMenuManager;
    Ref<GameObject> PostProObj;
    AssetRef<PostProcessProfile> MainPostPro, FogPostPro;
    bool FogVision = false;
    Ref<GameObject> Car;
    float DisP = 0;
    Ref<GameObject> Player, Cylinder;
    Ref<GameObject> DistanceWarningText;

    void start() override;
    void update() override;

    // ---- buttons --------------------------------------------------------------------------------
    void TextsPageCloseButton();
    void PickGuns();
    void FogVisionTutorial();
    void AimOut();

    // ---- timed steps: each shows the text page and its panels after its wait ----------------------
    Routine Wait1();
    Routine Wait2();
    Routine Wait3();
    Routine Wait4();
    Routine Wait5();
    Routine Wait6();
    Routine Wait7();
    Routine Wait8();
    Routine Wait9();
    Routine Wait10();
    Routine Wait11();
    Routine Wait12();
    Routine Wait13();
    Routine Wait14();
    Routine Wait16();
    Routine Wait17();
    Routine Wait18();
    Routine Wait20();
    Routine GrenadeLauncherActiveDelay();
    Routine ChangeGunDelay1();
    Routine ChangeGunDelay2();
    Routine DistanceCheck();

    static void reflect(TypeBuilder<TutorialManager>& t);

private:
    struct StepRow;
    Routine run_step(const StepRow* row);
    void reveal(const StepRow& row);
    void aim_control();
    void weapon_swap();
    void pick_up_ray();
    void gameplay_triggers();
    void measure_distance();
    void set_bottle_outlines(bool on);
    void set_on(const Ref<GameObject>& ref, const char* field, bool on);
    void set_hide(const Ref<GameObject>& hands, const char* field);
    void play_pick_up_sound();
};

}  // namespace fps
