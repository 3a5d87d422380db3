// The kill camera in the combat range: which flight set-ups are candidates, the flight at normal
// speed with everything frozen, the single change to the slowed enemy view, the dolly speeds, the
// finishing wait in scaled time and the restore; what happens when a view is blocked, when a
// sequence is asked to start twice, when the bullet misses, and when the hit does not kill.

#include "combat/combat_range.h"

#include "combat/bullet.h"
#include "combat/camera_cart_controller.h"
#include "combat/camera_path_controller.h"
#include "combat/third_level_enemy.h"
#include "platform/animation/animator.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "platform/render/camera_rigs.h"
#include "platform/render/render_state.h"

namespace fps::test {
namespace {

// The tests fire shots at the soldiers of the combat range, run frames until the kill camera's
// sequence ends, and check time scale, cameras, guns and health on the way. Some go through
// kill_camera_shot, which also decides whether a shot gets a kill camera; others use launch to
// hand a bullet over from a chosen distance. A sequence starts with the bullet view, sets
// isLastCameraActive when it turns to the enemy, waits, and then puts everything back. Each wait
// for a sequence has a limit, so one that never ends fails the test instead of hanging it.
constexpr const char* kThirdLevelSoldier = "World/Soldiers/ThirdLevelSoldier";
constexpr const char* kThirdLevelHips = "World/Soldiers/ThirdLevelSoldier/Hips";

class KillCameraTest : public CombatRangeTest {
protected:
    // Runs before every test, so walls switched on, shortened set-up lists and changed health do
    // not carry over from one test to the next.
    void SetUp() override { load_combat_range(false); }
    ThirdLevelEnemy* soldier() { return object(kThirdLevelSoldier)->get_component<ThirdLevelEnemy>(); }
    // A bullet copy launched from `from` at `point` on `hit`, handed to the kill camera.
    Bullet* launch(Vec3 from, GameObject* hit, Vec3 point, float force = 10) {
        const GameObject* templ = object("KillCameraRig/Templates/BulletTemplate");
        // The copy is turned towards the point from the start, so it flies straight at it.
        GameObject* copy = instantiate(templ, from, look_rotation(point - from));
        // True does not mean that a camera plays: a distance outside the bounds and a refused
        // second start return true as well. Tests ask running() for that.
        EXPECT_TRUE(kill_camera()->start_kill_camera(*copy, force, *hit, point));
        return copy->get_component<Bullet>();
    }
    // True only if every gun has the given state. With some guns slow and some not, both
    // all_guns_slow(true) and all_guns_slow(false) are false, so neither is the opposite of the
    // other.
    bool all_guns_slow(bool on) {
        for (FPSCharacterController* g : guns())
            if (g->Is_SlowMotion != on) return false;
        return true;
    }
    bool running() { return kill_camera()->sequence_running(); }
};

TEST_F(KillCameraTest, AFlightSetUpIsACandidateOnlyStrictlyBetweenItsBounds) {
    BulletTimeController* k = kill_camera();
    // One set-up is left, so whether a sequence plays depends on these bounds alone.
    k->bulletTackingSetup.resize(1);
    k->bulletTackingSetup[0].minDistance = 10;
    k->bulletTackingSetup[0].maxDistance = 20;
    GameObject* hips = object(kThirdLevelHips);
    struct Case {
        float distance;
        bool plays;
    };
    // The bounds themselves are excluded: 10 and 20 m play nothing, while half a metre inside
    // either one does.
    for (const Case c : {Case{10, false}, Case{10.5f, true}, Case{19.5f, true}, Case{20, false}}) {
        SCOPED_TRACE(c.distance);
        const Vec3 point = hips->position();
        Bullet* b = launch(point - Vec3(0, 0, c.distance), hips, point);
        // A played sequence removes its bullet, so the object is held by a Ref across the wait and
        // read again for the destroy, not kept as a plain pointer.
        Ref<GameObject> obj(&b->game_object());
        EXPECT_EQ(running(), c.plays);
        EXPECT_EQ(k->activeBullet.get() == b, c.plays);
        if (running()) {
            ASSERT_TRUE(run_until([&] { return !running(); }, 10));
        }
        destroy(obj.get());
        step();
    }
}

TEST_F(KillCameraTest, TheDrawnFlightSetUpComesFromTheWholeListNotOnlyTheCandidates) {
    // At 12 m only the side flight (from 5 m) is a candidate; the high one starts at 20 m.
    GameObject* hips = object(kThirdLevelHips);
    const Vec3 point = hips->position();
    bool drew_the_high_one = false;
    // The draw is random, so seeds are tried until index 1 comes up. Fixed seeds make the outcome
    // the same on every run.
    for (uint64_t seed = 1; seed <= 16 && !drew_the_high_one; ++seed) {
        Random::seed(seed);
        Ref<GameObject> obj(&launch(point - Vec3(0, 0, 12), hips, point)->game_object());
        // Asserted for every seed: a sequence must start even when the drawn index is that of a
        // set-up that is no candidate at 12 m.
        ASSERT_TRUE(running());
        drew_the_high_one = kill_camera()->RandomBulletTrackingSetup == 1;
        ASSERT_TRUE(run_until([&] { return !running(); }, 10));
        destroy(obj.get());
        step();
    }
    EXPECT_TRUE(drew_the_high_one);
}

TEST_F(KillCameraTest, AKillCameraShotFliesAtNormalSpeedThenSlowsTheEnemyViewAndPutsEverythingBack) {
    ThirdLevelEnemy* s = soldier();
    GameObject* brain = object("KillCameraRig/CameraBrain");
    GameObject* hud = object("PlayerRig/HUD");
    // True means the shot was given to the kill camera. The damage is then left to the bullet,
    // which is why the health is still 3 on the next line.
    ASSERT_TRUE(kill_camera_shot(object(kThirdLevelHips))) << "30 m is beyond the forced distance";
    EXPECT_EQ(s->EnemyHealth, 3) << "the bullet deals the damage on arrival";
    Bullet* bullet = kill_camera()->activeBullet.get();
    ASSERT_NE(bullet, nullptr);
    EXPECT_TRUE(all_guns_slow(true));
    EXPECT_TRUE(brain->active_self());
    EXPECT_FALSE(hud->active_self());
    EXPECT_FALSE(Camera::main()) << "the guns' camera is off";
    EXPECT_EQ(object("World/Wind")->get_component<WindZone>()->wind_main, 0);

    // Bullet view: normal speed; the dolly covers its path in the bullet's flight time.
    CameraCartController* dolly = kill_camera()->dollyInstance.get();
    SmoothPath* path = kill_camera()->trackInstance.get();
    ASSERT_NE(dolly, nullptr);
    ASSERT_NE(path, nullptr);
    // The flight takes distance / force seconds, and the dolly has to cover its whole path in that
    // time, hence force * length / distance. At force 10 over 30 m the flight lasts 3 s, so a path
    // of 36 m would need a speed of 12.
    EXPECT_NEAR(dolly->cart->speed,
                bullet->shootingForce * path->path_length() /
                    distance(bullet->game_object().position(), kill_camera()->targetPosition),
                1e-3f);
    int changes = 0;
    bool last = false;
    double changed_at = -1;
    ASSERT_TRUE(run_until(
        [&] {
            const bool now = kill_camera()->isLastCameraActive;
            // Counts only the step from false to true. The moment is taken in unscaled time
            // because scaled time slows down from here on.
            if (now && !last) {
                ++changes;
                changed_at = engine().unscaled_time();
            }
            last = now;
            // Checked on every frame before the change, so a slowdown that came too early would
            // not slip through.
            if (!now) {
                EXPECT_EQ(Time::time_scale(), 1.0f);
            }
            return now;
        },
        10));
    EXPECT_EQ(Time::time_scale(), 0.2f) << "the enemy view is slowed";
    CameraCartController* enemy_dolly = kill_camera()->dollyInstance.get();
    ASSERT_NE(enemy_dolly, nullptr);
    EXPECT_EQ(enemy_dolly->cart->speed, 1.5f) << "the enemy view keeps its template's speed";
    EXPECT_EQ(enemy_dolly->virtualCamera->look_at.get(), object(kThirdLevelHips));

    // The distance test stays true on every later frame; no second enemy view is made.
    ASSERT_TRUE(run_until(
        [&] {
            // Any later frame with a different dolly adds to the count, so the expected total of 1
            // covers both the change itself and no second enemy view.
            if (running() && kill_camera()->dollyInstance.get() != enemy_dolly) ++changes;
            return !running();
        },
        10));
    EXPECT_EQ(changes, 1) << "the view changes once";
    // The limit of two frames allows for the change and the end each being noticed only on a frame
    // boundary.
    EXPECT_NEAR(engine().unscaled_time() - changed_at, 5.0, 2 * frame_dt)
        << "1 s of scaled time at 0.2 lasts 5 real seconds";
    EXPECT_EQ(Time::time_scale(), 1.0f);
    EXPECT_EQ(Time::fixed_delta_time(), 0.02f) << "the kill camera never touches the fixed step";
    EXPECT_TRUE(all_guns_slow(false));
    EXPECT_FALSE(brain->active_self());
    EXPECT_TRUE(hud->active_self());
    EXPECT_NE(Camera::main(), nullptr);
    EXPECT_EQ(object("World/Wind")->get_component<WindZone>()->wind_main, 1);
    EXPECT_EQ(object("HitMarker")->get_component<Animator>()->current_state_name(),
              "ThirdLevelHitRawImageAnimation 0");
    // The removal is checked one frame after the sequence has ended, and the ragdoll two frames
    // later still.
    step();
    EXPECT_TRUE(scene().find_objects_of_type<Bullet>().empty()) << "the bullet is removed";
    EXPECT_EQ(s->EnemyHealth, 0);
    step(2);
    EXPECT_FALSE(object("World/Soldiers/ThirdLevelSoldier/Hips")->get_component<Rigidbody>()->is_kinematic())
        << "the soldier fell as a ragdoll";
}

TEST_F(KillCameraTest, ABlockedFlightOnlyLeavesTheChoice) {
    // The wall beside the flight blocks the side flight; the high one is still clear.
    object("World/Surfaces/FlightWall")->set_active(true);
    // Announced before the shot, because the shot itself tests the flights and logs the blocked
    // one.
    expect_error("FlightWall");
    ASSERT_TRUE(kill_camera_shot(object(kThirdLevelHips)));
    EXPECT_TRUE(running());
    // At 30 m the side flight is a candidate as well, so the single entry left shows that the wall
    // took it out and the high one stayed.
    ASSERT_EQ(kill_camera()->clearTracks.size(), 1u);
    EXPECT_EQ(kill_camera()->clearTracks[0].avaliableTrack.get(),
              object("KillCameraRig/Templates/BulletPathHigh")->get_component<CameraPathController>());
    ASSERT_TRUE(run_until([&] { return !running(); }, 20));
    EXPECT_EQ(soldier()->EnemyHealth, 0);
}

TEST_F(KillCameraTest, ABlockedEnemyViewKeepsTimeAtNormalSpeedAndTheRestoreStillComes) {
    object("World/Surfaces/EnemyViewWall")->set_active(true);
    expect_error("not free");
    ASSERT_TRUE(kill_camera_shot(object(kThirdLevelHips)));
    // The flag is set although no enemy view could be made, so it marks the stage of the sequence
    // and not the presence of a camera.
    ASSERT_TRUE(run_until([&] { return kill_camera()->isLastCameraActive; }, 10));
    EXPECT_EQ(Time::time_scale(), 1.0f);
    EXPECT_EQ(kill_camera()->dollyInstance.get(), nullptr) << "no enemy view";
    // The finishing wait is 1 s of scaled time. At normal speed that fits well within 3, while a
    // slowed wait would take 5 real seconds.
    ASSERT_TRUE(run_until([&] { return !running(); }, 3));
    EXPECT_TRUE(all_guns_slow(false));
    EXPECT_TRUE(object("PlayerRig/HUD")->active_self());
}

TEST_F(KillCameraTest, WithEveryFlightBlockedNoCameraPlaysAndTheBulletStillHurtsThenGoes) {
    object("World/Surfaces/FlightWall")->set_active(true);
    kill_camera()->bulletTackingSetup.resize(1);  // the side flight only
    expect_error("FlightWall");
    // The shot still counts as handed to the kill camera, so no damage is dealt here; the bullet
    // has to bring it.
    ASSERT_TRUE(kill_camera_shot(object(kThirdLevelHips)));
    EXPECT_FALSE(running());
    EXPECT_TRUE(all_guns_slow(false));
    ASSERT_TRUE(run_until([&] { return soldier()->EnemyHealth <= 0; }, 10));
    // With no sequence to remove it, the bullet goes after its own lifetime. Waiting that long
    // again from the moment of the hit, plus half a second, is more than enough.
    advance(Bullet::kLeftoverLifetime + 0.5);
    EXPECT_TRUE(scene().find_objects_of_type<Bullet>().empty()) << "an unowned bullet does not stay";
}

TEST_F(KillCameraTest, ASecondStartWhileASequenceRunsIsRefusedAndItsBulletFliesOnItsOwn) {
    GameObject* hips = object(kThirdLevelHips);
    const Vec3 point = hips->position();
    Bullet* first = launch(point - Vec3(0, 0, 12), hips, point);
    ASSERT_TRUE(running());
    CameraCartController* dolly = kill_camera()->dollyInstance.get();
    GameObject* other = object("World/Soldiers/FirstLevelSoldier/Hips");
    // Aimed at another soldier, so that the damage of the two bullets can be told apart.
    Bullet* second = launch(other->position() - Vec3(0, 0, 8), other, other->position());
    EXPECT_TRUE(log().contains(LogLevel::Warning, "already running"));
    EXPECT_EQ(kill_camera()->activeBullet.get(), first);
    EXPECT_EQ(kill_camera()->dollyInstance.get(), dolly) << "the running sequence keeps its objects";
    // At force 10 the second bullet needs 0.8 s for its 8 m and the first 1.2 s for its 12 m, so
    // both have arrived by the end of the sequence.
    ASSERT_TRUE(run_until([&] { return !running(); }, 10));
    EXPECT_EQ(soldier()->EnemyHealth, 0);
    EXPECT_LE(object("World/Soldiers/FirstLevelSoldier")->get_component<ViewConeSoldier>()->EnemyHealth, 0)
        << "the refused bullet still hurt on arrival";
    (void)second;
}

TEST_F(KillCameraTest, ABulletThatPassesItsPointInOneFrameHurtsNobodyAndTheSequenceStillEnds) {
    GameObject* hips = object(kThirdLevelHips);
    const Vec3 point = hips->position();
    frame_dt = 1.0 / 10;  // 15 m/s: 1.5 m a frame, never within 0.1 m of the point
    // After six frames the bullet has flown 9 m and is 1.05 m short; after seven it has flown 10.5
    // m and is 0.45 m past. No frame ends within 0.1 m of the point.
    Ref<Bullet> b(launch(point - Vec3(0, 0, 10.05f), hips, point, 15));
    ASSERT_TRUE(running());
    bool delivered = false;
    ASSERT_TRUE(run_until(
        [&] {
            // Collected over all frames, and only while the bullet exists, since it may be gone
            // before the sequence ends.
            delivered |= b && b->isEnemyShot;
            return !running();
        },
        10));
    EXPECT_EQ(soldier()->EnemyHealth, 3) << "a miss deals no damage";
    EXPECT_FALSE(delivered);
    EXPECT_EQ(Time::time_scale(), 1.0f);
    EXPECT_TRUE(all_guns_slow(false));
    advance(Bullet::kLeftoverLifetime + 1);
    EXPECT_TRUE(scene().find_objects_of_type<Bullet>().empty());
}

TEST_F(KillCameraTest, AHitThatDoesNotKillLeavesTheSoldierOnItsFeetAndADeadOneGetsNoKillCamera) {
    ThirdLevelEnemy* s = soldier();
    // More than the 3 points a kill camera bullet deals, so the soldier is left with 7.
    s->EnemyHealth = 10;
    ASSERT_TRUE(kill_camera_shot(object(kThirdLevelHips)));
    ASSERT_TRUE(run_until([&] { return !running(); }, 20));
    EXPECT_EQ(s->EnemyHealth, 7);
    EXPECT_TRUE(s->Anim->enabled()) << "a living soldier is no ragdoll";
    EXPECT_TRUE(object(kThirdLevelHips)->get_component<Rigidbody>()->is_kinematic());

    s->EnemyHealth = 0;
    EXPECT_FALSE(kill_camera_shot(object(kThirdLevelHips)))
        << "the forced distance does not apply to the dead";
    EXPECT_FALSE(running());
    // A plain hit takes 1 point where the bullet would take 3, so -1 also shows which way the
    // damage came.
    EXPECT_EQ(s->EnemyHealth, -1) << "dealt at once as a plain hit";
}

TEST_F(KillCameraTest, AControllerThatGoesMidSequencePutsTheGunsAndTheTimeBack) {
    ASSERT_TRUE(kill_camera_shot(object(kThirdLevelHips)));
    // Waits for the slowed stage, because only then is there a changed time scale to put back.
    ASSERT_TRUE(run_until([&] { return kill_camera()->isLastCameraActive; }, 10));
    ASSERT_EQ(Time::time_scale(), 0.2f);
    object("KillCameraRig")->set_active(false);
    // No frame runs after the rig is switched off, so the restore has to happen in the switching
    // off itself.
    EXPECT_TRUE(all_guns_slow(false));
    EXPECT_EQ(Time::time_scale(), 1.0f);
}

TEST_F(KillCameraTest, LevelThreeStillsTheVegetationAndUnderFogVisionGivesOutlinesBackToTheLivingOnly) {
    BulletTimeController* k = kill_camera();
    auto branches = std::make_shared<Material>();
    auto fronds = std::make_shared<Material>();
    // A value other than 0, so that both the stilling and the later return to the old value can be
    // seen.
    branches->set_float("_WindQuality", 5);
    fronds->set_float("_WindQuality", 5);
    k->Is_ThirdLevel = true;
    k->BranchesMaterialWithWind = AssetRef<Material>(branches);
    k->FrondsMaterialWithWind = AssetRef<Material>(fronds);
    GameObject* volume_obj = object("PlayerRig/PostProcessing/MainPostPro");
    k->MainPostProcessingObj = volume_obj;
    k->FogPostPro = volume_obj->get_component<PostProcessVolume>()->profile;  // the fog view is on
    // A second level-three soldier, alive, beside the one the shot kills; outlines on as in fog.
    GameObject* living = instantiate(object(kThirdLevelSoldier), Vec3(-6, 0, 30), quat_identity());
    living->set_name("Living");
    step();
    // Both outlines start on. The difference at the end then comes only from one soldier being
    // dead and the other alive.
    for (GameObject* o : {object(kThirdLevelSoldier), living}) o->get_component<Outline>()->set_enabled(true);

    ASSERT_TRUE(kill_camera_shot(object(kThirdLevelHips)));
    // Read straight after the shot, with no frame in between: wind and outlines go off as the
    // sequence starts.
    EXPECT_EQ(branches->get_float("_WindQuality"), 0);
    EXPECT_EQ(fronds->get_float("_WindQuality"), 0);
    EXPECT_FALSE(living->get_component<Outline>()->enabled()) << "outlines go off for the sequence";
    ASSERT_TRUE(run_until([&] { return !running(); }, 20));
    EXPECT_EQ(branches->get_float("_WindQuality"), 5);
    EXPECT_EQ(fronds->get_float("_WindQuality"), 5);
    EXPECT_TRUE(living->get_component<Outline>()->enabled());
    EXPECT_FALSE(object(kThirdLevelSoldier)->get_component<Outline>()->enabled())
        << "the dead keep theirs off";
}

}  // namespace
}  // namespace fps::test
