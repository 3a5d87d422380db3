// The zombie run's shared state: values at creation, at run start, and for a restarted run.

#include "support/engine_fixture.h"

#include "zombie/zombie_first_level_scene_manager.h"

namespace fps::test {
namespace {

class ZombieRunStateTest : public EngineTest {
protected:
    ZombieFirstLevelSceneManager* make_director(bool active) {
        GameObject* o = scene().create_object("SceneManager");
        o->set_tag("SceneManager");
        o->set_active(active);
        return o->add_component<ZombieFirstLevelSceneManager>();
    }
};

TEST_F(ZombieRunStateTest, ARunStartsWhenTheDirectorIsFirstEnabledAndOnlyThen) {
    ZombieFirstLevelSceneManager* d = make_director(false);
    // Creation values: no run yet.
    EXPECT_EQ(d->WaveNumber, 0);
    EXPECT_EQ(d->MoneyAmount, 0);
    EXPECT_EQ(d->EnergyAmount, 100);
    EXPECT_TRUE(d->AmmoIsFull);
    for (float m : {d->PlayerHealthAmount, d->BulletDamageAmount, d->ShieldAmount, d->GrenadeDamageAmount})
        EXPECT_EQ(m, 1);

    d->game_object().set_active(true);
    EXPECT_EQ(d->WaveNumber, 1);
    EXPECT_EQ(d->MoneyAmount, 500);
    EXPECT_EQ(d->EnergyAmount, 100);

    // Mid-run the director's object goes off and on again: the run goes on where it was.
    d->WaveNumber = 7;
    d->MoneyAmount = 1230;
    d->EnergyAmount = 40;
    d->game_object().set_active(false);
    d->game_object().set_active(true);
    EXPECT_EQ(d->WaveNumber, 7);
    EXPECT_EQ(d->MoneyAmount, 1230);
    EXPECT_EQ(d->EnergyAmount, 40);
}

TEST_F(ZombieRunStateTest, ARestartedRunStartsAfreshInTheNewScene) {
    ZombieFirstLevelSceneManager* d = make_director(true);
    d->WaveNumber = 12;
    d->MoneyAmount = 9000;
    d->BulletDamageAmount = 1.5f;
    d->Max_EnergyAmount = 130;
    engine().set_scene(std::make_unique<Scene>("ZombieFirstLevel", 11));
    ZombieFirstLevelSceneManager* again = make_director(true);
    EXPECT_EQ(again->WaveNumber, 1);
    EXPECT_EQ(again->MoneyAmount, 500);
    EXPECT_EQ(again->BulletDamageAmount, 1);
    EXPECT_EQ(again->Max_EnergyAmount, 100);
}

}  // namespace
}  // namespace fps::test
