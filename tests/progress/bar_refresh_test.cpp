// The bar refresh by name that hits start on the bar's owner.

#include "support/engine_fixture.h"

#include "progress/bar_refresh.h"

namespace fps::test {
namespace {

class CountedBar : public Component {
public:
    int redraws = 0;
    void Calu_Health() { ++redraws; }
    // Registers the method under its name, since start_bar_refresh is given only the string
    // "Calu_Health".
    static void reflect(TypeBuilder<CountedBar>& t) { FPS_METHOD(t, Calu_Health); }
};
FPS_REGISTER_COMPONENT(CountedBar)

class BarRefreshTest : public EngineTest {};

TEST_F(BarRefreshTest, TheFirstHitStartsTheRefreshAndLaterHitsStartNoSecondOne) {
    auto* bar = scene().create_object("Vitals")->add_component<CountedBar>();
    start_bar_refresh(*bar, "Calu_Health");
    advance(0.05);
    EXPECT_EQ(bar->redraws, 0) << "first redraw 0.1 s after the hit";
    start_bar_refresh(*bar, "Calu_Health");
    advance(0.96);
    // 0.05 + 0.96 puts the clock 1.01 s after the first hit, so the redraws due at 0.1 to 1.0 s
    // make ten. A second refresh from the hit at 0.05 s would add its own.
    EXPECT_EQ(bar->redraws, 10) << "every 0.1 s, not twice as often";
    for (int i = 0; i < 5; ++i) {
        start_bar_refresh(*bar, "Calu_Health");
        advance(0.1);
    }
    EXPECT_EQ(bar->redraws, 15);
}

TEST_F(BarRefreshTest, TheRefreshFollowsScaledTime) {
    auto* bar = scene().create_object("Vitals")->add_component<CountedBar>();
    start_bar_refresh(*bar, "Calu_Health");
    engine().set_time_scale(0);
    advance(1);
    EXPECT_EQ(bar->redraws, 0);
    engine().set_time_scale(0.5f);
    advance(1.01);
    // 1.01 s at half speed is 0.505 s of scaled time, enough for five redraws.
    EXPECT_EQ(bar->redraws, 5);
}

}  // namespace
}  // namespace fps::test
