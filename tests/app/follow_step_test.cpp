// The follow step on the ally's short route: it walks after the ally, closes in to the near edge
// of its band once the ally halts and stands there, and fails with where the player stood and how
// far the object was.

#include "levels/one_three/ally_route.h"

#include "app/session_script.h"
#include "platform/ui/input.h"
#include "support/step_runner.h"

namespace fps::test {
namespace {

class FollowStepTest : public AllyRouteTest {
protected:
    std::string play(const std::string& steps) {
        return test::play(engine(), input, steps, [&] { step(); });
    }
    float apart() {
        Vec3 d = object("PlayerRig/Player")->position() - ally_at();
        d.y = 0;
        return glm::length(d);
    }
    InputSource input;
};

TEST_F(FollowStepTest, WalksAfterTheAllyStandsAtTheNearEdgeAndFailsSayingHowFarItWas) {
    load_route();
    const Vec3 start = object("PlayerRig/Player")->position();
    ASSERT_EQ(play(R"({"follow": {"object": "Ally", "until": {"active": "SoldierHUD/GuideText1"}}})"), "");
    EXPECT_GT(object("PlayerRig/Player")->position().z - start.z, 15) << "it walked after the ally";
    EXPECT_LT(apart(), 10) << "the text shows only with the player near";

    // The ally waits at its ambush: the player closes in to under 3 m and stands.
    const std::string failure = play(
        R"({"follow": {"object": "Ally", "until": {"active": "SoldierHUD/GuideText12"}}, "timeout": 4})");
    EXPECT_NE(failure.find("follow: the condition did not hold after 4 s (\"SoldierHUD/GuideText12\" is "
                           "inactive); player at ("),
              std::string::npos)
        << failure;
    EXPECT_NE(failure.find("), \"Ally\" at ("), std::string::npos) << failure;
    EXPECT_NE(failure.find(" m away"), std::string::npos) << failure;
    EXPECT_LT(apart(), 3);
    EXPECT_GT(apart(), 2);
    EXPECT_FALSE(input.holds_key("W")) << "let go at the end";

    // Near and far in their own words.
    EXPECT_EQ(play(R"({"follow": {"object": "Ally", "near": 1, "far": 1.5,
                                  "until": {"field": "Ally#FirstLevelNewFriendNav.DisP", "at_most": 2}}, "timeout": 10})"),
              "");
    EXPECT_LT(apart(), 2);
}

TEST_F(FollowStepTest, WithoutAConditionOrALeaderItFails) {
    load_route();
    try {
        play(R"({"follow": {"object": "Ally"}})");
        ADD_FAILURE() << "a follow without its condition ran";
    } catch (const StepArgumentError& e) {
        EXPECT_STREQ(
            e.what(),
            "follow.until: expected the condition that ends the walk (as for wait_until), got nothing");
    }
    EXPECT_NE(play(R"({"follow": {"object": "Nobody", "until": {"scene": 99}}})")
                  .find("follow: found no active object \"Nobody\"; player at ("),
              std::string::npos);
}

}  // namespace
}  // namespace fps::test
