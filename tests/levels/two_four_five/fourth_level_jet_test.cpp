// Level four's jet, grenade and launcher aim: real grenades (the shipped template) fly into a
// jet's trigger; a hit counts down, smokes, explodes and burns the jet; the grenade leaves its
// explosion in the world; anything else that passes does nothing; a grenade that misses goes
// after its lifetime; the aim button toggles the launcher's place and the crosshair.

#include "support/engine_fixture.h"

#include "levels/two_four_five/fourth_level_enemy_aircraft.h"
#include "levels/two_four_five/grenade_luncher_bullet.h"
#include "levels/two_four_five/grenade_luncher_controller.h"
#include "platform/animation/animator.h"
#include "platform/audio/audio.h"
#include "platform/data/project_settings.h"
#include "platform/data/scene_file.h"
#include "platform/physics/physics.h"
#include "platform/ui/input.h"

namespace fps::test {
namespace {

class FourthLevelJetTest : public EngineTest {
protected:
    void SetUp() override {
        apply_project_settings();
        std::vector<std::string> problems;
        ASSERT_TRUE(load_scene_text(scene(), R"({ "objects": [
            { "name": "Jet", "tag": "SU27", "transform": { "position": [0, 0, 30] },
              "components": [
                { "type": "BoxCollider", "fields": { "is_trigger": true, "size": [14, 5, 18] } },
                { "type": "AudioSource", "fields": { "clip": "audio/grenade_explosion.clip.json", "play_on_awake": false } },
                { "type": "FourthLevelEnemyAircraft", "fields": { "Explosion1": "Jet/Explosion1",
                    "Explosion2": "Jet/Explosion2", "Smoke": "Jet/Smoke", "Fire": "Jet/Fire", "AudioSrc": "Jet#AudioSource" } } ],
              "children": [ { "name": "Explosion1", "active": false }, { "name": "Explosion2", "active": false },
                            { "name": "Smoke", "active": false }, { "name": "Fire", "active": false } ] },
            { "name": "HitRawImage", "tag": "HitRawImage",
              "components": [ { "type": "Animator", "fields": { "controller": "animation/hit_marker.controller.json" } } ] },
            { "name": "Haze", "transform": { "position": [0, 0, 12] },
              "components": [ { "type": "BoxCollider", "fields": { "is_trigger": true, "size": [20, 20, 2] } } ] }
        ] })",
                                    "fourth_level_jet.json", problems))
            << ::testing::PrintToString(problems);
        step();
        jet = find_object("Jet")->get_component<FourthLevelEnemyAircraft>();
        sound = find_object("Jet")->get_component<AudioSource>();
    }

    // A grenade of the shipped template from the origin at `speed` m/s along `direction`.
    GameObject* launch(Vec3 direction, float speed = 150,
                       const char* prefab = "prefabs/fourth_level_grenade.json") {
        std::vector<std::string> problems;
        GameObject* g = instantiate_prefab(scene(), prefab, nullptr, problems);
        EXPECT_NE(g, nullptr) << ::testing::PrintToString(problems);
        g->get_component<Rigidbody>()->set_velocity(normalized(direction) * speed);
        return g;
    }
    // Launches one grenade straight at the jet and steps until it arrives.
    void hit() {
        sound->stop();
        const int before = jet->Su27_Health;
        launch({0, 0, 1});
        ASSERT_TRUE(run_until([&] { return jet->Su27_Health != before; }, 1));
        step();  // the jet's frame after the hit
    }
    bool on(const char* effect) { return find_object("Jet")->find_child(effect)->active_self(); }

    FourthLevelEnemyAircraft* jet = nullptr;
    AudioSource* sound = nullptr;
};

TEST_F(FourthLevelJetTest, TheFirstHitSmokesTheSecondExplodesAndBurnsAndLaterOnesOnlyCountAndSound) {
    Animator* marker = find_object("HitRawImage")->get_component<Animator>();
    hit();
    EXPECT_EQ(jet->Su27_Health, 1);
    EXPECT_TRUE(sound->is_playing());
    EXPECT_TRUE(marker->is_in_state("ThirdLevelHitRawImageAnimation 0")) << marker->current_state_name();
    EXPECT_EQ(jet->HitRawImage.get(), find_object("HitRawImage"));
    EXPECT_TRUE(on("Smoke"));
    EXPECT_FALSE(on("Explosion1") || on("Explosion2") || on("Fire"));

    hit();
    EXPECT_EQ(jet->Su27_Health, 0);
    EXPECT_TRUE(on("Explosion1")) << "the second hit explodes the jet at once";
    EXPECT_TRUE(on("Smoke"));
    EXPECT_FALSE(on("Explosion2") || on("Fire"));
    advance(FourthLevelEnemyAircraft::kBurnDelay - 0.1);
    EXPECT_FALSE(on("Explosion2") || on("Fire")) << "not burning before 1.2 s";
    advance(0.15);
    EXPECT_TRUE(on("Explosion1") && on("Explosion2") && on("Fire"));
    EXPECT_FALSE(on("Smoke"));

    hit();
    EXPECT_EQ(jet->Su27_Health, -1);
    EXPECT_TRUE(sound->is_playing()) << "a hit after the fall still sounds";
    advance(3);
    EXPECT_TRUE(on("Explosion1") && on("Explosion2") && on("Fire"));
    EXPECT_FALSE(on("Smoke")) << "the smoke stays off once the jet burns";
}

