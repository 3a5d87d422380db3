#pragma once
// The garage's choice of tank for level two: one saved key per model, each read as text and
// compared with "On". The rows are applied in this order, so where several keys read "On" the
// last one wins whatever they share (the camera's tank, the enemy tanks' target).

#include <array>

namespace fps {

inline constexpr int kTankModels = 4;
// "AbramsBF3", "Merkava", "T54", "T90".
extern const std::array<const char*, kTankModels> kTankChoiceKeys;

// True when the model's key reads exactly "On".
bool tank_chosen(int model);

// The last model whose key reads "On", or -1 when none does.
int last_chosen_tank();

}  // namespace fps
