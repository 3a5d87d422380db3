/*
 * Measures the straight-line distance from an agent to a list of waypoints and writes the results
 * through pointers into the owner's fields, once per period, by a routine that starts its own
 * successor.
 */
#include "combat/waypoint_distances.h"

#include "platform/core/missing_ref.h"

#include <utility>

namespace fps {

WaypointDistances::WaypointDistances(Component& owner, float period, Agent agent, std::vector<Row> rows)
    : owner_(owner), period_(period), agent_(std::move(agent)), rows_(std::move(rows)) {}

void WaypointDistances::measure() {
    const GameObject* agent = agent_ ? agent_() : nullptr;
    if (!agent) {
        report_missing_once(owner_, "waypoint agent",
                            "the route's agent is missing; no distance is measured");
        return;
    }
    const Vec3 from = agent->position();
    for (const Row& row : rows_) {
        const GameObject* waypoint = row.waypoint->get();
        if (!waypoint) {
            report_missing(owner_, row.waypoint_name, "its distance keeps its last value");
            continue;
        }
        *row.field = distance(from, waypoint->position());
    }
}

void WaypointDistances::start(std::function<void()> after) {
    after_ = std::move(after);
    owner_.start_routine(refresh());
}

// One run covers one period and then hands over to a fresh one, so a second start() would add a
// parallel chain sharing the same after_.
Routine WaypointDistances::refresh() {
    co_await wait_seconds(period_);
    measure();
    if (after_) after_();
    owner_.start_routine(refresh());
}

}  // namespace fps
