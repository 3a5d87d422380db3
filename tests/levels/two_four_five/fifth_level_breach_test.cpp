// Level five's hostage breach and drone escort in their fixture
// (tests/fixtures/levels/fifth_level_breach.json).

#include "combat/fps_character_controller.h"
#include "levels/two_four_five/drone_cinematic_manager.h"
#include "levels/two_four_five/fifth_level_gerogan_cinematic.h"
#include "levels/two_four_five/fifth_level_gerogan_enemy.h"
#include "levels/two_four_five/fifth_level_gerogan_friend.h"
#include "platform/animation/animator.h"
#include "platform/data/content_check.h"
#include "platform/data/project_settings.h"
#include "platform/data/scene_file.h"
#include "platform/navigation/navigation.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "platform/render/camera_rigs.h"
#include "platform/render/render_state.h"
#include "platform/services/analytics.h"
#include "platform/services/prefs.h"
#include "progress/end_lose_menu.h"
#include "support/engine_fixture.h"

#include <fstream>
#include <sstream>

namespace fps::test {
namespace {

constexpr char kCam[] = "PlayerRig/Player/RecoilParent/Main Camera";

// Each test loads the whole level into the engine's scene and reaches into it by object path, so
// the paths written here must match the fixture's object names exactly. The helpers look objects
// up afresh on every call and keep no pointers between calls.
class FifthLevelBreachTest : public EngineTest {
protected:
    // The prefs are written before the scene is loaded, so anything that reads the equipped
    // weapons while the scene comes up finds Rifle1 and Pistol1 already on.
    void SetUp() override {
        apply_project_settings();
        Prefs::set_string("Rifle1Equip", "On");
        Prefs::set_string("Pistol1Equip", "On");
        const std::string file = std::string(FPS_TEST_FIXTURES) + "/levels/fifth_level_breach.json";
        std::ifstream in(file);
        std::stringstream text;
        text << in.rdbuf();
        std::vector<std::string> problems;
        ASSERT_TRUE(load_scene_text(scene(), text.str(), "levels/fifth_level_breach.json", problems))
            << ::testing::PrintToString(problems);
        // A load can succeed and still report problems, so the list is checked apart from the
        // return value. The step that follows means a test body starts from a scene that has
        // already run once.
        ASSERT_TRUE(problems.empty()) << ::testing::PrintToString(problems);
        step();
    }

