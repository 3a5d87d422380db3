// Level five's soldier and commander as the player's weapons reach them: the soldier dies once,
// at its next physics step, as a ragdoll that is removed later, and stands frozen while the kill
// camera runs; the commander falls on every hit with his animator running and drops his gun once
// his health is gone. Then the hunting soldier's own rules: it keeps running to a far cover after
// a sighting, keeps `Saw` until a blocked sight line clears it, freezes by the gun in hand (also
// after a weapon swap), counts its death once for the level and, while the escort director is
// on, for the escort, and frees its cover on the step it dies.

#include "support/engine_fixture.h"

#include "combat/fps_character_controller.h"
#include "levels/two_four_five/cover_situation_check.h"
#include "levels/two_four_five/drone_cinematic_manager.h"
#include "levels/two_four_five/fifth_level_enemy.h"
#include "levels/two_four_five/fifth_level_gerogan_enemy.h"
#include "levels/two_four_five/fifth_level_scene_manager.h"
#include "platform/animation/animator.h"
#include "platform/data/project_settings.h"
#include "platform/data/scene_file.h"
#include "platform/navigation/navigation.h"
#include "platform/physics/physics.h"

#include <fmt/format.h>

#include <functional>

namespace fps::test {
namespace {

// Loads a small scene with a soldier prefab and a hand-built commander, then drives both through
// fields and direct calls rather than by firing a weapon. Each test changes health, reports a hit
// or sets the slow-motion flag, lets the engine step, and reads the result from rigidbodies,
// animators and parents. SetUp has to succeed first, since the tests use the two enemy pointers
// unchecked. A limp body part is recognised by its Rigidbody no longer being kinematic.
class FifthLevelEnemyTest : public EngineTest {
protected:
    void SetUp() override {
        apply_project_settings();
        std::vector<std::string> problems;
        // The soldier's Player field is set through a prefab override, while the commander is
        // written out in full: kinematic Body and Gun children and a health of 2. Loader
        // complaints gather in problems, which must stay empty even when the load itself returns
        // true.
        ASSERT_TRUE(load_scene_text(scene(), R"({ "objects": [
            { "name": "Player" },
            { "name": "Gun", "tag": "ThirdLevelCharacter",
              "components": [ { "type": "FPSCharacterController", "enabled": false } ] },
            { "prefab": "prefabs/soldier_fifth_level.json", "name": "Soldier",
              "overrides": { "": { "components": { "FifthLevelEnemy": { "fields": { "Player": "Player" } } } } } },
            { "name": "Commander", "components": [ { "type": "Animator",
                "fields": { "controller": "animation/soldier.controller.json" } },
                { "type": "FifthLevelGeroganEnemy", "fields": { "EnemyHealth": 2, "EnemyGun": "Commander/Gun" } } ],
              "children": [ { "name": "Body", "components": [ { "type": "BoxCollider" },
                                { "type": "Rigidbody", "fields": { "is_kinematic": true } } ] },
                            { "name": "Gun", "components": [ { "type": "BoxCollider", "enabled": false },
                                { "type": "Rigidbody", "fields": { "is_kinematic": true } } ] } ] }
        ] })",
                                    "fifth_level.json", problems))
            << ::testing::PrintToString(problems);
        ASSERT_TRUE(problems.empty()) << ::testing::PrintToString(problems);
        step();
        soldier = find_object("Soldier")->get_component<FifthLevelEnemy>();
        commander = find_object("Commander")->get_component<FifthLevelGeroganEnemy>();
        ASSERT_NE(soldier, nullptr);
        ASSERT_NE(commander, nullptr);
    }
    // True once physics moves the part. A wrong path also returns false, so the EXPECT_NE is what
    // keeps a misspelt name from passing as a part that is still kinematic.
    bool ragdoll(const char* part) {
        GameObject* o = scene().find_by_path(part);
        EXPECT_NE(o, nullptr) << part;
        return o && !o->get_component<Rigidbody>()->is_kinematic();
    }
    FifthLevelEnemy* soldier = nullptr;
    FifthLevelGeroganEnemy* commander = nullptr;
};

