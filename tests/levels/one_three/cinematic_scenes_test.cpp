// What the cinematic scenes of levels one and three add to the loader: level one's convoy halt
// (started only by its animation event), the opening cinematic's own lighting, and the loader no
// shipped scene carries, played in its fixture scene.

#include "progress/services_fixture.h"

#include "levels/one_three/first_level_cinematic_load_level.h"
#include "levels/one_three/first_level_cinematic_script.h"
#include "platform/animation/animator.h"
#include "platform/data/scene_file.h"
#include "platform/data/scene_loader.h"
#include "platform/render/render_state.h"
#include "platform/ui/ui.h"

namespace fps::test {
namespace {

// Builds the convoy in code instead of loading a scene. build_convoy fills both lists, and
// speeds() and soldiers_on() read them back, so a test calls it once and before either of them.
class CinematicScenesTest : public ServicesTest {
protected:
    // Level one's loader with its three vehicles (each with a driving animator) and four bot
    // soldiers; `with_event` gives the loader's object the cinematic's own animator, whose event
    // at 20 s starts the halt.
    FirstLevelCinematicLoadLevel* build_convoy(bool with_event) {
        AssetDatabase& assets = AssetDatabase::instance();
        GameObject* holder = scene().create_object("FirstLevelCinematicLoadLevel");
        auto* loader = holder->add_component<FirstLevelCinematicLoadLevel>();
        for (const char* name : {"Truck1", "Truck2", "Jeep"}) {
            GameObject* v = scene().create_object(name);
            auto* animator = v->add_component<Animator>();
            animator->set_controller(
                assets.load<AnimatorController>("animation/cinematic_vehicle.controller.json"));
            vehicles.push_back(animator);
        }
        // The list follows the order of the names above, so index 0 is Truck1, 1 is Truck2 and 2
        // is the Jeep; speeds() reports in the same order. All references are set before the test
        // runs a frame.
        loader->Truck1 = &vehicles[0]->game_object();
        loader->Truck2 = &vehicles[1]->game_object();
        loader->Jeep = &vehicles[2]->game_object();
        for (int i = 0; i < 4; ++i)
            soldiers.push_back(scene().create_object("BotSoldier" + std::to_string(i + 1)));
        loader->BotSoldier1 = soldiers[0];
        loader->BotSoldier2 = soldiers[1];
        loader->BotSoldier3 = soldiers[2];
        loader->BotSoldier4 = soldiers[3];
        if (with_event)
            holder->add_component<Animator>()->set_controller(
                assets.load<AnimatorController>("animation/first_level_cinematic.controller.json"));
        return loader;
    }
    std::vector<float> speeds() const {
        std::vector<float> out;
        for (const Animator* a : vehicles) out.push_back(a->speed());
        return out;
    }
    int soldiers_on() const {
        int n = 0;
        // Each flag adds 0 or 1. It is the soldier's own switch that counts, not the state of a
        // parent.
        for (const GameObject* s : soldiers) n += s->active_self();
        return n;
    }

