#pragma once
// Level two's tank battle in its fixture (tests/fixtures/levels/tank_battle.json): the four
// drivable tanks, the orbit camera, the vitals object and its pages, the living-tank counter with
// its gate and music, two enemy tanks, rifle soldiers and their spawner, two rocket soldiers with
// their zones and the ammunition zone.

#include "progress/services_fixture.h"

#include <string>
#include <vector>

namespace fps {
class AliveTanksNumber;
class EnemyTankController;
class PlayerTankHealth;
class TankMachineGun;
}  // namespace fps

namespace fps::test {

class TankBattleTest : public ServicesTest {
protected:
    // Loads the fixture with the garage's keys of `on` reading "On" (the others "Off") and runs
    // its first frame.
    void load_battle(const std::vector<std::string>& on = {"AbramsBF3"});
    GameObject* object(const std::string& path);
    GameObject* tank() { return object("Tanks/AbramsBF3"); }
    PlayerTankHealth* vitals();
    AliveTanksNumber* counter();
    EnemyTankController* enemy(int n);  // 1 or 2
    TankMachineGun* machine_gun();
    // Runs frames until exactly one more fixed step has run.
    void fixed_step();
    // Every live copy of a component type.
    template <typename T>
    std::vector<T*> all() {
        return scene().find_objects_of_type<T>();
    }
};

}  // namespace fps::test