    // A wrong path records a failure that names it and gives back null. ASSERT cannot be used here
    // because the function returns a value. Callers dereference the result at once, so the path
    // has to exist; objects that are switched off are found too.
    GameObject* object(const std::string& path) {
        GameObject* o = scene().find_by_path(path);
        EXPECT_NE(o, nullptr) << path;
        return o;
    }
    // True only when the object and all its parents are on. Where a test must know that the object
    // itself was switched, and not merely hidden by a parent, it reads active_self() instead.
    bool on(const std::string& path) { return object(path)->active_in_hierarchy(); }
    FifthLevelGeroganCinematic* breach() {
        return object("World/HostageCinematicCylinder")->get_component<FifthLevelGeroganCinematic>();
    }
    FifthLevelGeroganEnemy* taker() {
        return object("Room/EnemyCinematic")->get_component<FifthLevelGeroganEnemy>();
    }
    FifthLevelGeroganFriend* hostage() {
        return object("Room/FriendCinematic")->get_component<FifthLevelGeroganFriend>();
    }
    DroneCinematicManager* escort() { return object("DroneManager")->get_component<DroneCinematicManager>(); }
    FPSCharacterController* gun(const std::string& path) {
        return object(std::string(kCam) + "/" + path)->get_component<FPSCharacterController>();
    }
    // Three guns from each weapon page, whether or not they are switched on at the time. A gun
    // added to the player needs a line here to be covered by the first contact test.
    std::vector<FPSCharacterController*> six_guns() {
        return {gun("RiflesAndSnipersPage/Rifle1"),      gun("RiflesAndSnipersPage/Rifle3"),
                gun("RiflesAndSnipersPage/SniperRifle"), gun("PistolsAndSMGsPage/Pistol1"),
                gun("PistolsAndSMGsPage/Pistol2"),       gun("PistolsAndSMGsPage/SMG")};
    }
    // Points the player's aim ray at a world point.
    void aim(Vec3 at) {
        GameObject* ray = object("PlayerRig/Player/AimRay");
        ray->set_rotation(look_rotation(at - ray->position(), Vec3(0, 1, 0)));
    }
    // The 0.01 on z keeps the direction from being parallel to the up vector (0, 1, 0) that aim()
    // passes on; straight up, the look rotation would have no defined roll.
    void aim_up() { aim(object("PlayerRig/Player/AimRay")->position() + Vec3(0, 10, 0.01f)); }
    // The player arrives at the door: the hostage point is on and a step has passed inside it.
    void arrive() {
        object("World/HostageCinematicCylinder")->set_active(true);
        step(3);
    }
    // Runs until the game clock reaches `seconds` after `from` (scaled time).
    void run_to(double from, double seconds) {
        // The time counts from `from`, not from now: run_to(t0, 27) called at 14 seconds runs 13
        // more. It waits on the game clock, which stands still at time scale 0, so it cannot be
        // used while an end page has stopped the game. A failed ASSERT leaves this helper but not
        // the calling test.
        ASSERT_TRUE(run_until([&] { return Time::time() - from >= seconds; }, 60)) << seconds;
    }
    // Game seconds after `from` at which `pred` first holds.
    double when(double from, const std::function<bool()>& pred, double limit = 60) {
        // If the limit passes first, this records a failure and still returns the time elapsed.
        // Successive calls with the same `from` move one clock forward, so the moments have to be
        // asked for in rising order.
        EXPECT_TRUE(run_until(pred, limit));
        return Time::time() - from;
    }
};

TEST_F(FifthLevelBreachTest, FirstContactHoldsThePlayerSwitchesAllSixGunsAndHidesTheMarkerBeforeThePress) {
    // The flag is raised on all six first; a gun that had it off from the start would otherwise
    // satisfy the check below without the contact having done anything.
    for (FPSCharacterController* g : six_guns()) g->Level_FifthLevel = true;
    EXPECT_TRUE(on("Marker/TargetIndicator 6(Clone)"));
    object("PlayerRig/Player")->set_position(Vec3(413.526f, 261.5f, 836.5f));
    arrive();
    for (FPSCharacterController* g : six_guns()) {
        EXPECT_FALSE(g->Level_FifthLevel) << g->game_object().name();
        EXPECT_TRUE(g->Level_FifthLevelPart2) << g->game_object().name() << " (switched off or not)";
    }
    // active_self() shows that the marker itself was switched off, which on() could not tell from
    // a parent going off.
    EXPECT_FALSE(object("Marker/TargetIndicator 6(Clone)")->active_self())
        << "at first contact, not at the press";
    EXPECT_FALSE(on("HUD/MainCanvas/JoystickCanvas"));
    EXPECT_TRUE(on("Breach/Cam1"));
    EXPECT_TRUE(on("Breach/C4Transparent"));
    EXPECT_TRUE(object("PlayerCameraBrain")->get_component<CameraBrain>()->enabled());
    const Vec3 p = object("PlayerRig/Player")->position();
    // He was put at z 836.5 and is now at 836.092, with x and y unchanged: the contact itself
    // moved him about 0.41 back to the door.
    EXPECT_NEAR(distance(p, Vec3(413.526f, 261.5f, 836.092f)), 0, 1e-3) << "held at the door";
    // Contact and press are two separate stages. The contact uses up DoForOnce, while
    // breach_started() stays false until the C4 button is pressed.
    EXPECT_FALSE(breach()->DoForOnce);
    EXPECT_FALSE(breach()->breach_started()) << "nothing of the breach itself yet";
    EXPECT_TRUE(on("HUD/MainCanvas"));
}

TEST_F(FifthLevelBreachTest, TheAimShowsTheC4ButtonOnTheChargeSpotHidesItElsewhereAndKeepsItOnNothing) {
    arrive();
    const Vec3 spot = object("World/C4Spot")->position();
    const Vec3 wall = object("World/SideWall")->position();
    struct Case {
        const char* look;
        bool shown;
    };
    // The rows share one running scene, so their order matters. "nothing" appears twice with
    // opposite results: after the spot the button stays shown, after the wall it stays hidden.
    // That shows a ray that hits nothing leaves the last state alone. The final row shows that the
    // button can come back.
    const Case cases[] = {
        {"spot", true}, {"nothing", true}, {"wall", false}, {"nothing", false}, {"spot", true}};
    for (const Case& c : cases) {
        if (std::string(c.look) == "spot")
            aim(spot);
        else if (std::string(c.look) == "wall")
            aim(wall);
        else
            aim_up();
        step(2);
        EXPECT_EQ(on("HUD/MainCanvas/BombPlantCanvas"), c.shown) << c.look;
    }
}

TEST_F(FifthLevelBreachTest, TheC4ButtonPlaysTheBreachOnTheTableTimesAndASecondTapDoesNothing) {
    arrive();
    ASSERT_TRUE(on("HUD/MainCanvas/BombPlantCanvas"));
    GameObject* rifle = object(std::string(kCam) + "/RiflesAndSnipersPage/Rifle1");
    ASSERT_TRUE(rifle->active_in_hierarchy());
    // Taken just before the press; the times below, 1, 4.5, 10.8, 11.2, 12.2 and 14, are game
    // seconds from here. The ramp slows the game from 11.2 on, so in real time the later ones lie
    // further apart.
    const double t0 = Time::time();
    breach()->C4BombButton();
    EXPECT_FALSE(on("HUD/MainCanvas")) << "the HUD goes at the press";
    EXPECT_FALSE(on("Breach/C4Transparent"));
    // The press notes which weapon page was on. That note decides which page is put away at 1
    // second and brought back at 12.2, so the two flags must hold the state from before the page
    // is hidden.
    EXPECT_TRUE(breach()->RiflesPage);
    EXPECT_FALSE(breach()->PistolsPage) << "the pistols' page was not on";
    EXPECT_TRUE(rifle->get_component<Animator>()->get_bool("Hide"));

    // A second tap while the breach runs replays nothing.
    step(5);
    // t0 is not taken again, so the times that follow must still fit the first press.
    breach()->C4BombButton();

    const double hands = when(t0, [&] { return on("Breach/GeroganCinematic"); });
    EXPECT_NEAR(hands, 1, 0.02);
    EXPECT_TRUE(on("Breach/C4AnimatedHands"));
    EXPECT_FALSE(object(std::string(kCam) + "/RiflesAndSnipersPage")->active_self());
    EXPECT_NEAR(when(t0, [&] { return on("Breach/C4Bomb2"); }), 4.5, 0.02);
    // The animated charge goes in the same moment as the planted one, C4Bomb2, appears, so the two
    // are not seen together.
    EXPECT_FALSE(on("Breach/GeroganCinematic/C4Animated"));
    EXPECT_NEAR(when(t0, [&] { return !on("Breach/Door"); }), 10.8, 0.02);
    for (const char* p : {"Breach/Explosion1", "Breach/Explosion2", "Breach/ExplosionLight",
                          "Breach/ExplosionDistortion", "Room/FriendCinematic", "Room/EnemyCinematic"})
        EXPECT_TRUE(on(p)) << p;
    EXPECT_FALSE(on("Breach/C4Bomb2"));
    // The slow motion begins 0.4 game seconds after the door is blown at 10.8.
    EXPECT_NEAR(when(t0, [&] { return breach()->CanSlowMotionCinematic; }), 11.2, 0.02);
    EXPECT_NEAR(when(t0, [&] { return object(std::string(kCam) + "/RiflesAndSnipersPage")->active_self(); }),
                12.2, 0.02);
    EXPECT_NEAR(when(t0, [&] { return on("HUD/MainCanvas"); }), 14, 0.02);
    EXPECT_FALSE(object("World/HostageCinematicCylinder")->get_component<CapsuleCollider>()->enabled());
    EXPECT_FALSE(object("PlayerCameraBrain")->get_component<CameraBrain>()->enabled());
    EXPECT_FALSE(on("Breach/Cam1"));
    EXPECT_FALSE(on("HUD/MainCanvas/BombPlantCanvas")) << "the button stays hidden once pressed";

    // Nothing of a second breach follows: the HUD, the explosions and the pages stay as they are.
    object("Breach/Explosion1")->set_active(false);
    // Explosion1 was switched off by hand just before, so a replayed blast would give itself away
    // by switching it on again.
    breach()->C4BombButton();
    // Long enough to expose a replay. Started at about 14 seconds, it would blow the door at about
    // 24.8 and keep the HUD off until about 28, so at 27 both the explosion and the HUD would show
    // it.
    run_to(t0, 27);
    EXPECT_TRUE(on("HUD/MainCanvas"));
    EXPECT_FALSE(on("Breach/Explosion1"));
    EXPECT_TRUE(object(std::string(kCam) + "/RiflesAndSnipersPage")->active_self());
}

TEST_F(FifthLevelBreachTest, APressWithNeitherWeaponPageStillPlaysTheBreachButHidesAndRestoresNoGun) {
    arrive();
    object(std::string(kCam) + "/RiflesAndSnipersPage")->set_active(false);
    const double t0 = Time::time();
    breach()->C4BombButton();
    EXPECT_FALSE(on("HUD/MainCanvas"));
    EXPECT_TRUE(on("Breach/C4Transparent")) << "only a weapon page takes the see-through charge away";
    // Stops after 12.2, when a page would have come back, and before 14, when the HUD returns.
    run_to(t0, 13);
    EXPECT_TRUE(on("Breach/GeroganCinematic"));
    EXPECT_FALSE(on("Breach/Door"));
    EXPECT_FALSE(breach()->RiflesPage);
    EXPECT_FALSE(breach()->PistolsPage);
    EXPECT_FALSE(object(std::string(kCam) + "/RiflesAndSnipersPage")->active_self()) << "no page restored";
    // The pistols' page was off from the start and must not be switched on as a substitute for the
    // rifles' page.
    EXPECT_FALSE(object(std::string(kCam) + "/PistolsAndSMGsPage")->active_self());
}

TEST_F(FifthLevelBreachTest,
       TheRampReachesNormalSpeedInAboutFourGameAndTenRealSecondsKeepingTheStepAtTwoHundredths) {
    FifthLevelGeroganCinematic* b = breach();
    object("World/HostageCinematicCylinder")->set_active(true);
    step();
    const double game0 = Time::time();
    const double real0 = Time::unscaled_time();
    // Setting the flag by hand starts the ramp without the 11.2 seconds of breach before it, so
    // both clocks measure the ramp alone.
    b->CanSlowMotionCinematic = true;
    step();
    ASSERT_LT(Time::time_scale(), 0.21f) << "it starts from 0.2";
    bool step_kept = true;
    ASSERT_TRUE(run_until(
        [&] {
            // Checked at every poll, because at the end the scale is 1 and a step left at 0.02
            // throughout would look right. At scale 0.2 the step has to be 0.004, at 0.5 it has to
            // be 0.01; this keeps the number of physics steps per real second the same.
            step_kept = step_kept && std::abs(Time::fixed_delta_time() - 0.02f * Time::time_scale()) < 1e-7f;
            return Time::time_scale() >= 1;
        },
        20));
    EXPECT_TRUE(step_kept);
    EXPECT_NEAR(Time::time() - game0, 4.02, 0.1);
    // 4.02 game seconds in 10 real ones is a mean scale of about 0.4, below the 0.6 that an even
    // climb from 0.2 to 1 would give. The ramp therefore lingers at the slow end and quickens
    // later.
    EXPECT_NEAR(Time::unscaled_time() - real0, 10.0, 0.25);
    // The flag is still set, so the ramp has two more seconds in which it could overshoot 1.
    advance(2);
    EXPECT_EQ(Time::time_scale(), 1.0f) << "it stays at 1 while it keeps running";
    EXPECT_FLOAT_EQ(Time::fixed_delta_time(), 0.02f);
}

TEST_F(FifthLevelBreachTest, KillingTheTakerMidRampEndsInNormalTimeAndHandsOverToTheEscort) {
    arrive();
    const double t0 = Time::time();
    breach()->C4BombButton();
    // 0.3 game seconds into the ramp, which starts at 11.2, so the death falls while time is still
    // slow.
    run_to(t0, 11.5);
    ASSERT_LT(Time::time_scale(), 0.5f) << "the ramp has only begun";
    taker()->take_hit(1);
    taker()->take_hit(1);
    // The death chain is timed from the second hit, not from the press.
    const double d0 = Time::time();
    // His own poll: the gun falls, the animations stop, the hostage is freed.
    run_to(d0, 0.3);
    // Within this test the local name hides the gun() helper.
    GameObject* gun = object("Room/EnemyCinematic")->get_component<FifthLevelGeroganEnemy>()->EnemyGun.get();
    ASSERT_NE(gun, nullptr);
    // With no parent and no longer kinematic, the gun is moved by physics instead of following his
    // hand.
    EXPECT_EQ(gun->parent(), nullptr);
    EXPECT_FALSE(gun->get_component<Rigidbody>()->is_kinematic());
    EXPECT_FALSE(object("Room/EnemyCinematic")->get_component<Animator>()->enabled());
    EXPECT_FALSE(object("Room/EnemyCinematic/Body")->get_component<Animator>()->enabled());
    EXPECT_FALSE(on("Cinematics/GeroganCinematicShotList"));
    ASSERT_NE(taker()->FriendAnimator.get(), nullptr);
    // Compares the controllers by identity: the hostage must now run on the very controller the
    // taker holds for him.
    EXPECT_EQ(object("Room/FriendCinematic")->get_component<Animator>()->controller().get(),
              taker()->FriendAnimator.get());

    EXPECT_NEAR(when(d0, [&] { return on("HUD/BlackScreenCanvas2"); }), 3, 0.02);
    EXPECT_NEAR(when(d0, [&] { return !on("PlayerRig/Player"); }), 4, 0.02);
    EXPECT_EQ(Time::time_scale(), 1.0f);
    EXPECT_FLOAT_EQ(Time::fixed_delta_time(), 0.02f);
    // By now, about 15.5 seconds after the press, the ramp would have reached normal speed unaided
    // at about 15.2. The cleared flag is what shows that the handover ended it.
    EXPECT_FALSE(breach()->CanSlowMotionCinematic);
    for (const char* p :
         {"Cinematics/DroneCinematic", "Cinematics/CinematicCamera", "Cinematics/HelicopterCinematic",
          "Room/PlayerCinematic", "DroneView/DroneCrosshair"})
        EXPECT_TRUE(on(p)) << p;
    for (const char* p : {"HUD/BlackScreenCanvas2", "HUD/MainCanvas", "HUD/MainCanvas/PlayerCrosshair"})
        EXPECT_FALSE(on(p)) << p;
    EXPECT_TRUE(on("PlayerRig/PostProcessing/MainPostPro"));

    // A second death seen later starts nothing again.
    taker()->take_hit(1);
    // The LOD bias is raised to 8 for part of the cinematic and is back at 2.5 by the time the
    // escort starts at 47 seconds.
    EXPECT_NEAR(when(d0, [&] { return QualitySettings::current().lod_bias() == 8; }), 18.05, 0.02);
    EXPECT_NEAR(when(d0, [&] { return on("DroneManager"); }), 47, 0.02);
    EXPECT_FLOAT_EQ(QualitySettings::current().lod_bias(), 2.5f);
    for (const char* p : {"DroneView/Drone", "DroneView/DronePostPro", "HUD/MainCanvas",
                          "DroneView/DroneCanvas", "DroneView/DroneHUD", "DroneView/DroneMisslesCanvas"})
        EXPECT_TRUE(on(p)) << p;
    // HUD/MainCanvas is on again at this point, so the canvases under it that are listed here must
    // each have been switched off themselves.
    for (const char* p :
         {"Cinematics/CinematicCamera", "Cinematics/HelicopterCinematic",
          "PlayerRig/PostProcessing/MainPostPro", "HUD/MainCanvas/PlayerCanvas", "Room/FriendCinematic",
          "Room/PlayerCinematic", "Room/EnemyCinematic", "Room/CinematicEnemy1",
          "PlayerRig/GunUpgradeManager", "HUD/MainCanvas/GunsAndBulletsCanvas",
          "HUD/MainCanvas/CrouchedSoldierCanvas", "HUD/MainCanvas/StandingSoldierCanvas"})
        EXPECT_FALSE(on(p)) << p;
    EXPECT_FALSE(on("HUD/BlackScreenCanvas2")) << "the death chain ran once";

    // The escort's own agents, apart from the room's doubles the same step switched off, set out.
    GameObject* soldier = object("Escort/PlayerSoldier");
    const Vec3 before = soldier->position();
    advance(2);
    EXPECT_TRUE(soldier->active_in_hierarchy());
    EXPECT_TRUE(object("Escort/FriendSoldier")->active_in_hierarchy());
    EXPECT_GT(distance(soldier->position(), before), 1.0f);
}

TEST_F(FifthLevelBreachTest, LeavingBetweenTheTwoBiasStepsTheNextScenesPageAppliesTheStoredPreset) {
    object("World/HostageCinematicCylinder")->set_active(true);
    step();
    // Starts the routine that changes the LOD bias directly, without playing the breach and the
    // death that lead up to it.
    breach()->start_routine(breach()->Wait11());
    ASSERT_TRUE(run_until([] { return QualitySettings::current().lod_bias() == 8; }, 20));
    Prefs::set_string("HighGraphic", "Off");
    Prefs::set_string("MediumGraphic", "Off");
    Prefs::set_string("LowGraphic", "On");
    struct Case {
        const char* page;
        float bias;
    };
    // This level on restart (its pause page) and the menu (its settings page).
    for (const Case& c : {Case{"PauseMenuFirstlevelNew", 2.5f}, Case{"OptionsMenu", 2.5f}}) {
        // The quality settings outlive the scene, so the bias is put back to 8 for each page.
        // Otherwise the second page would pass on the 2.5 left by the first.
        QualitySettings::current().set_lod_bias(8);
        std::vector<std::string> problems;
        const std::string text =
            std::string(R"({ "objects": [ { "name": "Page", "components": [ { "type": ")") + c.page +
            R"(" } ] } ] })";
        // The level is dropped before the page is loaded, so the page comes up without the level's
        // objects beside it.
        engine().set_scene(nullptr);
        ASSERT_TRUE(load_scene_text(scene(), text, "page.json", problems))
            << ::testing::PrintToString(problems);
        step(2);
        EXPECT_FLOAT_EQ(QualitySettings::current().lod_bias(), c.bias) << c.page;
    }
}

