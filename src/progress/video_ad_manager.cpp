/*
 * Runs each ad placement of a scene through one shared state machine: request() asks the service,
 * on_response() goes straight on to show(), and later answers unlock controls, pay, or return the
 * placement to Idle. What differs between placements sits in the tables at the top and in the
 * request_actions(), restore_actions() and grant() switches. The callbacks of a placement share
 * its slot in ads_, whose serial, stage and flags decide whether an answer still counts. awake()
 * has to run before the first request, since it loads the zone texts that request() reveals.
 * Grants reach other components through scene references and skip whatever a missing reference
 * makes impossible.
 */
#include "progress/video_ad_manager.h"

#include "platform/animation/animator.h"
#include "platform/core/find_tagged.h"
#include "platform/core/missing_ref.h"
#include "platform/core/text_format.h"
#include "platform/services/ads.h"
#include "platform/services/analytics.h"
#include "platform/services/prefs.h"
#include "platform/services/settings.h"
#include "platform/ui/ui.h"
#include "progress/end_lose_menu.h"
#include "progress/end_win_menu.h"
#include "progress/follow_button_host.h"
#include "progress/interstitial_ad_flow.h"
#include "progress/player_profile.h"
#include "progress/progress_display.h"
#include "progress/reward_ad_timer.h"
#include "progress/saved_keys.h"
#include "progress/tags.h"
#include "progress/tank_resumable.h"
#include "progress/zombie_offer_clock.h"
#include "progress/zombie_shop_rewards.h"

#include <string_view>

