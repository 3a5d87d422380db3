// The stored distances of a guided route: zero until the first refresh (or measured at start),
// rewritten every period of scaled game time, frozen while time stands still.

#include "support/engine_fixture.h"

#include "combat/waypoint_distances.h"

namespace fps::test {
namespace {

// Passes the addresses of its own two floats to the helper it owns, so the distances show up
// directly in Dis1 and Dis2. The callback given to the helper counts refreshes, which lets a test
// tell a periodic rewrite from a one-off measurement.
class RouteOwner : public Component {
public:
    Ref<GameObject> Agent;
    Ref<GameObject> T1;
    Ref<GameObject> T2;
    float Dis1 = 0;
    float Dis2 = 0;
    float period = 0.4f;
    bool measure_at_start = false;
    int refreshes = 0;

    void start() override {
        distances_ = std::make_unique<WaypointDistances>(
            *this, period, [this] { return Agent.get(); },
            std::vector<WaypointDistances::Row>{{&Dis1, &T1, "T1"}, {&Dis2, &T2, "T2"}});
        if (measure_at_start) distances_->measure();
        distances_->start([this] { ++refreshes; });
    }
    static void reflect(TypeBuilder<RouteOwner>&) {}

private:
    std::unique_ptr<WaypointDistances> distances_;
};
FPS_REGISTER_COMPONENT(RouteOwner)

class WaypointDistancesTest : public EngineTest {
protected:
    RouteOwner* route(float period, bool measure_at_start) {
        GameObject* o = scene().create_object("Route");
        // The object stays off while it is wired, because start() copies the period and reads
        // measure_at_start once; both must be set before set_active(true).
        o->set_active(false);
        agent_ = scene().create_object("Agent");
        GameObject* t1 = scene().create_object("T1");
        // With the agent at the origin this gives round distances: sqrt(9 + 16) = 5 to T1 and 2 to
        // T2.
        t1->set_position(Vec3(3, 0, 4));
        GameObject* t2 = scene().create_object("T2");
        t2->set_position(Vec3(0, 0, -2));
        auto* r = o->add_component<RouteOwner>();
        r->Agent = agent_;
        r->T1 = t1;
        r->T2 = t2;
        r->period = period;
        r->measure_at_start = measure_at_start;
        o->set_active(true);
        return r;
    }
    GameObject* agent_ = nullptr;
};

TEST_F(WaypointDistancesTest, FieldsReadZeroUntilTheFirstRefreshThenFollowTheAgentEveryPeriod) {
    for (float period : {0.4f, 1.0f}) {
        SCOPED_TRACE(period);
        RouteOwner* r = route(period, false);
        advance(period - 0.05);
        EXPECT_EQ(r->Dis1, 0);
        EXPECT_EQ(r->Dis2, 0);
        advance(0.1);
        EXPECT_FLOAT_EQ(r->Dis1, 5);
        EXPECT_FLOAT_EQ(r->Dis2, 2);
        agent_->set_position(Vec3(3, 0, 0));
        // The clock stands at period + 0.05, so this stops 0.05 short of the second refresh and
        // the next advance passes it. From (3, 0, 0) T1 is then 4 away.
        advance(period - 0.1);
        EXPECT_FLOAT_EQ(r->Dis1, 5) << "the stored value until the next refresh";
        advance(0.1);
        EXPECT_FLOAT_EQ(r->Dis1, 4);
        EXPECT_EQ(r->refreshes, 2);
        destroy(&r->game_object());
        destroy(agent_);
        step();
    }
}

TEST_F(WaypointDistancesTest, AnOwnerThatMeasuresAtStartHasItsDistancesAtOnce) {
    RouteOwner* r = route(1, true);
    step();
    EXPECT_FLOAT_EQ(r->Dis1, 5);
    EXPECT_FLOAT_EQ(r->Dis2, 2);
    // measure() fills the fields without running the refresh callback.
    EXPECT_EQ(r->refreshes, 0);
}

TEST_F(WaypointDistancesTest, TheRefreshRunsOnScaledTimeAndStandsStillAtTimeScaleZero) {
    RouteOwner* r = route(0.4f, false);
    advance(0.45);
    ASSERT_EQ(r->refreshes, 1);
    engine().set_time_scale(0);
    agent_->set_position(Vec3(3, 0, 0));
    advance(5);
    EXPECT_EQ(r->refreshes, 1);
    EXPECT_FLOAT_EQ(r->Dis1, 5);
    engine().set_time_scale(0.5f);
    // The clock stopped at 0.45 and the next refresh is due at 0.8. At half speed 0.6 s adds 0.3,
    // giving 0.75; another 0.2 s adds 0.1, giving 0.85.
    advance(0.6);
    EXPECT_EQ(r->refreshes, 1) << "each game second takes two at half speed";
    advance(0.2);
    EXPECT_EQ(r->refreshes, 2);
    EXPECT_FLOAT_EQ(r->Dis1, 4);
}

TEST_F(WaypointDistancesTest, AMissingWaypointKeepsItsFieldAndTheRouteEndsWithItsObject) {
    RouteOwner* r = route(0.4f, false);
    r->T2 = {};
    // A value no measurement here would produce, so finding it later proves the field was not
    // written.
    r->Dis2 = 7;
    advance(0.45);
    EXPECT_FLOAT_EQ(r->Dis1, 5);
    EXPECT_FLOAT_EQ(r->Dis2, 7);
    advance(1);
    // Refreshes fell at 0.4, 0.8 and 1.2 s, yet the missing waypoint is reported once.
    EXPECT_EQ(log().count("T2 is not set"), 1);
    r->game_object().set_active(false);
    agent_->set_position(Vec3(3, 0, 0));
    advance(2);
    r->game_object().set_active(true);
    // Switching the object back on does not resume the refresh: a live route would read 4 by now.
    advance(2);
    EXPECT_FLOAT_EQ(r->Dis1, 5) << "a route switched off stays frozen";
}

}  // namespace
}  // namespace fps::test
