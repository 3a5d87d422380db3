// The scripted player in a wave fight: the hands steps with the zombie mode's own guns, and the
// whole-run step that fights the director's waves through the game's inputs only, taking the
// level-up pick, and that fails with where the fight stood rather than hanging.

#include "support/engine_fixture.h"

#include "combat/fps_character_controller.h"
#include "platform/data/project_settings.h"
#include "platform/data/scene_file.h"
#include "platform/navigation/navigation.h"
#include "platform/services/prefs.h"
#include "platform/ui/input.h"
#include "progress/end_lose_menu.h"
#include "support/step_runner.h"
#include "zombie/player_crossbow_controller.h"
#include "zombie/shotgun_controller.h"
#include "zombie/zombie_first_level_scene_manager.h"
#include "zombie/zombie_level_grenade_launcher_controller.h"
#include "zombie/zombie_shop_manager.h"

#include <fmt/format.h>
#include <fstream>
#include <sstream>

namespace fps::test {
namespace {

constexpr const char* kRifles = "PlayerRig/Player/RecoilParent/Main Camera/RiflesAndSnipersPage";
constexpr const char* kPistols = "PlayerRig/Player/RecoilParent/Main Camera/PistolsAndSMGsPage";

class WaveFightTest : public EngineTest {
protected:
    void SetUp() override {
        // A coarse frame keeps a whole wave cheap to play.
        frame_dt = 1.0 / 30.0;
        apply_project_settings();
        Prefs::set_string("Rifle1Equip", "On");
        Prefs::set_string("Pistol1Equip", "On");
        Prefs::set_float("FPSSensitivityValue", 2);
        std::ifstream in(std::string(FPS_TEST_FIXTURES) + "/zombie/wave_fight.json");
        std::stringstream text;
        text << in.rdbuf();
        std::vector<std::string> problems;
        ASSERT_TRUE(load_scene_text(scene(), text.str(), "zombie/wave_fight.json", problems));
        for (const std::string& p : problems) ADD_FAILURE() << p;
        scene().system<Navigation>().build();
        step();
        director = find_object_of_type<ZombieFirstLevelSceneManager>();
        ASSERT_NE(director, nullptr);
    }
    // Runs the steps in turn; the first failure's message, or "" when all finished.
    std::string run(const std::string& steps) {
        return play(engine(), input, steps, [&] { step(); });
    }
    void empty_guns() {
        for (const char* path : {kRifles, kPistols})
            for (auto* gun :
                 scene().find_by_path(path)->get_components_in_children<FPSCharacterController>(true)) {
                gun->CurrentBulletsInMagazine = 0;
                gun->AllBulletsRemain = 0;
            }
        // As after shooting them dry: the kiosk sells ammunition only while it is not full.
        director->AmmoIsFull = false;
    }
    template <typename T>
    T* hands(const std::string& path) {
        GameObject* o = scene().find_by_path(path);
        return o ? o->get_component<T>() : nullptr;
    }

