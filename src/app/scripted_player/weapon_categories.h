#pragma once
// The zombie mode's weapon categories as the scripted player picks them: through the category
// page's buttons, by the method their click calls.

#include "platform/core/core.h"

#include <string>
#include <string_view>

namespace fps {
class ZombieGunChangeManager;
}

namespace fps::scripted {

// A weapon category: its name in scripts, the page's select method and the hands it brings up.
struct Category {
    const char* name;
    const char* select;
    Ref<GameObject> ZombieGunChangeManager::*hands;
};

// The category of that name; none for another name.
const Category* category_named(std::string_view name);

// For messages: what a category option may hold.
extern const char* const kCategoryList;

// Opens the category page unless the category's button already shows, then taps that button.
// Empty when both taps were made, else what went wrong.
std::string tap_category(const Category& k);
// The text tap_category's refusal starts with when the open page does not offer the category.
extern const char* const kCategoryNotOffered;

// Whether the category's hands are up.
bool category_in_hand(const ZombieGunChangeManager& page, const Category& k);

}  // namespace fps::scripted
