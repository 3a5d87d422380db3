// The player's gun resolving a shot: the story soldiers' damage and ragdoll calls, the head-shot
// count, the kill-camera decision and its bullet force, level one's hostage and ally, and the
// surfaces (glass, bottles, ground).

#include "combat/soldier_scene.h"

#include "combat/bottle_target.h"
#include "combat/shot_resolution.h"
#include "combat/shot_targets.h"
#include "combat/third_level_enemy.h"
#include "combat/third_level_enemy_first_level_new.h"
#include "combat/zombie_hit_target.h"
#include "levels/one_three/first_level_new_friend_nav.h"
#include "levels/one_three/first_level_new_hostage.h"
#include "levels/two_four_five/fifth_level_gerogan_enemy.h"
#include "levels/two_four_five/fifth_level_gerogan_friend.h"
#include "platform/animation/animator.h"
#include "platform/audio/audio.h"
#include "platform/data/assets.h"
#include "platform/physics/physics.h"
#include "progress/time_passed.h"

namespace fps::test {
namespace {

// Records the start and its arguments but never moves the bullet or deals damage, so a shot handed
// to it leaves the soldier's health unchanged. The hit point is ignored.
class RecordingKillCamera : public Component, public KillCameraStarter {
public:
    bool start_kill_camera(GameObject& bullet, float force, GameObject& hit_object, Vec3) override {
        ++starts;
        last_force = force;
        last_bullet = &bullet;
        last_hit = &hit_object;
        return true;
    }
    int starts = 0;
    float last_force = 0;
    // Both pointers refer to objects of the current scene, so they are read right after the shot,
    // before a frame runs or `reset()` drops the scene.
    GameObject* last_bullet = nullptr;
    GameObject* last_hit = nullptr;
};

// Counts the breaks and stays in place, so the object can still be examined after the shot.
class CountingBottle : public Component, public BottleTarget {
public:
    void break_by_shot() override { ++breaks; }
    int breaks = 0;
};

// Stands in for level five's soldier, which lives with its level.
class FifthSoldierStandIn : public Component, public FifthLevelSoldierShotTarget {
public:
    // Counts the call and leaves health alone, so a table can check the number of ragdoll calls
    // apart from the damage dealt.
    void on_enemy_shot(Vec3, Rigidbody*) override { ++ragdoll_calls; }
    float soldier_health() const override { return health; }
    void take_hit(float damage) override { health -= damage; }
    bool can_go_slow_motion() const override { return slow_motion; }
    // The latches here and below are one way: nothing in this class sets them again, so a case
    // that needs them up has to create its own soldier.
    void spend_slow_motion_chance() override { slow_motion = false; }
    bool can_increase_head_shot_number() const override { return head_latch; }
    void spend_head_shot_count() override { head_latch = false; }
    bool can_sm2() const override { return sm2; }
    void spend_sm2() override { sm2 = false; }
    int ragdoll_calls = 0;
    bool sm2 = true;
    // Three points are what a head hit costs in the level five table. At damage 1 the soldier ends
    // at 0 after one ragdoll call, at damage 3 it ends at 0 after two.
    float health = 3;
    bool slow_motion = true;
    bool head_latch = true;
};

constexpr const char* kHead = "/Hips/Spine/mixamorig:Head";
constexpr const char* kBody = "/Hips";

// Runs the resolver on hand-made hits: `load` builds the scene, `hit_on` fills in the hit and
// `shoot` joins the two with a fixed roll. No ray is cast, so what is struck depends on the test
// and not on the soldier's pose.
class ShotResolutionTest : public SoldierSceneTest {
protected:
    // One soldier "S" of `component` at the origin facing the gun, which stands `distance` metres
    // away along -z at head height, with a timer, a bullet template and a recording kill camera.
    void load(const std::string& component, float distance, const std::string& fields = "") {
        load_objects(soldier("S", Vec3(0), 180,
                             R"("Is_Static": true, "CanFollowPlayerIfRayNotSee": false)" +
                                 std::string(fields.empty() ? "" : ", ") + fields,
                             component == "ThirdLevelEnemy" ? "prefabs/soldier.json"
                                                            : "prefabs/soldier_first_level.json",
                             component),
                     Vec3(0, 1, -60), false);
        g = gun();
        ASSERT_NE(g, nullptr);
        GameObject* timer = scene().create_object("Timer");
        time_passed = timer->add_component<TimePassed>();
        g->PassedTimeManager = timer;
        g->bulletPrefab = scene().create_object("BulletTemplate");
        cam = scene().create_object("KillCam")->add_component<RecordingKillCamera>();
        g->bulletTimeController = cam;
        // The limits divide the distances in the tables: 4 m is too near, 10 m lets the roll
        // decide, and 45 m lies past the forced limit. With the chance at 0 and the usual roll of
        // 50, the roll never starts the kill camera unless a test changes one of them.
        g->minDistanceToPlayAnimation = 5;
        g->maxDistanceToForcePlayAnimation = 40;
        g->SlowMotionChanceNumber = 0;
        g->BulletDamage = 1;
        // These flags choose the level's rules in the resolver. The level five tests use this same
        // scene and clear the level three flag afterwards.
        g->Level_ThirdLevel = component == "ThirdLevelEnemy";
        g->Level_FirstLevelNew = component == "ThirdLevelEnemyFirstLevelNew";
        GameObject* head = part(kHead);
        // The distance is laid out from the head's own height. Hits on the hips are at another
        // height, so the tables keep well away from the limits 5 and 40 instead of testing them
        // exactly.
        g->game_object().set_position(head->position() - Vec3(0, 0, distance));
    }
    GameObject* part(const char* path) const { return find_object(std::string("S") + path); }
    ViewConeSoldier* s() const { return soldier_at<ViewConeSoldier>("S"); }
    // Builds the hit a ray would have returned. The tag is really written to the object and stays
    // there after the shot, so a later hit on the same part has to name its tag again. The normal
    // points back along -z, towards the gun.
    RaycastHit hit_on(GameObject* o, const std::string& tag) const {
        o->set_tag(tag);
        RaycastHit h;
        h.game_object = o;
        h.collider = o->get_component<Collider>();
        h.rigidbody = o->get_component<Rigidbody>();
        h.point = o->position();
        h.normal = Vec3(0, 0, -1);
        return h;
    }
    // The roll `d` is injected to make the chance repeatable. The kill camera is taken when the
    // roll is not above the gun's chance: roll 0 passes chance 0, roll 1 does not, and roll 99
    // passes chance 99.
    void shoot(const char* path, const std::string& tag, int d = 50) {
        resolve_shot_hit(*g, hit_on(part(path), tag), [d] { return d; });
    }
    // Gives an empty string when there is no "Marker" object. A marker that does exist must carry
    // an Animator, because the component is used without a check.
    std::string marker_state() const {
        GameObject* m = find_object("Marker");
        return m ? m->get_component<Animator>()->current_state_name() : "";
    }
    FPSCharacterController* g = nullptr;
    TimePassed* time_passed = nullptr;
    RecordingKillCamera* cam = nullptr;
};

// Pins the order of the damage steps. A body hit costs the gun's damage, while a head hit costs
// three points at damage 1 and at damage 3 alike. With health 3 and damage 1 the head hit ends at
// 0 with only one ragdoll call, so the kill test must run before the extra head damage. With
// damage 3 that test already finds 0, and the head branch then adds a second call.
TEST_F(ShotResolutionTest, LevelThreeBodyAndHeadHitsDealDamageAndFellTheSoldierByTheRule) {
    struct Case {
        float health;
        float damage;
        bool head;
        bool general;
        float health_after;
        int ragdoll_calls;  // 0: animator still on; 1 or 2 told apart by the push
    };
    const Case cases[] = {
        {3, 1, false, false, 2, 0}, {1, 1, false, false, 0, 1},
        {3, 1, true, false, 0, 1},  // only the head branch
        {3, 3, true, false, 0, 2},  // the kill test and the head branch
        {1, 1, false, true, 0, 0},  // the general is never felled by a body hit
        {1, 1, true, true, -2, 1},  // but a head hit fells it
    };
    // Holds the push measured in the first case with one ragdoll call, and later cases are
    // compared with it. A one-call row must therefore come before the two-call row in the table.
    float single_push = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "health " << c.health << " damage " << c.damage << " head "
                                        << c.head << " general " << c.general);
        // Every case needs a fresh soldier, since a hit spends its latches and may leave it a
        // ragdoll.
        reset();
        load("ThirdLevelEnemy", 10, c.general ? R"("IsEnemyGeneral": true)" : "");
        s()->EnemyHealth = c.health;
        g->BulletDamage = c.damage;
        // The struck part is a free body of its own, so each ragdoll call adds one clean push.
        GameObject* struck = scene().create_object("Struck", part(c.head ? kHead : kBody));
        auto* body = struck->add_component<Rigidbody>();
        // Without gravity the speed after the step comes from the pushes alone.
        body->set_use_gravity(false);
        resolve_shot_hit(*g, hit_on(struck, c.head ? "Head" : "Body"), [] { return 50; });
        EXPECT_FLOAT_EQ(s()->EnemyHealth, c.health_after);
        EXPECT_TRUE(s()->EnemyGotHit);
        EXPECT_FALSE(s()->CanGoSlowMotion);
        // At 10 m, with chance 0 and roll 50, neither distance nor luck starts the kill camera, so
        // the damage is dealt at once.
        EXPECT_EQ(cam->starts, 0);
        EXPECT_EQ(s()->Anim->enabled(), c.ragdoll_calls == 0);
        // The push becomes velocity only when physics runs, so the speed is read after a frame.
        step();
        const float push = glm::length(body->velocity());
        if (c.ragdoll_calls == 0) {
            EXPECT_LT(push, 0.01f);
        }
        if (c.ragdoll_calls == 1) {
            if (single_push == 0) single_push = push;
            EXPECT_NEAR(push, single_push, 0.05f * single_push);
        }
        // The tolerance is a tenth of a single push, so one or three calls could not pass for two.
        if (c.ragdoll_calls == 2) {
            EXPECT_NEAR(push, 2 * single_push, 0.1f * single_push) << "pushed twice";
        }
    }
    // Guards the comparisons above: if no shot pushed at all, zero would equal zero in each of
    // them and the table would prove nothing.
    EXPECT_GT(single_push, 0);
}