TEST_F(FifthLevelBreachTest,
       AHostageHitLosesHalfToOneSecondLaterStopsTheRampOnlyThenAndARevivePlaysOnAtNormalSpeed) {
    arrive();
    const double t0 = Time::time();
    breach()->C4BombButton();
    run_to(t0, 11.5);
    hostage()->take_hit(1);
    const double h0 = Time::time();
    bool ramp_until_page = true;
    const double page = when(h0, [&] {
        // Sampled only while the page is still closed. In the poll that finds it open the ramp has
        // already been stopped, and counting that one would fail the check.
        if (!on("HUD/EndCanvas/LoseCanvas"))
            ramp_until_page = ramp_until_page && breach()->CanSlowMotionCinematic;
        return on("HUD/EndCanvas/LoseCanvas");
    });
    // The delay may fall anywhere between half a second and one second, so it is held to a range.
    // The lower bound allows for rounding, the upper one for a step.
    EXPECT_GE(page, 0.5 - 1e-3);
    EXPECT_LE(page, 1.0 + 0.02);
    EXPECT_TRUE(ramp_until_page) << "the ramp runs until the page opens";
    EXPECT_FALSE(breach()->CanSlowMotionCinematic);
    EXPECT_EQ(Time::time_scale(), 0.0f);
    EXPECT_TRUE(on("HUD/EndCanvas"));
    EXPECT_TRUE(on("PausePostPro"));
    EXPECT_FALSE(on("PlayerRig/HUD/Controls"));
    EXPECT_TRUE(object(kCam)->get_component<GaussianBlurFilter>()->enabled());
    EXPECT_EQ(Analytics::recorder().count("LevelLost", "Level", "FifthLevelLost2"), 1);
    EXPECT_TRUE(log().contains(LogLevel::Info, "DA"));
    EXPECT_TRUE(log().contains("handed over to analytics"));
    advance(2);
    // Counts the event whatever its parameters, so a second loss reported under another level name
    // would be caught too.
    EXPECT_EQ(Analytics::recorder().count("LevelLost"), 1) << "the loss is handled once";

    // One heart is stored first so that SpentHeart() has one to spend.
    Prefs::set_int("Hearts", 1);
    object("EndLoseManager")->get_component<EndLoseMenu>()->SpentHeart();
    EXPECT_EQ(hostage()->FriendHealth, 1);
    // The revive arms the once-only guard again. Together with a health of 1, this lets the single
    // hit below lose the level a second time and bring the count to 2.
    EXPECT_TRUE(hostage()->DoForOnce);
    advance(2);
    // The hit came while the scale was below 0.5; play goes on at 1 and does not pick up the slow
    // motion where it stopped.
    EXPECT_EQ(Time::time_scale(), 1.0f) << "no ramp after the revive";
    EXPECT_FLOAT_EQ(Time::fixed_delta_time(), 0.02f);

    hostage()->take_hit(1);
    ASSERT_TRUE(run_until([&] { return on("HUD/EndCanvas/LoseCanvas"); }, 3)) << "a new hit loses again";
    EXPECT_EQ(Analytics::recorder().count("LevelLost", "Level", "FifthLevelLost2"), 2);
}

