// The view-cone soldier through real perception, navigation and physics: what it sees, hears and
// doubts, how it walks its route, fires, chases, freezes and dies.

#include "combat/soldier_scene.h"

#include "combat/third_level_enemy.h"
#include "levels/one_three/third_level_scene_manager.h"
#include "platform/animation/animator.h"
#include "platform/audio/audio.h"
#include "platform/navigation/navigation.h"
#include "platform/physics/physics.h"
#include "platform/render/render_state.h"
#include "progress/end_lose_menu.h"
#include "progress/target_indicator.h"
#include "progress/ui_controller.h"

#include <fmt/format.h>

namespace fps::test {
namespace {

// Adds a route recorder and a soldier that stands still, so that perception can be tested without
// the soldier walking out of position.
class ViewConeSoldierTest : public SoldierSceneTest {
protected:
    // Records the slot the soldier is heading for each time it logs an arrival.
    std::vector<int> arrivals(ViewConeSoldier& s, int count, std::vector<float>* distances = nullptr,
                              const std::vector<Vec3>* slots = nullptr) {
        // Watches the log for new "Stopped" lines and reads the slot in the same frame, before the
        // soldier can choose another. It gives up after 3600 frames, one simulated minute, and
        // returns what it has, so a soldier that gets stuck fails the comparison instead of
        // hanging the test. The count begins at zero, which means an earlier case's lines must be
        // cleared first.
        std::vector<int> out;
        int seen = 0;  // an arrival in the loading frame is read in the first frame here
        for (int frame = 0; frame < 60 * 60 && static_cast<int>(out.size()) < count; ++frame) {
            engine().frame(1.0 / 60.0);
            if (log().count("Stopped") == seen) continue;
            seen = log().count("Stopped");
            out.push_back(s.NextDestination);
            if (distances && slots)
                distances->push_back(glm::length(s.game_object().position() - (*slots)[s.NextDestination]));
        }
        return out;
    }