// Covers the three ways to a decision: too near never starts the camera, the middle range asks the
// roll and the first-hit latch, and beyond 40 m it is forced even with the latch down. The forced
// case does not apply to a general, or to a level one soldier that has already seen the player.
// Those rows use chance 99 and roll 0, so a winning roll is shown not to help at 45 m either.
TEST_F(ShotResolutionTest, TheKillCameraIsDecidedByDistanceChanceAndTheSoldiersLatches) {
    struct Case {
        const char* component;
        float distance;
        int chance;
        int d;
        const char* fields;
        bool earlier_hit;  // CanGoSlowMotion already cleared
        bool kill_camera;
    };
    const Case cases[] = {
        {"ThirdLevelEnemy", 10, 0, 0, "", false, true},
        {"ThirdLevelEnemy", 10, 0, 1, "", false, false},
        {"ThirdLevelEnemy", 10, 99, 99, "", false, true},
        {"ThirdLevelEnemy", 4, 99, 0, "", false, false},  // too near for the chance
        {"ThirdLevelEnemy", 10, 99, 0, "", true, false},  // chance only on the first hit
        {"ThirdLevelEnemy", 45, 0, 50, "", true, true},   // forced ignores the latch
        {"ThirdLevelEnemy", 45, 99, 0, R"("IsEnemyGeneral": true)", false, false},
        {"ThirdLevelEnemyFirstLevelNew", 10, 0, 0, "", false, true},
        {"ThirdLevelEnemyFirstLevelNew", 10, 0, 1, "", false, false},
        {"ThirdLevelEnemyFirstLevelNew", 45, 0, 50, "", true, true},
        {"ThirdLevelEnemyFirstLevelNew", 45, 99, 0, R"("Saw": true)", false, false},
        {"ThirdLevelEnemyFirstLevelNew", 45, 99, 0, R"("IsEnemyGeneral": true)", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.component << " at " << c.distance << " chance " << c.chance
                                        << " D " << c.d << " " << c.fields << " earlier " << c.earlier_hit);
        reset();
        load(c.component, c.distance, c.fields);
        g->SlowMotionChanceNumber = c.chance;
        // Set after loading, so that a single shot can stand for a later hit on a soldier that was
        // struck before.
        s()->CanGoSlowMotion = !c.earlier_hit;
        const float health = s()->EnemyHealth;
        shoot(kBody, "Body", c.d);
        EXPECT_EQ(cam->starts, c.kill_camera ? 1 : 0);
        // The latch ends up down in each row, whether the shot went to the kill camera or was
        // dealt at once.
        EXPECT_FALSE(s()->CanGoSlowMotion);
        if (c.kill_camera) {
            EXPECT_FLOAT_EQ(s()->EnemyHealth, health) << "the bullet deals the damage";
            EXPECT_TRUE(s()->Anim->enabled());
            EXPECT_EQ(cam->last_hit, part(kBody));
            ASSERT_NE(cam->last_bullet, nullptr);
            // The camera must receive a copy and not the template, which has to remain for later
            // shots.
            EXPECT_EQ(cam->last_bullet->name(), "BulletTemplate(Clone)");
            // Compared with the gun's own field, because the way the force follows from the
            // distance has its own test below.
            EXPECT_EQ(cam->last_force, g->shootingForce);
        } else {
            EXPECT_LT(s()->EnemyHealth, health);
        }
    }
}

