// The wave fighter's trips to the kiosk: when to go, what to buy and the walk in and out.

#include "app/scripted_player/player_inputs.h"
#include "app/scripted_player/wave_fight.h"
#include "platform/packages/first_person_controller.h"
#include "platform/physics/physics.h"

#include <cmath>
#include <string_view>

namespace fps::scripted {

namespace {

bool wants_shopping(const ZombieFirstLevelSceneManager& d, const EndLoseMenu* v, const Basket& basket) {
    const bool shield = v && Basket::shield_short(*v) && d.MoneyAmount >= ZombieShopManager::kShieldPrice;
    return !d.AmmoIsFull || shield || (v && basket.wants_life(*v, d));
}

// Taps the basket's purchases on the open kiosk page, the ammunition first on a trip for it and
// the shield first otherwise; true when the ammunition was bought.
bool fill_basket(const ZombieFirstLevelSceneManager& d, const EndLoseMenu* v, const Basket& basket,
                 bool for_ammunition) {
    auto bought = [&](std::string_view handler) {
        const float before = d.MoneyAmount;
        return tap_calling(handler) && d.MoneyAmount < before;
    };
    auto shield = [&] {
        if (v && Basket::shield_short(*v)) bought("ShieldBuy");
    };
    if (!for_ammunition) shield();
    const bool ammunition = !d.AmmoIsFull && bought("AmmoBuy");
    if (for_ammunition) shield();
    while (v && basket.wants_life(*v, d) && bought("ExtraLifeBuy")) {
    }
    return ammunition;
}

}  // namespace

bool note_shopping(FightState& s, const Field& f, const EndLoseMenu* vitals) {
    const ZombieFirstLevelSceneManager& d = f.director;
    ShopTrigger* kiosk = s.kiosk.get();
    const bool kiosk_open = kiosk && kiosk->ShopUI && kiosk->ShopUI->active_in_hierarchy();
    if (kiosk_open) s.shopping = true;
    // Restock once per break between waves, while the countdown leaves time for the walk.
    if (kiosk && f.enemies.empty() && wants_shopping(d, vitals, s.options.basket) &&
        d.CanCalculateTimeRemain && d.TimeTillNextWave > 6 && s.restocked != d.WaveNumber) {
        s.restocked = d.WaveNumber;
        s.shopping = true;
    }
    // In a wave, a spent shield is bought again when the run money covers it.
    if (kiosk && !f.enemies.empty() && vitals && vitals->Player_Shield <= 0 && !vitals->FirstAidInUse &&
        d.MoneyAmount >= ZombieShopManager::kShieldPrice)
        s.shopping = true;
    return kiosk_open;
}

StepResult shop_trip(StepContext& c, FightState& s, const Field& f, const std::string& report) {
    ShopTrigger* kiosk = s.kiosk.get();
    if (!kiosk)
        return StepResult::failed("out of ammunition in every category and no kiosk to buy from; " + report);
    ShopTrip& trip = s.trip;
    GameObject* page = kiosk->ShopUI.get();
    if (page && page->active_in_hierarchy()) {
        stop_walking(c);
        if (!trip.bought) {
            trip.bought = fill_basket(f.director, s.vitals.get(), s.options.basket, trip.for_ammunition);
            return StepResult::running();
        }
        if (!tap_calling("CloseShopButton"))
            return StepResult::failed("the kiosk page shows no close button; " + report);
        if (!*trip.bought && trip.for_ammunition)
            return StepResult::failed(
                "out of ammunition and the kiosk sold none (is the run money short?); " + report);
        trip = ShopTrip{};
        s.dry.clear();
        s.shopping = false;
        return StepResult::running();
    }
    // The kiosk opens on walking in, so a player still standing in it from the last visit steps
    // out first, to beyond the reach of its trigger.
    GameObject& body = f.player->game_object();
    Vec3 flat = kiosk->game_object().position() - body.position();
    flat.y = 0;
    const float distance = glm::length(flat);
    float reach = 1.5f;
    if (const auto* box = kiosk->game_object().get_component<BoxCollider>()) {
        const Vec3 size = box->size() * kiosk->game_object().lossy_scale();
        reach += 0.5f * std::hypot(size.x, size.z);
    }
    if (distance < reach && !trip.backing_off && !trip.approaching) trip.backing_off = true;
    if (trip.backing_off && distance > reach) {
        trip.backing_off = false;
        trip.approaching = true;
    }
    const float toward = trip.backing_off ? -1.0f : 1.0f;
    walk_along(c, body, distance > 1e-3f ? toward * flat / distance : Vec3(1, 0, 0));
    return StepResult::running();
}

}  // namespace fps::scripted
