// The sniper version of level one, on its shipped scene: the timed opening, the scope, cover, the
// shot and its bullet by the tags they meet, the slow-motion shot; and on a small duel of one
// enemy against the sniper: the enemy's fire and fall, its bullet, and the sniper's health.

#include "support/engine_fixture.h"

#include "combat/mouse_rotator.h"
#include "levels/one_three/bullet_first_level.h"
#include "levels/one_three/enemy_bullet.h"
#include "levels/one_three/first_level_enemy_health.h"
#include "levels/one_three/sniper_controller.h"
#include "levels/one_three/sniper_health.h"
#include "platform/animation/animator.h"
#include "platform/data/scene_file.h"
#include "platform/data/scene_loader.h"
#include "platform/physics/physics.h"
#include "platform/ui/input.h"
#include "platform/ui/ui.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace fps::test {
namespace {

constexpr const char* kSceneFile = "scenes/first_level_sniper.json";

// Shared by the shipped-scene tests and the duel. Its waits count game time, which slows with the
// time scale; a test that needs real seconds, like the one on leaving cover, uses advance()
// instead.
class SniperTest : public EngineTest {
protected:
    // Returns null without reporting a failure, because a missing object is a valid answer here:
    // tests use it to see that a bullet is gone.
    GameObject* at(const std::string& path) { return scene().find_by_path(path); }
    // A missing object counts as not active, and so does one whose parent is switched off.
    bool active(const std::string& path) {
        GameObject* o = at(path);
        return o && o->active_in_hierarchy();
    }
    // Steps frames until `seconds` of game time have passed.
    void advance_game(double seconds) {
        // The small slack in the loop below keeps rounding in the summed frame times from costing
        // one frame too many. The time scale must be above 0, or game time stands still and the
        // loop never ends.
        const double until = engine().time() + seconds;
        while (engine().time() + 1e-9 < until) step();
    }
    // A time that has already passed gives a negative wait, which returns without running a frame.
    void advance_game_to(double time) { advance_game(time - engine().time()); }
    // Spawned copies share one name with "(Clone)" at its end, so they are gathered by name. Those
    // already being destroyed are left out, which lets a count of 0 mean that they are gone.
    std::vector<GameObject*> named(const std::string& name) {
        std::vector<GameObject*> found;
        for (GameObject* o : scene().objects())
            if (o->name() == name && !o->is_destroying()) found.push_back(o);
        return found;
    }

    InputSource input;
};

// ---- the shipped scene ----------------------------------------------------------------------------

class SniperSceneTest : public SniperTest {
protected:
    void SetUp() override { load(); }
    // Kept apart from SetUp so that a test can start over with a fresh scene in the middle, as the
    // table of shots does for each case.
    void load() { ASSERT_TRUE(engine().service<SceneLoader>().load_scene_file_now(kSceneFile)); }

    // Looked up on every call and not stored, because a repeated load() replaces the objects and a
    // kept reference would point at the old ones.
    SniperController& sniper() { return *at("Sniper")->get_component<SniperController>(); }
    MouseRotator& look() { return *at("Sniper")->get_component<MouseRotator>(); }
    CapsuleCollider& body() { return *at("Sniper")->get_component<CapsuleCollider>(); }
    FirstLevelEnemyHealth& enemy(int n) {
        return *at("Enemies/Enemy" + std::to_string(n))->get_component<FirstLevelEnemyHealth>();
    }
    // The 0.9 is measured in the enemy's own space, so the point stays on its body however the
    // enemy is placed or turned.
    Vec3 chest(int n) { return at("Enemies/Enemy" + std::to_string(n))->transform_point(Vec3(0, 0.9f, 0)); }

