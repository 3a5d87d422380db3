// Level one's small components: the crouch and run keys of the test control, the water volumes
// and which tag each waits for, and the content rules of the opening's soldier group and the
// hostage's guard.

#include "support/engine_fixture.h"

#include "combat/third_level_enemy_first_level_new.h"
#include "levels/one_three/first_level_new_character_controller.h"
#include "platform/data/content_check.h"
#include "platform/data/project_settings.h"
#include "platform/data/scene_file.h"
#include "platform/packages/first_person_controller.h"
#include "platform/physics/character_controller.h"
#include "platform/ui/input.h"

namespace fps::test {
namespace {

class LevelOneHelpersTest : public EngineTest {
protected:
    // Takes the bare object list and wraps it into a scene, so a test writes only its objects,
    // separated by commas. Unlike a plain success check it also demands an empty problem list, so
    // a mistyped field in a test's own JSON stops it here.
    void load(const std::string& objects) {
        apply_project_settings();
        std::vector<std::string> problems;
        ASSERT_TRUE(load_scene_text(scene(), "{\"objects\": [" + objects + "]}", "helpers.json", problems))
            << ::testing::PrintToString(problems);
        ASSERT_TRUE(problems.empty()) << ::testing::PrintToString(problems);
        step();
    }
    GameObject* object(const std::string& path) {
        GameObject* o = scene().find_by_path(path);
        EXPECT_NE(o, nullptr) << path;
        return o;
    }
    // Stands for the keyboard. It belongs to the fixture, so a key left down by one test does not
    // carry over into another.
    InputSource input;
};

TEST_F(LevelOneHelpersTest, CTogglesCrouchingAndBackAndHoldingShiftRuns) {
    load(R"({ "name": "Player", "tag": "Player", "transform": { "position": [0, 1, 0] },
              "components": [ { "type": "CharacterController", "fields": { "height": 1.8 } },
                              { "type": "FirstPersonController" } ] },
            { "name": "Keys", "components": [ { "type": "FirstLevelNewCharacterController",
                                                "fields": { "FirstPersonCharacter": "Player" } } ] })");
    auto* keys = object("Keys")->get_component<FirstLevelNewCharacterController>();
    auto* capsule = object("Player")->get_component<CharacterController>();
    auto* fpc = object("Player")->get_component<FirstPersonController>();
    struct Expected {
        bool crouch;
        float height, walk, run;
    };
    // The first press gives the crouched row and the second the standing one, whose 1.8 is the
    // height authored above, so the capsule must get back exactly what it had. The key is released
    // for a frame in between, because a key that is simply held would not count as a second press.
    for (const Expected& e : {Expected{true, 0.5f, 2, 4}, Expected{false, 1.8f, 5, 10}}) {
        input.press_key("C");
        step();
        input.release_key("C");
        step();
        EXPECT_EQ(keys->Crouch, e.crouch);
        EXPECT_FLOAT_EQ(capsule->height(), e.height);
        EXPECT_FLOAT_EQ(fpc->walk_speed, e.walk);
        EXPECT_FLOAT_EQ(fpc->run_speed, e.run);
    }
    // Checked after the second row, when the player stands again, so that Shift alone accounts for
    // the change. is_walking is the inverse of running: false while the key is down, true again
    // one frame after it is released.
    EXPECT_TRUE(fpc->is_walking);
    input.press_key("LeftShift");
    step();
    EXPECT_FALSE(fpc->is_walking) << "holding Left Shift runs";
    input.release_key("LeftShift");
    step();
    EXPECT_TRUE(fpc->is_walking);
}

TEST_F(LevelOneHelpersTest, EachWaterVolumeShowsItsEffectForItsOwnTagOnly) {
    // Two wading bodies: the ally's tag and the one-word tag the water mark waits for.
    load(R"({ "name": "Water", "transform": { "position": [0, 0, 0] },
              "components": [ { "type": "BoxCollider", "fields": { "is_trigger": true, "size": [4, 2, 4] } },
                              { "type": "Rigidbody", "fields": { "is_kinematic": true, "use_gravity": false } },
                              { "type": "WaterMark", "fields": { "FriendParticle": "Water/Mark" } },
                              { "type": "WaterTrailTrigger", "fields": { "WaterTrailParticle": "Water/Trail" } },
                              { "type": "FriendWaterParticle", "fields": { "WaterParticle": "Water/Splash" } } ],
              "children": [ { "name": "Mark", "active": false }, { "name": "Trail", "active": false },
                            { "name": "Splash", "active": false } ] },
            { "name": "Ally", "tag": "First Level Friend", "transform": { "position": [0, 0, 20] },
              "components": [ { "type": "BoxCollider", "fields": { "size": [0.5, 1, 0.5] } } ] },
            { "name": "Other", "tag": "FirstLevelFriend", "transform": { "position": [0, 0, -20] },
              "components": [ { "type": "BoxCollider", "fields": { "size": [0.5, 1, 0.5] } } ] })");
    // Puts the names of the visible effects into one string, so a single comparison covers what is
    // shown and what is not. The trailing space belongs to the expected text: the trail alone
    // reads "trail ".
    auto shown = [&] {
        return std::string(object("Water/Mark")->active_self() ? "mark " : "") +
               (object("Water/Trail")->active_self() ? "trail " : "") +
               (object("Water/Splash")->active_self() ? "splash" : "");
    };
    // The two tags differ only in their spaces. Each body starts 20 m away, well outside the 4 m
    // wide volume, and they go in one after the other so that an effect can be put down to one
    // tag.
    object("Ally")->set_position(Vec3(0));
    step(3);
    EXPECT_EQ(shown(), "trail ") << "the ally's trail; the mark waits for the one-word tag";
    // Leaving must hide the trail again. An empty result here also gives the second body a clean
    // start.
    object("Ally")->set_position(Vec3(0, 0, 20));
    step(3);
    EXPECT_EQ(shown(), "");
    object("Other")->set_position(Vec3(0));
    step(3);
    EXPECT_EQ(shown(), "mark ");
    object("Other")->set_position(Vec3(0, 0, -20));
    step(3);
    EXPECT_EQ(shown(), "") << "and nothing ever shows the splash";
}

