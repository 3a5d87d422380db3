// Level one's ally: the start-up and the first refresh, the indicator, the airplane guard check,
// the pair ambushes' order, the shared latch, the trigger volumes the ally waits at, the knife
// kill, praise, guide texts, the music fades, the win and the content rules.
//
// Station tests that need no time set the ally's distances and run one station pass by hand on
// the generated route of the whole table (ally_smoke_route.json); tests that need the timed steps
// put the ally on its waypoint and let the frames run.

#include "levels/one_three/ally_route.h"

#include "combat/third_level_enemy_first_level_new.h"
#include "levels/one_three/first_level_new_enemy_bullet_for_friend.h"
#include "levels/one_three/first_level_new_trigger.h"
#include "levels/one_three/player_trigger_enter_check2.h"
#include "platform/animation/animator.h"
#include "platform/audio/audio.h"
#include "platform/data/content_check.h"
#include "platform/data/scene_file.h"
#include "platform/navigation/navigation.h"
#include "platform/render/camera.h"
#include "platform/render/camera_rigs.h"
#include "platform/render/particles.h"
#include "platform/render/render_state.h"
#include "progress/target_indicator.h"

#include <fmt/format.h>
#include <gmock/gmock.h>

#include <string>
#include <vector>

namespace fps::test {
namespace {

using Nav = FirstLevelNewFriendNav;

// Helpers look their object up by path on each call and keep no pointer, so they still reach the
// current ally after a test has loaded a second scene, as the win test does.
class FriendNavTest : public AllyRouteTest {
protected:
    // The whole table of 56 stations. Tests that call load_route() without a name get the short
    // route instead, which is enough for the guard and content rules.
    void load_smoke() { load_route("ally_smoke_route.json"); }
    // Takes the name without its "Enemies/" parent, so a guard is "Guard36" here, not "Enemy36",
    // which is the ally's field for it.
    ThirdLevelEnemyFirstLevelNew* soldier(const std::string& name) {
        return object("Enemies/" + name)->get_component<ThirdLevelEnemyFirstLevelNew>();
    }
    NavMeshAgent* agent() { return object("Ally")->get_component<NavMeshAgent>(); }
    Animator* anim() { return object("Ally")->get_component<Animator>(); }
    // Every distance far off, so that no station holds.
    void park_distances() {
        // Goes through the route table's member pointers, so a station added to the table is
        // parked too. The values last only until the next distance refresh measures them again, so
        // callers set their one distance and call station_pass() with no frame in between.
        for (const Nav::RouteWaypoint& w : Nav::route()) ally()->*w.distance = 1000;
    }
    // Stands the ally on a waypoint of the route and keeps it there until a station sends it on.
    void put_ally(const std::string& waypoint) {
        const Vec3 at = object("Route/" + waypoint)->position();
        // The destination moves together with the ally. If it still held the waypoint an earlier
        // station chose, the agent would have somewhere else to walk to as soon as frames run.
        agent()->set_destination(at);
        agent()->warp(at);
    }
    // Keeps the body tagged "Player" beside the ally, above the trigger volumes.
    void body_near_ally(float up = 5) { object("PlayerBody")->set_position(ally_at() + Vec3(0, up, 0)); }
    // Only moves the body. The volume notices it in a later step, so callers have to run frames
    // before they look at PlayerEnter or at the volume's active state.
    void body_into(const std::string& volume) {
        object("PlayerBody")->set_position(object("Triggers/" + volume)->position());
    }
    // Reads false for an object under a switched-off parent as well, even when its own flag is on.
    // Where the object's own flag matters, the tests ask active_self() instead.
    bool active(const std::string& path) { return object(path)->active_in_hierarchy(); }
};

// ---- start-up, the first refresh and the indicator
// ---------------------------------------------------------

TEST_F(FriendNavTest, UntilTheFirstRefreshOnlyTheFirstStationRunsThoughEveryDistanceReadsZero) {
    load_smoke();
    Nav* nav = ally();
    const Vec3 t2 = object("Route/T2")->position();
    // Asserted, not just expected, because the next two lines and the rest of the test go through
    // this pointer.
    ASSERT_NE(nav->FriendIndicator.get(), nullptr);
    EXPECT_EQ(nav->FriendIndicator->name(), "TargetIndicator 7(Clone)");
    EXPECT_FALSE(nav->FriendIndicator->active_self()) << "made and switched off at start-up";
    int steps = 0;
    // Stops just short of the first refresh at 0.4 s, so each pass in the loop sees distances that
    // are still 0. With those, stations 1, 2 and 6 all hold at once, and only the order of the
    // pass keeps the later ones from acting.
    while (Time::time() < 0.39) {
        step();
        ++steps;
        ASSERT_EQ(nav->Dis6, 0);
        EXPECT_EQ(agent()->destination(), t2) << "station 1 holds and ends the pass";
        EXPECT_EQ(agent()->speed(), 3.8f) << "station 2 would slow the ally to 2.8";
        EXPECT_FALSE(anim()->get_bool("CrouchRun"));
        EXPECT_FALSE(anim()->get_bool("Crouch")) << "station 6 would crouch the ally";
    }
    // Shows that the loop really covered a run of frames; with a handful of long steps the
    // expectations inside it would prove little.
    EXPECT_GT(steps, 20);
    advance(0.05);
    EXPECT_GT(nav->Dis1, 0) << "measured at 0.4 s";
    // A value far above 0 for the last waypoint shows that the refresh measured the whole table
    // and not only the station the ally starts at.
    EXPECT_GT(nav->Dis56, 30);
    EXPECT_TRUE(anim()->get_bool("Run"));
}

TEST_F(FriendNavTest, TheIndicatorShowsExactlyWhileTheAllyIsMoreThanTwentyFromThePlayer) {
    load_smoke();
    GameObject* indicator = ally()->FriendIndicator.get();
    ASSERT_NE(indicator, nullptr);
    struct Case {
        float up;
        bool shown;
    };
    // The heights alternate between the two sides of 20, so each case needs a change from the
    // state before it and a stale indicator fails. The pair 20.5 and 19.5 narrows the threshold to
    // within half a unit.
    for (const Case c : {Case{25, true}, Case{15, false}, Case{20.5f, true}, Case{19.5f, false}}) {
        SCOPED_TRACE(c.up);
        // The predicate returns false on purpose: run_until serves as a loop that puts the body
        // back above the walking ally each frame. 0.45 s is long enough for a distance refresh at
        // the new height.
        run_until(
            [&] {
                body_near_ally(c.up);
                return false;
            },
            0.45);
        EXPECT_EQ(indicator->active_self(), c.shown) << "DisP " << ally()->DisP;
    }
}

// ---- the airplane guards
// -------------------------------------------------------------------------------------

class AirplaneGuardTest : public FriendNavTest {
protected:
    // Guard34 to Guard39 land at indices 0 to 5, so guards[2] is Guard36, the soldier behind the
    // ally's Enemy36 fields.
    void SetUp() override {
        load_route();
        nav = ally();
        for (int i = 34; i < 40; ++i) guards.push_back(soldier(fmt::format("Guard{}", i)));
    }
    // A little more than the 0.4 s after which distances and guards are looked at, so one call is
    // enough for a change made by hand to take effect.
    void refresh() { advance(0.45); }
    Nav* nav = nullptr;
    std::vector<ThirdLevelEnemyFirstLevelNew*> guards;
};

TEST_F(AirplaneGuardTest, ANoticingGuardTakesTheFinalVolumeAwayUntilTheCountReadsSix) {
    refresh();
    ASSERT_TRUE(active("Triggers/TriggerCube4"));
    EXPECT_FALSE(active("SoldierHUD/KillSoldiersNearPlaneText")) << "nothing noticed: no order";
    ASSERT_EQ(nav->Enemy36AIComponent.get(), guards[2]) << "taken from its own soldier at start-up";
    // One guard is enough to fire the check. The flag is written by hand, so the test does not
    // depend on what the soldier can see.
    guards[2]->Saw = true;
    refresh();
    EXPECT_FALSE(active("Triggers/TriggerCube4"));
    EXPECT_TRUE(active("SoldierHUD/KillSoldiersNearPlaneText"));
    EXPECT_TRUE(nav->LastEnemiesNearAirPlaneSawPlayer);
    // The player stands where the volume was: gone, it reports nothing.
    auto* volume = object("Triggers/TriggerCube4")->get_component<FirstLevelNewTrigger>();
    put_player(volume->game_object().position() - Vec3(0, 1, 0));
    // Indices 0 to 4 are Guard34 to Guard38, the one that noticed the player included. The count
    // reads 5 and Guard39 alone still holds the volume back.
    for (int i = 0; i < 5; ++i) guards[i]->EnemyHealth = 0;
    refresh();
    EXPECT_EQ(nav->DeadLastEnemiesNumberNearAirplane, 5);
    EXPECT_FALSE(active("Triggers/TriggerCube4")) << "five is not six";
    EXPECT_FALSE(volume->PlayerEnter);
    guards[5]->EnemyHealth = 0;
    // Stops in the very step the volume comes back. A plain refresh() could run past that moment,
    // because the player already stands inside and the volume goes off again as soon as it takes
    // the entry.
    ASSERT_TRUE(run_until([&] { return active("Triggers/TriggerCube4"); }, 0.5));
    EXPECT_EQ(nav->DeadLastEnemiesNumberNearAirplane, 6);
    EXPECT_FALSE(active("SoldierHUD/KillSoldiersNearPlaneText"));
    // Back with the player inside, it takes the entry at its next step.
    ASSERT_TRUE(run_until([&] { return volume->PlayerEnter; }, 0.1));
    EXPECT_FALSE(active("Triggers/TriggerCube4"));
    GameObject* marker = find_object("TargetIndicator 8(Clone)");
    ASSERT_NE(marker, nullptr);
    // The marker keeps pointing at the volume even though the volume has just switched itself off
    // on entry.
    EXPECT_EQ(marker->get_component<TargetIndicator>()->target.get(), object("Triggers/TriggerCube4"));
}

TEST_F(AirplaneGuardTest, GuardsKilledUnseenLeaveTheVolumeAndDeadGuardsNeverFireTheCheck) {
    // All six die before the first refresh and none has seen the player, so the count goes
    // straight to 6 without the volume ever having been taken away.
    for (ThirdLevelEnemyFirstLevelNew* g : guards) g->EnemyHealth = 0;
    refresh();
    EXPECT_EQ(nav->DeadLastEnemiesNumberNearAirplane, 6);
    EXPECT_TRUE(active("Triggers/TriggerCube4"));
    EXPECT_NE(find_object("TargetIndicator 8(Clone)"), nullptr);
    EXPECT_TRUE(nav->DisableTriggerCube4ForOnce) << "part one stays armed";
    // A dead guard's animator is off: the write is ignored and the read gives the default.
    Animator* body = guards[1]->game_object().get_component<Animator>();
    body->set_bool("LookingAround", true);
    // Time for several guard checks, so a dead guard that could still fire one would show up in
    // the expectations below.
    advance(3);
    for (ThirdLevelEnemyFirstLevelNew* g : guards) EXPECT_FALSE(g->Saw);
    EXPECT_FALSE(body->get_bool("LookingAround"));
    EXPECT_TRUE(active("Triggers/TriggerCube4")) << "the level stays winnable";
    EXPECT_FALSE(nav->LastEnemiesNearAirPlaneSawPlayer);
}

TEST_F(FriendNavTest, AMissingAirplaneGuardIsReportedOnceAtStartUp) {
    load_route();
    // A fresh ally on the same route, with one guard left unset.
    GameObject* copy = scene().instantiate(object("Ally"));
    Nav* second = copy->get_component<Nav>();
    // Cleared before any frame runs, so the copy's start-up already finds the field empty. The
    // first ally keeps all its guards, which leaves the copy as the only source of the report.
    second->Enemy37 = nullptr;
    advance(1);
    // A count of 1 after a full second, with more than one refresh in it, shows that the report is
    // not repeated while the game runs.
    EXPECT_EQ(log().count("Enemy37 is not set"), 1);
    // The guard after the unset one is still resolved: one empty field does not end the start-up
    // of the others.
    EXPECT_EQ(second->Enemy38AIComponent.get(), soldier("Guard38"));
}

// ---- the stations, one pass at a time
// -------------------------------------------------------------------------

struct PairCase {
    // Used only to label a failure. The station that really runs is picked by the distance and the
    // latch.
    int station;
    float Nav::*distance;
    // The soldier whose health the station looks at first. When that one is dead, the ally
    // finishes the other, so swapping the two names changes the healths expected afterwards.
    const char* tested_first;
    const char* tested_second;
    // True while the station still has something to do; the station clears it when the pair is
    // down.
    bool Nav::*latch;
};

TEST_F(FriendNavTest, EachPairIsTestedInItsOwnOrderAndCompletesWhicheverSoldierDiesFirst) {
    load_smoke();
    // Gets start-up and the first refresh out of the way. After this the test runs no more frames,
    // so healths and distances change only by hand or in station_pass().
    advance(0.5);
    // Station 15 stands beside Dis14 on purpose: it works at the same waypoint as the trigger
    // volume whose latch is DoForOneTime2, which is why that latch is cleared in the loop.
    const PairCase cases[] = {
        {10, &Nav::Dis10, "Enemy3", "Enemy2", &Nav::DoForOnce2},
        {15, &Nav::Dis14, "Enemy8", "Enemy7", &Nav::DoForOnce3},
        {18, &Nav::Dis18, "Enemy10", "Enemy9", &Nav::DoForOnce4},
        {22, &Nav::Dis22, "Enemy12", "Enemy11", &Nav::DoForOnce6},
        {27, &Nav::Dis27, "Enemy13", "Enemy14", &Nav::DoForOnce5},
        {34, &Nav::Dis34, "Enemy21", "Enemy22", &Nav::DoForOnce11},
        {41, &Nav::Dis41, "Enemy25", "Enemy26", &Nav::DoForOnce12},
    };
    Nav* nav = ally();
    ParticleSystem* flash = object("Ally/Gun/Muzzle")->get_component<ParticleSystem>();
    // Which soldier the player downs: the first-tested one, the other one, or both in one step
    // (health -5 and -3: the one the ally sets to 0 shows which was tested first).
    struct Kill {
        float first, second;
        float first_after, second_after;
    };
    // In the third row both are down at -5 and -3. The first-tested soldier counts as the player's
    // kill and keeps -5, while the ally's shot sets the other from -3 to 0. A station testing in
    // the opposite order would leave 0 and -3 instead.
    for (const Kill k : {Kill{-5, 3, -5, 0}, Kill{3, -3, 0, -3}, Kill{-5, -3, -5, 0}}) {
        for (const PairCase& c : cases) {
            SCOPED_TRACE(fmt::format("station {} with {} at {} and {} at {}", c.station, c.tested_first,
                                     k.first, c.tested_second, k.second));
            // Armed again for each round, because the previous kill case has cleared it; the
            // healths are put back to 3 for the same reason.
            nav->*c.latch = true;
            nav->DoForOneTime2 = false;  // station 15's trigger test is its own case
            soldier(c.tested_first)->EnemyHealth = 3;
            soldier(c.tested_second)->EnemyHealth = 3;
            park_distances();
            nav->*c.distance = 0;
            // Clears the flash of the round before, so that is_playing() at the end can only come
            // from the shot of this round.
            flash->stop(true);
            // The first pass has both soldiers alive and must only halt and crouch the ally. The
            // second one, after the healths are lowered, completes the station.
            nav->station_pass();
            EXPECT_TRUE(nav->*c.latch) << "both alive: the ally waits";
            EXPECT_EQ(agent()->speed(), 0);
            EXPECT_TRUE(anim()->get_bool("Crouch"));
            soldier(c.tested_first)->EnemyHealth = k.first;
            soldier(c.tested_second)->EnemyHealth = k.second;
            nav->station_pass();
            EXPECT_FALSE(nav->*c.latch);
            EXPECT_EQ(soldier(c.tested_first)->EnemyHealth, k.first_after);
            EXPECT_EQ(soldier(c.tested_second)->EnemyHealth, k.second_after);
            EXPECT_TRUE(flash->is_playing()) << "the ally fired";
        }
    }
}

TEST_F(FriendNavTest, StationTwentyOneMovesUntilThePairOfStationTwentySevenIsCleared) {
    load_smoke();
    advance(0.5);
    Nav* nav = ally();
    const Vec3 t22 = object("Route/T22")->position();
    // A destination that neither station 21 nor 27 chooses. Whether it has been overwritten tells
    // if station 21 acted in the pass.
    const Vec3 elsewhere = object("Route/T40")->position();
    park_distances();
    nav->Dis21 = 0;
    agent()->set_destination(elsewhere);
    nav->station_pass();
    EXPECT_EQ(agent()->destination(), t22);
    EXPECT_TRUE(nav->DoForOnce5) << "a move station does not clear the shared latch";
    // Dis21 stays 0, so both stations hold from here on. That leaves the shared latch as the only
    // thing that can silence station 21 in the last pass.
    nav->Dis27 = 0;
    soldier("Enemy13")->EnemyHealth = 0;
    nav->station_pass();
    EXPECT_FALSE(nav->DoForOnce5) << "cleared by the pair";
    agent()->set_destination(elsewhere);
    nav->station_pass();
    EXPECT_EQ(agent()->destination(), elsewhere) << "station 21 acts no more";
    EXPECT_NE(find_object("TargetIndicator 2(Clone)"), nullptr) << "station 27's mark on TriggerCube";
}

TEST_F(FriendNavTest, AWaitForThePlayerEndsOnlyWhenThePlayerIsWithinSix) {
    load_smoke();
    advance(0.5);
    Nav* nav = ally();
    park_distances();
    nav->Dis29 = 0;
    // Exactly on the limit. The comparison is strict, so 6 still waits and 5.9 goes on.
    nav->DisP = 6;
    nav->station_pass();
    EXPECT_TRUE(nav->DoForOnce8);
    EXPECT_EQ(agent()->speed(), 0);
    EXPECT_TRUE(anim()->get_bool("Crouch"));
    EXPECT_FALSE(anim()->get_bool("CrouchRun"));
    nav->DisP = 5.9f;
    nav->station_pass();
    EXPECT_FALSE(nav->DoForOnce8);
    EXPECT_EQ(agent()->destination(), object("Route/T30")->position());
    EXPECT_EQ(agent()->speed(), 2.8f);
    EXPECT_TRUE(anim()->get_bool("CrouchRun"));
    EXPECT_TRUE(nav->CanPlayAudioSrc3) << "station 29 starts music three";
}

// The real speeds and radii hold because the agent stops exactly on its destination, and only
// on the walkable surface: the mesh lies one cell (0.2 m) above the floor's top, so a waypoint on
// the floor leaves the ally 0.2 m from it, not within station 34's radius of 0.2.
TEST_F(FriendNavTest, AWaypointOffTheWalkableSurfaceHaltsItsStationAndIsReportedOnce) {
    load_smoke();
    advance(0.5);
    Nav* nav = ally();
    GameObject* t34 = object("Route/T34");
    put_ally("T34");
    advance(1);
    // Fails only when the station is still pending and the ally is out of its radius. It passes if
    // the station has already run and the ally has moved on, since the distance then says nothing
    // about the halt.
    EXPECT_FALSE(nav->DoForOnce11 && nav->Dis34 > 0.2f) << "on the surface the station holds: " << nav->Dis34;
    EXPECT_FALSE(log().contains("unreachable"));

    // Armed again so that the second half does not depend on whether the station completed in the
    // first.
    nav->DoForOnce11 = true;
    // Lowered by one cell, from the mesh onto the floor's top. This has to come before put_ally(),
    // which reads the waypoint's position for both the destination and the warp.
    t34->set_position(t34->position() - Vec3(0, 0.2f, 0));
    put_ally("T34");
    advance(2);
    EXPECT_GT(nav->Dis34, 0.2f);
    EXPECT_NEAR(ally_at().y, 0.2f, 1e-4f) << "the ally stands on the mesh";
    EXPECT_TRUE(nav->DoForOnce11);
    // A probe: a station that holds sets the speed to 0 on each pass, so a value written by hand
    // and still there a second later shows that station 34 is out of reach.
    agent()->set_speed(2.8f);
    advance(1);
    EXPECT_EQ(agent()->speed(), 2.8f) << "the pair's halt no longer runs";
    // The distance prints as 0.200 but is a hair above the radius in floating point, and that is
    // enough to keep the station from holding.
    EXPECT_EQ(log().count("the ally stands still 0.200 from T34, beyond the radius 0.2 of station 34"), 1);
}

TEST_F(FriendNavTest, ASingleAmbushWithoutItsSoldierNeverCompletes) {
    load_smoke();
    advance(0.5);
    Nav* nav = ally();
    nav->Enemy1 = nullptr;
    park_distances();
    nav->Dis6 = 0;
    // Near enough for a guide text, so the text that stays hidden at the end can only be due to
    // the unset soldier.
    nav->DisP = 3;
    // Several passes, to show that the station goes on waiting and does not take an unset soldier
    // for a dead one.
    for (int i = 0; i < 3; ++i) nav->station_pass();
    EXPECT_TRUE(nav->DoForOnce);
    EXPECT_EQ(agent()->speed(), 0);
    EXPECT_FALSE(active("HUD/GuideText1")) << "no soldier, no text";
}

// ---- trigger volumes
// -----------------------------------------------------------------------------------------

TEST_F(FriendNavTest, TheKnifeKillRunsItsStepsAndTriggerCubeTwoEnteredAtTheKnifeStillStartsTheCinematic) {
    load_smoke();
    advance(0.5);
    Nav* nav = ally();
    put_ally("T12");
    // Runs for the full 0.5 s with the body held above the ally, so the station settles at T12
    // without any volume reporting an entry.
    run_until(
        [&] {
            body_near_ally();
            return false;
        },
        0.5);
    EXPECT_EQ(agent()->speed(), 0);
    EXPECT_TRUE(anim()->get_bool("Knife Idle"));
    EXPECT_TRUE(active("Ally/Knife"));
    EXPECT_FALSE(active("Ally/Gun"));
    EXPECT_TRUE(active("Triggers/PlayerTrigger2Cube"));
    ASSERT_TRUE(active("Triggers/TriggerCube2")) << "switched on while the ally is at T12";

    // The player enters TriggerCube2 first: it goes off, and the knife station switches it on again.
    body_into("TriggerCube2");
    ASSERT_TRUE(run_until([&] { return !active("Triggers/TriggerCube2"); }, 0.2));
    auto* cube2 = object("Triggers/TriggerCube2")->get_component<FirstLevelNewTrigger>();
    EXPECT_TRUE(cube2->PlayerEnter);
    // The body has to leave the volume first. Otherwise the volume could take the entry again and
    // go off before the next line sees it switched on.
    body_near_ally();
    ASSERT_TRUE(run_until([&] { return active("Triggers/TriggerCube2"); }, 0.1));
    EXPECT_TRUE(cube2->PlayerEnter) << "never cleared";

    // Then the knife kill's own volume.
    body_into("PlayerTrigger2Cube");
    ASSERT_TRUE(run_until([&] { return !nav->DoForOneTime; }, 0.2));
    // The steps below are timed from this moment, not from one another, so the overshoot of one
    // wait does not add up in the next. Each limit lies 0.01 s past its step.
    const double t0 = Time::time();
    body_near_ally();
    EXPECT_TRUE(active("KnifeKill/Sentry"));
    EXPECT_TRUE(object("KnifeKill/Door")->get_component<Animator>()->enabled());
    EXPECT_FALSE(active("HUD/Controls/Joystick"));
    EXPECT_FALSE(active("HUD/Controls/ShootButton"));
    EXPECT_FALSE(active("Triggers/PlayerTrigger2Cube"));
    run_until([&] { return Time::time() - t0 >= 2.11; }, 3);
    EXPECT_TRUE(anim()->get_bool("Stabbing"));
    run_until([&] { return Time::time() - t0 >= 2.61; }, 1);
    EXPECT_TRUE(active("KnifeKill/Blood"));
    EXPECT_TRUE(object("KnifeKill/Sentry")->get_component<Animator>()->get_bool("Dying"));
    EXPECT_TRUE(active("HUD/Controls/Joystick"));
    // The joystick is visible at this moment, so their shared parent is on and it is the button
    // itself that is hidden.
    EXPECT_FALSE(active("HUD/Controls/ShootButton")) << "hidden until the first cinematic ends";
    run_until([&] { return Time::time() - t0 >= 9.01; }, 7);
    EXPECT_EQ(agent()->destination(), object("Route/T13")->position());
    EXPECT_TRUE(active("Ally/Gun"));
    EXPECT_FALSE(active("KnifeKill/Blood"));
    EXPECT_FALSE(nav->CanStopAudioSrc1);
    // The ally is sent on by 9.01 s and the fade flag follows by 12.01 s, the 3 s gap named in the
    // message.
    run_until([&] { return Time::time() - t0 >= 12.01; }, 4);
    EXPECT_TRUE(nav->CanStopAudioSrc1) << "music one fades 3 s after the ally leaves";

    // At T14 the entry made long ago starts the cinematic.
    ASSERT_TRUE(run_until(
        [&] {
            body_near_ally();
            return !nav->DoForOneTime2;
        },
        20));
    EXPECT_TRUE(active("HUD/BlackScreenCanvas2"));
    EXPECT_FALSE(active("KnifeKill/Sentry"));
    ASSERT_TRUE(run_until([&] { return active("Cinematics/GeroganCinematic"); }, 1.1));
    EXPECT_FALSE(active("Triggers/TriggerCube2"));
    EXPECT_TRUE(nav->CanPlayAudioSrc2);
    EXPECT_TRUE(object("Cinematics/Characters/Gerogan2")->get_component<Animator>()->get_bool("Die"));
    EXPECT_FALSE(object("PlayerCamera")->get_component<Camera>()->enabled());
    // Leaves the station passes a full second in which they could switch the volume back on, as
    // the knife station did earlier.
    advance(1);
    EXPECT_FALSE(active("Triggers/TriggerCube2")) << "the knife station no longer switches it on";
    ASSERT_TRUE(run_until([&] { return !active("Cinematics/GeroganCinematic"); }, 28.5));
    EXPECT_TRUE(active("HUD/Controls/ShootButton"));
    EXPECT_TRUE(active("HUD/GuideText3"));
    EXPECT_TRUE(object("PlayerCamera")->get_component<AudioListener>()->enabled());
}

TEST_F(FriendNavTest, TriggerCubeEnteredBeforeTheAllyReachesTwentyEightSendsItOnAtOnce) {
    load_smoke();
    advance(0.5);
    Nav* nav = ally();
    // The ally is still near the start. The volume takes the entry, goes off and keeps PlayerEnter
    // for the time the ally gets to T28.
    body_into("TriggerCube");
    ASSERT_TRUE(run_until([&] { return !active("Triggers/TriggerCube"); }, 0.2));
    // The pair of station 27 falls, which marks TriggerCube and sends the ally to T28.
    put_ally("T27");
    // Enemy14 is the soldier station 27 tests second, and his death alone completes the pair.
    soldier("Enemy14")->EnemyHealth = 0;
    ASSERT_TRUE(run_until(
        [&] {
            body_near_ally();
            return !nav->DoForOnce5;
        },
        1));
    GameObject* marker = find_object("TargetIndicator 2(Clone)");
    ASSERT_NE(marker, nullptr);
    // The ally walks the leg from T27 to T28 by itself, so the limit is generous and the body has
    // to follow it.
    ASSERT_TRUE(run_until(
        [&] {
            body_near_ally();
            return !nav->DoForOnce7;
        },
        10))
        << "station 28";
    EXPECT_EQ(agent()->destination(), object("Route/T29")->position());
    EXPECT_EQ(agent()->speed(), 2.8f) << "no halt at T28";
    EXPECT_FALSE(marker->active_self());
    EXPECT_FALSE(active("HUD/Controls"));
    EXPECT_TRUE(nav->CanStopAudioSrc2);
    EXPECT_TRUE(active("HUD/BlackScreenCanvas2"));
    ASSERT_TRUE(run_until([&] { return active("Cinematics/FighterJetLanding"); }, 1.1));
    EXPECT_TRUE(active("Cinematics/Jet"));
    EXPECT_FLOAT_EQ(RenderSettings::current().fog_density, 0.0035f);
    EXPECT_EQ(object("World/Terrain")->get_component<Terrain>()->base_map_distance, 200);
    EXPECT_FALSE(active("HUD/Controls")) << "the jet landing leaves the controls to station 28";
}

// ---- the second bomb plant and the win
// ------------------------------------------------------------------------

TEST_F(FriendNavTest, TheWinComesSeventyFiveAndAHalfSecondsAfterTheSecondBombPlantStarts) {
    struct Case {
        bool saw;
    };
    for (const Case c : {Case{false}, Case{true}}) {
        SCOPED_TRACE(c.saw);
        load_smoke();
        Nav* nav = ally();
        // Set by hand in place of a guard's sighting. The flag decides whether the win sequence
        // removes the soldiers, so both values are played.
        nav->LastEnemiesNearAirPlaneSawPlayer = c.saw;
        // Started by name, so no station and no walk to T56 is needed, and the clock of the
        // sequence starts here.
        nav->start_routine("BombPlant2CinematicPlayDelay");
        advance(1.01);
        EXPECT_TRUE(active("Cinematics/BombPlant2"));
        EXPECT_TRUE(active("HUD/WhiteScreenCanvas"));
        EXPECT_FALSE(object("World/CargoAirPlane")->get_component<LODGroup>()->enabled());
        EXPECT_EQ(active("Enemies"), !c.saw) << "the soldiers go only after a sighting";
        // 1.01 + 75.45 = 76.46 s, just before the win at 1 + 75.5 = 76.5 s; the 0.1 s that follows
        // carries it past.
        advance(75.45);
        EXPECT_EQ(Time::time_scale(), 1);
        advance(0.1);
        EXPECT_EQ(Time::time_scale(), 0);
        EXPECT_TRUE(active("HUD/EndCanvas/WinCanvas/EndWinManager"));
        EXPECT_FALSE(active("PostProcessing/MainPostPro"));
        EXPECT_TRUE(active("PostProcessing/PausePostPro"));
        EXPECT_FALSE(active("HUD/WhiteScreenCanvas"));
        engine().set_scene(nullptr);
        // The win leaves the time scale at 0. Without this reset the second case, and tests after
        // it, would start with the game clock standing still.
        Time::set_time_scale(1);
    }
}

TEST_F(FriendNavTest, TheStepsNoStationStartsRunByName) {
    load_smoke();
    advance(0.5);
    Nav* nav = ally();
    // Switched on by hand so that its disappearance at the end is a real change and not the state
    // it started in.
    object("Ally/Knife")->set_active(true);
    nav->start_routine("Wait5");
    nav->start_routine("Wait19");
    nav->start_routine("Wait12");
    // Ends at about 3.55 s, after Wait12 has acted but before the ally is sent to T16.
    advance(3.05);
    EXPECT_FALSE(active("PlayerBody")) << "Wait12 takes the player away";
    EXPECT_TRUE(active("HUD/BlackScreenCanvas"));
    EXPECT_FALSE(nav->Wait19Done);
    // Seen in the frame it runs: the stations of the route the ally walks write over it later.
    const Vec3 t16 = object("Route/T16")->position();
    ASSERT_TRUE(run_until([&] { return agent()->destination() == t16; }, 2));
    // The routines started at 0.5 s, so 5.5 s means a delay of 5 s.
    EXPECT_NEAR(Time::time(), 5.5, 0.05);
    EXPECT_EQ(agent()->speed(), 3.8f);
    EXPECT_TRUE(active("Ally/Gun"));
    EXPECT_FALSE(active("Ally/Knife"));
    EXPECT_TRUE(nav->Wait19Done);
}

// ---- praise
// ----------------------------------------------------------------------------------------------------

TEST_F(FriendNavTest, TwoAmbushesWithinSixSecondsGiveOnePraiseAndAHeadShotGetsItsOwnLine) {
    load_smoke();
    Nav* nav = ally();
    AudioSource* voice = object("Ally")->get_component<AudioSource>();
    ASSERT_EQ(nav->AudioSrc.get(), voice);
    // A value no draw can give. While it still reads -1, no ordinary line has been drawn since.
    nav->RandomGoodShotSound = -1;
    nav->start_routine("Wait24");
    advance(3);
    EXPECT_GE(nav->RandomGoodShotSound, 1);
    EXPECT_LE(nav->RandomGoodShotSound, 2);
    EXPECT_FALSE(nav->CanSayGoodShotSound);
    nav->RandomGoodShotSound = -1;
    nav->start_routine("Wait24");  // the second ambush, 3 s after the first
    // 5 s after the first start: the second praise would have had time to sound, but the silence
    // of the first still covers it.
    advance(2);
    EXPECT_EQ(nav->RandomGoodShotSound, -1) << "silent within 6 s of a praise";
    advance(3);
    EXPECT_TRUE(nav->CanSayGoodShotSound) << "6 s after the praise";

    // The name of the hit bone selects the head-shot line, clip 0, in place of a draw.
    nav->BulletHitPointName = "mixamorig:Head";
    // Ends what the earlier praise may still be playing, so that the one shot counted below is the
    // head-shot line.
    voice->stop();
    nav->start_routine("Wait24");
    advance(1.55);
    EXPECT_EQ(nav->RandomGoodShotSound, -1) << "no draw for the head-shot line";
    EXPECT_EQ(voice->one_shot_count(), 1);
}

TEST_F(FriendNavTest, APraiseDrawsOnlyTheOtherLinesAndOneWithoutItsClipIsSkippedWithOneWarning) {
    load_smoke();
    Nav* nav = ally();
    // Indexed by line number. Slot 0 stays empty, because the head-shot line is never part of the
    // draw.
    std::vector<int> drawn(3, 0);
    for (int i = 0; i < 20; ++i) {
        nav->start_routine("Wait24");
        // The line has sounded by 1.55 s and the silence lasts 6 s, so 7.6 s ends just after it.
        // With a shorter wait the next praise would be swallowed and the old number counted twice.
        advance(7.6);
        ASSERT_GE(nav->RandomGoodShotSound, 1);
        ASSERT_LE(nav->RandomGoodShotSound, 2);
        drawn[static_cast<size_t>(nav->RandomGoodShotSound)] += 1;
    }
    EXPECT_GT(drawn[1], 0);
    EXPECT_GT(drawn[2], 0);

    // A list with the head-shot line alone: the draw from 1 up gives 1, past the list.
    nav->GoodShotSounds.resize(1);
    AudioSource* voice = object("Ally")->get_component<AudioSource>();
    voice->stop();
    // Two rounds, so that a single warning in the log means it is not repeated, while no clip is
    // played in either.
    for (int i = 0; i < 2; ++i) {
        nav->start_routine("Wait24");
        advance(7.6);
    }
    EXPECT_EQ(nav->RandomGoodShotSound, 1);
    EXPECT_EQ(voice->one_shot_count(), 0);
    EXPECT_EQ(log().count("GoodShotSounds has no clip 1"), 1);
    EXPECT_TRUE(nav->CanSayGoodShotSound) << "the silence still ends";
}

// ---- guide texts
// -------------------------------------------------------------------------------------------------

TEST_F(FriendNavTest, ATextShownWhileAnEarlierOneRunsGoesWithTheEarlierOne) {
    load_smoke();
    advance(0.5);
    Nav* nav = ally();
    // Makes one station hold with the player 5 away, near enough for a text, and runs a single
    // pass. The frames run between calls measure the distances afresh, so each call sets them all
    // again.
    const auto show = [&](float Nav::*distance) {
        park_distances();
        nav->*distance = 0;
        nav->DisP = 5;
        nav->station_pass();
    };
    show(&Nav::Dis6);  // text 1 at the single ambush
    EXPECT_TRUE(active("HUD/GuideText1"));
    EXPECT_FALSE(nav->ShowGuideText1);
    advance(5);
    show(&Nav::Dis10);  // text 2 at the pair, 5 s later
    EXPECT_TRUE(active("HUD/GuideText2"));
    // 5 + 2.05 s after text 1 appeared. Its own end, due at about 7 s, takes text 2 down with it.
    advance(2.05);
    EXPECT_FALSE(active("HUD/GuideText1"));
    EXPECT_FALSE(active("HUD/GuideText2")) << "shown for 2 s only";
    show(&Nav::Dis6);
    EXPECT_FALSE(active("HUD/GuideText1")) << "a text shows once";
    // Far from the player, no text.
    park_distances();
    nav->Dis18 = 0;
    // Beyond the range for texts. The flag stays set, so text 4 can still be shown when the player
    // comes closer.
    nav->DisP = 12;
    nav->station_pass();
    EXPECT_FALSE(active("HUD/GuideText4"));
    EXPECT_TRUE(nav->ShowGuideText4);
}

// ---- music
// ------------------------------------------------------------------------------------------------------

TEST_F(FriendNavTest, AFadeOutDuringAFadeInJumpsToItsStartAndMusicOneAloneIsSwitchedOffAtSilence) {
    load_smoke();
    Nav* nav = ally();
    AudioSource* one = object("Music/One")->get_component<AudioSource>();
    AudioSource* two = object("Music/Two")->get_component<AudioSource>();
    nav->CanPlayAudioSrc2 = true;
    advance(5);
    EXPECT_TRUE(two->is_playing());
    // The fade-in climbs to 0.6 in 10 s, so 5 s give 0.6 * 5 / 10 = 0.3.
    EXPECT_NEAR(two->volume(), 0.3f, 0.01f);
    nav->CanStopAudioSrc2 = true;
    nav->CanStopAudioSrc1 = true;
    step();
    // The fade-out does not start from the current volume: it jumps from about 0.3 up to 0.6 and
    // falls from there.
    EXPECT_GT(two->volume(), 0.59f) << "from 0.6 down";
    // The fall takes 12 s, so 11.9 s leave roughly 0.6 * 0.1 / 12 = 0.005, still above 0, and the
    // next 0.2 s reach silence.
    advance(11.9);
    EXPECT_GT(two->volume(), 0);
    EXPECT_TRUE(one->enabled());
    advance(0.2);
    EXPECT_EQ(two->volume(), 0);
    EXPECT_EQ(one->volume(), 0);
    EXPECT_FALSE(one->enabled());
    EXPECT_TRUE(two->enabled());
    // A fade-in keeps writing its end value until its fade-out flag is set.
    AudioSource* three = object("Music/Three")->get_component<AudioSource>();
    nav->CanPlayAudioSrc3 = true;
    advance(10.1);
    EXPECT_EQ(three->volume(), 0.6f);
    // A volume written from outside lasts a single step, because the finished fade-in writes 0.6
    // again.
    three->set_volume(0.2f);
    step();
    EXPECT_EQ(three->volume(), 0.6f);
}

// ---- health
// ------------------------------------------------------------------------------------------------------

TEST_F(FriendNavTest, TheBulletForTheAllyHurtsItOnceAndFliesOnPastAnythingElseForAtMostItsLifetime) {
    load_smoke();
    advance(0.5);
    Nav* nav = ally();
    put_ally("T1");
    advance(0.5);
    // A copy of the game's template, at rest: its ray alone decides the hit.
    const auto fire = [&](Vec3 from, Vec3 to) {
        std::vector<std::string> problems;
        EXPECT_TRUE(load_scene_text(
            scene(),
            R"({ "objects": [ { "prefab": "prefabs/enemy_bullet_for_friend.json", "name": "Shot" } ] })",
            "shot.json", problems));
        // Found by name, so an earlier shot has to be gone before the next one is fired; the test
        // asserts that in between.
        GameObject* b = find_object("Shot");
        b->set_position(from);
        b->set_forward(to - from);
        return b;
    };
    const Vec3 chest = ally_at() + Vec3(0, 1, 0);
    // Lower than the damage can reach. A hit takes 10 to 19, which leaves 5 at most and -4 at
    // least, so the bar can be seen going below 0.
    nav->Friend_Health = 15;
    fire(chest + Vec3(0, 0, -10), chest);
    step(2);
    EXPECT_EQ(find_object("Shot"), nullptr) << "ended on the ally";
    EXPECT_GE(nav->Friend_Health, 15 - 19);
    EXPECT_LE(nav->Friend_Health, 15 - 10);
    // The hit does not redraw the bar itself but schedules the update, hence the short wait before
    // the scale is read.
    EXPECT_TRUE(nav->is_invoking("Calu_Friend_Health"));
    advance(0.15);
    GameObject* bar = object("HUD/FriendHealthBar");
    EXPECT_FLOAT_EQ(bar->local_scale().x, nav->Friend_Health / 100.0f) << "below 0 too, unclamped";
    // At most 5 health is left, a scale of 0.05, so 0.06 also shows that the bar has left its
    // earlier width.
    EXPECT_LT(bar->local_scale().x, 0.06f);

    // Aimed past the ally, up into the open: it flies on, and is gone after its lifetime.
    GameObject* miss = fire(chest + Vec3(0, 0, -10), chest + Vec3(0, 20, 0));
    const int health = nav->Friend_Health;
    advance(1);
    // The same object is still there, so the shot has neither hit anything nor been replaced.
    EXPECT_EQ(find_object("Shot"), miss);
    EXPECT_EQ(nav->Friend_Health, health);
    advance(30);
    EXPECT_EQ(find_object("Shot"), nullptr);
}

// ---- content rules
// --------------------------------------------------------------------------------------------------

TEST_F(FriendNavTest, TheShortRouteKeepsTheRulesAndEachBrokenRuleIsNamed) {
    load_route();
    Nav* nav = ally();
    // Collects the three checks in a fixed order: route, guards, praise. The cases below compare
    // only the first problem, so this order decides which one they see.
    const auto problems = [&] {
        std::vector<std::string> broken;
        nav->route_problems(broken);
        nav->guard_problems(*object("Enemies"), broken);
        nav->praise_problems(broken);
        return broken;
    };
    EXPECT_TRUE(problems().empty()) << ::testing::PrintToString(problems());

    struct Case {
        const char* name;
        std::function<void()> brake;
        std::function<void()> mend;
        const char* problem;
    };
    // Taken before any case moves a waypoint. With T56 put 0.5 beside it, the last leg ends 0.50
    // from T4, inside station 4's radius of 2.
    const Vec3 t4 = object("Route/T4")->position();
    const Case cases[] = {
        {"one clip", [&] { nav->GoodShotSounds.resize(1); },
         [&] { nav->GoodShotSounds.push_back(nav->GoodShotSounds[0]); },
         "GoodShotSounds: holds 1 clip(s); the praise needs the head-shot line (clip 0) and at least one "
         "other"},
        {"unset guard", [&] { nav->Enemy36 = nullptr; }, [&] { nav->Enemy36 = object("Enemies/Guard36"); },
         "Enemy36: not set; the final trigger volume needs all six airplane guards"},
        {"seventh guard",
         [&] {
             // Both marks are needed for a soldier to count for this ally, giving 6 + 1 = 7.
             // Clearing the first one afterwards is enough to take the soldier out of the count.
             soldier("Enemy1")->LastEnemyNearAirPlane = true;
             soldier("Enemy1")->FriendSoldierObj = object("Ally");
         },
         [&] { soldier("Enemy1")->LastEnemyNearAirPlane = false; },
         "DeadLastEnemiesNumberNearAirplane: 7 soldiers count for this ally; the final trigger volume comes "
         "back "
         "at a count of exactly 6"},
        {"unmarked guard", [&] { soldier("Guard35")->LastEnemyNearAirPlane = false; },
         [&] { soldier("Guard35")->LastEnemyNearAirPlane = true; },
         "Enemy35: 'Guard35' must have LastEnemyNearAirPlane set and FriendSoldierObj set to this ally"},
        {"route back", [&] { object("Route/T56")->set_position(t4 + Vec3(0.5f, 0, 0)); }, [] {},
         "T4: the leg from T55 to T56 passes 0.50 from it, within the radius 2 of station 4, which has no "
         "latch"},
        {"unset waypoint", [&] { nav->Dis20 = 0; }, [&] { nav->Dis20 = 1000; },
         "T20: not set, and its distance 0 is within the radius 1 of station 20, which then holds from the "
         "first "
         "step"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.brake();
        const std::vector<std::string> found = problems();
        ASSERT_FALSE(found.empty());
        // The "route back" case mends nothing, so its problem is still in the list when the next
        // case runs. That works because the unset waypoint is reported ahead of it; a case added
        // later must be reported first too, or T56 must be put back.
        EXPECT_NE(found.front().find(c.problem), std::string::npos) << found.front();
        c.mend();
    }
}

TEST_F(FriendNavTest, TheSceneCheckNamesTheAllyAndSkipsAPrefab) {
    std::vector<std::string> problems_;
    ASSERT_TRUE(load_scene_text(scene(), R"({ "objects": [ { "name": "Level", "children": [
        { "name": "Ally", "components": [ { "type": "FirstLevelNewFriendNav" } ] } ] } ] })",
                                "level.json", problems_));
    std::vector<std::string> problems;
    // The same tree is checked twice and only the is_scene flag differs. The empty result has to
    // be tested before the second call, which adds to the same list.
    run_content_checks(*object("Level"), "level.json", /*is_scene=*/false, problems);
    EXPECT_TRUE(problems.empty());
    run_content_checks(*object("Level"), "level.json", /*is_scene=*/true, problems);
    // Looks for single entries and not for an exact list, because this bare ally has many other
    // unset fields that are reported as well.
    EXPECT_THAT(problems,
                ::testing::Contains(::testing::HasSubstr(
                    "level.json: Ally: FirstLevelNewFriendNav.Enemy34: not set; the final trigger volume")));
    EXPECT_THAT(problems, ::testing::Contains(
                              ::testing::HasSubstr("level.json: Ally: FirstLevelNewFriendNav.T1: not set")));
}

}  // namespace
}  // namespace fps::test
