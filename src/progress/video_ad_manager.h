#pragma once
// The scene's rewarded ads, and a bare interstitial for a button of its own.
//
// Five placements, each chosen by the scene through the references it sets:
//   main-menu coins       400 coins, the cooldown restarted, the follow button offered
//   story double coins    the win page's coins once more
//   continue after death  the level's revive (level two: the tank's)
//   zombie double coins   the run's coins once more
//   zombie-shop offers    the bundle of the offer shown, the next offer after it
//
// A button asks for an ad (Request...); everything after happens in the service's answers:
//   response  log "on response <id>", keep the id, show the ad
//   opened    log "onOpenAd <zone>", give the placement's controls back
//   rewarded  log "onReward <zone>", pay
//   closed    log "onCloseAd <zone>" (a close pays nothing)
//   errors    log "onError <message>" (show) / "Error <message>" (request), give the controls back
// and each step sends the placement's bare analytics event (prefix + "Request", "OnResponse",
// "onOpen", "onReward", "onClose", "ShowError", "RequestError"); the shop sends none.
//
// Each placement keeps its own ad under way: from a request until its reward, close or error a
// second tap of that placement asks for nothing, only the first answer of each kind acts (a
// service may repeat itself), and an ad pays its own placement once. A silent service leaves the
// placement waiting; there is no time-out.
//
// The zone identifiers are settings of the build, never scene values.

#include "platform/core/core.h"
#include "platform/services/secret_text.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>

namespace fps {

class Text;
struct AdAnswer;
struct AdError;

class VideoAdManager : public Component {
public:
    // Not registered, so they reach no file or dump.
    SecretText RewardedVideoAD_ZoneID;
    SecretText RewardedVideoADDoubleCoins_ZoneID;
    SecretText RewardedVideoADAfterDie_ZoneID;
    SecretText RewardedVideoADZombieModeShop_ZoneID;
    SecretText RewardedVideoADZombieModeDoubleCoins_ZoneID;
    SecretText InterstitialVideoAD_ZoneID;
    std::string _responseId;  // the last answered request of any placement
    Ref<GameObject> EndWinManager;
    Ref<GameObject> EndLoseManager;
    Ref<GameObject> TankHealthManager;
    Ref<GameObject> MainMenuManagerObj;
    Ref<GameObject> DoubleCoinButton;
    Ref<GameObject> ContinueAfterDieButton;
    Ref<GameObject> RewardAdButton;
    Ref<GameObject> ZombieShopSpecialOfferButton1;
    Ref<GameObject> ZombieShopSpecialOfferButton2;
    Ref<GameObject> ZombieShopSpecialOfferButton3;
    Ref<GameObject> ZombieShopSpecialOfferButton4;
    Ref<GameObject> ZombieShopSpecialOfferButton5;
    Ref<GameObject> ZombieShopSpecialOfferButton6;
    Ref<GameObject> ZombieShopSpecialOfferButton7;
    Ref<GameObject> ZombieShopSpecialOfferButton8;
    Ref<GameObject> ZombieShopSpecialOfferButton9;
    Ref<GameObject> ZombieShopManagerObj;
    Ref<GameObject> RewardAdTimerObj;
    Ref<GameObject> RewardAdCoinsReceivedPage;
    Ref<GameObject> RewardAdPleaseWaitText;
    Ref<GameObject> ZombieShopRewardAdPleaseWaitText;
    Ref<GameObject> ZombieShopRewardReceivedPage;
    bool FirstLevel = false;
    bool SecondLevel = false;
    bool ThirdLevel = false;
    bool FourthLevel = false;
    bool FifthLevel = false;
    Ref<Text> WinCoinGainText;

    void awake() override;

    // ---- buttons ------------------------------------------------------------------------------------
    void RequestRewardVideoAD();
    void RequestRewardVideoADDoubleCoins();
    void RequestRewardDieVideoAD();
    void RequestRewardVideoADZombieModeDoubleCoins();
    void RequestZombieShopVideoAD();
    void RewardReceivedPageCloseButton();
    void CloseRewardReceivedPage();
    void RequestInterstitialVideoAD();

    // ---- shows, called from the response of their own request ----------------------------------------
    void ShowRewardVideoAD();
    void ShowRewardVideoADDoubleCoins();
    void ShowRewardDieVideoAD();
    void ShowRewardVideoADZombieModeDoubleCoins();
    void ShowZombieShopVideoAD();
    void ShowInterstitialVideoAD();

    // The offer buttons in chain order.
    std::array<const Ref<GameObject>*, 9> offer_buttons() const;

    static void reflect(TypeBuilder<VideoAdManager>& t);

    enum Placement {
        MenuCoins,
        StoryDoubleCoins,
        ContinueAfterDie,
        ZombieDoubleCoins,
        ZombieShop,
        Interstitial
    };
    static constexpr int kPlacements = 6;
    // An ad of the placement has been asked for and has not yet paid, closed or failed.
    bool under_way(Placement p) const { return ads_[p].stage != Stage::Idle; }

private:
    enum class Stage { Idle, Requested, Answered, Shown };
    // The one ad under way of a placement. `serial` tells its answers from those of an earlier ad
    // of the same placement.
    struct Attempt {
        Stage stage = Stage::Idle;
        uint32_t serial = 0;
        std::string response_id;
        bool opened = false, paid = false, closed = false, failed = false;
    };

    void request(Placement p);
    void show(Placement p);
    bool current(Placement p, uint32_t serial) const { return ads_[p].serial == serial; }
    void on_response(Placement p, uint32_t serial, const AdAnswer& answer);
    void on_request_error(Placement p, uint32_t serial, const AdError& error);
    void on_opened(Placement p, uint32_t serial, const AdAnswer& answer);
    void on_rewarded(Placement p, uint32_t serial, const AdAnswer& answer);
    void on_closed(Placement p, uint32_t serial, const AdAnswer& answer);
    void on_show_error(Placement p, uint32_t serial, const AdError& error);
    void event(Placement p, const char* suffix) const;

    // What each placement adds to the shared flow.
    void request_actions(Placement p);
    void restore_actions(Placement p);
    void grant(Placement p);
    void grant_menu_coins();
    void grant_story_double_coins();
    void grant_continue();
    void grant_zombie_double_coins();
    void grant_shop_offer();
    void set_offer_buttons_interactable(bool interactable);

    std::array<Attempt, kPlacements> ads_{};
};

}  // namespace fps
