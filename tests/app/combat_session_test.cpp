// The combat range played by its session script from start to "all soldiers down", twice with the
// same seed: every soldier ends a ragdoll, the head-shot counter holds the script's one head shot,
// time is back at scale 1 with the 0.02 s step, nothing logged an error, and both runs sent the
// same analytics and left the same saved values.

#include "combat/combat_range.h"

#include "app/session_script.h"
#include "combat/view_cone_soldier.h"
#include "levels/two_four_five/fifth_level_enemy.h"
#include "platform/physics/physics.h"
#include "platform/services/analytics.h"
#include "platform/services/prefs.h"
#include "platform/ui/input.h"
#include "progress/time_passed.h"
#include "support/step_runner.h"

#include <fmt/format.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace fps::test {
namespace {

class CombatSessionTest : public CombatRangeTest {
protected:
    struct Outcome {
        std::vector<std::string> analytics;
        std::string prefs;
        std::vector<float> health;  // the soldiers' health at the end
        int64_t frames = 0;         // frames the session took
    };

    // Plays the script's steps as the session runner does, watching every frame.
    void play(const SessionScript& script) {
        ASSERT_EQ(test::play(engine(), input, script.steps,
                             [&] {
                                 step();
                                 watch();
                             }),
                  "");
    }

    // What the frames went through: the slow-motion ramp and the kill camera's slowed view.
    void watch() {
        lowest_scale = std::min(lowest_scale, Time::time_scale());
        if (kill_camera()->sequence_running() && Time::time_scale() == 0.2f) kill_camera_slowed = true;
    }

    Outcome run_once(const SessionScript& script, int run) {
        lowest_scale = 1;
        kill_camera_slowed = false;
        engine().set_scene(nullptr);
        const auto dir =
            std::filesystem::temp_directory_path() / fmt::format("fps_combat_session_{}_{}", ::getpid(), run);
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        engine().set_service(std::make_unique<PrefsStore>(dir));
        Analytics::recorder().clear();
        Random::seed(*script.seed);
        const int64_t first_frame = engine().frame_count();
        load_combat_range();
        play(script);
        Outcome out;
        out.frames = engine().frame_count() - first_frame;
        for (const char* path : {"World/Soldiers/FirstLevelSoldier", "World/Soldiers/ThirdLevelSoldier"})
            out.health.push_back(object(path)->get_component<ViewConeSoldier>()->EnemyHealth);
        out.health.push_back(
            object("World/Soldiers/FifthLevelSoldier")->get_component<FifthLevelEnemy>()->EnemyHealth);

        for (const char* path :
             {"World/Soldiers/FirstLevelSoldier/Hips", "World/Soldiers/ThirdLevelSoldier/Hips",
              "World/Soldiers/FifthLevelSoldier/Hips"}) {
            GameObject* hips = scene().find_by_path(path);
            EXPECT_NE(hips, nullptr) << path;
            if (hips) {
                EXPECT_FALSE(hips->get_component<Rigidbody>()->is_kinematic()) << path << " is a ragdoll";
            }
        }
        EXPECT_LT(lowest_scale, 0.05f) << "the slow-motion sequence played";
        EXPECT_TRUE(kill_camera_slowed) << "the shot at level three's soldier played the kill camera";
        for (FPSCharacterController* g : guns()) EXPECT_FALSE(g->Is_SlowMotion);
        EXPECT_EQ(object("Timer")->get_component<TimePassed>()->HeadShotsNumber, 1);
        EXPECT_EQ(Time::time_scale(), 1.0f);
        EXPECT_EQ(Time::fixed_delta_time(), 0.02f);
        EXPECT_FALSE(object("World/Surfaces/GlassPane")->active_self()) << "the pane broke";

        for (const AnalyticsEvent& e : Analytics::recorder().events()) {
            std::string line = e.name;
            for (const auto& [k, v] : e.params) line += " " + k + "=" + v;
            out.analytics.push_back(line);
        }
        PrefsStore& prefs = engine().service<PrefsStore>();
        prefs.save();
        std::ifstream in(dir / PrefsStore::kFileName);
        std::stringstream text;
        text << in.rdbuf();
        out.prefs = text.str();
        std::filesystem::remove_all(dir);
        return out;
    }

    InputSource input;
    float lowest_scale = 1;
    bool kill_camera_slowed = false;
};

TEST_F(CombatSessionTest, TheScriptedPlayerDownsEverySoldierAndTwoRunsWithOneSeedAgree) {
    std::string error;
    auto script = read_session_fixture("combat/combat_session.json", error);
    ASSERT_TRUE(script) << error;
    ASSERT_TRUE(script->seed.has_value());
    const Outcome first = run_once(*script, 1);
    const Outcome second = run_once(*script, 2);
    EXPECT_EQ(first.analytics, second.analytics);
    EXPECT_EQ(first.prefs, second.prefs);
    EXPECT_EQ(first.health, second.health);
    EXPECT_EQ(first.frames, second.frames);
    EXPECT_FALSE(first.prefs.empty());
}

}  // namespace
}  // namespace fps::test