    std::vector<Animator*> vehicles;
    std::vector<GameObject*> soldiers;
};

// One entry per vehicle: 1 is an animator playing at normal speed, 0 one that is held.
const std::vector<float> kDriving = {1, 1, 1};
const std::vector<float> kHalted = {0, 0, 0};

TEST_F(CinematicScenesTest, TheCinematicsEventHaltsTheConvoyRestartsItAndSendsTheSoldiersAway) {
    ads().script_request({});  // the loader's own ad at 146.5 s is not this test's part
    build_convoy(true);
    // The event comes at 20 s; the halt 45 s later, the restart 10.5 s after, the stop 12.5 s after.
    struct Moment {
        double at;
        std::vector<float> speeds;
        int soldiers;
    };
    // The changes fall at 20 + 45 = 65 s, 65 + 10.5 = 75.5 s and 75.5 + 12.5 = 88 s, and each is
    // sampled 0.1 s before and after. The soldiers stay through the first halt and go only with
    // the final stop.
    const Moment moments[] = {{64.9, kDriving, 4}, {65.1, kHalted, 4},  {75.4, kHalted, 4},
                              {75.6, kDriving, 4}, {87.9, kDriving, 4}, {88.1, kHalted, 0}};
    double now = 0;
    for (const Moment& m : moments) {
        // The table holds absolute times while advance() takes a step, so the rows must stay in
        // ascending order; the second row, for example, advances 65.1 - 64.9 = 0.2 s.
        advance(m.at - now);
        now = m.at;
        SCOPED_TRACE(m.at);
        EXPECT_EQ(speeds(), m.speeds);
        EXPECT_EQ(soldiers_on(), m.soldiers);
    }
}

TEST_F(CinematicScenesTest, WithoutTheAnimationEventNothingHaltsTheConvoy) {
    ads().script_request({});
    build_convoy(false);
    // Well past 88 s, when the last change would have come, but short of the loader's ad at 146.5
    // s.
    advance(140);
    EXPECT_EQ(speeds(), kDriving);
    EXPECT_EQ(soldiers_on(), 4);
}

TEST_F(CinematicScenesTest, TheOpeningCinematicTakesItsOwnLightingOnlyWhenTheKeyReadsExactlyOn) {
    // A default-constructed environment serves as the reference for a scene whose lighting nobody
    // has changed.
    const RenderEnvironment authored;
    AssetRef<Material> sky =
        AssetDatabase::instance().load<Material>("render/first_level_cinematic_sky.material.json");
    ASSERT_TRUE(sky);
    // "absent" is a marker for this loop and is never stored: it leaves the key deleted. The other
    // values differ from "On" in case, in a trailing space or altogether, and must all leave the
    // lighting alone.
    for (const char* value : {"On", "", "on", "Off", "On ", "absent"}) {
        SCOPED_TRACE(value);
        // Needed on every pass: "On" runs first, and its lighting would otherwise still be in
        // place when the later values are checked.
        ASSERT_TRUE(engine().service<SceneLoader>().load_scene_now(1));  // a fresh scene, lit as authored
        Prefs::delete_key("FirstLevelCinematic");
        if (std::string(value) != "absent") Prefs::set_string("FirstLevelCinematic", value);
        auto* script =
            scene().create_object("FirstLevelCinematicScript")->add_component<FirstLevelCinematicScript>();
        // Set before step(), the frame in which the script applies its lighting.
        script->SkyFirstLevelCinematic = sky;
        step();
        const RenderSettings& env = RenderSettings::current();
        if (std::string(value) == "On") {
            // The channels are byte values divided by 255, and the ambient colour has alpha 0
            // while the fog has 1.
            EXPECT_EQ(env.ambient_light, (Color{155 / 255.0f, 172 / 255.0f, 204 / 255.0f, 0}));
            EXPECT_EQ(env.fog_color, (Color{128 / 255.0f, 128 / 255.0f, 128 / 255.0f, 1}));
            EXPECT_FLOAT_EQ(env.fog_density, 0.0007f);
            EXPECT_EQ(env.fog_mode, FogMode::ExponentialSquared);
            EXPECT_EQ(env.skybox.get(), sky.get());
        } else {
            EXPECT_EQ(env.ambient_light, authored.ambient_light);
            EXPECT_EQ(env.fog_color, authored.fog_color);
            EXPECT_FLOAT_EQ(env.fog_density, authored.fog_density);
            EXPECT_EQ(env.skybox.get(), nullptr);
        }
    }
}

// ---- the loader no shipped scene carries -------------------------------------------------------------

class HostlessLoaderTest : public ServicesTest {
protected:
    // A failed load prints the collected problems. The assertion ends only this function, not the
    // test that called it.
    void open_fixture() {
        std::vector<std::string> problems;
        SceneFileOptions options;
        options.root = FPS_TEST_FIXTURES;
        ASSERT_TRUE(load_scene_file(scene(), "levels/cinematic_loader.json", problems, options))
            << ::testing::PrintToString(problems);
    }
    GameObject* at(const char* path) { return scene().find_by_path(path); }
    // Flattens the recorded events into "key=value" strings in the order they were sent, so one
    // comparison checks content, order and the absence of extra events.
    std::vector<std::string> situations() const {
        std::vector<std::string> out;
        for (const auto& e : Analytics::recorder().events())
            for (const auto& [key, value] : e.params) out.push_back(key + "=" + value);
        return out;
    }
};

TEST_F(HostlessLoaderTest, ItsSkipButtonPassesTheGateAndItsAdsCloseLoadsTheFirstCinematicOfLevelFour) {
    // Both replies are queued before the scene opens, so they are ready whenever the loader asks
    // for its ad.
    ads().script_request({AdReply::fill("part-two")});
    ads().script_show({AdReply::opened(), AdReply::closed(5)});
    open_fixture();
    // Two seconds in, the loader's 46 s wait is far from over, so the scene change below can only
    // come from the tap.
    advance(2);
    ASSERT_TRUE(at("CinematicCanvas/SkipButton")->get_component<Button>()->tap());
    // Compared with no frame run since the tap, so the skip value is recorded within the tap
    // itself; the ad's own events follow later.
    EXPECT_EQ(situations(), (std::vector<std::string>{"AD_Situation=ThirdLevelCinematicPart2RequestAD",
                                                      "Level=ThirdLevelPart2CinematicSkip"}));
    ASSERT_TRUE(run_until_scene_swapped(2));
    EXPECT_EQ(last_loaded_index(), 6);
    EXPECT_EQ(situations(), (std::vector<std::string>{"AD_Situation=ThirdLevelCinematicPart2RequestAD",
                                                      "Level=ThirdLevelPart2CinematicSkip",
                                                      "AD_Situation=ThirdLevelCinematicPart2AdOnResponse",
                                                      "AD_Situation=ThirdLevelCinematicPart2AdOnOpen",
                                                      "AD_Situation=ThirdLevelCinematicPart2AdOnClose"}));
}

TEST_F(HostlessLoaderTest, Its46SecondWaitEndsWithTheCompleteValueAndWithAdsOffLoadsAtOnce) {
    // Stored before the scene opens, so the loader finds ads switched off from its first frame.
    Prefs::set_string("CanShowAD", "False");
    open_fixture();
    // Stops 0.1 s short of the 46 s mark; the next advance ends 0.1 s past it.
    advance(45.9);
    EXPECT_TRUE(situations().empty());
    EXPECT_FALSE(at("CinematicCanvas/LoadingScreen")->active_self());
    advance(0.2);
    EXPECT_EQ(situations(), (std::vector<std::string>{"AD_Situation=ThirdLevelCinematicPart2CanShowAdFalse",
                                                      "Level=ThirdLevelPart2CinematicComplete"}));
    // With ads off no request is made at all, so the scene change does not wait for an ad to
    // close.
    EXPECT_TRUE(ads().requests().empty());
    EXPECT_TRUE(run_until([&] { return last_loaded_index() == 6; }, 1));
}

}  // namespace
}  // namespace fps::test
