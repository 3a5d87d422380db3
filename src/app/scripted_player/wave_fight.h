#pragma once
// The wave fight (`fight_waves`, wave_fight.cpp) in parts named for what they decide: what the
// fighter sees (fight_enemies.cpp), when and what to buy at the kiosk (fight_shopping.cpp),
// which weapon to hold and when to reload (fight_weapon.cpp) and where to walk
// (fight_movement.cpp). The step itself answers the pages, keeps the fight's clocks and fires.

#include "app/scripted_player/reload_timing.h"
#include "app/scripted_player/scene_probes.h"
#include "app/scripted_player/weapon_categories.h"
#include "app/session_runner.h"
#include "progress/end_lose_menu.h"
#include "zombie/shop_trigger.h"
#include "zombie/zombie_first_level_scene_manager.h"
#include "zombie/zombie_gun_change_manager.h"
#include "zombie/zombie_shop_manager.h"

#include <optional>
#include <string>
#include <vector>

namespace fps {
class Camera;
class FirstPersonController;
}  // namespace fps

namespace fps::scripted {

// What a trip to the kiosk buys: the ammunition refill when any gun has fired, the shield when it
// is not full, and extra lives up to `lives` while the run money keeps the price of a refill in
// hand. A purchase shows in the run money; a tap the shop refuses does not.
struct Basket {
    int lives = 0;

    static bool shield_short(const EndLoseMenu& v) { return v.Player_Shield < v.Max_Player_Shield; }
    // One more extra life is wanted, and the run money pays for it with a refill's price left.
    bool wants_life(const EndLoseMenu& v, const ZombieFirstLevelSceneManager& d) const {
        return v.FirstAidNumber < lives &&
               d.MoneyAmount >= ZombieShopManager::kExtraLifePrice + ZombieShopManager::kAmmoPrice;
    }
};

// The step's options, read on its first call.
struct FightOptions {
    int through = 0;  // the last wave to fight; 0: no wave to fight through, only the condition
    std::optional<Json> until;
    double wave_seconds = 600;
    float keep_distance = 8;
    float roam = 12;
    std::vector<const Category*> categories;  // in the order the fight falls back on them
    Basket basket;
};

// One walk to the kiosk and back out of it.
struct ShopTrip {
    bool for_ammunition = false;  // every category is dry
    bool backing_off = false;     // stepping out of the kiosk's reach first
    bool approaching = false;
    std::optional<bool> bought;  // the basket was filled (and whether it held the ammunition)
};

// What the fight keeps from frame to frame.
struct FightState {
    FightOptions options;
    Kept<ZombieFirstLevelSceneManager> director;
    Kept<EndLoseMenu> vitals;
    Kept<ShopTrigger> kiosk;
    Kept<ZombieGunChangeManager> page;
    Vec3 home{0, 0, 0};  // where the fight began
    int wave = 0;        // the wave being fought, and the game time it began
    double wave_start = 0;
    double stopped_since = -1;  // unscaled time the game clock stopped, -1 while it runs

    bool shopping = false;  // on the way to the kiosk or at it
    int restocked = 0;      // the wave whose break had its restocking trip
    ShopTrip trip;

    std::vector<const Category*> dry;       // spent categories, until the next refill
    std::vector<const Category*> unusable;  // categories the page did not bring up
    const Category* switching = nullptr;    // the category tapped on the page
    double switch_at = -1;                  // and when; -1 when no switch is under way
    double stuck_since = -1;                // game time a reload began that has not ended
    double handless_since = -1;             // game time the hands went away
    ReloadTiming reload;
};

// What the fighter sees this frame.
struct Field {
    explicit Field(ZombieFirstLevelSceneManager& d) : director(d) {}

    ZombieFirstLevelSceneManager& director;
    FirstPersonController* player = nullptr;  // none while the gun post is manned
    std::vector<Enemy> enemies;
    HandsInHand hands;
    Camera* camera = nullptr;
    Vec3 at{0, 0, 0};   // the player's position
    Vec3 eye{0, 0, 0};  // the view's
    std::optional<Enemy> target;

    // Where the fight stands, for a step that fails: the wave, its kills, the target and every
    // live enemy with its position.
    std::string report() const;
};

// fight_enemies.cpp
// The director's copies still standing, oldest first.
std::vector<Enemy> live_enemies(const ZombieFirstLevelSceneManager& d);
bool is_live_enemy(const GameObject* hit);

// fight_shopping.cpp
// Notes whether to walk to the kiosk now; true when its page is open.
bool note_shopping(FightState& s, const Field& f, const EndLoseMenu* vitals);
// The kiosk trip, between waves, for a spent shield or when every category is dry: walk into the
// kiosk, fill the basket, close it.
StepResult shop_trip(StepContext& c, FightState& s, const Field& f, const std::string& report);

// fight_weapon.cpp
struct WeaponCall {
    std::optional<StepResult> result;  // the step's result when the weapon ends this frame's play
    bool ready = false;                // the gun in hand may fire
};
// The weapon: wait out a switch, reload, or fall back on the next category that has rounds.
WeaponCall ready_weapon(StepContext& c, FightState& s, const Field& f);

// fight_movement.cpp
// Walks away from zombies that come close, to where the view meets a target behind cover, or
// back towards where the fight began.
void move(StepContext& c, const FightState& s, const Field& f);

}  // namespace fps::scripted
