// The explosive barrel: burning, the explosion, its blast pulses and what they hurt and push.

#include "support/engine_fixture.h"

#include "combat/barrel_explosion.h"
#include "levels/two_four_five/fifth_level_enemy_ai.h"
#include "platform/audio/audio.h"
#include "platform/physics/physics.h"

namespace fps::test {
namespace {

// Breaks a barrel by writing BarrelHealth directly, runs engine frames, and reads the outcome from
// its public fields and from the scene around it. The constructor makes the shared effect template
// and sound first, because build() wires both into a new barrel. build() must run before a test
// touches the barrel pointer, and each call repoints it at the newest barrel. Soldiers show the
// damage of a blast and crates show its push, while physics_steps() moves time finely enough to
// watch single pulses.
class BarrelExplosionTest : public EngineTest {
protected:
    BarrelExplosionTest() {
        // The explosion effect template lives switched off, as a prefab template does.
        effect = scene().create_object("Explosion");
        effect->set_active(false);
        auto clip = std::make_shared<AudioClip>();
        clip->name = "Boom";
        clip->length = 2;
        boom = AssetRef<AudioClip>(clip);
    }

    // Pulses goes into CanDoExplosionForce, which the barrel counts down as it blasts, so a test
    // can read it back as the number of pulses still to come.
    BarrelExplosion* build(int pulses, Vec3 at = {0, 0, 0}) {
        GameObject* o = scene().create_object("Barrel");
        o->set_position(at);
        o->add_component<BoxCollider>();
        auto* sound = o->add_component<AudioSource>();
        // Sound on awake is off so that a playing source can only mean the barrel started it.
        sound->set_play_on_awake(false);
        sound->set_clip(boom);
        barrel = o->add_component<BarrelExplosion>();
        GameObject* fire = scene().create_object("Fire", o);
        // The fire starts switched off, so finding it active proves that the barrel lit it.
        fire->set_active(false);
        barrel->Fire = fire;
        barrel->Explosion1 = effect;
        barrel->ExplosionPoint = scene().create_object("ExplosionPoint", o);
        barrel->ExplosionPower = 500;
        barrel->Upforce = 1;
        barrel->CanDoExplosionForce = pulses;
        return barrel;
    }
    FifthLevelEnemyAI* enemy_at(Vec3 p, float health = 20) {
        GameObject* o = scene().create_object("Soldier");
        o->set_position(p);
        o->add_component<CapsuleCollider>();
        auto* e = o->add_component<FifthLevelEnemyAI>();
        e->EnemyHealth = health;
        return e;
    }
    Rigidbody* crate_at(Vec3 p) {
        GameObject* o = scene().create_object("Crate");
        o->set_position(p);
        o->add_component<BoxCollider>();
        auto* rb = o->add_component<Rigidbody>();
        // Without gravity a crate's velocity comes from the blast alone, which lets one out of
        // range be compared with exactly zero.
        rb->set_use_gravity(false);
        return rb;
    }
    void physics_steps(int n) {
        // A frame as long as the fixed time step runs one physics step, so n counts steps exactly.
        for (int i = 0; i < n; ++i) engine().frame(Time::fixed_delta_time());
    }
    int explosion_copies() {
        int n = 0;
        for (GameObject* o : scene().objects())
            if (o->name() == "Explosion(Clone)" && !o->is_destroying()) ++n;
        return n;
    }

