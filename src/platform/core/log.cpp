#include "platform/core/log.h"

#include <cstdio>

namespace fps {
namespace {

// Every line in one format, "[level] text", so that the log can be told from other output.
void stderr_sink(const LogLine& line) {
    std::fprintf(stderr, "[%s] %s\n", std::string(log_level_name(line.level)).c_str(), line.text.c_str());
}

LogSink& current_sink() {
    static LogSink sink = stderr_sink;
    return sink;
}

}  // namespace

std::string_view log_level_name(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "?";
}

LogSink set_log_sink(LogSink sink) {
    LogSink previous = std::move(current_sink());
    current_sink() = sink ? std::move(sink) : LogSink(stderr_sink);
    return previous;
}

void log_write(LogLevel level, std::string text) {
    current_sink()(LogLine{level, std::move(text)});
}

LogCapture::LogCapture(bool echo) : echo_(echo) {
    previous_ = set_log_sink([this](const LogLine& line) {
        lines_.push_back(line);
        if (echo_ && previous_) previous_(line);
    });
}

LogCapture::~LogCapture() {
    set_log_sink(std::move(previous_));
}

std::vector<std::string> LogCapture::errors() const {
    std::vector<std::string> out;
    for (const auto& l : lines_)
        if (l.level == LogLevel::Error) out.push_back(l.text);
    return out;
}

bool LogCapture::contains(std::string_view needle) const {
    return count(needle) > 0;
}

bool LogCapture::contains(LogLevel level, std::string_view needle) const {
    for (const auto& l : lines_)
        if (l.level == level && l.text.find(needle) != std::string::npos) return true;
    return false;
}

int LogCapture::count(std::string_view needle) const {
    int n = 0;
    for (const auto& l : lines_)
        if (l.text.find(needle) != std::string::npos) ++n;
    return n;
}

}  // namespace fps
