#pragma once
// What every benchmark program shares.

#include "platform/core/log.h"

namespace fps::bench {

// Keeps log lines out of the benchmark's output while it lives.
struct QuietLog {
    QuietLog() {
        previous = set_log_sink([](const LogLine&) {});
    }
    ~QuietLog() { set_log_sink(previous); }
    LogSink previous;
};

}  // namespace fps::bench
