// The ride's helicopters on their route: stations act on the stored distances (the highest acting
// one's destination wins, and one keeps acting until the next refresh), the landing at `T22`
// hands the player over and restarts its steps while within 1 m, station 17 clears the ride's
// soldiers once, the gunship's target, flash and rocket timings, and the second helicopter.

#include "support/engine_fixture.h"

#include "levels/two_four_five/ally_helicopter2.h"
#include "levels/two_four_five/ally_helicopter_ai.h"
#include "levels/two_four_five/fifth_level_scene_manager.h"
#include "levels/two_four_five/helicopter_missle.h"
#include "levels/two_four_five/main_helicopter_ai.h"
#include "levels/two_four_five/tags.h"
#include "platform/navigation/navigation.h"
#include "platform/physics/physics.h"

#include <map>

namespace fps::test {
namespace {

// Waypoints that a test does not place share this height, so their distance from the start lies
// along x alone: T5 is 5000 m away.
constexpr Vec3 kStart{0, 50, 0};

// helicopter() builds a route with only the chosen waypoints in reach, at() reads their positions
// back, and reset() empties the scene so that one test can build several.
class HelicopterRouteTest : public EngineTest {
protected:
    // Fifty steps make a second, so step(5) covers 0.1 s and the 0.4 s between distance refreshes
    // is 20 steps.
    void SetUp() override { frame_dt = 0.02; }

    // A helicopter at `kStart` carrying route component C; every waypoint far away on a line
    // (none within any threshold) unless `near` places it (offset from the start).
    template <typename C>
    C* helicopter(const std::map<int, Vec3>& near) {
        GameObject* heli = scene().create_object("Helicopter");
        heli->set_position(kStart);
        auto* agent = heli->add_component<NavMeshAgent>();
        agent->set_speed(0.5f);
        auto* route = heli->add_component<C>();
        // The agent's field has a different name in the player's helicopter; both ally classes
        // take the else branch.
        if constexpr (std::is_same_v<C, MainHelicopterAI>)
            route->PlayerHelicopter = agent;
        else
            route->AllyHelicopter = agent;
        for (int n = 1; n <= kRouteWaypoints; ++n) {
            GameObject* t = scene().create_object("T" + std::to_string(n));
            auto it = near.find(n);
            // With n from 1 the nearest unplaced waypoint is T1 at 1000 m, well outside the
            // largest threshold used here, the 60 m of the gunship's T6.
            t->set_position(it != near.end() ? kStart + it->second : Vec3(1000.0f * n, 50, 0));
            route->waypoint(n) = t;
            waypoints_[n] = t;
        }
        return route;
    }
    // Removes every object and lets the removal take effect.
    void reset() {
        // Loops over a copy, so destroying objects cannot disturb the list being walked.
        for (GameObject* root : std::vector<GameObject*>(scene().roots().begin(), scene().roots().end()))
            destroy(root);
        step();
        waypoints_.clear();
    }
    // Needs a waypoint made by helicopter() since the last reset(): for an unknown number the map
    // would add a null pointer and the call would go through it.
    Vec3 at(int n) { return waypoints_[n]->position(); }
    NavMeshAgent* agent_of(Component* c) { return c->get_component<NavMeshAgent>(); }
    GameObject* flag(const char* name, bool active) {
        GameObject* o = scene().create_object(name);
        o->set_active(active);
        return o;
    }

