// The rewarded coin ad of the real menu scene: its button, wait text, received page, cooldown
// text and the follow button it offers.

#include "menu/menu_fixture.h"

#include "platform/services/app_services.h"
#include "progress/saved_keys.h"
#include "progress/video_ad_manager.h"

#include <chrono>

namespace fps::test {
namespace {

// Plays one rewarded ad from the tap on the menu's button to the moment the button works again.
// The wall clock is faked and the ad's replies are queued before the tap that asks for them, so
// the test moves time with clock.advance and step.
constexpr const char* kAdButton = "Canvas/MainScreen/ADwatchButton";

TEST_F(MenuTest, TheCoinAdPaysShowsTheFollowButtonAndCountsDownItsHour) {
    FakeWallClock& clock =
        FakeWallClock::install(std::chrono::system_clock::time_point(std::chrono::hours(500000)));
    load_menu_scene();
    const int coins = Prefs::get_int(saved_key::Coins);
    ASSERT_FALSE(shown("Canvas/FollowInstagramButton"));
    EXPECT_TRUE(shown(std::string(kAdButton) + "/AdReadyText"));

    ads().script_show({AdReply::opened(), AdReply::rewarded(3), AdReply::closed()});
    ASSERT_TRUE(tap(kAdButton));
    EXPECT_TRUE(shown(std::string(kAdButton) + "/RewardAdPleaseWaitText"));
    EXPECT_FALSE(tap(kAdButton)) << "held while the ad is asked for";
    step(8);
    // The payout is 400 coins although the scripted reply carries 3, so the reply's amount is not
    // what the menu adds.
    EXPECT_EQ(Prefs::get_int(saved_key::Coins), coins + 400);
    EXPECT_TRUE(shown("Canvas/RewardAdCoinsReceivedPage"));
    EXPECT_TRUE(shown("Canvas/FollowInstagramButton"));
    EXPECT_EQ(Prefs::get_string(saved_key::InstaFollowButtonCanShow), "True");
    EXPECT_FALSE(button_at(kAdButton)->interactable);
    EXPECT_FALSE(shown(std::string(kAdButton) + "/AdReadyText"));
    EXPECT_EQ(at(std::string(kAdButton) + "/AdTimerText")->get_component<Text>()->text, "1h00m00s");
    ASSERT_EQ(ads().requests().size(), 1u);
    EXPECT_EQ(ads().requests()[0].kind, AdKind::Rewarded);

    ASSERT_TRUE(tap("Canvas/RewardAdCoinsReceivedPage/CloseButton"));
    EXPECT_FALSE(shown("Canvas/RewardAdCoinsReceivedPage"));

    // 61 minutes is one more than the 1h00m00s shown above. The step lets the menu notice the new
    // time before the tap.
    clock.advance(std::chrono::minutes(61));
    step();
    EXPECT_TRUE(tap(kAdButton)) << "ready again after the hour";
}

}  // namespace
}  // namespace fps::test
