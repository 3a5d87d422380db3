// Level two's flow after the battle, on a small scene built here: the cinematic trigger with the
// hint while a tank lives and the fade and hand-over after the last kill, the director's four
// timed steps with the health the drone phase brings, the drone picture's interference by the
// tank's health, the win 5 s after the poll that finds 24 kills, a win that falls due under the lose
// page, and the second spawner joining.

#include "levels/two_four_five/alive_tanks_number.h"
#include "levels/two_four_five/fifth_level_enemy_instantiate_manager.h"
#include "levels/two_four_five/player_tank_health.h"
#include "levels/two_four_five/second_level_cinematic.h"
#include "levels/two_four_five/second_level_cinematic_trigger.h"
#include "levels/two_four_five/tags.h"
#include "platform/physics/physics.h"
#include "platform/render/render_state.h"
#include "progress/services_fixture.h"

#include <map>
#include <string>

namespace fps::test {
namespace {

// build() has to come first in each test: it makes the objects, wires the components and runs one
// step. Tests then either call the trigger's callbacks directly or use start_director() to go
// straight to the timeline, and read the results through on().
class SecondLevelFlowTest : public ServicesTest {
protected:
    // The name is both the scene name and the key in the map. A slash, as in Cinematic/Tank, is
    // just part of the key and creates no parent; making a name twice would leave the map with the
    // newer object.
    GameObject* make(const std::string& name, bool on = true) {
        GameObject* o = scene().create_object(name);
        o->set_active(on);
        objects[name] = o;
        return o;
    }
    // Throws for a name that was not made, so a misspelt name stops the test instead of reading a
    // null object.
    GameObject* at(const std::string& name) { return objects.at(name); }
    // Reads the object's own switch, which is what the components set, and not whether its parents
    // are on.
    bool on(const std::string& name) { return at(name)->active_self(); }

