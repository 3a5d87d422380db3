/*
 * Gives engine tests a repeatable start, a way to run frames, and a check on the error log. The
 * constructor fixes the random seed, resets the layers and redirects saves. Tests then drive the
 * engine through the stepping helpers, and TearDown compares logged errors with the expected ones
 * in both directions.
 */
#include "support/engine_fixture.h"

#include "platform/data/scene_file.h"
#include "platform/services/prefs.h"

#include <fstream>
#include <sstream>

namespace fps::test {

EngineTest::EngineTest() {
    Random::seed(12345);
    Layers::reset();
    // Every test saves into a fresh folder of its own, never the player's data dir.
    DataDir::set(data_dir_.path());
}

EngineTest::~EngineTest() {
    DataDir::set({});
}

void EngineTest::TearDown() {
    for (const auto& line : log_.lines()) {
        if (line.level != LogLevel::Error) continue;
        bool allowed = false;
        // Matching is by substring, and one expected entry can cover several logged lines.
        for (const auto& e : expected_errors_)
            if (line.text.find(e) != std::string::npos) allowed = true;
        EXPECT_TRUE(allowed) << "unexpected error logged: " << line.text;
    }
    for (const auto& e : expected_errors_)
        EXPECT_TRUE(log_.contains(LogLevel::Error, e)) << "expected an error containing: " << e;
}

void EngineTest::load_fixture_scene(const std::string& name) {
    std::ifstream in(std::string(FPS_TEST_FIXTURES) + "/" + name);
    std::stringstream text;
    text << in.rdbuf();
    std::vector<std::string> problems;
    // A failed ASSERT returns from this helper only; the calling test carries on unless it checks
    // for fatal failures.
    ASSERT_TRUE(load_scene_text(scene(), text.str(), name, problems)) << ::testing::PrintToString(problems);
    ASSERT_TRUE(problems.empty()) << ::testing::PrintToString(problems);
}

void EngineTest::step(int n) {
    for (int i = 0; i < n; ++i) engine_.frame(frame_dt);
}

void EngineTest::advance(double seconds) {
    // Adding 0.5 rounds to the nearest whole frame: 2.6 frames' worth of time runs 3, 2.4 runs 2.
    int frames = static_cast<int>(seconds / frame_dt + 0.5);
    step(frames);
}

bool EngineTest::run_until(const std::function<bool()>& pred, double limit_seconds) {
    double t = 0;
    // The condition is tested before the limit, so one that already holds runs no frames and the
    // last frame's result still counts.
    while (!pred()) {
        if (t >= limit_seconds) return false;
        step();
        t += frame_dt;
    }
    return true;
}

void EngineTest::expect_error(std::string needle) {
    expected_errors_.push_back(std::move(needle));
}

// Checks at once, so the error must already be logged, then registers it so TearDown accepts it.
void EngineTest::require_error(const std::string& needle) {
    EXPECT_TRUE(log_.contains(LogLevel::Error, needle)) << "expected an error containing: " << needle;
    expected_errors_.push_back(needle);
}

}  // namespace fps::test
