#pragma once
// The application around the game: opening web addresses, quitting, the application
// identifier, the platform bridge (view intents) and the wall clock.
//
//     App::open_url(Settings::current().text(setting_keys::kSocialProfileUrl).reveal());
//     App::quit();                       // the session runner ends the session
//     PlatformBridge::start_view_intent("android.intent.action.VIEW", uri);
//     int64_t now = WallClock::current().ticks();
//
// Nothing here opens anything by default: open_url records and logs the address. Only when the
// command line's --open-urls is given (AppService::set_open_urls) are http and https addresses
// handed to the system opener (xdg-open), as one argument of a spawned process, never through a
// shell. Addresses that contain a setting's value are logged with that value hidden.

#include "platform/core/engine.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <sys/types.h>

namespace fps {

// ---- app ---------------------------------------------------------------------------------------------
// True for an address the system opener may receive: http:// or https:// (any case), printable
// ASCII only, no spaces, at most 2048 characters.
bool is_openable_url(std::string_view url);

class AppService : public EngineService {
public:
    ~AppService() override;

    void open_url(std::string_view url);
    const std::vector<std::string>& opened_urls() const { return opened_urls_; }

    void quit();
    bool quit_requested() const { return quit_requests_ > 0; }
    int quit_requests() const { return quit_requests_; }

    // From the settings ("application_identifier"). Not for logs.
    std::string application_identifier() const;

    // --open-urls: hand http(s) addresses to the system opener.
    void set_open_urls(bool on) { open_urls_ = on; }
    bool open_urls() const { return open_urls_; }
    // The program that opens addresses (looked up on PATH); default "xdg-open".
    void set_opener(std::string program) { opener_ = std::move(program); }
    // Processes started for addresses (their ids), for tests.
    const std::vector<pid_t>& launched() const { return launched_; }
    // Waits for every opener process started so far (tests).
    void wait_for_openers();

    void end_of_frame() override;  // collects finished opener processes

private:
    void reap(bool block);

    std::vector<std::string> opened_urls_;
    int quit_requests_ = 0;
    bool open_urls_ = false;
    std::string opener_ = "xdg-open";
    std::vector<pid_t> launched_;
    std::vector<pid_t> running_;
};

struct App {
    static AppService& service() { return Engine::current().service<AppService>(); }
    static void open_url(std::string_view url) { service().open_url(url); }
    static void quit() { service().quit(); }
    static std::string application_identifier() { return service().application_identifier(); }
};

// ---- platform bridge -------------------------------------------------------------------------------------
struct ViewIntent {
    std::string action;
    std::string uri;
};

// There is no activity to start on a desktop: the bridge records each intent and logs it.
class PlatformBridgeService : public EngineService {
public:
    void start_view_intent(std::string_view action, std::string_view uri);
    const std::vector<ViewIntent>& intents() const { return intents_; }

private:
    std::vector<ViewIntent> intents_;
};

struct PlatformBridge {
    static constexpr const char* kActionView = "android.intent.action.VIEW";
    static PlatformBridgeService& service() { return Engine::current().service<PlatformBridgeService>(); }
    static void start_view_intent(std::string_view action, std::string_view uri) {
        service().start_view_intent(action, uri);
    }
    static const std::vector<ViewIntent>& intents() { return service().intents(); }
};

// ---- wall clock ----------------------------------------------------------------------------------------
// The current date and time in UTC, for the date features (the reward-ad cooldown). Ticks are
// 100-nanosecond units since 0001-01-01 00:00, the count the saved "LastRewardADWatch" holds.
class WallClock : public EngineService {
public:
    using TimePoint = std::chrono::system_clock::time_point;
    static constexpr int64_t kUnixEpochTicks = 621355968000000000;  // ticks at 1970-01-01 00:00 UTC
    static constexpr int64_t kTicksPerSecond = 10000000;

    virtual TimePoint now() const { return std::chrono::system_clock::now(); }
    int64_t ticks() const { return to_ticks(now()); }

    static int64_t to_ticks(TimePoint t);
    static TimePoint from_ticks(int64_t ticks);
    // "2024-05-01T12:00:00.000Z".
    static std::string iso8601(TimePoint t);

    // The current engine's clock (the system clock unless a test replaced it).
    static WallClock& current() { return Engine::current().service<WallClock>(); }
};

// A clock that moves only when told to.
class FakeWallClock : public WallClock {
public:
    explicit FakeWallClock(TimePoint start) : now_(start) {}
    TimePoint now() const override { return now_; }
    void set(TimePoint t) { now_ = t; }
    void advance(std::chrono::system_clock::duration d) { now_ += d; }
    // Puts a fake clock into the current engine and returns it.
    static FakeWallClock& install(TimePoint start);

private:
    TimePoint now_;
};

}  // namespace fps
