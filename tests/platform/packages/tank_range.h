#pragma once
// The tank range fixture (tests/fixtures/vehicles/tank_range.json) and its two probes: the zone's
// record of what entered, stayed and left, and the enemy box's count of "TankDestroyed".

#include "support/engine_fixture.h"

#include "platform/packages/tank_drive.h"
#include "platform/packages/tank_package.h"
#include "platform/packages/tank_shell.h"
#include "platform/packages/tank_turret.h"

#include <map>
#include <string>

namespace fps::test {

// Counts trigger callbacks by the tag of the collider's object.
class ZoneProbe : public Component {
public:
    static void reflect(TypeBuilder<ZoneProbe>&) {}
    std::map<std::string, int> entered, stayed, left;
    void on_trigger_enter(Collider& other) override;
    void on_trigger_stay(Collider& other) override;
    void on_trigger_exit(Collider& other) override;
};

// Takes "TankDestroyed" as an enemy tank of the game does, and counts it.
class TankDestroyedProbe : public Component {
public:
    static void reflect(TypeBuilder<TankDestroyedProbe>& t);
    int calls = 0;
    void TankDestroyed() { ++calls; }
};

class TankRangeTest : public EngineTest {
protected:
    // Loads the range and runs its first frame.
    void load_tank_range();
    GameObject* object(const std::string& path);

    GameObject* tank() { return object("Tanks/AbramsBF3"); }
    TankOrbitCamera* orbit() { return object("MainCamera")->get_component<TankOrbitCamera>(); }
    TankDrive* drive() { return tank()->get_component<TankDrive>(); }
    TankGunController* gun() { return tank()->get_component<TankGunController>(); }
    TankTurret* turret() { return tank()->get_component<TankTurret>(); }
    ZoneProbe* zone() { return object("Zone")->get_component<ZoneProbe>(); }
    TankDestroyedProbe* enemy() { return object("Targets/EnemyBox")->get_component<TankDestroyedProbe>(); }
    // The shells in flight (not yet removed).
    std::vector<TankShell*> shells();
};

}  // namespace fps::test
