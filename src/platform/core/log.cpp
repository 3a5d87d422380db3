#include "platform/core/log.h"

#include <fmt/args.h>
#include <fmt/format.h>

#include <cstdio>

namespace fps {
namespace {

void stderr_sink(const LogLine& line) {
    // Every line in one format, "[level] text", so that the log can be told from other output.
    const std::string text = printable(line.text);
    // The level name is a string_view, which need not end in a null, so it is copied into a string
    // for %s.
    std::fprintf(stderr, "[%s] %s\n", std::string(log_level_name(line.level)).c_str(), text.c_str());
}

LogSink& current_sink() {
    static LogSink sink = stderr_sink;
    return sink;
}

LogLevel g_threshold = LogLevel::Info;

}  // namespace

std::string printable(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // Where char is signed, bytes from 0x80 up would be negative and pass the c < 0x20 test,
        // breaking UTF-8 text.
        const unsigned char c = static_cast<unsigned char>(text[i]);
        const unsigned char next = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0;
        char buf[8];
        if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c < 0x20 || c == 0x7f) {
            std::snprintf(buf, sizeof buf, "\\x%02x", c);
            out += buf;
        } else if (c == 0xc2 && next >= 0x80 && next <= 0x9f) {
            std::snprintf(buf, sizeof buf, "\\u%04x", next);
            out += buf;
            ++i;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

std::string_view log_level_name(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return "debug";
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "?";
}

bool parse_log_level(std::string_view name, LogLevel& level) {
    for (LogLevel l : {LogLevel::Debug, LogLevel::Info, LogLevel::Warning, LogLevel::Error}) {
        if (name == log_level_name(l)) {
            level = l;
            return true;
        }
    }
    return false;
}

LogLevel set_log_threshold(LogLevel level) {
    LogLevel previous = g_threshold;
    g_threshold = level;
    return previous;
}

LogLevel log_threshold() {
    return g_threshold;
}

LogSink set_log_sink(LogSink sink) {
    LogSink previous = std::move(current_sink());
    // The sink is never left null here, so log_write can call it without a test.
    current_sink() = sink ? std::move(sink) : LogSink(stderr_sink);
    return previous;
}

void log_write(LogLevel level, std::string text) {
    if (!log_enabled(level)) return;
    current_sink()(LogLine{level, std::move(text)});
}

// ---- the terminal's fold -----------------------------------------------------------------------

LogFold::LogFold(Output output, double quiet_seconds) : output_(std::move(output)), quiet_(quiet_seconds) {
    if (!output_)
        output_ = [](std::string_view text) {
            std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data());
        };
}

LogFold::~LogFold() {
    flush();
}

void LogFold::write(const LogLine& line) {
    if (holding_ && line.level == held_.level && line.text == held_.text) {
        ++count_;
    } else {
        flush();
        held_ = line;
        holding_ = true;
        count_ = 1;
    }
    last_seen_ = now_;
}

void LogFold::flush() {
    if (!holding_) return;
    holding_ = false;
    std::string text = "[";
    text += log_level_name(held_.level);
    text += "] ";
    text += printable(held_.text);
    if (count_ > 1) text += fmt::format(" (\u00d7{})", count_);
    output_(text);
}

void LogFold::tick(double now) {
    now_ = now;
    if (holding_ && now_ - last_seen_ >= quiet_) flush();
}

LogCapture::LogCapture(bool echo) : echo_(echo) {
    // The sink holds this object's address, so nested captures must end in reverse order of
    // creation.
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
    // A line counts once however often it holds the needle; an empty needle matches every line.
    for (const auto& l : lines_)
        if (l.text.find(needle) != std::string::npos) ++n;
    return n;
}

// ---- formatting ------------------------------------------------------------------------------

std::string format_log_text(std::string_view format, const LogArg* args, size_t count) {
    fmt::dynamic_format_arg_store<fmt::format_context> store;
    for (size_t k = 0; k < count; ++k) {
        const LogArg& a = args[k];
        switch (a.kind) {
            case LogArg::Kind::None:
                break;
            case LogArg::Kind::Bool:
                store.push_back(a.b);
                break;
            case LogArg::Kind::Char:
                store.push_back(a.c);
                break;
            case LogArg::Kind::Int:
                store.push_back(a.i);
                break;
            case LogArg::Kind::UInt:
                store.push_back(a.u);
                break;
            case LogArg::Kind::Float:
                // Floats stay apart from doubles so that 0.1f prints as 0.1, not with the extra
                // digits of its double value.
                store.push_back(a.f);
                break;
            case LogArg::Kind::Double:
                store.push_back(a.d);
                break;
            case LogArg::Kind::Text:
                store.push_back(a.text);
                break;
            case LogArg::Kind::OwnedText:
                store.push_back(std::string_view(a.owned));
                break;
            case LogArg::Kind::Pointer:
                store.push_back(a.p);
                break;
        }
    }
    // The compile-time check counts the fields but does not look at their specs, so a bad spec
    // only shows up here.
    try {
        return fmt::vformat(format, store);
    } catch (const fmt::format_error& e) {
        return std::string(format) + " [bad format: " + e.what() + "]";
    }
}

}  // namespace fps
