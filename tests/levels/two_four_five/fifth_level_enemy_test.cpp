// Level five's soldier and commander as the player's weapons reach them: the soldier dies once,
// at its next physics step, as a ragdoll that is removed later, and stands frozen while the kill
// camera runs; the commander falls on every hit with his animator running and drops his gun once
// his health is gone.

#include "support/engine_fixture.h"

#include "combat/fps_character_controller.h"
#include "levels/two_four_five/fifth_level_enemy.h"
#include "levels/two_four_five/fifth_level_gerogan_enemy.h"
#include "platform/animation/animator.h"
#include "platform/data/project_settings.h"
#include "platform/data/scene_file.h"
#include "platform/physics/physics.h"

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

}  // namespace
}  // namespace fps::test
