#include "levels/two_four_five/heat_gauge.h"

#include "progress/bar_refresh.h"

#include <cmath>

namespace fps {

float heat_green(float heat) {
    // Cold (0, or anything not above it) is full green: 20 ÷ 0 is infinite, and 20 ÷ -0 would be
    // minus infinity. The quotient of a positive heat is positive; above 1 it saturates.
    if (!(heat > 0.0f)) return 1.0f;
    float green = 20.0f / heat;
    if (!std::isfinite(green) || green > 1.0f) return 1.0f;
    return green;
}

Color heat_colour(float heat) {
    // Red is given as 255 on the 0..1 scale, which saturates to full.
    return Color{1.0f, heat_green(heat), 0.0f, 1.0f};
}

void add_shot_heat(float& heat, const HeatCadence& cadence, float step_length) {
    heat += cadence.shot_heat_rate * step_length;
}

void cool_heat(float& heat, const HeatCadence& cadence, float step_length) {
    heat -= cadence.cooling_rate * step_length;
}

void apply_heat_limits(float& heat, bool& can_shoot_heat) {
    if (heat <= kHeatFloor) {
        heat = kHeatFloor;
        can_shoot_heat = true;
    } else if (heat >= kHeatCeiling) {
        heat = kHeatCeiling;
        can_shoot_heat = false;
    } else {
        can_shoot_heat = true;
    }
}

float heat_bar_fraction(float heat, float max_heat) {
    if (!(max_heat > 0.0f)) return 0.0f;
    return heat / max_heat;
}

void draw_heat_bar(GameObject& bar, float fraction, HeatBarAxis axis) {
    bar.set_local_scale(axis == HeatBarAxis::horizontal ? Vec3(fraction, 1.0f, 1.0f)
                                                        : Vec3(1.0f, fraction, 1.0f));
}

void hide_heat_bar(GameObject& bar) {
    bar.set_local_scale(Vec3(0.0f, 0.0f, 0.0f));
}

void start_heat_bar_refresh(Component& owner) {
    start_bar_refresh(owner, kGunHeatRefresh);
}

}  // namespace fps
