#pragma once
// A navigation patrol: when its object starts it sends the agent on the same object to the first
// of `Points` (automatic braking off), and once, 0.3 seconds later, when the agent is within 2
// units of that point, stops it (speed 0, acceleration 300) and gives it the next point. Nothing
// runs per frame. An empty `Points` list leaves the agent where it is.

#include "platform/core/core.h"

#include <vector>

namespace fps {

class NavMeshAgent;

class NewAI : public Component {
public:
    static constexpr float kCheckDelay = 0.3f;
    static constexpr float kNearDistance = 2;

    std::vector<Ref<GameObject>> Points;
    int DestPoint = 0;
    float SpeedMove = 1;  // not read
    Ref<NavMeshAgent> agent;

    void start() override;
    void GoToNextPoint();

    Routine Wait();

    static void reflect(TypeBuilder<NewAI>& t);
};

}  // namespace fps
