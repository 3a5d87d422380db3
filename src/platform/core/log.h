#pragma once
// The game's log: plain lines with a level. Sinks are swappable so that tests can capture
// every line and fail on errors they did not expect.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace fps {

// From the least to the most severe. Debug lines trace what the game does step by step (who
// set the time scale); they are only written when asked for.
enum class LogLevel { Debug, Info, Warning, Error };

std::string_view log_level_name(LogLevel level);
// The level of a name as log_level_name gives it ("debug", "info", "warning", "error"); false
// for any other text.
bool parse_log_level(std::string_view name, LogLevel& level);

// The least severe level written: lines below it reach no sink (default Info). Returns the
// previous one.
LogLevel set_log_threshold(LogLevel level);
LogLevel log_threshold();
inline bool log_enabled(LogLevel level) {
    return level >= log_threshold();
}

struct LogLine {
    LogLevel level;
    std::string text;
};

// Receives every line written while it is installed.
using LogSink = std::function<void(const LogLine&)>;

// Replaces the process-wide sink and returns the previous one. The default sink writes each line
// to stderr as "[info] text", "[warning] text" or "[error] text" ("[debug] text"); null restores
// it.
LogSink set_log_sink(LogSink sink);

// Hands the line to the sink unless its level is below the threshold.
void log_write(LogLevel level, std::string text);

// ---- formatting ------------------------------------------------------------------------------
// log_info / log_warning / log_error take a format string in fmt's syntax ("{}", "{:.2f}") and
// its arguments. The arguments travel type-erased to log.cpp, which does the formatting, so
// callers do not compile a formatting library. Each "{}" must have its argument: a mismatch
// stops the build. Arguments: bool, characters, integers, floats, texts, enums (as their
// integer), void pointers, and types with a `log_text(const T&)` found next to them that gives
// their text.

// One argument; texts are viewed, not copied, for the length of the call.
class LogArg {
public:
    enum class Kind : unsigned char { None, Bool, Char, Int, UInt, Float, Double, Text, OwnedText, Pointer };

    LogArg() = default;

    template <typename T>
    static LogArg of(const T& v) {
        LogArg a;
        if constexpr (std::is_same_v<T, bool>) {
            a.kind = Kind::Bool;
            a.b = v;
        } else if constexpr (std::is_same_v<T, char>) {
            a.kind = Kind::Char;
            a.c = v;
        } else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) {
            a.kind = Kind::Int;
            a.i = v;
        } else if constexpr (std::is_integral_v<T>) {
            a.kind = Kind::UInt;
            a.u = v;
        } else if constexpr (std::is_same_v<T, float>) {
            a.kind = Kind::Float;
            a.f = v;
        } else if constexpr (std::is_floating_point_v<T>) {
            a.kind = Kind::Double;
            a.d = static_cast<double>(v);
        } else if constexpr (std::is_enum_v<T>) {
            return of(static_cast<std::underlying_type_t<T>>(v));
        } else if constexpr (std::is_same_v<T, const char*> || std::is_same_v<T, char*>) {
            a.kind = Kind::Text;
            a.text = v ? std::string_view(v) : std::string_view("(null)");
        } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
            a.kind = Kind::Text;
            a.text = std::string_view(v);
        } else if constexpr (std::is_pointer_v<T> && std::is_void_v<std::remove_pointer_t<T>>) {
            a.kind = Kind::Pointer;
            a.p = v;
        } else if constexpr (std::is_null_pointer_v<T>) {
            a.kind = Kind::Pointer;
            a.p = nullptr;
        } else if constexpr (requires { log_text(v); }) {
            a.kind = Kind::OwnedText;
            a.owned = std::string(log_text(v));
        } else {
            static_assert(!sizeof(T),
                          "log arguments are numbers, texts, enums, void pointers or have log_text");
        }
        return a;
    }

    Kind kind = Kind::None;
    union {
        bool b;
        char c;
        long long i;
        unsigned long long u;
        float f;
        double d;
        const void* p = nullptr;
    };
    std::string_view text;
    std::string owned;
};