TEST_F(FourthLevelJetTest, TheGrenadeLeavesItsExplosionWhereItMetTheJetAndIsGone) {
    Ref<GameObject> grenade(launch({0, 0, 1}));
    Ref<GameObject> blast(grenade->find_child("BulletExplosion"));
    ASSERT_TRUE(blast);
    EXPECT_FALSE(blast->active_self());
    ASSERT_TRUE(run_until([&] { return !grenade; }, 1));
    ASSERT_TRUE(blast) << "the explosion lives on by itself";
    EXPECT_TRUE(blast->active_self());
    EXPECT_EQ(blast->parent(), nullptr);
    // It stays where the grenade entered the trigger (its near face at z = 21), a step's travel in.
    EXPECT_NEAR(blast->position().z, 21, 150 * 0.02f + 0.5f);
    EXPECT_NEAR(blast->position().x, 0, 0.01f);
    EXPECT_EQ(jet->Su27_Health, 1);
}

TEST_F(FourthLevelJetTest, OnlyAJetStopsAGrenadeAndOnlyAGrenadeHitsAJet) {
    // On its way the grenade passes another trigger: it flies on and still reaches the jet.
    hit();
    EXPECT_EQ(jet->Su27_Health, 1);
    // A body that is not a grenade passes through the jet without a hit.
    std::vector<std::string> problems;
    ASSERT_TRUE(load_scene_text(scene(), R"({ "objects": [
        { "name": "Stone", "components": [ { "type": "SphereCollider", "fields": { "radius": 0.2 } },
                                           { "type": "Rigidbody", "fields": { "use_gravity": false } } ] } ] })",
                                "stone.json", problems, {}));
    GameObject* stone = find_object("Stone");
    stone->get_component<Rigidbody>()->set_velocity({0, 0, 60});
    advance(1);
    EXPECT_GT(stone->position().z, 40) << "the stone passed the jet";
    EXPECT_EQ(jet->Su27_Health, 1);
}

TEST_F(FourthLevelJetTest, AGrenadeThatMissesIsRemovedAfterItsLifetime) {
    Ref<GameObject> grenade(launch({0, 0.5f, -1}));
    const float life = grenade->get_component<GrenadeLuncherBullet>()->Lifetime;
    ASSERT_GT(life, 0);
    advance(life - 0.1);
    EXPECT_TRUE(grenade);
    advance(0.2);
    EXPECT_FALSE(grenade);
    EXPECT_EQ(jet->Su27_Health, 2);
}

TEST_F(FourthLevelJetTest, TheAimButtonTogglesTheLauncherAndTheCrosshair) {
    std::vector<std::string> problems;
    ASSERT_TRUE(load_scene_text(scene(), R"({ "objects": [
        { "name": "Crosshair" },
        { "name": "Hands", "components": [ { "type": "GrenadeLuncherController",
            "fields": { "Crosshair": "Crosshair", "GrenadeLuncher": "Hands/Launcher" } } ],
          "children": [ { "name": "Launcher" } ] } ] })",
                                "launcher.json", problems));
    auto* aim = find_object("Hands")->get_component<GrenadeLuncherController>();
    GameObject* launcher = find_object("Hands/Launcher");
    GameObject* crosshair = find_object("Crosshair");
    step();
    EXPECT_FALSE(aim->Aim);
    EXPECT_EQ(launcher->local_position(), GrenadeLuncherController::kUnaimedPosition);
    EXPECT_TRUE(crosshair->active_self());
    InputSource input;
    for (const bool aimed : {true, false, true}) {
        input.click_mouse_button(1);
        step();
        EXPECT_EQ(aim->Aim, aimed);
        EXPECT_EQ(launcher->local_position(), aimed ? GrenadeLuncherController::kAimedPosition
                                                    : GrenadeLuncherController::kUnaimedPosition);
        EXPECT_EQ(crosshair->active_self(), !aimed);
        step(5);  // holding nothing changes nothing
        EXPECT_EQ(aim->Aim, aimed);
    }
}

}  // namespace
}  // namespace fps::test
