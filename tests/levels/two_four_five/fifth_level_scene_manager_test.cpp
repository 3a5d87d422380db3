// Level five's director on its fixture, with the gates and spawners switched off so that the
// tests set the counts themselves: track 1 after the landing, the fade-outs that run only while a
// count equals its value, the tracks whose starting volume is already their target, the hostage
// point raised once even when two deaths come on one step, track 5's two conditions, and the
// sound table's entry at 177 s.

#include "levels/two_four_five/fifth_level_on_foot.h"

#include "levels/two_four_five/drone_cinematic_manager.h"
#include "levels/two_four_five/fifth_level_gerogan_enemy.h"
#include "levels/two_four_five/fifth_level_scene_manager.h"
#include "levels/two_four_five/next_enemy_instantiate_active.h"
#include "platform/audio/audio.h"
#include "progress/audio_manager.h"
#include "progress/target_indicator.h"
#include "progress/ui_controller.h"

#include <algorithm>

namespace fps::test {
namespace {

// Both pointers are null until load() fills them, and each further load() points them at the new
// scene's components.
class FifthLevelSceneManagerTest : public FifthLevelOnFootTest {
protected:
    // The fixture with the helicopter landed or not, its soldiers and gates out of the way.
    void load(bool landed) {
        load_on_foot();
        object("World/Spawners")->set_active(false);
        object("World/Gates")->set_active(false);
        d = director();
        ASSERT_NE(d, nullptr);
        // The first frame has already run inside load_on_foot(), so the director sees this value
        // from the next step on.
        d->HelicopterLand = landed;
        escort = object("DroneSceneManager")->get_component<DroneCinematicManager>();
    }
    // Takes n from 1 to 5 with no range check. The table holds addresses, so it refers to the
    // director's own fields.
    AudioSource* track(int n) {
        const Ref<AudioSource>* tracks[] = {&d->AudioSrc1, &d->AudioSrc2, &d->AudioSrc3, &d->AudioSrc4,
                                            &d->AudioSrc5};
        return tracks[n - 1]->get();
    }
    // The gates are inactive after load(), so a test sets the flag by hand in place of a player
    // walking through.
    void reach(const char* gate) {
        object(std::string("World/Gates/") + gate)
            ->get_component<NextEnemyInstantiateActive>()
            ->PlayerReached = true;
    }
    void kill_hostage_taker() {
        object("World/Hostage/HostageTaker")->get_component<FifthLevelGeroganEnemy>()->EnemyHealth = 0;
    }
    // Matches the whole text, so "IncreaseVolume" does not count the lines of "IncreaseVolume5".
    // The count covers everything logged since the log was last cleared.
    int lines(const std::string& text) {
        return static_cast<int>(std::count_if(log().lines().begin(), log().lines().end(),
                                              [&](const LogLine& l) { return l.text == text; }));
    }
    FifthLevelSceneManager* d = nullptr;
    DroneCinematicManager* escort = nullptr;
};

TEST_F(FifthLevelSceneManagerTest, TrackOneRisesFromTheLandingAndThePollPlaysItUpToASecondLater) {
    load(true);
    step(2);
    EXPECT_GT(d->lerptime, 0.0f);
    EXPECT_GT(track(1)->volume(), 0.0f) << "the fade runs before the track plays";
    EXPECT_FALSE(track(1)->is_playing());
    // The poll may come up to a second after the landing; the extra 0.05 s leaves room for the
    // step it falls on.
    ASSERT_TRUE(run_until([&] { return track(1)->is_playing(); }, 1.05));
    EXPECT_GT(track(1)->volume(), 0.1f) << "it starts at the volume the fade has reached";
    advance(8);
    EXPECT_EQ(track(1)->volume(), 1.0f);
    // More than 8 s have passed since the landing, as the wait for the poll came first. The count
    // still ends at 400 or 401 because the fade, not the elapsed time, limits it.
    const int rises = lines("IncreaseVolume");
    EXPECT_GE(rises, 400) << "8 s of 0.02 s steps, one line each";
    EXPECT_LE(rises, 401);
    advance(1);
    EXPECT_EQ(lines("IncreaseVolume"), rises) << "a finished fade stops";
}

TEST_F(FifthLevelSceneManagerTest, AFadeOutRunsWhileItsCountEqualsItsValueAndAFurtherKillLeavesTheVolume) {
    struct Case {
        int track;
        bool escort;  // the escort's count, else the level's
        int value;
        // The volume set before the fade; the limits below scale with it, so track 5 is held to
        // its own 0.8.
        float from;
        const char* log;
    };
    for (const Case& c :
         {Case{1, false, 8, 1, "DecreaseVolume"}, Case{2, false, 14, 1, "DecreaseVolume2"},
          Case{3, false, 17, 1, "DecreaseVolume3"}, Case{5, true, 18, 0.8f, "DecreaseVolume6"}}) {
        SCOPED_TRACE(c.log);
        load(false);
        // A reference into the scene just loaded, so it has to be taken again for each case.
        int& count = c.escort ? escort->DeadEnemies : d->DeadEnemiesNumber;
        track(c.track)->set_volume(c.from);
        count = c.value - 1;
        advance(1);
        EXPECT_EQ(track(c.track)->volume(), c.from) << "one short of the value: no fade";
        count = c.value;
        // Two seconds are 100 steps of 0.02 s, hence more than 90 log lines, and leave the fade
        // about halfway: between 0.3 and 0.7 from a volume of 1, between 0.24 and 0.56 from 0.8.
        advance(2);
        const float reached = track(c.track)->volume();
        EXPECT_GT(reached, 0.3f * c.from);
        EXPECT_LT(reached, 0.7f * c.from);
        EXPECT_GT(lines(c.log), 90);
        count = c.value + 1;
        advance(3);
        EXPECT_EQ(track(c.track)->volume(), reached) << "the fade stops where it is";
        count = c.value;
        // These 3 s add to the 2 s faded before the count moved on, which together is enough to
        // reach silence.
        advance(3);
        EXPECT_EQ(track(c.track)->volume(), 0.0f) << "its progress was kept: back at the value, it ends";
        // The scene is dropped and the log emptied so that the next case counts its lines from
        // zero; the old pointers must not be used until load() sets them again.
        engine().set_scene(nullptr);
        log().clear();
    }
}

TEST_F(FifthLevelSceneManagerTest, ATrackStartingAtItsTargetNeverStartsSaveTrackOneWhichTheLandingPlays) {
    load(true);
    track(1)->set_volume(1);
    track(2)->set_volume(1);
    track(3)->set_volume(1);
    track(4)->set_volume(0.75f);
    track(5)->set_volume(0.8f);
    // The conditions for the later tracks are raised together, so that the starting volume is what
    // keeps them silent.
    reach("Gate6");
    reach("Gate7");
    kill_hostage_taker();
    d->CanPlayAudioSrc5 = true;
    // Long enough for one poll, which comes at most a second later.
    advance(1.1);
    EXPECT_TRUE(track(1)->is_playing());
    for (int n = 2; n <= 5; ++n) EXPECT_FALSE(track(n)->is_playing()) << "track " << n;
    EXPECT_EQ(d->lerptime, 0.0f);
    // The test set this flag itself, so it is cleared first; if it were true after 105 s, track
    // 4's delayed step would have set it.
    d->CanPlayAudioSrc5 = false;
    advance(105);
    EXPECT_FALSE(d->CanPlayAudioSrc5) << "track 4 never started, nor its 104-s step";

    // Against the same scene with track 4 silent at the start: it plays, and 104 s on track 5 may.
    engine().set_scene(nullptr);
    load(false);
    kill_hostage_taker();
    step(2);
    EXPECT_TRUE(track(4)->is_playing());
    // With the two steps above this is just over 103.5 s, short of the 104 s; the next second
    // crosses it.
    advance(103.5);
    EXPECT_FALSE(d->CanPlayAudioSrc5);
    advance(1);
    EXPECT_TRUE(d->CanPlayAudioSrc5);
    EXPECT_EQ(track(4)->volume(), 0.75f);
}

TEST_F(FifthLevelSceneManagerTest, TheHostagePointIsRaisedOnceEvenWhenTwoDeathsOnOneStepPassSeventeen) {
    load(false);
    GameObject* point = object("World/Hostage/HostageCinematicCylinder");
    GameObject* registry_object = object("UIIndicatorManager");
    auto* registry = registry_object->get_component<UIController>();
    d->DeadEnemiesNumber = 16;
    step(3);
    EXPECT_FALSE(point->active_self());
    // Jumps from 16 to 18, so the count never equals 17 on any step; a check for exactly 17 would
    // miss it.
    d->DeadEnemiesNumber = 18;
    step(2);
    EXPECT_TRUE(point->active_self());
    EXPECT_TRUE(registry_object->active_self());
    ASSERT_EQ(registry->targetIndicators.size(), 1u);
    EXPECT_EQ(registry->targetIndicators[0]->game_object().name(), "TargetIndicator 6(Clone)");
    EXPECT_EQ(registry->targetIndicators[0]->target.get(), point);
    d->DeadEnemiesNumber = 19;
    // Switched off by hand so that a second raising would show, either as an active point or as
    // another indicator.
    point->set_active(false);
    step(3);
    EXPECT_EQ(registry->targetIndicators.size(), 1u) << "later kills do not repeat it";
    EXPECT_FALSE(point->active_self());
}

TEST_F(FifthLevelSceneManagerTest, TrackFiveWaitsBothForItsDelayAndForAnEscortCountOfAtMostSeventeen) {
    struct Case {
        int escort_kills_before;  // the escort's count before the 104 s are over
        bool plays;
    };
    // The two sides of the limit. 18 is also the count at which track 5 fades out, as the fade-out
    // test above shows.
    for (const Case& c : {Case{17, true}, Case{18, false}}) {
        SCOPED_TRACE(c.escort_kills_before);
        load(false);
        kill_hostage_taker();
        // The director gets a step to see the death, and the 104 s run from about here, before the
        // escort's count is set.
        step();
        escort->DeadEnemies = c.escort_kills_before;
        advance(103);
        EXPECT_FALSE(track(5)->is_playing()) << "not before its delay";
        advance(2);
        EXPECT_EQ(track(5)->is_playing(), c.plays);
        if (c.plays) {
            // The fade-in takes 8 s, about 400 steps of 0.02 s, so more than 390 lines are
            // expected once it has ended.
            advance(8.1);
            EXPECT_EQ(track(5)->volume(), 0.8f);
            EXPECT_GT(lines("IncreaseVolume5"), 390);
        }
        engine().set_scene(nullptr);
        log().clear();
    }
}

TEST_F(FifthLevelSceneManagerTest, TheSoundTablePlaysBackGroundSoundTwoAt177Seconds) {
    load(false);
    auto* table = object("SoundTable")->get_component<AudioManager>();
    // The second entry, counted from zero; the table must hold at least two.
    AudioSource* second = table->sounds[1].source.get();
    ASSERT_NE(second, nullptr);
    kill_hostage_taker();  // whatever the level is doing by then
    // The two waits lie on either side of the entry's time: 176.8 s is before 177 s, and 0.4 s
    // more gives 177.2 s.
    advance(176.8);
    EXPECT_FALSE(second->is_playing());
    advance(0.4);
    EXPECT_TRUE(second->is_playing());
}

}  // namespace
}  // namespace fps::test
