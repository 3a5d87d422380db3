// The scene's rewarded ads and what they pay, against the scripted ad service: every placement
// under every answer the service can give, the coin ad's cooldown, the double coins, the
// continue of each level and the zombie shop's offer ladder.

#include "progress/services_fixture.h"

#include "levels/two_four_five/player_tank_health.h"
#include "platform/animation/animator.h"
#include "platform/data/scene_file.h"
#include "platform/render/render_state.h"
#include "platform/services/app_services.h"
#include "platform/services/settings.h"
#include "platform/ui/ui.h"
#include "progress/end_lose_menu.h"
#include "progress/end_win_menu.h"
#include "progress/follow_button_host.h"
#include "progress/reward_ad_timer.h"
#include "progress/saved_keys.h"
#include "progress/video_ad_manager.h"
#include "progress/zombie_offer_clock.h"
#include "progress/zombie_shop_rewards.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <string>
#include <vector>

namespace fps::test {
namespace {

// ---- stand-ins for the higher layers
// ------------------------------------------------------------------------

class AdTestShop : public Component, public ZombieShopRewards {
public:
    // One entry per call, in call order and with repeats kept: a bundle of three grenades leaves
    // three "Grenade" entries. The ladder test compares the whole list, so the order of the grants
    // counts as well as their number.
    std::vector<std::string> grants;
    void AD_AmmoReward() override { grants.push_back("Ammo"); }
    void AD_ExtraLifeReward() override { grants.push_back("ExtraLife"); }
    void AD_ShieldReward() override { grants.push_back("Shield"); }
    void AD_GrenadeReward() override { grants.push_back("Grenade"); }
    void AD_HeartAmountIncreaseReward() override { grants.push_back("HeartAmount"); }
    void AD_BulletDamageIncreaseReward() override { grants.push_back("BulletDamage"); }
    void AD_EnergyAmountIncreaseReward() override { grants.push_back("Energy"); }
    void AD_GrenadeDamageIncreaseReward() override { grants.push_back("GrenadeDamage"); }
    void AD_ShieldAmountIncrease() override { grants.push_back("ShieldAmount"); }
    void AD_2000MoneyReward() override { grants.push_back("2000"); }
    void AD_3000MoneyReward() override { grants.push_back("3000"); }
    void AD_4000MoneyReward() override { grants.push_back("4000"); }
    static void reflect(TypeBuilder<AdTestShop>&) {}
};
FPS_REGISTER_COMPONENT(AdTestShop)

class AdTestDirector : public Component, public ZombieOfferClock {
public:
    // Each start of the countdown adds its length here. The fixture takes the size of this list as
    // the number of shop rewards paid.
    std::vector<float> countdowns;
    void start_offer_countdown(float seconds) override { countdowns.push_back(seconds); }
    static void reflect(TypeBuilder<AdTestDirector>&) {}
};
FPS_REGISTER_COMPONENT(AdTestDirector)

class AdTestMenu : public Component, public FollowButtonHost {
public:
    int follow_shown = 0;
    void show_follow_button() override { ++follow_shown; }
    static void reflect(TypeBuilder<AdTestMenu>&) {}
};
FPS_REGISTER_COMPONENT(AdTestMenu)

GameObject* make(GameObject* parent, const std::string& name, bool active = true) {
    // Creates in the active scene, so it works as a free function outside the fixture's members.
    // The object is switched on or off before any component is added to it.
    GameObject* o = active_scene().create_object(name, parent);
    o->set_active(active);
    return o;
}
Button* make_button(GameObject* parent, const std::string& name, bool active = true) {
    return make(parent, name, active)->add_component<Button>();
}

using P = VideoAdManager::Placement;
using Clock = std::chrono::system_clock;

// 2026-03-01 12:00 UTC.
const Clock::time_point kStart = Clock::time_point(std::chrono::seconds(1772366400));

// Maps a placement to the setting that holds its ad zone. The empty string after the switch is
// reached only by a value outside the listed enumerators.
const char* zone_key(P p) {
    switch (p) {
        case P::MenuCoins:
            return setting_keys::kAdZoneMenuCoins;
        case P::StoryDoubleCoins:
            return setting_keys::kAdZoneWinDoubleCoins;
        case P::ContinueAfterDie:
            return setting_keys::kAdZoneContinueAfterDeath;
        case P::ZombieDoubleCoins:
            return setting_keys::kAdZoneZombieDoubleCoins;
        case P::ZombieShop:
            return setting_keys::kAdZoneZombieShop;
        case P::Interstitial:
            return setting_keys::kAdZoneStoryInterstitial;
    }
    return "";
}
// Gives each placement a zone of its own, differing only in the letter: an enumerator of value 0
// yields 'a', one of value 2 yields 'c'. A request or log line that names a zone can therefore be
// traced to one placement.
std::string zone_of(P p) {
    return std::string("0000000000000000000000") + static_cast<char>('a' + p) + "0";
}
const char* placement_name(P p) {
    switch (p) {
        case P::MenuCoins:
            return "main-menu coins";
        case P::StoryDoubleCoins:
            return "story double coins";
        case P::ContinueAfterDie:
            return "continue after death";
        case P::ZombieDoubleCoins:
            return "zombie double coins";
        case P::ZombieShop:
            return "zombie-shop offers";
        case P::Interstitial:
            return "interstitial";
    }
    return "?";
}
// The interstitial is left out because it pays nothing and holds no control; it has its own test
// at the end.
constexpr std::array<P, 5> kRewarded{P::MenuCoins, P::StoryDoubleCoins, P::ContinueAfterDie,
                                     P::ZombieDoubleCoins, P::ZombieShop};

// Wires one manager to all placements at once, so that a test can see an ad for one of them leave
// the others alone. A test calls build(), scripts the ad service, sends a request and steps the
// engine until the replies have arrived.
class VideoAdManagerTest : public ServicesTest {
protected:
    VideoAdManagerTest() {
        // The wall clock stands at kStart until a test advances it. Stepping frames does not move
        // it, which is why cooldown texts can be compared exactly.
        clock = &FakeWallClock::install(kStart);
        // The zones are in the settings before build() creates the manager, so a manager never
        // starts without them.
        for (P p : kRewarded) Settings::current().set_for_test(zone_key(p), zone_of(p));
        Settings::current().set_for_test(zone_key(P::Interstitial), zone_of(P::Interstitial));
    }

