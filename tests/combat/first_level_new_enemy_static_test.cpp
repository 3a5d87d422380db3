// The static first-level soldier and the child-tag components: random tags, the two-point walk,
// the alert that sight behind an obstacle takes back, the one-hit death.

#include "combat/soldier_scene.h"

#include "combat/first_level_new_enemy_static.h"
#include "combat/third_level_enemy.h"
#include "platform/animation/animator.h"
#include "platform/navigation/navigation.h"
#include "platform/render/camera_rigs.h"

#include <fmt/format.h>

namespace fps::test {
namespace {

// The helpers return pieces of JSON text that the tests join into one object list. T1, T2 and
// CoverSpot are referred to by name, so a scene with static soldiers also needs the text from
// points().
class StaticSoldierTest : public SoldierSceneTest {
protected:
    static std::string static_soldier(const std::string& name, Vec3 pos, float yaw,
                                      const std::string& fields = "") {
        // The separating comma is added only when there are extra fields, since a trailing comma
        // would make the JSON invalid.
        return soldier(name, pos, yaw,
                       R"("T1": "T1", "T2": "T2", "Cover": "CoverSpot")" +
                           std::string(fields.empty() ? "" : ", ") + fields,
                       "prefabs/soldier_first_level_static.json", "FirstLevelNewEnemyStatic");
    }
    // T1 at the origin and T2 6 m east, or both far off for a soldier that is to stand guard.
    static std::string points(bool far = false) {
        // Doubled braces are literal braces to fmt. The text begins with a comma, so it has to
        // follow at least one object in the list.
        return fmt::format(R"(, {{ "name": "T1", "transform": {{ "position": [{}, 0, 0] }} }},
                   {{ "name": "T2", "transform": {{ "position": [{}, 0, 0] }} }},
                   {{ "name": "CoverSpot", "transform": {{ "position": [0, 0, -5] }} }})",
                           far ? -30 : 0, far ? -36 : 6);
    }
    FirstLevelNewEnemyStatic* at(const std::string& name) const {
        return soldier_at<FirstLevelNewEnemyStatic>(name);
    }
};

TEST_F(StaticSoldierTest, EachSoldierTakesOneOfItsTwoTagsAndGivesItToItsDirectChildren) {
    std::string objects;
    // The soldiers stand in a row from x = -40 to x = 38, two metres apart.
    for (int i = 0; i < 40; ++i)
        objects += (i ? ", " : "") +
                   static_soldier(fmt::format("S{}", i), Vec3(i * 2 - 40, 0, 30), 0, R"("is_Static": true)");
    load_objects(objects + points(), Vec3(0, 1, -30), false);
    int first = 0;
    for (int i = 0; i < 40; ++i) {
        GameObject* s = find_object(fmt::format("S{}", i));
        ASSERT_TRUE(s->compare_tag("ThirdLevelEnemySM") || s->compare_tag("ThirdLevelEnemySM2")) << s->tag();
        first += s->compare_tag("ThirdLevelEnemySM");
        for (GameObject* child : s->children()) EXPECT_EQ(child->tag(), s->tag()) << child->path();
    }
    // If both tags are equally likely, about 20 of the 40 soldiers get the first one. The bounds
    // accept 9 to 31, so a fair choice falls outside them less than once in a thousand runs, while
    // a fixed tag fails.
    EXPECT_GT(first, 8);
    EXPECT_LT(first, 32);
}

TEST_F(StaticSoldierTest, ASoldierAtT1WalksToT2AndBackWithoutPausing) {
    load_objects(static_soldier("Walker", Vec3(0), 90) + points(), Vec3(0, 1, -30), false);
    auto* s = at("Walker");
    // The soldier starts on T1, so its first destination is already the other point.
    ASSERT_TRUE(run_until([&] { return s->Enemy->destination() == Vec3(6, 0, 0); }, 2));
    EXPECT_TRUE(s->Anim->get_bool("Walk"));
    ASSERT_TRUE(run_until([&] { return s->Enemy->destination() == Vec3(0, 0, 0); }, 10));
    // Turning 2 m before T2 at x = 6 means x = 4; the limit of 3.5 leaves half a metre of slack.
    // The turn at T1 mirrors it, with 2 m plus the same slack giving 2.5.
    EXPECT_GT(s->game_object().position().x, 3.5f) << "turned back within 2 m of T2";
    ASSERT_TRUE(run_until([&] { return s->Enemy->destination() == Vec3(6, 0, 0); }, 10));
    EXPECT_LT(s->game_object().position().x, 2.5f);
}

TEST_F(StaticSoldierTest, AnAlertSoldierStopsFiringWhenItSeesThePlayerInItsConeBehindAnObstacle) {
    load_objects(static_soldier("Guard", Vec3(0), 0, R"("is_Static": true)") + points(true) + ", " +
                     wall("Wall", {5, 1.5f, 5}, {4, 3, 0.5f}),
                 Vec3(0, 1, 10));
    auto* s = at("Guard");
    // Both flags are awaited together: the soldier has seen the player, and EnemyCanShoot is down
    // because a shot has just gone off.
    ASSERT_TRUE(run_until([&] { return s->Saw && !s->EnemyCanShoot; }, 1)) << "spotted and fired";
    EXPECT_TRUE(s->Anim->get_bool("Shoot"));
    // The wall spans x from 3 to 7 at z = 5. The line from the guard at the origin to (10, 10)
    // crosses z = 5 at x = 5, so it is blocked, while the earlier line to (0, 10) passed the wall
    // at x = 0.
    target()->set_position(Vec3(10, 1, 10));  // in the cone, behind the wall
    advance(0.3);
    EXPECT_FALSE(s->Saw);
    // The level is read after the alert has ended, so shots fired earlier are already in it. It
    // may fade from here; only a rise would mean a new hit.
    const float alpha = blood_alpha();
    advance(1.5);
    EXPECT_EQ(blood_alpha() > alpha, false) << "no further shots";
    EXPECT_FALSE(s->CanFollow) << "no patrol either";
}

TEST_F(StaticSoldierTest, OneSlowMotionHitKillsAndTheBodyIsRemovedAfterTwoMinutes) {
    load_objects(static_soldier("Guard", Vec3(0), 0, R"("is_Static": true)") + points(true), Vec3(0, 1, 10));
    auto* s = at("Guard");
    ASSERT_TRUE(run_until([&] { return s->Saw; }, 1));
    // The hit is played by taking a single point of health, and the soldier notices the loss in
    // its next frame.
    s->EnemyHealth -= 1;
    step();
    EXPECT_FALSE(s->enabled());
    EXPECT_EQ(s->game_object().layer(), FirstLevelNewEnemyStatic::kDeadLayer);
    EXPECT_EQ(s->EnemyChild->layer(), FirstLevelNewEnemyStatic::kDeadLayer);
    EXPECT_FALSE(s->Anim->enabled());
    EXPECT_FALSE(s->CanIncreaseHeadShotNumber);
    // Bullets are counted after every frame, as one that appeared and vanished in between would be
    // missed by a single check at the end.
    for (int i = 0; i < 60; ++i) {
        step();
        ASSERT_EQ(bullets(), 0) << "no shot after death";
    }
    // The frames stepped since the death count towards the two minutes, so the body is still there
    // after these 118 seconds and gone after two more.
    advance(118);
    EXPECT_NE(find_object("Guard"), nullptr);
    advance(2);
    EXPECT_EQ(find_object("Guard"), nullptr);
}

// This test takes the base helper's default soldier, not the static one.
TEST_F(StaticSoldierTest, BodyPartsCopyTheSoldiersTagDownAtTheirOwnDelays) {
    load_objects(
        soldier("Guard", Vec3(0), 0, R"("Is_Static": true, "ThirdLevelSceneManagerObj": "Director")"),
        Vec3(0, 1, -30), false);
    GameObject* hips = find_object("Guard/Hips");
    GameObject* spine = find_object("Guard/Hips/Spine");
    GameObject* head = find_object("Guard/Hips/Spine/mixamorig:Head");
    ASSERT_TRUE(hips && spine && head);
    // The checks bracket each delay: the hips change between 0.9 and 1.1 s, the spine between 1.1
    // and 1.6 s and the head between 1.6 and 2.1 s. A part reads Untagged until its own moment,
    // even when the one above it has changed.
    advance(0.9);
    EXPECT_EQ(hips->tag(), "Untagged");
    advance(0.2);
    EXPECT_EQ(hips->tag(), "ThirdLevelEnemy");
    EXPECT_EQ(spine->tag(), "Untagged");
    advance(0.5);
    EXPECT_EQ(spine->tag(), "ThirdLevelEnemy");
    EXPECT_EQ(head->tag(), "Untagged");
    advance(0.5);
    EXPECT_EQ(head->tag(), "ThirdLevelEnemy");
}

TEST_F(StaticSoldierTest, ASoldierHoldingTheHostageInItsAimTurnsItToThePlayerAtItsFirstShootPose) {
    load_objects(static_soldier("Guard", Vec3(0), 0,
                                R"("is_Static": true, "Can_AimOnGerogan": true, "Gerogan": "Hostage")") +
                     points(true) + R"(, { "name": "Hostage", "transform": { "position": [1, 0, 1] } })",
                 Vec3(0, 1, -30), false);
    auto* s = at("Guard");
    auto* aim = s->get_component<AimIK>();
    // The player is still far behind the guard, so the aim has time to settle on the hostage
    // first.
    advance(0.5);
    EXPECT_EQ(aim->target.get(), find_object("Hostage"));
    EXPECT_TRUE(s->Anim->get_bool("Aim"));
    target()->set_position(Vec3(0, 1, 10));
    ASSERT_TRUE(run_until([&] { return s->Saw; }, 1));
    // Seeing the player does not move the aim by itself; the shoot pose does, which needs this
    // further frame.
    step();
    EXPECT_EQ(aim->target.get(), target());
}

}  // namespace
}  // namespace fps::test
