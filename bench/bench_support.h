#pragma once
// What every benchmark program shares.

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/services/prefs.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <utility>

namespace fps::bench {

// Keeps log lines out of the benchmark's output while it lives.
struct QuietLog {
    QuietLog() {
        previous = set_log_sink([](const LogLine&) {});
    }
    ~QuietLog() { set_log_sink(previous); }
    LogSink previous;
};

// Keeps a benchmark's saved values out of the player's data folder: a data dir of its own,
// removed afterwards.
struct TempDataDir {
    explicit TempDataDir(const std::string& name) {
        dir = std::filesystem::temp_directory_path() / (name + "-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        DataDir::set(dir);
    }
    ~TempDataDir() {
        DataDir::set({});
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    std::filesystem::path dir;
};

// A benchmark of game frames must time a game that runs: a page that stops time, or a player who
// is down, leaves frames that cost next to nothing. Each timed frame goes through `frame`, which
// notes whether it advanced game time and whether the case's own test of running (`running`,
// when given: "the player is not down") held after it. `report` gives the share of such frames as
// the counter "running" and fails the benchmark when fewer than 99% of the frames ran.
class RunningFrames {
public:
    explicit RunningFrames(std::function<bool()> running = {}) : running_(std::move(running)) {}

    template <typename Step>
    void frame(Step&& step) {
        const double before = Engine::current().time();
        step();
        ++frames_;
        if (Engine::current().time() > before && (!running_ || running_())) ++ran_;
    }

    double share() const {
        return frames_ == 0 ? 0 : static_cast<double>(ran_) / static_cast<double>(frames_);
    }

    // Call once after the timed loop.
    void report(benchmark::State& state) const {
        state.counters["running"] = share();
        if (share() < kLeast)
            state.SkipWithError(
                fmt::format("the game ran in only {} of {} timed frames ({:.1f}%, under {:.0f}%)", ran_,
                            frames_, 100 * share(), 100 * kLeast)
                    .c_str());
    }

    static constexpr double kLeast = 0.99;

private:
    std::function<bool()> running_;
    int64_t frames_ = 0;
    int64_t ran_ = 0;
};

// The game seconds a played session's output gives on its "summary: " line; 0 without one.
inline double summary_game_seconds(const std::string& out) {
    const size_t at = out.find("summary: ");
    return at == std::string::npos ? 0 : std::stod(out.substr(at + 9));
}

}  // namespace fps::bench