    // Past the opening (rifle at 54.5 s, capsule at 55.5 s), optionally with the scope up.
    void ready(bool scope) {
        advance_game_to(56);
        if (!scope) return;
        click(1);
        // The scope is up one second after the press, and the extra 0.05 s puts the test safely
        // past that moment.
        advance_game(1.05);
        ASSERT_TRUE(sniper().CanShot);
    }
    void click(int button) {
        input.click_mouse_button(button);
        step();
    }
    void tap(const char* key) {
        input.tap_key(key);
        step();
    }
    // Turns the look straight onto the point, as a settled swipe would.
    void aim_at(Vec3 point) {
        // Yaw is measured from +z towards +x, and pitch is positive upwards. A point 10 up and 30
        // ahead gives yaw 0 and pitch atan(10/30), about 18.4 degrees.
        const Vec3 d = point - at("Sniper")->position();
        const float yaw = glm::degrees(std::atan2(d.x, d.z));
        const float pitch = glm::degrees(std::atan2(d.y, std::sqrt(d.x * d.x + d.z * d.z)));
        MouseRotator& r = look();
        // Target and followed angles are made equal and the velocity is cleared, so the damping
        // has nothing left to smooth and one frame is enough to face the point.
        r.targetAngles = r.followAngles = Vec3(pitch, yaw, 0);
        r.followVelocity = Vec3(0);
        step();
    }
    // Takes the last bullet found as the newest, and gives null once none is left, which the tests
    // use as the sign that a bullet was removed.
    BulletFirstLevel* fired() {
        const std::vector<GameObject*> bullets = named("SniperBullet(Clone)");
        return bullets.empty() ? nullptr : bullets.back()->get_component<BulletFirstLevel>();
    }
    bool bullet_camera_on(BulletFirstLevel* b) { return b->CameraBullet->active_self(); }
    bool bullet_mesh_on(BulletFirstLevel* b) { return b->BulletMesh->active_self(); }
};

TEST_F(SniperSceneTest, TheOpeningRunsItsTimedStepsAtTheirTimes) {
    struct Step {
        double at;
        const char* what;
        std::function<bool()> done;
    };
    // Each condition must be false 0.05 s before its time and true 0.05 s after it. Where it joins
    // several objects, true means that all have changed. The rows stand in rising order, at least
    // a second apart, because the clock only moves forward.
    const Step steps[] = {
        {28.5, "binoculars up",
         [&] {
             return !active("StartCamera") && !active("SniperHUD/BinocularImage") &&
                    active("Sniper/CameraBinocular");
         }},
        {40.5, "the ally moves off", [&] { return at("Yar")->get_component<Animator>()->enabled(); }},
        {47.5, "the first rocket", [&] { return active("World/RPGImpact"); }},
        {49.5, "the second rocket and the fire",
         [&] { return active("World/RPGImpact2") && active("World/ExplosionFire"); }},
        {54.5, "the rifle in hand and the enemies' fire",
         [&] {
             return !active("Sniper/BinocularHand1") && !active("Sniper/BinocularHand2") &&
                    active("Sniper/CharacterHand1") && active("Sniper/CharacterHand2") &&
                    active("Sniper/SniperGun") && !active("Sniper/CameraBinocular") &&
                    active("Sniper/CameraMain") && !active("Sniper/Binocular") &&
                    at("Sniper")->get_component<Animator>()->enabled() && sniper().CanFireEnemy;
         }},
        {55.5, "the sniper's capsule", [&] { return body().enabled(); }},
    };
    EXPECT_TRUE(active("StartCamera"));
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        advance_game_to(s.at - 0.05);
        EXPECT_FALSE(s.done());
        advance_game_to(s.at + 0.05);
        EXPECT_TRUE(s.done());
    }
    EXPECT_FALSE(sniper().CanSlowMotion);
}

