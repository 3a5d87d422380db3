// Level five's cover points, cover spawners and gates: a spawner's budget spent by slot 1 before
// the others in one poll, the new soldier sent to the later of two free covers, a cover freed on
// its soldier's death step and taken again at the next poll after the cooldown, the two
// spawners' cooldowns, a gate opening at exactly 15 m, and the content checks on cover points
// listed twice and on cover shooters without a target.

#include "support/engine_fixture.h"

#include "levels/two_four_five/cover_situation_check.h"
#include "levels/two_four_five/fifth_level_enemy.h"
#include "levels/two_four_five/fifth_level_enemy_ai.h"
#include "levels/two_four_five/fifth_level_enemy_instantiate_manager.h"
#include "levels/two_four_five/next_enemy_instantiate_active.h"
#include "platform/data/content_check.h"
#include "platform/data/project_settings.h"
#include "platform/data/scene_file.h"

#include <fmt/format.h>

#include <cmath>
#include <set>

namespace fps::test {
namespace {

// The two names differ by the last character alone. load writes them into the scene text as the
// spawner's component type, so they must match the registered names exactly.
constexpr const char* kHunting = "FifthLevelEnemyInstantiateManager2";
constexpr const char* kShooting = "FifthLevelEnemyInstantiateManager";

// Builds a small spawner scene from text, lets the spawner's poll run, and reads the result from
// the active copies at the scene's root and from the state of the cover points. Tests hold a cover
// by clearing its Empty flag and leave slots out by clearing their RunToCover field, so that a
// single rule decides each outcome.
class CoverSpawnerTest : public EngineTest {
protected:
    // A floor, a player far off, the two soldier templates (a hunting soldier "Hunter" and a cover
    // shooter "Shooter") and a spawner of `type` at the origin with three slots of three cover
    // points each ("Spawner/Slot1/Cover1" ...), all slots in use, sending `soldier`; `fields` (a
    // JSON object body) adds to or replaces the spawner's fields. `extra` adds objects.
    void load(const char* type, const std::string& fields, const char* soldier = "Hunter",
              const std::string& extra = "") {
        apply_project_settings();
        std::string slots, covers;
        for (int s = 1; s <= 3; ++s) {
            // The places stand 6 m apart: s * 6 - 12 gives x = -6, 0 and 6 for slots 1, 2 and 3.
            slots += fmt::format(R"(, {{ "name": "Place{}", "transform": {{ "position": [{}, 0, 0] }} }})", s,
                                 s * 6 - 12);
            slots += fmt::format(R"(, {{ "name": "Slot{}", "children": [ )", s);
            // Covers run away from the place towards the player: slot 1 has its covers at x = -7,
            // -6, -5 and z = -10, -12, -14. Later covers of a slot are therefore nearer to the
            // player.
            for (int c = 1; c <= 3; ++c)
                slots += fmt::format(
                    R"({}{{ "prefab": "prefabs/cover_point.json", "name": "Cover{}", "transform": {{ "position": [{}, 0, {}] }} }})",
                    c > 1 ? ", " : "", c, s * 6 - 12 + c - 2, -8 - 2 * c);
            slots += " ] }";
            // The first slot's field is plain "Covers", the others are "Covers2" and "Covers3",
            // hence the empty suffix for slot 1.
            covers += fmt::format(
                R"("Covers{}": ["Spawner/Slot{}/Cover1", "Spawner/Slot{}/Cover2", "Spawner/Slot{}/Cover3"], )",
                s == 1 ? "" : std::to_string(s), s, s, s);
        }
        // Doubled braces are literal ones for the formatter; the single pairs are filled in the
        // order of the arguments. The caller's fields come after the defaults, so when a key
        // stands twice, as MaxEnemiesCanInstantiate does in several tests, the tests rely on the
        // later value winning.
        const std::string text = fmt::format(R"({{ "objects": [
            {{ "name": "Floor", "transform": {{ "position": [0, -0.5, 0] }},
               "components": [ {{ "type": "BoxCollider", "fields": {{ "size": [80, 1, 80] }} }},
                               {{ "type": "NavMeshStatic" }} ] }},
            {{ "name": "Player", "transform": {{ "position": [0, 1, -35] }} }},
            {{ "prefab": "prefabs/soldier_fifth_level.json", "name": "Hunter", "active": false,
               "overrides": {{ "": {{ "components": {{ "FifthLevelEnemy": {{ "fields": {{ "Player": "Player" }} }} }} }} }} }},
            {{ "prefab": "prefabs/soldier_cover_shooter.json", "name": "Shooter", "active": false,
               "overrides": {{ "": {{ "components": {{ "FifthLevelEnemyAI": {{ "fields": {{ "FireTarget": ["Player"] }} }} }} }} }} }},
            {{ "name": "Bare", "active": false }},
            {{ "name": "Spawner", "components": [ {{ "type": "{}", "fields": {{
                 "Places": ["Spawner/Place1", "Spawner/Place2", "Spawner/Place3"], {}
                 "Soldiers": ["{}", "{}", "{}"], "Soldier1RunToCover": true, "Soldier2RunToCover": true,
                 "Soldier3RunToCover": true, "MaxEnemiesCanInstantiate": 9 {} }} }} ],
               "children": [ {{ "name": "Origin" }} {} ] }}
            {}
        ] }})",
                                             type, covers, soldier, soldier, soldier,
                                             fields.empty() ? "" : ", " + fields, slots, extra);
        std::vector<std::string> problems;
        ASSERT_TRUE(load_scene_text(scene(), text, "spawners.json", problems))
            << ::testing::PrintToString(problems);
        // Problems fail the load even when it reports success, so whatever the loader objects to
        // in a test's own fields or extra objects comes to light here.
        ASSERT_TRUE(problems.empty()) << ::testing::PrintToString(problems);
        step();
    }
    CoverSituationCheck* cover(int slot, int n) {
        GameObject* o = find_object(fmt::format("Spawner/Slot{}/Cover{}", slot, n));
        EXPECT_NE(o, nullptr);
        return o ? o->get_component<CoverSituationCheck>() : nullptr;
    }
    GameObject* cover_object(int slot, int n) { return &cover(slot, n)->game_object(); }
    // Spawned soldiers are root objects with the clone suffix; the templates are inactive and lack
    // it. The list keeps the order of the roots, and a test below relies on the newer soldier
    // coming second.
    std::vector<GameObject*> copies() {
        std::vector<GameObject*> out;
        for (GameObject* o : scene().roots())
            if (o->name().ends_with("(Clone)") && o->active_self()) out.push_back(o);
        return out;
    }
    // Asks for the common type CoverSpawner, so the budget and the slots' flags can be read
    // without naming the concrete spawner.
    CoverSpawner* spawner() { return find_object("Spawner")->get_component<CoverSpawner>(); }
};

