// The helicopter ride in its fixture (tests/fixtures/levels/helicopter_ride.json): it loads and
// passes the content checks; a waypoint moved onto another leg's flight is named; flown through,
// the route switches its spawners, the gunship shoots, and the landing hands the player over.

#include "levels/two_four_five/level_fixture.h"

#include "levels/two_four_five/ally_helicopter_ai.h"
#include "levels/two_four_five/fifth_level_scene_manager.h"
#include "levels/two_four_five/helicopter_missle.h"
#include "levels/two_four_five/main_helicopter_ai.h"
#include "platform/navigation/navigation.h"
#include "platform/ui/input.h"

#include <algorithm>

namespace fps::test {
namespace {

// Both helpers fix the fixture's file name. content_problems() hides the base's version of that
// name, which takes the file, so the call inside has to be qualified with LevelFixtureTest.
class HelicopterRideTest : public LevelFixtureTest {
protected:
    void load_ride() { ASSERT_NO_FATAL_FAILURE(load_level("helicopter_ride.json")); }
    std::vector<std::string> content_problems() {
        return LevelFixtureTest::content_problems("helicopter_ride.json");
    }
};

TEST_F(HelicopterRideTest, TheFixtureLoadsAndPassesTheContentChecks) {
    load_ride();
    EXPECT_EQ(content_problems(), std::vector<std::string>{});
}

TEST_F(HelicopterRideTest, TheContentCheckNamesAWaypointOnAnotherLegsFlight) {
    load_ride();
    // T12 put on the leg from T8 to T9: station 12 would act there and send the helicopter on.
    object("Routes/Main/T12")->set_position(Vec3(50, 30, 10.5f));
    const std::vector<std::string> problems = content_problems();
    // Looks for one exact message among the problems rather than comparing the whole list, so
    // other findings caused by moving T12 do not matter. The text pins the measured 0.5 m, the leg
    // and the station's 2 m reach.
    EXPECT_TRUE(std::ranges::any_of(problems, [](const std::string& p) {
        return p ==
               "helicopter_ride.json: PlayerHelicopter: MainHelicopterAI.T12: 0.5 m from the flight T8 -> "
               "T9, "
               "within station 12's 2 m; it would act there";
    })) << ::testing::PrintToString(problems);
}

TEST_F(HelicopterRideTest, TheRideFliesItsStationsWhileTheGunsFireAndLandsToHandTheGunnerOver) {
    load_ride();
    auto* ride = object("PlayerHelicopter")->get_component<MainHelicopterAI>();
    auto* gunship = object("Gunship")->get_component<AllyHelicopterAI>();
    auto* director = object("FifthLevelManager")->get_component<FifthLevelSceneManager>();
    InputSource input;
    input.press_mouse_button(0);  // the door gunner holds fire for the whole ride
    // These latch with |= because the states do not last: SpawnerB is off again and the soldiers
    // are gone by the landing, so a look at the end alone would miss them.
    bool spawner_a_on = false, spawner_b_on = false, rocket_seen = false, gunship_shot = false;
    bool soldier_seen = false;
    // The condition is also the observer: it samples the scene each time run_until asks, then
    // answers whether the hand-over flag is set. If 200 s pass first, landed is false.
    const bool landed = run_until(
        [&] {
            spawner_a_on |= object("World/Ride/SpawnerA")->active_self();
            spawner_b_on |= object("World/Ride/SpawnerB")->active_self();
            rocket_seen |= !find_objects_of_type<HelicopterMissle>().empty();
            gunship_shot |= gunship->StartShooting;
            soldier_seen |= !find_all_with_tag("FifthLevelEnemy1").empty();
            return director->HelicopterLand;
        },
        200);
    // Fatal, since what follows describes the state after the hand-over; the position tells how
    // far along the route the ride stopped.
    ASSERT_TRUE(landed) << "the helicopter got to "
                        << ::testing::PrintToString(ride->game_object().position());
    EXPECT_TRUE(spawner_a_on && spawner_b_on);
    EXPECT_TRUE(soldier_seen);
    EXPECT_TRUE(gunship_shot);
    EXPECT_TRUE(rocket_seen);
    EXPECT_FALSE(object("World/Ride/SpawnerB")->active_self()) << "station 16 switched it off";
    EXPECT_TRUE(find_all_with_tag("FifthLevelEnemy1").empty()) << "station 17 cleared the ride's soldiers";
    EXPECT_TRUE(object("PlayerRig/Player")->active_self());
    EXPECT_TRUE(object("PlayerRig/HUD/Controls")->active_self());
    EXPECT_FALSE(object("PlayerHelicopter/GunnerView")->active_self());
    EXPECT_FALSE(object("RideHUD/HeatCanvas")->active_self());
    EXPECT_TRUE(object("World/Gates/Gate6")->active_self());
    EXPECT_TRUE(object("World/Gates/Gate7")->active_self());
    EXPECT_TRUE(object("World/Scenery/Cloud")->active_self());
    input.release_mouse_button(0);
    // The run above ended at the hand-over, before the departure, so the test goes on until
    // SpawnerC is on, for 5 s at most.
    ASSERT_TRUE(run_until([&] { return object("World/Ride/SpawnerC")->active_self(); }, 5));
    // An exact comparison: any change from height 4 counts as having left.
    EXPECT_NE(ride->game_object().position().y, 4.0f) << "it left for T23";
}

}  // namespace
}  // namespace fps::test
