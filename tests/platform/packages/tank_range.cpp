#include "platform/packages/tank_range.h"

#include "platform/data/project_settings.h"
#include "platform/data/scene_file.h"
#include "platform/physics/physics.h"

#include <fstream>
#include <sstream>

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
    const std::string file = std::string(FPS_TEST_FIXTURES) + "/vehicles/tank_range.json";
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    std::vector<std::string> problems;
    ASSERT_TRUE(load_scene_text(scene(), text.str(), "vehicles/tank_range.json", problems))
        << ::testing::PrintToString(problems);
    ASSERT_TRUE(problems.empty()) << ::testing::PrintToString(problems);
    step();
}

GameObject* TankRangeTest::object(const std::string& path) {
    GameObject* o = scene().find_by_path(path);
    EXPECT_NE(o, nullptr) << path;
    return o;
}

std::vector<TankShell*> TankRangeTest::shells() {
    std::vector<TankShell*> out;
    for (TankShell* s : scene().find_objects_of_type<TankShell>())
        if (!s->game_object().is_destroying()) out.push_back(s);
    return out;
}

}  // namespace fps::test