TEST_F(SniperSceneTest, TheScopeComesUpASecondAfterThePressAndDropsAtOnce) {
    ready(false);
    Animator& anim = *at("Sniper")->get_component<Animator>();
    click(1);
    EXPECT_TRUE(sniper().Aim);
    EXPECT_TRUE(anim.get_bool("Zoom in"));
    EXPECT_TRUE(anim.get_bool("SniperCamera"));
    // The animator's flags change with the press, but camera, crosshair and permission to shoot
    // follow later: still off at 0.9 s and on at 1.05 s, around the one-second delay.
    advance_game(0.9);
    EXPECT_FALSE(sniper().CanShot);
    EXPECT_FALSE(active("Sniper/CameraSniper"));
    advance_game(0.15);
    EXPECT_TRUE(sniper().CanShot);
    EXPECT_TRUE(active("Sniper/CameraSniper"));
    EXPECT_FALSE(active("Sniper/CameraMain"));
    EXPECT_TRUE(active("SniperHUD/Hadaf"));
    // Through the scope the look turns at 0.5 instead of 3 and settles in half the damping time.
    // Lowering it must restore both values.
    EXPECT_FLOAT_EQ(look().rotationSpeed, 0.5f);
    EXPECT_FLOAT_EQ(look().dampingTime, 0.05f);

    click(1);
    EXPECT_FALSE(sniper().Aim);
    EXPECT_FALSE(sniper().CanShot);
    EXPECT_FALSE(anim.get_bool("Zoom in"));
    EXPECT_FALSE(anim.get_bool("SniperCamera"));
    EXPECT_FALSE(active("Sniper/CameraSniper"));
    EXPECT_TRUE(active("Sniper/CameraMain"));
    EXPECT_FALSE(active("SniperHUD/Hadaf"));
    EXPECT_FLOAT_EQ(look().rotationSpeed, 3);
    EXPECT_FLOAT_EQ(look().dampingTime, 0.1f);
}

TEST_F(SniperSceneTest, AScopeLoweredWithinTheSecondStillComesUpWithTheShotAllowed) {
    ready(false);
    click(1);
    advance_game(0.3);
    click(1);
    EXPECT_FALSE(active("Sniper/CameraSniper"));
    // About 1.1 s have now passed since the first press. The raise that press started is not
    // called off by the second one, so the scope comes up although Aim is already false.
    advance_game(0.8);
    EXPECT_FALSE(sniper().Aim);
    EXPECT_TRUE(sniper().CanShot);
    EXPECT_TRUE(active("Sniper/CameraSniper"));
    EXPECT_TRUE(active("SniperHUD/Hadaf"));
}

TEST_F(SniperSceneTest, CoverStopsTheTurningAndLeavingItGivesOneAndAHalfRealSecondsAtAFifth) {
    ready(false);
    Animator& anim = *at("Sniper")->get_component<Animator>();
    tap("C");
    EXPECT_TRUE(sniper().Cover);
    EXPECT_TRUE(anim.get_bool("Cover"));
    EXPECT_FALSE(body().enabled());
    EXPECT_EQ(look().rotationRange, Vec2(0, 0));
    // A steady mouse movement over ten frames would turn the look if the range were not 0 by 0.
    // The axis is set back so that it does not act after cover is left.
    input.set_axis("Mouse X", 2);
    step(10);
    input.set_axis("Mouse X", 0);
    EXPECT_FLOAT_EQ(look().targetAngles.y, 0) << "no turning in cover";

    tap("C");
    EXPECT_FALSE(sniper().Cover);
    EXPECT_FALSE(anim.get_bool("Cover"));
    EXPECT_TRUE(body().enabled());
    EXPECT_EQ(look().rotationRange, Vec2(40, 90));
    EXPECT_FLOAT_EQ(engine().time_scale(), 0.2f);
    // Counted in real seconds: the scale is still 0.2 after 1.4 s and back to 1 after 1.55 s. In
    // game time those 1.4 s are only 0.28 s, so a wait on the slowed clock would end far too late.
    advance(1.4);
    EXPECT_FLOAT_EQ(engine().time_scale(), 0.2f);
    advance(0.15);
    EXPECT_FLOAT_EQ(engine().time_scale(), 1);
}