    // Everything the two components switch, in the states the level scene gives them.
    void build() {
        GameObject* vitals_object = make("TankHealthManager");
        make("Tank");
        make("Cinematic/Tank", false);
        make("MainCamera");
        make("CubeTriggerCinematic");
        vitals = vitals_object->add_component<PlayerTankHealth>();
        vitals->AbramsBF3Tank = at("Tank");
        vitals->AbramsBF3TankCinematic = at("Cinematic/Tank");
        vitals->CubeTriggerCinematic = at("CubeTriggerCinematic");
        // The tank begins switched off, and the stored choice below lets the vitals pick it in the
        // step that ends build(). Later checks rely on this: the trigger's MainTank is this
        // object, and it is on until the fade ends.
        at("Tank")->set_active(false);
        Prefs::set_string("AbramsBF3", "On");

        counter = make("EnemyTanksManager")->add_component<AliveTanksNumber>();
        // One tank alive keeps the trigger at its hint; a test sets this to 0 to stand for the
        // last kill.
        counter->AliveTanks = 1;

        director_object = make("CinematicManager");
        director = director_object->add_component<SecondLevelCinematic>();
        // Kept disabled so that the step at the end of build() does not start the timeline; either
        // the trigger or start_director() enables it.
        director->set_enabled(false);
        trigger = at("CubeTriggerCinematic")->add_component<SecondLevelCinematicTrigger>();

        // These start off, so a later check that one is on proves it was switched. The next list
        // starts on for the opposite reason, except for a few objects that serve only as targets
        // or parents of components.
        for (const char* name : {"Fader1",
                                 "Fader2",
                                 "TextDestroyAllTanks",
                                 "ShotLists",
                                 "Cinematic_Camera",
                                 "Drone",
                                 "Audios",
                                 "F36",
                                 "Explosion1",
                                 "Explosion2",
                                 "Smoke1",
                                 "DroneCamera",
                                 "DroneButtonsCanvas",
                                 "DroneHUD",
                                 "DronePostPro",
                                 "Enemy",
                                 "InstantiateManager",
                                 "InstantiateManager1",
                                 "InstantiateManager2",
                                 "HealthBar",
                                 "SMG_Gun_Image",
                                 "EndCanvas",
                                 "WinCanvas",
                                 "EndWinmanager",
                                 "PausePostPro"})
            make(name, false);
        for (const char* name :
             {"MainCamera_Camera", "MainCanvasController", "MainPostPro", "TankAimPostPro", "Missle",
              "TankButtonsCanvas", "TankPostPro", "MainTrackpadCanvas", "EnemyTanks", "Missle_Image",
              "CinematicTankMainGun", "DroneCameraTransform"})
            make(name);
        glitch = at("DroneCamera")->add_component<GlitchFilter>();
        glitch->set_enabled(false);
        radar = make("RadarCanvas")->add_component<RadarMap>();
        mini_map = make("MiniMapObj")->add_component<RadarMap>();
        spawner = at("InstantiateManager1")->add_component<FifthLevelEnemyInstantiateManager>();
        // Above the two at which the second spawner joins, so the polls in the other tests leave
        // InstantiateManager2 alone.
        spawner->MaxEnemiesCanInstantiate = 6;

        SecondLevelCinematicTrigger& t = *trigger;
        t.ShotLists = at("ShotLists");
        t.Cinematic_Camera = at("Cinematic_Camera");
        t.MainCamera = at("MainCamera");
        t.MainCamera_Camera = at("MainCamera_Camera");
        t.TankCinematic = at("Cinematic/Tank");
        t.CinematicManager = director_object;
        t.Fader1 = at("Fader1");
        t.Fader2 = at("Fader2");
        t.EnemyAliveTanksManager = at("EnemyTanksManager");
        t.TextDestroyAllTanks = at("TextDestroyAllTanks");
        t.MainCanvasController = at("MainCanvasController");
        t.Drone = at("Drone");
        t.Audios = at("Audios");
        t.MainPostPro = at("MainPostPro");
        t.TankAimPostPro = at("TankAimPostPro");

        SecondLevelCinematic& d = *director;
        // Pairs each field of the director with the name of the object it gets, and one assignment
        // through the member pointer fills them all. Names mostly match the fields, but
        // PlayerHealthManager takes TankHealthManager. A new GameObject field of the director
        // needs a row here and an object made above.
        for (auto [field, name] :
             std::initializer_list<std::pair<Ref<GameObject> SecondLevelCinematic::*, const char*>>{
                 {&SecondLevelCinematic::Explosion1, "Explosion1"},
                 {&SecondLevelCinematic::Explosion2, "Explosion2"},
                 {&SecondLevelCinematic::Smoke1, "Smoke1"},
                 {&SecondLevelCinematic::Cinematic_Camera, "Cinematic_Camera"},
                 {&SecondLevelCinematic::F36, "F36"},
                 {&SecondLevelCinematic::Missle, "Missle"},
                 {&SecondLevelCinematic::InstantiateManager, "InstantiateManager"},
                 {&SecondLevelCinematic::RadarCanvas, "RadarCanvas"},
                 {&SecondLevelCinematic::HealthBar, "HealthBar"},
                 {&SecondLevelCinematic::MainTrackpadCanvas, "MainTrackpadCanvas"},
                 {&SecondLevelCinematic::MainCanvasController, "MainCanvasController"},
                 {&SecondLevelCinematic::EndCanvas, "EndCanvas"},
                 {&SecondLevelCinematic::WinCanvas, "WinCanvas"},
                 {&SecondLevelCinematic::MainPostPro, "MainPostPro"},
                 {&SecondLevelCinematic::PausePostPro, "PausePostPro"},
                 {&SecondLevelCinematic::PlayerHealthManager, "TankHealthManager"},
                 {&SecondLevelCinematic::EnemyTanks, "EnemyTanks"},
                 {&SecondLevelCinematic::CinematicTankMainGun, "CinematicTankMainGun"},
                 {&SecondLevelCinematic::Missle_Image, "Missle_Image"},
                 {&SecondLevelCinematic::SMG_Gun_Image, "SMG_Gun_Image"},
                 {&SecondLevelCinematic::EndWinmanager, "EndWinmanager"},
                 {&SecondLevelCinematic::DroneCamera, "DroneCamera"},
                 {&SecondLevelCinematic::TankButtonsCanvas, "TankButtonsCanvas"},
                 {&SecondLevelCinematic::DroneButtonsCanvas, "DroneButtonsCanvas"},
                 {&SecondLevelCinematic::DroneHUD, "DroneHUD"},
                 {&SecondLevelCinematic::TankPostPro, "TankPostPro"},
                 {&SecondLevelCinematic::DronePostPro, "DronePostPro"},
                 {&SecondLevelCinematic::Enemy, "Enemy"},
                 {&SecondLevelCinematic::InstantiateManager1, "InstantiateManager1"},
                 {&SecondLevelCinematic::InstantiateManager2, "InstantiateManager2"},
                 {&SecondLevelCinematic::MiniMapObj, "MiniMapObj"},
                 {&SecondLevelCinematic::DroneCameraTransform, "DroneCameraTransform"},
             })
            d.*field = at(name);

        GameObject* hull = make("Hull");
        // The trigger tells the tank by this tag. The second collider below has no tag set, so it
        // stands for anything else that enters.
        hull->set_tag(tags::PlayerTank);
        hull_collider = hull->add_component<BoxCollider>();
        GameObject* other = make("Other");
        other_collider = other->add_component<BoxCollider>();
        // The first step comes after all the wiring, so the components start with their references
        // filled.
        step();
    }

