/*
 * Exercises log formatting from the format string to the captured line. The logging helper sends
 * one warning through a capture and returns the text it caught, so most cases are plain string
 * comparisons. The compile-time checks test the placeholder counter on its own, and the last test
 * goes round the helper to see levels and order too.
 */
#include "platform/core/log.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>

using namespace fps;

namespace {

enum Plain { kFirst, kSecond };

struct Named {
    std::string name;
};
// The angle brackets appear in no format string, so seeing "<Player>" in the output proves this
// overload supplied the text.
std::string log_text(const Named& n) {
    return "<" + n.name + ">";
}

template <typename... Args>
std::string logged(log_format<Args...> f, const Args&... args) {
    LogCapture capture;
    log_warning(f, args...);
    EXPECT_EQ(capture.lines().size(), 1u);
    // A failed EXPECT does not leave the function, so the empty case must be handled before
    // indexing.
    return capture.lines().empty() ? "" : capture.lines()[0].text;
}

// Checked while building: a field without its argument, or an argument without its field, does
// not compile.
static_assert(detail::count_format_fields("a {} b {:.2f} {{literal}}") == 2);
static_assert(detail::count_format_fields("{0}") == -1);
static_assert(detail::count_format_fields("open { only") == -1);
static_assert(detail::count_format_fields("close } only") == -1);

}  // namespace

TEST(LogTest, ArgumentsFormatAsTheFormatStringSays) {
    const std::string text = "text";
    const std::string_view view = "view";
    const char* null_text = nullptr;
    EXPECT_EQ(logged("{} {} {}", 0.1f, 2.5, 1e21f), "0.1 2.5 1e+21");
    // "12.50" fills five of the eight columns; three padding spaces plus the separator make the
    // four seen here.
    EXPECT_EQ(logged("{:.0f} {:.2f} {:8.2f}|", 2.6f, 1.0 / 3, 12.5), "3 0.33    12.50|");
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
    EXPECT_NO_THROW(line = logged("count {:d}", std::string("many")));
    // Searching backwards from position 0 can match only there, so this is a starts-with test.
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
