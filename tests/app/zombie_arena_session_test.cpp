// A short fight in the zombie arena played by the scripted player: a zombie that reaches the
// player hurts the shield before the overlay, then the rifle in hand downs three zombies (one by a
// head shot) and the drone. Every shot is the gun's own: the scripted player turns the look until
// the screen centre meets the target and holds the fire button, and the gun resolves the ray.

#include "zombie/zombie_arena.h"

#include "combat/fps_character_controller.h"
#include "platform/services/prefs.h"
#include "platform/ui/input.h"
#include "support/step_runner.h"

#include <fmt/format.h>

namespace fps::test {
namespace {

class ZombieArenaSessionTest : public ZombieArenaTest {
protected:
    void SetUp() override {
        ZombieArenaTest::SetUp();
        // The menu writes these before any level: the look speed and the rifle in the loadout.
        Prefs::set_float("FPSSensitivityValue", 2);
        Prefs::set_string("Rifle1Equip", "On");
    }
    // Plays the steps; false (with the failure recorded) when one fails.
    bool play(const std::string& steps) {
        const std::string failure = test::play(engine(), input, steps, [&] { step(); });
        if (!failure.empty()) ADD_FAILURE() << failure;
        return failure.empty();
    }
    // Aims at `target` (a path, or a path and a child's name) and fires one shot at a time until
    // `down` holds; the number of shots it took, or -1 when a step failed or `limit` ran out.
    int shots_until(const std::string& target, const std::string& child, const std::function<bool()>& down,
                    int limit = 40) {
        const std::string aim =
            child.empty() ? fmt::format(R"({{"aim_at": "{}"}})", target)
                          : fmt::format(R"({{"aim_at": {{"object": "{}", "child": "{}"}}}})", target, child);
        for (int shots = 1; shots <= limit; ++shots) {
            FPSCharacterController* gun = find_object_of_type<FPSCharacterController>();
            if (gun && gun->CurrentBulletsInMagazine == 0 && !play(R"({"reload": true})")) return -1;
            if (!play(aim + R"(, {"fire": 1})")) return -1;
            if (down()) return shots;
        }
        return -1;
    }
    InputSource input;
};

TEST_F(ZombieArenaSessionTest, AZombieHurtsTheShieldFirstAndTheRifleDownsThreeZombiesAndTheDrone) {
    load_arena();
    object("Enemies/Drone")->set_active(false);
    object("Enemies/Police")->set_active(false);
    object("Enemies/Butcher")->set_active(false);

    // The walker comes in and hits the shield; the overlay stays clear while the shield holds,
    // and only a hit on a spent shield shows blood.
    ZombieController* walker = zombie("Walker");
    ASSERT_TRUE(run_until([&] { return vitals->Player_Shield < 100; }, 20));
    EXPECT_EQ(overlay_alpha(), 0);
    float shield_left = vitals->Player_Shield;
    ASSERT_TRUE(run_until(
        [&] {
            if (overlay_alpha() == 0) shield_left = vitals->Player_Shield;
            return overlay_alpha() > 0;
        },
        60));
    EXPECT_EQ(shield_left, 0) << "blood shows only once the shield is spent";
    EXPECT_EQ(vitals->Player_Shield, 0);

    // One head shot takes the walker down, with the head-shot bonus.
    EXPECT_EQ(shots_until("Enemies/Walker", "Head", [&] { return walker->ZombieDied; }), 1);
    EXPECT_EQ(director->HeadShotKilledZombiesNumber, 1);

    // Shots at the body for the police zombie and the butcher once they have come closer. A
    // walking zombie is sometimes missed, and the recoil may lift a shot onto the head.
    object("Enemies/Police")->set_active(true);
    object("Enemies/Butcher")->set_active(true);
    advance(1);
    for (const char* name : {"Police", "Butcher"}) {
        SCOPED_TRACE(name);
        ZombieController* z = zombie(name);
        const int limit = 2 * static_cast<int>(z->ZombieHealth);
        EXPECT_GT(shots_until(
                      std::string("Enemies/") + name, "Body", [&] { return z->ZombieDied; }, limit),
                  0);
    }

    // The drone loses one point a hit: fifteen shots at least (the magazine is reloaded when it
    // runs dry).
    object("Enemies/Drone")->set_active(true);
    ZombieDroneController* dr = drone();
    EXPECT_GE(shots_until(
                  "Enemies/Drone", "", [&] { return dr->DroneHasBeenDestroyed; }, 40),
              15);

    EXPECT_EQ(director->KilledZombiesNumber, 3);
    EXPECT_GE(director->HeadShotKilledZombiesNumber, 1);
    EXPECT_EQ(director->DestroyedDronesNumber, 1);
    EXPECT_EQ(director->killedUnitsNumber, 4);
    EXPECT_GT(director->MoneyAmount, 500 + 30 + 10 + 40 + 45 + 60 - 1);
}

}  // namespace
}  // namespace fps::test