    // One scene with every placement wired: a level (flag FirstLevel) with its win and lose
    // pages, the menu's coin button and cooldown, and the zombie shop's nine offers.
    void build(LevelFlag flag = LevelFlag::FirstLevelNew) {
        // Tests with a table of cases call build() once per case. The old world is destroyed and a
        // frame stepped first, so that there are not two managers, or two objects tagged
        // "SceneManager", side by side. Stored values are not reset here: coins and the last watch
        // time carry over from one case to the next.
        if (level.world) {
            destroy(level.world);
            step();
        }
        // All objects are created and wired inside one batch, and the flags are set before it
        // ends. The step after end_batch() is the first frame run with the finished scene.
        scene().begin_batch();
        level = build_level_scene(scene(), flag);
        GameObject* world = level.world;

        // The tank of level two, wired to the level's pages.
        level.tank->LoseCanvas = level.lose_canvas;
        level.tank->EndCanvas = level.end_canvas;
        level.tank->MainControllerCanvas = level.controls;
        level.tank->PausePostPro = level.pause_post_pro;
        level.tank->MainPostPro = level.main_post_pro;

        // The story win and the zombie win share this button, so locked() reads the same control
        // for both placements.
        double_coin = make_button(world, "DoubleCoinButton");
        continue_button = make_button(world, "ContinueAfterDieButton");
        gain_text = make(world, "WinCoinGainText")->add_component<Text>();

        coin_button = make_button(world, "RewardAdButton");
        wait_text = make(world, "RewardAdPleaseWaitText", false);
        received_page = make(world, "RewardAdCoinsReceivedPage", false);
        GameObject* timer_obj = make(world, "RewardAdTimer");
        ad_timer_text = make(timer_obj, "AdTimer", false)->add_component<Text>();
        ad_ready_text = make(timer_obj, "AdReadyText", false)->add_component<Text>();
        timer = timer_obj->add_component<RewardAdTimer>();
        timer->MenuRewardADButton = coin_button;
        // One minute, which the timer shows as "0h01m00s" right after a reward.
        timer->msToWait = 60000;
        timer->AdTimer = ad_timer_text;
        timer->AdReadyText = ad_ready_text;
        menu = make(world, "MainMenuManager")->add_component<AdTestMenu>();

        shop = make(world, "ZombieShopManager")->add_component<AdTestShop>();
        GameObject* director_obj = make(world, "ZombieFirstLevelSceneManager");
        // None of the manager's fields below is given the director; it carries this tag instead.
        director_obj->set_tag("SceneManager");
        director = director_obj->add_component<AdTestDirector>();
        shop_wait_text = make(world, "ZombieShopRewardAdPleaseWaitText", false);
        shop_received_page = make(world, "ZombieShopRewardReceivedPage", false);
        for (int i = 0; i < 9; ++i) {
            // The first offer alone starts on show, which the ladder relies on: the offer that is
            // active decides the bundle. The other eight carry an Animator, and the ninth needs
            // one because its animation is switched off after a claim.
            offers[i] = make_button(world, "ZombieShopSpecialOfferButton" + std::to_string(i + 1), i == 0);
            if (i > 0) offers[i]->game_object().add_component<Animator>();
        }

        GameObject* manager_obj = make(world, "VideoAdManager");
        m = manager_obj->add_component<VideoAdManager>();
        m->EndWinManager = &level.win->game_object();
        m->EndLoseManager = &level.vitals->game_object();
        m->TankHealthManager = &level.tank->game_object();
        m->MainMenuManagerObj = &menu->game_object();
        m->DoubleCoinButton = &double_coin->game_object();
        m->ContinueAfterDieButton = &continue_button->game_object();
        m->RewardAdButton = &coin_button->game_object();
        // The order of this list must match the ladder: entry i receives offers[i], whose object
        // is numbered i + 1. Two entries swapped would hand out the right bundles in the wrong
        // order.
        Ref<GameObject>* offer_fields[9] = {
            &m->ZombieShopSpecialOfferButton1, &m->ZombieShopSpecialOfferButton2,
            &m->ZombieShopSpecialOfferButton3, &m->ZombieShopSpecialOfferButton4,
            &m->ZombieShopSpecialOfferButton5, &m->ZombieShopSpecialOfferButton6,
            &m->ZombieShopSpecialOfferButton7, &m->ZombieShopSpecialOfferButton8,
            &m->ZombieShopSpecialOfferButton9};
        for (int i = 0; i < 9; ++i) *offer_fields[i] = &offers[i]->game_object();
        m->ZombieShopManagerObj = &shop->game_object();
        m->RewardAdTimerObj = timer_obj;
        m->RewardAdCoinsReceivedPage = received_page;
        m->RewardAdPleaseWaitText = wait_text;
        m->ZombieShopRewardAdPleaseWaitText = shop_wait_text;
        m->ZombieShopRewardReceivedPage = shop_received_page;
        m->WinCoinGainText = gain_text;
        // The manager is new in each build, so exactly one level flag is set on it and none is
        // left from an earlier case.
        switch (flag) {
            case LevelFlag::FirstLevelNew:
                m->FirstLevel = true;
                break;
            case LevelFlag::SecondLevel:
                m->SecondLevel = true;
                break;
            case LevelFlag::ThirdLevel:
                m->ThirdLevel = true;
                break;
            case LevelFlag::FourthLevel:
                m->FourthLevel = true;
                break;
            case LevelFlag::FifthLevel:
                m->FifthLevel = true;
                break;
        }
        // These two values fix what the coin placements pay: two stars give 200 for the story win,
        // and the run's 150 coins are paid again for the zombie win. payments() divides by the
        // same amounts, so change them together.
        level.win->WinTwoStar = true;
        level.vitals->GainedCoins = 150;
        scene().end_batch();
        step();
        // Read after the first frame, so that coins stored while the scene starts up do not count
        // as an ad's payment. The events are cleared at this point for the same reason.
        coins_before = Prefs::get_int(saved_key::Coins);
        events().clear();
    }

