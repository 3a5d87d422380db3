#pragma once
// The heat gauge the vehicle machine guns share: level two's tank machine gun and level five's
// door minigun. A shot adds heat, a step with the trigger released takes some away, and the gun
// locks at 100 until the heat falls below it again. The owner keeps its own fields (`Gun_Heat`,
// `CanShootHeat`, `Max_GunHeat`, the bar and its image) and its own order of play; these are the
// rules both follow, with each gun's numbers and shot interval handed in.

#include "platform/core/core.h"

#include <string_view>

namespace fps {

// The limits are the same for every gun; `Max_GunHeat` only scales the bar.
inline constexpr float kHeatFloor = 0.0f;
inline constexpr float kHeatCeiling = 100.0f;

// The owner's bar redraw, started by name on the owner by its first shot.
inline constexpr std::string_view kGunHeatRefresh = "Calu_GunHeat";

// A gun's own numbers: a shot adds `shot_heat_rate` × step length, a step with the trigger
// released removes `cooling_rate` × step length, and shots leave `shot_interval` seconds apart.
struct HeatCadence {
    float shot_heat_rate = 0.0f;
    float cooling_rate = 0.0f;
    float shot_interval = 0.0f;
};

// Which way the bar grows with the heat: the other two scale axes stay at 1.
enum class HeatBarAxis { horizontal, vertical };

// The heat's colour: red full, green 20 ÷ heat, blue 0, opaque. Green is held to 0..1 before it
// leaves this function, so the cold gun (heat 0, where the quotient is infinite) reads full green
// and nothing infinite or undefined reaches a conversion to 8-bit channels.
float heat_green(float heat);
Color heat_colour(float heat);

// A shot's heat, and one released step's cooling; neither clamps (`apply_heat_limits` does).
void add_shot_heat(float& heat, const HeatCadence& cadence, float step_length);
void cool_heat(float& heat, const HeatCadence& cadence, float step_length);

// End of the gun's step: at or below 0 the heat is set to 0 and the gun may fire; at or above 100
// it is set to 100 and the gun locks; in between it may fire.
void apply_heat_limits(float& heat, bool& can_shoot_heat);

// The bar's share, heat ÷ the owner's maximum; 0 when the maximum is not positive (a scene fault
// the content check names), so the bar never takes an infinite scale.
float heat_bar_fraction(float heat, float max_heat);

// Sets the bar's local scale along its axis to `fraction`, 1 on the other two.
void draw_heat_bar(GameObject& bar, float fraction, HeatBarAxis axis);
// The bar is invisible until its first redraw: scale (0, 0, 0).
void hide_heat_bar(GameObject& bar);

// Starts the owner's `Calu_GunHeat` every 0.1 s, first 0.1 s from now, unless it already runs.
void start_heat_bar_refresh(Component& owner);

}  // namespace fps
