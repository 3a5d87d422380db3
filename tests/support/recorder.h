/*
 * Two components log engine callbacks: Recorder writes lifecycle entries such as "?.awake" to the
 * journal that all its instances share, while Ticker counts frame callbacks and can also write to
 * a list the test supplies. The journal lives as long as the process, so entries stay until a test
 * clears them.
 */
#pragma once
// A component that writes every lifecycle call into a shared journal, for order tests.

#include "platform/core/core.h"

#include <string>
#include <vector>

namespace fps::test {

std::vector<std::string>& journal();

class Recorder : public Component {
public:
    std::string label = "?";
    static void reflect(TypeBuilder<Recorder>& t);
    void awake() override { journal().push_back(label + ".awake"); }
    void on_enable() override { journal().push_back(label + ".enable"); }
    void on_disable() override { journal().push_back(label + ".disable"); }
    void start() override { journal().push_back(label + ".start"); }
    void on_destroy() override { journal().push_back(label + ".destroy"); }
};

// Counts per-frame calls.
class Ticker : public Component {
public:
    int updates = 0, fixed_updates = 0, late_updates = 0;
    // Not owned. While null, calls are counted but their order is not kept.
    std::vector<std::string>* order = nullptr;
    void update() override {
        ++updates;
        if (order) order->push_back("update");
    }
    void fixed_update() override {
        ++fixed_updates;
        if (order) order->push_back("fixed");
    }
    void late_update() override {
        ++late_updates;
        if (order) order->push_back("late");
    }
};

}  // namespace fps::test
