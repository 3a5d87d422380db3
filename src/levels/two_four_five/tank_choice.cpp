/*
 * Reads the saved choice of tank straight from Prefs at each call, keeping no copy.
 */
#include "levels/two_four_five/tank_choice.h"

#include "combat/saved_keys.h"
#include "platform/services/prefs.h"

namespace fps {

const std::array<const char*, kTankModels> kTankChoiceKeys{saved_key::AbramsBF3, saved_key::Merkava,
                                                           saved_key::T54, saved_key::T90};

bool tank_chosen(int model) {
    // The index is unchecked: model must be 0 to 3, never the -1 of last_chosen_tank.
    return Prefs::get_string(kTankChoiceKeys[static_cast<size_t>(model)]) == "On";
}

int last_chosen_tank() {
    int chosen = -1;
    // No early exit: with rows 1 and 3 "On", the result is 3.
    for (int model = 0; model < kTankModels; ++model)
        if (tank_chosen(model)) chosen = model;
    return chosen;
}

}  // namespace fps