// The root is inactive, so none of these components runs. Two things are authored against the
// rules: the soldier group is active and the guard has 0 health. load() still accepts the scene,
// as these rules are applied by run_content_checks and not by loading.
TEST_F(LevelOneHelpersTest, ContentChecksNameASoldierGroupAuthoredActiveAndAGuardAuthoredDead) {
    load(R"({ "name": "File", "active": false, "children": [
              { "name": "Enemies", "children": [
                { "prefab": "prefabs/soldier_first_level.json", "name": "Guard",
                  "overrides": { "": { "components": { "ThirdLevelEnemyFirstLevelNew": { "fields": { "EnemyHealth": 0 } } } } } } ] },
              { "name": "Opening", "components": [ { "type": "FirstLevelNewEnemiesRespawn", "fields": { "Enemies": "File/Enemies" } } ] },
              { "name": "SafePoint" },
              { "name": "Hostage", "components": [ { "type": "FirstLevelNewHostage",
                  "fields": { "Enemy": "File/Enemies/Guard", "T1": "File/SafePoint" } } ] } ] })");
    // The soldier's own rules (the tags it looks up) are not this test's.
    auto ours = [&] {
        // Keeps the lines whose component name begins with FirstLevelNew right after the colon and
        // space. "Opening: FirstLevelNewEnemiesRespawn" passes, while a line about
        // ThirdLevelEnemyFirstLevelNew does not, although it contains the same words.
        std::vector<std::string> all, mine;
        run_content_checks(*object("File"), "level.json", true, all);
        for (const std::string& p : all)
            if (p.find(": FirstLevelNew") != std::string::npos) mine.push_back(p);
        return mine;
    };
    std::vector<std::string> problems = ours();
    // Fatal because the checks below index into the list. They also expect the problems in the
    // order of the objects, Opening before Hostage.
    ASSERT_EQ(problems.size(), 2u) << ::testing::PrintToString(problems);
    EXPECT_NE(
        problems[0].find("Opening: FirstLevelNewEnemiesRespawn.Enemies: 'Enemies' must be authored inactive"),
        std::string::npos)
        << problems[0];
    EXPECT_NE(problems[1].find(
                  "Hostage: FirstLevelNewHostage.Enemy: the guard 'Guard' is authored with EnemyHealth "
                  "at 0 or below"),
              std::string::npos)
        << problems[1];

    // Authored as the shipped level has them, nothing is named.
    object("File/Enemies")->set_active(false);
    // Changes the loaded objects in place and runs the same checks again, so the two corrections
    // are the only difference between two problems and none.
    object("File/Enemies/Guard")->get_component<ThirdLevelEnemyFirstLevelNew>()->EnemyHealth = 3;
    problems = ours();
    EXPECT_TRUE(problems.empty()) << ::testing::PrintToString(problems);
}

}  // namespace
}  // namespace fps::test
