// The weapon category page in the weapons arena: the loadout images and the page's counts, the
// pick that hides the hands in use at once and switches 1.5 s of game time later (the last pick
// wins, time standing still holds the switch), the aim button per category, and the reload
// permission a pick gives back.

#include "zombie/weapons_arena.h"

#include "combat/fps_character_controller.h"
#include "platform/animation/animator.h"
#include "platform/ui/ui.h"
#include "zombie/player_grenade_controller.h"
#include "zombie/shotgun_controller.h"
#include "zombie/zombie_gun_hands.h"

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

namespace fps::test {
namespace {

// Drives the weapon category page through its public picks and reads the outcome back from the
// scene: which hands, crosshairs and images are active, what the texts say and which reload
// permissions the guns hold. Each test loads the arena, sets up the ammunition or game time it
// needs, makes a pick and then advances past the delay, stopping just before and just after it
// where the moment matters. The small helpers turn a gun or text name into its scene path, so the
// tests depend on those object names. A pick acts in two stages, some effects at the call and the
// rest after the delay, and checks placed before any advance cover the first stage.
class ZombieGunChangeManagerTest : public WeaponsArenaTest {
protected:
    // Any name outside the three listed here resolves to the pistol page, so "SMG" gives the
    // camera path plus "/PistolsAndSMGsPage/SMG". A new primary gun has to be added to the test
    // for `primary`, or its lookup goes to the wrong group.
    static std::string gun_path(const char* gun) {
        const std::string g(gun);
        const bool primary = g == "Rifle1" || g == "Rifle3" || g == "SniperRifle";
        return std::string(kCamera) + (primary ? "/RiflesAndSnipersPage/" : "/PistolsAndSMGsPage/") + g;
    }
    FPSCharacterController* gun(const char* name) const {
        return object(gun_path(name))->get_component<FPSCharacterController>();
    }
    std::string text(const char* name) const {
        return object(std::string("CategoryPage/GunChangeCanvas/") + name)->get_component<Text>()->text;
    }
    void check_loadout(std::initializer_list<const char*> keys, std::vector<std::string> images,
                       const char* rifle, const char* pistol);
    static constexpr const char* kPrimary = "PlayerRig/Player/RecoilParent/Main Camera/RiflesAndSnipersPage";
    static constexpr const char* kSecondary = "PlayerRig/Player/RecoilParent/Main Camera/PistolsAndSMGsPage";
    const std::string primary = kPrimary;
};

// With the loadout `keys` stored, the scene start shows exactly `images`, and the page's gun
// texts show the counts of `rifle` and `pistol` (the later "On" key of each group).
void ZombieGunChangeManagerTest::check_loadout(std::initializer_list<const char*> keys,
                                               std::vector<std::string> images, const char* rifle,
                                               const char* pistol) {
    // The keys have to be stored before the scene starts, because the images are checked straight
    // after the load, without opening the page.
    load_arena(keys);
    for (const char* image :
         {"Rifle1Image", "Rifle3Image", "SniperRifleImage", "Pistol1Image", "Pistol2Image", "SMGImage"}) {
        const bool shown = std::find(images.begin(), images.end(), image) != images.end();
        EXPECT_EQ(object(std::string("CategoryPage/GunChangeCanvas/") + image)->active_self(), shown)
            << image;
    }
    // Each gun gets counts of its own, so a text shows which gun it was read from: Rifle1 holds
    // 3/30, Rifle3 4/40, SniperRifle 5/50, Pistol1 6/60, Pistol2 7/70 and SMG 8/80. The increment
    // sits in the second assignment, so both fields of one gun use the same n.
    int n = 3;
    for (const char* g : {"Rifle1", "Rifle3", "SniperRifle", "Pistol1", "Pistol2", "SMG"}) {
        gun(g)->CurrentBulletsInMagazine = n;
        gun(g)->AllBulletsRemain = 10 * n++;
    }
    object("ZombieHands/Grenade")->get_component<PlayerGrenadeController>()->RemainGrenadesNumber = 4;
    vitals->FirstAidNumber = 2;
    page->GunChangePageOpen();
    EXPECT_TRUE(active("CategoryPage/GunChangeCanvas"));
    // Builds the expected text from the gun's present fields at each call, so it follows later
    // changes to the gun while the page's text does not.
    auto counts = [&](const char* g) {
        return std::to_string(gun(g)->CurrentBulletsInMagazine) + "/" +
               std::to_string(gun(g)->AllBulletsRemain);
    };
    EXPECT_EQ(text("RiflesText"), counts(rifle));
    EXPECT_EQ(text("PistolsText"), counts(pistol));
    EXPECT_EQ(text("GrenadeText"), "4");
    EXPECT_EQ(text("ExtraLifeRemainText"), "2");
    // The texts are filled when the page opens, not while it stays open.
    gun(rifle)->AllBulletsRemain = 0;
    step();
    // With Rifle3, for example, the lambda now gives "4/0" while the text still reads "4/40". The
    // step in between gives the page a frame in which it could have refreshed.
    EXPECT_NE(text("RiflesText"), counts(rifle));
}

TEST_F(ZombieGunChangeManagerTest, OneGunPerGroupShowsItsImageAndItsCounts) {
    check_loadout({"Rifle3Equip", "SMGEquip"}, {"Rifle3Image", "SMGImage"}, "Rifle3", "SMG");
}

TEST_F(ZombieGunChangeManagerTest, TwoPrimaryKeysShowBothImagesAndTheLaterGunsCounts) {
    check_loadout({"Rifle1Equip", "Rifle3Equip", "Pistol2Equip"},
                  {"Rifle1Image", "Rifle3Image", "Pistol2Image"}, "Rifle3", "Pistol2");
}

// The rows run as one chain in a single scene: every pick starts from the hands the row before
// left up, and the last row leads back to the primary page. Reordering them changes which switches
// are covered.
TEST_F(ZombieGunChangeManagerTest, EachPickSwitchesToItsHandsCrosshairAndImageAfterOneAndAHalfSeconds) {
    load_arena();
    struct Case {
        const char* pick;  // the page button's method
        const char* hands;
        const char* crosshair;
        const char* image;
        bool aim_button;
    };
    static const Case cases[] = {
        {"GrenadeSelect", "ZombieHands/Grenade", "GrenadeCrosshair", "GrenadeImage", false},
        {"ShotgunSelect", "ZombieHands/ShotGun", "ShotgunCrosshair", "ShotgunImage", true},
        {"PistolsAndSMGSelect", kSecondary, "MainCrosshair", "PistolsAndSMGPageImage", true},
        {"CrossbowSelect", "ZombieHands/Crossbow", "CrossbowCrosshair", "CrossbowImage", true},
        {"GrenadeLauncherSelect", "ZombieHands/GrenadeLauncher", "GrenadeLauncherCrosshair",
         "GrenadeLauncherImage", true},
        {"RiflesAndSniperSelect", kPrimary, "MainCrosshair", "RiflesAndSniperPageImage", true},
    };
    std::string in_hand = primary;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hands);
        page->GunChangePageOpen();
        // The method is called by its name, as a string, so a renamed pick method would show up
        // here at run time and not when compiling.
        send_message(&page->game_object(), c.pick);
        EXPECT_FALSE(active("CategoryPage/GunChangeCanvas")) << "the pick closes the page";
        // 1.4 s is just short of the delay, and the 0.15 s that follow bring the total to 1.55 s,
        // just past it. The two checks together pin the switch to that gap.
        advance(1.4);
        EXPECT_TRUE(active(in_hand)) << "the hands in use stay up while they hide";
        advance(0.15);
        EXPECT_TRUE(active(c.hands));
        // Hands picked again while in use stay active, so the check for the old hands applies only
        // when the pick changes them.
        if (in_hand != c.hands) {
            EXPECT_FALSE(active(in_hand));
        }
        EXPECT_TRUE(active(std::string("CategoryPage/Crosshairs/") + c.crosshair));
        EXPECT_TRUE(active(std::string("CategoryPage/CategoryImages/") + c.image));
        // Counting the active children catches a crosshair or image left on from the previous
        // pick, which checking the expected one alone would miss.
        int crosshairs = 0, images = 0;
        for (GameObject* o : object("CategoryPage/Crosshairs")->children()) crosshairs += o->active_self();
        for (GameObject* o : object("CategoryPage/CategoryImages")->children()) images += o->active_self();
        EXPECT_EQ(crosshairs, 1);
        EXPECT_EQ(images, 1);
        EXPECT_EQ(active("PlayerRig/HUD/Controls/AimButton"), c.aim_button);
        in_hand = c.hands;
    }
}