TEST_F(FifthLevelEnemyTest, TheSoldierDiesOnceAtItsNextPhysicsStepAsARagdollRemovedLater) {
    ASSERT_FALSE(ragdoll("Soldier/Hips")) << "the ragdoll is off while it lives";
    // Taken while the soldier is alive, because this reference is what the last check reads after
    // removal. The raw soldier pointer must not be used once the delay has run.
    Ref<GameObject> body(&soldier->game_object());
    soldier->EnemyHealth = 0;
    step();
    EXPECT_TRUE(soldier->is_dead());
    EXPECT_TRUE(ragdoll("Soldier/Hips"));
    EXPECT_TRUE(ragdoll("Soldier/Hips/Head"));
    EXPECT_FALSE(soldier->EnemyAnim->enabled());
    EXPECT_FALSE(soldier->get_component<CapsuleCollider>()->enabled());
    EXPECT_FALSE(soldier->CanIncreaseHeadShotNumber);
    EXPECT_EQ(soldier->game_object().layer(), FifthLevelEnemy::kDeadLayer);
    GameObject* gun = soldier->EnemyGun.get();
    ASSERT_NE(gun, nullptr);
    EXPECT_EQ(gun->parent(), nullptr) << "the gun drops";
    EXPECT_FALSE(gun->get_component<Rigidbody>()->is_kinematic());
    soldier->EnemyHealth = -5;  // hit again after death: nothing runs twice
    step();
    // The extra half second keeps the check off the exact frame of removal.
    advance(FifthLevelEnemy::kRemoveDelay + 0.5);
    EXPECT_FALSE(body);
}

TEST_F(FifthLevelEnemyTest, TheSoldierStandsFrozenWhileTheKillCameraRuns) {
    auto* gun = find_object("Gun")->get_component<FPSCharacterController>();
    gun->Is_SlowMotion = true;
    step(2);
    EXPECT_EQ(soldier->EnemyAnim->speed(), 0.0f);
    EXPECT_FALSE(soldier->EnemyCanShootSM);
    gun->Is_SlowMotion = false;
    step(2);
    EXPECT_EQ(soldier->EnemyAnim->speed(), 1.0f);
    EXPECT_TRUE(soldier->EnemyCanShootSM);
}

TEST_F(FifthLevelEnemyTest, TheCommanderFallsWithHisAnimatorRunningAndDropsHisGunOnceDown) {
    // Health is still 2 going into this hit, so the body falls without the commander being down
    // and his animator has to stay enabled.
    commander->OnEnemyShot(Vec3(0, 0, 1), find_object("Commander/Body")->get_component<Rigidbody>());
    EXPECT_TRUE(ragdoll("Commander/Body"));
    EXPECT_TRUE(commander->get_component<Animator>()->enabled());
    // Health is set by hand, with no second hit: the disabled animator and the dropped gun must
    // follow from the value alone within half a second.
    commander->EnemyHealth = 0;
    advance(0.5);
    EXPECT_FALSE(commander->get_component<Animator>()->enabled());
    GameObject* gun = commander->EnemyGun.get();
    ASSERT_NE(gun, nullptr);
    EXPECT_EQ(gun->parent(), nullptr);
    EXPECT_FALSE(gun->get_component<Rigidbody>()->is_kinematic());
}

// ---- the hunting soldier's own rules -------------------------------------------------------------

