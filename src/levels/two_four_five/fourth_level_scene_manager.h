#pragma once
// Level four's director. While a jet is in the air it drains the player's health on the vitals
// object one point every 0.75 s, keeps the vitals object's health bar refreshing and darkens the
// blood overlay; the vitals object ends the level when the health reaches 0.

#include "platform/core/core.h"

namespace fps {

class FourthLevelSceneManager : public Component {
public:
    bool CanHitEnemy = false;
    bool CanHitEnemy2 = false;
    Ref<GameObject> EndLoseManager;
    Ref<GameObject> BloodScreen;
    float BloodScreenHitAmount = 0;

    void start() override;
    void update() override;
    Routine Wait7();

    static void reflect(TypeBuilder<FourthLevelSceneManager>& t);

private:
    void drain_tick();
};

}  // namespace fps
