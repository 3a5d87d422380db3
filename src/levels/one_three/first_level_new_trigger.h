#pragma once
// A trigger volume that gates one of the ally's stations: the first collider tagged "Player" to
// enter it sets PlayerEnter and switches the volume's own object off. PlayerEnter is never
// cleared, so a station can still read it after the volume is gone.

#include "platform/core/core.h"

namespace fps {

class FirstLevelNewTrigger : public Component {
public:
    bool PlayerEnter = false;

    void on_trigger_enter(Collider& other) override;

    static void reflect(TypeBuilder<FirstLevelNewTrigger>& t);
};

}  // namespace fps
