/*
 * Runs two ad services, one driven by settings and one scripted for tests, on a common waiting
 * list for answers. A call wraps the asker's callbacks in closures and adds them to the service's
 * own AdAnswerSchedule; end_of_frame() posts those that have come due. The simulated service times
 * by unscaled seconds and passes due frame 0, while the fake times by frame number and passes due
 * time 0. In the simulated service the order of calls matters: request() needs the flag set when
 * initialize() delivers its success, and show() needs an id that request() stored.
 */
#include "platform/services/ads.h"

#include "platform/core/log.h"
#include "platform/services/settings.h"

#include <algorithm>
#include <cmath>

namespace fps {

std::string_view ad_kind_name(AdKind kind) {
    return kind == AdKind::Interstitial ? "interstitial" : "rewarded";
}

// Looks in the current engine on each call, so the choice of service belongs to that engine. A
// replacement installed before the first call keeps the simulated service, and its reading of the
// settings, from being created here.
AdService& Ads::service() {
    Engine& e = Engine::current();
    if (AdService* s = e.find_service<AdService>()) return *s;
    return install(std::make_unique<SimulatedAdService>());
}

// The reference is taken before the move, since the pointer is null afterwards. The service must
// not be null.
AdService& Ads::install(std::unique_ptr<AdService> service) {
    AdService& ref = *service;
    Engine::current().set_service<AdService>(std::move(service));
    return ref;
}

// ---- schedule ------------------------------------------------------------------------------------------

namespace detail {

void AdAnswerSchedule::post(Item& item) {
    Engine& e = Engine::current();
    // A null get() alone could mean "no asker was given" or "the asker is gone". was_set() tells
    // them apart: the first is still posted, the second is dropped.
    if (!item.asker.was_set()) {
        e.post_answer(std::move(item.fn));
        return;
    }
    // An asker gone before the answer was due gets nothing; the engine drops it if the asker goes
    // between now and delivery.
    if (Component* c = item.asker.get()) e.post_answer(c, std::move(item.fn));
}

void AdAnswerSchedule::add(Component* asker, int64_t due_frame, double due_time, std::function<void()> fn) {
    Item item{Ref<Component>(asker), due_frame, due_time, next_seq_++, std::move(fn)};
    Engine& e = Engine::current();
    // Nothing waits behind it that is due earlier, so posting now keeps the order.
    bool earlier_pending = std::any_of(items_.begin(), items_.end(), [&](const Item& o) {
        // Equal keys count as earlier as well, so an answer due at the same moment as a waiting
        // one queues behind it instead of overtaking it.
        return o.due_frame <= due_frame && o.due_time <= due_time;
    });
    // The 1e-9 absorbs rounding in sums of seconds: 0.1 + 0.2 gives 0.30000000000000004, which a
    // clock reading 0.3 would otherwise miss until the next frame.
    if (!earlier_pending && e.frame_count() >= due_frame && e.unscaled_time() + 1e-9 >= due_time) {
        post(item);
        return;
    }
    items_.push_back(std::move(item));
}

// items_ is in the order of the calls, not of the due times, so the due ones are first moved out
// and then sorted. If an ad closing at 6.0 was added before a request due at 3.0 and a long frame
// ends at 7.0, the request is still posted first.
void AdAnswerSchedule::post_due() {
    if (items_.empty()) return;
    Engine& e = Engine::current();
    std::vector<Item> due;
    for (size_t i = 0; i < items_.size();) {
        if (e.frame_count() >= items_[i].due_frame && e.unscaled_time() + 1e-9 >= items_[i].due_time) {
            due.push_back(std::move(items_[i]));
            // Erasing shifts the next item down to index i, so i stays put; advancing it here
            // would skip that item.
            items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
    // Ties fall to seq, the order of the add() calls. The reward and the close of one show have
    // the same due time and rely on this to arrive in that order.
    std::stable_sort(due.begin(), due.end(), [](const Item& a, const Item& b) {
        if (a.due_frame != b.due_frame) return a.due_frame < b.due_frame;
        if (a.due_time != b.due_time) return a.due_time < b.due_time;
        return a.seq < b.seq;
    });
    for (auto& item : due) post(item);
}

}  // namespace detail

// ---- simulated provider ----------------------------------------------------------------------------------

namespace {

// A missing key falls back silently, a bad value with a log line. NaN or infinity must not get
// through: the schedule's time comparison would stay false and the answer would wait forever. Zero
// is allowed and makes an answer due at once.
double setting_delay(const Settings& s, const char* key, double fallback) {
    if (!s.has(key)) return fallback;
    double v = s.number(key, fallback);
    if (!std::isfinite(v) || v < 0) {
        log_error("Ads: setting \"{}\" must be a number of seconds >= 0; using the default", key);
        return fallback;
    }
    return v;
}

// Returns the value paired with the setting's text. The log line names the key and the accepted
// words but not the text found, which Settings hands out as a SecretText.
template <typename E>
E setting_choice(const Settings& s, const char* key, std::initializer_list<std::pair<const char*, E>> choices,
                 E fallback) {
    if (!s.has(key)) return fallback;
    SecretText t = s.text(key);
    for (const auto& [name, value] : choices)
        if (t.reveal() == name) return value;
    std::string names;
    for (const auto& [name, value] : choices) names += std::string(names.empty() ? "" : ", ") + name;
    log_error("Ads: setting \"{}\" must be one of {}; using the default", key, names);
    return fallback;
}

}  // namespace

SimulatedAdConfig SimulatedAdConfig::from_settings() {
    namespace k = setting_keys;
    const Settings& s = Settings::current();
    // c starts with the defaults of the struct, and each line passes the current member as its own
    // fallback, so the defaults are kept in one place.
    SimulatedAdConfig c;
    c.init = setting_choice(s, k::kAdSimInitOutcome, {{"success", Init::Success}, {"failure", Init::Failure}},
                            c.init);
    c.request = setting_choice(
        s, k::kAdSimRequestOutcome,
        {{"fill", Request::Fill}, {"error", Request::Error}, {"silent", Request::Silent}}, c.request);
    c.show = setting_choice(s, k::kAdSimShowOutcome,
                            {{"complete", Show::Complete},
                             {"skip", Show::Skip},
                             {"error", Show::Error},
                             {"silent", Show::Silent}},
                            c.show);
    c.init_delay = setting_delay(s, k::kAdSimInitDelay, c.init_delay);
    c.request_delay = setting_delay(s, k::kAdSimRequestDelay, c.request_delay);
    c.show_delay = setting_delay(s, k::kAdSimShowDelay, c.show_delay);
    c.ad_length = setting_delay(s, k::kAdSimAdLength, c.ad_length);
    return c;
}

// Settings are read once, here; a later change of them does not reach a service that already
// exists.
SimulatedAdService::SimulatedAdService() : SimulatedAdService(SimulatedAdConfig::from_settings()) {}

SimulatedAdService::SimulatedAdService(SimulatedAdConfig config) : config_(config) {}

// Must be the same clock that AdAnswerSchedule compares against, or the due times computed from it
// would be off.
double SimulatedAdService::now() const {
    return Engine::current().unscaled_time();
}

void SimulatedAdService::initialize(Component* asker, std::string_view app_key, AdInitCallbacks cb) {
    double due = now() + config_.init_delay;
    // An empty key fails even when the configured outcome is success. The outcome is fixed at the
    // call; only its delivery waits for init_delay.
    if (app_key.empty() || config_.init == SimulatedAdConfig::Init::Failure) {
        std::string message = app_key.empty() ? "initialisation failed: the app key is empty"
                                              : "initialisation failed: the network refused the app key";
        schedule_.add(asker, 0, due, [cb = std::move(cb), message] {
            if (cb.on_failure) cb.on_failure(AdError{message});
        });
        return;
    }
    // The network counts as ready from the moment its success is delivered.
    schedule_.add(asker, 0, due, [cb = std::move(cb), ready = initialized_] {
        *ready = true;
        if (cb.on_success) cb.on_success(kNetworkName);
    });
}

void SimulatedAdService::request(Component* asker, AdKind kind, std::string_view zone_id,
                                 AdRequestCallbacks cb) {
    double due = now() + config_.request_delay;
    // Moves cb into the closure, so it can be used once per call; that is why each use returns
    // right away. Errors wait for request_delay just as a fill does.
    auto error = [&](std::string message) {
        schedule_.add(asker, 0, due, [cb = std::move(cb), message = std::move(message)] {
            if (cb.on_error) cb.on_error(AdError{message});
        });
    };
    if (!*initialized_) return error("the ad service is not initialised");
    if (zone_id.empty()) return error("no zone was given");
    switch (config_.request) {
        case SimulatedAdConfig::Request::Silent:
            return;
        case SimulatedAdConfig::Request::Error:
            return error("no ad is available for this zone");
        case SimulatedAdConfig::Request::Fill:
            break;
    }
    // The counter is common to both kinds: a first rewarded fill gets "sim-rewarded-1", and an
    // interstitial after it "sim-interstitial-2".
    AdAnswer answer{"sim-" + std::string(ad_kind_name(kind)) + "-" + std::to_string(next_id_++),
                    std::string(zone_id)};
    // Stored at the call, not at delivery, so the id is already known when the asker receives it.
    issued_[answer.response_id] = Issued{kind, answer.zone_id};
    schedule_.add(asker, 0, due, [cb = std::move(cb), answer] {
        if (cb.on_response) cb.on_response(answer);
    });
}

void SimulatedAdService::show(Component* asker, AdKind kind, std::string_view response_id,
                              AdShowCallbacks cb) {
    double opened_at = now() + config_.show_delay;
    // Up to three closures need the callbacks, so they hold them jointly; moving cb into the first
    // would leave the others empty.
    auto shared = std::make_shared<AdShowCallbacks>(std::move(cb));
    auto error = [&](std::string message) {
        schedule_.add(asker, 0, opened_at, [shared, message = std::move(message)] {
            if (shared->on_error) shared->on_error(AdError{message});
        });
    };
    auto it = issued_.find(response_id);
    if (it == issued_.end()) return error("no ad to show for this response id (unknown or already shown)");
    // Returns before the erase below, so the id can still be shown with the right kind.
    if (it->second.kind != kind)
        return error("this response id is for a " + std::string(ad_kind_name(it->second.kind)) + " ad");
    // Copies the zone before erase() invalidates the iterator. The id is used up before the
    // outcome is looked at, so a silent or failed show spends it too.
    AdAnswer answer{std::string(response_id), it->second.zone_id};
    issued_.erase(it);
    switch (config_.show) {
        case SimulatedAdConfig::Show::Silent:
            return;
        case SimulatedAdConfig::Show::Error:
            return error("the ad could not be shown");
        case SimulatedAdConfig::Show::Complete:
        case SimulatedAdConfig::Show::Skip:
            break;
    }
    // With the default delays, a show called at 10.0 opens at 10.5 and closes at 15.5.
    double closed_at = opened_at + config_.ad_length;
    schedule_.add(asker, 0, opened_at, [shared, answer] {
        if (shared->on_opened) shared->on_opened(answer);
    });
    if (kind == AdKind::Rewarded && config_.show == SimulatedAdConfig::Show::Complete)
        schedule_.add(asker, 0, closed_at, [shared, answer] {
            if (shared->on_rewarded) shared->on_rewarded(answer);
        });
    schedule_.add(asker, 0, closed_at, [shared, answer] {
        if (shared->on_closed) shared->on_closed(answer);
    });
}

// ---- fake -------------------------------------------------------------------------------------------

FakeAdService& FakeAdService::install() {
    // Built here with its concrete type because Ads::install() returns a plain AdService&, which
    // lacks the scripting methods.
    auto fake = std::make_unique<FakeAdService>();
    FakeAdService& ref = *fake;
    Ads::install(std::move(fake));
    return ref;
}

// offset is the running total over one script, and a count below 1 is taken as 1. For a call in
// frame 100 with three replies of one frame each, it becomes 1, 2, 3: due in frames 100, 101, 102
// and delivered in 101, 102, 103.
void FakeAdService::schedule(Component* asker, int& offset, const AdReply& r, std::function<void()> fn) {
    offset += std::max(1, r.frames);
    // Posted at the end of frame (now + offset - 1), so it is delivered at the start of frame
    // (now + offset); an answer due next frame goes straight to the engine.
    schedule_.add(asker, Engine::current().frame_count() + offset - 1, 0, std::move(fn));
}

void FakeAdService::initialize(Component* asker, std::string_view app_key, AdInitCallbacks cb) {
    ++init_calls_;
    app_key_ = std::string(app_key);
    call_log_.push_back("initialize");
    bool ok = init_success_;
    // The scripted text serves as network name on success and as message on failure. It is copied
    // into the closure, so a later script_init() leaves a waiting answer alone.
    std::string text = init_text_.empty() ? (ok ? kNetworkName : "initialisation failed") : init_text_;
    schedule_.add(asker, Engine::current().frame_count(), 0, [cb = std::move(cb), ok, text] {
        if (ok && cb.on_success) cb.on_success(text);
        if (!ok && cb.on_failure) cb.on_failure(AdError{text});
    });
}

void FakeAdService::set_consent(bool granted) {
    consent_ = granted;
    call_log_.push_back(granted ? "consent true" : "consent false");
}

void FakeAdService::request(Component* asker, AdKind kind, std::string_view zone_id,
                            AdRequestCallbacks callbacks) {
    // The call is recorded before a script is chosen, so silent requests show up too. Nothing
    // checks for an earlier initialize() or an empty zone; the script alone decides.
    requests_.push_back({kind, std::string(zone_id), Ref<Component>(asker)});
    call_log_.push_back("request " + std::string(ad_kind_name(kind)));
    std::vector<AdReply> script;
    if (next_request_script_ < request_scripts_.size())
        script = request_scripts_[next_request_script_++];
    else
        script = {AdReply::fill()};
    auto cb = std::make_shared<AdRequestCallbacks>(std::move(callbacks));
    int offset = 0;
    for (const AdReply& r : script) {
        switch (r.type) {
            case AdReply::Type::Fill: {
                // Only made-up ids advance the counter: after fill("a"), a plain fill() still
                // yields "fake-response-1".
                AdAnswer answer{r.text.empty() ? "fake-response-" + std::to_string(next_response_++) : r.text,
                                std::string(zone_id)};
                // Entries are not erased by show(), so a test may show the same id repeatedly.
                zone_of_response_[answer.response_id] = answer.zone_id;
                schedule(asker, offset, r, [cb, answer] {
                    if (cb->on_response) cb->on_response(answer);
                });
                break;
            }
            case AdReply::Type::RequestError:
                schedule(asker, offset, r, [cb, message = r.text] {
                    if (cb->on_error) cb->on_error(AdError{message});
                });
                break;
            // A skipped reply leaves offset untouched, so its frames do not delay the next one:
            // after a skipped closed(5), a fill with 2 frames arrives 2 frames after the call, not
            // 7.
            default:
                log_error("FakeAdService: a show answer was scripted for a request; it is skipped");
        }
    }
}

void FakeAdService::show(Component* asker, AdKind kind, std::string_view response_id,
                         AdShowCallbacks callbacks) {
    shows_.push_back({kind, std::string(response_id), Ref<Component>(asker)});
    call_log_.push_back("show " + std::string(ad_kind_name(kind)));
    std::vector<AdReply> script;
    if (next_show_script_ < show_scripts_.size())
        script = show_scripts_[next_show_script_++];
    else if (kind == AdKind::Rewarded)
        script = {AdReply::opened(), AdReply::rewarded(), AdReply::closed()};
    else
        script = {AdReply::opened(), AdReply::closed()};
    auto cb = std::make_shared<AdShowCallbacks>(std::move(callbacks));
    // An id that no request handed out is no error here; the answer just carries an empty zone.
    auto z = zone_of_response_.find(response_id);
    AdAnswer answer{std::string(response_id), z == zone_of_response_.end() ? std::string() : z->second};
    int offset = 0;
    for (const AdReply& r : script) {
        switch (r.type) {
            case AdReply::Type::Opened:
                schedule(asker, offset, r, [cb, answer] {
                    if (cb->on_opened) cb->on_opened(answer);
                });
                break;
            case AdReply::Type::Rewarded:
                // Keeps the promise that on_rewarded is not called for an interstitial, even when
                // the script says otherwise.
                if (kind != AdKind::Rewarded) {
                    log_error("FakeAdService: a reward was scripted for an interstitial show; it is skipped");
                    break;
                }
                schedule(asker, offset, r, [cb, answer] {
                    if (cb->on_rewarded) cb->on_rewarded(answer);
                });
                break;
            case AdReply::Type::Closed:
                schedule(asker, offset, r, [cb, answer] {
                    if (cb->on_closed) cb->on_closed(answer);
                });
                break;
            case AdReply::Type::ShowError:
                schedule(asker, offset, r, [cb, message = r.text] {
                    if (cb->on_error) cb->on_error(AdError{message});
                });
                break;
            default:
                log_error("FakeAdService: a request answer was scripted for a show; it is skipped");
        }
    }
}

}  // namespace fps