TEST_F(ZombieGunChangeManagerTest, APickHidesTheGunInUseAtOnce) {
    load_arena();
    Animator* rifle = gun("Rifle1")->Anim.get();
    ASSERT_FALSE(rifle->get_bool("Hide"));
    // There is no step between the pick and the checks, so the hide flag and the selected name
    // have to be set inside the call itself.
    page->ShotgunSelect();
    EXPECT_TRUE(rifle->get_bool("Hide"));
    EXPECT_EQ(page->SelectedGun, "Shotgun");
}

TEST_F(ZombieGunChangeManagerTest, TheLastOfTwoQuickPicksWinsBothTimes) {
    load_arena();
    page->CrossbowSelect();
    advance(0.8);
    page->GrenadeLauncherSelect();
    // 0.8 + 0.75 = 1.55 s after the first pick, and only 0.75 s after the second. The launcher is
    // already up here, so the first delay ends with the newest choice and not with the one that
    // started it.
    advance(0.75);  // the first pick's step ends
    EXPECT_TRUE(active("ZombieHands/GrenadeLauncher"));
    EXPECT_FALSE(active("ZombieHands/Crossbow"));
    // Now 1.55 s after the second pick: its own delay has ended too and must leave the launcher in
    // place.
    advance(0.8);  // and the second's
    EXPECT_TRUE(active("ZombieHands/GrenadeLauncher"));
    EXPECT_FALSE(active("ZombieHands/Crossbow"));
}