    ThirdLevelEnemy* guard() const { return soldier_at<ThirdLevelEnemy>("Guard"); }
    // A guard at the origin facing +z that neither walks nor chases.
    std::string standing_guard(const std::string& fields = "") const {
        // The extra fields come last in the list, after the settings that hold the soldier in
        // place.
        return soldier(
            "Guard", Vec3(0), 0,
            R"("Is_Static": true, "CanFollowPlayerIfRayNotSee": false, "ThirdLevelSceneManagerObj": "Director")" +
                std::string(fields.empty() ? "" : ", ") + fields);
    }
};

// The sight radius is 20 m, so 21 m is out for both eye and ear. The cone is open at its edge:
// with 180 degrees the limit is 90, a target at (10, 0, 0) lies exactly on it and is missed, and
// moving it to z = 0.3 brings the angle to about 88.3 and it is seen.
TEST_F(ViewConeSoldierTest, SightNeedsTheOpenConeAndAClearEyeRayWhileGunfireIsHeardAnywhereInRange) {
    struct Case {
        const char* name;
        float view_angle;
        Vec3 target;
        std::string walls;
        bool noise;
        bool spotted;
    };
    const Case cases[] = {
        {"ahead in range", 110, {0, 1, 10}, "", false, true},
        {"out of range", 110, {0, 1, 21}, "", false, false},
        {"exactly at half the opening angle", 180, {10, 0, 0}, "", false, false},
        {"just inside the edge", 180, {10, 0, 0.3f}, "", false, true},
        {"behind a wall", 110, {0, 1, 10}, wall("Wall", {0, 1.5f, 5}, {4, 3, 0.5f}), false, false},
        // The ray runs from the eye parallel to the line from the soldier's feet to the target and
        // only as far as that line: a low block near the target, under the eye, does not hide it.
        {"low block under the eye ray",
         110,
         {0, 0, 3},
         wall("Block", {0, 0.25f, 2.5f}, {2, 0.5f, 0.3f}),
         false,
         true},
        {"gunfire behind the soldier and a wall",
         110,
         {0, 1, -10},
         wall("Wall", {0, 1.5f, -5}, {4, 3, 0.5f}),
         true,
         true},
        {"gunfire out of range", 110, {0, 1, -21}, "", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        load_objects(standing_guard(fmt::format(R"("viewAngle": {})", c.view_angle)) +
                         (c.walls.empty() ? "" : ", " + c.walls),
                     c.target, false);
        if (c.noise) target()->get_component<AudioSource>()->play();
        advance(0.5);
        EXPECT_EQ(guard()->Saw, c.spotted);
        // Hearing raises the alert without listing a visible target, so a row spotted by noise
        // must still show an empty list.
        EXPECT_EQ(guard()->visibleTargets.size(), c.spotted && !c.noise ? 1u : 0u);
        reset();
    }
}

TEST_F(ViewConeSoldierTest, OnlyTheSoldiersOwnBodyIsLeftOutOfItsSightRays) {
    // With the body layer ("Enemy") among the obstacles a comrade standing between the soldier
    // and the player hides him; the soldier's own body in its eye ray never does.
    constexpr int kBodies = 1 | 1 << 10;
    struct Case {
        const char* name;
        int obstacles;
        bool comrade;
        bool spotted;
    };
    const Case cases[] = {
        {"a comrade between, bodies no obstacle", 1, true, true},
        {"a comrade between, bodies are obstacles", kBodies, true, false},
        {"only its own body in the way", kBodies, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string objects = standing_guard(fmt::format(R"("ObstacleMask": {})", c.obstacles));
        if (c.comrade)
            objects += ", " + soldier("Comrade", Vec3(0, 0, 5), 180,
                                      R"("Is_Static": true, "CanFollowPlayerIfRayNotSee": false,
                                         "ThirdLevelSceneManagerObj": "Director")");
        // The comrade faces the guard from 5 m, on the line to the target at 10 m, so the two
        // obstacle masks differ only in whether his body counts.
        load_objects(objects, Vec3(0, 1, 10), false);
        // The eye goes behind the soldier's back, so its ray to the player crosses its own body.
        GameObject& self = guard()->game_object();
        GameObject* eye = guard()->EnemyEye.get();
        ASSERT_NE(eye, nullptr);
        eye->set_position(Vec3(0, 1.1f, -0.6f));
        const Vec3 to_target = target()->position() - self.position();
        // Checks the setup before the result: the guard's own body really is the first thing on
        // the line, and the comrade is on it exactly when the row says so. Otherwise a wrongly
        // placed eye would let the test pass without exercising the exclusion.
        const auto hits =
            Physics::raycast_all(eye->position(), glm::normalize(to_target), glm::length(to_target), kBodies);
        ASSERT_FALSE(hits.empty());
        EXPECT_TRUE(hits.front().game_object == &self || hits.front().game_object->is_child_of(&self))
            << "its own body is met first";
        GameObject* comrade = find_object("Comrade");
        bool comrade_met = false;
        for (const RaycastHit& h : hits) comrade_met |= comrade && h.game_object == comrade;
        EXPECT_EQ(comrade_met, c.comrade);
        advance(0.5);
        EXPECT_EQ(guard()->Saw, c.spotted);
        EXPECT_EQ(guard()->visibleTargets.size(), c.spotted ? 1u : 0u);
        reset();
    }
}

// Follows one guard through the indicator's life. At 23 m the player is past the 20 m sight radius
// but within the 25 m warning range, so the marker appears. Coming closer turns it into an alert,
// going far off hides the marker, and returning to 23 m does not bring it back.
TEST_F(ViewConeSoldierTest, TheWarningIndicatorShowsJustBeyondSightAndHidesTwoMetresPastTheFirstContact) {
    load_objects(standing_guard(), Vec3(0, 1, 23), false);
    advance(0.5);
    auto* registry = find_object("World")->get_component<UIController>();
    ASSERT_EQ(registry->targetIndicators.size(), 1u);
    GameObject* indicator = &registry->targetIndicators[0]->game_object();
    EXPECT_FALSE(guard()->Saw) << "beyond viewRadius, inside 1.25 x viewRadius";
    EXPECT_TRUE(indicator->active_self());
    EXPECT_NEAR(guard()->DistanceForTargetIndicator, std::sqrt(23.0f * 23 + 1), 0.01)
        << "to the target's object";

    target()->set_position(Vec3(0, 1, 15));
    advance(0.5);
    EXPECT_TRUE(guard()->Saw);
    EXPECT_TRUE(indicator->active_self()) << "a shown indicator stays once the player is spotted";

    // The first contact was at about 23.02 m, so the marker should go beyond 25.02 m. This
    // position is about 25.52 m away.
    target()->set_position(Vec3(0, 1, 25.5f));
    advance(0.7);
    EXPECT_FALSE(indicator->active_self()) << "more than 2 m beyond the first contact";

    target()->set_position(Vec3(0, 1, 23));
    advance(0.5);
    EXPECT_FALSE(indicator->active_self()) << "a soldier that has spotted the player never shows it again";
    EXPECT_EQ(log().count("Alert"), 1) << "one line per change of outcome, not per pass";
}

// The marker is registered as soon as the soldier sees the player but stays hidden, because the
// warning stage was skipped.
TEST_F(ViewConeSoldierTest, ANearPlayerIsSpottedWithoutAWarningIndicator) {
    load_objects(standing_guard(), Vec3(0, 1, 15), false);
    advance(0.5);
    EXPECT_TRUE(guard()->Saw);
    auto* registry = find_object("World")->get_component<UIController>();
    ASSERT_EQ(registry->targetIndicators.size(), 1u) << "the marker registers on first sight";
    EXPECT_FALSE(registry->targetIndicators[0]->game_object().active_self());
}

TEST_F(ViewConeSoldierTest, TheRouteRunsUpToTheLastFilledSlotBeforeAGapAndBackToSlotZero) {
    struct Case {
        const char* name;
        int filled;
        std::vector<int> expected;
    };
    const Case cases[] = {
        {"slots 0 to 2", 3, {0, 1, 2, 0, 1}},
        {"all four", 4, {0, 1, 2, 3, 0}},
        {"only slot 0", 1, {0, 0, 0}},
    };
    // The walker starts on slot 0, so its first arrival is at slot 0, and each expected list
    // begins there.
    const Vec3 spots[] = {{0, 0, 0}, {0, 0, 4}, {4, 0, 4}, {4, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string points, route;
        // All four points exist in every case, but only the first `filled` ones are named in the
        // route and the rest are null. The gap comes from the route and not from a missing object.
        for (int i = 0; i < 4; ++i) {
            points += fmt::format(R"(, {{ "name": "P{}", "transform": {{ "position": [{}, 0, {}] }} }})", i,
                                  spots[i].x, spots[i].z);
            route += i ? ", " : "";
            route += i < c.filled ? fmt::format("\"P{}\"", i) : "null";
        }
        load_objects(
            soldier(
                "Walker", Vec3(0), 0,
                fmt::format(
                    R"("T": [{}], "WaitAtDestinationDuration": 0.2, "ThirdLevelSceneManagerObj": "Director")",
                    route)) +
                points,
            Vec3(0, 1, -30), false);
        auto* walker = soldier_at<ThirdLevelEnemy>("Walker");
        // After the last filled slot the index returns to 0, so three slots give 0, 1, 2, 0, 1. A
        // route of one slot reports the same arrival again and again.
        EXPECT_EQ(arrivals(*walker, static_cast<int>(c.expected.size())), c.expected);
        reset();
        // `arrivals` counts log lines from zero, so lines left from this case would be read as
        // arrivals in the next one.
        log().clear();
    }
}

// Slot 0 is 8 m from the start, so an arrival logged before the soldier had walked would show a
// distance near 8 and fail the 2.6 m bound.
TEST_F(ViewConeSoldierTest, TheFirstLegEndsNearSlotZeroNotWhereTheSoldierStands) {
    load_objects(
        soldier(
            "Walker", Vec3(0), 0,
            R"("T": ["P0", "P1", null, null], "WaitAtDestinationDuration": 0.2, "ThirdLevelSceneManagerObj": "Director")") +
            R"(, { "name": "P0", "transform": { "position": [0, 0, 8] } },
                          { "name": "P1", "transform": { "position": [6, 0, 8] } })",
        Vec3(0, 1, -30), false);
    auto* walker = soldier_at<ThirdLevelEnemy>("Walker");
    std::vector<float> distances;
    const std::vector<Vec3> slots = {{0, 0, 8}, {6, 0, 8}};
    EXPECT_EQ(arrivals(*walker, 2, &distances, &slots), (std::vector<int>{0, 1}));
    ASSERT_EQ(distances.size(), 2u);
    EXPECT_LE(distances[0], 2.6f) << "arrived at slot 0 (the distances refresh every 0.5 s)";
}

TEST_F(ViewConeSoldierTest, ADoubtBegunDuringAPauseLetsTheWalkResumeAndEndsInAlertAfterSevenSeconds) {
    load_objects(
        soldier(
            "Walker", Vec3(0), 0,
            R"("T": ["P0", "P1", null, null], "WaitAtDestinationDuration": 3, "ThirdLevelSceneManagerObj": "Director")") +
            R"(, { "name": "P0", "transform": { "position": [0, 0, 0] } },
                          { "name": "P1", "transform": { "position": [-8, 0, 0] } },
                          { "name": "AlertBody", "layer": "AlertedEnemy", "active": false, "transform": { "position": [0, 1, 6] },
                            "components": [ { "type": "BoxCollider" } ] })",
        Vec3(0, 1, -30), false);
    auto* walker = soldier_at<ThirdLevelEnemy>("Walker");
    advance(0.5);
    // Slot 0 lies under the soldier's feet, so it arrives at once and the 3 s pause is running
    // when the body is revealed.
    ASSERT_FALSE(walker->CanWalkEnemy) << "pausing at slot 0";
    GameObject* body = scene().find_by_path("AlertBody");
    ASSERT_NE(body, nullptr);
    // Kept inactive until now so that the doubt begins inside the pause. An active body would
    // already have been noticed while the scene was settling.
    body->set_active(true);
    ASSERT_TRUE(run_until([&] { return !walker->DoubtForOnce; }, 1));
    const double doubt_began = engine().time();
    EXPECT_TRUE(walker->Anim->get_bool("LookingAround"));
    ASSERT_TRUE(run_until([&] { return walker->CanWalkEnemy; }, 4));
    EXPECT_FALSE(walker->Saw) << "the pause ended and the walk resumes while doubting";
    ASSERT_TRUE(run_until([&] { return walker->Saw; }, 8));
    // The doubt keeps its own clock: it is measured from its start, although the pause ended and
    // the walk resumed in between.
    EXPECT_NEAR(engine().time() - doubt_began, 7.2, 0.05);
}

// A cleared `EnemyCanShoot` marks a shot just taken, so while it stays true no shot has left the
// gun. The freeze does not stop perception: the soldier is alert by the end of it, with the
// animator at speed 0.
TEST_F(ViewConeSoldierTest, TheKillCameraFreezeStopsShotsAndTheFirstShotAfterItComesInTheSecondStep) {
    load_objects(standing_guard(), Vec3(0, 1, 10));
    gun()->Is_SlowMotion = true;
    advance(2);
    ASSERT_TRUE(guard()->Saw);
    EXPECT_TRUE(guard()->EnemyCanShoot) << "no shot while frozen";
    EXPECT_FALSE(guard()->EnemyCanShootSM);
    EXPECT_EQ(guard()->Anim->speed(), 0);
    EXPECT_EQ(blood_alpha(), 0);

    gun()->Is_SlowMotion = false;
    // One frame now equals one physics step, so the delay before the first shot can be counted
    // exactly in steps.
    frame_dt = Time::fixed_delta_time();
    step();
    EXPECT_TRUE(guard()->EnemyCanShoot)
        << "the permission written at the end of this step is read in the next";
    step();
    EXPECT_FALSE(guard()->EnemyCanShoot) << "the first shot";
    // Gives the bullet a few steps to reach the target 10 m away and the overlay time to rise.
    step(3);
    EXPECT_GT(blood_alpha(), 0.15f) << "the bullet's ray met the target tagged \"Player\"";
}

TEST_F(ViewConeSoldierTest, ABlockedLineOfFireStartsAChaseLoggedOnceAndTheSoldiersOwnBodyNeverBlocksIt) {
    // Heard through a wall: the line of fire is blocked and the soldier runs to the player.
    load_objects(
        soldier(
            "Guard", Vec3(0), 0,
            R"("Is_Static": true, "CanFollowPlayerIfRayNotSee": true, "ThirdLevelSceneManagerObj": "Director")") +
            ", " + wall("Wall", {0, 1.5f, 5}, {6, 3, 0.5f}),
        Vec3(0, 1, 10), false);
    // The sound alerts the guard through the wall, since sight alone never would. It is stopped
    // afterwards, so the chase must come from the blocked line of fire.
    target()->get_component<AudioSource>()->play();
    ASSERT_TRUE(run_until([&] { return guard()->Saw; }, 1));
    target()->get_component<AudioSource>()->stop();
    ASSERT_TRUE(run_until([&] { return !guard()->RayCanSeePlayer; }, 3));
    EXPECT_EQ(guard()->CurrentSpeed, 4);
    EXPECT_TRUE(guard()->Anim->get_bool("Run"));
    EXPECT_EQ(guard()->Enemy->destination(), target()->position());
    advance(1.5);
    // The 1.5 s above span several checks, so a line per check would have been counted more than
    // once.
    EXPECT_EQ(log().count("NotRay"), 1) << "every 0.4 s the same outcome: logged once";
    reset();
    log().clear();

    // In plain view with a part of its own body in front of the eye.
    std::string shielded = soldier(
        "Guard", Vec3(0), 0,
        R"("Is_Static": true, "CanFollowPlayerIfRayNotSee": true, "ThirdLevelSceneManagerObj": "Director")");
    // Removes the object's closing brace so that a children list can be added. The appended text
    // supplies the brace again.
    shielded.pop_back();
    shielded +=
        R"(, "children": [ { "name": "Visor", "layer": "Enemy", "transform": { "position": [0, 1.75, 0.5] },
                     "components": [ { "type": "BoxCollider", "fields": { "size": [0.5, 0.5, 0.1] } } ] } ] })";
    load_objects(shielded, Vec3(0, 1, 10), false);
    advance(3.5);
    EXPECT_TRUE(guard()->Saw);
    EXPECT_TRUE(guard()->RayCanSeePlayer);
    // "NotRay" contains "Ray", so this zero is needed for the next count to speak of the clear
    // line alone.
    EXPECT_EQ(log().count("NotRay"), 0);
    EXPECT_EQ(log().count("Ray"), 1);
}

