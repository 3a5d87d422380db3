/*
 * Runs the player's helicopter ride from the first waypoint to the landing and departure.
 * fixed_update() lets the route test its stations against the stored distances, and stations
 * flagged with has_effect come back through station_effect(), which switches spawners or calls
 * land(). Landing starts three timed routines side by side. Wait4 keeps the distances fresh by
 * restarting itself, and a content check registered at the end tests the same station table.
 */
#include "levels/two_four_five/main_helicopter_ai.h"

#include "platform/data/content_check.h"

#include "levels/two_four_five/fifth_level_scene_manager.h"
#include "levels/two_four_five/tags.h"
#include "platform/core/missing_ref.h"
#include "platform/navigation/navigation.h"
#include "platform/physics/physics.h"
#include "progress/progress_display.h"

#include <array>

namespace fps {

namespace {

// Seconds counted from the moment the landing station acts, not from one another.
constexpr float kLandingHandOver = 1;
constexpr float kLandingDeparture = 2;
constexpr float kLandingLastSpawner = 5;
// Given to the agent by Wait. Stations 23 and 24 leave speed and turn rate alone, so these values
// hold to the end of the flight.
constexpr float kDepartureSpeed = 12;
constexpr float kDepartureTurnRate = 4;
constexpr float kDepartureAcceleration = 16;

// Threshold 2 m but at `T6` (30 m) and `T22` (1 m); -1 keeps the agent's value.
constexpr std::array<RouteStation, 24> kStations{{
    {1, 2, -1, -1, 2, false},    {2, 2, -1, -1, 3, false},      {3, 2, -1, -1, 4, false},
    {4, 2, 6, -1, 5, false},     {5, 2, 4, -1, 6, false},       {6, 30, 2.5f, -1, 7, true},
    {7, 2, 3, -1, 8, true},      {8, 2, -1, -1, 9, true},       {9, 2, -1, -1, 10, true},
    {10, 2, 3.5f, 4, 11, false}, {11, 2, 4.25f, -1, 12, false}, {12, 2, 5, -1, 13, false},
    {13, 2, -1, -1, 14, true},   {14, 2, 4, -1, 15, true},      {15, 2, 3, 2, 16, false},
    {16, 2, 5, 3, 17, true},     {17, 2, 8, 4, 18, true},       {18, 2, 7, 4, 19, false},
    {19, 2, 6, 4, 20, false},    {20, 2, 5, 5, 21, false},      {21, 2, 2, 5, 22, false},
    {22, 1, -1, -1, 0, true},    {23, 2, -1, -1, 24, false},    {24, 2, -1, -1, 25, false},
}};

}  // namespace

// The object passes itself both as the owner and as the holder of the route fields. The route
// keeps references to them and to PlayerHelicopter, so it depends on this object staying in place.
MainHelicopterAI::MainHelicopterAI()
    : route_(*this, *this, PlayerHelicopter, "PlayerHelicopter", kStations) {}

void MainHelicopterAI::start() {
    // This measures the distances at once, so the first fixed step already tests real values and
    // Wait4 can begin with its pause.
    route_.begin(kStartWaypoint);
    start_routine("Wait4");
    // Arms the one-time clearing at station 17, whatever value the field was loaded with.
    DestroyEnemiesForOneTime = true;
}

void MainHelicopterAI::fixed_update() {
    route_.step([this](int station) { station_effect(station); });
}

// Runs after the station's speed, turn rate and destination are set, and again on each step the
// station acts, so a case must bear repeating. Switching an object to a fixed state does. A new
// case also needs has_effect set to true in its row of kStations, or it is not reached.
void MainHelicopterAI::station_effect(int station) {
    switch (station) {
        case 6:
            set_active_if_set(EnemyInstantiate1, true);
            break;
        case 7:
            set_active_if_set(EnemyInstantiate1, false);
            break;
        case 8:
            set_active_if_set(EnemyInstantiate2, true);
            break;
        case 9:
            set_active_if_set(EnemyInstantiate2, false);
            // One station both closes the second spawner and opens the third, so the two swap
            // within the same step.
            set_active_if_set(EnemyInstantiate3, true);
            break;
        case 13:
            set_active_if_set(EnemyInstantiate3, false);
            break;
        case 14:
            set_active_if_set(EnemyInstantiate4, true);
            break;
        case 16:
            set_active_if_set(EnemyInstantiate4, false);
            break;
        case 17:
            // The station can act on many steps in a row. The flag limits the clearing to the
            // first of them, so soldiers that appear later are not removed by it.
            if (DestroyEnemiesForOneTime) {
                DestroyEnemiesForOneTime = false;
                for (GameObject* soldier : find_all_with_tag(tags::FifthLevelEnemy1)) destroy(soldier);
            }
            break;
        case kLandingStation:
            land();
            break;
        default:
            break;
    }
}

// A missing collider is reported, and the rest of the landing goes on without it.
void MainHelicopterAI::land() {
    if (Collider* collider = get_or_report(*this, HelicopterCollider, "HelicopterCollider", "it stays off"))
        collider->set_enabled(true);
    set_active_if_set(Cloud, true);
    set_active_if_set(House1, false);
    set_active_if_set(Walls1, false);
    set_active_if_set(Sandbags1, false);
    set_active_if_set(Fences1, false);
    set_active_if_set(Others1, false);
    // Each routine has its own wait, so the hand-over comes after 1 s, the departure after 2 s and
    // the last spawner after 5 s.
    start_routine("Wait");
    start_routine("Wait2");
    start_routine("Wait3");
}

// Each run waits, measures once and starts its successor. With a fixed step of 0.02 s, about 20
// steps read the same stored distances between two refreshes, so a station in range acts about
// that many times per refresh.
Routine MainHelicopterAI::Wait4() {
    co_await wait_seconds(kRouteRefreshPeriod);
    route_.measure();
    start_routine("Wait4");
}

// After the wait there is no further pause, so the displays, the camera and the player character
// change over together.
Routine MainHelicopterAI::Wait2() {
    co_await wait_seconds(kLandingHandOver);
    set_active_if_set(HelicopterRawImage, false);
    set_active_if_set(MainRawImage, true);
    set_active_if_set(HeatCanvas, false);
    set_active_if_set(StandingSprite, true);
    set_active_if_set(RiflesAndSniperRiflesSprites, true);
    set_active_if_set(BulletsText, true);
    set_active_if_set(HelicopterCamera, false);
    set_active_if_set(PlayerCharacter, true);
    set_active_if_set(GunsUpgradeManager, true);
    set_active_if_set(HelicopterMinigunCanvas, false);
    set_active_if_set(PlayerCanvas, true);
    static constexpr const char* kNoLanding = "the level's director does not learn of the landing";
    // If the director or its component is missing, this is reported and the two spawners below are
    // still switched on.
    if (GameObject* director = get_or_report(*this, FifthLevelManager, "FifthLevelManager", kNoLanding)) {
        if (auto* manager = director->get_component<FifthLevelSceneManager>())
            manager->HelicopterLand = true;
        else
            report_missing_component(*this, "FifthLevelManager", *director, "FifthLevelSceneManager",
                                     kNoLanding);
    }
    set_active_if_set(Instantiate6, true);
    set_active_if_set(Instantiate7, true);
}

Routine MainHelicopterAI::Wait() {
    co_await wait_seconds(kLandingDeparture);
    // Station 22 has next 0 and sets no destination, so it does not override this one. From T23
    // the stations lead on to T24 and T25, and T25 has no row, which ends the chain.
    route_.head_for(23);
    if (NavMeshAgent* agent = route_.agent()) {
        agent->set_speed(kDepartureSpeed);
        agent->set_angular_speed(kDepartureTurnRate);
        agent->set_acceleration(kDepartureAcceleration);
    }
}

// Runs apart from the hand-over and the departure, so it does not depend on how they went.
Routine MainHelicopterAI::Wait3() {
    co_await wait_seconds(kLandingLastSpawner);
    set_active_if_set(EnemyInstantiate5, true);
}

void MainHelicopterAI::reflect(TypeBuilder<MainHelicopterAI>& t) {
    FPS_FIELD(t, PlayerHelicopter);
    reflect_distances(t);
    reflect_waypoints(t);
    FPS_FIELD(t, EnemyInstantiate1);
    FPS_FIELD(t, EnemyInstantiate2);
    FPS_FIELD(t, EnemyInstantiate3);
    FPS_FIELD(t, EnemyInstantiate4);
    FPS_FIELD(t, EnemyInstantiate5);
    FPS_FIELD(t, HelicopterCamera);
    FPS_FIELD(t, PlayerCharacter);
    FPS_FIELD(t, HelicopterCollider);
    FPS_FIELD(t, HeatCanvas);
    FPS_FIELD(t, PlayerCanvas);
    FPS_FIELD(t, HelicopterMinigunCanvas);
    FPS_FIELD(t, GunsUpgradeManager);
    FPS_FIELD(t, HelicopterRawImage);
    FPS_FIELD(t, MainRawImage);
    FPS_FIELD(t, StandingSprite);
    FPS_FIELD(t, RiflesAndSniperRiflesSprites);
    FPS_FIELD(t, BulletsText);
    FPS_FIELD(t, Cloud);
    FPS_FIELD(t, House1);
    FPS_FIELD(t, Walls1);
    FPS_FIELD(t, Sandbags1);
    FPS_FIELD(t, Fences1);
    FPS_FIELD(t, Others1);
    FPS_FIELD(t, FifthLevelManager);
    FPS_FIELD(t, Instantiate6);
    FPS_FIELD(t, Instantiate7);
    FPS_FIELD(t, GizmosColor);
    FPS_FIELD(t, GizmosSize);
    FPS_FIELD(t, DestroyEnemiesForOneTime);
    // These names are the strings that start(), land() and Wait4 pass to start_routine, so
    // renaming a routine means changing both places.
    FPS_ROUTINE(t, Wait4);
    FPS_ROUTINE(t, Wait2);
    FPS_ROUTINE(t, Wait);
    FPS_ROUTINE(t, Wait3);
}
FPS_REGISTER_COMPONENT(MainHelicopterAI)

namespace {
[[maybe_unused]] const bool route_checked = register_content_check<MainHelicopterAI>(
    [](const MainHelicopterAI& heli, std::vector<std::string>& broken) {
        // The walk through the stations stops at 22, whose next is 0, so the part of the flight
        // that Wait begins is added by hand. The check then covers T5 to T22 and these three, 21
        // legs counting the one from the helicopter to T5. Change this list together with the
        // destination in Wait.
        static constexpr int kAfter[] = {23, 24, 25};
        check_route(heli.game_object(), heli, kStations, MainHelicopterAI::kStartWaypoint,
                    std::span<const int>(kAfter, 3), broken);
    });
}  // namespace

}  // namespace fps