namespace fps {

namespace {

using M = VideoAdManager;

// The fixed step a level runs at; whatever slowed time down may have shortened it.
constexpr float kNormalFixedStep = 0.02f;
constexpr int kMenuCoinsReward = 400;
// Passed to the offer clock after a claim: 300 seconds, or five minutes, on top of any time still
// left there.
constexpr float kOfferCooldownSeconds = 300;

// The fixed facts of one placement. The two pointers to members let one table serve every
// instance: they are applied to `this` when used.
struct PlacementRow {
    const char* name;  // for the log
    AdKind kind;
    SecretText M::*zone;
    const char* event_prefix;  // null: no analytics
    void (M::*show_operation)();
};

// Indexed directly by Placement, so the rows must stay in the order of that enum; a swapped pair
// would request one placement's zone and then show and log it as another. The story and zombie
// double-coin rows share an event prefix, so their analytics events carry the same names.
const std::array<PlacementRow, M::kPlacements> kRows{{
    {"RequestRewardVideoAD", AdKind::Rewarded, &M::RewardedVideoAD_ZoneID, "RewardVideoAD",
     &M::ShowRewardVideoAD},
    {"RequestRewardVideoADDoubleCoins", AdKind::Rewarded, &M::RewardedVideoADDoubleCoins_ZoneID,
     "DoubleCoinRewardVideoAD", &M::ShowRewardVideoADDoubleCoins},
    {"RequestRewardDieVideoAD", AdKind::Rewarded, &M::RewardedVideoADAfterDie_ZoneID, "DieRewardVideoAD",
     &M::ShowRewardDieVideoAD},
    {"RequestRewardVideoADZombieModeDoubleCoins", AdKind::Rewarded,
     &M::RewardedVideoADZombieModeDoubleCoins_ZoneID, "DoubleCoinRewardVideoAD",
     &M::ShowRewardVideoADZombieModeDoubleCoins},
    {"RequestZombieShopVideoAD", AdKind::Rewarded, &M::RewardedVideoADZombieModeShop_ZoneID, nullptr,
     &M::ShowZombieShopVideoAD},
    {"RequestInterstitialVideoAD", AdKind::Interstitial, &M::InterstitialVideoAD_ZoneID, nullptr,
     &M::ShowInterstitialVideoAD},
}};

// One continue row per story flag, in the order they are tested.
struct ContinueRow {
    // Points at one of the story flags; grant_continue() reads it from its own instance.
    bool M::*flag;
    const char* lost_value;
};
const std::array<ContinueRow, 5> kContinueRows{{
    {&M::FirstLevel, "FirstLevelNewLostVideoAD"},
    {&M::SecondLevel, "SecondLevelLostVideoAD"},
    {&M::ThirdLevel, "ThirdLevelLostVideoAD"},
    {&M::FourthLevel, "FourthLevelLostVideoAD"},
    {&M::FifthLevel, "FifthLevelLostVideoAD"},
}};

// The shop grants, one per call.
using Grant = void (ZombieShopRewards::*)();
// `count` is needed because a shorter bundle leaves the rest of `grants` as null member pointers,
// which must not be called. A bundle of three grants has two such entries.
struct OfferBundle {
    std::array<Grant, 5> grants;
    int count;
};
using R = ZombieShopRewards;
// Indexed by the position of the shown button in offer_buttons(), so both lists must keep the same
// order. A grant listed several times is called several times: the first bundle calls the grenade
// reward three times, then the shield and the ammo reward.
const std::array<OfferBundle, 9> kOfferBundles{{
    {{&R::AD_GrenadeReward, &R::AD_GrenadeReward, &R::AD_GrenadeReward, &R::AD_ShieldReward,
      &R::AD_AmmoReward},
     5},
    {{&R::AD_2000MoneyReward, &R::AD_GrenadeReward, &R::AD_ExtraLifeReward, &R::AD_AmmoReward}, 4},
    {{&R::AD_BulletDamageIncreaseReward, &R::AD_ExtraLifeReward, &R::AD_AmmoReward}, 3},
    {{&R::AD_HeartAmountIncreaseReward, &R::AD_ShieldReward, &R::AD_AmmoReward}, 3},
    {{&R::AD_EnergyAmountIncreaseReward, &R::AD_GrenadeReward, &R::AD_GrenadeReward, &R::AD_AmmoReward}, 4},
    {{&R::AD_3000MoneyReward, &R::AD_ShieldReward, &R::AD_AmmoReward}, 3},
    {{&R::AD_GrenadeDamageIncreaseReward, &R::AD_GrenadeReward, &R::AD_GrenadeReward, &R::AD_AmmoReward}, 4},
    {{&R::AD_ShieldAmountIncrease, &R::AD_ShieldReward, &R::AD_AmmoReward}, 3},
    {{&R::AD_4000MoneyReward, &R::AD_GrenadeReward, &R::AD_GrenadeReward, &R::AD_ExtraLifeReward}, 4},
}};

// An unset reference or an object without a Button is passed over silently, because a scene sets
// just the controls of the placements it uses.
void set_interactable(const Ref<GameObject>& obj, bool interactable) {
    if (GameObject* o = obj.get())
        if (Button* button = o->get_component<Button>()) button->interactable = interactable;
}

// An unset reference counts as not shown, so gaps in the offer chain are skipped by the searches
// that use this.
bool shown(const Ref<GameObject>& obj) {
    const GameObject* o = obj.get();
    return o && o->active_self();
}

void add_coins(int amount) {
    PlayerProfile::add_coins(amount);
}

// Builds display text and does no sum: 200 becomes "200+200", the coins won plus the same amount
// paid again.
std::string twice(int amount) {
    const std::string text = int_to_text(amount);
    return text + "+" + text;
}

}  // namespace

void VideoAdManager::awake() {
    // The zone texts are read once here; a setting changed later does not reach this instance.
    const Settings& settings = Settings::current();
    RewardedVideoAD_ZoneID = settings.text(setting_keys::kAdZoneMenuCoins);
    RewardedVideoADDoubleCoins_ZoneID = settings.text(setting_keys::kAdZoneWinDoubleCoins);
    RewardedVideoADAfterDie_ZoneID = settings.text(setting_keys::kAdZoneContinueAfterDeath);
    RewardedVideoADZombieModeShop_ZoneID = settings.text(setting_keys::kAdZoneZombieShop);
    RewardedVideoADZombieModeDoubleCoins_ZoneID = settings.text(setting_keys::kAdZoneZombieDoubleCoins);
    InterstitialVideoAD_ZoneID = story_interstitial_zone();
}

std::array<const Ref<GameObject>*, 9> VideoAdManager::offer_buttons() const {
    // The pointers lead to this component's own fields, so they stay valid just as long as the
    // component does. The position in the array selects the bundle in kOfferBundles and decides
    // which button follows a claimed one.
    return {&ZombieShopSpecialOfferButton1, &ZombieShopSpecialOfferButton2, &ZombieShopSpecialOfferButton3,
            &ZombieShopSpecialOfferButton4, &ZombieShopSpecialOfferButton5, &ZombieShopSpecialOfferButton6,
            &ZombieShopSpecialOfferButton7, &ZombieShopSpecialOfferButton8, &ZombieShopSpecialOfferButton9};
}

// ---- buttons ----------------------------------------------------------------------------------------------

void VideoAdManager::RequestRewardVideoAD() {
    request(MenuCoins);
}
void VideoAdManager::RequestRewardVideoADDoubleCoins() {
    request(StoryDoubleCoins);
}
void VideoAdManager::RequestRewardDieVideoAD() {
    request(ContinueAfterDie);
}
void VideoAdManager::RequestRewardVideoADZombieModeDoubleCoins() {
    request(ZombieDoubleCoins);
}
void VideoAdManager::RequestZombieShopVideoAD() {
    request(ZombieShop);
}
void VideoAdManager::RequestInterstitialVideoAD() {
    // This placement has no reward, no controls to lock and no analytics prefix; the shared flow
    // still refuses a second request while one is under way.
    request(Interstitial);
}

void VideoAdManager::RewardReceivedPageCloseButton() {
    // Hides the page and nothing else: the coins were added when the reward arrived, so closing
    // early or late changes no balance.
    set_active_if_set(RewardAdCoinsReceivedPage, false);
}
void VideoAdManager::CloseRewardReceivedPage() {
    set_active_if_set(ZombieShopRewardReceivedPage, false);
}

void VideoAdManager::ShowRewardVideoAD() {
    // Reached through the show_operation pointer of the placement's row in on_response(). A call
    // from elsewhere does nothing but log unless an answered ad is waiting, as show() checks the
    // stage.
    show(MenuCoins);
}
void VideoAdManager::ShowRewardVideoADDoubleCoins() {
    show(StoryDoubleCoins);
}
void VideoAdManager::ShowRewardDieVideoAD() {
    show(ContinueAfterDie);
}
void VideoAdManager::ShowRewardVideoADZombieModeDoubleCoins() {
    show(ZombieDoubleCoins);
}
void VideoAdManager::ShowZombieShopVideoAD() {
    show(ZombieShop);
}
void VideoAdManager::ShowInterstitialVideoAD() {
    show(Interstitial);
}

// ---- the flow every placement shares
// -----------------------------------------------------------------------

void VideoAdManager::event(Placement p, const char* suffix) const {
    // The event name is prefix plus suffix, for example "DieRewardVideoAD" and "onOpen" give
    // "DieRewardVideoADonOpen". A row with a null prefix sends nothing.
    if (const char* prefix = kRows[p].event_prefix) Analytics::custom_event(std::string(prefix) + suffix);
}

void VideoAdManager::request(Placement p) {
    const PlacementRow& row = kRows[p];
    Attempt& ad = ads_[p];
    // Any stage but Idle means an ad is still pending, so a second tap must not start another and
    // overwrite the state the pending callbacks rely on.
    if (ad.stage != Stage::Idle) {
        log_info("{}: {} ignored, an ad of this placement is still under way", describe(), row.name);
        return;
    }
    // The serial is carried over the reset and raised by one, while the flags and the response id
    // are cleared. If the last ad had serial 4, this one gets 5, and a late answer still holding 4
    // fails current().
    const uint32_t serial = ad.serial + 1;
    ad = Attempt{};
    // Stage and serial are stored before the service is called, since on_response() and
    // on_request_error() drop an answer that does not find this serial in stage Requested.
    ad.stage = Stage::Requested;
    ad.serial = serial;
    // Answers to a destroyed manager are dropped, so `this` is alive whenever a callback runs.
    Ads::service().request(
        this, row.kind, (this->*row.zone).reveal(),
        {.on_response = [this, p, serial](const AdAnswer& answer) { on_response(p, serial, answer); },
         .on_error = [this, p, serial](const AdError& error) { on_request_error(p, serial, error); }});
    // Locks the placement's controls while the ad loads; restore_actions() undoes this once the ad
    // opens or fails.
    request_actions(p);
    event(p, "Request");
}

void VideoAdManager::on_response(Placement p, uint32_t serial, const AdAnswer& answer) {
    // Logged ahead of the check, so repeated and outdated answers show up in the log as well,
    // though they have no effect.
    log_info("on response {}", answer.response_id);
    Attempt& ad = ads_[p];
    if (!current(p, serial) || ad.stage != Stage::Requested) return;
    // Answered has to be set, and the id kept, before the show operation runs: show() refuses any
    // other stage and reads the id from this attempt.
    ad.stage = Stage::Answered;
    ad.response_id = answer.response_id;
    _responseId = answer.response_id;
    (this->*kRows[p].show_operation)();
    // Sent after the show has been asked for, so it counts answers that were accepted and not
    // those dropped above.
    event(p, "OnResponse");
}

void VideoAdManager::show(Placement p) {
    Attempt& ad = ads_[p];
    // One answer allows one show. The stage moves to Shown below, so a second call for the same ad
    // ends here.
    if (ad.stage != Stage::Answered) {
        log_info("{}: {} has no answered ad to show", describe(), kRows[p].name);
        return;
    }
    ad.stage = Stage::Shown;
    const uint32_t serial = ad.serial;
    // The ad of this placement's own answer: _responseId may meanwhile hold another placement's.
    Ads::service().show(
        this, kRows[p].kind, ad.response_id,
        {.on_opened = [this, p, serial](const AdAnswer& answer) { on_opened(p, serial, answer); },
         .on_rewarded = [this, p, serial](const AdAnswer& answer) { on_rewarded(p, serial, answer); },
         .on_closed = [this, p, serial](const AdAnswer& answer) { on_closed(p, serial, answer); },
         .on_error = [this, p, serial](const AdError& error) { on_show_error(p, serial, error); }});
}

void VideoAdManager::on_request_error(Placement p, uint32_t serial, const AdError& error) {
    // The text comes from the service and may contain a setting such as a zone, so it passes
    // through redact() before it is logged.
    log_warning("Error {}", Settings::current().redact(error.message));
    Attempt& ad = ads_[p];
    // Once an answer came the ad is on its way; a late request error says nothing about it.
    if (!current(p, serial) || ad.stage != Stage::Requested) return;
    // Back to Idle, so the controls restored next can start a new request.
    ad.stage = Stage::Idle;
    restore_actions(p);
    event(p, "RequestError");
}

void VideoAdManager::on_opened(Placement p, uint32_t serial, const AdAnswer& answer) {
    log_info("onOpenAd {}", Settings::current().redact(answer.zone_id));
    Attempt& ad = ads_[p];
    // Idle here means the ad has already paid, closed or failed; an opening reported after that
    // must not touch the controls again, because a grant may have changed them.
    if (!current(p, serial) || ad.stage == Stage::Idle || ad.opened) return;
    ad.opened = true;
    // The controls come back while the ad is still on screen, but the stage stays as it is, so
    // request() keeps refusing taps until a reward, close or show error.
    restore_actions(p);
    event(p, "onOpen");
}

void VideoAdManager::on_rewarded(Placement p, uint32_t serial, const AdAnswer& answer) {
    log_info("onReward {}", Settings::current().redact(answer.zone_id));
    Attempt& ad = ads_[p];
    // The stage is left out of this test on purpose of order: a close may arrive before the reward
    // and has then set Idle already, yet the reward must still pay. `paid` stops a repeated
    // reward, and the serial stops one whose placement has since started a new request.
    if (p == Interstitial || !current(p, serial) || ad.paid) return;
    // Set before the grant runs, so a repeated answer cannot pay a second time.
    ad.paid = true;
    // Paid: the placement may ask again (its grant has already hidden or locked what allows
    // one use).
    ad.stage = Stage::Idle;
    grant(p);
    event(p, "onReward");
}

void VideoAdManager::on_closed(Placement p, uint32_t serial, const AdAnswer& answer) {
    log_info("onCloseAd {}", Settings::current().redact(answer.zone_id));
    Attempt& ad = ads_[p];
    // `closed` is checked instead of the stage because a reward may have set Idle first; the close
    // that follows it still sends its event, once.
    if (!current(p, serial) || ad.closed) return;
    ad.closed = true;
    // Without this an ad closed before its reward would block the placement for good, as request()
    // accepts nothing but Idle.
    ad.stage = Stage::Idle;
    event(p, "onClose");
}

void VideoAdManager::on_show_error(Placement p, uint32_t serial, const AdError& error) {
    log_warning("onError {}", Settings::current().redact(error.message));
    Attempt& ad = ads_[p];
    // `failed` lets one show error per ad act, whatever stage the ad is in.
    if (!current(p, serial) || ad.failed) return;
    ad.failed = true;
    ad.stage = Stage::Idle;
    restore_actions(p);
    event(p, "ShowError");
}

// ---- what each placement adds
// ---------------------------------------------------------------------------------

void VideoAdManager::request_actions(Placement p) {
    // Each case locks what could start the same ad again and shows a wait text where the placement
    // has one. A missing timer is reported, but the button is still locked and the request goes
    // on.
    switch (p) {
        case MenuCoins:
            if (RewardAdTimer* timer =
                    RewardAdTimerObj ? RewardAdTimerObj->get_component<RewardAdTimer>() : nullptr)
                timer->Clicked = true;
            else
                report_missing(*this, "RewardAdTimerObj",
                               "the cooldown timer is not held back during the ad");
            set_interactable(RewardAdButton, false);
            set_active_if_set(RewardAdPleaseWaitText, true);
            break;
        case StoryDoubleCoins:
        case ZombieDoubleCoins:
            // Both double-coin placements work on the same DoubleCoinButton reference.
            set_interactable(DoubleCoinButton, false);
            break;
        case ContinueAfterDie:
            set_interactable(ContinueAfterDieButton, false);
            break;
        case ZombieShop:
            set_offer_buttons_interactable(false);
            set_active_if_set(ZombieShopRewardAdPleaseWaitText, true);
            break;
        case Interstitial:
            break;
    }
}

void VideoAdManager::restore_actions(Placement p) {
    // The counterpart of request_actions(), except for the menu coins: there the timer's Clicked
    // flag and the wait text are reset, while RewardAdButton is left as it is.
    switch (p) {
        case MenuCoins:
            if (RewardAdTimer* timer =
                    RewardAdTimerObj ? RewardAdTimerObj->get_component<RewardAdTimer>() : nullptr)
                timer->Clicked = false;
            set_active_if_set(RewardAdPleaseWaitText, false);
            break;
        case StoryDoubleCoins:
        case ZombieDoubleCoins:
            set_interactable(DoubleCoinButton, true);
            break;
        case ContinueAfterDie:
            set_interactable(ContinueAfterDieButton, true);
            break;
        case ZombieShop:
            set_offer_buttons_interactable(true);
            set_active_if_set(ZombieShopRewardAdPleaseWaitText, false);
            break;
        case Interstitial:
            break;
    }
}

void VideoAdManager::set_offer_buttons_interactable(bool interactable) {
    // The ninth offer keeps its own state: its claim locks it until the director's countdown ends.
    const auto buttons = offer_buttons();
    // Covers indexes 0 to 7. Hidden buttons keep their state, so the offer revealed by a claim was
    // not locked by the request that led to it.
    for (size_t i = 0; i < 8; ++i)
        if (shown(*buttons[i])) set_interactable(*buttons[i], interactable);
}

void VideoAdManager::grant(Placement p) {
    // Called from on_rewarded() alone, at most once per ad. The interstitial never gets this far
    // and is listed to complete the switch.
    switch (p) {
        case MenuCoins:
            grant_menu_coins();
            break;
        case StoryDoubleCoins:
            grant_story_double_coins();
            break;
        case ContinueAfterDie:
            grant_continue();
            break;
        case ZombieDoubleCoins:
            grant_zombie_double_coins();
            break;
        case ZombieShop:
            grant_shop_offer();
            break;
        case Interstitial:
            break;
    }
}

void VideoAdManager::grant_menu_coins() {
    // The coins come first, so a missing timer or menu object costs the player nothing.
    add_coins(kMenuCoinsReward);
    if (RewardAdTimer* timer = RewardAdTimerObj ? RewardAdTimerObj->get_component<RewardAdTimer>() : nullptr)
        timer->RewardADTimer();
    else
        report_missing(*this, "RewardAdTimerObj", "the coin ad's cooldown does not restart");
    set_active_if_set(RewardAdCoinsReceivedPage, true);
    // "False" means the player has followed already; it is never overwritten.
    if (Prefs::get_string(saved_key::InstaFollowButtonCanShow) != "False") {
        // Any stored value other than "False" becomes "True". It is saved before the menu is
        // looked up, so the choice is kept even when the button cannot be shown now.
        Prefs::set_string(saved_key::InstaFollowButtonCanShow, "True");
        GameObject* menu =
            get_or_report(*this, MainMenuManagerObj, "MainMenuManagerObj", "the follow button is not shown");
        if (FollowButtonHost* host = menu ? menu->get_component<FollowButtonHost>() : nullptr)
            host->show_follow_button();
        else if (menu)
            report_missing_component(*this, "MainMenuManagerObj", *menu, "MainMenu",
                                     "the follow button is not shown");
    }
}

void VideoAdManager::grant_story_double_coins() {
    GameObject* holder =
        get_or_report(*this, EndWinManager, "EndWinManager", "the double coins are not paid");
    EndWinMenu* win = holder ? holder->get_component<EndWinMenu>() : nullptr;
    if (!win) {
        // get_or_report() has already reported an unset holder; this covers a holder that lacks
        // the component, so each case is reported once.
        if (holder)
            report_missing_component(*this, "EndWinManager", *holder, "EndWinMenu",
                                     "the double coins are not paid");
        return;
    }
    // Each star flag is its own test: level four may set more than one, or none.
    const std::array<std::pair<bool, int>, 3> stars{{
        {win->WinOneStar, 100},
        {win->WinTwoStar, 200},
        {win->WinThreeStar, 300},
    }};
    for (const auto& [set, amount] : stars) {
        // With WinTwoStar alone set, 200 coins are added, the button is hidden and the text reads
        // "200+200". With no flag set nothing is paid and the button stays.
        if (!set) continue;
        add_coins(amount);
        set_active_if_set(DoubleCoinButton, false);
        set_text_if_set(WinCoinGainText, twice(amount));
    }
}

void VideoAdManager::grant_zombie_double_coins() {
    GameObject* holder =
        get_or_report(*this, EndLoseManager, "EndLoseManager", "the double coins are not paid");
    EndLoseMenu* lose = holder ? holder->get_component<EndLoseMenu>() : nullptr;
    if (!lose) {
        if (holder)
            report_missing_component(*this, "EndLoseManager", *holder, "EndLoseMenu",
                                     "the double coins are not paid");
        return;
    }
    // Pays the amount the lose page holds at the moment of the reward: a run with 350 gained coins
    // adds 350 more and shows "350+350".
    add_coins(lose->GainedCoins);
    set_active_if_set(DoubleCoinButton, false);
    set_text_if_set(WinCoinGainText, twice(lose->GainedCoins));
}

void VideoAdManager::grant_continue() {
    // Looked up on demand, so a level that revives the tank does not report a missing lose page.
    auto lose_page = [this]() -> EndLoseMenu* {
        GameObject* holder =
            get_or_report(*this, EndLoseManager, "EndLoseManager", "the player is not revived");
        EndLoseMenu* lose = holder ? holder->get_component<EndLoseMenu>() : nullptr;
        if (holder && !lose)
            report_missing_component(*this, "EndLoseManager", *holder, "EndLoseMenu",
                                     "the player is not revived");
        return lose;
    };
    // Shared by the story levels and the zombie mode so that both resume the game and reset the
    // fixed step in the same order.
    auto revive_player = [](EndLoseMenu& lose) {
        lose.ResumeGameRewardAD();
        // The revive lets time run again; the fixed step comes back to normal with it.
        Time::set_fixed_delta_time(kNormalFixedStep, "VideoAdManager");
    };

    bool story_level = false;
    for (const ContinueRow& row : kContinueRows) {
        if (!(this->*row.flag)) continue;
        // Noted before the revive is tried, so a story level whose lose page is missing does not
        // fall through to the zombie branch below.
        story_level = true;
        // Level two revives through the TankResumable interface on the tank's holder instead of
        // the lose page, and the fixed step is not set here.
        if (row.flag == &M::SecondLevel) {
            GameObject* holder =
                get_or_report(*this, TankHealthManager, "TankHealthManager", "the tank is not revived");
            if (TankResumable* tank = holder ? holder->get_component<TankResumable>() : nullptr)
                tank->resume_after_reward_ad();
            else if (holder)
                report_missing_component(*this, "TankHealthManager", *holder, "PlayerTankHealth",
                                         "the tank is not revived");
        } else if (EndLoseMenu* lose = lose_page()) {
            revive_player(*lose);
        }
        // Hidden after the revive, so one death page offers the continue once.
        set_active_if_set(ContinueAfterDieButton, false);
        Analytics::custom_event("LostLevelDieVideAD", {{"Level", row.lost_value}});
    }
    // The zombie mode's resume-chance page offers the same continue; its scene sets no story flag.
    if (!story_level) {
        // Uses get() without a report, since a scene with neither a story flag nor a lose page is
        // no error here. ZombieLevel must also be set, so a lose page of another kind is not
        // resumed.
        const GameObject* holder = EndLoseManager.get();
        EndLoseMenu* lose = holder ? holder->get_component<EndLoseMenu>() : nullptr;
        if (lose && lose->ZombieLevel) {
            revive_player(*lose);
            set_active_if_set(ContinueAfterDieButton, false);
        }
    }
}

void VideoAdManager::grant_shop_offer() {
    // A missing clock is reported and skips the countdown; the bundle is granted all the same.
    ZombieOfferClock* clock =
        find_tagged<ZombieOfferClock>(tags::SceneManager, *this, "the next offer's countdown does not start");
    set_active_if_set(ZombieShopRewardReceivedPage, true);

    const auto buttons = offer_buttons();
    // Starts at the array's size, 9, as the mark for "none found". The first shown button in chain
    // order is taken as the offer that was claimed.
    size_t offer = buttons.size();
    for (size_t i = 0; i < buttons.size(); ++i) {
        if (shown(*buttons[i])) {
            offer = i;
            break;
        }
    }
    // With no offer on show there is no bundle to choose, so neither the countdown nor the chain
    // moves.
    if (offer == buttons.size()) return;

    GameObject* shop_holder = get_or_report(*this, ZombieShopManagerObj, "ZombieShopManagerObj",
                                            "the offer's bundle is not granted");
    ZombieShopRewards* shop = shop_holder ? shop_holder->get_component<ZombieShopRewards>() : nullptr;
    if (shop_holder && !shop)
        report_missing_component(*this, "ZombieShopManagerObj", *shop_holder, "ZombieShopManager",
                                 "the offer's bundle is not granted");
    if (shop) {
        const OfferBundle& bundle = kOfferBundles[offer];
        // Runs to `count`, not to the size of the array, to stay clear of the null entries.
        // Repeated grants are separate calls.
        for (int i = 0; i < bundle.count; ++i) (shop->*bundle.grants[static_cast<size_t>(i)])();
    }
    // The clock adds to what is left: with 40 seconds remaining, the next wait becomes 340.
    if (clock) clock->start_offer_countdown(kOfferCooldownSeconds);

    // Offers 0 to 7 hand over to their neighbour: after index 2, the third button is hidden and
    // the fourth shown. The claimed button has to be hidden, or the search above would find it
    // first again and grant the same bundle.
    if (offer + 1 < buttons.size()) {
        set_active_if_set(*buttons[offer], false);
        set_active_if_set(*buttons[offer + 1], true);
    } else {
        // The last offer stays on show, locked until the director's countdown frees it again.
        set_interactable(*buttons[offer], false);
        // The animation stops together with the lock; a last button without an Animator is just
        // locked.
        if (GameObject* last = buttons[offer]->get())
            if (Animator* animator = last->get_component<Animator>()) animator->set_enabled(false);
    }
}

// ---- reflection
// ---------------------------------------------------------------------------------------------

void VideoAdManager::reflect(TypeBuilder<VideoAdManager>& t) {
    // Declares the tag that grant_shop_offer() passes to find_tagged(); a further tag lookup in
    // this component belongs here too.
    t.may_look_up_tag(tags::SceneManager);  // the zombie run's shop offers
    // The per-placement state in ads_ is not registered, so a new instance starts with every
    // placement Idle, whatever id this field holds.
    FPS_FIELD(t, _responseId);
    FPS_FIELD(t, EndWinManager);
    FPS_FIELD(t, EndLoseManager);
    FPS_FIELD(t, TankHealthManager);
    FPS_FIELD(t, MainMenuManagerObj);
    FPS_FIELD(t, DoubleCoinButton);
    FPS_FIELD(t, ContinueAfterDieButton);
    FPS_FIELD(t, RewardAdButton);
    FPS_FIELD(t, ZombieShopSpecialOfferButton1);
    FPS_FIELD(t, ZombieShopSpecialOfferButton2);
    FPS_FIELD(t, ZombieShopSpecialOfferButton3);
    FPS_FIELD(t, ZombieShopSpecialOfferButton4);
    FPS_FIELD(t, ZombieShopSpecialOfferButton5);
    FPS_FIELD(t, ZombieShopSpecialOfferButton6);
    FPS_FIELD(t, ZombieShopSpecialOfferButton7);
    FPS_FIELD(t, ZombieShopSpecialOfferButton8);
    FPS_FIELD(t, ZombieShopSpecialOfferButton9);
    FPS_FIELD(t, ZombieShopManagerObj);
    FPS_FIELD(t, RewardAdTimerObj);
    FPS_FIELD(t, RewardAdCoinsReceivedPage);
    FPS_FIELD(t, RewardAdPleaseWaitText);
    FPS_FIELD(t, ZombieShopRewardAdPleaseWaitText);
    FPS_FIELD(t, ZombieShopRewardReceivedPage);
    FPS_FIELD(t, FirstLevel);
    FPS_FIELD(t, SecondLevel);
    FPS_FIELD(t, ThirdLevel);
    FPS_FIELD(t, FourthLevel);
    FPS_FIELD(t, FifthLevel);
    FPS_FIELD(t, WinCoinGainText);
    // Just the parameterless entry points are registered. They all pass through the stage checks
    // of request() and show() or merely close a page, so no grant can be called by this route.
    FPS_METHOD(t, RequestRewardVideoAD);
    FPS_METHOD(t, RequestRewardVideoADDoubleCoins);
    FPS_METHOD(t, RequestRewardDieVideoAD);
    FPS_METHOD(t, RequestRewardVideoADZombieModeDoubleCoins);
    FPS_METHOD(t, RequestZombieShopVideoAD);
    FPS_METHOD(t, RewardReceivedPageCloseButton);
    FPS_METHOD(t, CloseRewardReceivedPage);
    FPS_METHOD(t, RequestInterstitialVideoAD);
    FPS_METHOD(t, ShowRewardVideoAD);
    FPS_METHOD(t, ShowRewardVideoADDoubleCoins);
    FPS_METHOD(t, ShowRewardDieVideoAD);
    FPS_METHOD(t, ShowRewardVideoADZombieModeDoubleCoins);
    FPS_METHOD(t, ShowZombieShopVideoAD);
    FPS_METHOD(t, ShowInterstitialVideoAD);
}
FPS_REGISTER_COMPONENT(VideoAdManager)

}  // namespace fps
