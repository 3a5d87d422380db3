/*
 * Drives particle systems through their life: started on activation or by play(), advanced by
 * scaled time, then paused, stopped or cleared. A system's cycle and its particles are separate
 * things, since stopping ends emission while living particles go on to the end of their lifetime
 * unless they are cleared. Calls on a system can reach its children, and a ParticleGroup spreads
 * them over the active systems at and below its object. The make() helper sets up each system,
 * with a lifetime of 1 s that the expected counts depend on.
 */
#include "platform/render/particles.h"

#include "support/engine_fixture.h"

using namespace fps;
using namespace fps::test;

namespace {

class ParticleTest : public EngineTest {
protected:
    // Built inactive so the settings are in place before play on awake.
    ParticleSystem* make(const char* name, GameObject* parent = nullptr, float duration = 5, bool loop = true,
                         bool play_on_awake = true, bool activate = true) {
        GameObject* o = scene().create_object(name, parent);
        o->set_active(false);
        auto* s = o->add_component<ParticleSystem>();
        s->duration = duration;
        s->loop = loop;
        s->play_on_awake = play_on_awake;
        s->start_lifetime = 1;
        // Tests that need a system which calls must pass over leave the object inactive here.
        if (activate) o->set_active(true);
        return s;
    }
};

}  // namespace

struct DurationCase {
    float time_scale;
    // This is the 1 s duration divided by the time scale: at 0.5 it takes 2 real seconds.
    double stops_after;  // real seconds
};

class ParticleDurationTest : public ParticleTest, public ::testing::WithParamInterface<DurationCase> {};

TEST_P(ParticleDurationTest, NonLoopingSystemStopsByItselfAfterItsDurationInScaledTime) {
    engine().set_time_scale(GetParam().time_scale);
    ParticleSystem* s = make("Flash", nullptr, 1.0f, false);
    EXPECT_TRUE(s->is_playing());
    // The two waits end at 90% and 110% of the expected time, for example 1.8 s and 2.2 s at scale
    // 0.5, so frame rounding cannot decide the result.
    advance(GetParam().stops_after * 0.9);
    EXPECT_TRUE(s->is_playing());
    advance(GetParam().stops_after * 0.2);
    EXPECT_FALSE(s->is_playing());
    EXPECT_TRUE(s->is_stopped());
}

INSTANTIATE_TEST_SUITE_P(ParticleTimeScales, ParticleDurationTest,
                         ::testing::Values(DurationCase{1, 1.0}, DurationCase{0.5f, 2.0}));

TEST_F(ParticleTest, NothingAdvancesAtTimeScaleZero) {
    engine().set_time_scale(0);
    ParticleSystem* s = make("Flash", nullptr, 1.0f, false);
    // emit() adds its particles at once and needs no time to pass, so four exist even though the
    // clock stands still.
    s->emit(4);
    advance(3.0);
    EXPECT_TRUE(s->is_playing());
    EXPECT_EQ(s->particle_count(), 4);
    EXPECT_EQ(s->time(), 0.0f);
}

TEST_F(ParticleTest, LoopingSystemPlaysOnAndStopLetsParticlesLiveOrClears) {
    ParticleSystem* s = make("Smoke", nullptr, 1.0f, true);
    // Ten particles per second that live for 1 s settle at about ten alive. After 2.5 s of a 1 s
    // loop the cycle time is 0.5.
    s->emission_rate = 10;
    advance(2.5);
    EXPECT_TRUE(s->is_playing());
    EXPECT_NEAR(s->time(), 0.5, 0.02);
    EXPECT_NEAR(s->particle_count(), 10, 1) << "a second's worth of particles are alive";

    s->stop();
    EXPECT_FALSE(s->is_playing());
    EXPECT_GT(s->particle_count(), 0) << "stopping ends emission only";
    advance(1.1);
    EXPECT_EQ(s->particle_count(), 0) << "they die after their lifetime";

    s->play();
    s->emit(5);
    EXPECT_EQ(s->particle_count(), 5);
    s->stop(true);
    EXPECT_EQ(s->particle_count(), 0);
}

