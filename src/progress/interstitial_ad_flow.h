#pragma once
// The interstitial ad flow that guards a scene hand-over: gate, request, show, continue.
//
// Every user (the lose page's restart, the win page's restart and return to the menu, ...) owns
// one flow per hand-over and keeps its public names (Request/ShowInterstitialVideoAD<Placement>,
// _responseId); the flow does the shared part:
//
//   gate      "CanShowAD" reading exactly "False" skips the ad: the user continues at once.
//   request   ask the ad service for an interstitial in the user's zone.
//   response  log "on response <id>", keep the id in the user's _responseId, call the user's
//             show operation.
//   show      show the ad by the kept id.
//   opened    log "onOpenAd <zone>", report OpenAD (the level does not load yet).
//   closed    log "onCloseAd <zone>", continue with WithAD.
//   errors    log "onError <message>" (show) / "Error <message>" (request), continue with
//             ShowErrorAD / RequestErrorAD.
//
// A service may report both a close and an error, or repeat an answer; the flow shows the first
// answered ad, continues once and only logs what comes after. While a flow waits for the service, a second
// tap of the same button starts nothing. There is no time-out: a silent service leaves the flow waiting. Zone
// identifiers are settings and no secret: the opened and closed lines name the zone.

#include "platform/core/core.h"
#include "platform/services/secret_text.h"

#include <functional>
#include <string>

namespace fps {

enum class AdOutcome { CanShowADFalse, RequestErrorAD, OpenAD, WithAD, ShowErrorAD };

class InterstitialAdFlow {
public:
    using OutcomeHandler = std::function<void(AdOutcome)>;

    // `owner` asks the service (its answers are dropped once it is gone); `response_id` is the
    // owner's _responseId field; `on_outcome` runs the continuation and the user's events.
    InterstitialAdFlow(Component& owner, std::string& response_id, OutcomeHandler on_outcome);

    // "CanShowAD" does not read exactly "False".
    static bool ads_allowed();

    // A button's tap: nothing when this hand-over already started (a line in the log says so).
    // Otherwise the gate: closed continues at once with CanShowADFalse; open runs the user's
    // request operation and reports `request_event`. Either way `total_event` is reported last.
    // A null event is not reported (the main menu's launches report none).
    void start(const char* button, const std::function<void()>& request_operation, const char* request_event,
               const char* total_event);
    // Requests an interstitial for `zone`; `show_operation` is the user's show operation, called
    // from the response.
    void request(const SecretText& zone, std::function<void()> show_operation);
    // Shows the ad of the kept response identifier.
    void show();

    bool waiting() const { return state_ == State::Waiting; }
    bool finished() const { return state_ == State::Finished; }

private:
    enum class State { Idle, Waiting, Finished };
    bool begin(const char* button);
    void finish(AdOutcome outcome);

    Component& owner_;
    std::string& response_id_;
    OutcomeHandler on_outcome_;
    State state_ = State::Idle;
    bool answered_ = false;
    bool opened_ = false;
};

// The zone of every story-scene interstitial, from the settings.
SecretText story_interstitial_zone();

}  // namespace fps
