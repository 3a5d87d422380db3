#pragma once
// The stored distances of a guided route: a character or vehicle with numbered waypoints keeps
// its distances to them in fields of its own (Dis1, Dis2, ...), and its stations read those
// fields on every fixed step. The fields are not measured on every step: a self-restarting timed
// step rewrites them every period of scaled game time (0.4 s; the drone escort 1 s), so they read
// 0 until the first refresh unless the owner measures once at its start, and they stand still
// while the time scale is 0. The station tables belong to the owners.
//
// The owner holds one WaypointDistances per agent as a member, built with pointers to its own
// fields; the refresh runs on the owner's routines, so it ends for good when the owner's object
// goes off.

#include "platform/core/core.h"

#include <functional>
#include <vector>

namespace fps {

class WaypointDistances {
public:
    // One stored distance: the owner's field and the waypoint it measures to (`waypoint_name`
    // names the waypoint field in messages).
    struct Row {
        float* field;
        const Ref<GameObject>* waypoint;
        const char* waypoint_name;
    };
    // The object whose position the distances are measured from, or null when it is missing.
    using Agent = std::function<const GameObject*()>;

    WaypointDistances(Component& owner, float period, Agent agent, std::vector<Row> rows);
    WaypointDistances(const WaypointDistances&) = delete;
    WaypointDistances& operator=(const WaypointDistances&) = delete;

    // Writes every field now, in the order of the rows: the straight-line distance from the agent
    // to the waypoint. Without the agent nothing is written; a waypoint left unset keeps its
    // field. Each is reported once.
    void measure();

    // Starts the refresh on the owner: wait one period of scaled time, measure, run `after` (what
    // the owner does with the fresh values), start again. Meant to be called once, at the
    // owner's start.
    void start(std::function<void()> after = {});

    float period() const { return period_; }

private:
    Routine refresh();

    Component& owner_;
    float period_;
    Agent agent_;
    std::vector<Row> rows_;
    std::function<void()> after_;
};

}  // namespace fps
