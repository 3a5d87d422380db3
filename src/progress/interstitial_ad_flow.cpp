/*
 * Runs one ad attempt as a small state machine that ends in a single continuation. start moves
 * Idle to Waiting and calls the owner's request operation; request keeps the answer's id and calls
 * the owner's show operation; show reports the opening and hands a close or failure to finish.
 * answered_ and opened_ filter repeated callbacks, while state_ decides whether the flow may still
 * continue.
 */
#include "progress/interstitial_ad_flow.h"

#include "platform/services/ads.h"
#include "platform/services/analytics.h"
#include "platform/services/prefs.h"
#include "platform/services/settings.h"
#include "progress/saved_keys.h"

namespace fps {

InterstitialAdFlow::InterstitialAdFlow(Component& owner, std::string& response_id, OutcomeHandler on_outcome)
    : owner_(owner), response_id_(response_id), on_outcome_(std::move(on_outcome)) {}

bool InterstitialAdFlow::ads_allowed() {
    return Prefs::get_string(saved_key::CanShowAD) != "False";
}

bool InterstitialAdFlow::begin(const char* button) {
    // Finished never returns to Idle, so a flow object serves one hand-over only.
    if (state_ != State::Idle) {
        log_info("{}: {} ignored, its scene hand-over is already under way", owner_.describe(), button);
        return false;
    }
    state_ = State::Waiting;
    return true;
}

void InterstitialAdFlow::start(const char* button, const std::function<void()>& request_operation,
                               const char* request_event, const char* total_event) {
    if (!begin(button)) return;
    if (!ads_allowed()) {
        // Continues synchronously: on_outcome_ has already run when the total event is reported
        // below.
        finish(AdOutcome::CanShowADFalse);
    } else {
        request_operation();
        if (request_event) Analytics::custom_event(request_event);
    }
    if (total_event) Analytics::custom_event(total_event);
}

void InterstitialAdFlow::request(const SecretText& zone, std::function<void()> show_operation) {
    // The flow lives inside its owner, and answers to a destroyed owner are dropped, so `this`
    // is alive whenever a callback runs.
    Ads::service().request_interstitial(
        &owner_, zone.reveal(),
        {.on_response =
             [this, show_operation = std::move(show_operation)](const AdAnswer& answer) {
                 log_info("on response {}", answer.response_id);
                 // Drops repeats, which would replace the id and show a second ad, and answers
                 // that come after the flow has finished.
                 if (state_ != State::Waiting || answered_) return;
                 answered_ = true;
                 // The id must be in place before show_operation runs, because show reads it from
                 // response_id_.
                 response_id_ = answer.response_id;
                 show_operation();
             },
         .on_error =
             [this](const AdError& error) {
                 log_warning("Error {}", Settings::current().redact(error.message));
                 // Once an answer came the ad is being shown; a late request error says nothing
                 // about it.
                 if (answered_) return;
                 finish(AdOutcome::RequestErrorAD);
             }});
}

void InterstitialAdFlow::show() {
    Ads::service().show_interstitial(
        &owner_, response_id_,
        {.on_opened =
             [this](const AdAnswer& answer) {
                 log_info("onOpenAd {}", Settings::current().redact(answer.zone_id));
                 // Opening leaves the state at Waiting, so the later close or error can still
                 // finish the flow.
                 if (state_ != State::Waiting || opened_) return;
                 opened_ = true;
                 on_outcome_(AdOutcome::OpenAD);
             },
         .on_rewarded = {},
         .on_closed =
             [this](const AdAnswer& answer) {
                 log_info("onCloseAd {}", Settings::current().redact(answer.zone_id));
                 finish(AdOutcome::WithAD);
             },
         .on_error =
             [this](const AdError& error) {
                 log_warning("onError {}", Settings::current().redact(error.message));
                 finish(AdOutcome::ShowErrorAD);
             }});
}

void InterstitialAdFlow::finish(AdOutcome outcome) {
    // Whichever of close and error comes first passes; the later one stops here.
    if (state_ != State::Waiting) return;
    // The state changes before the handler runs, so a nested call to finish cannot continue twice.
    state_ = State::Finished;
    on_outcome_(outcome);
}

SecretText story_interstitial_zone() {
    return Settings::current().text(setting_keys::kAdZoneStoryInterstitial);
}

}  // namespace fps
