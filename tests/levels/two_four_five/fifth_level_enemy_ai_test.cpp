// The cover-shooter soldier: it runs to its cover and from within 0.8 m of it fires at the one
// target it drew at start, one or two seconds apart; without a target it never fires and says so
// once; its death counts for the escort (while the escort director is on) and for level two by
// its own flags, once each, frees its cover and leaves a ragdoll that is removed 10 s later.

#include "levels/two_four_five/fifth_level_on_foot.h"

#include "combat/barrel_explosion.h"

#include "levels/two_four_five/cover_situation_check.h"
#include "levels/two_four_five/drone_cinematic_manager.h"
#include "levels/two_four_five/fifth_level_enemy.h"
#include "levels/two_four_five/fifth_level_enemy_ai.h"
#include "levels/two_four_five/second_level_cinematic.h"
#include "platform/animation/animator.h"
#include "platform/data/project_settings.h"
#include "platform/data/scene_file.h"
#include "platform/physics/physics.h"
#include "platform/render/camera_rigs.h"
#include "platform/render/render_state.h"

#include <fmt/format.h>

#include <cmath>
#include <set>

namespace fps::test {
namespace {

class CoverShooterTest : public EngineTest {
protected:
    // A floor, a cover point 4 m ahead of the soldier, two posts to fire at, the escort director
    // (on or off) and level two's director; the soldier has `fields` (a JSON object body).
    void load(const std::string& fields, bool escort_on = true) {
        apply_project_settings();
        const std::string text = fmt::format(R"({{ "objects": [
            {{ "name": "Floor", "transform": {{ "position": [0, -0.5, 0] }},
               "components": [ {{ "type": "BoxCollider", "fields": {{ "size": [60, 1, 60] }} }},
                               {{ "type": "NavMeshStatic" }} ] }},
            {{ "prefab": "prefabs/cover_point.json", "name": "Cover", "transform": {{ "position": [0, 0, 4] }} }},
            {{ "name": "Post1", "transform": {{ "position": [-10, 1, 25] }} }},
            {{ "name": "Post2", "transform": {{ "position": [10, 1, 25] }} }},
            {{ "name": "Escort", "active": {}, "components": [ {{ "type": "DroneCinematicManager" }} ] }},
            {{ "name": "LevelTwo", "components": [ {{ "type": "SecondLevelCinematic" }} ] }},
            {{ "prefab": "prefabs/soldier_cover_shooter.json", "name": "Shooter",
               "components": [ {{ "type": "RadarMarker" }} ],
               "overrides": {{ "": {{ "components": {{ "FifthLevelEnemyAI": {{ "fields": {{
                  "TargetDestination": "Cover", "DroneManagerCinematic": "Escort",
                  "SecondLevelCinematicManager": "LevelTwo" {}{} }} }} }} }} }} }}
        ] }})",
                                             escort_on, fields.empty() ? "" : ", ", fields);
        std::vector<std::string> problems;
        ASSERT_TRUE(load_scene_text(scene(), text, "shooters.json", problems))
            << ::testing::PrintToString(problems);
        ASSERT_TRUE(problems.empty()) << ::testing::PrintToString(problems);
        step();
        shooter = find_object("Shooter")->get_component<FifthLevelEnemyAI>();
        ASSERT_TRUE(shooter);
    }
    // Steps for `seconds`, noting the game time of each shot (the reload latch closing).
    void run(double seconds) {
        const double end = engine().unscaled_time() + seconds;
        while (engine().unscaled_time() < end) {
            const bool ready = shooter && shooter->EnemyCanShoot;
            step();
            if (ready && shooter && !shooter->EnemyCanShoot) shot_times.push_back(Time::time());
        }
    }
    Ref<FifthLevelEnemyAI> shooter;  // reads null once the soldier's body is removed
    std::vector<float> shot_times;
};

TEST_F(CoverShooterTest, FromItsCoverItFiresAtItsOneDrawnTargetOneOrTwoSecondsApart) {
    load(R"("FireTarget": ["Post1", "Post2"])");
    GameObject* target = shooter->RandomTarget.get();
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target, shooter->FireTarget[static_cast<size_t>(shooter->RandomFireTargetNumber)].get());
    run(0.3);
    EXPECT_TRUE(shot_times.empty()) << "it runs first";
    EXPECT_TRUE(shooter->EnemyAnim->get_bool("Run"));
    EXPECT_FALSE(find_object("Cover")->get_component<CoverSituationCheck>()->Empty);
    run(12);
    ASSERT_GE(shot_times.size(), 6u);
    EXPECT_LE(shooter->DisTarget, 0.8f);
    EXPECT_TRUE(shooter->EnemyAnim->get_bool("Fire"));
    EXPECT_FALSE(shooter->EnemyAnim->get_bool("Run"));
    auto* aim = shooter->get_component<AimIK>();
    EXPECT_EQ(aim->target.get(), target) << "always the same target";
    EXPECT_EQ(aim->weight, 1.0f);
    std::set<long> gaps;
    for (size_t i = 1; i < shot_times.size(); ++i)
        gaps.insert(std::lround(shot_times[i] - shot_times[i - 1]));
    EXPECT_EQ(gaps, (std::set<long>{1, 2})) << "a whole second or two between shots";
}

TEST_F(CoverShooterTest, WithoutATargetItStandsInCoverNeverFiresAndWarnsOnce) {
    load("");
    run(6);
    EXPECT_LE(shooter->DisTarget, 0.8f);
    EXPECT_TRUE(shot_times.empty());
    EXPECT_EQ(log().count("FireTarget is not set; the soldier has no target and never fires"), 1);
}