// At 45 m both shots would be forced to the kill camera. With none set they must not be lost:
// health goes 10, 9, 8, and the warning is logged for the first shot only.
TEST_F(ShotResolutionTest, WithoutAKillCameraAHandedShotIsDealtAtOnceWithAWarning) {
    load("ThirdLevelEnemy", 45);
    g->bulletTimeController = nullptr;
    s()->EnemyHealth = 10;
    shoot(kBody, "Body");
    shoot(kBody, "Body");
    EXPECT_FLOAT_EQ(s()->EnemyHealth, 8);
    EXPECT_EQ(log().count("the shot is dealt at once"), 1);
}

// Halves round to the even number: 42.25 has the root 6.5 and gives 6, while 56.25 has 7.5 and
// gives 8. The clamp comes on top, so 1 is raised to 5 and 10000, whose root is 100, is cut to 15.
// The pair 210.25 and 211 (roots 14.5 and about 14.53) shows that only an exact half goes down to
// 14.
TEST_F(ShotResolutionTest, TheKillCameraBulletForceIsTheRoundedRootBetweenFiveAndFifteen) {
    const std::pair<float, float> cases[] = {{100, 10}, {42.25f, 6},   {56.25f, 8}, {30.25f, 6}, {30, 5},
                                             {1, 5},    {210.25f, 14}, {211, 15},   {10000, 15}};
    for (auto [distance, force] : cases) EXPECT_EQ(kill_camera_shooting_force(distance), force) << distance;
}

