/*
 * Supplies the recording components and the scene access that the tank range tests share. The
 * probes tally callbacks while the loaded scene runs, and the fixture looks objects up by path at
 * each call.
 */
#include "platform/packages/tank_range.h"

#include "platform/data/project_settings.h"
#include "platform/physics/physics.h"

namespace fps::test {

void ZoneProbe::on_trigger_enter(Collider& other) {
    ++entered[other.game_object().tag()];
}
void ZoneProbe::on_trigger_stay(Collider& other) {
    ++stayed[other.game_object().tag()];
}
void ZoneProbe::on_trigger_exit(Collider& other) {
    ++left[other.game_object().tag()];
}
FPS_REGISTER_COMPONENT(ZoneProbe)

void TankDestroyedProbe::reflect(TypeBuilder<TankDestroyedProbe>& t) {
    FPS_METHOD(t, TankDestroyed);
}
FPS_REGISTER_COMPONENT(TankDestroyedProbe)

void TankRangeTest::load_tank_range() {
    apply_project_settings();
    ASSERT_NO_FATAL_FAILURE(load_fixture_scene("vehicles/tank_range.json"));
    step();
}

GameObject* TankRangeTest::object(const std::string& path) {
    GameObject* o = scene().find_by_path(path);
    // A missing path fails the test but does not stop it: the caller still gets the null pointer.
    EXPECT_NE(o, nullptr) << path;
    return o;
}

std::vector<TankShell*> TankRangeTest::shells() {
    std::vector<TankShell*> out;
    // Shells already marked for destruction are left out.
    for (TankShell* s : scene().find_objects_of_type<TankShell>())
        if (!s->game_object().is_destroying()) out.push_back(s);
    return out;
}

}  // namespace fps::test
