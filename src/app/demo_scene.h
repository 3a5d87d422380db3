#pragma once
// A small scene built in code that shows the engine core at work: a spawner that copies a
// template on a timed routine, copies that remove themselves after a delay, and a repeating
// call by name that counts them.

#include "platform/core.h"

namespace fps {

struct DemoStats {
    int spawned = 0;
    int destroyed = 0;
    int census_calls = 0;
};

DemoStats& demo_stats();
void build_demo_scene(Scene& scene);

}  // namespace fps