// The first shot wins its roll and is counted, though the camera takes it and no health is lost.
// The other two find both latches spent and are dealt at once for three points each, so health
// goes from 100 to 94 while the count stays at 1.
TEST_F(ShotResolutionTest, EachSoldiersFirstHeadHitCountsOnceAlsoWhenItStartsTheKillCamera) {
    load("ThirdLevelEnemy", 10);
    s()->EnemyHealth = 100;
    g->SlowMotionChanceNumber = 99;
    shoot(kHead, "Head", 0);
    EXPECT_EQ(cam->starts, 1);
    EXPECT_EQ(time_passed->HeadShotsNumber, 1);
    shoot(kHead, "Head", 0);
    shoot(kHead, "Head", 0);
    EXPECT_EQ(cam->starts, 1);
    EXPECT_EQ(time_passed->HeadShotsNumber, 1);
    EXPECT_FLOAT_EQ(s()->EnemyHealth, 94);
}

TEST_F(ShotResolutionTest, ALevelOneHitDealsThreeTellsTheAllyThePartAndShowsTheMarker) {
    load("ThirdLevelEnemyFirstLevelNew", 10);
    GameObject* marker = scene().create_object("Marker");
    marker->set_tag("HitRawImage");
    marker->add_component<Animator>()->set_controller(
        AssetDatabase::instance().load<AnimatorController>("animation/hit_marker.controller.json"));
    GameObject* ally = scene().create_object("Ally");
    auto* nav = ally->add_component<FirstLevelNewFriendNav>();
    g->FirstLevelNewFriend = ally;
    s()->EnemyHealth = 10;
    // A level one hit ignores the gun's damage: 1 and 5 both cost three points, so health goes 10,
    // 7, 4.
    for (float damage : {1.0f, 5.0f}) {
        g->BulletDamage = damage;
        shoot(kBody, "Body");
    }
    EXPECT_FLOAT_EQ(s()->EnemyHealth, 4);
    EXPECT_EQ(nav->BulletHitPointName, "Hips");
    shoot(kHead, "Head");
    EXPECT_EQ(nav->BulletHitPointName, "mixamorig:Head");
    EXPECT_EQ(time_passed->HeadShotsNumber, 1);
    EXPECT_EQ(marker_state(), "ThirdLevelHitRawImageAnimation 0");
    // The marker was found by its tag, and the gun now keeps the reference. Other tests use this
    // field to tell whether the marker was used at all.
    EXPECT_EQ(g->HitRawImage.get(), marker);
}

