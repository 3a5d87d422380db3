/*
 * Opens and closes the shop page and paints its item states. Entering the trigger swaps the two
 * UIs, blurs the camera, reads the run director, the player's vitals and the grenade hands, and
 * then stops time; `CloseShopButton` reverses the UI, blur and time changes. Each source is read
 * on its own, so one that is missing leaves the other items painted.
 */
#include "zombie/shop_trigger.h"

#include "platform/core/missing_ref.h"
#include "platform/physics/physics.h"
#include "platform/ui/ui.h"
#include "progress/end_lose_menu.h"
#include "progress/progress_display.h"
#include "progress/tags.h"
#include "zombie/player_grenade_controller.h"
#include "zombie/zombie_first_level_scene_manager.h"

#include <fmt/format.h>

#include <string>

namespace fps {

namespace {

// An unset button is skipped, so callers need no test of their own.
void set_interactable(const Ref<Button>& button, bool on) {
    if (Button* b = button.get()) b->interactable = on;
}

}  // namespace

void ShopTrigger::on_trigger_enter(Collider& other) {
    // Zombies and loose objects can enter the trigger too; without this test they would open the
    // shop and stop the game.
    if (!other.game_object().compare_tag(tags::Player)) return;

    auto* director = find_run_director(*this, "no run director; the ammunition item is not painted");
    // Looked up again on each opening. If no object carries the tag, the field keeps the value it
    // had.
    if (GameObject* v = find_with_tag(tags::EndLoseManager))
        EndLoseHealthManager = v->get_component<EndLoseMenu>();

    set_active_if_set(MainUI, false);
    set_active_if_set(ShopUI, true);
    set_main_camera_blur(*this, true);

    if (director) {
        set_text_if_set(AmmoText, director->AmmoIsFull ? ":Full" : ":");
        // A full item cannot be bought: its text reads ":Full" and its button is switched off
        // together.
        set_interactable(AmmoBuyButton, !director->AmmoIsFull);
    }

    if (EndLoseMenu* vitals = EndLoseHealthManager.get()) {
        set_text_if_set(ExtraLifeText, fmt::format(":{}", vitals->FirstAidNumber));
        // A shield above the maximum also counts as full: 100 of 100 and 120 of 100 both disable
        // the button, 99 of 100 does not.
        const bool full = vitals->Player_Shield >= vitals->Max_Player_Shield;
        set_text_if_set(ShieldText, full ? ":Full" : ":");
        set_interactable(ShieldBuyButton, !full);
    } else {
        report_missing_once(
            *this, "EndLoseHealthManager",
            "no player-vitals object tagged \"EndLoseManager\"; lives and shield are not painted");
    }

    show_grenade_count();
    Time::set_time_scale(0, "ShopTrigger");
}

void ShopTrigger::CloseShopButton() {
    set_active_if_set(MainUI, true);
    set_active_if_set(ShopUI, false);
    set_main_camera_blur(*this, false);
    // Sets the scale to 1 outright; the scale in force before the shop opened is not remembered.
    Time::set_time_scale(1, "ShopTrigger");
}

// Reads the count from the grenade hands' component at the moment of the call, so it must run
// again after the count changes. Without those hands it reports once and leaves the text as it
// was.
void ShopTrigger::show_grenade_count() {
    GameObject* o = GrenadePlayer.get();
    auto* hands = o ? o->get_component<PlayerGrenadeController>() : nullptr;
    if (!hands) {
        report_missing_once(*this, "GrenadePlayer", "no grenade hands; the grenade count is not shown");
        return;
    }
    set_text_if_set(GrenadeText, fmt::format(":{}", hands->RemainGrenadesNumber));
}

void ShopTrigger::reflect(TypeBuilder<ShopTrigger>& t) {
    t.looks_up_tag(tags::SceneManager).may_look_up_tag(tags::EndLoseManager);
    FPS_FIELD(t, MainUI);
    FPS_FIELD(t, ShopUI);
    FPS_FIELD(t, AmmoBuyButton);
    FPS_FIELD(t, ShieldBuyButton);
    FPS_FIELD(t, EndLoseHealthManager);
    FPS_FIELD(t, AmmoText);
    FPS_FIELD(t, ExtraLifeText);
    FPS_FIELD(t, ShieldText);
    FPS_FIELD(t, GrenadeText);
    FPS_FIELD(t, GrenadePlayer);
    FPS_METHOD(t, CloseShopButton);
}
FPS_REGISTER_COMPONENT(ShopTrigger)

}  // namespace fps
