// A fight in the weapons arena played by the scripted player: the rifle, the pistol and the hand
// grenade each down zombies, then the player buys the gun post with run money, mans it, shoots
// the zombie coming at the post and leaves it again. Every hit is the game's own: the guns' shot
// resolution, the grenade's blast and the post's hitscan shot.

#include "zombie/weapons_arena.h"

#include "combat/fps_character_controller.h"
#include "support/step_runner.h"
#include "zombie/player_grenade_controller.h"

namespace fps::test {
namespace {

class WeaponsSessionTest : public WeaponsArenaTest {
protected:
    // Plays the steps; "" when all finished, else the first failure.
    std::string play(const std::string& steps) {
        return test::play(engine(), input, steps, [&] { step(); });
    }
    bool died(const char* name) {
        ZombieController* z = zombie(name);
        return z && z->ZombieDied;
    }
};

TEST_F(WeaponsSessionTest, RiflePistolAndGrenadeDownZombiesAndTheBoughtPostShootsOne) {
    load_arena();
    keep_zombies({"Walker"});

    // The rifle in hand at the start downs the walker.
    ASSERT_EQ(play(R"({"aim_at": {"object": "Enemies/Walker", "child": "Body"}}, {"fire": 5})"), "");
    ASSERT_TRUE(run_until([&] { return died("Walker"); }, 2));
    EXPECT_EQ(director->KilledZombiesNumber, 1);

    // The pistol, picked on the category page, downs the runner.
    object("Enemies/Runner")->set_active(true);
    ASSERT_EQ(
        play(
            R"({"pick_weapon": "PistolsAndSMG"}, {"aim_at": {"object": "Enemies/Runner", "child": "Body"}})"),
        "");
    auto* pistol =
        object(std::string(kCamera) + "/PistolsAndSMGsPage/Pistol1")->get_component<FPSCharacterController>();
    EXPECT_TRUE(pistol->game_object().active_in_hierarchy());
    EXPECT_FALSE(active(std::string(kCamera) + "/RiflesAndSnipersPage"));
    ASSERT_EQ(play(R"({"fire": 7})"), "");
    ASSERT_TRUE(run_until([&] { return died("Runner"); }, 2));
    EXPECT_EQ(director->KilledZombiesNumber, 2);

    // One grenade downs both zombies of the pack.
    ASSERT_EQ(play(R"({"pick_weapon": "Grenade"})"), "");
    object("Enemies/PackLeft")->set_active(true);
    object("Enemies/PackRight")->set_active(true);
    EXPECT_FALSE(active("PlayerRig/HUD/Controls/AimButton")) << "the grenade hands hide the aim button";
    auto* grenades = object("ZombieHands/Grenade")->get_component<PlayerGrenadeController>();
    const int before = grenades->RemainGrenadesNumber;
    ASSERT_EQ(play(R"({"throw_grenade": 1})"), "");
    EXPECT_EQ(grenades->RemainGrenadesNumber, before - 1);
    ASSERT_TRUE(run_until([&] { return died("PackLeft") && died("PackRight"); }, 5));
    EXPECT_EQ(director->KilledZombiesNumber, 4);

    // The post: bought with run money, manned, fired at the last zombie, left.
    director->MoneyAmount = 3200;
    object("Enemies/PostTarget")->set_active(true);
    ASSERT_EQ(play(R"({"walk_to": {"point": [8, 1, 0], "within": 0.8}}, {"man_post": true})"), "");
    EXPECT_EQ(director->MoneyAmount, 200);
    EXPECT_TRUE(post->MachinegunHasBeenBought);
    EXPECT_FALSE(active("PlayerRig/Player"));
    EXPECT_TRUE(active("GunPost/MachineGun/MachineGunPlayer"));
    ASSERT_EQ(play(R"({"aim_at": {"object": "Enemies/PostTarget", "child": "Body"}}, {"fire": 5})"), "");
    ASSERT_TRUE(run_until([&] { return died("PostTarget"); }, 2));
    EXPECT_EQ(director->KilledZombiesNumber, 5);
    ASSERT_EQ(play(R"({"man_post": false})"), "");
    EXPECT_TRUE(active("PlayerRig/Player"));
    EXPECT_FALSE(active("GunPost/MachineGun"));
}

}  // namespace
}  // namespace fps::test
