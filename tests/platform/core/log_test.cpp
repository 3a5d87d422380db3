/*
 * Checks how log lines are formatted, filtered by level and folded when they repeat. The LogTest
 * cases write through the log's own calls and read the lines back from a LogCapture, which has to
 * exist before the line is written. The LogFoldTest cases use no log at all: they feed a LogFold
 * directly and collect what it prints through a callback. The threshold belongs to the whole
 * process, so the test that changes it puts it back for those that follow.
 */
#include "platform/core/log.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

using namespace fps;

namespace {

// Has no log_text overload, so its values print as numbers: kSecond comes out as 1.
enum Plain { kFirst, kSecond };

struct Named {
    std::string name;
};
// Gives Named its text in a line, so Named{"Player"} is logged as <Player>. It stands in the same
// namespace as Named, where argument-dependent lookup can find it.
std::string log_text(const Named& n) {
    return "<" + n.name + ">";
}

// Uses a warning because that level passes the default threshold of Info. The size check does not
// end the function when it fails, hence the guard before lines()[0].
template <typename... Args>
std::string logged(log_format<Args...> f, const Args&... args) {
    LogCapture capture;
    log_warning(f, args...);
    EXPECT_EQ(capture.lines().size(), 1u);
    return capture.lines().empty() ? "" : capture.lines()[0].text;
}

// Checked while building: a field without its argument, or an argument without its field, does
// not compile.
static_assert(detail::count_format_fields("a {} b {:.2f} {{literal}}") == 2);
// The count is -1 for a format that is refused: a field with an explicit position, or a single
// brace in either direction.
static_assert(detail::count_format_fields("{0}") == -1);
static_assert(detail::count_format_fields("open { only") == -1);
static_assert(detail::count_format_fields("close } only") == -1);

}  // namespace

TEST(LogTest, ArgumentsFormatAsTheFormatStringSays) {
    const std::string text = "text";
    const std::string_view view = "view";
    const char* null_text = nullptr;
    EXPECT_EQ(logged("{} {} {}", 0.1f, 2.5, 1e21f), "0.1 2.5 1e+21");
    // 12.50 takes five characters, so a width of 8 puts three spaces before it; with the space in
    // the format that makes four.
    EXPECT_EQ(logged("{:.0f} {:.2f} {:8.2f}|", 2.6f, 1.0 / 3, 12.5), "3 0.33    12.50|");
    // The uint8_t has to come out as the number 200, not as a character.
    EXPECT_EQ(logged("{} {} {} {}", -7, size_t{42}, int64_t{-5000000000}, uint8_t{200}),
              "-7 42 -5000000000 200");
    EXPECT_EQ(logged("{} {} '{}'", true, false, 'x'), "true false 'x'");
    EXPECT_EQ(logged("{}/{}/{}/{}", "literal", text, view, null_text), "literal/text/view/(null)");
    EXPECT_EQ(logged("{} {}", kSecond, Named{"Player"}), "1 <Player>");
    EXPECT_EQ(logged("{{{}}} {{}}", 5), "{5} {}");
    EXPECT_EQ(logged("no arguments {{"), "no arguments {");
}

TEST(LogTest, AFormatSpecThatDoesNotFitItsArgumentLogsTheFormatInsteadOfThrowing) {
    std::string line;
    // The number of fields matches, so this compiles; that {:d} does not suit a string shows up
    // only when the line is formatted.
    EXPECT_NO_THROW(line = logged("count {:d}", std::string("many")));
    EXPECT_EQ(line.rfind("count {:d} [bad format: ", 0), 0u) << line;
}

TEST(LogTest, LevelsReachTheSink) {
    LogCapture capture;
    log_info("i {}", 1);
    log_warning("w {}", 2);
    log_error("e {}", 3);
    ASSERT_EQ(capture.lines().size(), 3u);
    EXPECT_EQ(capture.lines()[0].level, LogLevel::Info);
    EXPECT_EQ(capture.lines()[1].level, LogLevel::Warning);
    EXPECT_EQ(capture.lines()[2].level, LogLevel::Error);
    EXPECT_EQ(capture.errors(), std::vector<std::string>{"e 3"});
}

