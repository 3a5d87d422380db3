#pragma once
// The test fixture every engine and game test builds on: a fresh engine with a fixed seed,
// frames of a fixed length, and a log capture that fails the test on errors it did not expect.

#include "platform/core/core.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace fps::test {

class EngineTest : public ::testing::Test {
protected:
    EngineTest();
    ~EngineTest() override;
    void TearDown() override;

    Scene& scene() { return engine_.scene(); }
    Engine& engine() { return engine_; }

    // Loads tests/fixtures/<name> ("combat/combat_range.json") into the scene as a scene file is
    // loaded. A fixture that does not load, or loads with problems, fails the test fatally: call it
    // under ASSERT_NO_FATAL_FAILURE to stop there.
    void load_fixture_scene(const std::string& name);

    // Steps n frames of frame_dt seconds of real time.
    void step(int n = 1);
    // Steps frames until `seconds` of real time have passed.
    void advance(double seconds);
    // Steps frames until the predicate holds; false if it did not within `limit_seconds`.
    bool run_until(const std::function<bool()>& pred, double limit_seconds = 10.0);

    // Declares that an error containing `needle` may appear; asserts later that it did.
    void expect_error(std::string needle);
    // Asserts that an error containing `needle` has been logged by now and allows it.
    void require_error(const std::string& needle);
    LogCapture& log() { return log_; }
    // The test's own fresh data dir, where the engine saves while the test runs.
    const std::filesystem::path& data_dir() const { return data_dir_.path(); }

    double frame_dt = 1.0 / 60.0;

private:
    LogCapture log_;
    Engine engine_;
    std::vector<std::string> expected_errors_;
    TempDir data_dir_{"fps-test"};
};

}  // namespace fps::test