// ---- the escort ----

class DroneEscortTest : public FifthLevelBreachTest {
protected:
    // Starts the escort without the breach. The two steps let the manager start and send the pair
    // off before a test looks at them.
    void start_escort() {
        object("DroneManager")->set_active(true);
        step(2);
    }
    NavMeshAgent* agent(const char* who) {
        return object(std::string("Escort/") + who)->get_component<NavMeshAgent>();
    }
    Animator* anim(const char* who) {
        return object(std::string("Escort/") + who)->get_component<Animator>();
    }
    Vec3 wp(const char* name) { return object(std::string("Escort/Waypoints/") + name)->position(); }
};

TEST_F(DroneEscortTest, StartSendsThePairToWaypointOneOpensTheWayAndBringsGroupEight) {
    start_escort();
    DroneCinematicManager* e = escort();
    EXPECT_NEAR(distance(agent("PlayerSoldier")->destination(), wp("T_Player1")), 0, 0.3f);
    EXPECT_NEAR(distance(agent("FriendSoldier")->destination(), wp("T_Friend1")), 0, 0.3f);
    EXPECT_TRUE(anim("PlayerSoldier")->get_bool("Run"));
    EXPECT_NEAR(e->PlayerDis1, 12, 1e-3) << "measured at the start";
    EXPECT_NEAR(e->FriendDis6, 52, 1e-3);
    for (const char* p :
         {"Escort/Blocks/Door1", "Escort/Blocks/Door2", "Escort/Blocks/Wall1", "Escort/Blocks/Wall2"})
        EXPECT_FALSE(on(p)) << p;
    EXPECT_TRUE(on("Escort/Groups/EnemyInstantiate8"));
    EXPECT_FALSE(on("Escort/Groups/EnemyInstantiate9"));
}