class HuntingSoldierTest : public EngineTest {
protected:
    // A floor with a navigation mesh, the level's director, the escort director (on or off), the
    // player's body on layer "Player" at `player`, two guns tagged "ThirdLevelCharacter" (the
    // second off, as after no swap yet), and `objects` (a JSON list body).
    void load(const std::string& objects, Vec3 player, bool escort_on = true) {
        apply_project_settings();
        const std::string text = fmt::format(R"({{ "objects": [
            {{ "name": "Floor", "transform": {{ "position": [0, -0.5, 0] }},
               "components": [ {{ "type": "BoxCollider", "fields": {{ "size": [100, 1, 100] }} }},
                               {{ "type": "NavMeshStatic" }} ] }},
            {{ "name": "Director", "components": [ {{ "type": "FifthLevelSceneManager" }} ] }},
            {{ "name": "Escort", "active": {}, "components": [ {{ "type": "DroneCinematicManager" }} ] }},
            {{ "name": "Player", "layer": "Player", "transform": {{ "position": [{}, {}, {}] }},
               "components": [ {{ "type": "BoxCollider", "fields": {{ "size": [0.6, 1.8, 0.6] }} }} ] }},
            {{ "name": "GunA", "tag": "ThirdLevelCharacter",
               "components": [ {{ "type": "FPSCharacterController", "enabled": false }} ] }},
            {{ "name": "GunB", "tag": "ThirdLevelCharacter", "active": false,
               "components": [ {{ "type": "FPSCharacterController", "enabled": false }} ] }},
            {}
        ] }})",
                                             escort_on, player.x, player.y, player.z, objects);
        std::vector<std::string> problems;
        ASSERT_TRUE(load_scene_text(scene(), text, "hunting.json", problems))
            << ::testing::PrintToString(problems);
        ASSERT_TRUE(problems.empty()) << ::testing::PrintToString(problems);
        step();
    }
    // A hunting soldier at `pos` facing +z, its fields `fields` (a JSON object body) beside its
    // player and director.
    static std::string hunter(const std::string& name, Vec3 pos, const std::string& fields = "") {
        return fmt::format(R"({{ "prefab": "prefabs/soldier_fifth_level.json", "name": "{}",
              "transform": {{ "position": [{}, {}, {}] }},
              "overrides": {{ "": {{ "components": {{ "FifthLevelEnemy": {{ "fields": {{
                  "Player": "Player", "FifthLevelManager": "Director", "DroneManagerCinematic": "Escort" {}{} }} }} }} }} }} }})",
                           name, pos.x, pos.y, pos.z, fields.empty() ? "" : ", ", fields);
    }
    static std::string cover_point(const std::string& name, Vec3 pos) {
        return fmt::format(R"({{ "prefab": "prefabs/cover_point.json", "name": "{}",
              "transform": {{ "position": [{}, {}, {}] }} }})",
                           name, pos.x, pos.y, pos.z);
    }
    FifthLevelEnemy* hunter_at(const std::string& path) {
        GameObject* o = find_object(path);
        EXPECT_NE(o, nullptr) << path;
        return o ? o->get_component<FifthLevelEnemy>() : nullptr;
    }
    // Steps frames for `seconds`, counting the shots of the watched soldiers: a shot closes the
    // soldier's reload latch (its bullet, with a ray of 1000 m, may be gone in the same step).
    void run(double seconds) {
        const double end = engine().unscaled_time() + seconds;
        while (engine().unscaled_time() < end) {
            std::vector<bool> before;
            for (FifthLevelEnemy* h : watched) before.push_back(h->EnemyCanShoot);
            step();
            for (size_t i = 0; i < watched.size(); ++i)
                if (before[i] && !watched[i]->EnemyCanShoot) ++shots;
        }
    }
    bool run_until_shot(const std::function<bool()>& pred, double limit) {
        const double end = engine().unscaled_time() + limit;
        while (!pred()) {
            if (engine().unscaled_time() >= end) return false;
            run(1.0 / 60);
        }
        return true;
    }
    std::vector<FifthLevelEnemy*> watched;
    int shots = 0;
    FPSCharacterController* gun(const char* name) {
        return scene().find_by_path(name)->get_component<FPSCharacterController>();
    }
};

TEST_F(HuntingSoldierTest, AfterASightingItRunsOnToAFarCoverAndFiresOnlyOnceThere) {
    load(hunter("Hunter", Vec3(0, 0, 0), R"("TargetDestination": "Cover")") + ", " +
             cover_point("Cover", Vec3(0, 0, 10)),
         Vec3(0, 1, -40));
    FifthLevelEnemy* h = hunter_at("Hunter");
    watched = {h};
    h->Saw = true;  // nothing in its cone clears it
    run(1);
    EXPECT_TRUE(h->Saw);
    EXPECT_TRUE(h->EnemyAnim->get_bool("Run"));
    EXPECT_FALSE(h->EnemyAnim->get_bool("Fire"));
    EXPECT_EQ(shots, 0) << "40 m from the player and 10 m from its cover it holds its fire";
    EXPECT_GT(h->DisTarget, 0.8f);
    ASSERT_TRUE(run_until_shot([&] { return h->DisTarget <= 0.8f; }, 6)) << "it reaches its cover";
    EXPECT_LE(shots, 1);
    run(0.1);
    EXPECT_FALSE(h->EnemyAnim->get_bool("Run"));
    EXPECT_TRUE(h->EnemyAnim->get_bool("Fire"));
    EXPECT_EQ(h->Enemy->speed(), 0.0f);
    EXPECT_EQ(shots, 1);
    run(2.05);
    EXPECT_EQ(shots, 3) << "one shot a second";
}