// The missing ally affects only the message to it. Both hits still cost three points, from 9 to 3,
// and the second adds no warning.
TEST_F(ShotResolutionTest, WithoutTheAllyALevelOneHitWarnsOnceAndStillCounts) {
    load("ThirdLevelEnemyFirstLevelNew", 10);
    s()->EnemyHealth = 9;
    shoot(kBody, "Body");
    shoot(kBody, "Body");
    EXPECT_FLOAT_EQ(s()->EnemyHealth, 3);
    EXPECT_EQ(log().count("FirstLevelNewFriend is not set"), 1);
}

TEST_F(ShotResolutionTest, TheHostageLosesOneHitAndFallsWithoutAHitMarker) {
    load("ThirdLevelEnemyFirstLevelNew", 10);
    GameObject* marker = scene().create_object("Marker");
    marker->set_tag("HitRawImage");
    marker->add_component<Animator>()->set_controller(
        AssetDatabase::instance().load<AnimatorController>("animation/hit_marker.controller.json"));
    GameObject* hostage_obj = scene().create_object("Hostage");
    // The hit lands on a child, so the resolver has to find the hostage component further up the
    // hierarchy.
    GameObject* arm = scene().create_object("Arm", hostage_obj);
    arm->add_component<Rigidbody>();
    auto* anim = hostage_obj->add_component<Animator>();
    auto* hostage = hostage_obj->add_component<FirstLevelNewHostage>();
    hostage->Anim = anim;
    hostage->Health = 2;
    resolve_shot_hit(*g, hit_on(arm, "Body"), [] { return 50; });
    EXPECT_EQ(hostage->Health, 1);
    // The hostage falls on the first hit although one point is left, so the fall does not wait for
    // health to reach zero.
    EXPECT_FALSE(anim->enabled());
    EXPECT_NE(marker_state(), "ThirdLevelHitRawImageAnimation 0");
    EXPECT_EQ(g->HitRawImage.get(), nullptr);
    // The ally is left unset on purpose: any attempt to tell it of this hit would have logged the
    // warning.
    EXPECT_EQ(log().count("FirstLevelNewFriend"), 0) << "the ally is only told of soldier hits";
}

