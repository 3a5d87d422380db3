// The in-level loadout: which guns and attachments the stored keys switch on, the aim
// positions, the sniper scope, the weapon change on U and AimOut.

#include "combat/rig_range.h"

#include "combat/saved_keys.h"
#include "platform/animation/animator.h"
#include "platform/render/camera.h"
#include "platform/ui/input.h"

namespace fps::test {
namespace {

// Drives the loadout manager on a loaded player rig: a test passes equip keys to load_rig_range,
// sends clicks or key taps, and reads back active flags, positions and gun fields. Tests that load
// several rigs in a loop empty the key store before a load, and destroy the rig and World after
// the checks, so no case inherits from the one before. The scope and the page change are looked at
// both before and after their delay. The path prefixes end in a slash, which is cut off where the
// page or the camera itself is wanted.
const char* const kCam = "Player/RecoilParent/Main Camera/";
const std::string kPrimary = std::string(kCam) + "RiflesAndSnipersPage/";
const std::string kSecondary = std::string(kCam) + "PistolsAndSMGsPage/";

// Both input helpers run one frame after the input, so the checks that follow see the manager's
// reaction, and a timed wait after them starts one frame in.
class LoadoutTest : public RigRangeTest {
protected:
    bool on(const std::string& path) const {
        GameObject* o = rig(path);
        // A path that does not exist fails the test here. Without this, a misspelt path in a
        // "hidden" list would read as off and pass unnoticed.
        EXPECT_NE(o, nullptr) << path;
        // Reads the object's own switch, not that of its parents, so a secondary gun can count as
        // on while the primary page is in hand.
        return o && o->active_self();
    }
    Vec3 position(const std::string& path) const { return rig(path)->local_position(); }
    void click_aim() {
        input.click_mouse_button(1);
        step();
    }
    void tap(const char* key) {
        input.tap_key(key);
        step();
    }
    // Looks the camera up by kCam without its slash and asks whether its mask includes the
    // FPSPlayer layer. The scope tests use this to see the weapon vanish while its objects stay
    // active.
    bool draws_hands() const {
        return rig(std::string(kCam).substr(0, std::string(kCam).size() - 1))
            ->get_component<Camera>()
            ->draws_layer(Layers::name_to_layer("FPSPlayer"));
    }
    InputSource input;
};

// The tolerance has to be far below the gaps between sights: Pistol1 aims at y -1.7002 with sight
// 1 and -1.6995 with sight 2, only 0.0007 apart.
void expect_near(Vec3 a, Vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-5f);
    EXPECT_NEAR(a.y, b.y, 1e-5f);
    EXPECT_NEAR(a.z, b.z, 1e-5f);
}

// The hidden lists matter as much as the shown ones: with Rifle1Sight3 stored, both Rifle1Sight1
// and the default sight must stay off.
TEST_F(LoadoutTest, TheStoredKeysSwitchOnTheirGunsIconsAndAttachments) {
    struct Case {
        const char* what;
        std::vector<std::string> keys;
        std::vector<std::string> shown;   // paths that are switched on
        std::vector<std::string> hidden;  // paths that stay off
        const char* silenced;             // gun whose SilencerOn is set, or null
    };
    const Case cases[] = {
        {"rifle 1 with sight 3 and silencer 2, pistol 1",
         {"Rifle1Equip", "Pistol1Equip", "Rifle1Sight3Equip", "Rifle1Silencer2Equip"},
         {kPrimary + "Rifle1", kPrimary + "Rifle1/Rifle1Sight3", kPrimary + "Rifle1/Rifle1Silencer2",
          kSecondary + "Pistol1", "HUD/RiflesAndSniperSpritesPage/Rifle1Sprite",
          "HUD/PistolsAndSMGSpritesPage/Pistol1Sprite"},
         {kPrimary + "Rifle3", kPrimary + "SniperRifle", kPrimary + "Rifle1/Rifle1Sight1",
          kPrimary + "Rifle1/Rifle1DefaultSight", kSecondary + "Pistol2", kSecondary + "SMG"},
         "Rifle1"},
        {"a rifle-2 primary switches no primary on",
         {"Rifle2Equip", "SMGEquip", "SMGSight1Equip"},
         {kSecondary + "SMG", kSecondary + "SMG/SMGSight1", "HUD/PistolsAndSMGSpritesPage/SMGSprite"},
         {kPrimary + "Rifle1", kPrimary + "Rifle3", kPrimary + "SniperRifle",
          "HUD/RiflesAndSniperSpritesPage/Rifle1Sprite"},
         nullptr},
        {"sniper rifle with scope 2 and silencer 1, pistol 2",
         {"SniperRifleEquip", "Pistol2Equip", "SniperRifleSight2Equip", "SniperRifleSilencer1Equip"},
         {kPrimary + "SniperRifle", kPrimary + "SniperRifle/SniperRifleSight2",
          kPrimary + "SniperRifle/SniperRifleSilencer1", kSecondary + "Pistol2"},
         {kPrimary + "Rifle1", kSecondary + "Pistol1"},
         "SniperRifle"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Keys live in a shared store, so one case's equips would otherwise still be on in the
        // next.
        Prefs::store().delete_all();
        load_rig_range(c.keys);
        for (const std::string& p : c.shown) EXPECT_TRUE(on(p)) << p;
        for (const std::string& p : c.hidden) EXPECT_FALSE(on(p)) << p;
        // Goes through all six guns, so a silencer flag set on the wrong gun fails too. With a
        // null name the right-hand side is false for each of them, as in the Rifle2 case.
        for (const char* g : {"Rifle1", "Rifle3", "SniperRifle", "Pistol1", "Pistol2", "SMG"})
            EXPECT_EQ(gun(g)->SilencerOn, c.silenced && std::string(c.silenced) == g) << g;
        EXPECT_TRUE(manager->CanAim);
        EXPECT_FALSE(manager->GunChange);
        // Relies on Rifle1Equip being the first key of any case that stores it; a new case that
        // lists it later would fail here.
        EXPECT_EQ(Prefs::get_string(saved_key::Rifle1Equip) == "On", c.keys.front() == "Rifle1Equip")
            << "the manager writes no key";
        // The frame run after both destroys comes before the next load, so that find_object and
        // rig do not meet the previous case's objects.
        destroy(rig(""));
        destroy(find_object("World"));
        step();
    }
}

// One click aims and the next returns, and the unaimed position is read after the return, not at
// load. Rifle1 with sight 3 goes to y -1.6484, z 0 and comes back to y -1.6466, z -0.06.
TEST_F(LoadoutTest, AimingMovesEachGunToItsFittedSightAndBack) {
    struct Case {
        std::vector<std::string> keys;
        std::string gun;
        Vec3 aimed, unaimed;
    };
    const Case cases[] = {
        {{"Rifle1Equip", "Rifle1Sight3Equip"}, kPrimary + "Rifle1", {0, -1.6484f, 0}, {0, -1.6466f, -0.06f}},
        // Several sight keys on: the last in table order wins.
        {{"Rifle3Equip", "Rifle3DefaultSightEquip", "Rifle3Sight5Equip"},
         kPrimary + "Rifle3",
         {0, -1.6818f, 0},
         {0, -1.68f, -0.04f}},
        {{"SMGEquip", "SMGDefaultSightEquip"}, kSecondary + "SMG", {-0.0007f, -1.665f, 0}, {0, -1.7f, 0}},
        {{"Pistol1Equip", "Pistol1Sight2Equip"}, kSecondary + "Pistol1", {0, -1.6995f, 0}, {0, -1.695f, 0}},
        // Pistol 2 aims the same whatever its stored attachments say.
        {{"Pistol2Equip", "Pistol2Sight1Equip", "Pistol2Silencer1Equip"},
         kSecondary + "Pistol2",
         {0, -1.542f, 0.2f},
         {0, -1.58f, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gun);
        Prefs::store().delete_all();
        load_rig_range(c.keys);
        click_aim();
        EXPECT_TRUE(manager->AimPositionChange);
        EXPECT_FALSE(on("HUD/RawImagesPage")) << "the firing images hide while aiming";
        expect_near(position(c.gun), c.aimed);
        click_aim();
        EXPECT_FALSE(manager->AimPositionChange);
        EXPECT_TRUE(on("HUD/RawImagesPage"));
        expect_near(position(c.gun), c.unaimed);
        destroy(rig(""));
        destroy(find_object("World"));
        step();
    }
}

// Covers opening, closing and a cancelled opening in one rig, so each part starts from the state
// the part before it left: scope shut, main post-processing on, hands drawn.
TEST_F(LoadoutTest, TheSniperScopeOpensAfterATenthAndClosesAtOnce) {
    load_rig_range({"SniperRifleEquip", "Pistol1Equip", "SniperRifleSight2Equip"});
    const Vec3 rest = position(kPrimary + "SniperRifle");
    click_aim();
    EXPECT_FALSE(on("HUD/SniperRifleSight2Image"));
    EXPECT_TRUE(draws_hands());
    // The click's own frame was too early for the scope; 0.12 s more passes the tenth with a small
    // margin.
    advance(0.12);
    EXPECT_TRUE(on("HUD/SniperRifleSight2Image"));
    EXPECT_FALSE(on("HUD/SniperRifleSight1Image"));
    EXPECT_FALSE(on("PostProcessing/MainPostPro"));
    EXPECT_TRUE(on("PostProcessing/SniperScope2PostPro"));
    EXPECT_FALSE(draws_hands()) << "the weapon disappears behind the scope";
    // Exact equality is meant: the other guns are compared with a tolerance because they move,
    // while this one must keep the very same position.
    EXPECT_EQ(position(kPrimary + "SniperRifle"), rest) << "the sniper rifle is never moved";

    click_aim();
    EXPECT_FALSE(on("HUD/SniperRifleSight2Image"));
    EXPECT_TRUE(on("PostProcessing/MainPostPro"));
    EXPECT_FALSE(on("PostProcessing/SniperScope2PostPro"));
    EXPECT_TRUE(draws_hands());

    // Aimed and un-aimed within the tenth: the pending step leaves the scope closed.
    click_aim();
    click_aim();
    // Three times the delay, so the pending step of the cancelled aim has had its chance to run
    // before the checks.
    advance(0.3);
    EXPECT_FALSE(on("HUD/SniperRifleSight2Image"));
    EXPECT_TRUE(on("PostProcessing/MainPostPro"));
    EXPECT_TRUE(draws_hands());
}

TEST_F(LoadoutTest, TheScopeStaysShutOnTheSecondaryPageOrAtTheMachineGun) {
    for (bool machine_gun : {false, true}) {
        SCOPED_TRACE(machine_gun ? "machine gun in use" : "secondary page shown");
        Prefs::store().delete_all();
        load_rig_range({"SniperRifleEquip", "Pistol1Equip", "SniperRifleSight1Equip"});
        if (machine_gun) {
            // The post is a bare object with no components: the reference alone, once set on the
            // manager, must keep the scope shut.
            GameObject* post = scene().create_object("MachineGunPost");
            manager->ZombieLevelMachineGun = post;
        } else {
            // The pages are swapped directly rather than with U, so no Hide animation or pending
            // page switch takes part in the result.
            rig(kPrimary.substr(0, kPrimary.size() - 1))->set_active(false);
            rig(kSecondary.substr(0, kSecondary.size() - 1))->set_active(true);
            step();
        }
        click_aim();
        // Waits well past the tenth the scope needs, so a closed scope here means refused and not
        // merely late.
        advance(0.3);
        EXPECT_FALSE(on("HUD/SniperRifleSight1Image"));
        EXPECT_TRUE(on("PostProcessing/MainPostPro"));
        EXPECT_TRUE(draws_hands());
        destroy(rig(""));
        destroy(find_object("World"));
        // The post was created outside both the rig and World, so their removal does not take it
        // along.
        if (GameObject* post = find_object("MachineGunPost")) destroy(post);
        step();
    }
}

// The press acts in two stages: at once the gun in hand hides and aiming is locked for the manager
// and both guns, and a second later the pages swap and aiming is allowed again.
TEST_F(LoadoutTest, UHidesTheGunInHandAndSwitchesPagesASecondLater) {
    load_rig_range({"Rifle1Equip", "Pistol1Equip"});
    FPSCharacterController* rifle = gun("Rifle1");
    FPSCharacterController* pistol = gun("Pistol1");
    EXPECT_EQ(gun_in_hand(), rifle);
    rifle->CanReload = false;  // a reload in progress
    tap("U");
    EXPECT_TRUE(manager->GunChange);
    EXPECT_TRUE(rifle->Anim->get_bool("Hide"));
    EXPECT_FALSE(manager->CanAim);
    EXPECT_FALSE(rifle->CanAim);
    EXPECT_FALSE(pistol->CanAim);
    EXPECT_TRUE(rifle->CanReload) << "a change never leaves a gun locked";
    // Together with the tap's frame this stays short of one second, so the rifle is still in hand;
    // the next 0.2 s crosses it.
    advance(0.9);
    EXPECT_EQ(gun_in_hand(), rifle);
    advance(0.2);
    EXPECT_EQ(gun_in_hand(), pistol);
    EXPECT_TRUE(on("HUD/PistolsAndSMGSpritesPage"));
    EXPECT_FALSE(on("HUD/RiflesAndSniperSpritesPage"));
    EXPECT_TRUE(manager->CanAim);
    EXPECT_TRUE(pistol->CanAim);

    // Back to the primary: the pistol hides.
    tap("U");
    EXPECT_TRUE(pistol->Anim->get_bool("Hide"));
    advance(1.1);
    EXPECT_EQ(gun_in_hand(), rifle);
    EXPECT_FALSE(rifle->Anim->get_bool("Hide")) << "the returning gun's animator starts afresh";
}

TEST_F(LoadoutTest, TwoQuickPressesEndOnThePageOfTheSecondASecondAfterIt) {
    load_rig_range({"Rifle1Equip", "SMGEquip"});
    tap("U");
    advance(0.5);
    tap("U");
    // GunChange flips with each press, so two presses bring it back to false while both page
    // switches are still pending.
    EXPECT_FALSE(manager->GunChange);
    advance(0.55);  // the first press's page switch: to the secondary
    EXPECT_EQ(gun_in_hand(), gun("SMG"));
    advance(0.5);  // the second's: back to the primary
    EXPECT_EQ(gun_in_hand(), gun("Rifle1"));
    EXPECT_TRUE(on(kPrimary.substr(0, kPrimary.size() - 1)));
    EXPECT_FALSE(on(kSecondary.substr(0, kSecondary.size() - 1)));
}

// Aim state is held twice, in the gun's aim and in the manager's AimPositionChange. Both must be
// cleared by a change, or the next click would aim one and un-aim the other.
TEST_F(LoadoutTest, AGunSwitchedInStartsUnaimed) {
    load_rig_range({"Rifle1Equip", "Pistol1Equip", "Rifle1Sight1Equip", "Pistol1Sight1Equip"});
    click_aim();
    FPSCharacterController* rifle = gun("Rifle1");
    EXPECT_TRUE(rifle->aim);
    // Aiming also moves the pistol on the page not in hand, so the change has to bring back both
    // guns, as the last two checks confirm.
    expect_near(position(kSecondary + "Pistol1"), {0, -1.7002f, 0});
    tap("U");
    advance(1.1);
    FPSCharacterController* pistol = gun_in_hand();
    // Stops the test on a mismatch, before the pointer is used below.
    ASSERT_EQ(pistol, gun("Pistol1"));
    EXPECT_FALSE(pistol->aim);
    EXPECT_FALSE(manager->AimPositionChange) << "the enabled gun called AimOut";
    EXPECT_TRUE(on("HUD/RawImagesPage"));
    expect_near(position(kSecondary + "Pistol1"), {0, -1.695f, 0});
    expect_near(position(kPrimary + "Rifle1"), {0, -1.6466f, -0.06f});
}

}  // namespace
}  // namespace fps::test
