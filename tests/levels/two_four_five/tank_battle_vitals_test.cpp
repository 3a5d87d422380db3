// Level two's tank vitals and living-tank count on the battle fixture: the garage's choice, the
// lose page, the revives, the restart and the other ways out, and the music and gate by the count.

#include "levels/two_four_five/tank_battle.h"

#include "levels/two_four_five/alive_tanks_number.h"
#include "levels/two_four_five/enemy_tank_controller.h"
#include "levels/two_four_five/player_tank_health.h"
#include "levels/two_four_five/second_level_tank_missle.h"
#include "platform/audio/audio.h"
#include "platform/data/scene_loader.h"
#include "platform/packages/tank_package.h"
#include "platform/render/render_state.h"
#include "platform/services/prefs.h"
#include "platform/ui/ui.h"
#include "progress/player_profile.h"

#include <cmath>

namespace fps::test {
namespace {

// Shortcuts over the tank battle fixture. Each helper finds its object by scene path at the call
// and keeps nothing, so it stays usable after a test loads another battle; a battle must be loaded
// before the first call.
class TankVitalsTest : public TankBattleTest {
protected:
    bool lose_page_shown() { return object("EndCanvas/LoseCanvas")->active_in_hierarchy(); }
    bool blurred() { return object("MainCamera")->get_component<GaussianBlurFilter>()->enabled(); }
    SceneLoader& loader() { return engine().service<SceneLoader>(); }
    // Down: the health at 0 or below and a fixed step to see it.
    void go_down(float health = -4) {
        // The default of -4 lies under zero, so the later check for exactly 0 shows that the step
        // clamps the health and does not just leave the value it was given.
        vitals()->Tank_Health = health;
        fixed_step();
    }
};

TEST_F(TankVitalsTest, TheGaragesChoiceSwitchesOnItsTankAndTheLastOneWinsTheCameraAndTheMap) {
    struct Case {
        std::vector<std::string> on;
        const char* driven;  // the tank the camera drives and the map follows the gun of; null: none
    };
    // An empty choice leaves the camera and the map without a tank. With two models switched on
    // both stay active, but T54, the later one in the loop's order below, is the one driven.
    const Case cases[] = {{{"T90"}, "T90"}, {{}, nullptr}, {{"AbramsBF3", "T54"}, "T54"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.on));
        // The last row's battle is dropped before the next load, because every check below finds
        // its objects by path and has to meet this row's tanks.
        engine().set_scene(nullptr);
        load_battle(c.on);
        for (const char* model : {"AbramsBF3", "Merkava", "T54", "T90"}) {
            const bool chosen = std::find(c.on.begin(), c.on.end(), model) != c.on.end();
            EXPECT_EQ(object(std::string("Tanks/") + model)->active_self(), chosen) << model;
            EXPECT_EQ(object(std::string("Cinematic/") + model)->active_self(), chosen) << model;
        }
        GameObject* driven = object("MainCamera")->get_component<TankOrbitCamera>()->current_tank.get();
        GameObject* followed = object("MiniMap")->get_component<RadarMap>()->target.get();
        // The continue matters: the checks after it build paths from c.driven, and adding a null
        // char pointer to a std::string is undefined behaviour.
        if (!c.driven) {
            EXPECT_EQ(driven, nullptr);
            EXPECT_EQ(followed, nullptr);
            continue;
        }
        EXPECT_EQ(driven, object(std::string("Tanks/") + c.driven));
        EXPECT_EQ(followed, object(std::string("Tanks/") + c.driven + "/Turret/Barrel/MachineGun"));
        // The enemy tanks fight the same tank.
        EXPECT_EQ(enemy(1)->PlayerTank.get(), driven);
    }
    // The events are not cleared between rows, so three loads give three starts, the one without a
    // tank included.
    EXPECT_EQ(level_values("LevelStart"), (std::vector<std::string>(3, "SecondLevelStart")));
}

TEST_F(TankVitalsTest, TheFixedStepPaintsHealthHoldsItAtAHundredAndColoursItByItsValue) {
    load_battle();
    struct Case {
        float health;
        float kept;
        // Expected channels on the 0 to 255 scale with the fraction cut. At 37.6 health green is
        // 37.6 x 2.24 = 84.224, so 84, and red is 62.4 x 2.24 = 139.776, so 139.
        int red, green;
    };
    // 2.24 x 50 is a hair above 112 in double precision, so red is cut to 111.
    for (const Case& c : {Case{130, 100, 0, 224}, Case{50, 50, 111, 112}, Case{37.6f, 37.6f, 139, 84}}) {
        SCOPED_TRACE(c.health);
        vitals()->Tank_Health = c.health;
        fixed_step();
        EXPECT_FLOAT_EQ(vitals()->Tank_Health, c.kept);
        const Color colour = object("Canvas/HealthBar")->get_component<Image>()->color;
        // The channel is a float fraction of 255, so scaling it back may land just under the whole
        // number; lround recovers it where a cast could lose one.
        EXPECT_EQ(std::lround(colour.r * 255), c.red);
        EXPECT_EQ(std::lround(colour.g * 255), c.green);
        // The text shows the held value with its fraction dropped: 130 reads 100 and 37.6 reads
        // 37.
        EXPECT_EQ(object("Canvas/HealthText")->get_component<Text>()->text,
                  std::to_string(static_cast<int>(c.kept)));
    }
    EXPECT_FALSE(lose_page_shown());
}

TEST_F(TankVitalsTest, TheLosePageStopsTimeOnceAndAHeartRevivesWithSeventyEvenWithAShellInFlight) {
    // Two hearts, so that spending one leaves 1 and cannot be mistaken for the count being
    // cleared.
    Prefs::set_int("Hearts", 2);
    load_battle();
    // An enemy shell on its way to the tank when it goes down.
    GameObject* tank = this->tank();
    GameObject* shell_template = enemy(1)->Tank_Missle.get();
    // The shell starts 20 m in front of the tank and 1 m up, turned back along -z so that it
    // points at the hull.
    GameObject* shell =
        instantiate(shell_template, tank->position() + Vec3(0, 1, 20), look_rotation(Vec3(0, 0, -1)));
    ASSERT_NE(shell, nullptr);
    shell->get_component<Rigidbody>()->set_is_kinematic(true);  // it stays 20 m off: its ray meets the hull

    go_down();
    EXPECT_FLOAT_EQ(vitals()->Tank_Health, 0);
    EXPECT_EQ(engine().time_scale(), 0);
    EXPECT_TRUE(lose_page_shown());
    EXPECT_TRUE(object("EndCanvas")->active_self());
    EXPECT_FALSE(object("Canvas/Controls")->active_self());
    EXPECT_FALSE(object("MainPostPro")->active_self());
    EXPECT_TRUE(object("PausePostPro")->active_self());
    EXPECT_TRUE(blurred());
    // The health stays at 0 through these 30 frames, so a loss reported per frame would show up as
    // repeated LevelLost events.
    step(30);
    EXPECT_EQ(level_values("LevelLost"), std::vector<std::string>{"SecondLevelLost"}) << "once per loss";
    EXPECT_FLOAT_EQ(vitals()->Tank_Health, 0) << "the shell in flight does not hit while time stands";
    EXPECT_FALSE(shell->is_destroying());

    vitals()->SpentHeart();
    EXPECT_FLOAT_EQ(vitals()->Tank_Health, 70);
    EXPECT_EQ(Prefs::get_int("Hearts"), 1);
    EXPECT_EQ(engine().time_scale(), 1);
    EXPECT_FALSE(lose_page_shown());
    EXPECT_TRUE(object("Canvas/Controls")->active_self());
    EXPECT_TRUE(object("MainPostPro")->active_self());
    EXPECT_FALSE(object("PausePostPro")->active_self());
    EXPECT_FALSE(blurred());
    EXPECT_EQ(level_values("HeartSpent"), std::vector<std::string>{"SecondLevelHeartSpent"});
    // From 70 the shell has to take between 8 and 11 points, which gives the window of 59 to 62.
    step();
    EXPECT_LE(vitals()->Tank_Health, 62) << "the shell hits once time runs again";
    EXPECT_GE(vitals()->Tank_Health, 59);

    // Without a heart nothing happens; the ad's continue revives without one and without an event.
    Prefs::set_int("Hearts", 0);
    go_down();
    vitals()->SpentHeart();
    EXPECT_TRUE(lose_page_shown());
    EXPECT_EQ(engine().time_scale(), 0);
    // The hearts are still 0 here, so this revive cannot have gone through the heart path:
    // HeartSpent stays at one event while LevelLost has reached two.
    vitals()->resume_after_reward_ad();
    EXPECT_FLOAT_EQ(vitals()->Tank_Health, 70);
    EXPECT_FALSE(lose_page_shown());
    EXPECT_EQ(level_values("HeartSpent").size(), 1u);
    EXPECT_EQ(level_values("LevelLost").size(), 2u);
}

TEST_F(TankVitalsTest, RestartWithoutAdsLoadsLevelTwoThenSendsItsTwoEventsAndButtonsLeaveByTheTable) {
    load_battle();
    Prefs::set_string("CanShowAD", "False");
    // Loading the battle sends a level start event of its own, which would spoil the exact list of
    // names compared below.
    events().clear();
    vitals()->RestartMissionButton();
    EXPECT_TRUE(loader().is_loading()) << "the load starts first";
    EXPECT_TRUE(object("LoadingScreen")->active_self());
    ASSERT_EQ(event_names(), (std::vector<std::string>{"RestartLevel", "RestartLevelTotal"}));
    EXPECT_EQ(level_values("RestartLevel"), std::vector<std::string>{"SecondLevelRestartCanShowADFalse"});
    EXPECT_TRUE(ads().requests().empty());
    ASSERT_TRUE(run_until_scene_swapped());
    EXPECT_EQ(last_loaded_index(), PlayerTankHealth::kLevelBuildIndex);
}

TEST_F(TankVitalsTest, LoadLevelRefusesAnIndexOutsideTheBuildTableAndTheMenuButtonLoadsTheMenu) {
    load_battle();
    // A refused index must leave the loader idle; the menu button after it then starts the only
    // load of this test.
    vitals()->LoadLevel(42);
    EXPECT_FALSE(loader().is_loading());
    EXPECT_TRUE(log().contains("LoadLevel refused: build index 42"));
    vitals()->MainMenuButton();
    ASSERT_TRUE(run_until_scene_swapped());
    EXPECT_EQ(last_loaded_index(), 0);
}

TEST_F(TankVitalsTest, TwoTanksDownInOneStepFromSevenSkipTheFirstTracksFadeAndNoneLeftOpensTheGate) {
    load_battle();
    AliveTanksNumber* count = counter();
    AudioSource* first = count->AudioSrc1.get();
    AudioSource* second = count->AudioSrc2.get();
    count->AliveTanks = 7;
    // The loop compares floats exactly, which works only because the fade ends on kLoudVolume
    // itself. The cap of 700 steps turns a fade that misses the value into a failed check and not
    // an endless loop.
    for (int i = 0; i < 700 && first->volume() != AliveTanksNumber::kLoudVolume; ++i) fixed_step();
    EXPECT_EQ(first->volume(), AliveTanksNumber::kLoudVolume) << "12 s of fade end exactly on 0.6";
    EXPECT_FALSE(second->is_playing());

    // Going from 7 to 5 between two steps means that no step sees six tanks. The fade tied to six,
    // timed by lerptime2, never begins, and the second track starts while the first keeps its full
    // volume.
    count->AliveTanks = 5;
    fixed_step();
    fixed_step();
    EXPECT_EQ(count->lerptime2, 0) << "six tanks never lived in a step";
    EXPECT_EQ(first->volume(), AliveTanksNumber::kLoudVolume);
    EXPECT_TRUE(second->is_playing());
    EXPECT_GT(second->volume(), 0);
    EXPECT_TRUE(object("Gate")->active_self());

    // An inactive Gate object is the open gate. It was still active with five tanks left, and the
    // fourth fade timer starts in the same step.
    count->AliveTanks = 0;
    fixed_step();
    EXPECT_FALSE(object("Gate")->active_self());
    EXPECT_GT(count->lerptime4, 0);
}

}  // namespace
}  // namespace fps::test
