// The zombie wave director: the wave table, spawners and places, the wave end, the level-up
// page, the HUD texts, the wave music, the end of the run, and a whole run's bookkeeping with
// every enemy killed by the test.

#include "support/engine_fixture.h"

#include "combat/fps_character_controller.h"
#include "platform/animation/animator.h"
#include "platform/audio/audio.h"
#include "platform/core/layers.h"
#include "platform/data/content_validation.h"
#include "platform/data/project_settings.h"
#include "platform/data/scene_file.h"
#include "platform/navigation/navigation.h"
#include "platform/services/prefs.h"
#include "platform/ui/ui.h"
#include "progress/end_lose_menu.h"
#include "progress/saved_keys.h"
#include "zombie/grenade_explosion.h"
#include "zombie/raisable_bullet_damage.h"
#include "zombie/zombie_controller.h"
#include "zombie/zombie_drone_controller.h"
#include "zombie/zombie_first_level_scene_manager.h"
#include "zombie/zombie_grenade_launcher_bullet.h"
#include "zombie/zombie_waves.h"

#include <fmt/format.h>

#include <cmath>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace fps {

// A stand-in for the zombie mode's own weapons, whose damage the level-up raises: it records
// each raise it is asked for (the weapons' own arithmetic is tested with the weapons).
class TestRaisableWeapon : public Component, public RaisableBulletDamage {
public:
    // Arguments in call order. The length matters as much as the values: one pick must leave one
    // entry.
    std::vector<float> raises;
    void raise_damage(float percent) override { raises.push_back(percent); }
    static void reflect(TypeBuilder<TestRaisableWeapon>&) {}
};
FPS_REGISTER_COMPONENT(TestRaisableWeapon)

namespace test {
namespace {

// The order must follow EnemyKind, because the tests use one index for this table and for
// wave_budgets. The first six entries are the simple zombies. The names also serve as template
// object names, as the stem of "(Clone)" names and as the director's field names in the content
// check's messages.
const char* const kKindNames[kEnemyKindCount] = {
    "SimpleZombie1", "SimpleZombie2", "SimpleZombie3", "SimpleZombie4", "SimpleZombie5", "SimpleZombie6",
    "PoliceZombie",  "SoldierZombie", "ButcherZombie", "FlamerZombie",  "DroneEnemy"};

// Runs the director on a scene read from a fixture file. Tests call load_run first, then either
// let time pass or jump by writing WaveNumber and killedUnitsNumber, and read the outcome from the
// director's fields and from HUD objects found by path.
class ZombieWaveDirectorTest : public EngineTest {
protected:
    // Fills the scene and looks up director and vitals again, so it can be called once more after
    // the scene has been replaced. It returns void because the ASSERT macros need that.
    void load_run() {
        apply_project_settings();
        const std::string file = std::string(FPS_TEST_FIXTURES) + "/zombie/zombie_run.json";
        std::ifstream in(file);
        std::stringstream text;
        text << in.rdbuf();
        std::vector<std::string> problems;
        ASSERT_TRUE(load_scene_text(scene(), text.str(), "zombie/zombie_run.json", problems));
        for (const std::string& p : problems) ADD_FAILURE() << p;
        // The navigation data is built after loading, when the scene's objects exist, and before
        // the first frame, in which enemies or the director could ask for it.
        scene().system<Navigation>().build();
        director = find_object_of_type<ZombieFirstLevelSceneManager>();
        vitals = find_object_of_type<EndLoseMenu>();
        ASSERT_NE(director, nullptr);
        ASSERT_NE(vitals, nullptr);
        // One frame runs so that the HUD is already painted when a test starts; the first director
        // test reads "$500" right after this call.
        step();
    }
    GameObject* object(const std::string& path) const { return scene_of().find_by_path(path); }
    // Asks the engine for its current scene at each call, so the path lookups follow a scene that
    // a test has swapped in.
    Scene& scene_of() const { return Engine::current().scene(); }
    std::string text_of(const std::string& path) const { return object(path)->get_component<Text>()->text; }
    // Ends the running wave as its last kill would.
    void finish_wave() {
        // Jumps the counter to the target of the wave now set, 12 for wave 1, without any enemy
        // having to spawn. A test that writes WaveNumber must do so before calling this.
        director->killedUnitsNumber = wave_kill_target(director->WaveNumber);
        step();
    }
    // Copies of the kind's template in the scene.
    int copies_of(const char* kind) const {
        // An object marked for destruction can still be in the scene's list, so such copies are
        // left out of the count.
        int n = 0;
        for (GameObject* o : scene_of().objects())
            if (o->name() == std::string(kind) + "(Clone)" && !o->is_destroying()) ++n;
        return n;
    }
    // Swaps every template for a bare object, so copies stay where they were put.
    void use_bare_templates() {
        // Needs load_run first, since it overwrites fields of the loaded director. The new objects
        // are fetched by full path because the scene file's own templates, under
        // SceneManager/Templates, carry the same names.
        GameObject* holder = scene().create_object("BareTemplates");
        holder->set_active(false);
        for (const char* kind : kKindNames) {
            GameObject* t = scene().create_object(kind);
            t->set_parent(holder);
            t->set_active(false);
        }
        director->SimpleZombie1 = object("BareTemplates/SimpleZombie1");
        director->SimpleZombie2 = object("BareTemplates/SimpleZombie2");
        director->SimpleZombie3 = object("BareTemplates/SimpleZombie3");
        director->SimpleZombie4 = object("BareTemplates/SimpleZombie4");
        director->SimpleZombie5 = object("BareTemplates/SimpleZombie5");
        director->SimpleZombie6 = object("BareTemplates/SimpleZombie6");
        director->PoliceZombie = object("BareTemplates/PoliceZombie");
        director->SoldierZombie = object("BareTemplates/SoldierZombie");
        director->ButcherZombie = object("BareTemplates/ButcherZombie");
        director->FlamerZombie = object("BareTemplates/FlamerZombie");
        director->DroneEnemy = object("BareTemplates/DroneEnemy");
    }

