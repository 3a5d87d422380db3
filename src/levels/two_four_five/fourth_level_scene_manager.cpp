#include "levels/two_four_five/fourth_level_scene_manager.h"

#include "combat/tags.h"
#include "platform/core/missing_ref.h"
#include "platform/ui/ui.h"
#include "progress/bar_refresh.h"
#include "progress/end_lose_menu.h"

namespace fps {

void FourthLevelSceneManager::start() {
    CanHitEnemy = true;
    CanHitEnemy2 = true;
}

void FourthLevelSceneManager::update() {
    if (CanHitEnemy && CanHitEnemy2) drain_tick();
}

void FourthLevelSceneManager::drain_tick() {
    static constexpr const char* kSkipped = "the jet drain hurts nobody";
    GameObject* holder = get_or_report(*this, EndLoseManager, "EndLoseManager", kSkipped);
    EndLoseMenu* vitals = holder ? holder->get_component<EndLoseMenu>() : nullptr;
    if (vitals) {
        vitals->Player_Health -= 1;
        // The bar keeps following the health for the rest of the scene once the drain began.
        start_bar_refresh(*vitals, "Calu_Health");
    } else if (holder) {
        report_missing_component(*this, "EndLoseManager", *holder, "EndLoseMenu", kSkipped);
    }
    BloodScreen = find_with_tag(tags::BloodScreen);
    if (BloodScreen) {
        if (Image* img = BloodScreen->get_component<Image>()) img->color.a += BloodScreenHitAmount;
    }
    CanHitEnemy2 = false;
    start_routine(Wait7());
}

Routine FourthLevelSceneManager::Wait7() {
    co_await wait_seconds(0.75f);
    CanHitEnemy2 = true;
}

void FourthLevelSceneManager::reflect(TypeBuilder<FourthLevelSceneManager>& t) {
    t.may_look_up_tag(tags::BloodScreen);
    FPS_FIELD(t, CanHitEnemy);
    FPS_FIELD(t, CanHitEnemy2);
    FPS_FIELD(t, EndLoseManager);
    FPS_FIELD(t, BloodScreen);
    FPS_FIELD(t, BloodScreenHitAmount);
    FPS_ROUTINE(t, Wait7);
}
FPS_REGISTER_COMPONENT(FourthLevelSceneManager)

}  // namespace fps
