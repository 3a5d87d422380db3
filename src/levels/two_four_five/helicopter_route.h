#pragma once
// The route the ride's three helicopters fly: 25 waypoints `T1` ... `T25`, the stored distances
// `Dis1` ... `Dis25` from the helicopter to them, rewritten every 0.4 s of game time by a
// self-restarting timed step of the owner's (its own name: `Wait4`, `Wait8`, `Wait`), and a
// table of stations tested on every fixed step against those stored values.
//
// A station acts when the stored distance to its waypoint is at most its threshold. Stations are
// tested in ascending order and several may act in one step, each in turn, so the destination of
// the highest acting station wins. A station has no latch: it acts again on every step until a
// refresh stores a distance beyond its threshold. A station without a speed or turn rate leaves
// the agent's own. What else a station does (spawners, the landing, the start of shooting) is
// the owner's, keyed by the station's number.

#include "combat/waypoint_distances.h"
#include "platform/core/core.h"

#include <array>
#include <span>
#include <string>
#include <vector>

namespace fps {

class NavMeshAgent;

inline constexpr int kRouteWaypoints = 25;
inline constexpr float kRouteRefreshPeriod = 0.4f;

// The route's fields, in their declaration order; the owners register them where their own
// declaration order puts them.
struct HelicopterRouteFields {
#define FPS_ROUTE_DIS(n) float Dis##n = 0;
#define FPS_ROUTE_T(n) Ref<GameObject> T##n;
// clang-format off
#define FPS_ROUTE_EACH(X)                                                                                  \
    X(1) X(2) X(3) X(4) X(5) X(6) X(7) X(8) X(9) X(10) X(11) X(12) X(13) X(14) X(15) X(16) X(17) X(18)   \
    X(19) X(20) X(21) X(22) X(23) X(24) X(25)
    // clang-format on
    FPS_ROUTE_EACH(FPS_ROUTE_DIS)
    FPS_ROUTE_EACH(FPS_ROUTE_T)
#undef FPS_ROUTE_DIS
#undef FPS_ROUTE_T

    // Waypoint n (1-based), and its stored distance.
    const Ref<GameObject>& waypoint(int n) const;
    Ref<GameObject>& waypoint(int n);
    float stored_distance(int n) const;

    template <typename C>
    static void reflect_distances(TypeBuilder<C>& t);
    template <typename C>
    static void reflect_waypoints(TypeBuilder<C>& t);
};

// One station: waypoint `number`'s threshold and what it gives the agent. `next` 0 sets no
// destination; a speed or turn rate below 0 leaves the agent's.
struct RouteStation {
    int number = 0;
    float threshold = 0;
    float speed = -1;
    float turn_rate = -1;
    int next = 0;
    bool has_effect = false;  // the owner does more, by the station's number
};

// The content check of a route: the flight from the helicopter's place to the start waypoint and
// on from station to station (then `after`, the waypoints a timed step sends it to, in order)
// must pass no other station's waypoint within that station's threshold, since that station
// would act and redirect it; every waypoint of the flight must be set. One line per fault.
void check_route(const GameObject& helicopter, const HelicopterRouteFields& fields,
                 std::span<const RouteStation> stations, int start_waypoint, std::span<const int> after,
                 std::vector<std::string>& broken);

class HelicopterRoute {
public:
    HelicopterRoute(Component& owner, HelicopterRouteFields& fields, const Ref<NavMeshAgent>& agent,
                    const char* agent_field, std::span<const RouteStation> stations);

    // First activation: destination the start waypoint, and the 25 distances measured at once.
    void begin(int start_waypoint);
    // One refresh: the 25 distances from where the agent stands now.
    void measure() { distances_.measure(); }
    // The stations of one fixed step; `effect(number)` runs for each acting station that has one,
    // after its speed, turn rate and destination.
    template <typename Effect>
    void step(Effect&& effect) {
        for (const RouteStation& s : stations_) {
            if (fields_.stored_distance(s.number) > s.threshold) continue;
            apply(s);
            if (s.has_effect) effect(s.number);
        }
    }

    // Sends the agent to waypoint n; an unset waypoint or a missing agent is reported once.
    void head_for(int n);
    NavMeshAgent* agent() const;

private:
    void apply(const RouteStation& s);

    Component& owner_;
    HelicopterRouteFields& fields_;
    const Ref<NavMeshAgent>& agent_;
    const char* agent_field_;
    std::span<const RouteStation> stations_;
    WaypointDistances distances_;
};

template <typename C>
void HelicopterRouteFields::reflect_distances(TypeBuilder<C>& t) {
#define FPS_ROUTE_REFLECT_DIS(n) t.field("Dis" #n, &HelicopterRouteFields::Dis##n);
    FPS_ROUTE_EACH(FPS_ROUTE_REFLECT_DIS)
#undef FPS_ROUTE_REFLECT_DIS
}

template <typename C>
void HelicopterRouteFields::reflect_waypoints(TypeBuilder<C>& t) {
#define FPS_ROUTE_REFLECT_T(n) t.field("T" #n, &HelicopterRouteFields::T##n);
    FPS_ROUTE_EACH(FPS_ROUTE_REFLECT_T)
#undef FPS_ROUTE_REFLECT_T
}

}  // namespace fps