TEST(LogTest, LinesBelowTheThresholdReachNoSink) {
    struct Case {
        LogLevel threshold;
        std::vector<LogLevel> written;
    };
    const Case cases[] = {
        {LogLevel::Debug, {LogLevel::Debug, LogLevel::Info, LogLevel::Warning, LogLevel::Error}},
        {LogLevel::Info, {LogLevel::Info, LogLevel::Warning, LogLevel::Error}},
        {LogLevel::Warning, {LogLevel::Warning, LogLevel::Error}},
        {LogLevel::Error, {LogLevel::Error}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(log_level_name(c.threshold));
        // Set before the capture and restored before the comparison, so the next case and the
        // check of the default after the loop start from the old value.
        const LogLevel before = set_log_threshold(c.threshold);
        LogCapture capture;
        log_debug("d");
        log_info("i");
        log_warning("w");
        log_error("e");
        set_log_threshold(before);
        std::vector<LogLevel> got;
        for (const auto& l : capture.lines()) got.push_back(l.level);
        EXPECT_EQ(got, c.written);
    }
    EXPECT_EQ(log_threshold(), LogLevel::Info) << "the default shows no debug lines";
    LogCapture capture;
    // A ready-made text skips the formatting calls but must still obey the threshold.
    log_write(LogLevel::Debug, "written without formatting");
    EXPECT_TRUE(capture.lines().empty());
}

TEST(LogTest, LevelNamesReadBackAndNothingElseIsALevel) {
    for (LogLevel l : {LogLevel::Debug, LogLevel::Info, LogLevel::Warning, LogLevel::Error}) {
        // Starts from a level other than the expected one, so a parser that returns true without
        // writing the result fails.
        LogLevel read = l == LogLevel::Error ? LogLevel::Debug : LogLevel::Error;
        EXPECT_TRUE(parse_log_level(log_level_name(l), read)) << log_level_name(l);
        EXPECT_EQ(read, l);
    }
    for (const char* bad : {"", "Info", "warn", "errors", "info "}) {
        LogLevel read = LogLevel::Warning;
        EXPECT_FALSE(parse_log_level(bad, read)) << '"' << bad << '"';
        EXPECT_EQ(read, LogLevel::Warning) << "left as it was";
    }
}

namespace {

struct Written {
    LogLevel level;
    const char* text;
};

// What the terminal shows for `lines`, written back to back and then the fold destroyed.
std::vector<std::string> folded(const std::vector<Written>& lines) {
    std::vector<std::string> out;
    {
        // The fold prints its held line from its destructor, so `out` is declared outside this
        // block and outlives it.
        LogFold fold([&](std::string_view text) { out.emplace_back(text); });
        for (const Written& w : lines) fold.write({w.level, w.text});
    }
    return out;
}

}  // namespace

TEST(LogFoldTest, BackToBackRepeatsArePrintedOnceWithTheirCount) {
    using L = LogLevel;
    struct Case {
        const char* name;
        std::vector<Written> lines;
        std::vector<std::string> shown;
    };
    const Case cases[] = {
        {"nothing", {}, {}},
        {"a single line prints as it is", {{L::Info, "Wave1Finished"}}, {"[info] Wave1Finished"}},
        {"a run of repeats, the last one printed when the fold goes",
         {{L::Info, "IncreaseVolume"}, {L::Info, "IncreaseVolume"}, {L::Info, "IncreaseVolume"}},
         {"[info] IncreaseVolume (\u00d73)"}},
        {"runs end at a different line",
         {{L::Info, "IncreaseVolume"},
          {L::Info, "IncreaseVolume"},
          {L::Info, "Wave1Finished"},
          {L::Info, "DecreaseVolume"},
          {L::Info, "DecreaseVolume"}},
         {"[info] IncreaseVolume (\u00d72)", "[info] Wave1Finished", "[info] DecreaseVolume (\u00d72)"}},
        {"alternating lines are no repeats",
         {{L::Info, "a"}, {L::Info, "b"}, {L::Info, "a"}, {L::Info, "b"}},
         {"[info] a", "[info] b", "[info] a", "[info] b"}},
        {"the same text at another level is another line",
         {{L::Info, "low ammo"}, {L::Warning, "low ammo"}, {L::Warning, "low ammo"}},
         {"[info] low ammo", "[warning] low ammo (\u00d72)"}},
        {"texts only alike are different lines",
         {{L::Info, "a"}, {L::Info, "a "}, {L::Info, "A"}},
         {"[info] a", "[info] a ", "[info] A"}},
        {"control characters are escaped, and the escaped line folds",
         {{L::Error, "bad\nline"}, {L::Error, "bad\nline"}},
         {"[error] bad\\nline (\u00d72)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(folded(c.lines), c.shown);
    }
}

TEST(LogFoldTest, AHeldLineIsPrintedOnFlushOrOnceTheLogHasBeenQuiet) {
    std::vector<std::string> out;
    // The second argument is how long the log must be quiet before a held line is printed. tick is
    // given the current time, not the time since the last tick.
    LogFold fold([&](std::string_view text) { out.emplace_back(text); }, 1.0);
    fold.write({LogLevel::Info, "value set"});
    fold.tick(0.5);
    EXPECT_TRUE(out.empty()) << "it may still repeat";
    fold.tick(1.0);
    EXPECT_EQ(out, std::vector<std::string>{"[info] value set"}) << "a second without a line";

    // A line repeated every frame stays held however long the run goes on.
    out.clear();
    // The last tick is at 1 + 299/60, about 5.98, far past the limit of 1.0. Nothing is printed
    // because each write starts the quiet time again and the ticks are 1/60 apart.
    for (int frame = 0; frame < 300; ++frame) {
        fold.write({LogLevel::Info, "IncreaseVolume"});
        fold.tick(1.0 + frame / 60.0);
    }
    EXPECT_TRUE(out.empty());
    fold.flush();
    EXPECT_EQ(out, std::vector<std::string>{"[info] IncreaseVolume (\u00d7300)"});
    fold.flush();
    fold.tick(100);
    EXPECT_EQ(out.size(), 1u) << "printed once";
    fold.write({LogLevel::Info, "IncreaseVolume"});
    fold.flush();
    EXPECT_EQ(out.back(), "[info] IncreaseVolume") << "a flushed run is over; the next copy starts a new one";
}