    std::map<int, GameObject*> waypoints_;
};

TEST_F(HelicopterRouteTest, TheHighestActingStationsDestinationWinsFromTheFirstStep) {
    struct Case {
        const char* what;
        std::map<int, Vec3> near;
        int destination;
    };
    // Each destination is the waypoint after the highest station in reach. With T1 and T7 both at
    // 1.5 m, station 1 asks for T2 and station 7 for T8, and T8 stands.
    const std::vector<Case> cases = {
        {"no station within reach: the start waypoint", {}, 5},
        {"within 2 m of T1 at the start", {{1, Vec3(0, 0, 1.5f)}}, 2},
        {"within reach of T1 and T7", {{1, Vec3(0, 0, 1.5f)}, {7, Vec3(1.5f, 0, 0)}}, 8},
        {"T6 at 25 m (its threshold is 30 m)", {{6, Vec3(0, 0, 25)}}, 7},
        {"T22 just beyond 1 m: no landing", {{22, Vec3(0, 0, 1.2f)}}, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        reset();
        auto* heli = helicopter<MainHelicopterAI>(c.near);
        heli->EnemyInstantiate1 = flag("Spawner1", false);
        step();
        EXPECT_EQ(agent_of(heli)->destination(), at(c.destination));
        // Just the T6 row expects destination 7, so this also checks that the spawner stays off in
        // the other rows.
        EXPECT_EQ(heli->EnemyInstantiate1->active_self(), c.destination == 7)
            << "station 6 switches its spawner on";
        // No row places T5 near, so the expected value is 5000 m each time; it shows that
        // distances are measured in the first step, before any refresh falls due.
        EXPECT_FLOAT_EQ(heli->Dis5, distance(kStart, at(5))) << "measured at the start";
    }
}

TEST_F(HelicopterRouteTest, AStationKeepsActingUntilTheNextRefresh) {
    auto* heli = helicopter<MainHelicopterAI>({{1, Vec3(0, 0, 1.5f)}});
    step();
    ASSERT_EQ(agent_of(heli)->destination(), at(2));
    // The helicopter is moved away at once; the stored distance is the start's until 0.4 s.
    heli->game_object().set_position(kStart + Vec3(0, 0, 100));
    const Vec3 elsewhere = kStart + Vec3(50, 0, 0);
    // A marker no station would choose: if station 1 acts in the next step it overwrites this, and
    // if it does not, the marker stays.
    agent_of(heli)->set_destination(elsewhere);
    step();
    EXPECT_EQ(agent_of(heli)->destination(), at(2)) << "station 1 still acts on the stored distance";
    advance(0.4);
    // Set again because station 1 replaced the first marker while the old distance was still
    // stored. The move put the helicopter 98.5 m from T1, so after the refresh nothing replaces
    // it.
    agent_of(heli)->set_destination(elsewhere);
    step();
    EXPECT_EQ(agent_of(heli)->destination(), elsewhere) << "the refresh stored a distance beyond 2 m";
}

TEST_F(HelicopterRouteTest, TheLandingHandsOverAndRestartsItsStepsWithin1m) {
    // From T21 the station's speed (2) carries the helicopter to T22 6 m ahead at altitude.
    auto* heli = helicopter<MainHelicopterAI>({{21, Vec3(0, 0, 0.5f)}, {22, Vec3(0, 0, 6)}});
    GameObject* collider_holder = scene().create_object("HelicopterCollider");
    auto* collider = collider_holder->add_component<BoxCollider>();
    // The collider and the flags below start in the opposite state to the one the landing should
    // leave, so each later check proves that a switch took place.
    collider->set_enabled(false);
    heli->HelicopterCollider = collider;
    heli->Cloud = flag("Cloud", false);
    heli->House1 = flag("House1", true);
    heli->HelicopterCamera = flag("HelicopterCamera", true);
    heli->PlayerCharacter = flag("PlayerCharacter", false);
    heli->PlayerCanvas = flag("PlayerCanvas", false);
    heli->HeatCanvas = flag("HeatCanvas", true);
    heli->Instantiate6 = flag("Gate6", false);
    heli->Instantiate7 = flag("Gate7", false);
    heli->EnemyInstantiate5 = flag("Spawner5", false);
    GameObject* director = scene().create_object("FifthLevelManager");
    auto* manager = director->add_component<FifthLevelSceneManager>();
    heli->FifthLevelManager = director;

    step();
    EXPECT_FLOAT_EQ(agent_of(heli)->speed(), 2);
    ASSERT_TRUE(run_until([&] { return heli->Cloud->active_self(); }, 10)) << "the landing station acts";
    EXPECT_LE(heli->Dis22, 1.0f);
    EXPECT_FALSE(agent_of(heli)->is_on_navmesh()) << "a flyer stays a flyer at the landing";
    EXPECT_TRUE(collider->enabled());
    EXPECT_FALSE(heli->House1->active_self());
    // The base for all the delays below: hand-over at 1 s, departure at 2 s and the next spawner
    // at 5 s.
    const double landed = engine().time();

    // 0.98 s and then 0.04 s more put the two looks at 0.98 s and 1.02 s, on either side of the
    // hand-over.
    advance(0.98);
    EXPECT_FALSE(heli->PlayerCharacter->active_self())
        << "the hand-over comes 1 s after the first landing step";
    advance(0.04);
    EXPECT_TRUE(heli->PlayerCharacter->active_self());
    EXPECT_TRUE(heli->PlayerCanvas->active_self());
    EXPECT_FALSE(heli->HelicopterCamera->active_self());
    EXPECT_FALSE(heli->HeatCanvas->active_self());
    EXPECT_TRUE(manager->HelicopterLand);
    EXPECT_TRUE(heli->Instantiate6->active_self());
    EXPECT_TRUE(heli->Instantiate7->active_self());

    // Every later landing step started its own hand-over: switched off, it comes back.
    heli->PlayerCharacter->set_active(false);
    // Five steps are enough: landing steps 0.02 s apart each began a 1 s wait, so the waits that
    // follow the first fall due one after another.
    advance(0.1);
    EXPECT_TRUE(heli->PlayerCharacter->active_self()) << "a later copy of Wait2 repeats the switches";

    // About 1.12 s have passed since the landing, so the departure is some 0.9 s away and the
    // limit of 2 s leaves room.
    ASSERT_TRUE(run_until([&] { return agent_of(heli)->destination() == at(23); }, 2));
    EXPECT_NEAR(engine().time() - landed, 2.0, 0.05) << "the departure 2 s after the first landing step";
    // Read in the step where the destination turns to T23, so the departure has to set speed,
    // acceleration and turning together with it; the speed was 2 on the way in.
    EXPECT_FLOAT_EQ(agent_of(heli)->speed(), 12);
    EXPECT_FLOAT_EQ(agent_of(heli)->acceleration(), 16);
    EXPECT_FLOAT_EQ(agent_of(heli)->angular_speed(), 4);
    // Three more seconds after the departure, waited for with a limit of 4 s.
    ASSERT_TRUE(run_until([&] { return heli->EnemyInstantiate5->active_self(); }, 4));
    EXPECT_NEAR(engine().time() - landed, 5.0, 0.05);
}

TEST_F(HelicopterRouteTest, Station17ClearsTheRideSoldiersOnlyOnce) {
    auto* heli = helicopter<MainHelicopterAI>({{17, Vec3(0, 0, 1)}});
    for (int i = 0; i < 2; ++i) scene().create_object("Rider")->set_tag(tags::FifthLevelEnemy1);
    GameObject* other = scene().create_object("Hunter");
    other->set_tag(tags::ThirdLevelEnemy);
    // The first step lets the station act and the second leaves time for the removal to take
    // effect.
    step(2);
    EXPECT_TRUE(find_all_with_tag(tags::FifthLevelEnemy1).empty());
    EXPECT_TRUE(scene().find("Hunter")) << "only the ride's soldiers go";
    EXPECT_FALSE(heli->DestroyEnemiesForOneTime);
    scene().create_object("Late rider")->set_tag(tags::FifthLevelEnemy1);
    // Seven steps, 0.14 s, have passed by the end of this, less than the 0.4 s refresh, so station
    // 17 still acts on its stored distance. The late rider survives because
    // DestroyEnemiesForOneTime is off, not because the station fell silent.
    step(5);
    EXPECT_EQ(find_all_with_tag(tags::FifthLevelEnemy1).size(), 1u)
        << "the station acts again, the removal not";
}

TEST_F(HelicopterRouteTest, TheGunshipFlashesAndFiresRocketsAtItsOwnIntervalsAndRedrawsItsTarget) {
    // T6 is 50 m away, inside the 60 m that starts the shooting delay, so the gunship need not fly
    // anywhere first.
    auto* gunship = helicopter<AllyHelicopterAI>({{6, Vec3(0, 0, 50)}});
    for (int i = 0; i < 3; ++i) {
        GameObject* soldier = scene().create_object("Rider" + std::to_string(i));
        soldier->set_tag(tags::FifthLevelEnemy1);
        soldier->set_position(Vec3(-20.0f + 20.0f * i, 0, 80));
    }
    // The rocket template hangs under a switched-off parent: it is inactive in the hierarchy while
    // its own flag stays on, so a copy placed outside that parent would be active.
    GameObject* templates = flag("Templates", false);
    GameObject* rocket = scene().create_object("Rocket");
    rocket->set_parent(templates);
    rocket->add_component<HelicopterMissle>();
    gunship->HelicopterMissle = rocket;
    GameObject* place = scene().create_object("MissleFirePlace");
    place->set_position(Vec3(0, 500, 0));
    gunship->MissleFirePlace = place;
    gunship->MainEnemy = scene().create_object("MainEnemy");

    std::vector<double> flashes, rockets, draws;
    // The could_ values hold each flag as it was one step earlier. could_fire starts false so that
    // a rocket flag which is still off at the beginning is not counted as a shot.
    bool could_shoot = true, could_fire = false, could_change = true;
    double shooting_from = -1;
    const double t0 = engine().time();
    // 40 s of game time in steps of 0.02 s.
    for (int i = 0; i < 40 * 50; ++i) {
        step();
        const double now = engine().time() - t0;
        if (gunship->StartShooting && shooting_from < 0) shooting_from = now;
        // A flag going from on to off marks the event, since each action switches its own flag off
        // until its interval has passed.
        if (could_shoot && !gunship->CanShoot) flashes.push_back(now);
        if (could_fire && !gunship->CanShootMissle) rockets.push_back(now);
        if (could_change && !gunship->CanChangeTarget) draws.push_back(now);
        // Has to come after the comparisons above; stored earlier, the old and new values would be
        // equal and no event would be found.
        could_shoot = gunship->CanShoot;
        could_fire = gunship->CanShootMissle;
        could_change = gunship->CanChangeTarget;
        // Three soldiers give the indices 0 to 2.
        EXPECT_LT(gunship->RandomTarget, 3);
    }
    EXPECT_NEAR(shooting_from, 2.0, 0.05) << "2 s after first coming within 60 m of T6";
    // The first rocket comes at about 5 s and the longest gap is 7 s, so even the slowest run
    // fires at 5, 12, 19 and 26 s. The check is fatal because rockets[0] is read next.
    ASSERT_GE(rockets.size(), 4u);
    EXPECT_NEAR(rockets[0] - shooting_from, 3.0, 0.05) << "the first rocket 3 s after the start of shooting";
    for (size_t i = 1; i < rockets.size(); ++i) {
        const double gap = rockets[i] - rockets[i - 1];
        // The tolerance is a little over one step, because the end of a wait shows only at the
        // next step: 6 s may be seen as 6.02.
        EXPECT_NEAR(gap, std::round(gap), 0.03) << "whole seconds";
        EXPECT_GE(std::round(gap), 5);
        EXPECT_LE(std::round(gap), 7);
    }
    EXPECT_EQ(find_objects_of_type<HelicopterMissle>().size() >= 1, true);
    // At the longest gap of about 1.22 s, the 38 s of shooting still hold some 31 flashes.
    ASSERT_GE(flashes.size(), 20u);
    bool fraction_seen = false;
    for (size_t i = 1; i < flashes.size(); ++i) {
        const double gap = flashes[i] - flashes[i - 1];
        // A wait cannot end early, so the lower bound has only rounding slack, while the upper one
        // allows a step of delay.
        EXPECT_GE(gap, 0.4 - 1e-6);
        EXPECT_LE(gap, 1.2 + 0.021);
        // The only whole number between 0.4 and 1.2 is 1, so whole-second intervals would all lie
        // within 0.05 of it; a gap of 0.7 is 0.3 away and sets the flag.
        fraction_seen |= std::abs(gap - std::round(gap)) > 0.05;
    }
    EXPECT_TRUE(fraction_seen) << "flash intervals are real numbers";
    ASSERT_GE(draws.size(), 6u);
    for (size_t i = 1; i < draws.size(); ++i) EXPECT_NEAR(draws[i] - draws[i - 1], 6.0, 0.03);
}

TEST_F(HelicopterRouteTest, AKeptTargetIndexBeyondTheListIsNoTarget) {
    auto* gunship = helicopter<AllyHelicopterAI>({});
    // Set by hand, since no waypoint is in reach to start the shooting.
    gunship->StartShooting = true;
    GameObject* mesh = scene().create_object("Mesh");
    gunship->AllyHelicopterMesh = mesh;
    GameObject* last = nullptr;
    for (int i = 0; i < 2; ++i) {
        last = scene().create_object("Rider" + std::to_string(i));
        last->set_tag(tags::FifthLevelEnemy1);
        last->set_position(Vec3(50, 0, 0));
    }
    step();
    // Index 1 is valid for two soldiers. Destroying one leaves a list of one, and the kept index
    // then points past its end.
    gunship->RandomTarget = 1;
    destroy(last);
    step();
    // Taken after the step in which the removal takes effect, so turning towards the old target
    // does not count. The 0.2 s that follow are far shorter than the 6 s between draws, so no new
    // target is drawn.
    const Quat before = mesh->rotation();
    step(10);
    EXPECT_EQ(mesh->rotation(), before) << "index 1 of a one-soldier list: no turning";
    // Fails only if both flags are off together.
    EXPECT_FALSE(gunship->CanShoot == false && gunship->EnemyChangeCoolDown == false);
}

TEST_F(HelicopterRouteTest, TheSecondHelicopterStartsAtT6AndSwitchesItselfOffAtT10) {
    auto* heli = helicopter<AllyHelicopter2>({});
    step();
    EXPECT_EQ(agent_of(heli)->destination(), at(6));
    // The second part needs a new helicopter whose first measurement already finds T10, 3 m away;
    // the one above has stored its distances.
    reset();
    heli = helicopter<AllyHelicopter2>({{10, Vec3(0, 0, 3)}});
    step();
    EXPECT_FALSE(heli->game_object().active_self());
}

}  // namespace
}  // namespace fps::test
