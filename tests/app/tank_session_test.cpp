// The tank range played by the scripted player (tests/fixtures/vehicles/tank_session.json): it
// drives through the zone to the firing point, lays the gun on the enemy box with the orbit
// camera and fires with X. The box is destroyed once, the zone saw the tank and the shell, and
// the shell is gone. Beside it, what the tank steps do on their own.

#include "platform/packages/tank_range.h"

#include "app/session_script.h"
#include "platform/ui/input.h"
#include "support/step_runner.h"

namespace fps::test {
namespace {

class TankSessionTest : public TankRangeTest {
protected:
    void SetUp() override { load_tank_range(); }

    std::string play(const std::string& steps) {
        return test::play(engine(), input, steps, [&] { step(); });
    }

    InputSource input;
};

TEST_F(TankSessionTest, TheScriptedPlayerDrivesLaysTheGunAndDestroysTheBox) {
    std::string error;
    auto script = read_session_fixture("vehicles/tank_session.json", error);
    ASSERT_TRUE(script) << error;
    ASSERT_EQ(test::play(engine(), input, script->steps, [&] { step(); }), "");

    EXPECT_LT(glm::length(tank()->position() - object("FiringPoint")->position()), 2.5f);
    EXPECT_EQ(zone()->entered["PlayerTank"], 1);
    EXPECT_EQ(zone()->left["PlayerTank"], 1);
    EXPECT_EQ(enemy()->calls, 1);
    EXPECT_EQ(zone()->entered["TankBullet"], 1) << "the shell crossed the zone on its way back";
    EXPECT_TRUE(shells().empty());
}

TEST_F(TankSessionTest, LookTurnsTheOrbitByItsSpeedsAndDriveToSaysWhereTheTankGotTo) {
    orbit()->horizontal_orbit_speed = 2.5f;
    const float yaw = orbit()->yaw();
    ASSERT_EQ(play(R"({"look": {"yaw": 90, "pitch": 5}})"), "");
    step();
    EXPECT_NEAR(delta_angle(yaw, orbit()->yaw()), 90, 1e-3f);

    // Beyond the east wall: the tank stands at the wall when the step gives up.
    const std::string failed = play(R"({"drive_to": [60, 0, 0], "timeout": 6})");
    EXPECT_EQ(failed.rfind("drive_to: the tank got to (", 0), 0u) << failed;
    EXPECT_NE(failed.find("m short of (60.00, 0.00, 0.00) after 6 s"), std::string::npos) << failed;
    EXPECT_GT(tank()->position().x, 37.0f);
    step();
    EXPECT_FLOAT_EQ(Input::get_axis("Vertical"), 0) << "the stick is let go";

    ASSERT_EQ(play(R"({"drive_to": {"point": [0, 0, -30], "within": 1}})"), "");
    EXPECT_LT(glm::length(Vec2(tank()->position().x, tank()->position().z + 30)), 1.0f);
    EXPECT_LT(std::fabs(drive()->speed()), 0.5f);
}

}  // namespace
}  // namespace fps::test