    GameObject* effect = nullptr;
    AssetRef<AudioClip> boom;
    BarrelExplosion* barrel = nullptr;
};

TEST_F(BarrelExplosionTest, AnIntactBarrelDoesNothing) {
    build(3);
    physics_steps(10);
    EXPECT_FALSE(barrel->Fire->active_self());
    EXPECT_TRUE(barrel->DoforOneTime1);
    EXPECT_EQ(barrel->CanDoExplosionForce, 3);
}

// The first lost point only lights the fire; the second starts the explosion and uses up the
// single pulse.
TEST_F(BarrelExplosionTest, OneHitBurnsTheSecondExplodes) {
    build(1);
    barrel->BarrelHealth -= 1;
    physics_steps(3);
    EXPECT_TRUE(barrel->Fire->active_self());
    EXPECT_EQ(explosion_copies(), 0);
    EXPECT_FALSE(barrel->get_component<AudioSource>()->is_playing());

    barrel->BarrelHealth -= 1;
    physics_steps(1);
    EXPECT_EQ(explosion_copies(), 1);
    EXPECT_TRUE(barrel->get_component<AudioSource>()->is_playing());
    EXPECT_EQ(barrel->CanDoExplosionForce, 0);
    physics_steps(20);
    EXPECT_EQ(explosion_copies(), 1) << "the explosion happens once";
}

TEST_F(BarrelExplosionTest, TheEffectGoesAfterThreeSecondsAndTheBarrelAfterFifteen) {
    build(2, {3, 0, 4});
    // Both objects are held through Ref, which turns false once its object is gone; a raw pointer
    // would dangle and could not be tested.
    Ref<GameObject> barrel_object = &barrel->game_object();
    barrel->BarrelHealth = 0;
    physics_steps(1);
    ASSERT_EQ(explosion_copies(), 1);
    GameObject* copy = scene().find_by_path("Explosion(Clone)");
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->position(), Vec3(3, 0, 4));
    Ref<GameObject> copy_ref = copy;
    // The checks bracket each lifetime: the copy is there at about 2.9 s and gone by 3.1 s, the
    // barrel is there at about 14.9 s and gone by 15.1 s.
    advance(2.9);
    EXPECT_TRUE(copy_ref);
    advance(0.2);
    EXPECT_FALSE(copy_ref);
    advance(11.8);
    EXPECT_TRUE(barrel_object);
    advance(0.2);
    EXPECT_FALSE(barrel_object);
}

TEST_F(BarrelExplosionTest, ThreePulsesInThreeStepsHurtLevelFiveSoldiersInRangeByThreeEach) {
    build(3);
    FifthLevelEnemyAI* near = enemy_at({4, 0, 0});
    FifthLevelEnemyAI* edge = enemy_at({0, 0, 9.4f});  // its capsule reaches into the 10 m sphere
    FifthLevelEnemyAI* far = enemy_at({25, 0, 0});
    barrel->BarrelHealth = -1;
    physics_steps(1);
    EXPECT_EQ(barrel->CanDoExplosionForce, 2);
    EXPECT_FLOAT_EQ(near->EnemyHealth, 20) << "a pulse lands 0.01 s after it starts";
    physics_steps(1);
    EXPECT_EQ(barrel->CanDoExplosionForce, 1);
    physics_steps(1);
    EXPECT_EQ(barrel->CanDoExplosionForce, 0);
    // Pulses land after the step that starts them, so the last one needs these extra steps. Three
    // pulses of 3 points then leave 20 - 9 = 11.
    physics_steps(2);
    EXPECT_FLOAT_EQ(near->EnemyHealth, 11);
    EXPECT_FLOAT_EQ(edge->EnemyHealth, 11);
    EXPECT_FLOAT_EQ(far->EnemyHealth, 20);
    physics_steps(20);
    EXPECT_FLOAT_EQ(near->EnemyHealth, 11) << "no pulses once they are used up";
}

TEST_F(BarrelExplosionTest, EveryPulsePushesTheRigidBodiesInRangeAway) {
    // One barrel with a single pulse, one with three: the pushes add up. A small force keeps the
    // crate where it was between pulses.
    build(1);
    barrel->ExplosionPower = 1;
    Rigidbody* once = crate_at({5, 0, 0});
    barrel->BarrelHealth = 0;
    physics_steps(5);
    // The speed from one pulse is the unit that the three-pulse barrel is measured against below.
    const Vec3 v1 = once->velocity();
    EXPECT_GT(v1.x, 0.0f) << "pushed away from the explosion point";

    // The first barrel and crate stand where the next ones will be built, so they are removed, and
    // a step is run, before the second measurement.
    destroy(&barrel->game_object());
    destroy(&once->game_object());
    step();
    build(3);
    barrel->ExplosionPower = 1;
    Rigidbody* thrice = crate_at({5, 0, 0});
    Rigidbody* outside = crate_at({0, 0, -30});
    barrel->BarrelHealth = 0;
    physics_steps(5);
    // Three pushes should give three times the single speed, within 5% of one push, as the crate
    // drifts slightly between pulses.
    EXPECT_NEAR(thrice->velocity().x, 3 * v1.x, 0.05f * v1.x);
    EXPECT_EQ(outside->velocity(), Vec3(0, 0, 0));
}

// The explosion depends on pulses being left as well as on health: with none, zero health lights
// the fire but makes no effect copy, and DoforOneTime2 stays true.
TEST_F(BarrelExplosionTest, WithoutPulsesABrokenBarrelOnlyBurns) {
    build(0);
    barrel->BarrelHealth = 0;
    physics_steps(5);
    EXPECT_TRUE(barrel->Fire->active_self());
    EXPECT_EQ(explosion_copies(), 0);
    EXPECT_TRUE(barrel->DoforOneTime2);
}

TEST_F(BarrelExplosionTest, RaisingTheHealthBackDoesNotPutTheFireOut) {
    build(1);
    barrel->BarrelHealth = 1;
    physics_steps(1);
    barrel->BarrelHealth = 2;
    physics_steps(5);
    EXPECT_TRUE(barrel->Fire->active_self());
}

TEST_F(BarrelExplosionTest, AMissingEffectOrSoundIsReportedAndTheBlastGoesOn) {
    build(1);
    barrel->Explosion1 = nullptr;
    destroy(barrel->get_component<AudioSource>());
    // The step lets the removal of the sound source take effect before the barrel breaks.
    step();
    FifthLevelEnemyAI* near = enemy_at({2, 0, 0});
    barrel->BarrelHealth = 0;
    physics_steps(1);
    advance(0.05);
    // One pulse takes 3 points, 20 - 3 = 17, so the damage does not depend on the effect or the
    // sound being there.
    EXPECT_FLOAT_EQ(near->EnemyHealth, 17);
    EXPECT_TRUE(log().contains(LogLevel::Warning, "Explosion1 is not set"));
    EXPECT_TRUE(log().contains(LogLevel::Warning, "no AudioSource on its object"));
}

}  // namespace
}  // namespace fps::test
