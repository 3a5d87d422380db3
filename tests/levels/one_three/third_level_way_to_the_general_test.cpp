// The end of level three in the objectives fixture: the mission board's tasks page and door
// check, the way to the general's point, the rescue that frees the hostage, and the general's
// death with the last cinematic and the win.

#include "levels/one_three/level_three_fixture.h"

#include "combat/third_level_enemy.h"
#include "levels/one_three/third_level_enemy_general_trigger.h"
#include "levels/one_three/third_level_hostage_cinematic_manager.h"
#include "levels/one_three/third_level_last_cinematic_manager.h"
#include "levels/one_three/third_level_scene_manager.h"
#include "platform/animation/animator.h"
#include "platform/physics/physics.h"
#include "platform/render/render_state.h"
#include "platform/ui/ui.h"

namespace fps::test {
namespace {

// A spot outside the triggers and the board's own spot. Moving from the first to the second gives
// a fresh entry.
const Vec3 kAway(0, 1, -20);
const Vec3 kBoard(20, 1, -20);

// Takes hold of the managers while their objects may still be off, so a test can set flags on them
// before it switches anything on. Most of the story is skipped by writing those flags by hand;
// each test then sets off one trigger and follows what comes of it by the clock.
class ThirdLevelEndTest : public LevelThreeFixtureTest {
protected:
    void SetUp() override {
        load("third_level_objectives.json");
        director = at("Director")->get_component<ThirdLevelSceneManager>();
        rescue = at("HostagePoint")->get_component<ThirdLevelHostageCinematicManager>();
        board = at("Board")->get_component<ThirdLevelEnemyGeneralTrigger>();
        last = at("GeneralPoint")->get_component<ThirdLevelLastCinematicManager>();
    }
    // Both objects have to be on: the board judges the tasks by what the director has recorded.
    void open_board() {
        at("Director")->set_active(true);
        at("Board")->set_active(true);
        step();
    }
    Color colour(const char* line) {
        return at(std::string("Canvas/TasksPage/") + line)->get_component<Text>()->color;
    }
    // Goes away first, so that an entry happens even when the player already stands at the board.
    void enter_board() {
        put_player(kAway);
        put_player(kBoard);
    }

