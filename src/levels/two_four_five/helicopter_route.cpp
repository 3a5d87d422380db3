/*
 * Flies an agent along numbered waypoints and checks such a route as content. begin() and
 * head_for() give the agent its destination, measure() refreshes the stored distances through
 * WaypointDistances, and apply() carries out a station that step() found in range. The waypoint
 * and distance fields belong to the owner; this code reaches them by number through tables of
 * member pointers. check_route() walks the same stations without an agent and collects faults as
 * text.
 */
#include "levels/two_four_five/helicopter_route.h"

#include "platform/core/missing_ref.h"
#include "platform/navigation/navigation.h"

#include <fmt/format.h>

#include <algorithm>
#include <string>
#include <vector>

namespace fps {

namespace {

using F = HelicopterRouteFields;

// Both tables come from the one list in FPS_ROUTE_EACH, so slot n - 1 holds Dis and T of the same
// number: slot 5 is Dis6 and T6.
#define FPS_ROUTE_DIS_PTR(n) &F::Dis##n,
#define FPS_ROUTE_T_PTR(n) &F::T##n,
constexpr std::array<float F::*, kRouteWaypoints> kDistances{FPS_ROUTE_EACH(FPS_ROUTE_DIS_PTR)};
constexpr std::array<Ref<GameObject> F::*, kRouteWaypoints> kWaypoints{FPS_ROUTE_EACH(FPS_ROUTE_T_PTR)};
#undef FPS_ROUTE_DIS_PTR
#undef FPS_ROUTE_T_PTR

// Written out by hand, so it must keep the order of the tables above; a name in the wrong slot
// would make a report point to the wrong waypoint.
constexpr std::array<const char*, kRouteWaypoints> kWaypointNames{
    "T1",  "T2",  "T3",  "T4",  "T5",  "T6",  "T7",  "T8",  "T9",  "T10", "T11", "T12", "T13",
    "T14", "T15", "T16", "T17", "T18", "T19", "T20", "T21", "T22", "T23", "T24", "T25"};

// The rows hold pointers into the owner's fields, not copies, so the fields must outlive whatever
// keeps the rows.
std::vector<WaypointDistances::Row> rows_of(F& fields) {
    std::vector<WaypointDistances::Row> rows;
    rows.reserve(kRouteWaypoints);
    for (size_t i = 0; i < kRouteWaypoints; ++i)
        rows.push_back({&(fields.*kDistances[i]), &(fields.*kWaypoints[i]), kWaypointNames[i]});
    return rows;
}

// Projects p onto the line through a and b and holds the result to the segment. With a at 0, b at
// 10 and p at 4 along and 3 aside, t is 40 / 100 = 0.4 and the distance is 3.
float distance_to_segment(Vec3 p, Vec3 a, Vec3 b) {
    const Vec3 ab = b - a;
    const float len2 = dot(ab, ab);
    // A leg of no length would divide by zero; t = 0 then measures to a itself.
    const float t = len2 > 0 ? std::clamp(dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    return distance(p, a + ab * t);
}

const RouteStation* station_of(std::span<const RouteStation> stations, int n) {
    for (const RouteStation& s : stations)
        if (s.number == n) return &s;
    return nullptr;
}

}  // namespace

void check_route(const GameObject& helicopter, const HelicopterRouteFields& fields,
                 std::span<const RouteStation> stations, int start_waypoint, std::span<const int> after,
                 std::vector<std::string>& broken) {
    // The flight's waypoints in order: the start, each station's next, then the timed steps'.
    std::vector<int> flight{start_waypoint};
    // The bound ends the walk even when the stations' next values form a loop.
    for (int hops = 0; hops < kRouteWaypoints; ++hops) {
        const RouteStation* s = station_of(stations, flight.back());
        if (!s || s->next <= 0) break;
        flight.push_back(s->next);
    }
    flight.insert(flight.end(), after.begin(), after.end());

    Vec3 from = helicopter.position();
    int from_waypoint = 0;  // the helicopter's own place
    for (int to : flight) {
        const GameObject* target = fields.waypoint(to).get();
        if (!target) {
            broken.push_back(fmt::format("T{}: not set, and the route flies to it", to));
            // Without a position for this waypoint the later legs have no starting point, so the
            // check ends here.
            return;
        }
        for (const RouteStation& s : stations) {
            // The two ends of a leg are left out, since the flight is meant to enter their
            // stations' range.
            if (s.number == to || s.number == from_waypoint) continue;
            const GameObject* other = fields.waypoint(s.number).get();
            if (!other) continue;
            const float d = distance_to_segment(other->position(), from, target->position());
            // Equality counts as a fault because step() also acts at exactly the threshold.
            if (d <= s.threshold)
                broken.push_back(
                    fmt::format("T{}: {:.1f} m from the flight {} -> T{}, within station {}'s {} m; it "
                                "would act there",
                                s.number, d, from_waypoint ? fmt::format("T{}", from_waypoint) : "start", to,
                                s.number, s.threshold));
        }
        from = target->position();
        from_waypoint = to;
    }
}

// n must be 1 to 25; the index is not checked.
const Ref<GameObject>& HelicopterRouteFields::waypoint(int n) const {
    return this->*kWaypoints[static_cast<size_t>(n - 1)];
}

Ref<GameObject>& HelicopterRouteFields::waypoint(int n) {
    return this->*kWaypoints[static_cast<size_t>(n - 1)];
}

float HelicopterRouteFields::stored_distance(int n) const {
    return this->*kDistances[static_cast<size_t>(n - 1)];
}

HelicopterRoute::HelicopterRoute(Component& owner, HelicopterRouteFields& fields,
                                 const Ref<NavMeshAgent>& agent, const char* agent_field,
                                 std::span<const RouteStation> stations)
    : owner_(owner),
      fields_(fields),
      agent_(agent),
      agent_field_(agent_field),
      stations_(stations),
      distances_(
          owner, kRouteRefreshPeriod,
          [this]() -> const GameObject* {
              // The agent is looked up anew at each call, so an agent assigned after construction
              // is found.
              const NavMeshAgent* a = agent_.get();
              return a ? &a->game_object() : nullptr;
          },
          rows_of(fields)) {}

NavMeshAgent* HelicopterRoute::agent() const {
    return get_or_report(owner_, agent_, agent_field_, "the helicopter does not fly its route");
}

// The stored distances begin at 0, which lies within any station's threshold. Measuring here,
// before the first step(), keeps the whole table from acting at once.
void HelicopterRoute::begin(int start_waypoint) {
    head_for(start_waypoint);
    measure();
}

// With a missing agent or an unset waypoint nothing changes, and the agent goes on to its earlier
// destination.
void HelicopterRoute::head_for(int n) {
    NavMeshAgent* a = agent();
    if (!a) return;
    const GameObject* target =
        get_or_report(owner_, fields_.waypoint(n), kWaypointNames[static_cast<size_t>(n - 1)],
                      "the helicopter keeps its destination there");
    if (target) a->set_destination(target->position());
}

// Zero is a real speed or turn rate here and is passed on; only negative values leave the agent
// alone. The destination is set last, and only for a next above 0.
void HelicopterRoute::apply(const RouteStation& s) {
    if (NavMeshAgent* a = agent()) {
        if (s.speed >= 0) a->set_speed(s.speed);
        if (s.turn_rate >= 0) a->set_angular_speed(s.turn_rate);
    }
    if (s.next > 0) head_for(s.next);
}

}  // namespace fps
