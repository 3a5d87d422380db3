// The slow-motion bullets in a small scene built here: the player's gun as the level leaves it
// during a slow motion (camera and listener off, controls hidden, wind still, Is_SlowMotion set),
// the slow-motion camera, and soldiers ahead of the bullet. Covered: the time-scale ramp of the
// physics-step and the per-frame bullets, the field-of-view cap, the once-only short-range
// reaction, the restores (after a hit, the fail-safe, and on the way out when none has run), the
// pause that the ramp must not undo, and the level-five bullet's own restore.

#include "support/engine_fixture.h"

#include "combat/fps_character_controller.h"
#include "combat/slow_motion_bullet.h"
#include "levels/two_four_five/fifth_level_enemy.h"
#include "platform/audio/audio.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "platform/render/render_state.h"

namespace fps::test {
namespace {

// SetUp puts the scene in the state a running slow motion leaves behind, bullet() adds the bullet
// under test, and restored() tells whether the slow motion has been undone. If a restore has to
// undo something new, SetUp must disturb it and restored() must check it, or a missing restore
// goes unnoticed.
class SlowMotionBulletTest : public EngineTest {
protected:
    void SetUp() override {
        GameObject* cam_obj = scene().create_object("PlayerCamera");
        player_camera = cam_obj->add_component<Camera>();
        player_camera->set_enabled(false);
        cam_obj->add_component<AudioListener>()->set_enabled(false);
        GameObject* wind_obj = scene().create_object("Wind");
        wind = wind_obj->add_component<WindZone>();
        wind->wind_main = 0;
        wind->wind_turbulence = 0;
        controls = scene().create_object("Controls");
        controls->set_active(false);
        GameObject* gun_obj = scene().create_object("Gun");
        gun_obj->set_tag("ThirdLevelCharacter");
        // The object stays inactive while its component is added and filled in, so nothing on it
        // starts with half its fields set. bullet() and fifth_soldier() follow the same order.
        gun_obj->set_active(false);
        gun = gun_obj->add_component<FPSCharacterController>();
        gun->set_enabled(false);
        gun->CharacterMainCamera = cam_obj;
        gun->Wind = wind_obj;
        gun->MainControllerCanvas = controls;
        gun->Is_SlowMotion = true;
        gun_obj->set_active(true);
        GameObject* sm = scene().create_object("SMCamera");
        sm->set_tag("ThirdLevelSMCamera");
        sm_camera = sm->add_component<Camera>();
        // Starts below the cap of 50, so both a widening and an untouched view can be told apart.
        sm_camera->field_of_view = 30;
        blood = scene().create_object("Blood");
        blood->set_active(false);
        step();
    }

    // A bullet of member T at `pos` flying along +z, tagged for the ramp when `ramp`.
    template <typename T>
    T* bullet(Vec3 pos, bool ramp, bool fail_safe = false) {
        GameObject* o = scene().create_object("Bullet");
        o->set_active(false);
        o->set_position(pos);
        if (ramp) o->set_tag("ThirdLevelBullet");
        auto* trigger = o->add_component<SphereCollider>();
        trigger->set_radius(0.02f);
        trigger->set_is_trigger(true);
        // Without gravity the bullet keeps its height and stays level with the targets placed
        // ahead of it.
        o->add_component<Rigidbody>()->set_use_gravity(false);
        GameObject* mesh = scene().create_object("Mesh");
        mesh->set_parent(o, false);
        T* b = o->add_component<T>();
        b->Blood = blood;
        b->BulletMesh = mesh;
        b->CanWait4 = fail_safe;
        o->set_active(true);
        return b;
    }

    // A level-five soldier at `pos` whose torso capsule carries `torso_tag`.
    FifthLevelEnemy* fifth_soldier(Vec3 pos, const std::string& torso_tag, float health = 3) {
        GameObject* o = scene().create_object("Soldier");
        o->set_active(false);
        o->set_position(pos);
        o->set_tag(torso_tag);
        auto* capsule = o->add_component<CapsuleCollider>();
        // The position given is at the soldier's feet. A centre 0.9 above it puts the torso in the
        // path of bullets flying at height 1.
        capsule->set_center(Vec3(0, 0.9f, 0));
        auto* s = o->add_component<FifthLevelEnemy>();
        s->EnemyHealth = health;
        o->set_active(true);
        return s;
    }