// Each case gives a point to aim at and the checks for the frame of the shot. Both are functions,
// since the enemies and the sniper they refer to exist only after the case's own load.
TEST_F(SniperSceneTest, TheShotIsDecidedByTheTagItsRayMeets) {
    struct Case {
        const char* what;
        std::function<Vec3()> target;
        std::function<void(BulletFirstLevel*)> then;
    };
    const Case cases[] = {
        {"a plain enemy (Level1Enemy)", [&] { return chest(1); },
         [&](BulletFirstLevel* b) {
             EXPECT_FALSE(bullet_mesh_on(b));
             EXPECT_FALSE(bullet_camera_on(b));
             EXPECT_EQ(sniper().BulletFirstLVL.get(), b);
             // The ray takes the life in the frame of the click, while the enemy reacts to it in
             // its next update, hence the step before the fall is checked.
             EXPECT_EQ(enemy(1).FirstLevelEnemyJoon, 0);
             step();
             EXPECT_TRUE(active("Enemies/Enemy1/Blood2")) << "it falls";
             EXPECT_FALSE(enemy(1).colliderEnemy->enabled());
             EXPECT_FALSE(enemy(1).EnemyCanFire);
             EXPECT_FALSE(enemy(1).rigid.front()->is_kinematic());
             advance_game(1.55);
             EXPECT_EQ(fired(), nullptr) << "the bullet is gone 1.5 s after the shot";
         }},
        {"a plain surface (Untagged)", [&] { return Vec3(-3, 0, 25); },
         [&](BulletFirstLevel* b) {
             EXPECT_FALSE(bullet_mesh_on(b));
             const std::vector<GameObject*> impacts = named("BulletImpact(Clone)");
             ASSERT_EQ(impacts.size(), 1u);
             EXPECT_NEAR(impacts[0]->position().y, 0, 1e-3);
             EXPECT_NEAR(impacts[0]->position().z, 25, 0.05);
             EXPECT_NEAR(dot(impacts[0]->up(), Vec3(0, 1, 0)), 1, 1e-4) << "turned onto the normal";
             advance_game(0.35);
             EXPECT_EQ(fired(), nullptr);
         }},
        {"nothing", [&] { return at("Sniper")->position() + Vec3(0, 10, 30); },
         [&](BulletFirstLevel* b) {
             EXPECT_FALSE(bullet_mesh_on(b));
             // Still there after 0.15 s and gone after 0.25 s, which puts the removal between the
             // two. A bullet that met a surface or an enemy is given longer.
             advance_game(0.15);
             EXPECT_NE(fired(), nullptr);
             advance_game(0.1);
             EXPECT_EQ(fired(), nullptr) << "removed 0.2 s after the shot";
         }},
        {"the marked enemy (Level1EnemySlowMotion)", [&] { return chest(5); },
         [&](BulletFirstLevel* b) {
             EXPECT_TRUE(sniper().CanSlowMotion);
             EXPECT_FALSE(body().enabled());
             EXPECT_FALSE(active("Sniper/CameraSniper"));
             EXPECT_FALSE(active("SniperHUD/Hadaf"));
             EXPECT_FLOAT_EQ(engine().time_scale(), 0.6f);
             EXPECT_TRUE(bullet_camera_on(b)) << "the view is the bullet's own camera";
             EXPECT_TRUE(bullet_mesh_on(b));
             // The ordinary shot above had already taken the life by now. Here the bullet has yet
             // to fly to the enemy, so the life is still whole.
             EXPECT_EQ(enemy(5).FirstLevelEnemyJoon, 1) << "only the bullet takes the life";
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh scene for every case, because the shots leave fallen enemies, impacts and a
        // changed time scale behind.
        load();
        ready(true);
        aim_at(c.target());
        click(0);
        BulletFirstLevel* b = fired();
        ASSERT_NE(b, nullptr);
        c.then(b);
    }
}

TEST_F(SniperSceneTest, FiringWithTheScopeDownSendsNothingButStillSwitchesABulletsCameraOff) {
    ready(false);
    // A copy of the sniper's own bullet, placed high above the scene. It bears the same clone name
    // as a fired one, so a count of 1 after the click means that only this copy exists.
    GameObject* stray = instantiate(&sniper().bullet->game_object(), Vec3(0, 50, 0), quat_identity());
    BulletFirstLevel* b = stray->get_component<BulletFirstLevel>();
    ASSERT_TRUE(bullet_camera_on(b));
    click(0);
    EXPECT_EQ(named("SniperBullet(Clone)").size(), 1u) << "no bullet was fired";
    EXPECT_FALSE(bullet_camera_on(b));
    EXPECT_TRUE(bullet_mesh_on(b));
    EXPECT_EQ(sniper().BulletFirstLVL.get(), b);
}

TEST_F(SniperSceneTest, TwoQuickShotsHideAndSwitchOffEachTheirOwnBullet) {
    ready(true);
    aim_at(at("Sniper")->position() + Vec3(0, 10, 30));
    click(0);
    // The second shot comes one frame after the first, while the first bullet is still within its
    // 0.2 s, so both can be looked at together. Neither may be left with its mesh or camera on.
    click(0);
    const std::vector<GameObject*> bullets = named("SniperBullet(Clone)");
    ASSERT_EQ(bullets.size(), 2u);
    for (GameObject* o : bullets) {
        BulletFirstLevel* b = o->get_component<BulletFirstLevel>();
        EXPECT_FALSE(bullet_mesh_on(b)) << o->path();
        EXPECT_FALSE(bullet_camera_on(b)) << o->path();
    }
    EXPECT_EQ(sniper().BulletFirstLVL.get(), bullets[1]->get_component<BulletFirstLevel>());
}

TEST_F(SniperSceneTest, AShotOnABodyPartTakesTheLifeOfTheEnemyAboveItAndAnOwnerlessColliderWarnsOnce) {
    ready(true);
    // The head is a child of the enemy, so the life has to be found by going up from the collider
    // that was struck.
    aim_at(at("Enemies/Enemy2/Head")->position());
    click(0);
    EXPECT_EQ(enemy(2).FirstLevelEnemyJoon, 0);

    // Carries the tag of an enemy but has none on itself or above it. The ray therefore takes it
    // for an enemy and then finds no life to take.
    GameObject* crate = scene().create_object("Crate");
    crate->set_tag("Level1Enemy");
    crate->set_position(Vec3(0, 1, 20));
    crate->add_component<BoxCollider>();
    advance_game(1.6);
    aim_at(Vec3(0, 1, 20));
    click(0);
    advance_game(1.6);
    click(0);
    EXPECT_EQ(log().count("the shot takes no life"), 1) << "one warning however many shots";
}

TEST_F(SniperSceneTest, TheMarkedEnemysBulletStrikesAndTheScopeComesBackTwoSecondsLater) {
    ready(true);
    aim_at(chest(5));
    click(0);
    BulletFirstLevel* b = fired();
    ASSERT_NE(b, nullptr);
    // The sniper's slow-motion flag going off marks the moment of the strike, so what follows is
    // checked in that very frame.
    ASSERT_TRUE(run_until([&] { return !sniper().CanSlowMotion; }, 5));
    EXPECT_TRUE(b->struck());
    EXPECT_FALSE(bullet_mesh_on(b));
    EXPECT_TRUE(b->game_object().get_component<Rigidbody>()->is_kinematic()) << "it stops";
    EXPECT_EQ(b->EnemyH.get(), &enemy(5));
    EXPECT_EQ(b->SniperC.get(), &sniper());
    EXPECT_LE(enemy(5).FirstLevelEnemyJoon, 0);
    const std::vector<GameObject*> blood = named("BulletBlood(Clone)");
    ASSERT_FALSE(blood.empty());
    // The blood hangs under the enemy's own blood point, so it moves along with the falling body.
    EXPECT_EQ(blood.front()->parent(), at("Enemies/Enemy5/BloodPoint"));
    step();
    EXPECT_TRUE(active("Enemies/Enemy5/Blood2")) << "the marked enemy fell";

    // With the single step before it, this stays just short of 2 s after the strike, and the 0.2 s
    // further down goes past it. Scope and capsule must come back between the two.
    advance_game(1.85);
    EXPECT_FALSE(active("Sniper/CameraSniper"));
    EXPECT_FALSE(body().enabled());
    advance_game(0.2);
    EXPECT_TRUE(active("Sniper/CameraSniper"));
    EXPECT_TRUE(active("SniperHUD/Hadaf"));
    EXPECT_TRUE(body().enabled());
    EXPECT_EQ(fired(), nullptr);
    EXPECT_FLOAT_EQ(engine().time_scale(), 0.6f) << "only leaving cover sets the time scale back";
}

TEST_F(SniperSceneTest, ASlowMotionBulletThatStrikesAPlainSurfaceLeavesTheTimeScaleAtPointSix) {
    ready(true);
    aim_at(chest(5));
    click(0);
    ASSERT_TRUE(sniper().CanSlowMotion);
    // A wall comes between the bullet and the marked enemy.
    GameObject* wall = scene().create_object("Wall");
    // Halfway along the line of fire and turned to face along it, so the bullet meets the broad 4
    // by 4 side and has to get through the 0.5 m depth.
    wall->set_position(lerp(at("Sniper")->position(), chest(5), 0.5f));
    wall->set_forward(chest(5) - at("Sniper")->position());
    wall->add_component<BoxCollider>()->set_size(Vec3(4, 4, 0.5f));
    ASSERT_TRUE(run_until([&] { return fired() == nullptr; }, 5));
    EXPECT_EQ(named("BulletImpact(Clone)").size(), 1u);
    EXPECT_FALSE(sniper().CanSlowMotion);
    EXPECT_TRUE(active("Sniper/CameraSniper"));
    EXPECT_TRUE(active("SniperHUD/Hadaf"));
    EXPECT_EQ(enemy(5).FirstLevelEnemyJoon, 1);
    EXPECT_FLOAT_EQ(engine().time_scale(), 0.6f);
}

TEST_F(SniperSceneTest, ASlowMotionBulletThatMeetsNothingGivesTheScopeBackWhenItIsRemoved) {
    ready(true);
    aim_at(chest(5));
    click(0);
    ASSERT_TRUE(sniper().CanSlowMotion);
    // With the marked enemy and the floor gone, the bullet has nothing to hit, and only its own
    // lifetime can end the slow motion.
    at("Enemies/Enemy5")->set_active(false);
    at("World/Floor")->set_active(false);
    const double shot = engine().time();
    // Still flying at 6.9 s and removed by 7.05 s, which brackets a lifetime of 7 s. The flag, the
    // camera and the crosshair must change together with the removal.
    advance_game_to(shot + 6.9);
    ASSERT_NE(fired(), nullptr);
    EXPECT_TRUE(sniper().CanSlowMotion);
    advance_game_to(shot + 7.05);
    EXPECT_EQ(fired(), nullptr);
    EXPECT_FALSE(sniper().CanSlowMotion);
    EXPECT_TRUE(active("Sniper/CameraSniper"));
    EXPECT_TRUE(active("SniperHUD/Hadaf"));

    // The next shot is an ordinary one again: the scope stays up.
    aim_at(chest(1));
    click(0);
    EXPECT_TRUE(active("Sniper/CameraSniper"));
    EXPECT_EQ(enemy(1).FirstLevelEnemyJoon, 0);
}

// ---- one enemy against the sniper -----------------------------------------------------------------

class SniperDuelTest : public SniperTest {
protected:
    // The whole duel is set up in the constructor, where gtest does not allow ASSERT, so a bad
    // scene is reported with EXPECT. The components are searched for only after the first frame,
    // when the scene is running.
    SniperDuelTest() {
        engine().service<SceneLoader>();  // the project's layers
        std::vector<std::string> problems;
        const bool ok = load_scene_text(scene(), R"({ "objects": [
            { "name": "Floor", "transform": { "position": [0, -0.5, 0] },
              "components": [ { "type": "BoxCollider", "fields": { "size": [200, 1, 200] } } ] },
            { "name": "Sniper", "tag": "SniperPlayer", "transform": { "position": [0, 1.5, 0] },
              "components": [ { "type": "CapsuleCollider", "fields": { "radius": 0.4, "height": 1.8 } },
                              { "type": "SniperController" } ] },
            { "name": "Health", "tag": "Health",
              "components": [ { "type": "SniperHealth", "fields": { "HealthBarObj": "Health/Bar",
                  "HealthBarImage": "Health/Bar#Image", "HealthText": "Health/Text#Text",
                  "GameOverPause": "GameOver" } } ],
              "children": [ { "name": "Bar", "components": [ { "type": "Image" } ] },
                            { "name": "Text", "components": [ { "type": "Text" } ] } ] },
            { "name": "GameOver", "active": false },
            { "prefab": "prefabs/sniper/sniper_enemy.json", "name": "Enemy", "transform": { "position": [0, 0, 30] },
              "overrides": { "": { "components": { "FirstLevelEnemyHealth": { "fields": { "SniperCharacter": "Sniper" } } } } } }
        ] })",
                                        "duel.json", problems);
        EXPECT_TRUE(ok) << ::testing::PrintToString(problems);
        step();
        sniper = find_object_of_type<SniperController>();
        health = find_object_of_type<SniperHealth>();
        enemy = find_object_of_type<FirstLevelEnemyHealth>();
    }
    // Counts the enemy's bullets still in the scene; those being destroyed no longer count.
    int bullets() { return static_cast<int>(named("SniperEnemyBullet(Clone)").size()); }

    SniperController* sniper = nullptr;
    SniperHealth* health = nullptr;
    FirstLevelEnemyHealth* enemy = nullptr;
};

