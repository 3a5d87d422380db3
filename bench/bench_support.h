#pragma once
// What every benchmark program shares.

#include "platform/core/log.h"
#include "platform/services/prefs.h"

#include <unistd.h>

#include <filesystem>
#include <string>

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

}  // namespace fps::bench