TEST_F(DroneEscortTest, KillRowsFireOnceWhenTheCountHasReachedTheirValueEvenIfItJumpsPast) {
    start_escort();
    DroneCinematicManager* e = escort();
    struct Case {
        int kills;
        const char* player_to;
        bool extraction;
    };
    const Case cases[] = {{5, "T_Player1", false},
                          {7, "T_Player2", false},
                          {8, "T_Player2", false},
                          {14, "T_Player3", false},
                          {20, "T_Player6", true}};
    // One escort lives through all the rows, so the counts have to rise. 5 fires nothing; 7 passes
    // the threshold of 6 and sends him to waypoint 2; 8 adds nothing; 14 sends him to waypoint 3;
    // 20 passes 18 and ends at waypoint 6 with the extraction begun.
    for (const Case& c : cases) {
        e->DeadEnemies = c.kills;
        // A halt on the way must not hide where the rows sent him.
        e->MoveForOneTime1 = e->MoveForOneTime3 = false;
        step(2);
        EXPECT_NEAR(distance(agent("PlayerSoldier")->destination(), wp(c.player_to)), 0, 0.3f) << c.kills;
        EXPECT_EQ(!e->DoForOneTime3, c.extraction) << c.kills;
    }
    // The count is still 20. If the rows were applied anew at each step, he would be sent back to
    // waypoint 6 at once.
    agent("PlayerSoldier")->set_destination(wp("T_Player1"));
    step(2);
    EXPECT_NEAR(distance(agent("PlayerSoldier")->destination(), wp("T_Player1")), 0, 0.3f)
        << "each row fires once";
}