TEST_F(SniperDuelTest, TheEnemyFacesTheSniperAndFiresEveryThreeToFiveSecondsTakingOneHealthAHit) {
    EXPECT_TRUE(enemy->EnemyCanFire);
    EXPECT_EQ(enemy->rigid.size(), 2u);
    for (const Ref<Rigidbody>& r : enemy->rigid) EXPECT_TRUE(r->is_kinematic());
    const Vec3 to_sniper =
        glm::normalize(sniper->game_object().position() - enemy->EnemyFirePlace->position());
    // The dot product of two unit vectors is 1 only if they point the same way, so the muzzle
    // itself must be aimed at the sniper, not just the body.
    EXPECT_NEAR(dot(enemy->EnemyFirePlace->forward(), to_sniper), 1, 1e-5);
    advance_game(5);
    EXPECT_EQ(bullets(), 0) << "no fire before the opening allows it";
    EXPECT_FLOAT_EQ(health->Health, 100);

    sniper->CanFireEnemy = true;
    std::vector<double> shots;
    bool ready = enemy->EnemyCanFire;
    // A shot is recognised by EnemyCanFire going from true to false between two frames, so the
    // value of the frame before is kept in ready.
    while (engine().time() < 40) {
        step();
        if (ready && !enemy->EnemyCanFire) shots.push_back(engine().time());
        ready = enemy->EnemyCanFire;
    }
    // Firing is allowed from about 5 s to 40 s. Even with the longest gap of 5 s, those 35 s hold
    // seven shots.
    ASSERT_GE(shots.size(), 7u);
    for (size_t i = 1; i < shots.size(); ++i) {
        const double gap = shots[i] - shots[i - 1];
        EXPECT_GE(gap, 3 - 1e-6);
        EXPECT_LE(gap, 5 + 0.05);
    }
    EXPECT_TRUE(enemy->Enemyanim->get_bool("Fire"));
    // Two frames let the last bullet arrive before the count. Seven shots, for example, must leave
    // 93 health, and after a short wait the bar's scale must be 0.93.
    step(2);
    EXPECT_FLOAT_EQ(health->Health, 100 - static_cast<float>(shots.size()));
    advance_game(0.15);
    EXPECT_FLOAT_EQ(health->HealthBarObj->local_scale().x, health->Health / 100);
}