    // Calls the manager directly and not through a button's tap. A repeated request then reaches
    // the manager's own guard even while the button is not interactable.
    void request(P p) {
        switch (p) {
            case P::MenuCoins:
                m->RequestRewardVideoAD();
                break;
            case P::StoryDoubleCoins:
                m->RequestRewardVideoADDoubleCoins();
                break;
            case P::ContinueAfterDie:
                m->RequestRewardDieVideoAD();
                break;
            case P::ZombieDoubleCoins:
                m->RequestRewardVideoADZombieModeDoubleCoins();
                break;
            case P::ZombieShop:
                m->RequestZombieShopVideoAD();
                break;
            case P::Interstitial:
                m->RequestInterstitialVideoAD();
                break;
        }
    }

    // How many times the placement has paid since build().
    int payments(P p) const {
        // Works on the gain since build(), in whole payments: 400 more coins for the menu
        // placement count as 1, 800 as 2. This holds while one coin placement is in use and the
        // amounts set by build() are unchanged; tests with other amounts compare the coins
        // themselves.
        const int coins = Prefs::get_int(saved_key::Coins) - coins_before;
        switch (p) {
            case P::MenuCoins:
                return coins / 400;
            case P::StoryDoubleCoins:
                return coins / 200;
            case P::ContinueAfterDie:
                // Counts the level's revive event, not the ad's reward event. It needs a story
                // level flag: a continue in a zombie run sends no such event and would count as 0.
                return Analytics::recorder().count("LostLevelDieVideAD");
            case P::ZombieDoubleCoins:
                return coins / 150;
            case P::ZombieShop:
                // Every bundle of the ladder starts one countdown, so a reward without an offer on
                // show counts as no payment.
                return static_cast<int>(director->countdowns.size());
            case P::Interstitial:
                return 0;
        }
        return 0;
    }

    // The placement's controls are held while its ad is asked for.
    bool locked(P p) const {
        switch (p) {
            case P::MenuCoins:
                // All three signs are needed, because the button is also off during a cooldown.
                // After a paid menu ad the stored watch time still holds in the next case, and the
                // wait text and Clicked tell an ad being asked for from a cooldown that is
                // running.
                return !coin_button->interactable && wait_text->active_self() && timer->Clicked;
            case P::StoryDoubleCoins:
            case P::ZombieDoubleCoins:
                return !double_coin->interactable;
            case P::ContinueAfterDie:
                return !continue_button->interactable;
            case P::ZombieShop:
                // Looks at the first offer, so it is valid for a fresh build, before the ladder
                // has moved on to another offer.
                return !offers[0]->interactable && shop_wait_text->active_self();
            case P::Interstitial:
                return false;
        }
        return false;
    }

    // The player is down on the lose page, with time stopped and the fixed step shortened by a
    // slow-motion effect that was running.
    void put_player_down() {
        // Sets the state of the lose page by hand and does not run the vitals' lose rule. Each
        // value set here is the opposite of what a revive must leave, so a step missing from the
        // revive shows up in the checks.
        level.end_canvas->set_active(true);
        level.lose_canvas->set_active(true);
        level.controls->set_active(false);
        level.main_post_pro->set_active(false);
        level.pause_post_pro->set_active(true);
        level.blur->get_component<GaussianBlurFilter>()->set_enabled(true);
        level.vitals->IsMain = true;  // level five: the lose page found the main post-processing on
        // The continue test expects the scale back at 1 and the fixed step back at 0.02, so both
        // are moved away from those values here.
        Time::set_time_scale(0);
        Time::set_fixed_delta_time(0.005f);
    }