TEST_F(ViewConeSoldierTest, DeathCountsOnceDropsTheGunTurnsTheRagdollOnAndEndsAllShooting) {
    load_objects(standing_guard(), Vec3(0, 1, 10));
    // Dying only after the first shot makes the later checks meaningful: the soldier was able to
    // fire until then.
    ASSERT_TRUE(run_until([&] { return guard()->Saw && !guard()->EnemyCanShoot; }, 2)) << "alert and firing";
    ThirdLevelEnemy* s = guard();
    // Health is only set here. The soldier notices it in its own update, which is why a frame
    // follows before anything is checked.
    s->EnemyHealth = 0;
    step();
    EXPECT_FALSE(s->enabled());
    EXPECT_EQ(find_object("Director")->get_component<ThirdLevelSceneManager>()->DeadEnemiesNumber, 1);
    EXPECT_EQ(s->EnemyGun->parent(), nullptr);
    EXPECT_FALSE(s->EnemyGun->get_component<Rigidbody>()->is_kinematic());
    EXPECT_FALSE(s->get_component<CapsuleCollider>()->enabled());
    EXPECT_FALSE(s->Enemy->enabled());
    EXPECT_FALSE(s->Anim->enabled());
    EXPECT_FALSE(s->get_component<RadarMarker>()->active);
    EXPECT_FALSE(s->CanIncreaseHeadShotNumber);
    EXPECT_EQ(s->EnemyChild->layer(), ViewConeSoldier::kAlertLayer);
    // The list may hold empty references, which are skipped. Each body that is present must be
    // free, since one left kinematic would hold the ragdoll up.
    for (const Ref<Rigidbody>& rb : s->rigidbodies())
        if (rb) {
            EXPECT_FALSE(rb->is_kinematic()) << rb->game_object().path();
        }
    // Taken right after the death, as the starting values for the fall and for the blood, which
    // must not rise again.
    const float hips_y = s->EnemyChild->position().y;
    const float alpha = blood_alpha();
    // Checked after every step and not once at the end, because a bullet could be fired and gone
    // again in between.
    for (int i = 0; i < 120; ++i) {
        step();
        ASSERT_EQ(bullets(), 0) << "no shot after death";
    }
    EXPECT_GT(s->EnemyChild->position().y, 0) << "the loose body rests on the floor";
    EXPECT_LE(s->EnemyChild->position().y, hips_y + 0.01f);
    EXPECT_LE(blood_alpha(), alpha);
    // Together with the steps above this passes the sixty seconds after which the mesh is hidden
    // and the dropped gun removed. The object itself stays, and the kill is still counted once.
    advance(59);
    EXPECT_FALSE(s->game_object().get_component_in_children<SkinnedMeshRenderer>(true)->enabled());
    EXPECT_EQ(find_object("EnemyGun"), nullptr);
    EXPECT_NE(find_object("Guard"), nullptr) << "the ragdoll stays";
    EXPECT_EQ(find_object("Director")->get_component<ThirdLevelSceneManager>()->DeadEnemiesNumber, 1);
}

