// The captor-shot hostage scene in its fixture (tests/fixtures/levels/captor_shot.json): the
// first cinematic from the trigger, the hold facing the hostage at the place set relative to the
// player's parent, and a real level-three slow-motion bullet whose ray meets the captor's hit box
// starting the second cinematic, which frees the player and the hostage.

#include "levels/one_three/level_three_fixture.h"

#include "levels/one_three/third_level_cinematic_manager.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "platform/render/render_state.h"

namespace fps::test {
namespace {

class CaptorShotTest : public LevelThreeFixtureTest {
protected:
    void SetUp() override {
        load("captor_shot.json");
        manager = at("CaptorCinematic")->get_component<ThirdLevelCinematicManager>();
        player = at("PlayerRig/Player");
        camera = at("PlayerRig/Player/RecoilParent/Main Camera")->get_component<Camera>();
    }
    // Into the trigger by the start, as a walk would bring him.
    void enter_trigger() {
        player->set_local_position(Vec3(400, 221, 475));
        step();
    }

    ThirdLevelCinematicManager* manager = nullptr;
    GameObject* player = nullptr;
    Camera* camera = nullptr;
};

TEST_F(CaptorShotTest, TheFirstCinematicPlaysOnceAndLeavesThePlayerHeldAtHisPlaceFacingTheHostage) {
    ASSERT_TRUE(manager->CanPlayCinematic);
    enter_trigger();
    ASSERT_TRUE(run_until([&] { return !manager->CanPlayCinematic; }, 0.5));
    EXPECT_FALSE(camera->enabled());
    EXPECT_TRUE(on("Shots/First"));
    EXPECT_TRUE(on("CinematicCamera"));
    EXPECT_FALSE(on("PlayerRig/HUD/Controls"));
    EXPECT_TRUE(on("BlackScreens/BlackScreen1Canvas"));

    // He stays in the trigger all along: the cinematic is not started again.
    advance(9.3);
    EXPECT_FALSE(manager->CanHostageLook);
    ASSERT_TRUE(run_until([&] { return manager->CanHostageLook; }, 0.5));
    EXPECT_TRUE(camera->enabled());
    EXPECT_FALSE(on("Shots/First"));
    EXPECT_FALSE(on("Actors/PlayerCinematic"));
    EXPECT_TRUE(on("PlayerRig/HUD/Controls"));
    EXPECT_FALSE(on("PlayerRig/HUD/Controls/LookPad"));
    EXPECT_FALSE(on("PlayerRig/HUD/Controls/MoveStick"));
    EXPECT_TRUE(on("BlackScreens/BlackScreen2Canvas"));
    // The place is relative to the rig at (-400, -220, -470).
    EXPECT_NEAR(player->position().x, 11.2f, 0.05f);
    EXPECT_NEAR(player->position().z, 8.7f, 0.05f);
    advance(0.2);
    EXPECT_FALSE(on("BlackScreens/BlackScreen2Canvas"));
    advance(12);
    EXPECT_FALSE(on("BlackScreens/BlackScreen2Canvas")) << "no second run of the first cinematic";
    EXPECT_FALSE(on("Shots/First"));

    // Turned towards the hostage every frame, whatever turned him away.
    player->set_rotation(Quat(Vec3(0, 3, 0)));
    step();
    const Vec3 to_hostage = at("HostagePoint")->position() - player->position();
    EXPECT_GT(glm::dot(glm::normalize(player->forward()), glm::normalize(to_hostage)), 0.999f);
    EXPECT_FALSE(manager->HostageFree);
}

TEST_F(CaptorShotTest,
       ASlowMotionBulletOnTheCaptorsHitBoxStartsTheSecondCinematicAtTheFirstUpdateAfterItsReport) {
    enter_trigger();
    advance(9.8);
    ASSERT_TRUE(manager->CanHostageLook);
    at("SlowMotion/Bullet")->set_active(true);
    EXPECT_FALSE(on("Shots/Second")) << "nothing before the report";
    // The bullet probes in its physics steps; the manager reacts in the first frame update after
    // the report, so by the end of that frame the second cinematic is under way.
    ASSERT_TRUE(run_until([&] { return manager->DieCinematicEnemy; }, 2))
        << "the bullet's ray meets the hit box";
    EXPECT_TRUE(on("Shots/Second"));
    EXPECT_FALSE(manager->CanHostageLook);
    EXPECT_FALSE(camera->enabled());
    EXPECT_FALSE(on("PlayerRig/HUD/Controls")) << "no turning or walking while it runs";
    EXPECT_TRUE(on("Actors/PlayerCinematic"));

    // The bullet ends its slow motion; the cinematic runs 37.3 s of game time.
    ASSERT_TRUE(run_until([&] { return Time::time_scale() == 1; }, 10));
    ASSERT_TRUE(run_until([&] { return manager->HostageFree; }, 40));
    EXPECT_FALSE(manager->ShotList2Play);
    EXPECT_FALSE(on("Shots/Second"));
    EXPECT_FALSE(on("Actors/EnemyCinematic"));
    EXPECT_TRUE(camera->enabled());
    EXPECT_TRUE(on("PlayerRig/HUD/Controls/LookPad"));
    EXPECT_TRUE(on("PlayerRig/HUD/Controls/MoveStick"));
    EXPECT_TRUE(at("Actors/WomanHostageCinematic/Body")->get_component<CapsuleCollider>()->enabled());
    EXPECT_FALSE(at("HostagePoint")->get_component<RadarMarker>()->active);
}

}  // namespace
}  // namespace fps::test
