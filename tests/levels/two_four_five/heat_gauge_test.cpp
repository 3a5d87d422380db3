// The heat gauge of the vehicle machine guns: colour, lock and cooling with each gun's numbers,
// and the bar its owner redraws by name.

#include "support/engine_fixture.h"

#include "levels/two_four_five/heat_gauge.h"

#include <cmath>
#include <limits>

namespace fps::test {
namespace {

// A small owner for the bar's refresh. It counts its redraws, so a test can tell one running
// refresh from two.
class HeatOwner : public Component {
public:
    float Gun_Heat = 0;
    float Max_GunHeat = 100;
    Ref<GameObject> GunHeatObj;
    int redraws = 0;
    void Calu_GunHeat() {
        ++redraws;
        // Without a bar object the redraw is still counted but nothing is drawn.
        if (GunHeatObj)
            draw_heat_bar(*GunHeatObj, heat_bar_fraction(Gun_Heat, Max_GunHeat), HeatBarAxis::horizontal);
    }
    // The refresh is given only the owner and calls this method by name, so the method has to be
    // registered here.
    static void reflect(TypeBuilder<HeatOwner>& t) { FPS_METHOD(t, Calu_GunHeat); }
};
FPS_REGISTER_COMPONENT(HeatOwner)

class HeatGaugeTest : public EngineTest {};

TEST(HeatGauge, TheColourIsYellowUpTo20AndReddensAboveWithNoInfiniteChannel) {
    struct Case {
        float heat;
        float green;
    };
    // Above 20 the green channel is 20 / heat: 20 / 40 = 0.5 and 20 / 100 = 0.2. The smallest
    // positive float would make that quotient infinite, so it checks that green stays at 1.
    const Case cases[] = {
        {0.0f, 1.0f},   {-0.0f, 1.0f}, {std::numeric_limits<float>::denorm_min(), 1.0f},
        {10.0f, 1.0f},  {20.0f, 1.0f}, {40.0f, 0.5f},
        {100.0f, 0.2f},
    };
    for (const Case& c : cases) {
        const Color colour = heat_colour(c.heat);
        EXPECT_FLOAT_EQ(colour.g, c.green) << "heat " << c.heat;
        EXPECT_TRUE(std::isfinite(colour.g));
        EXPECT_EQ(colour.r, 1.0f);
        EXPECT_EQ(colour.b, 0.0f);
        EXPECT_EQ(colour.a, 1.0f);
    }
    EXPECT_EQ(heat_green(std::numeric_limits<float>::quiet_NaN()), 1.0f);
}

TEST(HeatGauge, EachGunLocksAt100WhileHeldAndOneReleasedStepUnlocksIt) {
    // The tank machine gun and the door minigun, each at the 0.02 s fixed step.
    struct Case {
        const char* gun;
        HeatCadence cadence;
        int shots_to_lock;
        float after_one_release;
    };
    // One shot adds the first number times the step: 300 * 0.02 = 6, so 16 shots give 96 and the
    // 17th passes 100; 85 * 0.02 = 1.7, so 58 give 98.6 and the 59th passes it. A released step
    // takes off 25 * 0.02 = 0.5 or 15 * 0.02 = 0.3.
    const Case cases[] = {
        {"tank machine gun", {300.0f, 25.0f, 0.1f}, 17, 99.5f},
        {"door minigun", {85.0f, 15.0f, 0.05f}, 59, 99.7f},
    };
    constexpr float step = 0.02f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gun);
        float heat = 0;
        bool can_shoot_heat = true;
        int shots = 0;
        // The bound of 1000 ends the loop with a failed count if a gun never locks.
        while (can_shoot_heat && shots < 1000) {
            add_shot_heat(heat, c.cadence, step);
            apply_heat_limits(heat, can_shoot_heat);
            ++shots;
        }
        EXPECT_EQ(shots, c.shots_to_lock);
        EXPECT_EQ(heat, 100.0f) << "clamped to the fixed ceiling";
        // Held while locked: the owner neither fires nor cools, and the limits keep it locked.
        apply_heat_limits(heat, can_shoot_heat);
        EXPECT_FALSE(can_shoot_heat);
        // Cooling comes before the limits, so the lock is judged on the lowered heat and opens in
        // the same step.
        cool_heat(heat, c.cadence, step);
        apply_heat_limits(heat, can_shoot_heat);
        EXPECT_FLOAT_EQ(heat, c.after_one_release);
        EXPECT_TRUE(can_shoot_heat) << "the first step below 100 unlocks the gun";
    }
}

TEST(HeatGauge, CoolingStopsAtTheFloor) {
    float heat = 0.2f;
    bool can_shoot_heat = false;
    // Takes 0.3 from 0.2, which would leave -0.1; the limits bring it back to 0.
    cool_heat(heat, HeatCadence{85.0f, 15.0f, 0.05f}, 0.02f);
    apply_heat_limits(heat, can_shoot_heat);
    EXPECT_EQ(heat, 0.0f);
    EXPECT_TRUE(can_shoot_heat);
    EXPECT_EQ(heat_colour(heat).g, 1.0f);
}

TEST_F(HeatGaugeTest, TheBarIsHiddenUntilTheFirstRefreshAndFollowsTheOwnersMaximum) {
    auto* owner = scene().create_object("Minigun")->add_component<HeatOwner>();
    GameObject* bar = scene().create_object("HeatBar");
    owner->GunHeatObj = bar;
    hide_heat_bar(*bar);
    EXPECT_EQ(bar->local_scale(), Vec3(0, 0, 0));

    owner->Gun_Heat = 30;
    owner->Max_GunHeat = 50;
    start_heat_bar_refresh(*owner);
    // The second start stands for a second shot while the refresh is already running.
    start_heat_bar_refresh(*owner);
    advance(0.05);
    EXPECT_EQ(owner->redraws, 0) << "first redraw 0.1 s after the first shot";
    // At 0.56 s the redraws of 0.1 to 0.5 s are done, five in all; a second refresh would have
    // doubled them. The bar's width is 30 / 50 = 0.6.
    advance(0.51);
    EXPECT_EQ(owner->redraws, 5) << "one refresh however many shots started it";
    EXPECT_EQ(bar->local_scale(), Vec3(0.6f, 1, 1));

    owner->Max_GunHeat = 0;
    // Long enough for one more redraw, which picks up the new maximum.
    advance(0.1);
    EXPECT_EQ(bar->local_scale(), Vec3(0, 1, 1)) << "a maximum of 0 gives an empty bar, not an infinite one";

    // Drawn directly, without the owner. The fraction goes to y, and x returns from 0 to 1.
    draw_heat_bar(*bar, 0.25f, HeatBarAxis::vertical);
    EXPECT_EQ(bar->local_scale(), Vec3(1, 0.25f, 1));
}

}  // namespace
}  // namespace fps::test