TEST_F(ShotResolutionTest, LevelFivesCaptiveFriendLosesOneHitWithBloodAndNoHitMarker) {
    load("ThirdLevelEnemy", 10);
    GameObject* marker = scene().create_object("Marker");
    marker->set_tag("HitRawImage");
    // Swapping the flags leaves the level three soldier in the scene as a control, and its
    // untouched health at the end shows that only one level's rules ran.
    g->Level_ThirdLevel = false;
    g->Level_FifthLevelPart2 = true;
    g->Blood = scene().create_object("BloodFx");
    GameObject* friend_obj = scene().create_object("Friend");
    auto* captive = friend_obj->add_component<FifthLevelGeroganFriend>();
    captive->FriendHealth = 3;
    GameObject* leg = scene().create_object("Leg", friend_obj);
    resolve_shot_hit(*g, hit_on(leg, "Body"));
    EXPECT_EQ(captive->FriendHealth, 2);
    EXPECT_EQ(g->HitRawImage.get(), nullptr);
    int blood = 0;
    // The comparison adds 1 for each copy. The template is named "BloodFx" without the suffix and
    // is not counted.
    for (GameObject* o : scene().objects()) blood += o->name() == "BloodFx(Clone)";
    EXPECT_EQ(blood, 1);
    EXPECT_FLOAT_EQ(s()->EnemyHealth, 3) << "the level-three block is off";
}

TEST_F(ShotResolutionTest, LevelFivesCommanderLosesOneHitPerShotAndFallsWithBloodAndTheHitMarker) {
    load("ThirdLevelEnemy", 10);
    GameObject* marker = scene().create_object("Marker");
    marker->set_tag("HitRawImage");
    g->Level_ThirdLevel = false;
    g->Level_FifthLevelPart2 = true;
    g->BulletDamage = 5;
    g->Blood = scene().create_object("BloodFx");
    GameObject* commander_obj = scene().create_object("Commander");
    GameObject* chest = scene().create_object("Chest", commander_obj);
    // Made kinematic first, so that finding it free after the shot proves the resolver released
    // the body.
    chest->add_component<Rigidbody>()->set_is_kinematic(true);
    auto* commander = commander_obj->add_component<FifthLevelGeroganEnemy>();
    commander->EnemyHealth = 2;
    resolve_shot_hit(*g, hit_on(chest, "Body"));
    EXPECT_FLOAT_EQ(commander->EnemyHealth, 1) << "one hit point, whatever the gun's damage";
    EXPECT_FALSE(chest->get_component<Rigidbody>()->is_kinematic()) << "the body falls";
    EXPECT_EQ(g->HitRawImage.get(), marker);
    // The head gets no extra damage here: health goes 2, 1, 0 over a body hit and a head hit, with
    // the gun's damage set to 5.
    resolve_shot_hit(*g, hit_on(chest, "Head"));
    EXPECT_FLOAT_EQ(commander->EnemyHealth, 0);
    int blood = 0;
    for (GameObject* o : scene().objects()) blood += o->name() == "BloodFx(Clone)";
    EXPECT_EQ(blood, 2);
}

