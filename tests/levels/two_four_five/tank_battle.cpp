/*
 * Sets up the level two battle for the tests and hands out its objects. load_battle applies the
 * project settings and stores the garage keys first, then loads the scene and steps one frame. The
 * lookups go by scene path, so they need that load to have succeeded.
 */
#include "levels/two_four_five/tank_battle.h"

#include "levels/two_four_five/alive_tanks_number.h"
#include "levels/two_four_five/enemy_tank_controller.h"
#include "levels/two_four_five/player_tank_health.h"
#include "levels/two_four_five/tank_machine_gun.h"
#include "platform/data/project_settings.h"
#include "platform/data/scene_file.h"
#include "platform/services/prefs.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace fps::test {

void TankBattleTest::load_battle(const std::vector<std::string>& on) {
    apply_project_settings();
    // Each of the four keys is written, so one missing from `on` reads "Off" whatever was stored
    // before.
    for (const char* key : {"AbramsBF3", "Merkava", "T54", "T90"})
        Prefs::set_string(key, std::find(on.begin(), on.end(), key) != on.end() ? "On" : "Off");
    const std::string file = std::string(FPS_TEST_FIXTURES) + "/levels/tank_battle.json";
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    std::vector<std::string> problems;
    // A fatal failure here leaves load_battle only; the calling test is not ended by it.
    ASSERT_TRUE(load_scene_text(scene(), text.str(), "levels/tank_battle.json", problems))
        << ::testing::PrintToString(problems);
    ASSERT_TRUE(problems.empty()) << ::testing::PrintToString(problems);
    step();
}

GameObject* TankBattleTest::object(const std::string& path) {
    GameObject* o = scene().find_by_path(path);
    EXPECT_NE(o, nullptr) << path;
    return o;
}

PlayerTankHealth* TankBattleTest::vitals() {
    return object("TankHealthManager")->get_component<PlayerTankHealth>();
}

AliveTanksNumber* TankBattleTest::counter() {
    return object("EnemyTanksManager")->get_component<AliveTanksNumber>();
}

EnemyTankController* TankBattleTest::enemy(int n) {
    GameObject* o = object("EnemyTanks/EnemyTank" + std::to_string(n));
    return o ? o->get_component<EnemyTankController>() : nullptr;
}

TankMachineGun* TankBattleTest::machine_gun() {
    return object("Tanks/AbramsBF3/Turret/Barrel/MachineGun")->get_component<TankMachineGun>();
}

void TankBattleTest::fixed_step() {
    const double before = engine().fixed_time();
    // The clock is compared, not frames counted, because a short frame may contain no fixed step.
    run_until([&] { return engine().fixed_time() > before; }, 1.0);
}

}  // namespace fps::test
