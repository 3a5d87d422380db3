/*
 * Sends a navigation agent along a list of points, with DestPoint carrying the index of the next
 * target from the call at start to the later one in Wait.
 */
#include "tutorial/new_ai.h"

#include "platform/core/missing_ref.h"
#include "platform/navigation/navigation.h"

namespace fps {

void NewAI::start() {
    agent = get_component<NavMeshAgent>();
    if (NavMeshAgent* a = agent.get())
        a->set_auto_braking(false);
    else
        report_missing_component(*this, "NavMeshAgent", "the patrol does not move");
    GoToNextPoint();
    start_routine(Wait());
}

void NewAI::GoToNextPoint() {
    if (Points.empty()) return;
    NavMeshAgent* a = agent.get();
    if (!a) return;
    const int count = static_cast<int>(Points.size());
    // Wraps an index from outside the list, negatives included: with 4 points, -1 becomes (-1 + 4)
    // % 4 = 3 and 9 becomes 1.
    if (DestPoint < 0 || DestPoint >= count) DestPoint = ((DestPoint % count) + count) % count;
    if (const GameObject* point = get_or_report(*this, Points[static_cast<std::size_t>(DestPoint)], "Points",
                                                "the agent keeps its destination"))
        a->set_destination(point->position());
    // Moves on even when the point was missing, so the next call tries another one; after the last
    // index comes 0.
    DestPoint = (DestPoint + 1) % count;
}

Routine NewAI::Wait() {
    co_await wait_seconds(kCheckDelay);
    NavMeshAgent* a = agent.get();
    if (!a || a->remaining_distance() > kNearDistance) co_return;
    a->set_speed(0);
    a->set_acceleration(300);
    GoToNextPoint();
}

void NewAI::reflect(TypeBuilder<NewAI>& t) {
    FPS_FIELD(t, Points);
    FPS_FIELD(t, DestPoint);
    FPS_FIELD(t, SpeedMove);
    FPS_FIELD(t, agent);
    FPS_METHOD(t, GoToNextPoint);
    FPS_ROUTINE(t, Wait);
}
FPS_REGISTER_COMPONENT(NewAI)

}  // namespace fps
