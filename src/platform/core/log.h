#pragma once
// The game's log: plain lines with a level. Sinks are swappable so that tests can capture
// every line and fail on errors they did not expect.

#include <fmt/format.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace fps {

enum class LogLevel { Info, Warning, Error };

std::string_view log_level_name(LogLevel level);

struct LogLine {
    LogLevel level;
    std::string text;
};

// Receives every line written while it is installed.
using LogSink = std::function<void(const LogLine&)>;

// Replaces the process-wide sink and returns the previous one. The default sink writes each line
// to stderr as "[info] text", "[warning] text" or "[error] text"; null restores it.
LogSink set_log_sink(LogSink sink);

void log_write(LogLevel level, std::string text);

template <typename... Args>
void log_info(fmt::format_string<Args...> f, Args&&... args) {
    log_write(LogLevel::Info, fmt::format(f, std::forward<Args>(args)...));
}
template <typename... Args>
void log_warning(fmt::format_string<Args...> f, Args&&... args) {
    log_write(LogLevel::Warning, fmt::format(f, std::forward<Args>(args)...));
}
template <typename... Args>
void log_error(fmt::format_string<Args...> f, Args&&... args) {
    log_write(LogLevel::Error, fmt::format(f, std::forward<Args>(args)...));
}

// Installs a capturing sink for its lifetime and restores the previous sink afterwards.
// Lines are also forwarded to the previous sink when `echo` is set.
class LogCapture {
public:
    explicit LogCapture(bool echo = false);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogLine>& lines() const { return lines_; }
    std::vector<std::string> errors() const;
    // True when some line of the given level (or any level) contains `needle`.
    bool contains(std::string_view needle) const;
    bool contains(LogLevel level, std::string_view needle) const;
    // Number of lines containing `needle`.
    int count(std::string_view needle) const;
    void clear() { lines_.clear(); }

private:
    std::vector<LogLine> lines_;
    LogSink previous_;
    bool echo_;
};

}  // namespace fps