// The guard dies with its doubt already running. The 8 s that follow exceed the 7.2 s a doubt
// takes, so an alert that was still pending would have shown itself.
TEST_F(ViewConeSoldierTest, ADeadSoldiersPendingDoubtNeverAlertsIt) {
    load_objects(
        standing_guard() +
            R"(, { "name": "AlertBody", "layer": "AlertedEnemy", "transform": { "position": [0, 1, 6] },
                   "components": [ { "type": "BoxCollider" } ] })",
        Vec3(0, 1, -30), false);
    ASSERT_TRUE(run_until([&] { return !guard()->DoubtForOnce; }, 1));
    guard()->EnemyHealth = 0;
    advance(8);
    EXPECT_FALSE(guard()->Saw);
    EXPECT_FALSE(guard()->Anim->enabled());
    EXPECT_EQ(guard()->EnemyChild->layer(), ViewConeSoldier::kAlertLayer) << "moved there by the death";
}

// The check runs sixty seconds after the alert and does not depend on the soldier being alive.
// Level three's general is exempt from it and level one's general is not, so the rows also say
// which of the two flags to read.
TEST_F(ViewConeSoldierTest, AnAlertSoldierClearsTheStealthFlagAtItsSixtySecondCheckEvenAfterDeath) {
    struct Case {
        const char* name;
        const char* prefab;
        const char* component;
        bool general;
        bool level_one_flag;  // which flag it clears
        bool cleared;
    };
    const Case cases[] = {
        {"level three, killed after the alert", "prefabs/soldier.json", "ThirdLevelEnemy", false, false,
         true},
        {"level three's general", "prefabs/soldier.json", "ThirdLevelEnemy", true, false, false},
        {"level one's general", "prefabs/soldier_first_level.json", "ThirdLevelEnemyFirstLevelNew", true,
         true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        load_objects(
            soldier(
                "Guard", Vec3(0), 0,
                fmt::format(R"("Is_Static": true, "CanFollowPlayerIfRayNotSee": false, "IsEnemyGeneral": {})",
                            c.general),
                c.prefab, c.component),
            Vec3(0, 1, 10), false);
        auto* s = soldier_at<ViewConeSoldier>("Guard");
        ASSERT_TRUE(run_until([&] { return s->Saw; }, 1));
        // The generals are left alive, so that their rows show the effect of rank alone.
        if (!c.general) s->EnemyHealth = 0;
        auto* vitals = find_with_tag("EndLoseManager")->get_component<EndLoseMenu>();
        // 58 s after the alert is still early, and the next 2 s reach the check. Both flags have
        // to be up until then, or a flag that was never set would look like a cleared one.
        advance(58);
        EXPECT_TRUE(vitals->ThirdLevelMissionFinishedStealth && vitals->FirstLevelNewMissionFinishedStealth)
            << "not before the check";
        advance(2);
        EXPECT_EQ(c.level_one_flag ? vitals->FirstLevelNewMissionFinishedStealth
                                   : vitals->ThirdLevelMissionFinishedStealth,
                  !c.cleared);
        reset();
    }
}

// Zero health does not end a general by itself: the component and the animator stay on and the
// director counts no death.
TEST_F(ViewConeSoldierTest, TheGeneralAtZeroHealthRunsNoDeathAndKeepsUpdating) {
    load_objects(standing_guard(R"("IsEnemyGeneral": true)"), Vec3(0, 1, 10), false);
    ASSERT_TRUE(run_until([&] { return guard()->Saw; }, 1));
    guard()->EnemyHealth = 0;
    advance(1);
    EXPECT_TRUE(guard()->enabled());
    EXPECT_TRUE(guard()->Anim->enabled());
    EXPECT_EQ(find_object("Director")->get_component<ThirdLevelSceneManager>()->DeadEnemiesNumber, 0);
}

TEST_F(ViewConeSoldierTest, WithoutThePlayerVitalsAndThePlayersGunTheSoldierWarnsOnceAndGoesOn) {
    load_objects(standing_guard(), Vec3(0, 1, 10), false, /*services=*/false);
    advance(3);
    EXPECT_TRUE(guard()->Saw);
    // Permission to fire comes from the player's gun object, so without one the alert soldier
    // holds its fire.
    EXPECT_TRUE(guard()->EnemyCanShoot) << "no shot of its own without the gun's permission";
    EXPECT_EQ(log().count("no active object tagged \"EndLoseManager\""), 1);
    EXPECT_EQ(log().count("no active object tagged \"ThirdLevelCharacter\""), 1);
    // Carries the scene past the sixty-second check, which also wants the missing player-vitals
    // object and must not repeat the warning.
    advance(60);
    EXPECT_EQ(log().count("no active object tagged \"EndLoseManager\""), 1)
        << "the stealth check skips quietly";
}

TEST_F(ViewConeSoldierTest, TheLevelsDifferInTheWarningRangeTheEyeLiftAndHowLongTheBodyStaysVisible) {
    struct Case {
        const char* prefab;
        const char* component;
        bool warned_at_22;  // 1.1 x 20 = 22 < 22.5 < 25 = 1.25 x 20
        float eye_height;
        float body_hidden_after;
    };
    const Case cases[] = {
        {"prefabs/soldier.json", "ThirdLevelEnemy", true, 0.32f, 60},
        {"prefabs/soldier_first_level.json", "ThirdLevelEnemyFirstLevelNew", false, 0.5f, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.component);
        load_objects(soldier("Guard", Vec3(0), 0, R"("Is_Static": true, "CanFollowPlayerIfRayNotSee": false)",
                             c.prefab, c.component),
                     Vec3(0, 1, 22.5f), false);
        // Read through the base class so that one body of checks serves both levels' components.
        auto* s = soldier_at<ViewConeSoldier>("Guard");
        advance(0.5);
        EXPECT_EQ(s->TargetIndicatorActivated, c.warned_at_22);
        target()->set_position(Vec3(0, 1, 10));
        ASSERT_TRUE(run_until([&] { return s->Saw; }, 1));
        // The eye is lifted after the alert, so a couple of frames pass before its height is read.
        step(2);
        EXPECT_NEAR(s->EnemyEye->local_position().y, c.eye_height, 1e-5);
        s->EnemyHealth = 0;
        step();
        auto* mesh = s->game_object().get_component_in_children<SkinnedMeshRenderer>(true);
        // Half a second on either side of the limit: the mesh must still show just before it and
        // be gone just after, counted from the death.
        advance(c.body_hidden_after - 0.5);
        EXPECT_TRUE(mesh->enabled());
        advance(1);
        EXPECT_FALSE(mesh->enabled());
        reset();
    }
}

TEST_F(ViewConeSoldierTest, AShotThatKillsOrHitsTheHeadTurnsTheRagdollOnAndPushesTheStruckPart) {
    load_objects(standing_guard(), Vec3(0, 1, -30), false);
    advance(0.5);
    GameObject* head = find_object("Guard/Hips/Spine/mixamorig:Head");
    ASSERT_NE(head, nullptr);
    auto* rb = head->get_component<Rigidbody>();
    ASSERT_TRUE(rb->is_kinematic());
    // Calls the ragdoll step alone, without a gun or resolver. Health therefore stays at 3 and the
    // soldier's component stays enabled, while the head is released and pushed along +z.
    guard()->OnEnemyShot(Vec3(0, 0, 2), rb);
    EXPECT_FALSE(guard()->Anim->enabled());
    EXPECT_FALSE(rb->is_kinematic());
    EXPECT_EQ(rb->interpolation(), RigidbodyInterpolation::Interpolate);
    // The push turns into velocity in the physics step, so it cannot be read in the frame of the
    // call.
    step();
    EXPECT_GT(rb->velocity().z, 1) << "pushed along the shot";
    EXPECT_EQ(guard()->EnemyHealth, 3) << "health is the gun's business";
    EXPECT_TRUE(guard()->enabled());
}

TEST_F(ViewConeSoldierTest, AHitWhilePatrollingStopsTheSoldierAndAlertsItTwoSecondsLater) {
    load_objects(
        soldier(
            "Walker", Vec3(0), 0,
            R"("T": ["P0", "P1", null, null], "WaitAtDestinationDuration": 0.2, "CanFollowPlayerIfRayNotSee": false, "ThirdLevelSceneManagerObj": "Director")") +
            R"(, { "name": "P0", "transform": { "position": [0, 0, 8] } },
                          { "name": "P1", "transform": { "position": [6, 0, 8] } })",
        Vec3(0, 1, -30), false);
    auto* s = soldier_at<ThirdLevelEnemy>("Walker");
    advance(1);
    ASSERT_TRUE(s->Anim->get_bool("Walk"));
    // Sets the flag that the shot resolver leaves on a struck soldier, so the reaction is tested
    // without firing or costing health.
    s->EnemyGotHit = true;
    step();
    EXPECT_TRUE(s->Anim->get_bool("HitReaction"));
    EXPECT_FALSE(s->Anim->get_bool("Walk"));
    EXPECT_EQ(s->CurrentSpeed, 0);
    // 1.9 s is just short of the two-second delay and the next 0.2 s crosses it. The player is 30
    // m behind, out of sight and hearing, so the alert can only come from the hit.
    advance(1.9);
    EXPECT_FALSE(s->Saw);
    advance(0.2);
    EXPECT_TRUE(s->Saw);
    EXPECT_FALSE(s->CanFollow) << "it never patrols again";
}

}  // namespace
}  // namespace fps::test