TEST_F(ParticleTest, PauseFreezesTheCycleAndTheParticles) {
    ParticleSystem* s = make("Fire", nullptr, 1.0f, false);
    advance(0.5);
    s->emit(3);
    s->pause();
    EXPECT_FALSE(s->is_playing());
    EXPECT_TRUE(s->is_paused());
    // Two seconds would outlast both the rest of the cycle and the particles' 1 s lifetime if the
    // pause did not hold them.
    advance(2.0);
    EXPECT_EQ(s->particle_count(), 3);
    EXPECT_NEAR(s->time(), 0.5, 0.02);
    s->play();  // resumes where it was
    EXPECT_TRUE(s->is_playing());
    // The cycle goes on from 0.5 to 0.9 and is still playing; the next 0.2 s takes it to 1.1, past
    // the duration.
    advance(0.4);
    EXPECT_TRUE(s->is_playing());
    advance(0.2);
    EXPECT_FALSE(s->is_playing());
}

TEST_F(ParticleTest, PlayAndStopReachActiveChildSystems) {
    ParticleSystem* root = make("Muzzle", nullptr, 5, true, false);
    ParticleSystem* spark = make("Spark", &root->game_object(), 5, true, false);
    ParticleSystem* off = make("Off", &root->game_object(), 5, true, false, false);
    root->play();
    EXPECT_TRUE(root->is_playing());
    EXPECT_TRUE(spark->is_playing());
    EXPECT_FALSE(off->is_playing()) << "a system on an inactive object is left alone";
    // The second argument decides whether children are stopped as well. The plain stop() further
    // down must reach the spark although the root has already stopped.
    root->stop(false, false);
    EXPECT_FALSE(root->is_playing());
    EXPECT_TRUE(spark->is_playing());
    root->stop();
    EXPECT_FALSE(spark->is_playing());
}

TEST_F(ParticleTest, GroupEmitsOnEveryMemberAndPlaysOrStopsAndClearsThemAll) {
    GameObject* muzzle = scene().create_object("Muzzle");
    auto* group = muzzle->add_component<ParticleGroup>();
    ParticleSystem* own = make("Own", nullptr, 5, true, false);
    // This system is moved under the muzzle after the group was added, so the group has to find
    // its members from the hierarchy as it now stands.
    own->game_object().set_parent(muzzle);
    ParticleSystem* flash = make("Flash", muzzle, 5, true, false);
    ParticleSystem* smoke = make("Smoke", muzzle, 5, true, false);
    ParticleSystem* ember = make("Ember", &smoke->game_object(), 5, true, false);
    ParticleSystem* hidden = make("Hidden", muzzle, 5, true, false, false);
    ParticleSystem* outside = make("Elsewhere", nullptr, 5, true, false);

    // The four are own, flash, smoke and ember, which is a grandchild. Hidden is inactive and
    // outside is not under the muzzle.
    EXPECT_EQ(group->systems().size(), 4u);
    group->emit(3);
    // Ember is a member and also a child of smoke. If emission were passed on to children as well,
    // it would have 6 particles instead of 3.
    for (ParticleSystem* s : {own, flash, smoke, ember})
        EXPECT_EQ(s->particle_count(), 3) << s->game_object().name();
    EXPECT_EQ(hidden->particle_count(), 0);
    EXPECT_EQ(outside->particle_count(), 0);
    group->emit(1);
    EXPECT_EQ(ember->particle_count(), 4);

    group->play();
    for (ParticleSystem* s : {own, flash, smoke, ember})
        EXPECT_TRUE(s->is_playing()) << s->game_object().name();
    EXPECT_FALSE(outside->is_playing());
    // Stopping a group clears the particles too, unlike a plain stop() on a single system, which
    // lets them live on.
    group->stop();
    for (ParticleSystem* s : {own, flash, smoke, ember}) {
        EXPECT_FALSE(s->is_playing()) << s->game_object().name();
        EXPECT_EQ(s->particle_count(), 0) << s->game_object().name();
    }
}

TEST_F(ParticleTest, BadCountsAndSettingsAreLoggedWithThePath) {
    GameObject* muzzle = scene().create_object("Muzzle");
    auto* group = muzzle->add_component<ParticleGroup>();
    ParticleSystem* s = make("Flash", muzzle, 5, true, false);
    // Negative counts add nothing, and each message carries the path of the component that was
    // called: 'Muzzle/Flash' for the system, 'Muzzle' for the group.
    s->emit(-2);
    group->emit(-1);
    EXPECT_EQ(s->particle_count(), 0);
    require_error("ParticleSystem on 'Muzzle/Flash': emit(-2)");
    require_error("ParticleGroup on 'Muzzle': emit(-1)");

    // The duration of 0 is stored while the object is inactive and is checked by the time
    // activation is done: it is reported and replaced with 5.
    ParticleSystem* bad = make("Broken", nullptr, 0, false, true);
    EXPECT_EQ(bad->duration, 5.0f);
    require_error("ParticleSystem on 'Broken': duration 0 must be greater than 0");
}