// Differs from the other levels in having no forced distance: 50 m with roll 50 is simply dealt. A
// head shot that goes to the kill camera is counted although its damage is left to the bullet.
TEST_F(ShotResolutionTest, LevelFiveGoesToTheKillCameraOnlyByChanceOnTheFirstHit) {
    struct Case {
        float distance;
        int d;
        bool head;
        float damage;
        int starts;
        float health_after;
        int ragdoll_calls;
        int head_shots;
    };
    const Case cases[] = {
        {50, 50, false, 1, 0, 2, 0, 0},  // far, yet no forced case in level five
        {10, 0, false, 1, 1, 3, 0, 0},   // chance 0 still takes D = 0
        {10, 0, true, 1, 1, 3, 0, 1},    // counted before the kill camera
        {4, 0, false, 1, 0, 2, 0, 0},    // too near
        {10, 50, true, 1, 0, 0, 1, 1},  {10, 50, true, 3, 0, 0, 2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "distance " << c.distance << " D " << c.d << " head " << c.head
                                        << " damage " << c.damage);
        reset();
        load("ThirdLevelEnemy", c.distance);
        g->Level_ThirdLevel = false;
        g->Level_FifthLevel = true;
        g->BulletDamage = c.damage;
        GameObject* five = scene().create_object("Five");
        auto* soldier = five->add_component<FifthSoldierStandIn>();
        GameObject* struck = scene().create_object("Part", five);
        // Placed at the loaded soldier's head because `load` measured the gun's distance from
        // there. Left at the origin it would no longer match the distance in the row.
        struck->set_position(part(kHead)->position());
        resolve_shot_hit(*g, hit_on(struck, c.head ? "Head" : "Body"), [&c] { return c.d; });
        EXPECT_EQ(cam->starts, c.starts);
        EXPECT_FLOAT_EQ(soldier->health, c.health_after);
        EXPECT_EQ(soldier->ragdoll_calls, c.ragdoll_calls);
        EXPECT_EQ(time_passed->HeadShotsNumber, c.head_shots);
        EXPECT_FALSE(soldier->slow_motion);
        EXPECT_EQ(soldier->head_latch, c.head_shots == 0) << "a counted head shot spends the latch";
        // The latch is down: a second chance shot is dealt at once.
        resolve_shot_hit(*g, hit_on(struck, "Body"), [] { return 0; });
        EXPECT_EQ(cam->starts, c.starts);
    }
}

// Surface hits need only a gun and effect templates. The controller is disabled because the tests
// hand the gun to the resolver themselves.
class ShotSurfaceTest : public EngineTest {
protected:
    void SetUp() override {
        GameObject* gun_obj = scene().create_object("Gun");
        gun = gun_obj->add_component<FPSCharacterController>();
        gun->set_enabled(false);
        gun->GlassParticle = scene().create_object("GlassFx");
        gun->GroundImpact = scene().create_object("GroundFx");
        gun->Level_ThirdLevel = true;
    }
    // Casts from a fixed eye at (0, 1, 0), so `to` must be another point or there is no direction
    // to normalize. A miss gives a default hit, which then fails the caller's comparison.
    RaycastHit ray_at(Vec3 to) const {
        auto h = Physics::raycast(Vec3(0, 1, 0), glm::normalize(to - Vec3(0, 1, 0)));
        return h ? *h : RaycastHit{};
    }
    // Counts spawned copies by their name suffix, which leaves out the template itself.
    int copies(const std::string& name) {
        int n = 0;
        for (GameObject* o : scene().objects()) n += o->name() == name + "(Clone)";
        return n;
    }
    FPSCharacterController* gun = nullptr;
};

