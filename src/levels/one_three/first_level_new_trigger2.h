#pragma once
// A group of houses hidden until the player first walks into this volume.

#include "platform/core/core.h"

namespace fps {

class FirstLevelNewTrigger2 : public Component {
public:
    Ref<GameObject> Houses;

    void start() override;
    void on_trigger_enter(Collider& other) override;

    static void reflect(TypeBuilder<FirstLevelNewTrigger2>& t);
};

}  // namespace fps