TEST_F(CoverSpawnerTest, ABudgetOfOneWithThreeReadySlotsSpawnsForSlotOneOnlyAtTheLaterOfItsFreeCovers) {
    load(kHunting, R"("MaxEnemiesCanInstantiate": 1)");
    advance(0.9);
    EXPECT_TRUE(copies().empty()) << "the first poll is a second after the start";
    advance(0.3);
    const auto made = copies();
    ASSERT_EQ(made.size(), 1u);
    auto* hunter = made[0]->get_component<FifthLevelEnemy>();
    ASSERT_NE(hunter, nullptr);
    EXPECT_EQ(hunter->TargetDestination.get(), cover_object(1, 3)) << "the last free cover of slot 1";
    // The soldier may have walked for up to 0.2 s by now. The next place is 6 m away, so 1.5 m
    // still tells the slots apart.
    EXPECT_LT(glm::distance(made[0]->position(), find_object("Spawner/Place1")->position()), 1.5f)
        << "made at slot 1's place";
    EXPECT_EQ(spawner()->MaxEnemiesCanInstantiate, 0);
    // Slot 1 spent the budget and went into its cooldown. The other two keep their ready flags,
    // because a slot that finds no budget does not begin one.
    EXPECT_FALSE(spawner()->CanInstantiate1);
    EXPECT_TRUE(spawner()->CanInstantiate2) << "slots 2 and 3 saw a budget of 0";
    EXPECT_TRUE(spawner()->CanInstantiate3);
    // The cover is taken by the soldier itself once it runs, not by the spawner when it picks the
    // cover. Until then the cover still reads as empty to anyone else who lists it.
    step(2);
    EXPECT_FALSE(cover(1, 3)->Empty) << "the soldier holds its cover from its first step";
    // Ten seconds outlast the longest cooldown of 8 s, so it is the budget and not the waiting
    // time that keeps the count at one.
    advance(10);
    EXPECT_EQ(copies().size(), 1u) << "a spent budget makes nobody";
}

TEST_F(CoverSpawnerTest, WithTheLastCoverHeldTheNewSoldierRunsToTheLaterOfTheTwoFreeOnes) {
    // Equal bounds make the cooldown exactly 3 s, so chance has no part in this test.
    load(kShooting, R"("Soldier2RunToCover": false, "Soldier3RunToCover": false,
                       "EnemyRandomInstantiateTime1": 3, "EnemyRandomInstantiateTime2": 3)",
         "Shooter");
    // With cover 3 held, covers 1 and 2 are free and cover 2 is chosen: the spawner takes the last
    // free one, not simply the last in the list.
    cover(1, 3)->Empty = false;
    advance(1.2);
    const auto made = copies();
    ASSERT_EQ(made.size(), 1u);
    auto* shooter = made[0]->get_component<FifthLevelEnemyAI>();
    ASSERT_NE(shooter, nullptr);
    EXPECT_EQ(shooter->TargetDestination.get(), cover_object(1, 2));
}