TEST_F(ShotSurfaceTest, AGlassPaneGoesOffPlaysItsSoundOnceAndTheNextShotPassesWhereItWas) {
    GameObject* window = scene().create_object("Window");
    // The sound belongs to the parent and not to the pane, because the pane is switched off by the
    // same shot that has to be heard.
    window->add_component<AudioSource>()->set_clip(
        AssetDatabase::instance().load<AudioClip>("audio/rifle_shot.clip.json"));
    GameObject* pane = scene().create_object("Pane", window);
    pane->set_position(Vec3(0, 1, 5));
    pane->add_component<BoxCollider>()->set_size(Vec3(2, 2, 0.1f));
    pane->set_tag("Glass");
    GameObject* wall = scene().create_object("Wall");
    wall->set_position(Vec3(0, 1, 10));
    wall->add_component<BoxCollider>()->set_size(Vec3(4, 4, 0.2f));
    step();

    RaycastHit first = ray_at(Vec3(0, 1, 5));
    ASSERT_EQ(first.game_object, pane);
    resolve_shot_hit(*gun, first);
    EXPECT_FALSE(pane->active_self());
    EXPECT_TRUE(window->get_component<AudioSource>()->is_playing());
    EXPECT_EQ(copies("GlassFx"), 1);
    // Lets the switched-off pane leave the ray's path, so that the second ray along the same line
    // reaches the wall at 10 m.
    step();
    RaycastHit second = ray_at(Vec3(0, 1, 5));
    EXPECT_EQ(second.game_object, wall);
    resolve_shot_hit(*gun, second);  // "Untagged": ground impact only
    EXPECT_EQ(copies("GlassFx"), 1);
    EXPECT_EQ(copies("GroundFx"), 1);
    // Just past the two seconds, so the effect of the second shot is due for removal.
    advance(2.1);
    EXPECT_EQ(copies("GroundFx"), 0) << "effects are removed after 2 seconds";
}

TEST_F(ShotSurfaceTest, BottlesBreakEmptyTagsDoNothingAndABottleWithoutItsPropWarnsOnce) {
    GameObject* bottle = scene().create_object("Bottle");
    bottle->set_tag("Bottle");
    auto* prop = bottle->add_component<CountingBottle>();
    GameObject* bare = scene().create_object("BareBottle");
    bare->set_tag("Bottle");
    GameObject* blank = scene().create_object("Blank");
    blank->set_tag("");
    // Only the struck object is filled in: the branches used here work from the tag and need
    // neither collider nor hit point.
    RaycastHit h;
    h.game_object = bottle;
    resolve_shot_hit(*gun, h);
    EXPECT_EQ(prop->breaks, 1);
    h.game_object = blank;
    resolve_shot_hit(*gun, h);
    EXPECT_EQ(copies("GroundFx"), 0);
    h.game_object = bare;
    resolve_shot_hit(*gun, h);
    resolve_shot_hit(*gun, h);
    EXPECT_EQ(log().count("carries no bottle"), 1);
}

}  // namespace
}  // namespace fps::test

namespace fps::test {
namespace {

// Keeps only a running health, so the damage of each shot can be read from the difference.
class StandInDrone : public Component, public DroneHitTarget {
public:
    void take_hit(float damage) override { health -= damage; }
    float health = 10;
};

// The tagged rotor is a child and the health sits on its parent, so the drone must be looked up
// from the struck part. Damage does not depend on the effect: 10 goes to 8 without a metal
// template and to 6 with one, and only the second shot leaves a copy.
TEST_F(ShotSurfaceTest, ADroneLosesTheGunsDamageWithOrWithoutTheMetalImpact) {
    GameObject* body = scene().create_object("Drone");
    auto* drone = body->add_component<StandInDrone>();
    GameObject* part = scene().create_object("Rotor", body);
    part->set_tag("Drone");
    gun->BulletDamage = 2;
    RaycastHit h;
    h.game_object = part;
    resolve_shot_hit(*gun, h);
    EXPECT_EQ(drone->health, 8) << "no metal template: still hurt";
    gun->MetalParticle = scene().create_object("MetalFx");
    resolve_shot_hit(*gun, h);
    EXPECT_EQ(drone->health, 6);
    EXPECT_EQ(copies("MetalFx"), 1);
}

}  // namespace
}  // namespace fps::test
