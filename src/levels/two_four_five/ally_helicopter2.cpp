/*
 * Hands the whole flight to a HelicopterRoute built over this component's own waypoint and
 * distance fields. The start chooses the first waypoint, the fixed step lets the route compare the
 * stored distances with the station table, and a self-restarting routine measures those distances
 * anew.
 */
#include "levels/two_four_five/ally_helicopter2.h"

#include "platform/data/content_check.h"

#include "platform/navigation/navigation.h"

#include <array>

namespace fps {

namespace {

// Threshold 4 m but at `T5` (20), `T6` (60) and `T8` (10).
constexpr std::array<RouteStation, 24> kStations{{
    {1, 4, -1, -1, 2, false},   {2, 4, -1, -1, 3, false},    {3, 4, -1, -1, 4, false},
    {4, 4, 6.5f, -1, 5, false}, {5, 20, 5.5f, -1, 6, false}, {6, 60, 4.5f, -1, 7, false},
    {7, 4, 3, -1, 8, false},    {8, 10, 2, -1, 9, false},    {9, 4, -1, -1, 10, false},
    {10, 4, -1, -1, 0, true},   {11, 4, -1, -1, 12, false},  {12, 4, -1, -1, 13, false},
    {13, 4, -1, -1, 14, false}, {14, 4, -1, -1, 15, false},  {15, 4, -1, -1, 16, false},
    {16, 4, -1, -1, 17, false}, {17, 4, -1, -1, 18, false},  {18, 4, -1, -1, 19, false},
    {19, 4, -1, -1, 20, false}, {20, 4, -1, -1, 21, false},  {21, 4, -1, -1, 22, false},
    {22, 4, -1, -1, 23, false}, {23, 4, -1, -1, 24, false},  {24, 4, -1, -1, 25, false},
}};

}  // namespace

// The route works on the inherited fields and on AllyHelicopter, which exist by now because bases
// and earlier members are constructed before route_.
AllyHelicopter2::AllyHelicopter2() : route_(*this, *this, AllyHelicopter, "AllyHelicopter", kStations) {}

void AllyHelicopter2::start() {
    route_.begin(kStartWaypoint);
    start_routine("Wait");
}

void AllyHelicopter2::fixed_update() {
    route_.step([this](int station) {
        if (station == 10) game_object().set_active(false);
    });
}

// Each run ends by starting the next, which makes an endless refresh; without that last call the
// distances would stay at their second reading and no further station would be noticed.
Routine AllyHelicopter2::Wait() {
    co_await wait_seconds(kRouteRefreshPeriod);
    route_.measure();
    start_routine("Wait");
}

void AllyHelicopter2::reflect(TypeBuilder<AllyHelicopter2>& t) {
    FPS_FIELD(t, AllyHelicopter);
    reflect_distances(t);
    reflect_waypoints(t);
    FPS_FIELD(t, GizmosColor);
    FPS_FIELD(t, GizmosSize);
    FPS_ROUTINE(t, Wait);
}
FPS_REGISTER_COMPONENT(AllyHelicopter2)

namespace {
[[maybe_unused]] const bool route_checked = register_content_check<AllyHelicopter2>(
    [](const AllyHelicopter2& heli, std::vector<std::string>& broken) {
        // The span below has length 0, so this element is not read; it is there because C++ has no
        // arrays of size zero.
        static constexpr int kAfter[] = {0};
        check_route(heli.game_object(), heli, kStations, AllyHelicopter2::kStartWaypoint,
                    std::span<const int>(kAfter, 0), broken);
    });
}  // namespace

}  // namespace fps