namespace detail {
// The number of replacement fields in `s`, or -1 when it is malformed (an unmatched brace, an
// argument index or name: fields take their arguments in order).
consteval int count_format_fields(std::string_view s) {
    int n = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '{') {
            if (i + 1 < s.size() && s[i + 1] == '{') {
                ++i;
                continue;
            }
            size_t j = i + 1;
            if (j < s.size() && s[j] != '}' && s[j] != ':') return -1;
            while (j < s.size() && s[j] != '}' && s[j] != '{') ++j;
            if (j == s.size() || s[j] == '{') return -1;
            ++n;
            i = j;
        } else if (s[i] == '}') {
            if (i + 1 < s.size() && s[i + 1] == '}') {
                ++i;
                continue;
            }
            return -1;
        }
    }
    return n;
}
// Not constexpr: reaching it while checking a format string stops the build there.
void format_string_does_not_match_its_arguments();
}  // namespace detail

template <typename... Args>
class LogFormat {
public:
    template <typename S>
    requires std::is_convertible_v<const S&, std::string_view>
    consteval LogFormat(const S& s) : text_(s) {
        if (detail::count_format_fields(text_) != static_cast<int>(sizeof...(Args)))
            detail::format_string_does_not_match_its_arguments();
    }
    std::string_view text() const { return text_; }

private:
    std::string_view text_;
};
template <typename... Args>
using log_format = LogFormat<std::type_identity_t<Args>...>;

// The formatted text; a format spec the arguments do not fit (say "{:d}" for a text) yields the
// format string with a note instead of throwing.
std::string format_log_text(std::string_view format, const LogArg* args, size_t count);

template <typename... Args>
void log_formatted(LogLevel level, std::string_view format, const Args&... args) {
    if (!log_enabled(level)) return;  // nothing formatted for a line nobody sees
    const LogArg list[] = {LogArg::of(args)..., LogArg()};
    log_write(level, format_log_text(format, list, sizeof...(Args)));
}

template <typename... Args>
void log_debug(log_format<Args...> f, const Args&... args) {
    log_formatted(LogLevel::Debug, f.text(), args...);
}
template <typename... Args>
void log_info(log_format<Args...> f, const Args&... args) {
    log_formatted(LogLevel::Info, f.text(), args...);
}
template <typename... Args>
void log_warning(log_format<Args...> f, const Args&... args) {
    log_formatted(LogLevel::Warning, f.text(), args...);
}
template <typename... Args>
void log_error(log_format<Args...> f, const Args&... args) {
    log_formatted(LogLevel::Error, f.text(), args...);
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

// The log on a terminal through a long session: a line repeated back to back is printed once
// with its count, "[info] IncreaseVolume (×600)" (a line that comes once prints as it is). A line
// is held while it may still repeat and printed when a different one comes, when flush() is
// called, when the log has been quiet for `quiet_seconds` of the clock given to tick(), or when
// the fold is destroyed. Texts are printed as printable() shows them.
class LogFold {
public:
    // Receives each printed line, without its line break.
    using Output = std::function<void(std::string_view)>;
    static constexpr double kQuietSeconds = 1.0;

    // Without an output, lines go to stderr.
    explicit LogFold(Output output = {}, double quiet_seconds = kQuietSeconds);
    ~LogFold();
    LogFold(const LogFold&) = delete;
    LogFold& operator=(const LogFold&) = delete;

    void write(const LogLine& line);
    // Prints the held line, if any.
    void flush();
    // Tells the fold the time on the caller's clock (seconds, never going back); a line held
    // since `quiet_seconds` before it without a repeat is printed.
    void tick(double now);

private:
    Output output_;
    double quiet_;
    double now_ = 0;
    double last_seen_ = 0;  // the clock when the held line last came
    bool holding_ = false;
    LogLine held_{LogLevel::Info, {}};
    long long count_ = 0;
};

// Texts printed to a terminal: control characters (escape sequences, line breaks, the C1
// controls some terminals obey) are written as escapes, so that no text can fake or wipe a line
// of the output. The log's own terminal sink writes every line through it.
std::string printable(std::string_view text);

}  // namespace fps