TEST_F(DroneEscortTest, SixKillsBeforeWaypointOneSendTheSoldierOnButPassingWaypointOneStillHaltsHim) {
    start_escort();
    DroneCinematicManager* e = escort();
    // Still on his way to waypoint 1 (at the agent's own speed), a refresh before he gets there.
    ASSERT_TRUE(run_until([&] { return e->PlayerDis1 <= 5; }, 10));
    // More than 1.5 from waypoint 1 means he has not reached it yet, so the sixth kill lands while
    // he is still on the first leg.
    ASSERT_GT(e->PlayerDis1, 1.5f);
    e->DeadEnemies = 6;
    step();
    EXPECT_NEAR(distance(agent("PlayerSoldier")->destination(), wp("T_Player2")), 0, 0.3f)
        << "sent on at once";
    EXPECT_FLOAT_EQ(agent("PlayerSoldier")->speed(), 3.5f);
    ASSERT_TRUE(run_until([&] { return !e->MoveForOneTime1; }, 3));
    EXPECT_EQ(agent("PlayerSoldier")->speed(), 0.0f);
    EXPECT_TRUE(anim("PlayerSoldier")->get_bool("Crouch"));
    EXPECT_FALSE(anim("PlayerSoldier")->get_bool("Run"));
    // He is halted by a speed of 0, not by losing his goal: the destination stays waypoint 2
    // throughout.
    EXPECT_NEAR(distance(agent("PlayerSoldier")->destination(), wp("T_Player2")), 0, 0.3f);
    advance(5);
    EXPECT_LT(distance(object("Escort/PlayerSoldier")->position(), wp("T_Player1")), 2.0f)
        << "crouched near waypoint 1 until the next threshold";
}

