// Leading a moving target: the projectile model flies where physics flies the launched body, the
// watched motion of a jet on a curve predicts where it will be, and `aim_at` with "lead" puts a
// real grenade into a faster jet of level four, or fails with the miss when the shot cannot
// catch the target.

#include "progress/services_fixture.h"

#include "app/scripted_player/lead_aim.h"
#include "app/session_script.h"
#include "combat/fps_character_controller.h"
#include "levels/two_four_five/fourth_level_enemy_aircraft.h"
#include "platform/data/project_settings.h"
#include "platform/data/scene_file.h"
#include "platform/physics/physics.h"
#include "platform/render/camera_rigs.h"
#include "platform/ui/input.h"
#include "support/step_runner.h"

#include <gmock/gmock.h>
#include <glm/geometric.hpp>

#include <cmath>

namespace fps::test {
namespace {

// Keeps where its body was before each physics step.
class FlightProbe : public Component {
public:
    std::vector<Vec3> before_step;
    void fixed_update() override { before_step.push_back(game_object().position()); }
    static void reflect(TypeBuilder<FlightProbe>&) {}
};
FPS_REGISTER_COMPONENT(FlightProbe)

using scripted::Projectile;
using scripted::TargetTrack;

class ProjectileModelTest : public EngineTest {};

TEST_F(ProjectileModelTest, ThePushedBodyFliesWhereTheModelSays) {
    for (const bool gravity : {true, false}) {
        SCOPED_TRACE(gravity ? "falling" : "gravity off");
        GameObject* body = scene().create_object("Grenade");
        body->set_position({0, 2, 0});
        body->add_component<SphereCollider>();
        auto* rb = body->add_component<Rigidbody>();
        rb->set_mass(2);
        rb->set_use_gravity(gravity);
        auto* probe = body->add_component<FlightProbe>();
        const Vec3 direction = normalized(Vec3(1, 1, 0.5f));
        const float force = 6000;
        rb->add_force(direction * force);  // as the gun pushes its Bullet copy
        advance(1.5);
        Projectile model;
        model.origin = {0, 2, 0};
        model.step = Time::fixed_delta_time();
        model.speed = force * model.step / 2;
        if (gravity) model.gravity = Physics::gravity();
        ASSERT_GT(probe->before_step.size(), 60u);
        for (size_t k = 0; k < probe->before_step.size(); k += 10) {
            const float t = static_cast<float>(k) * model.step;
            EXPECT_LT(glm::length(probe->before_step[k] - model.at(direction, t)), 0.01f)
                << "after " << k << " steps";
        }
        destroy(body);
        step();
    }
}

// A jet flying a circle of 150 m at 40 m/s, watched every 1/60 s.
Vec3 circling(double t) {
    const double w = 40.0 / 150.0;
    return Vec3(static_cast<float>(150 * std::cos(w * t)), 60, static_cast<float>(150 * std::sin(w * t)));
}

TEST(TargetTrackTest, AJetOnACurveIsPredictedWhereItWillBe) {
    TargetTrack track;
    EXPECT_FALSE(track.ready());
    double t = 0;
    for (; t < 0.5; t += 1.0 / 60) track.observe(t, circling(t));
    ASSERT_TRUE(track.ready());
    // Straight-line extrapolation would be off by v^2/R * t^2 / 2 = 12 m sideways after 1.5 s;
    // the turn the track sees leaves the curve's change of turn: metres along the track, where
    // the jet is 18 m long, and under a fifth of its 5 m height across it.
    const double last = t - 1.0 / 60;
    for (const double ahead : {0.0, 0.5, 1.5}) {
        SCOPED_TRACE(ahead);
        const Vec3 truth = circling(last + ahead);
        const Vec3 error = track.predict(last + ahead) - truth;
        const Vec3 along = normalized(circling(last + ahead + 0.01) - truth);
        EXPECT_LT(std::fabs(glm::dot(error, along)), 2.5f);
        EXPECT_LT(glm::length(error - along * glm::dot(error, along)), 1.0f);
    }
    // A shot from the ground at the intercept meets the prediction where it says.
    Projectile shot;
    shot.origin = {0, 1.7f, 0};
    shot.speed = 150;
    shot.gravity = {0, -9.81f, 0};
    const auto meet = scripted::intercept(shot, track, t);
    ASSERT_TRUE(meet);
    EXPECT_LT(glm::length(shot.at(meet->direction, meet->flight) - meet->point), 0.01f);
    // Flights are scanned every 2 ms: the nearest sample lies within half a sample's travel.
    EXPECT_LT(scripted::miss_of(shot, meet->direction, track, t).distance, 0.5f * 150 * 0.002f);
    // A target it cannot catch within the flight allowed: none.
    shot.speed = 1;
    EXPECT_FALSE(scripted::intercept(shot, track, t, 10));
}

class LeadAimStepTest : public ServicesTest {
protected:
    void SetUp() override {
        apply_project_settings();
        Prefs::set_float("FPSSensitivityValue", 2);
        std::vector<std::string> problems;
        ASSERT_TRUE(load_scene_file(scene(), "scenes/fourth_level.json", problems))
            << ::testing::PrintToString(problems);
        step();
        jet = find_object("Su27")->get_component<FourthLevelEnemyAircraft>();
        gun = find_object_of_type<FPSCharacterController>();
        ASSERT_NE(gun, nullptr);
    }
    std::string play_steps(const std::string& steps) {
        return play(engine(), input, steps, [this] { step(); });
    }
    FourthLevelEnemyAircraft* jet = nullptr;
    FPSCharacterController* gun = nullptr;
    InputSource input;
};

TEST_F(LeadAimStepTest, TheLeadPutsAGrenadeIntoAJetTwiceAsFastAsTheShippedOne) {
    // At 80 m/s the jet flies 80 m in the grenade's flight: a shot at where it is now misses by
    // far more than the jet is long.
    find_object("Su27")->get_component<DollyCart>()->speed = 80;
    EXPECT_EQ(play_steps(R"({"aim_at": {"object": "Su27", "lead": true}}, {"fire": 1})"), "");
    ASSERT_TRUE(run_until([&] { return jet->Su27_Health < 2; }, 3));
    EXPECT_EQ(jet->Su27_Health, 1);
}

TEST_F(LeadAimStepTest, AShotThatCannotCatchTheTargetFailsWithTheMissItWouldMake) {
    gun->BulletSpeed = 100;  // 2 m/s: the jet flies away from anything it launches
    const std::string failure = play_steps(R"({"aim_at": {"object": "Su27", "lead": true}, "timeout": 1})");
    EXPECT_THAT(failure, ::testing::HasSubstr("aim_at: the lead on \"Su27\" did not settle within 1 s"));
    EXPECT_THAT(failure, ::testing::HasSubstr("a shot now would pass"));
    EXPECT_THAT(failure, ::testing::HasSubstr("cannot catch it"));
}

TEST_F(LeadAimStepTest, AGunThatLaunchesNothingCannotLead) {
    gun->Level_FourthLevel = false;
    EXPECT_THAT(play_steps(R"({"aim_at": {"object": "Su27", "lead": true}})"),
                ::testing::HasSubstr("launches no projectile"));
}

}  // namespace
}  // namespace fps::test
