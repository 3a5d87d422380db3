#pragma once
// The bullet level one's and level three's soldiers fire at the player. Its hit is decided by one
// ray along its line of flight in every physics step: the first collider the ray meets, if
// tagged "Player", raises the blood overlay of the player-vitals object by a random amount and
// ends the bullet; one tagged "Untagged" ends it; any other tag lets it fly on. It is removed
// three seconds after it is made.

#include "platform/core/core.h"

namespace fps {

class EndLoseMenu;

class FirstLevelNewEnemyBullet : public Component {
public:
    static constexpr float kLifetime = 3;
    static constexpr float kRayLength = 1000;

    Ref<EndLoseMenu> EndLoseHealthManager;  // looked up at hit time
    Ref<GameObject> BloodScreen;            // looked up at hit time
    float MinBloodScreenHitAmount = 0;
    float MaxBloodScreenHitAmount = 0;

    void awake() override;
    void fixed_update() override;

    static void reflect(TypeBuilder<FirstLevelNewEnemyBullet>& t);

private:
    void hit_player();
};

}  // namespace fps