TEST_F(DroneEscortTest, GroupNineComesOnlyWhenThePlayersSoldierReachesWaypointTwo) {
    start_escort();
    DroneCinematicManager* e = escort();
    // He has to be halted at waypoint 1 before the kills are counted, so that the sixth starts the
    // second leg from there.
    ASSERT_TRUE(run_until([&] { return !e->MoveForOneTime1; }, 15)) << "the first leg";
    e->DeadEnemies = 6;
    bool eight_until_then = true;
    ASSERT_TRUE(run_until(
        [&] {
            const bool nine = on("Escort/Groups/EnemyInstantiate9");
            // Group 8 is looked at only while group 9 is absent, since the arrival that brings
            // nine also switches eight off.
            if (!nine) eight_until_then = eight_until_then && on("Escort/Groups/EnemyInstantiate8");
            return nine;
        },
        15));
    EXPECT_TRUE(eight_until_then) << "group 8 keeps coming until then";
    EXPECT_FALSE(on("Escort/Groups/EnemyInstantiate8"));
    EXPECT_LE(e->PlayerDis2, 1.5f);
    EXPECT_LT(distance(object("Escort/PlayerSoldier")->position(), wp("T_Player2")), 1.5f);
}

TEST_F(DroneEscortTest, TheEighteenthKillEndsTheEscortWhereverThePairIsAndTheWinPageOpens23SecondsLater) {
    start_escort();
    escort()->DeadEnemies = 18;
    // The manager has to see the count before the clock is read, so k0 may be a step off; hence
    // the wider tolerance of 0.05.
    step();
    const double k0 = Time::time();
    EXPECT_NEAR(when(k0, [&] { return on("HUD/BlackScreen2"); }), 5, 0.05);
    EXPECT_NEAR(when(k0, [&] { return on("Cinematics/LastCinematic"); }), 6, 0.05);
    EXPECT_FALSE(on("HUD/BlackScreen2"));
    EXPECT_FALSE(on("Escort/PlayerSoldier"));
    EXPECT_FALSE(on("Escort/FriendSoldier"));
    for (const char* p :
         {"Cinematics/CinematicCamera", "Cinematics/HelicopterCinematic", "Cinematics/PlayerCinematic2",
          "Cinematics/FriendCinematic2", "PlayerRig/PostProcessing/MainPostPro"})
        EXPECT_TRUE(on(p)) << p;
    EXPECT_FALSE(on("DroneView/Drone"));
    EXPECT_FALSE(on("HUD/MainCanvas"));
    // The stopped game clock marks the moment the win page opens, and the page's objects are then
    // checked at that same moment.
    EXPECT_NEAR(when(
                    k0, [&] { return Time::time_scale() == 0; }, 40),
                23, 0.05);
    for (const char* p : {"HUD/EndCanvas", "HUD/EndCanvas/WinCanvas", "HUD/EndWinManager", "PausePostPro"})
        EXPECT_TRUE(on(p)) << p;
    EXPECT_FALSE(on("PlayerRig/PostProcessing/MainPostPro"));
    EXPECT_FALSE(on("HUD/MainCanvas"));
}