TEST_F(SniperDuelTest, AnEnemyHitAsItFiresLetsItsBulletFlyOnAndFiresNoMoreEvenHitAgain) {
    sniper->CanFireEnemy = true;
    // The enemy was ready all along, so it fires in the first frame in which it is allowed to.
    step();
    ASSERT_FALSE(enemy->EnemyCanFire);
    ASSERT_EQ(bullets(), 1);
    enemy->FirstLevelEnemyJoon = 0;  // in the frame of its shot
    step();
    EXPECT_TRUE(enemy->Blood2->active_self());
    EXPECT_FLOAT_EQ(health->Health, 99) << "the bullet already made flew on and struck";
    enemy->FirstLevelEnemyJoon = -1;  // a second hit after the fall
    // Longer than two of the longest pauses between shots, so an enemy that could still fire would
    // have done so and cost the sniper more health.
    advance_game(12);
    EXPECT_FLOAT_EQ(health->Health, 99);
    EXPECT_FALSE(enemy->EnemyCanFire);
    EXPECT_EQ(bullets(), 0);
}

TEST_F(SniperDuelTest, LivesThatDropPastZeroInOneGoSkipTheFall) {
    // The fall belongs to the value 0 itself. An enemy going from 1 to 0 falls, as in the test
    // before, but one set straight to -1 keeps its collider and its kinematic bodies.
    enemy->FirstLevelEnemyJoon = -1;
    step(3);
    EXPECT_FALSE(enemy->Blood2->active_self());
    EXPECT_TRUE(enemy->colliderEnemy->enabled());
    EXPECT_TRUE(enemy->rigid.front()->is_kinematic());
}