    ZombieFirstLevelSceneManager* director = nullptr;
    InputSource input;
};

// fire, reload, aim and crouch drive whichever hands are up, through the fire button, R, the
// secondary button and C; the hands' own fields show that each input took effect.
TEST_F(WaveFightTest, HandsStepsDriveTheZombieModesOwnGuns) {
    struct Case {
        const char* category;
        ZombieGunHands* gun;
    };
    const Case cases[] = {
        {"Shotgun", hands<ShotgunController>("ZombieHands/ShotGun")},
        {"Crossbow", hands<PlayerCrossbowController>("ZombieHands/Crossbow")},
        {"GrenadeLauncher", hands<ZombieLevelGrenadeLauncherController>("ZombieHands/GrenadeLauncher")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.category);
        ASSERT_NE(c.gun, nullptr);
        ASSERT_EQ(run(fmt::format(R"({{"pick_weapon": "{}"}})", c.category)), "");
        const int full = c.gun->CurrentBulletsInMagazine;
        ASSERT_GT(full, 0);
        EXPECT_EQ(run(R"({"fire": 1})"), "");
        EXPECT_EQ(c.gun->CurrentBulletsInMagazine, full - 1);
        const int spare = c.gun->AllBulletsRemain;
        EXPECT_EQ(run(R"({"reload": true})"), "");
        EXPECT_EQ(c.gun->CurrentBulletsInMagazine, full);
        EXPECT_EQ(c.gun->AllBulletsRemain, spare - 1);
        EXPECT_EQ(run(R"({"aim": true})"), "");
        EXPECT_TRUE(c.gun->isAiming);
        EXPECT_EQ(run(R"({"aim": false}, {"crouch": true})"), "");
        EXPECT_FALSE(c.gun->isAiming);
        EXPECT_TRUE(c.gun->Crouch);
        EXPECT_EQ(run(R"({"crouch": false})"), "");
        EXPECT_FALSE(c.gun->Crouch);
    }
    // The grenade hands crouch but neither aim nor fire.
    ASSERT_EQ(run(R"({"pick_weapon": "Grenade"}, {"crouch": true})"), "");
    EXPECT_EQ(run(R"({"aim": true})"), "aim: \"ZombieHands/Grenade\" cannot aim");
    EXPECT_EQ(run(R"({"fire": 1})"),
              "fire: \"ZombieHands/Grenade\" is not a gun (use throw_grenade or stab)");
}

TEST_F(WaveFightTest, FightsTwoWavesThroughTheInputsAndTakesTheLevelUpPicks) {
    ASSERT_EQ(run(R"({"fight_waves": {"through": 2}})"), "");
    EXPECT_EQ(director->WaveNumber, 3);
    EXPECT_EQ(director->KilledZombiesNumber, wave_kill_target(1) + wave_kill_target(2));
    // Wave 1's end opened the level-up page (wave 2's opens only after the step), and the player
    // took one of its picks: one stat is up by 4 %; the page is closed and time runs again.
    const float raised = director->PlayerHealthAmount * director->BulletDamageAmount *
                         director->ShieldAmount * (director->Max_EnergyAmount / 100) *
                         director->GrenadeDamageAmount;
    EXPECT_FLOAT_EQ(raised, 1.04f) << "one pick, after wave 1";
    EXPECT_FALSE(director->LevelUpPage->active_in_hierarchy());
    EXPECT_EQ(engine().time_scale(), 1);
    // The fight let go of every input.
    step();
    EXPECT_FALSE(Input::get_mouse_button(0));
    EXPECT_FALSE(Input::get_key("W"));
}

TEST_F(WaveFightTest, AFightThatCannotGoOnFailsWithWhereItStood) {
    // With every category dry and no run money for the kiosk, the fight gives up and says so.
    empty_guns();
    director->MoneyAmount = 0;
    std::string message =
        run(R"({"fight_waves": {"through": 1, "categories": ["RiflesAndSniper", "PistolsAndSMG"]}})");
    EXPECT_EQ(
        message.rfind(
            "fight_waves: out of ammunition and the kiosk sold none (is the run money short?); wave 1", 0),
        0u)
        << message;

    // A wave not finished in time names the wave, its kills and each live enemy's position (the
    // guns are still dry and the money spent).
    message = run(R"({"fight_waves": {"through": 1, "wave_seconds": 8}})");
    EXPECT_EQ(message.rfind("fight_waves: wave 1 is not finished after 8 s; wave 1: ", 0), 0u) << message;
    EXPECT_NE(message.find("of 12 kills"), std::string::npos) << message;
    EXPECT_NE(message.find("live enemies: \"SimpleZombie"), std::string::npos) << message;
    EXPECT_NE(message.find("(Clone)\" at ("), std::string::npos) << message;
}

// Dry guns send the player into the kiosk, whose ammunition (the run's start money buys it)
// fills them again, and the wave is fought to its end.
TEST_F(WaveFightTest, DryGunsAreFilledAtTheKioskAndTheFightGoesOn) {
    empty_guns();
    ASSERT_EQ(run(R"({"fight_waves": {"through": 1, "categories": ["RiflesAndSniper", "PistolsAndSMG"]}})"),
              "");
    EXPECT_EQ(director->WaveNumber, 2);
    auto* rifle = hands<FPSCharacterController>(std::string(kRifles) + "/Rifle1");
    ASSERT_NE(rifle, nullptr);
    EXPECT_GT(rifle->CurrentBulletsInMagazine + rifle->AllBulletsRemain, 0);
    EXPECT_FALSE(scene().find_by_path("ShopPage")->active_in_hierarchy());
    EXPECT_EQ(engine().time_scale(), 1);
}

// A spent shield sends the player to the kiosk in the middle of the wave; a trip there also buys
// extra lives up to the step's "lives" while the money keeps a refill's price in hand.
TEST_F(WaveFightTest, TheKioskRestoresASpentShieldInTheWaveAndSellsExtraLives) {
    auto* vitals = find_object_of_type<EndLoseMenu>();
    ASSERT_NE(vitals, nullptr);
    vitals->FirstAidNumber = 0;
    vitals->Player_Shield = 0;
    director->MoneyAmount = 3000;
    ASSERT_EQ(run(R"({"fight_waves": {"until": {"field": "Vitals#EndLoseMenu.Player_Shield", "equals": 100},
                                       "lives": 2}})"),
              "");
    // Bought while wave 1 was still being fought, with its zombies about.
    EXPECT_EQ(director->WaveNumber, 1);
    EXPECT_LT(director->killedUnitsNumber, wave_kill_target(1));
    EXPECT_FALSE(director->spawned_enemies().empty());
    ASSERT_EQ(run(R"({"fight_waves": {"until": {"field": "Vitals#EndLoseMenu.FirstAidNumber", "equals": 2},
                                       "lives": 2}})"),
              "");
    EXPECT_EQ(vitals->FirstAidNumber, 2);
    EXPECT_GE(director->MoneyAmount, ZombieShopManager::kAmmoPrice);
}

// Down with no extra life left, the fight stops at the resume-chance page and says so.
TEST_F(WaveFightTest, TheResumeChancePageEndsTheFight) {
    auto* vitals = find_object_of_type<EndLoseMenu>();
    ASSERT_NE(vitals, nullptr);
    vitals->ResumeChancePage->set_active(true);
    const std::string message = run(R"({"fight_waves": {"through": 1}})");
    EXPECT_EQ(message.rfind("fight_waves: the player is down with no extra life left", 0), 0u) << message;
}

TEST_F(WaveFightTest, FightOptionsAreChecked) {
    for (const char* bad :
         {R"({"fight_waves": {}})", R"({"fight_waves": {"through": 21}})", R"({"fight_waves": true})",
          R"({"fight_waves": {"through": 1, "categories": ["Grenade"]}})",
          R"({"fight_waves": {"through": 1, "wave_seconds": -1}})",
          R"({"fight_waves": {"through": 1, "lives": -1}})"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(run(bad), StepArgumentError);
    }
}

}  // namespace
}  // namespace fps::test