    // Both are null until load_run has run, and they belong to the scene that it filled. After
    // set_scene they must not be used until load_run has been called again.
    ZombieFirstLevelSceneManager* director = nullptr;
    EndLoseMenu* vitals = nullptr;
};

TEST(ZombieWaveTable, EveryWaveSendsAsManyEnemiesAsItsKillTarget) {
    const int targets[kWaveCount] = {12, 18, 20, 20, 12, 20, 20, 16, 18, 12,
                                     19, 26, 26, 28, 25, 27, 28, 30, 28, 28};
    for (int w = 1; w <= kWaveCount; ++w) EXPECT_EQ(wave_kill_target(w), targets[w - 1]) << "wave " << w;
    // Wave numbers just outside 1 to 20 give a target of 0 instead of an index outside the table.
    EXPECT_EQ(wave_kill_target(0), 0);
    EXPECT_EQ(wave_kill_target(21), 0);

    // True if the wave's budget is positive for the given kind and zero for the others. The
    // inequality compares two truth values, so it catches both a missing budget for the kind and a
    // budget for another one.
    const auto only = [](int wave, EnemyKind kind) {
        const WaveBudgets& b = wave_budgets(wave);
        for (int k = 0; k < kEnemyKindCount; ++k)
            if ((k == static_cast<int>(kind)) != (b[static_cast<size_t>(k)] > 0)) return false;
        return true;
    };
    EXPECT_TRUE(only(5, EnemyKind::ButcherZombie));
    EXPECT_TRUE(only(10, EnemyKind::DroneEnemy));
    int waves_with_simple_zombie_1 = 0;
    // The comparison yields 0 or 1, so the sum counts waves and not enemies.
    for (int w = 1; w <= kWaveCount; ++w) waves_with_simple_zombie_1 += wave_budgets(w)[0] > 0;
    EXPECT_EQ(waves_with_simple_zombie_1, 13);
}

TEST(ZombieDirectorContent, TheContentCheckNamesWhatAHalfBuiltDirectorLacks) {
    LogCapture quiet;
    std::vector<std::string> problems;
    EXPECT_FALSE(validate_all_content(problems, std::string(FPS_TEST_FIXTURES) + "/zombie/content"));
    Layers::reset();
    const std::string at = "scenes/half_built_run.json: SceneManager: ZombieFirstLevelSceneManager.";
    std::vector<std::string> expected;
    // Starts at 1 because no message is expected for kind 0, SimpleZombie1. That gives ten
    // template messages, followed by the three about places and pages, in exactly this order.
    for (int k = 1; k < kEnemyKindCount; ++k)
        expected.push_back(at + kKindNames[k] + ": the kind's template is not set");
    expected.push_back(at + "ZombieInstantiatePlaces: needs at least seven places");
    expected.push_back(at + "DroneInstantiatePlaces: needs at least seven places");
    expected.push_back(at + "WaveLevelUpPages: needs an entry for each of the twenty waves");
    EXPECT_EQ(problems, expected);
}

TEST_F(ZombieWaveDirectorTest, RunStartSetsTheBlastTemplatesBaseDamageAndStartsWaveOneAfterFiveSeconds) {
    load_run();
    EXPECT_EQ(director->WaveNumber, 1);
    EXPECT_EQ(director->MoneyAmount, 500);
    EXPECT_EQ(text_of("SceneManager/HUD/MoneyText"), "$500");
    // The shop's money text follows only while the shop page is open.
    GameObject* shop = scene().create_object("ShopPage");
    Text* shop_money = scene().create_object("ShopMoneyText")->add_component<Text>();
    shop_money->text = "untouched";
    shop->set_active(false);
    director->ShopPage = shop;
    director->ShopMoneyText = shop_money;
    // One frame with the page closed must leave the text alone. Only then is the page opened, so
    // the change seen afterwards comes from the page being active.
    step();
    EXPECT_EQ(shop_money->text, "untouched");
    shop->set_active(true);
    director->MoneyAmount = 1234;
    step();
    EXPECT_EQ(shop_money->text, "$1234");
    EXPECT_EQ(text_of("SceneManager/HUD/MoneyText"), "$1234");
    auto* grenade = object("SceneManager/Templates/HandGrenade")->get_component<GrenadeExplosion>();
    auto* shell =
        object("SceneManager/Templates/LauncherShell")->get_component<ZombieGrenadeLauncherBullet>();
    EXPECT_EQ(grenade->GrenadeDamage, 15);
    EXPECT_EQ(shell->GrenadeLauncherDamage, 8);
    EXPECT_EQ(shell->GrenadeLauncherDroneDamage, 20);

    // A few frames have already run, in load_run and in the steps above, so 4.9 s stops just short
    // of the five-second start and the next 0.2 s crosses it.
    advance(4.9);
    EXPECT_EQ(director->SimpleZombie1NumberCanInstantiate, 0);
    EXPECT_FALSE(object("SceneManager/HUD/WaveStartingText")->active_self());
    advance(0.2);
    // Six of each of two kinds add up to the kill target of wave 1, which is 12.
    EXPECT_EQ(director->SimpleZombie1NumberCanInstantiate, 6);
    EXPECT_EQ(director->SimpleZombie2NumberCanInstantiate, 6);
    EXPECT_EQ(director->SimpleZombie3NumberCanInstantiate, 0);
    EXPECT_EQ(text_of("SceneManager/HUD/WaveNumberText"), "Wave:1");
    EXPECT_TRUE(object("SceneManager/HUD/WaveStartingText")->active_self());
    EXPECT_EQ(text_of("SceneManager/HUD/WaveStartingText"), "Starting Wave 1");
    EXPECT_TRUE(director->Wave1AS->is_playing());
    advance(6.1);
    EXPECT_FALSE(object("SceneManager/HUD/WaveStartingText")->active_self());
}

TEST_F(ZombieWaveDirectorTest, AWaveEndsOnceItsCounterReachesTheTargetEvenPastIt) {
    struct Case {
        int counter;
        bool ends;
    };
    // Two deaths in one frame, or a blast, may carry the counter past the target.
    const Case cases[] = {{11, false}, {12, true}, {13, true}, {14, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.counter);
        // Each case needs its own scene, because a case that ends the wave leaves the director in
        // wave 2. load_run then points director and vitals at the new objects.
        engine().set_scene(std::make_unique<Scene>("ZombieFirstLevel", 11));
        load_run();
        director->killedUnitsNumber = c.counter;
        step();
        EXPECT_EQ(director->WaveNumber, c.ends ? 2 : 1);
        // The counter goes back to 0 and not to the surplus: with 14 kills against a target of 12,
        // the two extra ones do not count towards wave 2.
        EXPECT_EQ(director->killedUnitsNumber, c.ends ? 0 : c.counter);
        EXPECT_EQ(director->CanCalculateTimeRemain, c.ends);
        EXPECT_EQ(log().contains(LogLevel::Info, "Wave1Finished"), c.ends);
    }
}

TEST_F(ZombieWaveDirectorTest, BetweenWavesTheCountdownRunsFreezesOnTheLevelUpPageAndTheNextWaveComes) {
    load_run();
    // Passes the five-second start, so wave 1 is really under way before it is ended.
    advance(5.1);
    finish_wave();
    step();  // the countdown is painted before the wave-end test: from the next frame on
    EXPECT_EQ(text_of("SceneManager/HUD/TimeTillNextWaveText"), "Wave 2 Starts in:15");
    EXPECT_TRUE(object("SceneManager/HUD/TimeTillNextWaveText")->active_self());
    EXPECT_TRUE(object("SceneManager/HUD/WavePassedText")->active_self());
    EXPECT_EQ(text_of("SceneManager/HUD/WavePassedText"), "Wave 1 Passed");
    // The starting 500 plus 10 for wave 1.
    EXPECT_EQ(director->MoneyAmount, 510);
    EXPECT_TRUE(director->Wave1ASCanStop);

    advance(3);
    EXPECT_EQ(text_of("SceneManager/HUD/TimeTillNextWaveText"), "Wave 2 Starts in:12");
    // The page opens with 7 on the countdown, so about eight of the fifteen seconds pass before it
    // and the rest run after the pick.
    ASSERT_TRUE(run_until([&] { return object("SceneManager/LevelUpPage")->active_self(); }, 6));
    EXPECT_EQ(Time::time_scale(), 0);
    EXPECT_FALSE(object("MainUI")->active_self());
    // After wave 1 the page shows the entry of wave 2, and only that one.
    for (int i = 1; i <= kWaveCount; ++i)
        EXPECT_EQ(object(fmt::format("SceneManager/LevelUpPage/Wave{}", i))->active_self(), i == 2) << i;
    const std::string frozen = text_of("SceneManager/HUD/TimeTillNextWaveText");
    EXPECT_EQ(frozen, "Wave 2 Starts in:7");
    advance(30);  // the page holds game time: no wave comes closer, nothing spawns
    EXPECT_EQ(text_of("SceneManager/HUD/TimeTillNextWaveText"), frozen);
    EXPECT_EQ(director->SimpleZombie3NumberCanInstantiate, 0);

    auto* pick = object("SceneManager/LevelUpPage/Wave2")->get_component_in_children<Button>();
    ASSERT_NE(pick, nullptr);
    ASSERT_TRUE(tap(*pick));
    EXPECT_EQ(Time::time_scale(), 1);
    EXPECT_FALSE(object("SceneManager/LevelUpPage")->active_self());
    EXPECT_FALSE(object("SceneManager/LevelUpPage/Wave2")->active_self());
    EXPECT_TRUE(object("MainUI")->active_self());
    // The countdown goes on from where it froze. It stood at 7, so 6.8 s is still too early and a
    // further 0.4 s brings wave 2 with its six SimpleZombie3.
    advance(6.8);
    EXPECT_EQ(director->SimpleZombie3NumberCanInstantiate, 0);
    advance(0.4);
    EXPECT_EQ(director->SimpleZombie3NumberCanInstantiate, 6);
    EXPECT_FALSE(director->CanCalculateTimeRemain);
    EXPECT_FALSE(object("SceneManager/HUD/TimeTillNextWaveText")->active_self());
    EXPECT_EQ(text_of("SceneManager/HUD/WaveNumberText"), "Wave:2");
    EXPECT_EQ(text_of("SceneManager/HUD/WaveStartingText"), "Starting Wave 2");
}

TEST_F(ZombieWaveDirectorTest, WaveEndMoneyIsTenTimesTheSquareOfTheFinishedWave) {
    load_run();
    struct Case {
        int wave;
        float paid;
    };
    // Wave 19 pays 10 * 19 * 19 = 3610. Wave 20 is not in the list because it pays nothing, as the
    // next test shows.
    const Case cases[] = {{1, 10}, {2, 40}, {3, 90}, {5, 250}, {10, 1000}, {15, 2250}, {19, 3610}};
    for (const Case& c : cases) {
        director->WaveNumber = c.wave;
        // The money adds up from case to case, so the payment is measured as a difference.
        const float before = director->MoneyAmount;
        finish_wave();
        EXPECT_EQ(director->MoneyAmount - before, c.paid) << "wave " << c.wave;
        EXPECT_EQ(director->WaveNumber, c.wave + 1);
    }
}

TEST_F(ZombieWaveDirectorTest, AfterWaveTwentyNothingIsPaidNoPageOpensAndTheScorePageComesFourSecondsLater) {
    load_run();
    director->WaveNumber = 20;
    const float money = director->MoneyAmount;
    finish_wave();
    // The number stays at 20 instead of moving to 21, which has no entry in the wave table.
    // LastWaveHasFinished marks the end instead.
    EXPECT_EQ(director->WaveNumber, 20);
    EXPECT_TRUE(director->LastWaveHasFinished);
    EXPECT_TRUE(director->Wave20ASCanStop);
    EXPECT_EQ(director->MoneyAmount, money);
    EXPECT_EQ(text_of("SceneManager/HUD/WavePassedText"), "Wave 20 Passed");
    EXPECT_FALSE(director->CanCalculateTimeRemain);

    advance(3.9);
    EXPECT_FALSE(object("Vitals/EndCanvas")->active_self());
    advance(0.2);
    EXPECT_EQ(Time::time_scale(), 0);
    EXPECT_TRUE(object("Vitals/EndCanvas")->active_self());
    EXPECT_TRUE(object("Vitals/EndCanvas/EndWinButtons")->active_self());
    // The run was won, so the page that offers to resume must stay closed while the end canvas
    // shows its win buttons.
    EXPECT_FALSE(object("Vitals/ResumeChancePage")->active_self());
    EXPECT_FALSE(object("MainUI")->active_self());
    EXPECT_EQ(vitals->GainedCoins, 1600);
    EXPECT_EQ(Prefs::get_int(saved_key::ZombieFirstLevelWaveNumberRecord), 20);
    // Time stands still on the score page, and even after ten more seconds of frames no level-up
    // page may come up over it.
    advance(10);
    EXPECT_FALSE(object("SceneManager/LevelUpPage")->active_self());
}

TEST_F(ZombieWaveDirectorTest, ZombiesStandOnTheirPlaceOrWithinItsScatterAndDronesWithinTheirs) {
    load_run();
    use_bare_templates();
    // Drone places far apart, so each copy can be told to its place.
    for (size_t i = 0; i < director->DroneInstantiatePlaces.size(); ++i)
        director->DroneInstantiatePlaces[i]->set_position(Vec3(1000.0f * static_cast<float>(i), 50, 0));
    // The drone places now reach out to thousands of units, and an enemy outside the playable area
    // is removed. The area is widened so that the copies last until they are measured.
    director->PlayableAreaHalfExtents = Vec3(1e5f, 1e5f, 1e5f);

    std::set<int> places_seen;
    // Places are not picked in a fixed order, so many rounds are run and the test asks for at
    // least five different zombie places. Each round gives both kinds a budget of one, sets the
    // flag that lets the kind spawn, and leaves a little over a second for the copy to appear.
    for (int round = 0; round < 40; ++round) {
        director->SimpleZombie1NumberCanInstantiate = 1;
        director->DroneEnemyNumberCanInstantiate = 1;
        director->SimpleZombie1CanInstantiate = true;
        director->DroneEnemyCanInstantiate = true;
        director->start_routine(director->KindInstantiate<EnemyKind::SimpleZombie1>());
        director->start_routine(director->KindInstantiate<EnemyKind::DroneEnemy>());
        advance(1.05);
    }
    for (GameObject* o : scene().objects()) {
        const bool zombie = o->name() == "SimpleZombie1(Clone)";
        const bool drone = o->name() == "DroneEnemy(Clone)";
        if (!zombie && !drone) continue;
        const auto& places = zombie ? director->ZombieInstantiatePlaces : director->DroneInstantiatePlaces;
        int nearest = 0;
        for (int i = 1; i < kSpawnPlaceCount; ++i)
            if (distance(o->position(), places[static_cast<size_t>(i)]->position()) <
                distance(o->position(), places[static_cast<size_t>(nearest)]->position()))
                nearest = i;
        const Vec3 offset = o->position() - places[static_cast<size_t>(nearest)]->position();
        const PlaceScatter& s = zombie ? zombie_place_scatter(nearest) : drone_place_scatter(nearest);
        SCOPED_TRACE(testing::Message() << o->name() << " at place " << nearest);
        if (zombie) places_seen.insert(nearest);
        for (auto [v, r] : {std::pair{offset.x, s.x}, std::pair{offset.y, s.y}, std::pair{offset.z, s.z}}) {
            // Scatter is drawn in whole units, so an offset must equal its own rounded value
            // besides lying within the range.
            EXPECT_EQ(v, std::round(v));
            EXPECT_GE(v, r.min);
            EXPECT_LE(v, r.max);
        }
        // Zombie places with index 4 and above have no scatter, so a copy must stand exactly on
        // them.
        if (zombie && nearest >= 4) {
            EXPECT_EQ(offset, Vec3(0, 0, 0));
        }
    }
    EXPECT_GE(places_seen.size(), 5u);
    // A lower bound, because the rounds take about 42 s and the run's own wave 1, which also sends
    // SimpleZombie1, starts during them.
    EXPECT_GE(copies_of("SimpleZombie1"), 40);
}

TEST_F(ZombieWaveDirectorTest, DronesOfWaveTenComeOneEveryEightSecondsAndNothingSpawnsWhileTimeStands) {
    load_run();
    use_bare_templates();
    director->PlayableAreaHalfExtents = Vec3(1e5f, 1e5f, 1e5f);
    director->WaveNumber = 10;
    const float start = Time::time();
    // The wave's start is called directly instead of waiting for a countdown. WaveNumber is set
    // first so that the director's state agrees with the wave started.
    director->WaveStart<10>();
    float twelfth = -1;
    // The start is measured in game time, which does not move at scale 0. The twenty seconds spent
    // here therefore neither bring a drone nor count in the result.
    Time::set_time_scale(0);
    advance(20);
    EXPECT_EQ(copies_of("DroneEnemy"), 0);
    Time::set_time_scale(1);
    // The limit of 120 s of game time ends the loop if the twelfth drone never comes; twelfth then
    // stays at -1 and the range check below fails.
    while (twelfth < 0 && Time::time() - start < 120) {
        step();
        if (copies_of("DroneEnemy") == 12) twelfth = Time::time() - start;
    }
    // The first drone comes after about 1 s and eleven more follow at 8 s intervals: 1 + 11 * 8 =
    // 89.
    EXPECT_GE(twelfth, 89.0f);
    EXPECT_LT(twelfth, 89.5f);
    EXPECT_EQ(director->DroneEnemyNumberCanInstantiate, 0);
    EXPECT_EQ(copies_of("ButcherZombie"), 0);
}

TEST_F(ZombieWaveDirectorTest, AnEnemyThatLeavesThePlayableAreaIsRemovedAndCountedSoTheWaveCanEnd) {
    load_run();
    director->WaveNumber = 10;
    director->WaveStart<10>();
    advance(1.1);
    ASSERT_EQ(director->spawned_enemies().size(), 1u);
    GameObject* lost = director->spawned_enemies()[0].get();
    lost->set_position(Vec3(0, -500, 0));  // fell out of the world
    // Wave 10 needs twelve kills, so the lost drone has to count as the twelfth for the wave to
    // end.
    director->killedUnitsNumber = 11;
    const float money = director->MoneyAmount;
    advance(1.1);
    EXPECT_EQ(director->WaveNumber, 11);
    // The lost drone moves the wave's counter but not the player's tally of destroyed drones, and
    // it brings no money: the 1000 is 10 * 10 * 10 for finishing wave 10.
    EXPECT_EQ(director->DestroyedDronesNumber, 0);
    EXPECT_EQ(director->MoneyAmount - money, 1000);  // the wave-end money only
    EXPECT_EQ(copies_of("DroneEnemy"), 0);
    EXPECT_TRUE(log().contains(LogLevel::Info, "left the playable area"));
}

TEST_F(ZombieWaveDirectorTest, TheLevelUpRewritesEveryTemplateForTheNewWave) {
    load_run();
    auto zombie = [&](const char* kind) {
        return object(std::string("SceneManager/Templates/") + kind)->get_component<ZombieController>();
    };
    auto* drone = object("SceneManager/Templates/DroneEnemy")->get_component<ZombieDroneController>();
    zombie("SimpleZombie4")->ZombieHealth = 999;  // the rewrite replaces, whatever the scene said

    // The level-up works from WaveNumber, so the number must be set before the call. A simple
    // zombie's health is the wave plus 4, giving 6 here and 24 in wave 20.
    director->WaveNumber = 2;
    director->ZombiesLevelUp();
    for (int k = 0; k < 6; ++k) {
        ZombieController* z = zombie(kKindNames[k]);
        SCOPED_TRACE(kKindNames[k]);
        EXPECT_EQ(z->ZombieHealth, 6);
        EXPECT_FLOAT_EQ(z->MinShieldDamage, 6.6f);
        EXPECT_EQ(z->MaxShieldDamage, 12);
        EXPECT_EQ(z->ZombieRunChance, 52);
    }
    EXPECT_FLOAT_EQ(zombie("PoliceZombie")->PoliceZombieShootDistance, 26.6f);
    EXPECT_FLOAT_EQ(zombie("SoldierZombie")->PoliceZombieShootDistance, 27.4f);

    // Jumps from wave 2 to wave 20 with a single call. The values must still be those of wave 20,
    // which shows that they are computed from the wave number and not built up step by step from
    // the template's last state.
    director->WaveNumber = 20;
    director->ZombiesLevelUp();
    ZombieController* simple = zombie("SimpleZombie1");
    EXPECT_EQ(simple->ZombieHealth, 24);
    EXPECT_FLOAT_EQ(simple->MinBloodScreenHitAmount, 0.3f);
    EXPECT_FLOAT_EQ(simple->MaxBloodScreenHitAmount, 0.39f);
    EXPECT_EQ(simple->ZombieRunChance, 70);
    EXPECT_EQ(zombie("ButcherZombie")->ZombieHealth, 35);
    EXPECT_FLOAT_EQ(zombie("FlamerZombie")->MaxShieldDamage, 17);
    EXPECT_EQ(drone->DroneHealth, 28);
    EXPECT_FLOAT_EQ(drone->MinBloodScreenHitAmount, 0.01f);
    EXPECT_FLOAT_EQ(drone->MaxShieldDamage, 4.02f);
}

TEST_F(ZombieWaveDirectorTest, EachPickRaisesItsTargetsAndTheBarsShowWhatWasRaised) {
    load_run();
    std::vector<FPSCharacterController*> guns;
    std::vector<TestRaisableWeapon*> own;
    // Creates a gun with damage 10, remembers it and puts it into the director's field. The field
    // is taken by reference, since a copy would leave the director without the weapon.
    auto gun = [&](Ref<GameObject>& field, const char* name) {
        GameObject* o = scene().create_object(name);
        auto* g = o->add_component<FPSCharacterController>();
        g->BulletDamage = 10;
        guns.push_back(g);
        field = o;
    };
    // The same for the three weapons that are raised through RaisableBulletDamage, where the
    // recorder takes the place of the real controller.
    auto weapon = [&](Ref<GameObject>& field, const char* name) {
        GameObject* o = scene().create_object(name);
        own.push_back(o->add_component<TestRaisableWeapon>());
        field = o;
    };
    gun(director->Rifle1Controller, "Rifle1");
    gun(director->Rifle3Controller, "Rifle3");
    gun(director->SniperRifleController, "Sniper");
    gun(director->Pistol1Controller, "Pistol1");
    gun(director->Pistol2Controller, "Pistol2");
    gun(director->SMGController, "SMG");
    weapon(director->ShotGunController, "Shotgun");
    weapon(director->CrossbowController, "Crossbow");
    weapon(director->MachineGunController, "MachineGun");

    auto bar = [&](const char* name) {
        return object(std::string("SceneManager/LevelUpPage/Bars/") + name)
            ->get_component<Image>()
            ->fill_amount();
    };
    director->LevelUpPageOpen();
    // All multipliers are still 1, and a bar shows the raise above 1, so the bars start empty.
    for (const char* b : {"HealthAmountBar", "BulletDamageAmountBar", "ShieldAmountBar", "EnergyAmountBar",
                          "GrenadeDamageAmountBar"})
        EXPECT_EQ(bar(b), 0) << b;

    director->BulletDamageAmountIncrease();
    EXPECT_FLOAT_EQ(director->BulletDamageAmount, 1.04f);
    for (auto* g : guns) EXPECT_FLOAT_EQ(g->BulletDamage, 10.4f);
    // Expects exactly one entry, so a weapon that was raised twice by one pick would fail.
    for (auto* w : own) EXPECT_EQ(w->raises, std::vector<float>{ZombieFirstLevelSceneManager::kPickFactor});
    EXPECT_EQ(Time::time_scale(), 1);

    vitals->Player_Shield = 50;
    vitals->ShieldBarImage = scene().create_object("ShieldBar")->add_component<Image>();
    director->ShieldAmountIncreaseSpecial();
    // A special pick raises by 12 percent where an ordinary one raises by 4, so the cap goes from
    // 100 to 112. The shield keeps its 50 and now fills a smaller part of the bar.
    EXPECT_FLOAT_EQ(vitals->Max_Player_Shield, 112);
    EXPECT_EQ(vitals->Player_Shield, 50);
    EXPECT_FLOAT_EQ(vitals->ShieldBarImage->fill_amount(), 50 / 112.0f) << "the bar shows the new capacity";
    EXPECT_FLOAT_EQ(director->ShieldAmount, 1.12f);

    director->EnergyAmount = 30;
    director->EnergyAmountIncrease();
    EXPECT_FLOAT_EQ(director->Max_EnergyAmount, 104);
    // Only the cap grows with an energy pick; the energy left, 30, is not topped up.
    EXPECT_EQ(director->EnergyAmount, 30);

    director->GrenadeDamageAmountIncrease();
    auto* grenade = object("SceneManager/Templates/HandGrenade")->get_component<GrenadeExplosion>();
    auto* shell =
        object("SceneManager/Templates/LauncherShell")->get_component<ZombieGrenadeLauncherBullet>();
    // The factor 1.04 is applied to the base values set at run start: 15 gives 15.6, 8 gives 8.32
    // and 20 gives 20.8.
    EXPECT_FLOAT_EQ(grenade->GrenadeDamage, 15.6f);
    EXPECT_FLOAT_EQ(shell->GrenadeLauncherDamage, 8.32f);
    EXPECT_FLOAT_EQ(shell->GrenadeLauncherDroneDamage, 20.8f);
    EXPECT_FLOAT_EQ(director->GrenadeDamageAmount, 1.04f);

    director->HeartAmountIncreaseSpecial();
    EXPECT_FLOAT_EQ(director->PlayerHealthAmount, 1.12f);

    director->WaveNumber = 3;
    director->LevelUpPageOpen();
    // A bar fills by one and a half times the raise above 1: 1.04 gives 0.04 * 1.5 = 0.06 and 1.12
    // gives 0.18. The subtraction loses some single-precision digits, hence the tolerance.
    EXPECT_NEAR(bar("BulletDamageAmountBar"), 0.06f, 1e-5f);
    EXPECT_NEAR(bar("ShieldAmountBar"), 0.18f, 1e-5f);
    EXPECT_NEAR(bar("EnergyAmountBar"), 0.06f, 1e-5f);
    EXPECT_NEAR(bar("GrenadeDamageAmountBar"), 0.06f, 1e-5f);
    EXPECT_NEAR(bar("HealthAmountBar"), 0.18f, 1e-5f);
    EXPECT_TRUE(object("SceneManager/LevelUpPage/Wave3")->active_self());
    director->LevelUpPageClose();
}

TEST_F(ZombieWaveDirectorTest, TheOfferCountdownShowsMinutesAndSecondsInRealTimeAndUnlocksTheNextOffer) {
    load_run();
    GameObject* offers[3];
    for (int i = 0; i < 3; ++i) {
        offers[i] = scene().create_object(fmt::format("Offer{}", i + 2));
        offers[i]->add_component<Button>()->interactable = false;
        offers[i]->add_component<Animator>()->set_enabled(false);
    }
    // An inactive button stands for a claimed offer. The countdown must pass over it and unlock
    // offer 3, the first one still shown, while offer 4 stays locked.
    offers[0]->set_active(false);  // offer 2 was claimed and hidden
    director->ZombieShopSpecialOfferButton2 = offers[0];
    director->ZombieShopSpecialOfferButton3 = offers[1];
    director->ZombieShopSpecialOfferButton4 = offers[2];
    GameObject* text = object("SceneManager/HUD/OfferCountdownText");

    director->start_offer_countdown(300);
    EXPECT_TRUE(text->active_self());
    step();
    // The first frame still paints the full 300 seconds. By the second frame a little time is
    // gone, and the seconds are rounded down, so the text drops to 04:59 at once.
    EXPECT_EQ(text_of("SceneManager/HUD/OfferCountdownText"), "05:00");
    step();
    EXPECT_EQ(text_of("SceneManager/HUD/OfferCountdownText"), "04:59");

    Time::set_time_scale(0);  // it runs on while the game is paused
    advance(300);
    EXPECT_FALSE(text->active_self());
    // The remainder ends at exactly 0 even though the frames run past the end, so no negative time
    // is left behind.
    EXPECT_EQ(director->TimeTillNextZombieShopItemClaim, 0);
    EXPECT_FALSE(offers[0]->get_component<Button>()->interactable);
    EXPECT_TRUE(offers[1]->get_component<Button>()->interactable);
    EXPECT_TRUE(offers[1]->get_component<Animator>()->enabled());
    EXPECT_FALSE(offers[2]->get_component<Button>()->interactable);
    EXPECT_FALSE(offers[2]->get_component<Animator>()->enabled());
}

TEST_F(ZombieWaveDirectorTest, ACountdownLandingExactlyOnZeroStillUnlocksTheOffer) {
    load_run();
    GameObject* offer = scene().create_object("Offer2");
    offer->add_component<Button>()->interactable = false;
    director->ZombieShopSpecialOfferButton2 = offer;
    // 0.25 and 0.5 are exact in binary, so two frames bring the countdown to precisely 0 with no
    // rounding. An end test that looked only for values below zero would miss this case. The offer
    // also has no Animator, and it must unlock without one.
    frame_dt = 0.25;
    director->start_offer_countdown(0.5f);
    step(2);
    EXPECT_EQ(director->TimeTillNextZombieShopItemClaim, 0);
    EXPECT_TRUE(offer->get_component<Button>()->interactable);
    EXPECT_FALSE(object("SceneManager/HUD/OfferCountdownText")->active_self());
}

TEST_F(ZombieWaveDirectorTest, WaveMusicFadesInOverSixHundredFramesAndOutOverTwoHundred) {
    load_run();
    ASSERT_TRUE(run_until([&] { return director->Wave1AS->is_playing(); }, 6));
    AudioSource* music = director->Wave1AS.get();
    int frames = 0;
    // The exact comparison works because the fade finishes on 0.6 itself. The limit of 700 frames
    // keeps the loop from running on if it never does.
    while (music->volume() != 0.6f && frames < 700) {
        step();
        ++frames;
    }
    // 600 steps of 0.02 / 12, summed in single precision, may fall a hair short of 1.
    EXPECT_GE(frames, 600);
    EXPECT_LE(frames, 601);
    EXPECT_EQ(music->volume(), 0.6f);

    finish_wave();
    frames = 0;
    while (music->volume() != 0 && frames < 300) {
        step();
        ++frames;
    }
    EXPECT_GE(frames, 200);
    EXPECT_LE(frames, 201);
    // At volume 0 the source is still playing: fading out and stopping are two separate steps.
    EXPECT_TRUE(music->is_playing());
    // The stop step comes 8 s of game time after the first fade-out frame: after the pick.
    ASSERT_TRUE(run_until([&] { return object("SceneManager/LevelUpPage")->active_self(); }, 10));
    // The page holds game time, so these five seconds do not bring the stop any closer. The pick
    // closes the page, and the small remainder of the eight seconds then passes within one second.
    advance(5);
    EXPECT_TRUE(music->is_playing());
    director->HeartAmountIncrease();
    advance(1);
    EXPECT_FALSE(music->is_playing());
    EXPECT_TRUE(director->DoForOnce1);
}

TEST_F(ZombieWaveDirectorTest, AWholeRunKilledByTheTestKeepsItsBooks) {
    load_run();
    // Long frames keep the number of steps for twenty waves low. At a third of a second each, the
    // limit of 20000 frames covers about 6600 seconds.
    frame_dt = 1.0 / 3;
    std::set<uint64_t> seen;  // creation numbers: a freed object's address may come back
    std::map<int, std::map<std::string, int>> spawned;  // wave -> kind -> copies
    int pages = 0;
    int total_spawned = 0;
    for (int frame = 0; frame < 20000 && !vitals->EndCanvas->active_self(); ++frame) {
        step();
        // The page stops game time, so the run would hang here without a pick. The entry to tap is
        // the one for the wave about to start, since WaveNumber has already moved on.
        if (object("SceneManager/LevelUpPage")->active_self()) {
            ++pages;
            GameObject* entry = object(fmt::format("SceneManager/LevelUpPage/Wave{}", director->WaveNumber));
            ASSERT_TRUE(entry->active_self());
            ASSERT_TRUE(tap(*entry->get_component_in_children<Button>()));
        }
        for (const Ref<GameObject>& ref : director->spawned_enemies()) {
            GameObject* e = ref.get();
            // Skips references whose object is gone and enemies handled in an earlier frame;
            // insert reports false in second for a number already in the set.
            if (!e || !seen.insert(e->creation_number()).second) continue;
            ++total_spawned;
            // Cuts the "(Clone)" ending, so "DroneEnemy(Clone)" is booked under the name used in
            // kKindNames.
            std::string kind = e->name().substr(0, e->name().size() - std::string("(Clone)").size());
            spawned[director->WaveNumber][kind] += 1;
            if (auto* z = e->get_component<ZombieController>()) {
                // Wave 1 is left out because no level-up has rewritten the templates yet, so its
                // zombies carry the health given in the scene file.
                if (z->SimpleZombie && director->WaveNumber > 1) {
                    EXPECT_EQ(z->ZombieHealth, static_cast<float>(director->WaveNumber + 4));
                }
                // Setting the health to 0 leaves the death to the enemy's own code, so the kill
                // counts and statistics checked below come about as in play.
                z->ZombieHealth = 0;
            }
            if (auto* d = e->get_component<ZombieDroneController>()) d->DroneHealth = 0;
        }
    }
    ASSERT_TRUE(vitals->EndCanvas->active_self())
        << "stuck in wave " << director->WaveNumber << " at " << director->killedUnitsNumber << " kills";
    EXPECT_EQ(director->WaveNumber, 20);
    EXPECT_TRUE(director->LastWaveHasFinished);
    // One page after each of waves 1 to 19, and none after wave 20.
    EXPECT_EQ(pages, 19);
    int all_targets = 0, drones = 0;
    for (int w = 1; w <= kWaveCount; ++w) {
        all_targets += wave_kill_target(w);
        drones += wave_budgets(w)[static_cast<size_t>(EnemyKind::DroneEnemy)];
        for (int k = 0; k < kEnemyKindCount; ++k)
            EXPECT_EQ(spawned[w][kKindNames[k]], wave_budgets(w)[static_cast<size_t>(k)])
                << "wave " << w << " " << kKindNames[k];
    }
    // By the targets listed in the wave table test, the twenty waves add up to 433 enemies.
    EXPECT_EQ(total_spawned, all_targets);
    EXPECT_EQ(director->KilledZombiesNumber + director->DestroyedDronesNumber,
              static_cast<float>(all_targets));
    EXPECT_EQ(director->DestroyedDronesNumber, static_cast<float>(drones));
    EXPECT_EQ(vitals->GainedCoins, 1600);
    EXPECT_EQ(vitals->GainedXP, 450);
    // The saved total holds zombies alone; destroyed drones are counted separately and are not
    // part of it.
    EXPECT_FLOAT_EQ(Prefs::get_float(saved_key::AllDeadZombies), director->KilledZombiesNumber);
    EXPECT_FLOAT_EQ(Prefs::get_float(saved_key::ZombieModeWave20Passed), 1);
    // The template still holds wave 20's health, 20 + 4: zeroing the copies did not reach it, and
    // no level-up came after the last wave.
    EXPECT_EQ(object("SceneManager/Templates/SimpleZombie1")->get_component<ZombieController>()->ZombieHealth,
              24);
}

}  // namespace
}  // namespace test
}  // namespace fps