TEST_F(CoverShooterTest, ItsDeathCountsOnceByEachFlagFreesItsCoverAndLeavesARagdollForTenSeconds) {
    struct Case {
        bool drone_enemy, second_level, escort_on;
        int escort_count, level_two_count;
    };
    for (const Case& c :
         {Case{true, true, true, 1, 1}, Case{true, false, false, 0, 0}, Case{false, true, true, 0, 1}}) {
        SCOPED_TRACE(fmt::format("escort soldier {}, level two {}, escort on {}", c.drone_enemy,
                                 c.second_level, c.escort_on));
        load(fmt::format(R"("FireTarget": ["Post1"], "IsDroneEnemy": {}, "IsSecondLevel": {})", c.drone_enemy,
                         c.second_level),
             c.escort_on);
        auto* point = find_object("Cover")->get_component<CoverSituationCheck>();
        run(1);
        ASSERT_FALSE(point->Empty);
        Ref<GameObject> body(&shooter->game_object());
        shooter->take_blast_damage(3);
        shooter->EnemyHealth = 0;
        run(2.0 / 60);
        EXPECT_TRUE(shooter->is_dead());
        EXPECT_TRUE(point->Empty) << "freed on the step of its death";
        EXPECT_FALSE(shooter->EnemyCollider->enabled());
        EXPECT_FALSE(find_object("Shooter/Hips")->get_component<Rigidbody>()->is_kinematic()) << "a ragdoll";
        EXPECT_EQ(shooter->get_component<RadarMarker>()->active, !c.second_level);
        shooter->EnemyHealth = -3;  // hit again
        run(1);
        GameObject* escort = scene().find_by_path("Escort");
        EXPECT_EQ(escort->get_component<DroneCinematicManager>()->DeadEnemies, c.escort_count);
        EXPECT_EQ(find_object("LevelTwo")->get_component<SecondLevelCinematic>()->DeadEnemiesNumber,
                  c.level_two_count);
        run(9.2);
        EXPECT_FALSE(body) << "removed 10 s after its death";
        engine().set_scene(nullptr);
        shooter = nullptr;
    }
}

// The drone's and the door minigun's bullets know a soldier by the tag of the hit collider's own
// object, so each variant carries its tag on the soldier's object, beside its body collider.
TEST_F(CoverShooterTest, EachSoldierPrefabVariantCarriesItsTagOnTheSoldiersOwnColliderAndItsEscortFlag) {
    struct Case {
        const char* prefab;
        const char* tag;
        bool escort;
    };
    apply_project_settings();
    for (const Case& c : {Case{"prefabs/soldier_fifth_level.json", "ThirdLevelEnemySM2", false},
                          Case{"prefabs/soldier_fifth_level_escort.json", "ThirdLevelEnemy", true},
                          Case{"prefabs/soldier_cover_shooter.json", "FifthLevelEnemy1", false},
                          Case{"prefabs/soldier_cover_shooter_escort.json", "FifthLevelEnemy", true}}) {
        SCOPED_TRACE(c.prefab);
        engine().set_scene(nullptr);
        std::vector<std::string> problems;
        ASSERT_TRUE(load_scene_text(
            scene(), fmt::format(R"({{ "objects": [ {{ "prefab": "{}", "name": "S" }} ] }})", c.prefab),
            "variants.json", problems))
            << ::testing::PrintToString(problems);
        GameObject* s = scene().find_by_path("S");
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->tag(), c.tag);
        EXPECT_NE(s->get_component<CapsuleCollider>(), nullptr);
        if (auto* hunter = s->get_component<FifthLevelEnemy>()) {
            EXPECT_EQ(hunter->IsDroneEnemy, c.escort);
        }
        if (auto* shooter = s->get_component<FifthLevelEnemyAI>()) {
            EXPECT_EQ(shooter->IsDroneEnemy, c.escort);
        }
    }
}

// In the on-foot fixture the spawner of cover shooters fills its three covers around the barrel;
// the barrel's blast reaches each through the body collider on the soldier's own object.
class CoverShootersOnFootTest : public FifthLevelOnFootTest {};

TEST_F(CoverShootersOnFootTest, TheSpawnerFillsItsCoversAndTheBarrelsBlastDownsTheShootersThere) {
    load_on_foot();
    object("World/Spawners/Group1")->set_active(false);
    advance(12);
    std::vector<FifthLevelEnemyAI*> shooters;
    for (FifthLevelEnemyAI* s : scene().find_objects_of_type<FifthLevelEnemyAI>())
        if (s->game_object().active_in_hierarchy()) shooters.push_back(s);
    ASSERT_EQ(shooters.size(), 3u) << "its budget of three";
    std::set<GameObject*> covers;
    for (FifthLevelEnemyAI* s : shooters) {
        EXPECT_LE(s->DisTarget, 0.8f);
        covers.insert(s->TargetDestination.get());
    }
    EXPECT_EQ(covers.size(), 3u) << "one soldier to each cover";
    object("World/Barrel")->get_component<BarrelExplosion>()->BarrelHealth = 0;
    advance(0.5);
    for (FifthLevelEnemyAI* s : shooters) {
        EXPECT_LE(s->EnemyHealth, 0.0f);
        EXPECT_TRUE(s->is_dead());
    }
    for (GameObject* c : covers) EXPECT_TRUE(c->get_component<CoverSituationCheck>()->Empty);
}

}  // namespace
}  // namespace fps::test