TEST_F(ZombieGunChangeManagerTest, WhileTimeStandsStillThePickOnlyHidesAndClosesThePage) {
    load_arena();
    page->GunChangePageOpen();
    Time::set_time_scale(0);
    page->GrenadeSelect();
    EXPECT_TRUE(gun("Rifle1")->Anim->get_bool("Hide"));
    EXPECT_FALSE(active("CategoryPage/GunChangeCanvas"));
    // These 3 s of frames are twice the delay, but with a time scale of 0 they add no game time to
    // it.
    advance(3);
    EXPECT_TRUE(active(primary));
    EXPECT_FALSE(active("ZombieHands/Grenade"));
    Time::set_time_scale(1);
    // 1.6 s covers the full delay counted from the moment time runs again.
    advance(1.6);
    EXPECT_FALSE(active(primary));
    EXPECT_TRUE(active("ZombieHands/Grenade"));
}

TEST_F(ZombieGunChangeManagerTest, APickGivesTheReloadBackOnlyWhereSpareAmmunitionIsLeft) {
    load_arena();
    FPSCharacterController* dry = gun("Rifle1");
    FPSCharacterController* stocked = gun("Pistol1");
    // One gun sits in the group in use and the other in the group that is switched off, so the
    // pick has to reach guns in both. Both start without the permission, which makes any change
    // the pick's doing.
    dry->AllBulletsRemain = 0;
    dry->CanReload = false;
    stocked->AllBulletsRemain = 12;
    stocked->CanReload = false;
    page->PistolsAndSMGSelect();
    EXPECT_FALSE(dry->CanReload);
    EXPECT_TRUE(stocked->CanReload);
}

