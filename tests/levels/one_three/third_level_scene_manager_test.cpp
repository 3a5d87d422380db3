// Level three's director in the objectives fixture: the all-dead step and its exact count, the
// indicators it makes for what is still open, the pick-ups and their triggers, and the alert
// scan that drives the stealth cubes and the music's alert flag.

#include "levels/one_three/level_three_fixture.h"

#include "combat/third_level_enemy.h"
#include "levels/one_three/objects_pick_trigger.h"
#include "levels/one_three/third_level_hostage_cinematic_manager.h"
#include "levels/one_three/third_level_scene_manager.h"
#include "platform/audio/audio.h"
#include "platform/render/render_state.h"

namespace fps::test {
namespace {

// Each test starts from a freshly loaded scene whose director stands still until start_director,
// so counts and flags can be set before or after its start. The tests drive it by writing its
// public fields, calling its pick-up methods or moving the player, then let time pass and read the
// outcome from which objects are on.
class ThirdLevelObjectivesTest : public LevelThreeFixtureTest {
protected:
    void SetUp() override {
        load("third_level_objectives.json");
        director = at("Director")->get_component<ThirdLevelSceneManager>();
    }
    // The director's object comes on, as the opening cinematic switches it on.
    void start_director() {
        at("Director")->set_active(true);
        step();
    }
    ThirdLevelEnemy* soldier(const char* name) {
        return at(std::string("Soldiers/") + name)->get_component<ThirdLevelEnemy>();
    }
    // find_object passes over inactive objects, so false means either that the indicator was not
    // made or that it has been hidden again.
    static bool indicator(const char* name) { return find_object(name) != nullptr; }

