/*
 * Replaces the scene's ambient light, fog and sky once, at start, when the saved switch asks for
 * it. The settings are global to rendering, so they are not tied to this object.
 */
#include "levels/one_three/first_level_cinematic_script.h"

#include "platform/services/prefs.h"
#include "progress/saved_keys.h"

namespace fps {

namespace {

// Dividing by 255.0f keeps the fraction that integer division would drop: 155 becomes about 0.61.
constexpr Color rgba8(int r, int g, int b, int a) {
    return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
}

}  // namespace

void FirstLevelCinematicScript::start() {
    if (Prefs::get_string(saved_key::FirstLevelCinematic) != "On") return;
    RenderSettings& env = RenderSettings::current();
    env.ambient_light = rgba8(155, 172, 204, 0);
    env.fog_color = rgba8(128, 128, 128, 255);
    // With squared exponential fog, density times distance is squared: at 1000 units that is 0.7
    // squared, or 0.49, which leaves about 61 percent of the surface's colour.
    env.fog_density = kFogDensity;
    env.fog_mode = FogMode::ExponentialSquared;
    env.skybox = SkyFirstLevelCinematic;
}

void FirstLevelCinematicScript::reflect(TypeBuilder<FirstLevelCinematicScript>& t) {
    FPS_FIELD(t, FirstLevelCinematicMainSoldier);
    FPS_FIELD(t, FirstLevelCinematicFriendSoldier);
    FPS_FIELD(t, FirstLevelCinematicBotSoldier);
    FPS_FIELD(t, FirstLevelCinematicBotSoldier2);
    FPS_FIELD(t, FirstLevelCinematicCommanderSoldier);
    FPS_FIELD(t, FirstLevelCinematicMilitaryTruck);
    FPS_FIELD(t, FirstLevelCinematicMilitaryTruck2);
    FPS_FIELD(t, FirstLevelCinematicJeep);
    FPS_FIELD(t, FirstLevelCinematicShotList);
    FPS_FIELD(t, FourthLevelCinematicScene);
    FPS_FIELD(t, SkyFirstLevelCinematic);
}
FPS_REGISTER_COMPONENT(FirstLevelCinematicScript)

}  // namespace fps
