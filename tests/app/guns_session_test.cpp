// A scripted player downs a zombie with the shotgun in the guns range: it aims at the coming
// zombie as a person would (the look turns a little each frame until the screen centre meets
// it), fires shot after shot as the shotgun's cooldown allows, and reloads once the zombie is
// down. The fire and reload steps of the session scripts press the buttons of the player's
// firearm; the shotgun is fired here by holding the same fire button.

#include "zombie/guns_range.h"

#include "support/step_runner.h"

namespace fps::test {
namespace {

class GunsSessionTest : public GunsRangeTest {
protected:
    // Plays the steps; "" when all finished, else the first failure.
    std::string play(const std::string& steps) {
        return test::play(engine(), input, steps, [&] { step(); });
    }
};

TEST_F(GunsSessionTest, TheScriptedPlayerDownsTheComingZombieWithTheShotgun) {
    load_range();
    object("Enemies/Police")->set_active(false);
    object("Enemies/Drone")->set_active(false);
    equip(*shotgun);
    ZombieController* walker = zombie("Walker");
    const float health = walker->ZombieHealth;

    int shots = 0;
    while (!walker->ZombieDied && shots < 10) {
        ASSERT_EQ(play(R"({"aim_at": {"object": "Enemies/Walker", "child": "Body"}})"), "");
        const int loaded = shotgun->CurrentBulletsInMagazine;
        input.press_mouse_button(0);
        ASSERT_TRUE(run_until([&] { return shotgun->CurrentBulletsInMagazine < loaded; }, 2))
            << "the shotgun fires";
        input.release_mouse_button(0);
        ++shots;
        step();
    }
    EXPECT_TRUE(walker->ZombieDied) << "health " << walker->ZombieHealth << " of " << health << " after "
                                    << shots << " shots";
    EXPECT_EQ(director->KilledZombiesNumber, 1);
    EXPECT_GT(director->MoneyAmount, ZombieFirstLevelSceneManager::kRunStartMoney);

    // R after the fight loads the spent shells.
    const int spare = shotgun->AllBulletsRemain;
    input.tap_key("R");
    step();
    ASSERT_FALSE(shotgun->CanReload) << "R started the reload";
    ASSERT_TRUE(run_until([&] { return shotgun->CanReload; }, 10));
    EXPECT_EQ(shotgun->CurrentBulletsInMagazine, 7);
    EXPECT_EQ(shotgun->AllBulletsRemain, spare - shots);
}

}  // namespace
}  // namespace fps::test