TEST_F(SniperDuelTest, AnEnemyBulletAtTheGroundMakesAnImpactEveryFrameUntilItGoesThreeSecondsLater) {
    GameObject* templ = &enemy->EnemyBullet->game_object();
    // Pitched by 90 degrees the bullet points straight down, and it starts far to the side of both
    // the sniper and the enemy, so only the ground can be in its way.
    GameObject* shot = instantiate(templ, Vec3(40, 50, 40), euler_to_quat(Vec3(90, 0, 0)));
    ASSERT_NEAR(shot->forward().y, -1, 1e-5);
    step(10);
    EXPECT_EQ(named("BulletImpact(Clone)").size(), 10u);
    // Together with the ten frames above this stays just under 3 s from the first hit, and the
    // 0.15 s that follow go past it.
    advance_game(2.75);
    EXPECT_FALSE(shot->is_destroying());
    EXPECT_NE(at("SniperEnemyBullet(Clone)"), nullptr);
    advance_game(0.15);
    EXPECT_EQ(at("SniperEnemyBullet(Clone)"), nullptr) << "removed 3 s after the first hit, not at 4 s";
}

TEST_F(SniperDuelTest, TheHealthShowsItsValueAndIsGreenFromFortyUpAndRedBelow) {
    struct Case {
        float health;
        Color colour;
        const char* text;
    };
    const Case cases[] = {
        {41, Color::green(), "Health41"},
        {40, Color::green(), "Health40"},
        {39.5f, Color::red(), "Health39.5"},
    };
    Image& bar = *health->HealthBarImage;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // White is neither of the two results. Without it, the 40 row would pass on the green left
        // by the 41 row, even if the colour were not written again.
        bar.color = Color::white();
        health->Health = c.health;
        step();
        EXPECT_EQ(bar.color, c.colour);
        EXPECT_EQ(health->HealthText->text, c.text);
    }
    // Above the upper limit: one frame must bring the stored health back to 100.
    health->Health = 120;
    step();
    EXPECT_FLOAT_EQ(health->Health, 100);
}

TEST_F(SniperDuelTest, HealthFallingFromOneToZeroOpensTheGameOverPageInThatFrame) {
    health->Health = 1;
    step();
    EXPECT_FALSE(health->GameOverPause->active_self());
    health->Health -= 1;
    step();
    EXPECT_TRUE(health->GameOverPause->active_self());
    // Game time stands still from here on, so the rest of the test moves on by single frames and
    // not by waiting for seconds.
    EXPECT_FLOAT_EQ(engine().time_scale(), 0);
    EXPECT_EQ(health->HealthText->text, "Health0");
    health->Health = -2;
    step();
    EXPECT_FLOAT_EQ(health->Health, 0) << "kept at 0";
    // The text is made before the value is limited: in this frame it shows the -2 that was
    // written, although the health itself is already back at 0.
    EXPECT_EQ(health->HealthText->text, "Health-2");
}

}  // namespace
}  // namespace fps::test