    ThirdLevelSceneManager* director = nullptr;
    ThirdLevelHostageCinematicManager* rescue = nullptr;
    ThirdLevelEnemyGeneralTrigger* board = nullptr;
    ThirdLevelLastCinematicManager* last = nullptr;
};

TEST_F(ThirdLevelEndTest, TheTasksPageColoursEachTaskAndTheKillLineIsDoneAtExactlyTwentyFiveDead) {
    open_board();
    // The hostage is left captive, so the way stays shut and an entry shows the page instead of
    // opening it.
    director->NotebookTaken = true;
    director->DocumentsTaken = true;
    struct Case {
        int dead;
        bool kill_done;
    };
    // The page is coloured anew at each entry: the kill line turns to done at 25 and back to open
    // at 26, since the count is compared for equality.
    for (const Case c : {Case{24, false}, Case{25, true}, Case{26, false}}) {
        SCOPED_TRACE(c.dead);
        director->DeadEnemiesNumber = c.dead;
        enter_board();
        EXPECT_TRUE(on("Canvas/TasksPage"));
        EXPECT_EQ(colour("Laptop"), ThirdLevelEnemyGeneralTrigger::kDone);
        EXPECT_EQ(colour("Documents"), ThirdLevelEnemyGeneralTrigger::kDone);
        EXPECT_EQ(colour("Hostage"), ThirdLevelEnemyGeneralTrigger::kOpen);
        EXPECT_EQ(colour("Kill"),
                  c.kill_done ? ThirdLevelEnemyGeneralTrigger::kDone : ThirdLevelEnemyGeneralTrigger::kOpen);
    }
    // The checks above compare against the same constants that the board paints with, so they
    // would pass with any colour. This one pins the value itself. The round brackets keep the
    // commas inside the braces from splitting the macro's arguments.
    EXPECT_EQ(ThirdLevelEnemyGeneralTrigger::kDone, (Color{0, 1, 0, 1}));
    board->CloseMissionTasksPage();
    EXPECT_FALSE(on("Canvas/TasksPage"));
    EXPECT_FALSE(on("GeneralPoint")) << "the hostage is not free";
}

TEST_F(ThirdLevelEndTest,
       TasksDoneBetweenTwoDoorChecksOpenTheDoorAtTheNextCheckAndAnEarlyEntryOpensTheWayAtOnce) {
    open_board();
    // The dead count is left alone here: with the two items taken, the hostage's flag below is the
    // last thing that the way needs.
    director->NotebookTaken = director->DocumentsTaken = true;
    // The door is checked every 2 s, so the next check is due at about 4 s. The entry below falls
    // between the two.
    advance(2.1);  // just past a door check
    rescue->HostageFree = true;
    EXPECT_TRUE(on("Gate"));

    // Entered before the next check: the way opens all the same.
    enter_board();
    // The entry opens the way by itself: the general's point and its indicator come on and the
    // board loses its mesh, while the gate still waits for the timed check.
    EXPECT_TRUE(on("GeneralPoint"));
    EXPECT_NE(find_object("TargetIndicator 2(Clone)"), nullptr);
    EXPECT_FALSE(at("Board")->get_component<MeshFilter>()->has_mesh());
    EXPECT_FALSE(on("Canvas/TasksPage"));
    EXPECT_TRUE(on("Gate"));

    advance(2);
    EXPECT_FALSE(on("Gate")) << "the door check still runs";
    ASSERT_NE(find_object("TargetIndicator 6(Clone)"), nullptr);
    // A second entry does nothing: the board's indicator, made after the way opened, stays.
    find_object("TargetIndicator 2(Clone)")->set_active(false);
    enter_board();
    // The first indicator was hidden just before, so a second one made by this entry would be the
    // one found here.
    EXPECT_EQ(find_object("TargetIndicator 2(Clone)"), nullptr) << "no second indicator for the general";
    EXPECT_NE(find_object("TargetIndicator 6(Clone)"), nullptr);
    advance(10);
    EXPECT_NE(find_object("TargetIndicator 6(Clone)"), nullptr);
}

TEST_F(ThirdLevelEndTest, TheRescuePlaysOnceFromTheEntryAndTheHostageStaysFreeAfterThePointIsOff) {
    at("HostagePoint")->set_active(true);
    step();
    // Fetched now because the gun leaves its parent later, and this path no longer leads to it
    // then.
    GameObject* gun = at("Rescue/Captor/Gun");
    put_player(Vec3(0, 1, 20));
    EXPECT_TRUE(on("Canvas/BlackScreen3"));
    EXPECT_FALSE(rescue->DoForOnce);
    EXPECT_FALSE(at("HostagePoint")->get_component<RadarMarker>()->active);
    // Counted from the entry, the checks fall at 2.05, 17.95, 18.05, 46.05 and 48.15 s. The second
    // and third stand on either side of the gun's fall at 18 s.
    advance(2.05);
    EXPECT_FALSE(on("Player"));
    EXPECT_TRUE(on("Rescue/Camera"));
    EXPECT_TRUE(on("Rescue/Captor2"));
    EXPECT_FALSE(on("Canvas/BlackScreen3"));
    EXPECT_TRUE(on("Canvas/Blood"));
    EXPECT_TRUE(on("Looks/Main"));
    advance(15.9);
    EXPECT_NE(gun->parent(), nullptr);
    advance(0.1);
    EXPECT_EQ(gun->parent(), nullptr) << "the captor's gun falls at 18 s";
    EXPECT_TRUE(gun->get_component<Rigidbody>()->use_gravity());
    advance(28);
    // The flag is already set while the black screen still covers the change back to the player,
    // about two seconds before the point switches itself off.
    EXPECT_TRUE(rescue->HostageFree);
    EXPECT_TRUE(on("Player"));
    EXPECT_TRUE(on("Rescue/Woman"));
    EXPECT_TRUE(on("Rescue/Captor")) << "the captor of the first shots stays";
    EXPECT_FALSE(on("Rescue/Captor2"));
    const auto& controller = at("Rescue/Woman/Model")->get_component<Animator>()->controller();
    ASSERT_TRUE(controller);
    EXPECT_EQ(controller->name, "WomanSoldierAnimator");
    EXPECT_TRUE(on("Canvas/BlackScreen4"));
    advance(2.1);
    EXPECT_FALSE(on("Canvas/BlackScreen4"));
    EXPECT_FALSE(on("HostagePoint"));
    EXPECT_TRUE(rescue->HostageFree) << "still readable with its object off";

    // Back on, the point ignores a second entry.
    at("HostagePoint")->set_active(true);
    put_player(kAway);
    put_player(Vec3(0, 1, 20));
    EXPECT_FALSE(on("Canvas/BlackScreen3"));
    // In the first run the player was off 2.05 s after the entry, so still being on after 3 s
    // shows that no second rescue has begun.
    advance(3);
    EXPECT_TRUE(on("Player"));
}

TEST_F(ThirdLevelEndTest, TheGeneralsDeathPlaysTheLastCinematicAndTheWinStopsTimeFiftyAndAHalfSecondsLater) {
    at("GeneralPoint")->set_active(true);
    step();
    put_player(Vec3(40, 1, -20));
    auto* general = at("Soldiers/General")->get_component<ThirdLevelEnemy>();
    // Both pointers are taken before the cinematic, since the gun is detached from its parent
    // during it.
    GameObject* gun = at("Last/GeneralCinematic/Gun");
    EXPECT_TRUE(on("Soldiers/General"));
    EXPECT_FALSE(at("GeneralPoint")->get_component<MeshFilter>()->has_mesh());
    // The fixture keeps soldier components off; his is switched on to see the watch switch it off.
    general->set_enabled(true);
    step();  // his start
    general->EnemyHealth = 0;
    // The watch reacts to the general's health and switches his component off. His object stays
    // visible until the black screen has covered the view, as the next checks show.
    ASSERT_TRUE(run_until([&] { return !general->enabled(); }, 0.05)) << "at the next fixed step";
    EXPECT_TRUE(on("Canvas/BlackScreen3"));
    EXPECT_TRUE(on("Soldiers/General"));
    advance(2.05);
    EXPECT_FALSE(on("Soldiers/General"));
    EXPECT_TRUE(on("Last/Shots"));
    EXPECT_TRUE(on("Last/Props"));
    EXPECT_FALSE(on("Canvas/Controls"));
    EXPECT_FALSE(on("Canvas/BlackScreen3"));
    const auto& profile = at("Looks/Main")->get_component<PostProcessVolume>()->profile;
    ASSERT_TRUE(profile);
    EXPECT_EQ(profile->name, "MainPostProProfile");
    advance(4);
    EXPECT_EQ(gun->parent(), nullptr);
    EXPECT_TRUE(gun->get_component<Rigidbody>()->use_gravity());
    advance(18);
    // The ending sets its own terrain distances, grass and fog at set moments. They are compared
    // exactly because they are assigned and not blended towards.
    auto* terrain = at("Terrain")->get_component<Terrain>();
    EXPECT_EQ(terrain->tree_billboard_distance, 85);
    EXPECT_EQ(terrain->base_map_distance, 120);
    EXPECT_EQ(terrain->waving_grass_amount, 0.45f);
    advance(13);
    EXPECT_EQ(RenderSettings::current().fog_density, 0.004f);
    advance(3.6);
    EXPECT_EQ(RenderSettings::current().fog_density, 0.006f);
    // Counted from the death, the advances reach 50.45 s here and 50.65 s after the next one, so
    // the win at 50.5 s lies between the two checks.
    advance(9.8);
    EXPECT_EQ(Time::time_scale(), 1);
    EXPECT_FALSE(on("EndWinManager"));
    advance(0.2);
    // Game time stands still from here on, so this has to be the last stretch of the test that
    // waits for anything timed.
    EXPECT_EQ(Time::time_scale(), 0);
    EXPECT_TRUE(on("EndWinManager"));
    EXPECT_TRUE(on("Canvas/EndCanvas/WinCanvas"));
    EXPECT_FALSE(on("Looks/Main"));
    EXPECT_TRUE(on("Looks/Pause"));
}

}  // namespace
}  // namespace fps::test
