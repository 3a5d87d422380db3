// Level two's drone phase on the shipped scene (build index 3), reached as the game reaches it:
// both enemy tanks destroyed by their own hook, the tank in the cinematic trigger, the fade and the
// whole cinematic. A placed soldier, from its real cover, fires at its target, the parked tank's
// "Player" box: the bullet takes the tank's health down, the bar follows, and low health disturbs
// the drone's picture. The same box without its tag takes nothing: the hits count only there.

#include "levels/two_four_five/enemy_tank_controller.h"
#include "levels/two_four_five/fifth_level_enemy_ai.h"
#include "levels/two_four_five/player_tank_health.h"
#include "levels/two_four_five/second_level_cinematic.h"
#include "levels/two_four_five/second_level_cinematic_trigger.h"
#include "levels/two_four_five/tags.h"
#include "platform/data/project_settings.h"
#include "platform/data/scene_file.h"
#include "platform/physics/physics.h"
#include "platform/render/render_state.h"
#include "progress/services_fixture.h"

#include <string>
#include <vector>

namespace fps::test {
namespace {

class SecondLevelDroneHitTest : public ServicesTest {
protected:
    // The shipped scene with the Abrams chosen, its first frame run.
    void load_level() {
        engine().set_scene(nullptr);
        apply_project_settings();
        for (const char* key : {"AbramsBF3", "Merkava", "T54", "T90"})
            Prefs::set_string(key, std::string(key) == "AbramsBF3" ? "On" : "Off");
        std::vector<std::string> problems;
        ASSERT_TRUE(load_scene_file(scene(), "scenes/second_level.json", problems))
            << ::testing::PrintToString(problems);
        step();
        vitals = object("TankHealthManager")->get_component<PlayerTankHealth>();
        ASSERT_NE(vitals, nullptr);
    }

    GameObject* object(const std::string& path) {
        GameObject* o = scene().find_by_path(path);
        EXPECT_NE(o, nullptr) << path;
        return o;
    }

    // The battle won, the trigger entered, the fade and the cinematic played out: the frame the
    // drone's camera comes on.
    void to_drone_phase() {
        for (EnemyTankController* enemy : scene().find_objects_of_type<EnemyTankController>())
            enemy->TankDestroyed();
        GameObject* hull = object("Tanks/AbramsBF3/Hull");
        ASSERT_TRUE(hull && hull->compare_tag(tags::PlayerTank));
        Collider* hull_collider = hull->get_component<Collider>();
        ASSERT_NE(hull_collider, nullptr);
        object("CubeTriggerCinematic")
            ->get_component<SecondLevelCinematicTrigger>()
            ->on_trigger_stay(*hull_collider);
        ASSERT_TRUE(run_until([&] { return object("DroneView/DroneCamera")->active_in_hierarchy(); },
                              2 + SecondLevelCinematic::kDronePhaseAt + 1));
    }

    void next_fixed_step() {
        const double before = engine().fixed_time();
        run_until([&] { return engine().fixed_time() > before; }, 0.5);
    }

    PlayerTankHealth* vitals = nullptr;
};

TEST_F(SecondLevelDroneHitTest, APlacedSoldiersBulletHurtsTheParkedTankOnlyThroughItsPlayerBox) {
    struct Case {
        const char* what;
        bool tagged;  // the target box keeps its "Player" tag
    };
    for (const Case c : {Case{"the real box", true}, Case{"the box untagged", false}}) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(load_level());
        ASSERT_NO_FATAL_FAILURE(to_drone_phase());
        // One shooter only: the other placed soldier and the spawners stay out.
        for (const char* off : {"DronePhase/Enemy/Soldier2", "DronePhase/Enemy/InstantiateManager1",
                                "DronePhase/InstantiateManager", "DronePhase/InstantiateManager2"})
            object(off)->set_active(false);
        GameObject* box = object("Cinematic/InfantryTarget");
        ASSERT_TRUE(box->active_in_hierarchy()) << "the cinematic shows the parked tank";
        if (!c.tagged) box->set_tag("Untagged");
        auto* soldier = object("DronePhase/Enemy/Soldier1")->get_component<FifthLevelEnemyAI>();
        ASSERT_NE(soldier, nullptr);
        next_fixed_step();  // it holds the health the drone phase brings at 100
        ASSERT_FLOAT_EQ(vitals->Tank_Health, 100);

        // From its cover the soldier fires every 1 to 3 s: ten shots' time.
        int shots = 0;
        bool could_shoot = soldier->EnemyCanShoot;
        std::vector<float> drops;
        float health = vitals->Tank_Health;
        run_until(
            [&] {
                if (could_shoot && !soldier->EnemyCanShoot) ++shots;
                could_shoot = soldier->EnemyCanShoot;
                if (vitals->Tank_Health < health) drops.push_back(health - vitals->Tank_Health);
                health = vitals->Tank_Health;
                return false;
            },
            20);
        EXPECT_GE(shots, 5) << "the soldier in its cover fires at its target";
        if (c.tagged) {
            EXPECT_EQ(drops.size(), static_cast<size_t>(shots)) << "every shot reaches the box";
            for (float d : drops) {
                EXPECT_GE(d, 1);
                EXPECT_LE(d, 2);
            }
            EXPECT_FLOAT_EQ(object("Canvas/HealthBar")->local_scale().x, vitals->Tank_Health / 100)
                << "the bar follows the hits";
        } else {
            EXPECT_TRUE(drops.empty()) << "the box untagged takes nothing";
            EXPECT_FLOAT_EQ(vitals->Tank_Health, 100);
        }
    }
}

TEST_F(SecondLevelDroneHitTest, HitsThatTakeTheHealthToFiftyDisturbTheDronesPicture) {
    ASSERT_NO_FATAL_FAILURE(load_level());
    ASSERT_NO_FATAL_FAILURE(to_drone_phase());
    auto* glitch = object("DroneView/DroneCamera")->get_component<GlitchFilter>();
    ASSERT_NE(glitch, nullptr);
    next_fixed_step();
    vitals->Tank_Health = 52;
    ASSERT_TRUE(run_until([&] { return vitals->Tank_Health <= 50; }, 10)) << "the soldiers' hits";
    EXPECT_FALSE(glitch->enabled()) << "the picture was clear while the health was above 50";
    EXPECT_TRUE(run_until([&] { return glitch->enabled(); }, 2.1)) << "the next poll disturbs the picture";
    EXPECT_FLOAT_EQ(glitch->interference_speed, SecondLevelCinematic::kGlitchSpeed);
}

}  // namespace
}  // namespace fps::test
