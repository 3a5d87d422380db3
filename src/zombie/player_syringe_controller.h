#pragma once
// The zombie mode's syringe hands, shown while an extra life is used: no action of their own and
// no animator; they only keep the sprint energy and the player's run speed working while shown.
// The first time they come up they set the field of view 50 and reset the loadout's aimed view.

#include "platform/core/core.h"

namespace fps {

class PlayerSyringeController : public Component {
public:
    static constexpr float kFieldOfView = 50;  // set at once when the hands come up

    Ref<GameObject> FirstPersonControllerPlayer;
    Ref<GameObject> GunUpgradeManagerObj;  // optional

    void start() override;
    void update() override;

    static void reflect(TypeBuilder<PlayerSyringeController>& t);
};

}  // namespace fps
