#include "levels/two_four_five/player_tank_health.h"

#include "progress/progress_display.h"

namespace fps {

namespace {
// The fixed step a level runs at; whatever slowed time down may have shortened it.
constexpr float kNormalFixedStep = 0.02f;
}  // namespace

bool PlayerTankHealth::lose_page_up() const {
    return is_active_if_set(LoseCanvas);
}

void PlayerTankHealth::TankResumeGameRewardAD() {
    set_active_if_set(LoseCanvas, false);
    set_active_if_set(EndCanvas, false);
    set_active_if_set(MainControllerCanvas, true);
    set_active_if_set(PausePostPro, false);
    set_active_if_set(MainPostPro, true);
    Tank_Health += 70;
    set_main_camera_blur(*this, false);
    Time::set_time_scale(1, "PlayerTankHealth");
    Time::set_fixed_delta_time(kNormalFixedStep, "PlayerTankHealth");
}

void PlayerTankHealth::reflect(TypeBuilder<PlayerTankHealth>& t) {
    FPS_FIELD(t, Tank_Health);
    FPS_FIELD(t, LoseCanvas);
    FPS_FIELD(t, EndCanvas);
    FPS_FIELD(t, MainControllerCanvas);
    FPS_FIELD(t, PausePostPro);
    FPS_FIELD(t, MainPostPro);
    FPS_METHOD(t, TankResumeGameRewardAD);
}
FPS_REGISTER_COMPONENT(PlayerTankHealth)

}  // namespace fps