    FakeWallClock* clock = nullptr;
    // The objects behind level and the pointers below live in the scene, and build() replaces
    // them. A pointer copied out before a rebuild must not be used after it.
    LevelScene level;
    VideoAdManager* m = nullptr;
    Button* double_coin = nullptr;
    Button* continue_button = nullptr;
    Text* gain_text = nullptr;
    Button* coin_button = nullptr;
    GameObject* wait_text = nullptr;
    GameObject* received_page = nullptr;
    RewardAdTimer* timer = nullptr;
    Text* ad_timer_text = nullptr;
    Text* ad_ready_text = nullptr;
    AdTestMenu* menu = nullptr;
    AdTestShop* shop = nullptr;
    AdTestDirector* director = nullptr;
    GameObject* shop_wait_text = nullptr;
    GameObject* shop_received_page = nullptr;
    std::array<Button*, 9> offers{};
    // The coin count at the end of build(). Stored coins add up over the cases of a table, so
    // amounts are compared with this and not with zero.
    int coins_before = 0;
};

// ---- every placement under every answer
// ---------------------------------------------------------------------

TEST_F(VideoAdManagerTest, EachPlacementPaysOncePerWatchedAdAndNeverOtherwise) {
    // One way the service can behave: the replies to the request, the replies to the show, and
    // what must follow from them. An empty list means that no reply comes.
    struct Outcome {
        const char* name;
        std::vector<AdReply> request;
        std::vector<AdReply> show;
        int paid;
        bool waiting;  // the service went silent: the placement stays held
    };
    // The rows with repeated or late replies guard against paying twice: a second reward must not
    // pay again, and an error after the reward must not take the payment back.
    const Outcome outcomes[] = {
        {"rewarded",
         {AdReply::fill()},
         {AdReply::opened(), AdReply::rewarded(), AdReply::closed()},
         1,
         false},
        {"closed without reward", {AdReply::fill()}, {AdReply::opened(), AdReply::closed()}, 0, false},
        {"request error", {AdReply::request_error("no fill")}, {}, 0, false},
        {"show error", {AdReply::fill()}, {AdReply::show_error("player failed")}, 0, false},
        {"silent request", {}, {}, 0, true},
        {"silent show", {AdReply::fill()}, {}, 0, true},
        {"opened, then silent", {AdReply::fill()}, {AdReply::opened()}, 0, true},
        {"every answer twice",
         {AdReply::fill(), AdReply::fill()},
         {AdReply::opened(), AdReply::opened(), AdReply::rewarded(), AdReply::rewarded(), AdReply::closed(),
          AdReply::closed()},
         1,
         false},
        {"rewarded, then a show error",
         {AdReply::fill()},
         {AdReply::opened(), AdReply::rewarded(), AdReply::show_error("late")},
         1,
         false},
        {"a request error after the answer",
         {AdReply::fill(), AdReply::request_error("late")},
         {AdReply::opened(), AdReply::rewarded(), AdReply::closed()},
         1,
         false},
    };
    // Five placements under ten outcomes make fifty runs, each on a new manager. An ad left
    // hanging by a silent outcome therefore cannot block the next run.
    for (P p : kRewarded) {
        for (const Outcome& o : outcomes) {
            SCOPED_TRACE(std::string(placement_name(p)) + ": " + o.name);
            build();
            // The fake's lists keep growing over the whole test, so the checks compare with the
            // sizes found here.
            const size_t requests_before = ads().requests().size();
            const size_t shows_before = ads().shows().size();
            // Must come before the request that uses it. Scripting an empty list is not the same
            // as scripting nothing: the empty list means silence, while tests that set no script
            // get an ad that is watched and paid.
            ads().script_request(o.request);
            // The fake takes scripts in call order: a show script only for a request that fills.
            if (!o.request.empty() && o.request[0].type == AdReply::Type::Fill) ads().script_show(o.show);
            request(p);
            // No frame has been stepped yet: the request goes out, and the controls are held,
            // within the call itself.
            ASSERT_EQ(ads().requests().size(), requests_before + 1);
            EXPECT_EQ(ads().requests().back().kind, AdKind::Rewarded);
            EXPECT_EQ(ads().requests().back().zone_id, zone_of(p));
            EXPECT_TRUE(locked(p));
            // The longest script has two request replies and six show replies, so twelve frames
            // leave room for all of them at one reply a frame. With fewer, a late duplicate might
            // arrive after the checks.
            step(12);
            EXPECT_EQ(payments(p), o.paid);
            EXPECT_LE(ads().shows().size(), shows_before + 1) << "one answer, one show";
            if (o.waiting) {
                EXPECT_TRUE(m->under_way(p));
                // An ad that opened and then fell silent is still under way, but its lock is not
                // checked. The menu placement lets go of its controls at the opening, so only
                // outcomes without any show reply promise a held control.
                if (o.show.empty()) {
                    EXPECT_TRUE(locked(p)) << "a silent service keeps the wait on";
                }
                // A second tap while the first ad is still under way asks for nothing.
                request(p);
                EXPECT_EQ(ads().requests().size(), requests_before + 1);
            } else {
                EXPECT_FALSE(m->under_way(p));
                // Nothing is said about the lock after a payment, because a paid placement does
                // not return to its old state: the double-coins button disappears, for example,
                // and the shop moves on to its next offer.
                if (o.paid == 0) {
                    EXPECT_FALSE(locked(p)) << "the player may try again";
                }
            }
        }
    }
}

TEST_F(VideoAdManagerTest, EachStepSendsThePlacementsEventAndLogLine) {
    // The events are the full list in the order sent, so an extra event fails as well as a missing
    // one. The lines are a selection that must occur somewhere in the log.
    struct Case {
        P placement;
        std::vector<AdReply> request;
        std::vector<AdReply> show;
        std::vector<std::string> events;  // after the prefix
        std::vector<std::string> lines;
    };
    const std::string menu_zone = zone_of(P::MenuCoins);
    const Case cases[] = {
        {P::MenuCoins,
         {AdReply::fill("resp-1")},
         {AdReply::opened(), AdReply::rewarded(), AdReply::closed()},
         {"RewardVideoADRequest", "RewardVideoADOnResponse", "RewardVideoADonOpen", "RewardVideoADonReward",
          "RewardVideoADonClose"},
         {"on response resp-1", "onOpenAd " + menu_zone, "onReward " + menu_zone, "onCloseAd " + menu_zone}},
        {P::StoryDoubleCoins,
         {AdReply::request_error("no ad in zone")},
         {},
         {"DoubleCoinRewardVideoADRequest", "DoubleCoinRewardVideoADRequestError"},
         {"Error no ad in zone"}},
        {P::ContinueAfterDie,
         {AdReply::fill("resp-2")},
         {AdReply::show_error("cannot play")},
         {"DieRewardVideoADRequest", "DieRewardVideoADOnResponse", "DieRewardVideoADShowError"},
         {"on response resp-2", "onError cannot play"}},
        {P::ZombieDoubleCoins,
         {AdReply::fill()},
         {AdReply::opened(), AdReply::closed()},
         {"DoubleCoinRewardVideoADRequest", "DoubleCoinRewardVideoADOnResponse",
          "DoubleCoinRewardVideoADonOpen", "DoubleCoinRewardVideoADonClose"},
         {"onCloseAd " + zone_of(P::ZombieDoubleCoins)}},
        // The shop sends nothing at all, not even for its reward.
        {P::ZombieShop,
         {AdReply::fill()},
         {AdReply::opened(), AdReply::rewarded(), AdReply::closed()},
         {},
         {"onReward " + zone_of(P::ZombieShop)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(placement_name(c.placement));
        build();
        ads().script_request(c.request);
        // Reads the first reply without checking for one, so each case needs at least one request
        // reply.
        if (c.request[0].type == AdReply::Type::Fill) ads().script_show(c.show);
        request(c.placement);
        step(12);
        EXPECT_EQ(event_names(), c.events);
        // The loop does not clear the log. The lines stay tied to their case because each contains
        // a response id, an error text or a zone that no other case expects.
        for (const std::string& line : c.lines) EXPECT_TRUE(log().contains(line)) << line;
    }
}

TEST_F(VideoAdManagerTest, AnAdPaysOnlyThePlacementThatShowedIt) {
    build();
    // Both placements are asked for at once; the answers share the manager's _responseId.
    ads().script_request({AdReply::fill("double-coins-ad")});
    // Scripts are used in call order, so this one answers the continue request and the one before
    // it answers the double coins. Swapping the two requests below would swap the ads.
    ads().script_request({AdReply::fill("continue-ad")});
    // The argument delays the reply. The double-coins ad closes later than by default, so the
    // reward of the other ad arrives while both are under way.
    ads().script_show({AdReply::opened(), AdReply::closed(2)});
    ads().script_show({AdReply::opened(), AdReply::rewarded(), AdReply::closed()});
    m->RequestRewardVideoADDoubleCoins();
    m->RequestRewardDieVideoAD();
    step(12);
    ASSERT_EQ(ads().shows().size(), 2u);
    EXPECT_EQ(ads().shows()[0].response_id, "double-coins-ad");
    EXPECT_EQ(ads().shows()[1].response_id, "continue-ad");
    // The shared field ends up with the later answer, yet the first show above still carried its
    // own id. A show that read the field too late would have played the continue ad twice.
    EXPECT_EQ(m->_responseId, "continue-ad");
    EXPECT_EQ(payments(P::ContinueAfterDie), 1);
    // A continue pays no coins either, so any change in the count would have to come from the
    // double-coins placement.
    EXPECT_EQ(Prefs::get_int(saved_key::Coins), coins_before) << "the closed double-coins ad pays nothing";
    EXPECT_TRUE(double_coin->game_object().active_self());
}

// ---- main-menu coins and the cooldown
// ---------------------------------------------------------------------------

TEST_F(VideoAdManagerTest, CoinAdHoldsTheButtonUntilOpenedThenStartsTheCooldown) {
    // Stored before the scene is built; the reward later finds the value and offers the follow
    // button once.
    Prefs::set_string("InstaFollowButtonCanShow", "True");
    build();
    // First run: nothing stored, the ad is ready at once.
    EXPECT_TRUE(coin_button->interactable);
    EXPECT_TRUE(ad_ready_text->game_object().active_self());

    // The delays count frames from the previous reply: the reward comes five frames after the
    // opening and the close one frame after the reward. The long gap gives the test time to look
    // at the controls while the ad is playing.
    ads().script_show({AdReply::opened(1), AdReply::rewarded(5), AdReply::closed(1)});
    m->RequestRewardVideoAD();
    EXPECT_TRUE(locked(P::MenuCoins));
    step(3);  // answered, shown, opened
    EXPECT_FALSE(timer->Clicked);
    EXPECT_FALSE(wait_text->active_self());
    // The opening has cleared Clicked and the wait text. The button itself comes back a frame
    // later, since no watch time is stored before the reward.
    step();
    EXPECT_TRUE(coin_button->interactable) << "the cooldown has not restarted yet";
    // The ad is still playing: another tap asks for no second one.
    m->RequestRewardVideoAD();
    EXPECT_EQ(ads().requests().size(), 1u);

    // One frame has passed since the opening. Six more take in the reward, due in the fifth frame
    // after the opening, and the close in the sixth.
    step(6);
    EXPECT_EQ(Prefs::get_int(saved_key::Coins), coins_before + 400);
    // The watch time is stored as a decimal count of ticks. It equals the start time because the
    // clock has not been advanced.
    EXPECT_EQ(Prefs::get_string(saved_key::LastRewardADWatch), std::to_string(WallClock::to_ticks(kStart)));
    EXPECT_FALSE(coin_button->interactable);
    EXPECT_TRUE(received_page->active_self());
    EXPECT_EQ(menu->follow_shown, 1);
    // The button is off as soon as the reward is paid, while the two texts are checked after one
    // more frame, in which the timer has run.
    step();
    EXPECT_TRUE(ad_timer_text->game_object().active_self());
    EXPECT_FALSE(ad_ready_text->game_object().active_self());
    EXPECT_EQ(ad_timer_text->text, "0h01m00s");

    // 60,000 less 30,400 leaves 29,600 ms. That is 29.6 seconds, which the text rounds to 30.
    clock->advance(std::chrono::milliseconds(30400));
    step();
    EXPECT_EQ(ad_timer_text->text, "0h00m30s");
    // Together with the first advance this makes exactly 60,000 ms. The remaining time is then
    // zero, and the timer frees the button only when it is below zero.
    clock->advance(std::chrono::milliseconds(29600));
    step();
    EXPECT_FALSE(coin_button->interactable) << "60 000 ms elapsed leaves nothing remaining, not less";
    // At 60,001 ms the remaining time is negative for the first time, and the button and both
    // texts change over.
    clock->advance(std::chrono::milliseconds(1));
    step();
    EXPECT_TRUE(coin_button->interactable);
    EXPECT_TRUE(ad_ready_text->game_object().active_self());
    EXPECT_FALSE(ad_timer_text->game_object().active_self());

    m->RewardReceivedPageCloseButton();
    EXPECT_FALSE(received_page->active_self());
}

TEST_F(VideoAdManagerTest, CoinRewardOffersTheFollowButtonUnlessThePlayerFollowed) {
    struct Case {
        const char* stored;  // null: absent
        const char* after;
        int shown;
    };
    // An absent key and an empty value both act as "True", and the reward writes "True" back. Only
    // a stored "False" keeps the follow button away, and it stays "False".
    const Case cases[] = {{nullptr, "True", 1}, {"True", "True", 1}, {"", "True", 1}, {"False", "False", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "(absent)");
        // Stored values outlast a rebuild, so both keys are removed first. Without this the absent
        // case would depend on what ran before it, and a cooldown would carry over.
        Prefs::delete_key("InstaFollowButtonCanShow");
        if (c.stored) Prefs::set_string("InstaFollowButtonCanShow", c.stored);
        Prefs::delete_key("LastRewardADWatch");
        build();
        m->RequestRewardVideoAD();
        step(6);
        EXPECT_EQ(Prefs::get_string(saved_key::InstaFollowButtonCanShow), c.after);
        EXPECT_EQ(menu->follow_shown, c.shown);
    }
}

TEST_F(VideoAdManagerTest, CooldownIsSavedAndHoldsAfterARestart) {
    build();
    m->RequestRewardVideoAD();
    step(6);
    ASSERT_EQ(payments(P::MenuCoins), 1);
    // On disk at once: a game killed right after the reward keeps its cooldown with its coins.
    EXPECT_EQ(store_on_disk().get_string(saved_key::LastRewardADWatch),
              std::to_string(WallClock::to_ticks(kStart)));

    // The next start of the game, twenty seconds later: the store comes from the disk.
    Prefs::set_data_dir(data_dir());
    // Twenty of the sixty seconds have gone, so the rebuilt timer must show 40 left. A cooldown
    // kept only in memory would show the ad as ready.
    clock->advance(std::chrono::seconds(20));
    build();
    EXPECT_FALSE(coin_button->interactable);
    EXPECT_EQ(ad_timer_text->text, "0h00m40s");
    // 20 and 41 seconds make 61, safely past the end of the minute.
    clock->advance(std::chrono::seconds(41));
    step();
    EXPECT_TRUE(coin_button->interactable);
}

TEST_F(VideoAdManagerTest, StoredWatchTimeThatCannotHoldACooldownLeavesTheAdReady) {
    // Ticks run at 10,000,000 a second, so the first case lies 100,000,000 ticks back and leaves
    // 50 of the 60 seconds to wait.
    const uint64_t now = static_cast<uint64_t>(WallClock::to_ticks(kStart));
    struct Case {
        const char* name;
        std::string stored;
        bool ready;
    };
    // Only a clean number in the past holds the ad back. Text after the digits spoils the whole
    // value, 18446744073709551616 is one more than 64 unsigned bits can hold, and a time in the
    // future counts as no cooldown, so a clock that was set back cannot lock the ad for a day.
    const Case cases[] = {
        {"ten seconds ago", std::to_string(now - 10 * 10000000ULL), false},
        {"empty", "", true},
        {"not a number", "yesterday", true},
        {"negative", "-5", true},
        {"trailing text", std::to_string(now) + "x", true},
        {"beyond 64 bits", "18446744073709551616", true},
        {"a day in the future", std::to_string(now + 86400ULL * 10000000ULL), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Written before build(), because the timer has to meet the value when it starts.
        Prefs::set_string("LastRewardADWatch", c.stored);
        build();
        EXPECT_EQ(coin_button->interactable, c.ready);
        // The first check covers the state after the opening frame and the second the frames that
        // follow; both must read the stored value alike.
        step(3);
        EXPECT_EQ(coin_button->interactable, c.ready) << "the ready state holds";
        EXPECT_EQ(ad_ready_text->game_object().active_self(), c.ready);
    }
}

TEST(RewardAdTimerText, CountdownReadsHoursMinutesAndRoundedSeconds) {
    struct Case {
        float remaining;
        const char* text;
    };
    // Hours and minutes are cut off before the remaining seconds are rounded. 125.6 is two minutes
    // and 5.6 seconds, shown as 06; 299.7 is four minutes and 59.7 seconds, shown as 60 without a
    // carry into the minutes. Hours are not padded; minutes and seconds take two digits.
    const Case cases[] = {
        {125.6f, "0h02m06s"},  {299.7f, "0h04m60s"},  {59.4f, "0h00m59s"},     {0.2f, "0h00m00s"},
        {3600.0f, "1h00m00s"}, {3725.2f, "1h02m05s"}, {36000.0f, "10h00m00s"},
    };
    for (const Case& c : cases) EXPECT_EQ(RewardAdTimer::countdown_text(c.remaining), c.text) << c.remaining;
}

TEST_F(VideoAdManagerTest, ZeroCooldownIsReadyOnceAWholeMillisecondHasPassed) {
    build();
    // Replaces the minute set by build(), before the reward that starts the cooldown.
    timer->msToWait = 0;
    m->RequestRewardVideoAD();
    step(6);
    ASSERT_EQ(payments(P::MenuCoins), 1);
    step();
    // With no time elapsed, zero remains of a zero wait, and zero still holds the button.
    EXPECT_FALSE(coin_button->interactable);
    // Elapsed time counts in whole milliseconds: 999 microseconds are still 0 ms. The one
    // microsecond added below makes 1 ms, which takes the remaining time below zero.
    clock->advance(std::chrono::microseconds(999));
    step();
    EXPECT_FALSE(coin_button->interactable);
    clock->advance(std::chrono::microseconds(1));
    step();
    EXPECT_TRUE(coin_button->interactable);
}

// ---- double coins
// -------------------------------------------------------------------------------------------

TEST_F(VideoAdManagerTest, DoubleCoinsPayEachStarFlagOfTheWin) {
    struct Case {
        const char* name;
        bool one, two, three;
        int paid;
        const char* text;  // null: left as it was
    };
    // The flags are paid independently and add up: one and three stars give 100 + 300 = 400. The
    // text does not show the sum but the amount of the highest flag, here "300+300".
    const Case cases[] = {
        {"one star", true, false, false, 100, "100+100"},
        {"two stars", false, true, false, 200, "200+200"},
        {"three stars", false, false, true, 300, "300+300"},
        {"level four, two windows met", true, false, true, 400, "300+300"},
        {"level four, no window met", false, false, false, 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        build();
        // All three flags are assigned because build() leaves the two-star flag on; otherwise the
        // other cases would pay 200 too much.
        level.win->WinOneStar = c.one;
        level.win->WinTwoStar = c.two;
        level.win->WinThreeStar = c.three;
        // A known text to start from, so that the case without a star can show that it was left
        // untouched.
        gain_text->text = "+200";
        m->RequestRewardVideoADDoubleCoins();
        step(6);
        EXPECT_EQ(Prefs::get_int(saved_key::Coins) - coins_before, c.paid);
        EXPECT_EQ(gain_text->text, c.text ? c.text : "+200");
        // The button stays when nothing was paid. The reward event is sent in either case.
        EXPECT_EQ(double_coin->game_object().active_self(), c.paid == 0);
        EXPECT_EQ(events().count("DoubleCoinRewardVideoADonReward"), 1);
    }
}

TEST_F(VideoAdManagerTest, ZombieDoubleCoinsPayTheRunsCoinsAgain) {
    build();
    // Differs from the 150 set by build(), which shows that the amount is read from the vitals.
    // The coins are compared directly because payments() would divide by 150.
    level.vitals->GainedCoins = 370;
    m->RequestRewardVideoADZombieModeDoubleCoins();
    step(6);
    EXPECT_EQ(Prefs::get_int(saved_key::Coins) - coins_before, 370);
    EXPECT_EQ(gain_text->text, "370+370");
    EXPECT_FALSE(double_coin->game_object().active_self());
}

// A grant near the largest count stops there: it never wraps round to a debt.
TEST_F(VideoAdManagerTest, CoinGrantsStopAtTheLargestCountInsteadOfWrapping) {
    for (const P p : {P::MenuCoins, P::StoryDoubleCoins, P::ZombieDoubleCoins}) {
        SCOPED_TRACE(static_cast<int>(p));
        build();
        // This is 100 below the largest 32-bit signed value, and the smallest of the three grants
        // is 150, so each of them has to be cut short. It is set after build(), which makes
        // coins_before useless here.
        Prefs::set_int(saved_key::Coins, 2147483547);
        request(p);
        step(6);
        EXPECT_EQ(Prefs::get_int(saved_key::Coins), 2147483647);
        // A second store opened on the same directory reads what was saved, so the limit is
        // checked on disk as well as in memory.
        EXPECT_EQ(PrefsStore(data_dir()).get_int(saved_key::Coins), 2147483647) << "the saved count";
    }
}

// The shipped win page of level four offers its coins once more.
TEST_F(VideoAdManagerTest, WinPagePrefabPaysItsRatedCoinsAgain) {
    // This test does not call build(), so m and level remain empty. The page from the prefab has
    // to start its ad through the binding of its own button.
    std::vector<std::string> problems;
    GameObject* page =
        instantiate_prefab(scene(), "prefabs/progress/fourth_level_win_page.json", nullptr, problems);
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(problems.empty()) << ::testing::PrintToString(problems);
    // Time stands still as it does after a win, so the page and its ad must work without scaled
    // time passing.
    Time::set_time_scale(0);
    page->set_active(true);  // the director's win: finished at once, three stars
    step(2);
    ASSERT_TRUE(page->get_component<EndWinMenu>()->WinThreeStar);
    // Read after the page has paid its own win coins, so the 300 expected below are the ad's share
    // alone.
    const int coins = Prefs::get_int(saved_key::Coins);
    Button* double_coins = page->find_child("DoubleCoinButton")->get_component<Button>();
    // A real tap, unlike request(): it checks that the prefab's button is bound to the
    // double-coins request.
    ASSERT_TRUE(double_coins->tap());
    EXPECT_FALSE(double_coins->interactable);
    step(6);
    EXPECT_EQ(Prefs::get_int(saved_key::Coins), coins + 300);
    EXPECT_EQ(page->find_child("GainCoinsText")->get_component<Text>()->text, "300+300");
    EXPECT_FALSE(double_coins->game_object().active_self());
    ASSERT_EQ(ads().requests().size(), 1u);
    EXPECT_EQ(ads().requests()[0].zone_id, zone_of(P::StoryDoubleCoins));
}

// ---- continue after death
// -------------------------------------------------------------------------------------

TEST_F(VideoAdManagerTest, ContinueRevivesTheLevelAndTimeRunsAtItsNormalStep) {
    struct Case {
        LevelFlag flag;
        const char* value;
    };
    const Case cases[] = {{LevelFlag::FirstLevelNew, "FirstLevelNewLostVideoAD"},
                          {LevelFlag::SecondLevel, "SecondLevelLostVideoAD"},
                          {LevelFlag::ThirdLevel, "ThirdLevelLostVideoAD"},
                          {LevelFlag::FourthLevel, "FourthLevelLostVideoAD"},
                          {LevelFlag::FifthLevel, "FifthLevelLostVideoAD"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(level_flag_name(c.flag));
        // The scale and the fixed step are process-wide, and put_player_down() changes both. Each
        // case starts from normal values, whatever the one before it left.
        Time::set_time_scale(1);
        Time::set_fixed_delta_time(0.02f);
        build(c.flag);
        const int hearts = Prefs::get_int(saved_key::Hearts);
        put_player_down();
        m->RequestRewardDieVideoAD();
        step(6);
        EXPECT_EQ(Time::time_scale(), 1.0f);
        EXPECT_FLOAT_EQ(Time::fixed_delta_time(), 0.02f);
        EXPECT_FALSE(level.lose_canvas->active_self());
        EXPECT_FALSE(level.end_canvas->active_self());
        EXPECT_TRUE(level.controls->active_self());
        EXPECT_TRUE(level.main_post_pro->active_self());
        EXPECT_FALSE(level.pause_post_pro->active_self());
        EXPECT_FALSE(level.blur->get_component<GaussianBlurFilter>()->enabled());
        EXPECT_FALSE(continue_button->game_object().active_self());
        // Only the continue of level two leaves the tank at 170; in the other levels it reads 100.
        EXPECT_FLOAT_EQ(level.tank->Tank_Health, c.flag == LevelFlag::SecondLevel ? 170.0f : 100.0f);
        EXPECT_EQ(Prefs::get_int(saved_key::Hearts), hearts) << "no heart is spent";
        EXPECT_EQ(events().count("LostLevelDieVideAD", "Level", c.value), 1);
        const std::vector<std::string> names = event_names();
        // The search for the reward event starts at the level's event, which checks the order. If
        // the level's event is missing, the search starts at the end and fails too.
        const auto revived = std::find(names.begin(), names.end(), "LostLevelDieVideAD");
        EXPECT_NE(std::find(revived, names.end(), "DieRewardVideoADonReward"), names.end())
            << "the reward event comes after the level's";
    }
}

TEST_F(VideoAdManagerTest, ContinueWithoutAStoryFlagRevivesOnlyTheZombieRun) {
    struct Case {
        const char* name;
        bool zombie;
    };
    for (const Case& c : {Case{"zombie run", true}, Case{"no level at all", false}}) {
        SCOPED_TRACE(c.name);
        Time::set_time_scale(1);
        build();
        // build() makes this a story level in two places, the manager and the vitals. Both flags
        // must go, or the continue would still count as the first level's.
        m->FirstLevel = false;
        level.vitals->FirstLevelNew = false;
        level.vitals->ZombieLevel = c.zombie;
        put_player_down();
        m->RequestRewardDieVideoAD();
        step(6);
        // Without any level flag the ad plays to its end, but time stays stopped and the lose page
        // and its button stay up. The ad's reward event is sent nonetheless.
        EXPECT_EQ(Time::time_scale(), c.zombie ? 1.0f : 0.0f);
        EXPECT_EQ(level.lose_canvas->active_self(), !c.zombie);
        EXPECT_EQ(continue_button->game_object().active_self(), !c.zombie);
        EXPECT_EQ(events().count("LostLevelDieVideAD"), 0);
        EXPECT_EQ(events().count("DieRewardVideoADonReward"), 1);
    }
}

// ---- the zombie shop's offers
// ------------------------------------------------------------------------------------

TEST_F(VideoAdManagerTest, OfferLadderClimbsOneRungPerWatchedAdAndTheLastRepeats) {
    build();
    // Row i is what offer i + 1 grants, in the order of the calls to the shop. The amounts repeat
    // as entries: three "Grenade" entries are three grenades.
    const std::vector<std::vector<std::string>> bundles = {
        {"Grenade", "Grenade", "Grenade", "Shield", "Ammo"},
        {"2000", "Grenade", "ExtraLife", "Ammo"},
        {"BulletDamage", "ExtraLife", "Ammo"},
        {"HeartAmount", "Shield", "Ammo"},
        {"Energy", "Grenade", "Grenade", "Ammo"},
        {"3000", "Shield", "Ammo"},
        {"GrenadeDamage", "Grenade", "Grenade", "Ammo"},
        {"ShieldAmount", "Shield", "Ammo"},
        {"4000", "Grenade", "Grenade", "ExtraLife"},
    };
    for (int rung = 0; rung < 11; ++rung) {
        // Claims 1 to 9 take the offers in turn; claims 10 and 11 have rung 9 and 10 and fall back
        // to index 8, the ninth offer.
        const int offer = rung < 9 ? rung : 8;
        SCOPED_TRACE("claim " + std::to_string(rung + 1) + " (offer " + std::to_string(offer + 1) + ")");
        // Exactly one offer is on show before each claim. This also checks the end of the previous
        // pass, which must have hidden its offer and shown the next.
        for (int i = 0; i < 9; ++i) ASSERT_EQ(offers[i]->game_object().active_self(), i == offer);
        // The list would otherwise still hold the earlier bundles; the countdowns and requests are
        // left to add up and are compared with the claim number.
        shop->grants.clear();
        m->RequestZombieShopVideoAD();
        EXPECT_TRUE(shop_wait_text->active_self());
        EXPECT_EQ(offers[offer]->interactable, offer == 8)
            << "offers 1 to 8 are held, the ninth is left alone";
        // A second tap while the ad is under way asks for nothing, on the ninth offer too.
        m->RequestZombieShopVideoAD();
        // The ninth button stays interactable, so here it is the ad already under way that must
        // stop a second request.
        EXPECT_EQ(ads().requests().size(), static_cast<size_t>(rung + 1));
        step(6);
        EXPECT_EQ(shop->grants, bundles[static_cast<size_t>(offer)]);
        EXPECT_EQ(director->countdowns.size(), static_cast<size_t>(rung + 1));
        EXPECT_FLOAT_EQ(director->countdowns.back(), 300.0f);
        EXPECT_TRUE(shop_received_page->active_self());
        EXPECT_FALSE(shop_wait_text->active_self());
        m->CloseRewardReceivedPage();
        EXPECT_FALSE(shop_received_page->active_self());
        if (offer < 8) continue;
        // The last offer stays on show, locked with its animation off until the director's
        // countdown frees it again (done here by hand).
        EXPECT_TRUE(offers[8]->game_object().active_self());
        EXPECT_FALSE(offers[8]->interactable);
        Animator* animator = offers[8]->game_object().get_component<Animator>();
        EXPECT_FALSE(animator->enabled());
        // Puts the ninth offer back as it was before the claim. The next pass expects its button
        // to be interactable when the ad is asked for.
        offers[8]->interactable = true;
        animator->set_enabled(true);
    }
    // Checked once after eleven paid claims, since nothing in the loop clears the events.
    EXPECT_TRUE(event_names().empty()) << ::testing::PrintToString(event_names());
}

TEST_F(VideoAdManagerTest, ShopRewardWithNoOfferShownOnlyOpensThePage) {
    build();
    // With the first offer hidden none is active. The ad can still be asked for and watched, but
    // there is no bundle to grant and no countdown to start.
    offers[0]->game_object().set_active(false);
    m->RequestZombieShopVideoAD();
    step(6);
    EXPECT_TRUE(shop_received_page->active_self());
    EXPECT_TRUE(shop->grants.empty());
    EXPECT_TRUE(director->countdowns.empty());
}

// ---- the bare interstitial
// ------------------------------------------------------------------------------------

TEST_F(VideoAdManagerTest, BareInterstitialShowsWithoutGateOrEvents) {
    // The stored "False" must make no difference to this request, which goes out and shows its ad
    // all the same.
    Prefs::set_string("CanShowAD", "False");
    build();
    ads().script_request({AdReply::fill("inter-1")});
    m->RequestInterstitialVideoAD();
    step(6);
    ASSERT_EQ(ads().requests().size(), 1u);
    EXPECT_EQ(ads().requests()[0].kind, AdKind::Interstitial);
    EXPECT_EQ(ads().requests()[0].zone_id, zone_of(P::Interstitial));
    ASSERT_EQ(ads().shows().size(), 1u);
    EXPECT_EQ(ads().shows()[0].kind, AdKind::Interstitial);
    EXPECT_EQ(ads().shows()[0].response_id, "inter-1");
    // The interstitial stores its response id in the same field as the rewarded placements.
    EXPECT_EQ(m->_responseId, "inter-1");
    EXPECT_TRUE(log().contains("on response inter-1"));
    EXPECT_TRUE(log().contains("onOpenAd " + zone_of(P::Interstitial)));
    EXPECT_TRUE(log().contains("onCloseAd " + zone_of(P::Interstitial)));
    EXPECT_TRUE(event_names().empty());
    // Closed: it can be asked for again.
    m->RequestInterstitialVideoAD();
    // Only the request is counted, with no further frame stepped. A first ad still marked as under
    // way would have blocked it.
    EXPECT_EQ(ads().requests().size(), 2u);
}

}  // namespace
}  // namespace fps::test
