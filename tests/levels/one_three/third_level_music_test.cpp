// Level three's layered music on the director: the first step's volumes and timers, whole fades,
// the thresholds that end a track (exact counts only), the stop 6 s after one, and the alert that
// swaps the background for the combat track. The director runs without soldiers, so the test
// writes the dead count and the alert flag itself, as the soldiers and the objective check do.

#include "support/engine_fixture.h"

#include "levels/one_three/third_level_scene_manager.h"
#include "platform/audio/audio.h"
#include "platform/core/math.h"

#include <array>

namespace fps::test {
namespace {

constexpr float kDt = 0.02f;

class ThirdLevelMusicTest : public EngineTest {
protected:
    void SetUp() override {
        frame_dt = kDt;  // one fixed step a frame
        GameObject* o = scene().create_object("Director");
        o->set_active(false);
        const std::array<const char*, 4> names{"Track1", "Track2", "Track3", "Combat"};
        for (size_t i = 0; i < names.size(); ++i) {
            GameObject* s = scene().create_object(names[i]);
            sources[i] = s->add_component<AudioSource>();
            sources[i]->set_volume(0);
            sources[i]->set_loop(true);
            sources[i]->set_play_on_awake(false);
        }
        director = o->add_component<ThirdLevelSceneManager>();
        director->AudioSrc1 = sources[0];
        director->AudioSrc2 = sources[1];
        director->AudioSrc3 = sources[2];
        director->AudioSrcEnemyShoot = sources[3];
        sources[0]->play();  // track 1 plays from the scene by itself
    }
    // Switches the director on and runs its first fixed step.
    void begin(int dead, bool saw = false) {
        director->DeadEnemiesNumber = dead;
        director->EnemySawMusic = saw;
        director->game_object().set_active(true);
        step();
    }
    float volume(int track) const { return sources[static_cast<size_t>(track - 1)]->volume(); }
    float combat() const { return sources[3]->volume(); }

    ThirdLevelSceneManager* director = nullptr;
    std::array<AudioSource*, 4> sources{};
};

TEST_F(ThirdLevelMusicTest, TheFirstStepFadesTrackOneInAndRestartsTheSilentTracksFadeOutTimersAt06) {
    begin(0);
    EXPECT_FLOAT_EQ(volume(1), lerp(0.0f, 0.6f, kDt / 12));
    EXPECT_FLOAT_EQ(director->lerptime, kDt / 12);
    EXPECT_EQ(director->lerptime2, 0) << "track 1 is not silent after its first fade-in step";
    EXPECT_EQ(director->lerptime4, 0.6f);
    EXPECT_EQ(director->lerptime6, 0.6f);
    EXPECT_EQ(director->lerptime8, 0.6f);
    EXPECT_FALSE(sources[1]->is_playing());

    advance(12.1);
    EXPECT_EQ(volume(1), 0.6f) << "a finished fade lands exactly on full";
    EXPECT_EQ(director->lerptime, 0) << "full: the fade-in timer starts again from 0";
    EXPECT_TRUE(log().contains(LogLevel::Info, "IncreaseVolume"));
}

TEST_F(ThirdLevelMusicTest, ACountHeldAtEightFadesTrackOneOutOverFourSecondsAndStopsItOnce) {
    begin(0);
    advance(12.1);
    director->DeadEnemiesNumber = 8;
    step();
    EXPECT_FALSE(director->DoForOnce2) << "track 2 is started with its first fade-in";
    EXPECT_LT(volume(1), 0.6f);
    advance(3.8);
    EXPECT_GT(volume(1), 0) << "a fade-out from a timer at 0 takes the full 4 s";
    advance(0.4);
    EXPECT_EQ(volume(1), 0);
    EXPECT_EQ(director->lerptime2, 0.6f);
    advance(1.7);
    EXPECT_TRUE(sources[0]->enabled());
    advance(0.2);
    EXPECT_FALSE(sources[0]->enabled()) << "stopped for good 6 s after the count reached 8";
    EXPECT_FALSE(sources[0]->is_playing());
    advance(10);
    EXPECT_EQ(log().count("DecreaseVolume2"), 0) << "track 2 goes on fading in at 8";
}

TEST_F(ThirdLevelMusicTest, ACountThatJumpsOverAThresholdNeverRunsItsFadeOutOrStop) {
    begin(7);
    advance(2);
    const float kept = volume(1);
    director->DeadEnemiesNumber = 9;  // two soldiers in one step
    advance(8);
    EXPECT_EQ(volume(1), kept) << "track 1 keeps its volume";
    EXPECT_TRUE(sources[0]->enabled());
    EXPECT_GT(volume(2), 0);
    EXPECT_FALSE(director->DoForOnce2);
}

TEST_F(ThirdLevelMusicTest, ACountAboveTwentyFourLeavesOnlyTheCombatTrack) {
    begin(30);
    advance(13);
    for (int track = 1; track <= 3; ++track) EXPECT_EQ(volume(track), 0) << track;
    EXPECT_TRUE(director->DoForOnce2) << "never started";
    EXPECT_TRUE(director->DoForOnce3);
    director->EnemySawMusic = true;
    advance(12.1);
    EXPECT_EQ(combat(), 0.6f);
    EXPECT_FALSE(director->DoForOnce4);
    director->EnemySawMusic = false;
    advance(0.02);
    EXPECT_NEAR(combat(), lerp(0.6f, 0.0f, 0.6f + kDt * 0.25f), 1e-6f)
        << "the fade-out starts from its timer at 0.6";
    advance(1.7);
    EXPECT_EQ(combat(), 0);
    director->EnemySawMusic = true;
    advance(1);
    EXPECT_GT(combat(), 0) << "it comes back with the next alert";
}

TEST_F(ThirdLevelMusicTest, AnAlertDuringTrackTwosFadeInSwapsItForTheCombatTrackUntilTheAlertEnds) {
    begin(0);
    advance(1);  // track 2 silent so far: its fade-out timer was restarted at 0.6
    director->DeadEnemiesNumber = 10;
    advance(3);
    const float before = volume(2);
    const float fade_in_timer = director->lerptime3;
    ASSERT_GT(before, 0.1f);
    director->EnemySawMusic = true;
    step();
    // The volume jumps to what the fade-out timer gives, whatever the fade-in had reached.
    EXPECT_NEAR(volume(2), lerp(0.6f, 0.0f, 0.6f + kDt * 0.25f), 1e-6f);
    EXPECT_FALSE(director->DoForOnce4);
    EXPECT_GT(combat(), 0);
    advance(1.7);
    EXPECT_EQ(volume(2), 0);
    EXPECT_FLOAT_EQ(director->lerptime3, fade_in_timer) << "the fade-in timer is kept";
    director->EnemySawMusic = false;
    step();
    EXPECT_NEAR(volume(2), lerp(0.0f, 0.6f, fade_in_timer + kDt / 12), 1e-6f)
        << "the fade-in goes on from its kept timer";
    EXPECT_LT(combat(), 0.6f);
}

}  // namespace
}  // namespace fps::test
