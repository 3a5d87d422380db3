#pragma once
// Video ads: an outside service that shows interstitial and rewarded ads by zone.
//
//     AdService& ads = Ads::service();
//     ads.initialize(this, app_key, {.on_success = ..., .on_failure = ...});
//     ads.set_consent(true);
//     ads.request_interstitial(this, zone, {
//         .on_response = [this](const AdAnswer& a) { ... a.response_id ... },
//         .on_error = [this](const AdError& e) { ... e.message ... }});
//     ads.show_rewarded(this, response_id, {.on_opened = ..., .on_rewarded = ..., .on_closed = ..., .on_error
//     = ...});
//
// Every answer arrives later, on the frame loop (frame step 1, through Engine::post_answer),
// never inside the call that asked. Each call takes the asking component: an answer whose asker
// has been destroyed by then is dropped (a null asker gets every answer). A service may answer
// more than once (both closed and error) or not at all; callers must cope.
//
// Ads::service() is the simulated provider unless something else was installed: its outcomes
// and delays come from the settings (ad_sim_*, see settings.h). Tests install FakeAdService and
// script each answer.

#include "platform/core/engine.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace fps {

enum class AdKind { Interstitial, Rewarded };
std::string_view ad_kind_name(AdKind kind);  // "interstitial" / "rewarded"

// What the service hands to the callbacks about an ad. Zone ids are no secret and are logged as
// they are; a message of the service goes through Settings::redact(), which hides the
// application key should the service ever echo it.
struct AdAnswer {
    std::string response_id;
    std::string zone_id;
};

struct AdError {
    std::string message;
};

// Callbacks left out are simply not called. (Every member has an initializer so that designated
// initializers may leave some out without a warning.)
struct AdInitCallbacks {
    std::function<void(const std::string& network_name)> on_success = nullptr;
    std::function<void(const AdError&)> on_failure = nullptr;
};

struct AdRequestCallbacks {
    std::function<void(const AdAnswer&)> on_response = nullptr;
    std::function<void(const AdError&)> on_error = nullptr;
};

struct AdShowCallbacks {
    std::function<void(const AdAnswer&)> on_opened = nullptr;
    std::function<void(const AdAnswer&)> on_rewarded = nullptr;  // rewarded ads only
    std::function<void(const AdAnswer&)> on_closed = nullptr;
    std::function<void(const AdError&)> on_error = nullptr;
};

class AdService : public EngineService {
public:
    virtual void initialize(Component* asker, std::string_view app_key, AdInitCallbacks callbacks) = 0;
    virtual void set_consent(bool granted) = 0;
    virtual void request(Component* asker, AdKind kind, std::string_view zone_id,
                         AdRequestCallbacks callbacks) = 0;
    virtual void show(Component* asker, AdKind kind, std::string_view response_id,
                      AdShowCallbacks callbacks) = 0;

    void request_interstitial(Component* asker, std::string_view zone_id, AdRequestCallbacks callbacks) {
        request(asker, AdKind::Interstitial, zone_id, std::move(callbacks));
    }
    void request_rewarded(Component* asker, std::string_view zone_id, AdRequestCallbacks callbacks) {
        request(asker, AdKind::Rewarded, zone_id, std::move(callbacks));
    }
    // on_rewarded is never called for an interstitial.
    void show_interstitial(Component* asker, std::string_view response_id, AdShowCallbacks callbacks) {
        show(asker, AdKind::Interstitial, response_id, std::move(callbacks));
    }
    void show_rewarded(Component* asker, std::string_view response_id, AdShowCallbacks callbacks) {
        show(asker, AdKind::Rewarded, response_id, std::move(callbacks));
    }
};

struct Ads {
    // The installed service; the simulated provider is installed on first use.
    static AdService& service();
    // Replaces the service of the current engine; returns the new one.
    static AdService& install(std::unique_ptr<AdService> service);
};

namespace detail {
// Answers waiting for their frame or moment, then handed to Engine::post_answer in due order.
class AdAnswerSchedule {
public:
    // Due once frame_count() >= due_frame and unscaled_time() >= due_time; posted at once when it
    // already is.
    void add(Component* asker, int64_t due_frame, double due_time, std::function<void()> fn);
    // Posts what is due (call from end_of_frame).
    void post_due();
    size_t pending() const { return items_.size(); }

private:
    struct Item {
        Ref<Component> asker;  // unset: nobody to outlive
        int64_t due_frame;
        double due_time;
        uint64_t seq;
        std::function<void()> fn;
    };
    static void post(Item& item);
    std::vector<Item> items_;
    uint64_t next_seq_ = 0;
};
}  // namespace detail

// ---- the simulated provider ------------------------------------------------------------------------------
struct SimulatedAdConfig {
    enum class Init { Success, Failure };
    enum class Request { Fill, Error, Silent };
    enum class Show { Complete, Skip, Error, Silent };  // skip: closed without the reward
    Init init = Init::Success;
    double init_delay = 0.5;  // seconds of real time
    Request request = Request::Fill;
    double request_delay = 1.0;
    Show show = Show::Complete;
    double show_delay = 0.5;  // until opened
    double ad_length = 5.0;   // from opened to closed

    // From the ad_sim_* settings; an unknown outcome is logged (by key) and the default kept.
    static SimulatedAdConfig from_settings();
};

