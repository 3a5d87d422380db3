#pragma once
// The firing-range fixture scene with the player rig, for the loadout, scripted-player and
// shot tests. Loadout keys are read when the rig's loadout manager starts, so set them before
// `load_rig_range`.

#include "support/engine_fixture.h"

#include "combat/fps_character_controller.h"
#include "combat/gun_upgrade_manager.h"
#include "platform/services/prefs.h"

#include <string>
#include <utility>
#include <vector>

namespace fps::test {

class RigRangeTest : public EngineTest {
protected:
    // Stores "On" under each key (and the look sensitivity), loads the range and runs its first
    // frame. Fails the test on any load problem.
    void load_rig_range(const std::vector<std::string>& keys_on);

    GameObject* rig(const std::string& path) const;
    FPSCharacterController* gun(const std::string& name) const;
    // The gun in hand: the first active one.
    FPSCharacterController* gun_in_hand() const;

    GunUpgradeManager* manager = nullptr;
};

}  // namespace fps::test
