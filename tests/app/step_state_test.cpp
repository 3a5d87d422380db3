// A step's own state: made on its first use, the same object on every later call of the step,
// gone for the next step; a step that asks for it as a second type is told so.

#include "app/session_runner.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace fps::test {
namespace {

struct Counter {
    int calls = 0;
    std::string seen = "fresh";
};

TEST(StepStateTest, KeepsOneStateOfOneTypeUntilTheStepEnds) {
    StepState state;
    state.get<Counter>().calls = 2;
    state.get<Counter>().seen = "kept";
    EXPECT_EQ(state.get<Counter>().calls, 2);
    EXPECT_EQ(state.get<Counter>().seen, "kept");
    EXPECT_THROW(state.get<int>(), std::logic_error);
    EXPECT_EQ(state.get<Counter>().calls, 2) << "a refused type leaves the state alone";

    state.reset();  // the next step
    EXPECT_EQ(state.get<Counter>().calls, 0);
    EXPECT_EQ(state.get<Counter>().seen, "fresh");
    state.reset();
    EXPECT_EQ(state.get<int>(), 0) << "the next step may keep another type";
}

}  // namespace
}  // namespace fps::test