TEST_F(ZombieGunChangeManagerTest, TheModesOwnWeaponsAreReadByTheirFieldsWhateverTheirClass) {
    load_arena();
    // The shotgun, the launcher and the crossbow are not firearms: the page reads their
    // magazine and spare pool by the registered fields.
    auto weapon = [&](const char* holder, int magazine, int spare) {
        auto* w = object(std::string("ZombieHands/") + holder)->get_component<ZombieGunHands>();
        // A fatal assertion cannot be used in a lambda that returns a value, so a missing
        // component is reported here, null is returned, and the ASSERT_TRUE after the three calls
        // ends the test.
        EXPECT_NE(w, nullptr) << holder;
        if (!w) return w;
        w->CurrentBulletsInMagazine = magazine;
        w->AllBulletsRemain = spare;
        w->CanReload = false;
        return w;
    };
    ZombieGunHands* shotgun = weapon("ShotGun", 7, 21);
    // The three rows separate the reasons for a refusal: the shotgun has spare shells, the
    // launcher has none, and the crossbow has 9 spare but is still left out by the pick.
    ZombieGunHands* launcher = weapon("GrenadeLauncher", 0, 0);
    ZombieGunHands* crossbow = weapon("Crossbow", 1, 9);
    ASSERT_TRUE(shotgun && launcher && crossbow);
    page->GunChangePageOpen();
    EXPECT_EQ(text("ShotgunText"), "7/21");
    EXPECT_EQ(text("GrenadeLauncherText"), "0/0");
    EXPECT_EQ(text("CrossbowText"), "1/9");
    page->GrenadeSelect();
    EXPECT_TRUE(shotgun->CanReload);
    EXPECT_FALSE(launcher->CanReload) << "an empty spare pool";
    EXPECT_FALSE(crossbow->CanReload) << "the pick leaves the crossbow alone";
}

TEST_F(ZombieGunChangeManagerTest, AShotgunPickBringsUpTheRealShotgunAfterOneAndAHalfSeconds) {
    load_arena();
    auto* shotgun = object("ZombieHands/ShotGun")->get_component<ShotgunController>();
    ASSERT_NE(shotgun, nullptr);
    const int loaded = shotgun->CurrentBulletsInMagazine;
    // The last check expects one shell fewer than this count, which only makes sense if the
    // shotgun starts loaded.
    ASSERT_GT(loaded, 0);
    page->ShotgunSelect();
    advance(1.4);
    EXPECT_FALSE(shotgun->is_active_and_enabled()) << "the rifle is still hiding";
    EXPECT_TRUE(active(primary));
    advance(0.15);
    ASSERT_TRUE(shotgun->is_active_and_enabled());
    EXPECT_FALSE(active(primary));
    EXPECT_TRUE(shotgun->CanShoot) << "the shotgun's own enable steps ran";
    EXPECT_EQ(object("PlayerRig/HUD/BulletsText")->get_component<Text>()->text,
              std::to_string(loaded) + "/" + std::to_string(shotgun->AllBulletsRemain));
    // The button is held for exactly one frame, enough for a single shot.
    input.press_mouse_button(0);
    step();
    input.release_mouse_button(0);
    EXPECT_EQ(shotgun->CurrentBulletsInMagazine, loaded - 1) << "the shotgun in hand fires";
}

TEST_F(ZombieGunChangeManagerTest, PickingTheCategoryInUseRunsItsEnableStepsAgain) {
    load_arena();
    FPSCharacterController* rifle = gun("Rifle1");
    rifle->CurrentBulletsInMagazine = 0;
    rifle->AllBulletsRemain = 60;
    page->RiflesAndSniperSelect();
    advance(1.6);
    EXPECT_TRUE(active(primary));
    // With 60 bullets spare the pick itself gives the permission back, so false here means a
    // reload began after it, when the rifle was brought up again.
    EXPECT_FALSE(rifle->CanReload) << "an empty magazine with spare bullets reloads when the gun comes up";
    advance(rifle->ReloadDelayTime + 0.1);
    EXPECT_EQ(rifle->CurrentBulletsInMagazine, rifle->MaxBulletsInMagazine);
}

TEST_F(ZombieGunChangeManagerTest, APickWhileNoHandsAreShownStillSwitchesThePickedOnesOn) {
    load_arena();
    // With the hands in use inactive there is nothing to hide, yet the page must still close and
    // the delayed switch must still run. The delay therefore may not depend on the old hands being
    // active.
    object(primary)->set_active(false);  // as while an extra life is used
    page->GunChangePageOpen();
    page->GrenadeSelect();
    EXPECT_FALSE(active("CategoryPage/GunChangeCanvas"));
    advance(1.6);
    EXPECT_TRUE(active("ZombieHands/Grenade"));
}

}  // namespace
}  // namespace fps::test
