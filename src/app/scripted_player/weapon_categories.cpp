#include "app/scripted_player/weapon_categories.h"

#include "app/scripted_player/player_inputs.h"
#include "zombie/zombie_gun_change_manager.h"

namespace fps::scripted {

namespace {

constexpr Category kCategories[] = {
    {"RiflesAndSniper", "RiflesAndSniperSelect", &ZombieGunChangeManager::RiflesAndSniper},
    {"PistolsAndSMG", "PistolsAndSMGSelect", &ZombieGunChangeManager::PistolsAndSMG},
    {"Shotgun", "ShotgunSelect", &ZombieGunChangeManager::ShotGun},
    {"GrenadeLauncher", "GrenadeLauncherSelect", &ZombieGunChangeManager::GrenadeLauncher},
    {"Grenade", "GrenadeSelect", &ZombieGunChangeManager::Grenade},
    {"Crossbow", "CrossbowSelect", &ZombieGunChangeManager::Crossbow},
};

}  // namespace

const char* const kCategoryList =
    "a category: RiflesAndSniper, PistolsAndSMG, Shotgun, GrenadeLauncher, Grenade or Crossbow";
const char* const kCategoryNotOffered = "the weapon category page shows no usable button";

const Category* category_named(std::string_view name) {
    for (const Category& k : kCategories)
        if (name == k.name) return &k;
    return nullptr;
}

std::string tap_category(const Category& k) {
    if (!button_calling(k.select) && !tap_calling("GunChangePageOpen"))
        return "found no usable button that opens the weapon category page";
    if (!tap_calling(k.select)) {
        tap_calling("GunChangePageClose");
        return std::string(kCategoryNotOffered) + " for " + k.name;
    }
    return {};
}

bool category_in_hand(const ZombieGunChangeManager& page, const Category& k) {
    const GameObject* hands = (page.*k.hands).get();
    return hands && hands->active_in_hierarchy();
}

}  // namespace fps::scripted
