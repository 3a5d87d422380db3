// Level five's fight on foot played by its session script on the fixture, twice with one seed:
// the scripted player walks to the first gate and fights the soldiers of the three groups as they
// come, one of them by a head shot and at least one through the kill camera. At the end the
// director has counted each of the 17 soldiers once, the three tracks have played and faded out
// at 8, 14 and 17 kills, the hostage point is on with its indicator, and both runs agree.

#include "levels/two_four_five/fifth_level_on_foot.h"

#include "app/session_script.h"
#include "combat/fps_character_controller.h"
#include "levels/two_four_five/fifth_level_enemy.h"
#include "levels/two_four_five/fifth_level_scene_manager.h"
#include "platform/audio/audio.h"
#include "platform/ui/input.h"
#include "progress/target_indicator.h"
#include "progress/time_passed.h"
#include "progress/ui_controller.h"
#include "support/step_runner.h"

namespace fps::test {
namespace {

class FifthLevelOnFootSessionTest : public FifthLevelOnFootTest {
protected:
    struct Outcome {
        int dead = 0;
        int head_shots = 0;
        std::vector<float> volumes;
        std::vector<float> lerptimes;  // how far each fade got
    };

    Outcome run_once(const SessionScript& script) {
        engine().set_scene(nullptr);
        Random::seed(*script.seed);
        load_on_foot();
        kill_camera_ran = false;
        const std::string failure = test::play(engine(), input, script.steps, [&] {
            step();
            for (FPSCharacterController* g : guns())
                if (g && g->Is_SlowMotion) kill_camera_ran = true;
        });
        EXPECT_EQ(failure, "");
        Outcome out;
        FifthLevelSceneManager* d = director();
        out.dead = d->DeadEnemiesNumber;
        out.head_shots = object("Timer")->get_component<TimePassed>()->HeadShotsNumber;
        for (const Ref<AudioSource>* t :
             {&d->AudioSrc1, &d->AudioSrc2, &d->AudioSrc3, &d->AudioSrc4, &d->AudioSrc5})
            out.volumes.push_back((*t)->volume());
        out.lerptimes = {d->lerptime,  d->lerptime2, d->lerptime3, d->lerptime4, d->lerptime5,
                         d->lerptime6, d->lerptime7, d->lerptime8, d->lerptime9};
        return out;
    }

    InputSource input;
    bool kill_camera_ran = false;
};

TEST_F(FifthLevelOnFootSessionTest, TheFightOnFootCountsSeventeenSoldiersAndRaisesTheHostagePoint) {
    std::string error;
    auto script = read_session_fixture("levels/fifth_level_on_foot_session.json", error);
    ASSERT_TRUE(script) << error;
    ASSERT_TRUE(script->seed.has_value());

    const Outcome first = run_once(*script);
    EXPECT_EQ(first.dead, 17) << "each soldier counted once";
    EXPECT_GE(first.head_shots, 1);
    EXPECT_TRUE(kill_camera_ran) << "a soldier went down through the kill camera";
    FifthLevelSceneManager* d = director();
    for (const Ref<AudioSource>* t : {&d->AudioSrc1, &d->AudioSrc2, &d->AudioSrc3})
        EXPECT_TRUE((*t)->is_playing());
    EXPECT_GT(d->lerptime, 0.0f);
    // A kill soon after the 8th or the 14th stops that fade-out where it is.
    EXPECT_GT(d->lerptime2, 0.0f) << "track 1 faded out at 8";
    EXPECT_LT(d->AudioSrc1->volume(), 1.0f);
    EXPECT_GT(d->lerptime4, 0.0f) << "track 2 faded out at 14";
    EXPECT_LT(d->AudioSrc2->volume(), 1.0f);
    EXPECT_EQ(d->AudioSrc3->volume(), 0.0f) << "track 3 faded out at 17";
    EXPECT_FALSE(d->AudioSrc4->is_playing());
    EXPECT_TRUE(object("World/Hostage/HostageCinematicCylinder")->active_self());
    auto* registry = object("UIIndicatorManager")->get_component<UIController>();
    ASSERT_EQ(registry->targetIndicators.size(), 1u);
    EXPECT_EQ(registry->targetIndicators[0]->game_object().name(), "TargetIndicator 6(Clone)");

    const Outcome second = run_once(*script);
    EXPECT_EQ(first.dead, second.dead);
    EXPECT_EQ(first.head_shots, second.head_shots);
    EXPECT_EQ(first.volumes, second.volumes);
    EXPECT_EQ(first.lerptimes, second.lerptimes);
}

}  // namespace
}  // namespace fps::test