    ThirdLevelSceneManager* director = nullptr;
};

TEST_F(ThirdLevelObjectivesTest, TheHostagePointOpensAtTheFirstCheckWithTheDeadCountExactlyAtTheSetting) {
    struct Case {
        int setting;
        int dead;
        bool opens;
    };
    // The last case is the telling one: with a setting of 1 and 2 dead the point stays shut, so
    // the counts are compared for equality and not for "at least". The first case shows that 0
    // dead against a setting of 0 counts as all dead.
    for (const Case c : {Case{0, 0, true}, Case{2, 2, true}, Case{2, 1, false}, Case{1, 2, false}}) {
        SCOPED_TRACE(::testing::Message() << "setting " << c.setting << ", dead " << c.dead);
        // The test framework calls SetUp once per test, so each case loads the scene again to get
        // an unused DoForOnce and no indicators from the case before.
        SetUp();
        director->AllEnemiesCountInScene = c.setting;
        start_director();
        director->DeadEnemiesNumber = c.dead;
        advance(0.9);
        EXPECT_FALSE(on("HostagePoint")) << "no check before 1 s";
        advance(0.2);
        EXPECT_EQ(on("HostagePoint"), c.opens);
        EXPECT_EQ(on("Door"), !c.opens);
        EXPECT_EQ(indicator("TargetIndicator 3(Clone)"), c.opens);
        EXPECT_EQ(indicator("TargetIndicator 4(Clone)"), c.opens);
        EXPECT_EQ(indicator("TargetIndicator 5(Clone)"), c.opens);
        // DoForOnce is the latch of the all-dead step: true while the step is still to come, false
        // once it has run.
        EXPECT_EQ(director->DoForOnce, !c.opens);
        advance(3);
        EXPECT_EQ(on("HostagePoint"), c.opens) << "later checks change nothing";
        engine().set_scene(nullptr);
    }
}

TEST_F(ThirdLevelObjectivesTest, OnlyWhatIsStillOpenAtTheAllDeadStepGetsAnIndicatorAndTakingItLaterHidesIt) {
    start_director();
    director->AllEnemiesCountInScene = 2;
    at("HostagePoint")->get_component<ThirdLevelHostageCinematicManager>()->HostageFree = true;
    director->NotebookPick();
    director->NotebookPick();  // twice within 0.1 s: the same result
    // The radar marker goes out within the call itself; the flag, the object and the trigger's
    // CanPick are read 0.15 s later, past the 0.1 s delay.
    EXPECT_FALSE(at("Items/Notebook")->get_component<RadarMarker>()->active);
    advance(0.15);
    EXPECT_TRUE(director->NotebookTaken);
    EXPECT_FALSE(on("Items/Notebook"));
    EXPECT_FALSE(at("Items/NotebookCube")->get_component<ObjectsPickTrigger>()->CanPick);

    // The notebook and the hostage were settled before the count reached 2, so of the three
    // indicators the step can make, the documents' one is left.
    director->DeadEnemiesNumber = 2;
    advance(1.1);
    ASSERT_TRUE(on("HostagePoint"));
    EXPECT_FALSE(indicator("TargetIndicator 3(Clone)")) << "the notebook was taken before";
    EXPECT_FALSE(indicator("TargetIndicator 5(Clone)")) << "the hostage was free already";
    ASSERT_TRUE(indicator("TargetIndicator 4(Clone)"));

    // Switched on by hand so that finding it off at the end proves that the pick-up hid it.
    at("Canvas/DocumentPickButton")->set_active(true);
    director->DocumentsPick();
    advance(0.05);
    EXPECT_TRUE(indicator("TargetIndicator 4(Clone)")) << "hidden 0.1 s after the button";
    advance(0.1);
    EXPECT_FALSE(indicator("TargetIndicator 4(Clone)"));
    EXPECT_TRUE(director->DocumentsTaken);
    EXPECT_FALSE(on("Canvas/DocumentPickButton"));
}

TEST_F(ThirdLevelObjectivesTest,
       APickUpTriggerShowsItsButtonOnlyWhileTheItemCanBeTakenAndAlwaysHidesItOnLeaving) {
    start_director();
    put_player(Vec3(-10, 1, 0));
    EXPECT_TRUE(on("Canvas/NotebookPickButton"));
    EXPECT_FALSE(on("Canvas/DocumentPickButton"));
    put_player(Vec3(0, 1, -20));
    EXPECT_FALSE(on("Canvas/NotebookPickButton"));

    put_player(Vec3(-10, 1, 0));
    director->NotebookPick();
    advance(0.15);
    EXPECT_FALSE(on("Canvas/NotebookPickButton")) << "taken: the director hides it";
    // Leaving and coming back makes a fresh entry. Without it the button would be off just because
    // nothing had asked for it again.
    put_player(Vec3(0, 1, -20));
    put_player(Vec3(-10, 1, 0));
    EXPECT_FALSE(on("Canvas/NotebookPickButton")) << "a taken item shows no button";
}

TEST_F(ThirdLevelObjectivesTest,
       TheAlertScanFollowsLivingSoldiersThatSawThePlayerAndPassesOverTaggedPartsWithout) {
    start_director();
    advance(1.1);
    EXPECT_FALSE(director->EnemySawMusic);
    EXPECT_TRUE(on("Canvas/StealthCube1"));

    // Written by hand: the scan reads Saw and EnemyHealth from the soldier, whose own component
    // the fixture keeps off.
    soldier("A")->Saw = true;
    advance(1);
    EXPECT_TRUE(director->EnemySawMusic);
    EXPECT_FALSE(on("Canvas/StealthCube1"));
    EXPECT_FALSE(on("Canvas/StealthCube2"));

    soldier("A")->EnemyHealth = 0;  // the only alerted soldier dies
    advance(1);
    EXPECT_FALSE(director->EnemySawMusic);
    EXPECT_TRUE(on("Canvas/StealthCube1"));
    EXPECT_TRUE(on("Canvas/StealthCube2"));

    // With no soldier left to examine, the flag and the cubes stay as they are.
    soldier("A")->EnemyHealth = 3;
    // Saw is still true from before, so giving the health back is enough to raise the alert at the
    // next scan.
    advance(1);
    ASSERT_TRUE(director->EnemySawMusic);
    at("Soldiers/A")->set_active(false);
    at("Soldiers/B")->set_active(false);
    advance(2);
    EXPECT_TRUE(director->EnemySawMusic) << "only BodyPart is left, and it carries no soldier";
    EXPECT_FALSE(on("Canvas/StealthCube1"));
}

}  // namespace
}  // namespace fps::test