    // True only when every part is back at once. The exact comparisons rely on a restore writing 1
    // and 0.02 outright; a ramp that has merely come close does not count.
    bool restored() const {
        return !gun->Is_SlowMotion && player_camera->enabled() && controls->active_self() &&
               wind->wind_main == 1 && Time::time_scale() == 1 && Time::fixed_delta_time() == 0.02f;
    }

    FPSCharacterController* gun = nullptr;
    Camera* player_camera = nullptr;
    Camera* sm_camera = nullptr;
    WindZone* wind = nullptr;
    GameObject* controls = nullptr;
    GameObject* blood = nullptr;
};

TEST_F(SlowMotionBulletTest, TheRampRunsFromAHundredthToFullSpeedWithTheFixedStepFollowing) {
    Time::set_time_scale(1);
    // The physics-step bullet: about 420 steps; the per-frame one: about 10 real seconds.
    auto* stepped = bullet<ThirdLevelBullet>(Vec3(0, 1, 0), true);
    engine().frame(0);  // its start
    int steps = 0, slow_steps = 0;
    // At scale 0.01 the fixed step is 0.0002 s, so the frame lasts 0.0002 / 0.01 = 0.02 real
    // seconds and holds one step. The limit of 1000 ends the loop if the ramp never reaches 1.
    do {
        // One physics step per frame: real time equals the step length at any scale.
        engine().frame(Time::fixed_delta_time() / Time::time_scale());
        ++steps;
        if (Time::time_scale() < 0.05f) ++slow_steps;
        EXPECT_FLOAT_EQ(Time::fixed_delta_time(), Time::time_scale() * 0.02f);
    } while (Time::time_scale() < 1 && steps < 1000);
    EXPECT_GE(steps, 400);
    EXPECT_LE(steps, 440);
    // An even climb from 0.01 to 1 would spend about 4 percent of its steps below 0.05. Asking for
    // more than half pins a curve that stays slow for long and rises late.
    EXPECT_GT(slow_steps, steps / 2);
    EXPECT_LE(sm_camera->field_of_view, 50.0f);
    // Both bullets write the same global time scale, so the first must be gone before the second
    // is measured.
    destroy(&stepped->game_object());
    step();

    Time::set_time_scale(1);
    bullet<FifthLevelPlayerBullet>(Vec3(0, 1, 0), true);
    double real = 0, slow_real = 0;
    // The scale is still 1 before the first frame, so testing it ahead of the body would end the
    // loop at once with no time measured.
    do {
        step();
        real += frame_dt;
        if (Time::time_scale() < 0.05f) slow_real += frame_dt;
    } while (Time::time_scale() < 1 && real < 30);
    // About 10 s; the first frame still runs at full scale and takes a good step at once.
    EXPECT_GE(real, 8);
    EXPECT_LE(real, 10.5);
    EXPECT_GT(slow_real, real / 2);
}

TEST_F(SlowMotionBulletTest, AnUntaggedBulletLeavesTimeAndViewAloneAndTheViewNeverWidensPastFifty) {
    bullet<ThirdLevelBullet>(Vec3(0, 1, 0), false);
    advance(1);
    EXPECT_EQ(Time::time_scale(), 1.0f);
    EXPECT_EQ(sm_camera->field_of_view, 30.0f);

    sm_camera->field_of_view = 60;
    // Placed 5 to the side, off the line of the first bullet, which the test does not remove.
    bullet<FifthLevelPlayerBullet>(Vec3(5, 1, 0), true);
    step();
    EXPECT_EQ(sm_camera->field_of_view, 50.0f) << "a camera above the cap is set to it at once";
}

TEST_F(SlowMotionBulletTest, TheSlowMotionTargetReactsToTheShortRayOnceThenTheRestoreEndsTheSlowMotion) {
    // The tag selects the reaction: ThirdLevelEnemySM2 is answered by the short ray, while
    // ThirdLevelEnemy in the next tests leads to the long-range hit.
    FifthLevelEnemy* target = fifth_soldier(Vec3(0, 0, 1.2f), "ThirdLevelEnemySM2");
    auto* b = bullet<FifthLevelPlayerBullet>(Vec3(0, 1, 0), true);
    // A Ref turns false when its object is destroyed, so the removal can be checked later without
    // touching a dead pointer.
    Ref<GameObject> sm(&sm_camera->game_object());
    step(30);
    EXPECT_EQ(target->EnemyHealth, 2) << "one short-range hit, not one per frame";
    EXPECT_FALSE(target->CanSM2);
    EXPECT_TRUE(b->get_component<Rigidbody>()->is_kinematic()) << "the bullet stops";
    EXPECT_FALSE(b->BulletMesh->active_self());
    EXPECT_FALSE(gun->Is_SlowMotion && restored());
    Ref<GameObject> bullet_obj(&b->game_object());
    ASSERT_TRUE(run_until([&] { return restored(); }, 30));
    EXPECT_FALSE(sm) << "the slow-motion camera is removed";
    ASSERT_TRUE(run_until([&] { return !bullet_obj; }, 5)) << "removed 4 s after the hit";
}

TEST_F(SlowMotionBulletTest, ALongRangeHitRemovesTheBulletAtOnceAndTheLevelIsNotLeftInSlowMotion) {
    // Starts behind the bullet and untagged, so the ramp gets going with nothing to hit. Only
    // after the scale has dropped is the soldier moved ahead and tagged, which makes the hit fall
    // in the middle of a ramp.
    FifthLevelEnemy* soldier = fifth_soldier(Vec3(0, 0, -20), "Untagged");
    auto* b = bullet<ThirdLevelBullet>(Vec3(0, 1, 0), true);
    Ref<GameObject> bullet_obj(&b->game_object());
    step();
    ASSERT_LT(Time::time_scale(), 1.0f);
    soldier->game_object().set_position(Vec3(0, 0, 20));
    soldier->game_object().set_tag("ThirdLevelEnemy");
    step(3);
    // A level-three bullet hurts level three's soldiers only: this one is reported and ends.
    EXPECT_TRUE(log().contains(LogLevel::Warning, "has no ThirdLevelEnemy above it"));
    EXPECT_EQ(soldier->EnemyHealth, 3);
    EXPECT_FALSE(bullet_obj) << "removed in the step of the hit";
    EXPECT_TRUE(restored()) << "the time scale is not left at the ramp's value";
}

TEST_F(SlowMotionBulletTest, TheLevelFiveBulletEndsARunningKillCameraBeforeItsLongRangeHit) {
    // Health 10 outlasts both losses, so they can be read apart: 10 - 3 - 1 = 6. With the default
    // of 3 the first loss alone would use it up.
    FifthLevelEnemy* soldier = fifth_soldier(Vec3(0, 0, 20), "ThirdLevelEnemy", 10);
    gun->Is_SlowMotion = true;
    auto* b = bullet<FifthLevelPlayerBullet>(Vec3(0, 1, 0), true);
    Ref<GameObject> bullet_obj(&b->game_object());
    step();
    EXPECT_EQ(soldier->EnemyHealth, 6) << "3 for the ended kill camera, then 1";
    EXPECT_TRUE(restored());
    step();
    EXPECT_FALSE(bullet_obj);
}

TEST_F(SlowMotionBulletTest, TheFailSafeRestoresOncePerBulletAndEveryBulletGoesInTheEnd) {
    struct Case {
        const char* name;
        float fail_safe;
        float removal;
    };
    for (const Case c : {Case{"ThirdLevelSniperBullet", 17, 20}, Case{"FifthLevelPlayerBullet", 37, 40}}) {
        SCOPED_TRACE(c.name);
        // The previous bullet's restore cleared the flag, so each case has to set it again.
        gun->Is_SlowMotion = true;
        // The two branches give different pointer types, so one is cast to the shared base and the
        // other converts to it.
        SlowMotionBullet* b =
            std::string(c.name) == "ThirdLevelSniperBullet"
                ? static_cast<SlowMotionBullet*>(bullet<ThirdLevelSniperBullet>(Vec3(0, 50, 0), false, true))
                : bullet<FifthLevelPlayerBullet>(Vec3(0, 50, 0), false, true);
        Ref<GameObject> obj(&b->game_object());
        // The bullet carries no ramp tag, so game seconds pass at normal speed. For the sniper
        // bullet the checks fall at 16.5, 17.5, 18.5 and 21.5 s, around its fail-safe at 17 and
        // its removal at 20.
        advance(c.fail_safe - 0.5);
        EXPECT_EQ(b->restores(), 0);
        EXPECT_TRUE(gun->Is_SlowMotion);
        advance(1);
        EXPECT_EQ(b->restores(), 1);
        EXPECT_FALSE(gun->Is_SlowMotion);
        advance(1);
        EXPECT_EQ(b->restores(), 1) << "not one more on every later step";
        advance(c.removal - c.fail_safe);
        EXPECT_FALSE(obj) << "removed by its own timer";
    }
}

TEST_F(SlowMotionBulletTest, APausedGameStaysPausedUnderAPerFrameRamp) {
    bullet<FifthLevelPlayerBullet>(Vec3(0, 1, 0), true);
    step(10);
    // Proves that the ramp was already driving the scale. Otherwise a scale that stays at 0 would
    // say nothing about the pause.
    ASSERT_LT(Time::time_scale(), 1.0f);
    Time::set_time_scale(0);  // a page opens
    step(30);
    EXPECT_EQ(Time::time_scale(), 0.0f);
}

TEST_F(SlowMotionBulletTest, ASlowMotionTargetWithoutItsSoldierIsReportedAndTheSlowMotionStillEnds) {
    GameObject* wall = scene().create_object("Decoy");
    wall->set_tag("ThirdLevelEnemySM2");
    // The box spans z from 0.7 to 0.9 at the bullet's height, close enough for the short ray to
    // meet it.
    wall->set_position(Vec3(0, 1, 0.8f));
    wall->add_component<BoxCollider>()->set_size(Vec3(1, 1, 0.2f));
    bullet<FifthLevelPlayerBullet>(Vec3(0, 1, 0), true);
    step();
    EXPECT_TRUE(log().contains(LogLevel::Warning, "carries no FifthLevelEnemy"));
    ASSERT_TRUE(run_until([&] { return restored(); }, 30));
}

TEST_F(SlowMotionBulletTest, WithoutASlowMotionCameraTheRampIsReportedOnceAndTheSequenceStillEnds) {
    destroy(&sm_camera->game_object());
    // Lets the removal take effect before the bullet looks for the camera. sm_camera must not be
    // used from here on; restored() does not read it.
    step();
    fifth_soldier(Vec3(0, 0, 1.2f), "ThirdLevelEnemySM2");
    bullet<FifthLevelPlayerBullet>(Vec3(0, 1, 0), true);
    step(5);
    EXPECT_EQ(log().count("no slow-motion camera"), 1);
    ASSERT_TRUE(run_until([&] { return restored(); }, 30));
}

TEST_F(SlowMotionBulletTest, ABulletTornDownWithItsSceneGivesTheSharedVegetationItsWindBack) {
    // The test shares ownership of the material, so it outlives the scene and can be read after
    // the teardown.
    auto branches = std::make_shared<Material>();
    branches->set_float("_WindQuality", 0);  // stilled by the level's sequence
    auto* b = bullet<ThirdLevelBullet>(Vec3(0, 1, 0), true);
    b->BranchesMaterialWithWind = AssetRef<Material>(branches);
    step();
    ASSERT_LT(Time::time_scale(), 1.0f);
    // Dropping the scene in mid-ramp leaves no later frame to restore anything, so the bullet must
    // do it on its way out. The fixture's pointers into the scene are dead from here, so the
    // checks read only the material and the global time scale.
    engine().set_scene(nullptr);
    EXPECT_EQ(branches->get_float("_WindQuality"), 5);
    EXPECT_EQ(Time::time_scale(), 1.0f) << "and the next scene starts at normal speed";
}

}  // namespace
}  // namespace fps::test
