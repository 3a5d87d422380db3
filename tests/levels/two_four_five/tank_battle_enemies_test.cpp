// Level two's enemies on the battle fixture: the enemy tanks (sight, chase, shell force, firing,
// destruction by the player's shell) and their shell, the rifle soldiers and their spawner, the
// rocket soldiers and their zones; none of them hurts while the game is paused.

#include "levels/two_four_five/tank_battle.h"

#include "levels/two_four_five/alive_tanks_number.h"
#include "levels/two_four_five/enemy_tank_controller.h"
#include "levels/two_four_five/player_tank_health.h"
#include "levels/two_four_five/rpg_trigger.h"
#include "levels/two_four_five/second_level_tank_missle.h"
#include "levels/two_four_five/tank_level_enemy_bullet.h"
#include "levels/two_four_five/tank_level_rpg_zan.h"
#include "levels/two_four_five/tank_level_soldier_components.h"
#include "levels/two_four_five/tank_level_soldier_enemy.h"
#include "platform/audio/audio.h"
#include "platform/data/content_check.h"
#include "platform/navigation/navigation.h"
#include "platform/packages/tank_package.h"
#include "platform/packages/tank_shell.h"
#include "platform/physics/physics.h"

namespace fps::test {
namespace {

// Every test starts from a freshly loaded battle with all three enemy groups present, then narrows
// it with keep_only so that shells, bullets and damage can be put down to one source.
class TankEnemiesTest : public TankBattleTest {
protected:
    void SetUp() override { load_battle(); }
    // Only the named group of enemies stays on.
    void keep_only(const std::string& group) {
        // A name that matches no group, such as "none", switches all three off. The spawner is not
        // in this list and is handled by its own test.
        for (const char* o : {"EnemyTanks", "Infantry", "RocketSoldiers"})
            if (group != o) object(o)->set_active(false);
        step();
    }
    // Puts the player's tank at `at`, facing +z.
    void place_tank(Vec3 at) {
        tank()->set_position(at);
        step();
    }
    // An enemy shell held in place `distance` metres before the hull's flank, facing it.
    GameObject* shell_before_hull(float distance) {
        // The point lies 1.7 m to the side of the tank's position and 0.9 m up, so `distance`
        // counts from the flank and not from the centre: 61 puts the shell 62.7 m from the tank's
        // position along x.
        const Vec3 hull = tank()->position() + Vec3(1.7f, 0.9f, 0);
        GameObject* shell = instantiate(enemy(1)->Tank_Missle.get(), hull + Vec3(distance, 0, 0),
                                        look_rotation(Vec3(-1, 0, 0)));
        // A kinematic body is not carried off by its velocity or gravity, so the distance under
        // test still holds after several frames.
        shell->get_component<Rigidbody>()->set_is_kinematic(true);
        return shell;
    }
};

// ---- enemy tanks ---------------------------------------------------------------------------------

TEST_F(TankEnemiesTest, TheShellForceFollowsTheDistanceTableALaterTestWinning) {
    struct Case {
        float distance;
        float force;  // from 1000
    };
    // From a base of 1000 the force is multiplied by 4 below 60 m, by 6 from 60 m, by 8 at 120 m,
    // by 10 at 175 m and by 12 at 201 m. Exactly 100, 150 and 200 m give the base back unchanged,
    // so the comparisons on both sides of those values must stay strict.
    for (const Case& c :
         {Case{55, 4000}, Case{59.9f, 4000}, Case{60, 6000}, Case{99, 6000}, Case{100, 1000}, Case{120, 8000},
          Case{150, 1000}, Case{175, 10000}, Case{200, 1000}, Case{201, 12000}}) {
        SCOPED_TRACE(c.distance);
        EXPECT_EQ(EnemyTankController::shell_force(c.distance, 1000), c.force);
    }
    // The running tank sets it once a second from the distance of that moment.
    keep_only("EnemyTanks");
    EnemyTankController* e = enemy(1);
    place_tank(e->game_object().position() + Vec3(0, 0, -55));
    // Just over two seconds leaves room for the once-a-second update to run after the tank was
    // moved. At 55 m the half metre of tolerance stays well inside the row below 60 m, so the
    // force can be compared exactly.
    advance(2.1);
    EXPECT_NEAR(e->Dis_Player, 55, 0.5f);
    EXPECT_EQ(e->Speed, 4000);
}

TEST_F(TankEnemiesTest, ATankThatSawThePlayerChasesItToAHundredAndTwentyMetresAndKeepsItsLastDestination) {
    keep_only("EnemyTanks");
    EnemyTankController* e = enemy(1);
    NavMeshAgent* agent = e->Enemy.get();
    const Vec3 start = e->game_object().position();
    place_tank(start + Vec3(0, 0, -130));
    // The sighting is set by hand, so the chase is tested without depending on the vision cone.
    e->Saw = true;
    step();
    EXPECT_TRUE(agent->has_path());
    EXPECT_EQ(agent->stopping_distance(), EnemyTankController::kChaseDistance);
    EXPECT_NEAR(agent->destination().z, tank()->position().z, 0.5f);
    // It stops where 120 m of its way to the tank are left.
    advance(6);
    // The first six seconds are for closing the 10 m between 130 and 120; the two after them show
    // that the agent stands, with 0.2 m allowed for settling.
    const Vec3 stood = agent->game_object().position();
    advance(2);
    EXPECT_LT(glm::length(agent->game_object().position() - stood), 0.2f);
    EXPECT_NEAR(e->Dis_Player, 120, 0.6f);
    // Once the distance reads 119 m it gets no new destination and keeps the last one.
    place_tank(stood + Vec3(20, 0, -117.3f));
    advance(1.1);
    ASSERT_LT(e->Dis_Player, 120);
    // Read only after Dis_Player has dropped below 120, since until then the destination may still
    // be renewed.
    const Vec3 kept = agent->destination();
    // Three metres sideways leaves 17 m across and about 118.5 m in all, still under 120. The
    // player has moved, so an unchanged destination shows that no new one was given.
    place_tank(tank()->position() + Vec3(-3, 0, 0));
    step(10);
    EXPECT_EQ(agent->destination(), kept) << "below 120 m no new destination";
}

TEST_F(TankEnemiesTest, SawIsLostOnlyBehindAnObstacleNotOutOfReach) {
    keep_only("EnemyTanks");
    EnemyTankController* e = enemy(1);
    place_tank(e->game_object().position() + Vec3(0, 0, -60));
    advance(0.3);
    ASSERT_TRUE(e->Saw);
    ASSERT_FALSE(e->visibleTargets.empty());

    // The order matters: the sighting must exist before the player leaves, because the test is
    // about keeping it and not about gaining it.
    place_tank(e->game_object().position() + Vec3(0, 0, -150));  // beyond viewRadius
    advance(0.5);
    EXPECT_TRUE(e->Saw) << "out of reach keeps the last sighting";

    place_tank(e->game_object().position() + Vec3(0, 0, -60));
    // The player is back at 60 m, where it was seen a moment ago, so the wall a third of the way
    // along is the one thing that differs from the first sighting.
    GameObject* wall = scene().create_object("Wall");
    wall->set_position(e->game_object().position() + Vec3(0, 2, -20));
    wall->add_component<BoxCollider>()->set_size(Vec3(30, 6, 1));
    advance(0.5);
    EXPECT_FALSE(e->Saw) << "inside the cone behind the wall";
    EXPECT_TRUE(e->visibleTargets.empty());
}

TEST_F(TankEnemiesTest, ASightedTankFiresFourSecondsLaterAndNotWhileTimeStands) {
    keep_only("EnemyTanks");
    // With the second tank off, every shell counted below comes from the first.
    object("EnemyTanks/EnemyTank2")->set_active(false);
    EnemyTankController* e = enemy(1);
    place_tank(e->game_object().position() + Vec3(0, 0, -80));
    // Nothing may happen in the first 3.5 s, and the wait that follows allows one second more,
    // which brackets the four-second delay between 3.5 and 4.5 s.
    advance(3.5);
    EXPECT_TRUE(all<SecondLevelTankMissle>().empty());
    EXPECT_FALSE(e->CanShoot);
    ASSERT_TRUE(run_until([&] { return e->CanShoot || !all<SecondLevelTankMissle>().empty(); }, 1.0));
    engine().set_time_scale(0);
    // The flag is raised by hand so that the stopped clock is the only thing holding the shot
    // back. Once time runs again a single frame must spend it: one shell, one sound, flag down.
    e->CanShoot = true;
    step(10);
    EXPECT_TRUE(all<SecondLevelTankMissle>().empty()) << "a paused tank fires nothing";
    engine().set_time_scale(1);
    step();
    EXPECT_EQ(all<SecondLevelTankMissle>().size(), 1u);
    EXPECT_FALSE(e->CanShoot);
    EXPECT_EQ(e->AudioSrc->one_shot_count(), 1);
}

TEST_F(TankEnemiesTest, TwoPlayerShellsDestroyATankOnceAndItsWreckGoesAMinuteLater) {
    keep_only("EnemyTanks");
    EnemyTankController* e = enemy(1);
    GameObject& target = e->game_object();
    auto* shell_template = tank()->get_component<TankGunController>();
    (void)shell_template;
    // The second shell is sent at a tank that is already destroyed. The count starts at 2, so a
    // destruction handled twice would leave 0 alive and play the explosion twice.
    for (int shot = 0; shot < 2; ++shot) {
        // The package's shell, 30 m before the tank's box and flying at it: its hook destroys it.
        GameObject* shell = instantiate(
            scene().find_by_path("Tanks/AbramsBF3")->get_component<TankGunController>()->shells[0].get(),
            target.position() + Vec3(0, 1.2f, -30), look_rotation(Vec3(0, 0, 1)));
        ASSERT_NE(shell, nullptr);
        step(3);
    }
    EXPECT_EQ(counter()->AliveTanks, 1) << "counted once";
    EXPECT_EQ(e->AudioSrc->one_shot_count(), 1) << "the explosion sounds once";
    EXPECT_FALSE(e->MainTank->active_self());
    EXPECT_TRUE(e->DestroyedTank->active_self());
    EXPECT_TRUE(e->Explosion->active_self());
    EXPECT_TRUE(e->Fire->active_self());
    EXPECT_FALSE(target.get_component<BoxCollider>()->enabled());
    EXPECT_FALSE(e->enabled());
    EXPECT_EQ(e->AliveTanksN.get(), counter());
    // Until the minute is over the wreck stays in the scene with its fire on; afterwards the whole
    // tank object is gone, so `e` and `target` must not be used below this line.
    advance(61);
    EXPECT_EQ(scene().find_by_path("EnemyTanks/EnemyTank1"), nullptr);

    // The message calls the destruction by name, without a shell. It takes the last tank, so the
    // count goes from 1 to 0 and the gate is switched off; both are read after a fixed step.
    send_message(&object("EnemyTanks/EnemyTank2")->get_component<EnemyTankController>()->game_object(),
                 "TankDestroyed");
    fixed_step();
    EXPECT_EQ(counter()->AliveTanks, 0);
    EXPECT_FALSE(object("Gate")->active_self());
}

TEST_F(TankEnemiesTest, AnEnemyShellHitsTheHullFromFiftyNineMetresNotFromSixtyOneAndNotWhilePaused) {
    // With every enemy off, any loss of health comes from the shells placed here. The first enemy
    // tank still supplies the shell template while its group is inactive.
    keep_only("none");
    PlayerTankHealth* v = vitals();
    GameObject* far = shell_before_hull(61);
    step(3);
    EXPECT_FLOAT_EQ(v->Tank_Health, 100);
    EXPECT_FALSE(far->is_destroying());
    // The far shell is removed so that the damage measured later belongs to the near one alone.
    destroy(far);

    engine().set_time_scale(0);
    // A Ref turns false when its object is destroyed, which lets the end of the shell be checked
    // below; a plain pointer would be left dangling.
    Ref<GameObject> near = shell_before_hull(59);
    step(3);
    EXPECT_FLOAT_EQ(v->Tank_Health, 100) << "no hit while time stands";
    engine().set_time_scale(1);
    step();
    // Starting from 100, one hit takes between 8 and 11 points.
    EXPECT_GE(v->Tank_Health, 89);
    EXPECT_LE(v->Tank_Health, 92);
    EXPECT_EQ(v->Tank_Health, std::floor(v->Tank_Health)) << "a whole number of damage";
    EXPECT_FALSE(near) << "the hit ends the shell";
    EXPECT_TRUE(v->is_invoking("Calu_Health"));
}

// ---- infantry -----------------------------------------------------------------------------------

TEST_F(TankEnemiesTest, ARifleSoldierFiresAtItsRangeNotATenthBeyondAndNotWhilePaused) {
    keep_only("Infantry");
    object("Infantry/Soldier1")->set_active(false);
    object("Infantry/Soldier3")->set_active(false);
    auto* s = object("Infantry/Soldier2")->get_component<TankLevelSoldierEnemy>();
    // An empty object stands in for the player's tank, so the range can be set to a tenth of a
    // metre without moving a hull.
    GameObject* marker = scene().create_object("Aim");
    s->PlayerTank = marker;
    s->game_object().get_component<TankLevelSoldierComponents>()->set_enabled(false);
    // A fixed range of 35 makes both sides of the limit testable: 35.1 m must stay silent and 35 m
    // must fire.
    s->RandomDis = 35;
    const Vec3 at = s->Enemy->game_object().position();
    marker->set_position(at + Vec3(35.1f, 0, 0));
    step(3);
    EXPECT_TRUE(all<TankLevelEnemyBullet>().empty());
    EXPECT_TRUE(s->CanShoot);

    engine().set_time_scale(0);
    // Measured from the soldier's present position, since it may have walked during the frames
    // before.
    marker->set_position(s->Enemy->game_object().position() + Vec3(35, 0, 0));
    step(3);
    EXPECT_TRUE(all<TankLevelEnemyBullet>().empty()) << "a paused soldier fires nothing";
    engine().set_time_scale(1);
    step();
    EXPECT_EQ(all<TankLevelEnemyBullet>().size(), 1u);
    EXPECT_FALSE(s->CanShoot);
    EXPECT_EQ(s->Enemy->speed(), 0);
    // At 30 m the aim stays within range, so a soldier that has reloaded can fire again at once
    // and lower the flag in the same frame.
    marker->set_position(s->Enemy->game_object().position() + Vec3(30, 0, 0));
    advance(1.9);
    EXPECT_FALSE(s->CanShoot);
    advance(0.2);
    EXPECT_FALSE(s->CanShoot) << "the next shot two seconds after the first";
    EXPECT_EQ(s->Enemy->speed(), 0) << "it stands for good";
}

TEST_F(TankEnemiesTest, TheSpawnerMakesTwoSoldiersInOneFrameAndMoreAfterItsRest) {
    keep_only("none");
    // The tests below compare with this count, so soldiers already in the scene do not matter.
    const size_t before = all<TankLevelSoldierEnemy>().size();
    object("Spawner")->set_active(true);
    step();
    EXPECT_EQ(all<TankLevelSoldierEnemy>().size(), before + 2);
    advance(5.9);
    EXPECT_EQ(all<TankLevelSoldierEnemy>().size(), before + 2) << "at least 6 s between two of a slot";
    // This is 10.1 s after the first pair. Each slot has made exactly one more, and with at least
    // 6 s between two, a third cannot come before 12 s.
    advance(4.2);
    EXPECT_EQ(all<TankLevelSoldierEnemy>().size(), before + 4);
}

TEST_F(TankEnemiesTest, ADeadRocketSoldierNeverFiresAgainEvenWithoutBodiesOrAPendingReload) {
    keep_only("RocketSoldiers");
    auto* rocket = object("RocketSoldiers/RPGSoldier1")->get_component<TankLevelRPGZan>();
    place_tank(rocket->game_object().position() + Vec3(0, 0, -50));
    ASSERT_TRUE(run_until([&] { return !rocket->CanShoot; }, 1.0)) << "it fires within its range";
    // Counted after the first shot, so the rocket already in flight is included.
    const size_t rockets = all<SecondLevelTankMissle>().size();
    rocket->Rigid.clear();  // no bodies: death must still stop the fire
    // Death is set through the same flag that a player's shell raises by way of a zone.
    rocket->CanDeath = true;
    advance(8.5);  // every pending reload is over
    EXPECT_FALSE(rocket->CanShoot);
    // Fewer is accepted because a rocket may end during the wait; a higher count would mean a new
    // shot.
    EXPECT_LE(all<SecondLevelTankMissle>().size(), rockets);
    EXPECT_FALSE(rocket->EnemyCollider->enabled() && !rocket->Rigid.empty());
}

TEST_F(TankEnemiesTest, APlayerShellThroughTheFirstZoneKillsItsSoldierAndOneStrikingTheSecondKillsTheOther) {
    keep_only("RocketSoldiers");
    auto* first = object("RocketSoldiers/RPGSoldier1")->get_component<TankLevelRPGZan>();
    auto* second = object("RocketSoldiers/RPGSoldier2")->get_component<TankLevelRPGZan>();
    GameObject* shell_template = tank()->get_component<TankGunController>()->shells[0].get();
    // Across the first zone and on into the open: it explodes far beyond.
    const Vec3 zone1 = object("RPGZones/Zone1")->position();
    // The shell starts 10 m to the side and flies along x through the zone. Passing through is
    // enough to kill; it need not explode there.
    GameObject* shell = instantiate(shell_template, zone1 + Vec3(-10, 0, 0), look_rotation(Vec3(1, 0, 0)));
    shell->get_component<Rigidbody>()->set_velocity(Vec3(100, 0, 0));
    step(20);
    EXPECT_TRUE(first->CanDeath);
    // Each zone must reach its own soldier only, so the second is still alive until its own zone
    // is struck.
    EXPECT_FALSE(second->CanDeath);
    EXPECT_FALSE(first->Rigid.front()->is_kinematic()) << "it falls as a ragdoll";
    EXPECT_EQ(object("RPGZones/Zone1")->get_component<RPGTrigger>()->RpgZan.get(), first);

    const Vec3 zone2 = object("RPGZones/Zone2")->position();
    GameObject* strike = instantiate(shell_template, zone2 + Vec3(0, 0, -10), look_rotation(Vec3(0, 0, 1)));
    strike->get_component<Rigidbody>()->set_velocity(Vec3(0, 0, 100));
    step(20);
    EXPECT_TRUE(second->CanDeath);
}

// ---- content ------------------------------------------------------------------------------------

TEST_F(TankEnemiesTest, TheContentCheckNamesACountThatIsNotTheTanksAndAZoneTagOnTwoSoldiers) {
    std::vector<std::string> problems;
    AliveTanksNumber* count = counter();
    // Both objects are fetched before the move under Root, because the move changes their scene
    // paths.
    GameObject* second = object("RocketSoldiers/RPGSoldier2");
    GameObject* root = scene().create_object("Root");
    for (const char* o : {"EnemyTanksManager", "EnemyTanks", "RocketSoldiers", "RPGZones"})
        object(o)->set_parent(root);
    run_content_checks(*root, "scenes/battle.json", true, problems);
    EXPECT_TRUE(problems.empty()) << ::testing::PrintToString(problems);

    count->AliveTanks = 3;
    // One changed tag gives two problems: "RPGzan" is now on both soldiers and "RPGzan2" on none.
    second->set_tag("RPGzan");
    run_content_checks(*root, "scenes/battle.json", true, problems);
    // The messages are joined into one text so that their order does not matter.
    std::string all_problems;
    for (const std::string& p : problems) all_problems += p + "\n";
    for (const char* expected :
         {"EnemyTanksManager: AliveTanksNumber.AliveTanks: is 3 but the scene has 2 enemy tanks",
          "RPGTrigger: the tag \"RPGzan\" is on 2 rocket soldiers",
          "RPGTrigger2: the tag \"RPGzan2\" is on 0 rocket soldiers"})
        EXPECT_NE(all_problems.find(expected), std::string::npos) << expected << "\n" << all_problems;
}

}  // namespace
}  // namespace fps::test
