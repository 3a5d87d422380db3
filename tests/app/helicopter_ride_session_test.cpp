// The helicopter ride played by its session script on the fixture, twice with one seed: from the
// door gunner's view the scripted player fights the ride's soldiers while the route flies and the
// gunship fires, until the landing, where the player is handed over to play on foot. Both runs
// agree.

#include "app/session_script.h"
#include "levels/two_four_five/ally_helicopter_ai.h"
#include "levels/two_four_five/fifth_level_enemy_ai.h"
#include "levels/two_four_five/fifth_level_scene_manager.h"
#include "levels/two_four_five/helicopter_mini_gun.h"
#include "levels/two_four_five/helicopter_mini_gun_bullet.h"
#include "levels/two_four_five/level_fixture.h"
#include "platform/ui/input.h"
#include "support/step_runner.h"

#include <set>

namespace fps::test {
namespace {

class HelicopterRideSessionTest : public LevelFixtureTest {
protected:
    struct Outcome {
        int shots = 0;
        int soldiers_hit = 0;
        bool gunship_shot = false;
        bool landed = false;
        bool operator==(const Outcome&) const = default;
    };

    Outcome run_once(const SessionScript& script) {
        engine().set_scene(nullptr);
        Random::seed(*script.seed);
        Outcome out;
        load_level("helicopter_ride.json");
        if (HasFatalFailure()) return out;
        step();
        auto* gun = scene().find_by_path("PlayerHelicopter/GunnerView")->get_component<HelicopterMiniGun>();
        auto* gunship = scene().find_by_path("Gunship")->get_component<AllyHelicopterAI>();
        bool could_shoot = gun->CanShoot;
        const std::string failure = test::play(engine(), input, script.steps, [&] {
            step();
            if (could_shoot && !gun->CanShoot) ++out.shots;
            could_shoot = gun->CanShoot;
            out.gunship_shot |= gunship->StartShooting;
            for (FifthLevelEnemyAI* s : find_objects_of_type<FifthLevelEnemyAI>())
                if (s->EnemyHealth <= 0 && hit_.insert(s).second) ++out.soldiers_hit;
        });
        EXPECT_EQ(failure, "");
        out.landed = scene()
                         .find_by_path("FifthLevelManager")
                         ->get_component<FifthLevelSceneManager>()
                         ->HelicopterLand;
        // The rest of the hand-over, switched in the same timed step.
        for (const char* on :
             {"PlayerRig/Player", "PlayerRig/HUD/Controls", "World/Gates/Gate6", "World/Gates/Gate7"})
            EXPECT_TRUE(scene().find_by_path(on)->active_self()) << on;
        for (const char* off : {"PlayerHelicopter/GunnerView", "RideHUD/HeatCanvas"})
            EXPECT_FALSE(scene().find_by_path(off)->active_self()) << off;
        hit_.clear();
        return out;
    }

    InputSource input;
    std::set<const FifthLevelEnemyAI*> hit_;
};

TEST_F(HelicopterRideSessionTest, TheGunnerFightsTheRideAndIsHandedOverAtTheLanding) {
    std::string error;
    auto script = read_session_fixture("levels/helicopter_ride_session.json", error);
    ASSERT_TRUE(script) << error;
    ASSERT_TRUE(script->seed.has_value());

    const Outcome first = run_once(*script);
    EXPECT_TRUE(first.landed);
    EXPECT_TRUE(first.gunship_shot);
    EXPECT_GT(first.shots, 20) << "the gunner fired from the view";
    EXPECT_GE(first.soldiers_hit, 1) << "and downed ride soldiers";
    const Outcome second = run_once(*script);
    EXPECT_EQ(first, second) << "one seed, one ride";
}

}  // namespace
}  // namespace fps::test