    // The director switched on as the trigger does; its timeline counts from here.
    void start_director() {
        director->set_enabled(true);
        step();
    }

    // The scene owns these objects, and the pointers below are plain views of them. Once the scene
    // is replaced they are stale, so the map is cleared and build() run again.
    std::map<std::string, GameObject*> objects;
    PlayerTankHealth* vitals = nullptr;
    AliveTanksNumber* counter = nullptr;
    GameObject* director_object = nullptr;
    SecondLevelCinematic* director = nullptr;
    SecondLevelCinematicTrigger* trigger = nullptr;
    GlitchFilter* glitch = nullptr;
    RadarMap* radar = nullptr;
    RadarMap* mini_map = nullptr;
    // Held through the type CoverSpawner, which is enough here because the tests need only
    // MaxEnemiesCanInstantiate.
    CoverSpawner* spawner = nullptr;
    BoxCollider* hull_collider = nullptr;
    BoxCollider* other_collider = nullptr;
};

TEST_F(SecondLevelFlowTest, TheHintShowsWhileATankLivesAndTheCinematicStartsOnReenteringAfterTheLastKill) {
    build();
    EXPECT_EQ(trigger->MainTank.get(), at("Tank")) << "the vitals hand the trigger the chosen tank";

    // The callbacks are called by hand with a chosen collider, so no body has to be moved into the
    // trigger and each call is one entry or stay.
    trigger->on_trigger_stay(*other_collider);
    EXPECT_FALSE(on("TextDestroyAllTanks")) << "only the tank's hull counts";
    trigger->on_trigger_stay(*hull_collider);
    EXPECT_TRUE(on("TextDestroyAllTanks"));
    EXPECT_FALSE(on("Fader1"));
    // Leaving takes the hint away, so the stay below, with no tank left, is a fresh entry.
    trigger->on_trigger_exit(*hull_collider);
    EXPECT_FALSE(on("TextDestroyAllTanks"));

    counter->AliveTanks = 0;
    trigger->on_trigger_stay(*hull_collider);
    EXPECT_TRUE(on("Fader1"));
    EXPECT_TRUE(on("Fader2"));
    EXPECT_FALSE(on("MainCanvasController"));
    // Cleared as soon as the fade starts and not at its end; this is what keeps a repeated stay
    // from starting another.
    EXPECT_FALSE(trigger->Cinematic_Can_play);
    // The looks at 1.9 s and 2.1 s lie on either side of the 2 s fade: the tank is still there at
    // the first, and the hand-over is done at the second.
    advance(1.9);
    EXPECT_TRUE(on("Tank")) << "the fade lasts 2 s";
    EXPECT_FALSE(director->enabled());
    // Staying inside does not start a second fade.
    trigger->on_trigger_stay(*hull_collider);
    advance(0.2);
    EXPECT_FALSE(on("Fader2"));
    EXPECT_TRUE(on("ShotLists"));
    EXPECT_TRUE(on("Cinematic/Tank"));
    EXPECT_FALSE(on("MainCamera"));
    EXPECT_FALSE(on("MainCamera_Camera"));
    EXPECT_TRUE(on("Cinematic_Camera"));
    EXPECT_FALSE(on("Tank"));
    EXPECT_TRUE(on("Drone"));
    EXPECT_TRUE(on("Audios"));
    EXPECT_FALSE(on("TankAimPostPro"));
    // The trigger itself enables the director, so in the game the timeline counts from the end of
    // the fade.
    EXPECT_TRUE(director->enabled());
    // One more fade would switch Fader2 on again; none comes.
    advance(2.5);
    EXPECT_FALSE(on("Fader2"));
}

TEST_F(SecondLevelFlowTest, TheTimelineBringsTheJetTheHitAndTheDronePhaseWithFiftyHealthHeldAtAHundred) {
    build();
    // At 80 the two effects can be told apart: adding 50 gives 130, and the limit then brings it
    // to 100.
    vitals->Tank_Health = 80;
    start_director();
    // The looks add up to 19.9, 20.1, 29.9, 30.1 and 42.6 s, so the jet is pinned to 20 s and the
    // explosions to 30 s, each within 0.1 s. The drone phase has to come in the half second after
    // 42.6 s.
    advance(19.9);
    EXPECT_FALSE(on("F36"));
    advance(0.2);
    EXPECT_TRUE(on("F36"));
    advance(9.8);
    EXPECT_FALSE(on("Explosion1"));
    EXPECT_TRUE(on("Missle"));
    advance(0.2);
    EXPECT_TRUE(on("Explosion1"));
    EXPECT_TRUE(on("Explosion2"));
    EXPECT_TRUE(on("Smoke1"));
    EXPECT_FALSE(on("Missle"));
    advance(12.5);
    EXPECT_FALSE(on("DroneCamera"));
    // Nothing before the drone phase may change the health.
    EXPECT_FLOAT_EQ(vitals->Tank_Health, 80);

    // Run to the frame of the drone phase: the health is 130 until the next fixed step.
    ASSERT_TRUE(run_until([&] { return on("DroneCamera"); }, 0.5));
    EXPECT_FLOAT_EQ(vitals->Tank_Health, 130);
    // Waits for the fixed clock to move instead of counting frames, because a frame need not
    // contain a fixed step.
    const double before = engine().fixed_time();
    run_until([&] { return engine().fixed_time() > before; }, 0.5);
    EXPECT_FLOAT_EQ(vitals->Tank_Health, 100);

    for (const char* name : {"DroneButtonsCanvas", "DroneHUD", "DronePostPro", "Enemy", "InstantiateManager",
                             "HealthBar", "MainCanvasController", "SMG_Gun_Image"})
        EXPECT_TRUE(on(name)) << name;
    // Smoke1 and F36 were switched on earlier in the timeline, so their being off here shows that
    // the drone phase clears them away again.
    for (const char* name : {"Cinematic_Camera", "TankButtonsCanvas", "TankPostPro", "MainTrackpadCanvas",
                             "EnemyTanks", "Missle_Image", "Smoke1", "F36"})
        EXPECT_FALSE(on(name)) << name;
    EXPECT_FLOAT_EQ(radar->radar_distance, 150);
    // The two maps follow different objects: the radar is centred on the parked tank's gun and the
    // small map on the drone's camera.
    EXPECT_EQ(radar->target.get(), at("CinematicTankMainGun"));
    EXPECT_EQ(mini_map->target.get(), at("DroneCameraTransform"));
}

TEST_F(SecondLevelFlowTest,
       ThePictureIsDisturbedAtFiftyOrBelowAndHarderAtTwentyUntilTheHealthRisesAboveFifty) {
    build();
    start_director();
    struct Case {
        float health;
        bool filter_on;
        float speed;
    };
    // In order: each poll sees the health of the row before it was set.
    const Case cases[] = {{60, false, 10}, {50, true, 10},  {20, true, 16},
                          {50, true, 16},  {51, false, 10}, {50, true, 10}};
    // Polls come every 2 s, so looking at 3, 5, 7 s and so on puts exactly one poll between
    // setting a health and checking it, with a second to spare on both sides.
    advance(1.0);  // halfway between polls
    for (const Case& c : cases) {
        SCOPED_TRACE(c.health);
        vitals->Tank_Health = c.health;
        advance(2.0);
        EXPECT_EQ(glitch->enabled(), c.filter_on);
        EXPECT_FLOAT_EQ(glitch->interference_speed, c.speed);
        // The displacement is the same in all rows; just the speed tells the two degrees apart.
        EXPECT_FLOAT_EQ(glitch->max_displacement, 8);
    }
}

TEST_F(SecondLevelFlowTest, TheWinComesFiveSecondsAfterThePollThatFindsTwentyFourKills) {
    struct Case {
        const char* what;
        int before, after;  // the count before the poll at 2 s and after it
    };
    // In the second row the count goes from 22 to 27 and is never 24 at a poll, so a test for
    // exactly 24 would miss the win.
    for (const Case& c :
         {Case{"reached between two polls", 23, 24}, Case{"passed by several at once", 22, 27}}) {
        SCOPED_TRACE(c.what);
        // Each row needs a level of its own: the win before it left the panels on and the time
        // scale at 0, and with time stopped the director's waits would not run.
        engine().set_scene(nullptr);
        objects.clear();
        Time::set_time_scale(1, "test");
        build();
        start_director();
        director->DeadEnemiesNumber = c.before;
        advance(2.5);  // the poll at 2 s finds too few
        director->DeadEnemiesNumber = c.after;
        // 2.5 s and 6.4 s make 8.9 s, just short of the win at 9 s; the 0.3 s further on reach 9.2
        // s.
        advance(1.4 + 5.0);  // the next poll at 4 s starts the win, due at 9 s
        EXPECT_FALSE(on("WinCanvas"));
        EXPECT_GT(Time::time_scale(), 0.0f);
        advance(0.3);
        EXPECT_TRUE(on("WinCanvas"));
        EXPECT_TRUE(on("EndCanvas"));
        EXPECT_TRUE(on("EndWinmanager"));
        EXPECT_TRUE(on("PausePostPro"));
        EXPECT_FALSE(on("MainPostPro"));
        EXPECT_FALSE(on("MainCanvasController"));
        // The win page stops the game's time, which was still running at the look before it.
        EXPECT_EQ(Time::time_scale(), 0.0f);
    }
}

TEST_F(SecondLevelFlowTest, TheSecondSpawnerJoinsWhenTheFirstHasAtMostTwoLeftToMake) {
    build();
    start_director();
    // One more than the limit, so the poll at 2 s leaves the second spawner off.
    spawner->MaxEnemiesCanInstantiate = 3;
    advance(2.1);
    EXPECT_FALSE(on("InstantiateManager2"));
    spawner->MaxEnemiesCanInstantiate = 2;
    // The looks fall at 2.1, 3.9 and 4.1 s. The count drops to 2 right after the first poll, and
    // nothing happens until the one at 4 s.
    advance(1.8);
    EXPECT_FALSE(on("InstantiateManager2")) << "only the poll looks";
    advance(0.2);
    EXPECT_TRUE(on("InstantiateManager2"));
}

TEST_F(SecondLevelFlowTest, AWinDueUnderTheLosePageWaitsForTheReviveThenRuns) {
    build();
    // Wired just for this test, because build() gives the vitals no pages. The lose page shares
    // EndCanvas with the director's win page.
    vitals->EndCanvas = at("EndCanvas");
    vitals->LoseCanvas = make("LoseCanvas", false);
    start_director();
    director->DeadEnemiesNumber = 24;
    advance(6.9);  // the poll at 2 s starts the win, due at 7 s
    // Set at 6.9 s, so the loss comes before the win at 7 s; the 0.3 s that follow would carry the
    // clock past that moment if the lose page did not stop it.
    vitals->Tank_Health = 0;
    advance(0.3);
    EXPECT_TRUE(on("LoseCanvas"));
    EXPECT_FALSE(on("WinCanvas")) << "the lose page came first and holds";
    EXPECT_EQ(Time::time_scale(), 0.0f);
    // The whole list is compared, so the loss has to be reported exactly once.
    EXPECT_EQ(level_values("LevelLost"), std::vector<std::string>{"SecondLevelLost"});

    // The revive closes the lose page and lets the game go on, after which the win that was
    // already waiting needs no new poll: 0.2 s is much less than the 2 s between polls.
    vitals->TankResumeGameRewardAD();
    EXPECT_FALSE(on("LoseCanvas"));
    EXPECT_TRUE(run_until([&] { return on("WinCanvas"); }, 0.2)) << "the held win runs once the page is gone";
    // Stopped once more, this time by the win page.
    EXPECT_EQ(Time::time_scale(), 0.0f);
}

}  // namespace
}  // namespace fps::test
