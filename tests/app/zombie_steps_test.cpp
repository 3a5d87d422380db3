// The zombie-mode steps of the scripted player in the weapons arena: what they report when they
// cannot finish (no post in reach, too little run money, no grenade left, the wrong hands up, an
// unknown category), and the knife's stab step cutting a zombie that stands at the blade.

#include "zombie/weapons_arena.h"

#include "app/session_script.h"
#include "platform/navigation/navigation.h"
#include "support/step_runner.h"
#include "zombie/knife_trigger_check.h"
#include "zombie/player_grenade_controller.h"

namespace fps::test {
namespace {

class ZombieStepsTest : public WeaponsArenaTest {
protected:
    void SetUp() override {
        load_arena();
        keep_zombies({});
    }
    // Runs one step; returns its failure message, or "" when it finished.
    std::string run(const std::string& step_json) {
        std::string error;
        auto script = parse_session_script("{\"steps\": [" + step_json + "]}", "zombie.json", error);
        EXPECT_TRUE(script) << error;
        if (!script) return error;
        const StepResult r = run_session_step(engine(), input, script->steps.front(), [&] { step(); });
        return r.kind == StepResult::Failed ? r.message : std::string();
    }
};

TEST_F(ZombieStepsTest, StepsThatCannotFinishSayWhy) {
    struct Case {
        std::string step;
        std::string message;
    };
    const Case cases[] = {
        {R"({"throw_grenade": 1})", "no grenade hands in hand (pick the Grenade category first)"},
        {R"({"stab": 1})", "no knife hands in hand"},
        {R"({"man_post": true})",
         "the gun post shows neither its take nor its buy button (is the player in its zone?)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        EXPECT_EQ(run(c.step), c.message);
    }
    EXPECT_THROW(run(R"({"pick_weapon": "Knife"})"), StepArgumentError);
}

TEST_F(ZombieStepsTest, ThrowingMoreGrenadesThanAreLeftStopsWhenTheyRunOut) {
    EXPECT_EQ(run(R"({"pick_weapon": "Grenade"})"), "");
    object("ZombieHands/Grenade")->get_component<PlayerGrenadeController>()->RemainGrenadesNumber = 1;
    EXPECT_EQ(run(R"({"throw_grenade": 3})"), "threw 1 of 3 grenades; none is left");
}

TEST_F(ZombieStepsTest, ThePostCannotBeMannedWithoutTheRunMoney) {
    object("PlayerRig/Player")->set_position({8, 1, 0});
    step(3);
    director->MoneyAmount = 2999;
    const std::string message = run(R"({"man_post": true})");
    EXPECT_NE(message.find("still not manned"), std::string::npos) << message;
    EXPECT_NE(message.find("not enough run money"), std::string::npos) << message;
    EXPECT_EQ(director->MoneyAmount, 2999);
}

TEST_F(ZombieStepsTest, EachStabOfTheKnifeCutsTheZombieAtTheBlade) {
    object(std::string(kCamera) + "/RiflesAndSnipersPage")->set_active(false);
    object("ZombieHands/Knife")->set_active(true);
    keep_zombies({"Walker"});
    ZombieController* walker = zombie("Walker");
    walker->set_enabled(false);
    object("Enemies/Walker")->get_component<NavMeshAgent>()->set_enabled(false);
    const Vec3 tip = object("ZombieHands/Knife/Blade")->position();
    object("Enemies/Walker")->set_position(tip - Vec3(0, 0.95f, 0));
    step();
    walker->ZombieHealth = 5;
    EXPECT_EQ(run(R"({"stab": 2})"), "");
    EXPECT_EQ(walker->ZombieHealth, 3);
}

}  // namespace
}  // namespace fps::test
