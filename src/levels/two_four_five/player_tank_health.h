#pragma once
// Level two's player vitals: the tank's health, which enemy shells lower and the win page reads,
// and the tank's way back into the fight after a watched rewarded ad.

#include "platform/core/core.h"
#include "progress/lose_page.h"
#include "progress/tank_health_source.h"
#include "progress/tank_resumable.h"

namespace fps {

class PlayerTankHealth : public Component, public TankHealthSource, public TankResumable, public LosePage {
public:
    float Tank_Health = 100;
    Ref<GameObject> LoseCanvas;
    Ref<GameObject> EndCanvas;
    Ref<GameObject> MainControllerCanvas;
    Ref<GameObject> PausePostPro;
    Ref<GameObject> MainPostPro;

    float tank_health() const override { return Tank_Health; }
    void resume_after_reward_ad() override { TankResumeGameRewardAD(); }
    // Up while LoseCanvas is on screen.
    bool lose_page_up() const override;

    // The lose page goes away, the driving controls and the play look come back, the tank gets 70
    // health and time runs again at its normal pace. No heart is spent and no event is sent.
    void TankResumeGameRewardAD();

    static void reflect(TypeBuilder<PlayerTankHealth>& t);
};

}  // namespace fps