TEST_F(CoverSpawnerTest,
       ADeadSoldierFreesItsCoverOnItsDeathStepAndTheSlotSpawnsAtTheNextPollAfterItsCooldown) {
    load(kHunting, R"("Soldier2RunToCover": false, "Soldier3RunToCover": false)");
    // With these two held by hand, cover 3 is the one that decides whether slot 1 can spawn.
    cover(1, 1)->Empty = false;  // held by soldiers that never die
    cover(1, 2)->Empty = false;
    advance(1.2);
    auto made = copies();
    ASSERT_EQ(made.size(), 1u);
    auto* first = made[0]->get_component<FifthLevelEnemy>();
    // The first soldier came at about 1 s and its cooldown lasts 8 s at most, so it has ended by
    // 10.2 s. From then on the held covers alone stop the slot.
    advance(9);
    EXPECT_EQ(copies().size(), 1u) << "its cooldown is over, but every cover is held";
    first->EnemyHealth = 0;
    ASSERT_TRUE(run_until([&] { return first->is_dead(); }, 0.1));
    EXPECT_TRUE(cover(1, 3)->Empty) << "freed on the step of the death";
    // Polls come a second apart, so 1.05 s is sure to contain one.
    advance(1.05);
    made = copies();
    // The dead soldier's copy is still active and counts, so the new one makes two.
    ASSERT_EQ(made.size(), 2u) << "the next poll makes the next soldier";
    EXPECT_EQ(made[1]->get_component<FifthLevelEnemy>()->TargetDestination.get(), cover_object(1, 3));
}

TEST_F(CoverSpawnerTest, TheHuntingSpawnerWaitsSixToEightSecondsAndTheOtherItsOwnBounds) {
    struct Case {
        const char* type;
        const char* fields;
        // A spawn waits for the first poll after its cooldown, so gaps come out in whole seconds.
        // A cooldown of 6.3 s gives a gap of 7, and one just over 8 polls long gives 9.
        double shortest, longest;  // gaps between one slot's spawns, whole polls
    };
    // "Bare" has no soldier to hold a cover, so the slot spawns whenever its cooldown allows.
    for (const Case& c :
         {Case{kHunting,
               R"("Soldier2RunToCover": false, "Soldier3RunToCover": false, "MaxEnemiesCanInstantiate": 12)",
               7, 9},
          Case{kShooting,
               R"("Soldier2RunToCover": false, "Soldier3RunToCover": false, "MaxEnemiesCanInstantiate": 12,
                  "EnemyRandomInstantiateTime1": 2.2, "EnemyRandomInstantiateTime2": 2.8)",
               3, 3}}) {
        SCOPED_TRACE(c.type);
        load(c.type, c.fields, "Bare");
        std::vector<double> made_at;
        size_t seen = 0;
        // At 60 frames a second this is one minute. The six spawns asked for below need 46 s at
        // worst: the first at 1 s and then five gaps of 9 s.
        for (int frame = 0; frame < 60 * 60; ++frame) {
            step();
            // One slot is in use and the bare copies do not die, so the count rises by one at a
            // time and each rise marks one spawn.
            if (copies().size() > seen) {
                seen = copies().size();
                made_at.push_back(Time::time());
            }
        }
        ASSERT_GE(made_at.size(), 6u);
        std::set<long> gaps;
        // Rounding removes the few hundredths by which a spawn's frame can miss the full second.
        // The set is sorted, so its first and last entries are the shortest and the longest gap.
        for (size_t i = 1; i < made_at.size(); ++i) gaps.insert(std::lround(made_at[i] - made_at[i - 1]));
        EXPECT_GE(*gaps.begin(), c.shortest);
        EXPECT_LE(*gaps.rbegin(), c.longest);
        // With equal limits a single gap length is the right result, so variety is asked of the
        // hunting spawner alone.
        if (c.shortest < c.longest) {
            EXPECT_GT(gaps.size(), 1u) << "the cooldown is drawn anew each time";
        }
        engine().set_scene(nullptr);
    }
}

