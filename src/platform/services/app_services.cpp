/*
 * Hands web addresses to the system's opener program, records quit requests and view intents, and
 * converts wall-clock times to ticks and text. An address is recorded first, then passes the
 * switch and the address check before a child process is started. Started children stay in a
 * running list, which the end of each frame polls without blocking so that finished ones are
 * collected. Addresses are logged only in redacted form, while the in-memory records keep them in
 * full.
 */
#include "platform/services/app_services.h"

#include "platform/core/log.h"
#include "platform/services/settings.h"

#include <fmt/format.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <limits>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace fps {

// ---- app ---------------------------------------------------------------------------------------------

bool is_openable_url(std::string_view url) {
    if (url.size() > 2048) return false;
    // The prefix must be given in lower case, since only the address's letters are folded.
    auto starts_with_ci = [&](std::string_view prefix) {
        if (url.size() < prefix.size()) return false;
        for (size_t i = 0; i < prefix.size(); ++i) {
            char c = url[i];
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
            if (c != prefix[i]) return false;
        }
        return true;
    };
    size_t scheme = starts_with_ci("https://") ? 8 : starts_with_ci("http://") ? 7 : 0;
    if (scheme == 0 || url.size() == scheme) return false;
    for (char c : url) {
        auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u >= 0x7F) return false;
    }
    return true;
}

AppService::~AppService() {
    reap(false);
}

void AppService::open_url(std::string_view url) {
    // Recorded before any check, so addresses that are refused or fail to start are in the list
    // too.
    opened_urls_.emplace_back(url);
    // Settings hold the addresses the game opens; the log shows which setting, not its value.
    std::string shown = Settings::current().redact(url);
    if (!open_urls_) {
        log_info("App: open web address {} (not opened: --open-urls is off)", shown);
        return;
    }
    if (!is_openable_url(url)) {
        log_warning("App: not opening {}: only http and https addresses go to the system opener", shown);
        return;
    }
    log_info("App: opening web address {}", shown);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The opener's chatter would end up in the session's output.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    // The spawn call needs writable, null-terminated arguments, which a string_view does not
    // promise. The address travels as a single argument with no shell in between, so characters
    // such as & or ; keep no special meaning.
    std::string address(url);
    char* argv[] = {opener_.data(), address.data(), nullptr};
    pid_t pid = 0;
    // posix_spawnp returns the error number itself, so the message is built from rc and not from
    // errno.
    int rc = posix_spawnp(&pid, opener_.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        // A machine without a browser opener is no fault of the game's: the address is recorded
        // and the session goes on.
        log_warning("App: cannot start the system opener \"{}\": {}; the address stays unopened", opener_,
                    std::strerror(rc));
        return;
    }
    launched_.push_back(pid);
    running_.push_back(pid);
}

// With `block` false a child that still runs gives 0 and stays listed. Other results, including
// the -1 for a child that cannot be waited for, remove the entry; the index then stays put because
// the next entry has moved into its place.
void AppService::reap(bool block) {
    for (size_t i = 0; i < running_.size();) {
        int status = 0;
        pid_t r = ::waitpid(running_[i], &status, block ? 0 : WNOHANG);
        if (r == 0) {
            ++i;
            continue;
        }
        running_.erase(running_.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

void AppService::wait_for_openers() {
    reap(true);
}

void AppService::end_of_frame() {
    if (!running_.empty()) reap(false);
}

void AppService::quit() {
    ++quit_requests_;
    log_info("App: quit requested");
}

std::string AppService::application_identifier() const {
    return Settings::current().text(setting_keys::kApplicationIdentifier).reveal();
}

// ---- platform bridge -------------------------------------------------------------------------------------

void PlatformBridgeService::start_view_intent(std::string_view action, std::string_view uri) {
    intents_.push_back({std::string(action), std::string(uri)});
    log_info("PlatformBridge: start activity {} on {}", action, Settings::current().redact(uri));
}

// ---- wall clock ----------------------------------------------------------------------------------------

int64_t WallClock::to_ticks(TimePoint t) {
    using Ticks = std::chrono::duration<int64_t, std::ratio<1, kTicksPerSecond>>;
    // Floor, not truncation, keeps times before 1970 in order: 50 ns before the epoch gives
    // kUnixEpochTicks - 1, not the epoch itself.
    return kUnixEpochTicks + std::chrono::floor<Ticks>(t.time_since_epoch()).count();
}

WallClock::TimePoint WallClock::from_ticks(int64_t ticks) {
    using Ticks = std::chrono::duration<int64_t, std::ratio<1, kTicksPerSecond>>;
    // The system clock counts nanoseconds in 64 bits (years 1678 to 2262); clamp what lies beyond.
    constexpr int64_t kPerTick = 100;
    constexpr int64_t kMax = std::numeric_limits<int64_t>::max() / kPerTick;
    // The comparison comes first because subtracting the epoch from a very negative count would
    // overflow. The clamp on the next line then keeps the later multiplication by 100 within 64
    // bits.
    int64_t since_unix =
        ticks < std::numeric_limits<int64_t>::min() + kUnixEpochTicks ? -kMax : ticks - kUnixEpochTicks;
    since_unix = std::max(-kMax, std::min(kMax, since_unix));
    return TimePoint(std::chrono::duration_cast<TimePoint::duration>(Ticks(since_unix)));
}

std::string WallClock::iso8601(TimePoint t) {
    auto ms = std::chrono::floor<std::chrono::milliseconds>(t.time_since_epoch()).count();
    // Rounds down for negative values so that the milliseconds stay within 0 to 999: ms = -1 gives
    // secs = -1 and millis = 999, printed as 1969-12-31T23:59:59.999Z.
    std::time_t secs = static_cast<std::time_t>(ms >= 0 ? ms / 1000 : (ms - 999) / 1000);
    int millis = static_cast<int>(ms - static_cast<int64_t>(secs) * 1000);
    std::tm tm{};
    gmtime_r(&secs, &tm);
    return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}.{:03}Z", tm.tm_year + 1900, tm.tm_mon + 1,
                       tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, millis);
}

FakeWallClock& FakeWallClock::install(TimePoint start) {
    auto clock = std::make_unique<FakeWallClock>(start);
    // The reference is taken before ownership moves to the engine, and is valid only while the
    // engine keeps this clock.
    FakeWallClock& ref = *clock;
    Engine::current().set_service<WallClock>(std::move(clock));
    return ref;
}

}  // namespace fps