// ---- content ----

TEST_F(FifthLevelBreachTest, ContentChecksKeepTheBreachOffUntilTheHostagePointAndTheEscortsAgentsItsOwn) {
    auto problems_now = [&] {
        GameObject* holder = scene().create_object("File");
        // Walks a copy of the roots, because giving an object a parent changes the list being
        // walked. The checks take a single root, so the whole scene is gathered under one.
        for (GameObject* o : std::vector<GameObject*>(scene().roots()))
            if (o != holder) o->set_parent(holder, true);
        std::vector<std::string> problems;
        run_content_checks(*holder, "fifth.json", true, problems);
        // Keeps the messages about the breach, the escort and the C4 tag, so that other content
        // checks do not affect the comparison.
        std::erase_if(problems, [](const std::string& p) {
            return p.find("FifthLevelGeroganCinematic") == std::string::npos &&
                   p.find("DroneCinematicManager") == std::string::npos &&
                   p.find("\"C4\"") == std::string::npos;
        });
        // The objects are let go before the holder is destroyed, as they would go with it.
        // Afterwards their paths are as before, so object() works again and the function can be
        // called a second time.
        for (GameObject* o : std::vector<GameObject*>(holder->children())) o->set_parent(nullptr, true);
        destroy(holder);
        return problems;
    };
    EXPECT_EQ(problems_now(), std::vector<std::string>{}) << "the fixture is as the level must be";

    // Four things are broken in turn, one for each expected message: the hostage point on, the
    // escort on, a room double used as an escort agent, and the C4 tag removed.
    object("World/HostageCinematicCylinder")->set_active(true);
    object("DroneManager")->set_active(true);
    escort()->PlayerCinematic = object("Room/PlayerCinematic")->add_component<NavMeshAgent>();
    object("World/C4Spot")->set_tag("Untagged");
    const std::vector<std::string> expected = {
        "fifth.json: World/HostageCinematicCylinder: FifthLevelGeroganCinematic: the hostage point "
        "'World/HostageCinematicCylinder' must start switched off; its trigger would take the guns off the "
        "soldiers",
        "fifth.json: the hostage breach has no collider tagged \"C4\"; the C4 button never shows",
        "fifth.json: DroneManager: DroneCinematicManager: must start switched off; the breach switches the "
        "escort on",
        "fifth.json: DroneManager: DroneCinematicManager.PlayerCinematic: 'Room/PlayerCinematic' is also a "
        "room "
        "double of the breach, which switches it off as the escort starts; give the escort an agent of its "
        "own",
    };
    // The lists are compared whole, so the order of the messages counts as well as their text.
    EXPECT_EQ(problems_now(), expected);
}

}  // namespace
}  // namespace fps::test
