// What levels one and three do with the story soldiers: the ally counts the airplane guards, the
// closing cinematic ends the general, and the enemy bullet decides its hit by its ray.

#include "combat/soldier_scene.h"

#include "combat/third_level_enemy.h"
#include "combat/third_level_enemy_first_level_new.h"
#include "levels/one_three/first_level_new_enemy_bullet.h"
#include "levels/one_three/first_level_new_friend_nav.h"
#include "levels/one_three/third_level_last_cinematic_manager.h"
#include "platform/data/scene_file.h"
#include "platform/physics/physics.h"
#include "platform/ui/ui.h"

#include <fmt/format.h>

namespace fps::test {
namespace {

// Three tests build small scenes from JSON text, run them by frames or seconds, and read the
// outcome from component fields, the log and the blood overlay. Components and objects are looked
// up by name, so the names in the JSON and in the lookups have to agree. The fixture class adds
// nothing to its base; it only gives these tests their own suite name.
class StorySoldierServicesTest : public SoldierSceneTest {};

TEST_F(StorySoldierServicesTest,
       TheSixthAirplaneGuardsDeathBringsTheAllysCountToSixAndAnUnlinkedGuardCountsNothing) {
    std::string objects = R"({ "name": "Ally", "components": [ { "type": "FirstLevelNewFriendNav" } ] })";
    // G0 to G5 carry the link to the ally and G6 does not, so seven deaths should give a count of
    // 6. The x positions run from -10 to 8 in steps of 3, which keeps the guards apart.
    for (int i = 0; i < 7; ++i)
        objects += ", " + soldier(fmt::format("G{}", i), Vec3(i * 3 - 10, 0, 20), 0,
                                  fmt::format(R"("Is_Static": true, "LastEnemyNearAirPlane": true{})",
                                              i < 6 ? R"(, "FriendSoldierObj": "Ally")" : ""),
                                  "prefabs/soldier_first_level.json", "ThirdLevelEnemyFirstLevelNew");
    load_objects(objects, Vec3(0, 1, -30), false);
    auto* ally = find_object("Ally")->get_component<FirstLevelNewFriendNav>();
    // All healths reach 0 before the next step, so the ally has to count deaths that fall together
    // without losing one.
    for (int i = 0; i < 7; ++i)
        soldier_at<ThirdLevelEnemyFirstLevelNew>(fmt::format("G{}", i))->EnemyHealth = 0;
    step(2);
    EXPECT_EQ(ally->DeadLastEnemiesNumberNearAirplane, 6);
    EXPECT_EQ(log().count("G6"), 1);
    EXPECT_TRUE(log().contains(LogLevel::Warning, "FriendSoldierObj is not set"));
    for (int i = 0; i < 7; ++i)
        EXPECT_FALSE(soldier_at<ThirdLevelEnemyFirstLevelNew>(fmt::format("G{}", i))->enabled())
            << "each died";
    // Health stays at 0 through these steps, so a guard that reported his death again would push
    // the count past 6.
    step(10);
    EXPECT_EQ(ally->DeadLastEnemiesNumberNearAirplane, 6) << "once per soldier";
}

TEST_F(StorySoldierServicesTest, TheClosingCinematicSwitchesTheFallenGeneralOffAndHidesHimTwoSecondsLater) {
    load_objects(
        soldier("General", Vec3(0), 0,
                R"("Is_Static": true, "IsEnemyGeneral": true, "ThirdLevelSceneManagerObj": "Director")") +
            R"(, { "name": "BlackScreen3", "active": false },
                        { "name": "LastCinematic", "components": [ { "type": "ThirdLevelLastCinematicManager",
                          "fields": { "EnemyGeneral": "General", "BlackScreen3": "BlackScreen3" } } ] })",
        Vec3(0, 1, -30), false);
    auto* general = soldier_at<ThirdLevelEnemy>("General");
    // A second with his health intact shows that the general stays enabled until he falls.
    advance(1);
    EXPECT_TRUE(general->enabled());
    general->EnemyHealth = 0;
    step();
    EXPECT_FALSE(general->enabled());
    EXPECT_NE(find_object("BlackScreen3"), nullptr);
    // The component is already disabled here while its object is still active; the two are
    // switched off at different times.
    EXPECT_TRUE(general->game_object().active_self());
    // The extra 0.1 s keeps the check clear of the two-second boundary.
    advance(2.1);
    EXPECT_FALSE(general->game_object().active_self());
}

TEST_F(StorySoldierServicesTest, TheBulletHurtsOnlyThePlayerEndsOnUntaggedAndFliesOnPastAnyOtherTag) {
    struct Case {
        const char* tag;
        bool hurts;
        bool ends;
    };
    for (const Case& c :
         {Case{"Player", true, true}, Case{"Untagged", false, true}, Case{"Metal", false, false}}) {
        // The cases share the same assertions, so the tag tells which one failed.
        SCOPED_TRACE(c.tag);
        // The doubled braces are format escapes for single JSON braces. The box sits at z = 5 and
        // height 1, straight in the bullet's path.
        load_objects(fmt::format(R"({{ "name": "Thing", "tag": "{}", "transform": {{ "position": [0, 1, 5] }},
                                      "components": [ {{ "type": "BoxCollider" }} ] }})",
                                 c.tag),
                     Vec3(0, 1, -30), false);
        GameObject* bullet_template = nullptr;
        std::vector<std::string> problems;
        // A copy of the real template, fired along +z from the origin at height 1.
        SceneFileOptions options;
        ASSERT_TRUE(load_scene_text(scene(),
                                    R"({ "objects": [ { "prefab": "prefabs/enemy_bullet.json", "name": "Shot",
                                                  "transform": { "position": [0, 1, 0] } } ] })",
                                    "shot.json", problems, options))
            << ::testing::PrintToString(problems);
        bullet_template = find_object("Shot");
        ASSERT_NE(bullet_template, nullptr);
        step(2);
        if (c.hurts) {
            EXPECT_GE(blood_alpha(), 0.19f);
            EXPECT_LE(blood_alpha(), 0.31f);
        } else {
            EXPECT_EQ(blood_alpha(), 0);
        }
        // Looked up again by name, because the earlier pointer may refer to a destroyed object.
        // For "Metal" the shot is still found, so both sides are false.
        EXPECT_EQ(find_object("Shot") == nullptr, c.ends);
        advance(3.1);
        EXPECT_EQ(find_object("Shot"), nullptr) << "gone after 3 s in any case";
        // The next case reuses the names "Thing" and "Shot", so leftovers would confuse its
        // lookups.
        reset();
    }
}

}  // namespace
}  // namespace fps::test