TEST_F(CoverSpawnerTest, AGateOpensAtExactlyFifteenMetresAndOnlyOnce) {
    // The limit itself belongs to the opening side: 15 m opens the gate, and one centimetre more
    // does not.
    for (float distance : {15.0f, 15.01f}) {
        SCOPED_TRACE(distance);
        // A budget of 0 keeps the spawner quiet. The gate is told to watch Walker, who stands at
        // the wanted distance along x, and not the scene's player, who is far beyond the limit.
        load(kHunting, R"("MaxEnemiesCanInstantiate": 0)", "Hunter",
             fmt::format(R"(, {{ "name": "Next", "active": false }},
                           {{ "name": "Walker", "transform": {{ "position": [{}, 0, 0] }} }},
                           {{ "prefab": "prefabs/spawner_gate.json", "name": "Gate",
                              "overrides": {{ "": {{ "components": {{ "NextEnemyInstantiateActive": {{ "fields": {{
                                 "NextInstantiateManager": "Next", "Player": "Walker" }} }} }} }} }} }})",
                         distance));
        auto* gate = find_object("Gate")->get_component<NextEnemyInstantiateActive>();
        advance(0.6);
        const bool opens = distance <= 15;
        EXPECT_EQ(gate->PlayerReached, opens);
        EXPECT_EQ(find_object("Next") != nullptr, opens);
        EXPECT_FLOAT_EQ(gate->PlayerDis, distance);
        if (opens) {
            // Next is switched off and Walker moved to 30 m by hand. A gate that still measured
            // would now show 30, and one that fired again would bring Next back.
            find_object("Next")->set_active(false);
            find_object("Walker")->set_position(Vec3(30, 0, 0));
            advance(1);
            EXPECT_EQ(gate->PlayerDis, distance) << "it stopped measuring";
            EXPECT_EQ(find_object("Next"), nullptr) << "it fired once";
        }
        engine().set_scene(nullptr);
    }
}

TEST_F(CoverSpawnerTest, ContentChecksNameACoverListedTwiceAndACoverShooterWithoutTargets) {
    // Two kinds of double listing are set up: slot 3 borrows a cover of slot 1 within one spawner,
    // and a second spawner lists a cover that the first one has too. The shooter template has its
    // target from load, so Aimless is the one without.
    load(kHunting, R"("Covers3": ["Spawner/Slot3/Cover1", "Spawner/Slot3/Cover2", "Spawner/Slot1/Cover2"])",
         "Hunter",
         R"(, { "name": "Other", "components": [ { "type": "FifthLevelEnemyInstantiateManager",
                  "fields": { "Covers": ["Spawner/Slot2/Cover1"] } } ] },
              { "prefab": "prefabs/soldier_cover_shooter.json", "name": "Aimless", "active": false })");
    std::vector<std::string> problems;
    // The whole scene as one built file: its roots are the children of a holder.
    GameObject* holder = scene().create_object("File");
    // Loops over a copy of the roots, since giving an object a parent takes it out of the list
    // being walked. The holder is a root as well and must not become its own child.
    for (GameObject* o : std::vector<GameObject*>(scene().roots()))
        if (o != holder) o->set_parent(holder, true);
    run_content_checks(*holder, "spawners.json", true, problems);
    // The scene's other checks (tags looked up) are not this test's.
    std::erase_if(problems, [](const std::string& p) {
        return p.find("listed twice") == std::string::npos && p.find("FireTarget") == std::string::npos;
    });
    const std::vector<std::string> expected = {
        "spawners.json: Spawner: FifthLevelEnemyInstantiateManager2.Covers3: cover point "
        "'Spawner/Slot1/Cover2' is "
        "listed twice (first by Spawner: FifthLevelEnemyInstantiateManager2.Covers); two soldiers could be "
        "sent to "
        "it in one poll",
        "spawners.json: Other: FifthLevelEnemyInstantiateManager.Covers: cover point 'Spawner/Slot2/Cover1' "
        "is listed "
        "twice (first by Spawner: FifthLevelEnemyInstantiateManager2.Covers2); two soldiers could be sent to "
        "it in one "
        "poll",
        "spawners.json: Aimless: FifthLevelEnemyAI.FireTarget: must name at least one target, every one set",
    };
    // The whole list is compared, so the number of problems, their order and their wording all
    // count.
    EXPECT_EQ(problems, expected);

    // Emptied first, so that the count below is of the second run alone.
    problems.clear();
    // The same objects, now checked as a prefab: the two double listings remain and the complaint
    // about FireTarget goes, which turns 3 problems into 2.
    run_content_checks(*holder, "prefabs/x.json", false, problems);
    std::erase_if(problems, [](const std::string& p) {
        return p.find("listed twice") == std::string::npos && p.find("FireTarget") == std::string::npos;
    });
    EXPECT_EQ(problems.size(), 2u) << "a prefab on its own leaves the targets to its instances";
}

}  // namespace
}  // namespace fps::test
