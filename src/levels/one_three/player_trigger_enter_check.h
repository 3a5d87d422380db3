#pragma once
// A volume that shows a guide text for 7 s the first time the player walks in (once per load),
// and says whether the player is inside.

#include "platform/core/core.h"

namespace fps {

class PlayerTriggerEnterCheck : public Component {
public:
    bool PlayerInside = false;
    bool CanShowText = false;
    Ref<GameObject> GuidText;

    void start() override;
    void on_trigger_enter(Collider& other) override;
    void on_trigger_exit(Collider& other) override;
    Routine GuidTextDeactiveDelay();

    static void reflect(TypeBuilder<PlayerTriggerEnterCheck>& t);
};

}  // namespace fps