// Answers like a real network would, after delays of real (unscaled) frame time: initialisation
// succeeds or fails; a request before a successful initialisation fails; a request fills with a
// new response id (one show each), fails or stays silent; a show opens, grants the reward
// (rewarded ads, just before closing) and closes, or fails, or stays silent. Showing an unknown
// or already shown response id, or one of the other kind, is a show error.
class SimulatedAdService : public AdService {
public:
    static constexpr const char* kNetworkName = "SimulatedAdNetwork";

    SimulatedAdService();
    explicit SimulatedAdService(SimulatedAdConfig config);

    void initialize(Component* asker, std::string_view app_key, AdInitCallbacks callbacks) override;
    void set_consent(bool granted) override { consent_ = granted; }
    void request(Component* asker, AdKind kind, std::string_view zone_id,
                 AdRequestCallbacks callbacks) override;
    void show(Component* asker, AdKind kind, std::string_view response_id,
              AdShowCallbacks callbacks) override;
    void end_of_frame() override { schedule_.post_due(); }

    const SimulatedAdConfig& config() const { return config_; }
    bool consent() const { return consent_; }
    bool initialized() const { return *initialized_; }

private:
    double now() const;
    struct Issued {
        AdKind kind;
        std::string zone_id;
    };
    SimulatedAdConfig config_;
    std::shared_ptr<bool> initialized_ = std::make_shared<bool>(false);  // set when success is delivered
    bool consent_ = false;
    int next_id_ = 1;
    std::map<std::string, Issued, std::less<>> issued_;
    detail::AdAnswerSchedule schedule_;
};

// ---- the scriptable fake for tests -------------------------------------------------------------------
// One scripted answer. `frames` counts from the previous answer of the same call (from the call
// itself for the first): 1 = the next frame.
struct AdReply {
    enum class Type { Fill, RequestError, Opened, Rewarded, Closed, ShowError };
    Type type;
    std::string text;  // Fill: the response id (empty: made up); errors: the message
    int frames = 1;

    static AdReply fill(std::string response_id = "", int frames = 1) {
        return {Type::Fill, std::move(response_id), frames};
    }
    static AdReply request_error(std::string message, int frames = 1) {
        return {Type::RequestError, std::move(message), frames};
    }
    static AdReply opened(int frames = 1) { return {Type::Opened, "", frames}; }
    static AdReply rewarded(int frames = 1) { return {Type::Rewarded, "", frames}; }
    static AdReply closed(int frames = 1) { return {Type::Closed, "", frames}; }
    static AdReply show_error(std::string message, int frames = 1) {
        return {Type::ShowError, std::move(message), frames};
    }
};

class FakeAdService : public AdService {
public:
    static constexpr const char* kNetworkName = "FakeAdNetwork";

    // Puts a fake into the current engine and returns it.
    static FakeAdService& install();

    // The answers to the next request / show, in order; each call takes the next script. An empty
    // script is silence. Calls beyond the scripts get the defaults: a request fills with
    // "fake-response-<n>"; a show opens, rewards (rewarded ads) and closes, one frame apart.
    void script_request(std::vector<AdReply> replies) { request_scripts_.push_back(std::move(replies)); }
    void script_show(std::vector<AdReply> replies) { show_scripts_.push_back(std::move(replies)); }
    // The answer to initialize calls (default: success with kNetworkName, next frame).
    void script_init(bool success, std::string text = "") {
        init_success_ = success;
        init_text_ = std::move(text);
    }

    void initialize(Component* asker, std::string_view app_key, AdInitCallbacks callbacks) override;
    void set_consent(bool granted) override;
    void request(Component* asker, AdKind kind, std::string_view zone_id,
                 AdRequestCallbacks callbacks) override;
    void show(Component* asker, AdKind kind, std::string_view response_id,
              AdShowCallbacks callbacks) override;
    void end_of_frame() override { schedule_.post_due(); }

    struct RequestCall {
        AdKind kind;
        std::string zone_id;
        Ref<Component> asker;
    };
    struct ShowCall {
        AdKind kind;
        std::string response_id;
        Ref<Component> asker;
    };
    const std::vector<RequestCall>& requests() const { return requests_; }
    const std::vector<ShowCall>& shows() const { return shows_; }
    int init_calls() const { return init_calls_; }
    const std::string& app_key() const { return app_key_; }
    bool consent() const { return consent_; }
    // Every call in order: "initialize", "consent true", "request rewarded", "show interstitial", ...
    const std::vector<std::string>& call_log() const { return call_log_; }
    // Answers not yet handed to the engine.
    size_t pending() const { return schedule_.pending(); }

private:
    void schedule(Component* asker, int& offset, const AdReply& r, std::function<void()> fn);

    std::vector<std::vector<AdReply>> request_scripts_, show_scripts_;
    size_t next_request_script_ = 0, next_show_script_ = 0;
    bool init_success_ = true;
    std::string init_text_;
    std::vector<RequestCall> requests_;
    std::vector<ShowCall> shows_;
    std::map<std::string, std::string, std::less<>> zone_of_response_;
    int init_calls_ = 0;
    std::string app_key_;
    bool consent_ = false;
    std::vector<std::string> call_log_;
    int next_response_ = 1;
    detail::AdAnswerSchedule schedule_;
};

}  // namespace fps