TEST_F(HuntingSoldierTest, SawStaysWhenTheTargetLeavesTheConeUntilABlockedSightLineClearsIt) {
    load(hunter("Hunter", Vec3(0, 0, 0)) +
             R"(, { "name": "Wall", "active": false, "transform": { "position": [0, 1.5, 6] },
                   "components": [ { "type": "BoxCollider", "fields": { "size": [4, 3, 0.3] } } ] })",
         Vec3(0, 1, 10));
    FifthLevelEnemy* h = hunter_at("Hunter");
    advance(0.3);
    EXPECT_TRUE(h->Saw);
    ASSERT_EQ(h->visibleTargets.size(), 1u);
    find_object("Player")->set_position(Vec3(0, 1, -10));  // behind it
    advance(0.5);
    EXPECT_TRUE(h->Saw) << "a target outside the cone changes nothing";
    EXPECT_TRUE(h->visibleTargets.empty());
    find_object("Player")->set_position(Vec3(0, 1, 10));
    scene().find_by_path("Wall")->set_active(true);
    advance(0.5);
    EXPECT_FALSE(h->Saw) << "a target inside the cone behind a wall clears it";
}

TEST_F(HuntingSoldierTest, EverySoldierFreezesByTheGunInHandAlsoAfterAWeaponSwap) {
    load(hunter("H1", Vec3(-3, 0, 0)) + ", " + hunter("H2", Vec3(3, 0, 0)), Vec3(0, 1, 10));
    FifthLevelEnemy* soldiers[] = {hunter_at("H1"), hunter_at("H2")};
    watched = {soldiers[0], soldiers[1]};
    run(0.5);
    for (FifthLevelEnemy* h : soldiers) {
        ASSERT_TRUE(h->Saw);
        ASSERT_EQ(h->PlayerFireplaces.size(), 1u);
        EXPECT_TRUE(h->EnemyCanShootSM);
    }
    // The swap: the first gun goes away and the second comes up, then the kill camera runs.
    find_object("GunA")->set_active(false);
    scene().find_by_path("GunB")->set_active(true);
    gun("GunB")->Is_SlowMotion = true;
    const int fired = shots;
    run(2);
    for (FifthLevelEnemy* h : soldiers) {
        EXPECT_FALSE(h->EnemyCanShootSM);
        EXPECT_EQ(h->EnemyAnim->speed(), 0.0f);
        EXPECT_EQ(h->get_component<NavMeshAgent>()->speed(), 0.0f);
    }
    EXPECT_EQ(shots, fired) << "nobody fires through the kill camera";
    gun("GunB")->Is_SlowMotion = false;
    run(2.0 / 60);
    for (FifthLevelEnemy* h : soldiers) {
        EXPECT_TRUE(h->EnemyCanShootSM);
        EXPECT_EQ(h->EnemyAnim->speed(), 1.0f);
    }
    run(0.5);
    EXPECT_GT(shots, fired);

    // With no gun in hand at all the check is skipped and the soldiers keep what they had.
    GameObject* second = scene().find_by_path("GunB");
    second->set_active(false);
    second->get_component<FPSCharacterController>()->Is_SlowMotion = true;
    run(2.0 / 60);
    for (FifthLevelEnemy* h : soldiers) EXPECT_TRUE(h->EnemyCanShootSM);
}

TEST_F(HuntingSoldierTest, ADeathCountsOnceForTheLevelForTheEscortOnlyWhileItsDirectorIsOnAndFreesTheCover) {
    struct Case {
        bool escort_on;
        bool drone_enemy;
        int escort_count;
    };
    for (const Case& c : {Case{true, true, 1}, Case{false, true, 0}, Case{true, false, 0}}) {
        SCOPED_TRACE(fmt::format("escort on {}, escort soldier {}", c.escort_on, c.drone_enemy));
        load(hunter("Hunter", Vec3(0, 0, 0),
                    fmt::format(R"("TargetDestination": "Cover", "IsDroneEnemy": {})", c.drone_enemy)) +
                 ", " + cover_point("Cover", Vec3(0, 0, 4)),
             Vec3(0, 1, -40), c.escort_on);
        FifthLevelEnemy* h = hunter_at("Hunter");
        auto* point = find_object("Cover")->get_component<CoverSituationCheck>();
        step(3);
        ASSERT_FALSE(point->Empty);
        h->EnemyHealth = 0;
        ASSERT_TRUE(run_until([&] { return h->is_dead(); }, 0.1));
        EXPECT_TRUE(point->Empty) << "free from the step of the death";
        h->EnemyHealth = -3;
        step(5);
        EXPECT_EQ(find_object("Director")->get_component<FifthLevelSceneManager>()->DeadEnemiesNumber, 1);
        GameObject* escort = scene().find_by_path("Escort");
        ASSERT_NE(escort, nullptr);
        EXPECT_EQ(escort->get_component<DroneCinematicManager>()->DeadEnemies, c.escort_count);
        EXPECT_TRUE(point->Empty);
        engine().set_scene(nullptr);
    }
}

}  // namespace
}  // namespace fps::test
