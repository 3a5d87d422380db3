// The scripted player drives the player rig of the firing range through the game's inputs:
// a session script walks, aims, fires, reloads and changes weapon, and steps that cannot
// finish say what they looked for and where they got to.

#include "combat/rig_range.h"

#include "app/session_script.h"
#include "support/game_process.h"
#include "support/step_runner.h"

#include <gmock/gmock.h>
#include "platform/animation/animator.h"
#include "platform/packages/first_person_controller.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "platform/ui/input.h"
#include "platform/ui/ui.h"

#include <filesystem>
#include <fstream>

namespace fps::test {
namespace {

// Plays session steps on a rig loaded into the test's own engine, then reads the guns, the body
// and the HUD to see what the steps did. Step text is parsed into a script, and its steps are
// played one at a time, frame by frame. All steps of a test share one input source, so a key left
// down by one would act on the next. Bad scripts are caught at two points: unknown options, keys
// and axes when the text is parsed, values of the wrong kind when the step runs. Two further tests
// send a script through the real program in a child process.
class ScriptedPlayerTest : public RigRangeTest {
protected:
    // Runs one step as the session runner does: called before each frame until it ends.
    StepResult run(const SessionStep& st) {
        // A step that cannot finish comes back as a Failed result. A value of the wrong kind
        // throws StepArgumentError instead, which passes through to the caller.
        return run_session_step(engine(), input, st, [this] { step(); });
    }
    // Takes the step objects separated by commas, without the surrounding list. A refused text is
    // recorded as a test failure and yields a script with no steps.
    SessionScript parse(const std::string& steps) {
        std::string error;
        auto s = parse_session_script("{\"steps\": [" + steps + "]}", "test.json", error);
        EXPECT_TRUE(s) << error;
        return s ? *s : SessionScript{};
    }
    // Viewport coordinates run from 0 to 1, so 0.5, 0.5 is the middle at any window size. The
    // result is the object that was hit, which may be a child of the one aimed at, or null when
    // the ray meets nothing. The scene needs a main camera.
    GameObject* at_screen_centre() {
        Camera* cam = Camera::main();
        Ray ray = cam->viewport_point_to_ray({0.5f, 0.5f, 0});
        auto hit = Physics::raycast(ray.origin, ray.direction);
        return hit ? hit->game_object : nullptr;
    }
    InputSource input;
};

TEST_F(ScriptedPlayerTest, ASessionWalksAimsEmptiesTheMagazineReloadsAndChangesWeapon) {
    load_rig_range({"Rifle1Equip", "Pistol1Equip"});
    // The order matters. Firing empties the magazine so that the reload has something to load, and
    // aiming and crouching come before the swap so that the end of the test can tell which of the
    // two the incoming pistol takes over.
    const SessionScript script = parse(R"(
        {"walk_to": [4, 0, 5], "timeout": 10},
        {"aim_at": {"tag": "Target"}},
        {"fire": {"until_empty": true}},
        {"reload": true},
        {"aim": true},
        {"crouch": true},
        {"swap_weapon": true})");
    ASSERT_EQ(script.steps.size(), 7u);
    GameObject* body =
        find_object_of_type<FirstPersonController>()->game_object().root()->find_child("Player");
    ASSERT_NE(body, nullptr);
    FPSCharacterController* rifle = gun("Rifle1");
    const Vec3 start = body->position();

    StepResult r = run(script.steps[0]);
    ASSERT_EQ(r.kind, StepResult::Done) << r.message;
    const Vec3 p = body->position();
    // Only x and z are compared, because arriving does not depend on the height of the body. The
    // distance from the start is checked as well, so a body that already stood near the point
    // would not pass.
    EXPECT_LE(glm::length(Vec2(p.x - 4, p.z - 5)), 0.5f);
    EXPECT_GT(glm::length(p - start), 5) << "walked there through the movement axes";
    // The step has ended, but the gun sees the released key only in the next frame, so one more is
    // played before the animator is read.
    step();
    EXPECT_FALSE(rifle->Anim->get_bool("Walk")) << "W is let go on arrival";

    r = run(script.steps[1]);
    ASSERT_EQ(r.kind, StepResult::Done) << r.message;
    // The step gave only a tag, and Target1 is the object expected to be picked for it. The ray
    // may land on one of its children, so a hit on a descendant counts too.
    GameObject* target = find_object("World/Targets/Target1");
    GameObject* seen = at_screen_centre();
    EXPECT_TRUE(seen == target || (seen && seen->is_child_of(target))) << (seen ? seen->path() : "nothing");

    r = run(script.steps[2]);
    ASSERT_EQ(r.kind, StepResult::Done) << r.message;
    // Read before another frame runs: the last round is gone while the animator still shows
    // shooting. The frame after that updates the ammunition text and ends the shooting.
    EXPECT_EQ(rifle->CurrentBulletsInMagazine, 0);
    EXPECT_TRUE(rifle->Anim->get_bool("Shoot"));
    step();
    EXPECT_EQ(rifle->BulletsText->text, "0/120");
    EXPECT_FALSE(rifle->Anim->get_bool("Shoot")) << "fire let go";

    r = run(script.steps[3]);
    ASSERT_EQ(r.kind, StepResult::Done) << r.message;
    step();
    // The 30 missing rounds come out of the reserve: 0/120 becomes 30/90.
    EXPECT_EQ(rifle->BulletsText->text, "30/90");

    r = run(script.steps[4]);
    ASSERT_EQ(r.kind, StepResult::Done) << r.message;
    EXPECT_TRUE(rifle->aim);
    EXPECT_TRUE(rifle->Anim->get_bool("Aim"));
    EXPECT_TRUE(manager->AimPositionChange);

    r = run(script.steps[5]);
    ASSERT_EQ(r.kind, StepResult::Done) << r.message;
    EXPECT_EQ(body->get_component<CharacterController>()->height(), 0.5f);

    r = run(script.steps[6]);
    ASSERT_EQ(r.kind, StepResult::Done) << r.message;
    FPSCharacterController* pistol = gun_in_hand();
    // Fatal on a mismatch, because the checks below read through this pointer.
    ASSERT_EQ(pistol, gun("Pistol1"));
    step();
    // The pistol counts its own rounds; the rifle's 30/90 does not carry over.
    EXPECT_EQ(pistol->BulletsText->text, "12/48");
    EXPECT_FALSE(pistol->aim) << "the gun coming in starts unaimed";
    EXPECT_FALSE(pistol->Anim->get_bool("Aim"));
    EXPECT_TRUE(pistol->Crouch) << "the posture carries over from the capsule";
}

TEST_F(ScriptedPlayerTest, AimAtFindsAChildByNameAndLookTurnsByDegrees) {
    load_rig_range({"Rifle1Equip"});
    StepResult r = run(parse(R"({"aim_at": {"object": "World/Targets/Target2", "child": "Head"}})").steps[0]);
    ASSERT_EQ(r.kind, StepResult::Done) << r.message;
    // Stricter than the check after aiming by tag: the step asked for this child, so a hit
    // elsewhere on the target does not count.
    EXPECT_EQ(at_screen_centre(), find_object("World/Targets/Target2")->find_child("Head"));

    GameObject* body =
        find_object_of_type<FirstPersonController>()->game_object().root()->find_child("Player");
    const float yaw_before = body->euler_angles().y;
    r = run(parse(R"({"look": {"yaw": 40, "pitch": 0}})").steps[0]);
    ASSERT_EQ(r.kind, StepResult::Done) << r.message;
    step();
    // Yaw wraps at a full circle, so the plain difference can be 360 off. A turn from 350 to 30
    // gives -320, and adding 360 restores the 40 that was asked for.
    float turned = body->euler_angles().y - yaw_before;
    if (turned < -180) turned += 360;
    if (turned > 180) turned -= 360;
    EXPECT_NEAR(turned, 40, 0.5f);
}

TEST_F(ScriptedPlayerTest, AStepWhoseOnScreenControlIsHiddenWaitsAndNamesTheControl) {
    load_rig_range({"Rifle1Equip", "Pistol1Equip"});
    struct Case {
        std::vector<const char*> hidden;  // controls under PlayerRig/HUD/Controls
        const char* step;
        const char* message;  // "" when the step finishes
    };
    // One rig serves all the cases, so they build on each other. The first walk leaves the player
    // at (4, 0, 5), and the second therefore names another point: the same one would already be
    // reached and no input would be needed. It also hides both walking controls, since one visible
    // control is enough to walk.
    const Case cases[] = {
        {{"MoveStick"}, R"({"walk_to": [4, 0, 5], "timeout": 10})", ""},  // the walk key still shows
        {{"MoveStick", "WalkKey"},
         R"({"walk_to": [0, 0, 5], "timeout": 0.5})",
         "walk_to: the on-screen control \"PlayerRig/HUD/Controls/MoveStick\" for Vertical stayed hidden for "
         "0.5 s"},
        {{"FireButton"},
         R"({"fire": 2, "timeout": 0.5})",
         "\"PlayerRig/HUD/Controls/FireButton\" for Mouse0"},
        {{"ReloadButton"},
         R"({"reload": true, "timeout": 0.5})",
         "\"PlayerRig/HUD/Controls/ReloadButton\" for R"},
        {{"CrouchButton"},
         R"({"crouch": true, "timeout": 0.5})",
         "\"PlayerRig/HUD/Controls/CrouchButton\" for C"},
        {{"AimButton"},
         R"({"aim": true, "timeout": 0.5})",
         "\"PlayerRig/HUD/Controls/AimButton\" for Mouse1"},
        {{"WeaponChangeButton"},
         R"({"swap_weapon": true, "timeout": 0.5})",
         "\"PlayerRig/HUD/Controls/WeaponChangeButton\" for U"},
        {{"SprintButton"},
         R"({"sprint": true, "timeout": 0.5})",
         "\"PlayerRig/HUD/Controls/SprintButton\" for LeftShift"},
        {{"LookPad"},
         R"({"look": {"yaw": 30}, "timeout": 0.5})",
         "\"PlayerRig/HUD/Controls/LookPad\" for Mouse X"},
    };
    for (const Case& c : cases) {
        // Remembered so that they can be shown again after the case; a control left hidden would
        // also block the cases that follow.
        std::vector<GameObject*> controls;
        for (const char* name : c.hidden) {
            controls.push_back(find_object(std::string("PlayerRig/HUD/Controls/") + name));
            ASSERT_NE(controls.back(), nullptr) << name;
            controls.back()->set_active(false);
        }
        const std::string failure = play(engine(), input, c.step, [this] { step(); });
        // The empty message needs its own branch: searching for an empty text succeeds in any
        // string, so a failed walk would pass unnoticed.
        if (*c.message)
            EXPECT_NE(failure.find(c.message), std::string::npos) << c.step << "\n" << failure;
        else
            EXPECT_EQ(failure, "") << c.step;
        // Holds after success and failure alike. Fire left pressed would shoot on into the next
        // cases.
        EXPECT_FALSE(input.holds_key("Mouse0")) << c.step;
        for (GameObject* o : controls) o->set_active(true);
    }
}

TEST_F(ScriptedPlayerTest, StepsThatCannotFinishSayWhatTheyLookedForAndWhereTheyGot) {
    struct Case {
        const char* step;
        const char* message;
    };
    // The rig is loaded once, so the reload case relies on no shot having been fired before it:
    // with 30/120 the magazine is full and R has nothing to load. The empty fire step is well
    // formed but gives no shots, seconds or until_empty to end it. The 0.05 s timeout covers only
    // a few frames, too few to turn to Target2, so the message can report what the view meets
    // instead.
    const Case cases[] = {
        {R"({"aim_at": {"tag": "Nobody"}})", "found no active object tagged \"Nobody\""},
        {R"({"aim_at": "World/Targets/Target3"})", "found no active object \"World/Targets/Target3\""},
        {R"({"walk_to": [0, 0, 40], "timeout": 3})", "m short of (0.00, 0.00, 40.00) after 3 s"},
        {R"({"reload": true})", "R started no reload (Rifle1 holds 30/120"},
        {R"({"fire": {}})", "say how long"},
        {R"({"aim_at": {"tag": "Target", "child": "Tail"}})",
         "found no active object tagged \"Target\" with a child \"Tail\""},
        {R"({"aim_at": "World/Targets/Target2", "timeout": 0.05})",
         "the screen centre did not meet \"World/Targets/Target2\" within 0.05 s; it meets \"World/Floor\""},
        {R"({"walk_to": "World/Nowhere"})", "found no active object \"World/Nowhere\""},
    };
    load_rig_range({"Rifle1Equip"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        const StepResult r = run(parse(c.step).steps[0]);
        EXPECT_EQ(r.kind, StepResult::Failed);
        EXPECT_NE(r.message.find(c.message), std::string::npos) << r.message;
    }
}

// The steps are there in the shipped program too: a script naming them parses, and a step that
// finds nothing to do in the main menu fails the session with its message.
TEST(ScriptedPlayerProgramTest, FpsgamePlayKnowsTheScriptedPlayerSteps) {
    // The process id keeps test programs running side by side out of each other's folders.
    const auto dir =
        std::filesystem::temp_directory_path() / ("fps-scripted-player-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const auto script = dir / "aim.json";
    // No start scene is named, so the session opens in the main menu. The wait lets two frames
    // pass first, which makes the aim the second step; steps are counted from zero, hence steps[1]
    // in the message.
    std::ofstream(script)
        << R"({"steps": [ {"wait_frames": 2}, {"aim_at": {"tag": "Target"}, "timeout": 0.1} ]})";
    const GameRun r = run_game("play --script " + script.string() + " --data-dir " + (dir / "data").string());
    // Removed before the checks, since the run's code and output are already held in r.
    std::filesystem::remove_all(dir);
    EXPECT_EQ(r.code, 1) << r.out;
    EXPECT_NE(r.out.find("steps[1] (aim_at): no player with a camera in the scene"), std::string::npos)
        << r.out;
}

}  // namespace
}  // namespace fps::test

namespace fps::test {
namespace {

// The parser lets all of these through, as it looks at option names and not at the kind of their
// values. The step itself checks the value when it starts and throws.
TEST_F(ScriptedPlayerTest, OptionsOfTheWrongKindFailTheStepNamingTheOption) {
    load_rig_range({"Rifle1Equip", "Pistol1Equip"});
    // The expected texts open with the path of the option, down to the entry of a list:
    // categories[1] is "Nope", because "Shotgun" at index 0 is accepted. Range counts as well as
    // kind, so a yaw of 1e9 is refused although it is a number, and so is a fire count of 0. Text
    // is not converted: "2" is no count.
    const struct {
        const char* step;
        const char* message;
    } cases[] = {
        {R"({"fire": {"shots": "x"}})",
         "fire.shots: expected a whole number 1 to 1000000, got the text \"x\""},
        {R"({"fire": 0})", "fire: expected a whole number 1 to 1000000"},
        {R"({"fire": {"until_empty": 1}})", "fire.until_empty: expected true or false"},
        {R"({"walk_to": [1, "a", 2]})", "walk_to: expected a point [x, y, z] of numbers"},
        {R"({"walk_to": {"point": [1, 2]}})", "walk_to.point: expected a point [x, y, z]"},
        {R"({"look": {"yaw": 1e9}})", "look.yaw: expected a number -3600 to 3600"},
        {R"({"aim_at": {"tag": 5}})", "aim_at.tag: expected a text, got the number 5"},
        {R"({"aim": "yes"})", "aim: expected true or false"},
        {R"({"sprint": "fast"})", "sprint: expected true, false or the seconds to sprint"},
        {R"({"walk_to": [40, 0, 40], "timeout": "x"})", "timeout: expected a number"},
        {R"({"throw_grenade": "2"})",
         "throw_grenade: expected a count 1 to 1000 (or true for one), got the text \"2\""},
        {R"({"stab": {}})", "stab: expected a count 1 to 1000 (or true for one), got an object"},
        {R"({"man_post": "yes"})", "man_post: expected true or false, got the text \"yes\""},
        {R"({"reload": false})", "reload: expected true, got false"},
        {R"({"swap_weapon": false})", "swap_weapon: expected true, got false"},
        {R"({"aim_at": 5})",
         "aim_at: expected an object's path, {\"object\": path} or {\"tag\": tag}, got the number 5"},
        {R"({"walk_to": 5})",
         "walk_to: expected a point [x, y, z], an object's path or {\"point\": [x, y, z]}"},
        {R"({"fight_waves": {"through": 1, "categories": ["Shotgun", "Nope"]}})",
         "fight_waves.categories[1]: expected a firearm category (RiflesAndSniper, PistolsAndSMG, Shotgun, "
         "GrenadeLauncher or Crossbow), got the text \"Nope\""},
        {R"({"fight_waves": {"through": 1, "categories": ["Shotgn"]}})",
         "got the text \"Shotgn\" (did you mean \"Shotgun\"?)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.step);
        const SessionScript script = parse(c.step);
        // Fatal, because the next lines index the list. It also confirms that the parser accepted
        // the step, so the error caught below comes from running it.
        ASSERT_EQ(script.steps.size(), 1u);
        try {
            run(script.steps[0]);
            // Reached only when the step returns instead of throwing. The failure is not fatal, so
            // the remaining cases still run.
            ADD_FAILURE() << "the step ran";
        } catch (const StepArgumentError& e) {
            EXPECT_THAT(e.what(), ::testing::HasSubstr(c.message));
        }
    }
}

}  // namespace
}  // namespace fps::test

namespace fps::test {
namespace {

// A misspelt option, key or axis is refused when the script is read, before anything plays.
TEST(ScriptedPlayerOptionsTest, UnknownOptionsKeysAndAxesAreRefusedWhenTheScriptIsRead) {
    // An unknown name inside a step is reported with the step's index and kind. The misspelt
    // "timout" stands beside the step's own key, where a word could be either a step or an option,
    // so that message gives the index alone and says "step or option".
    const struct {
        const char* step;
        const char* message;
    } cases[] = {
        {R"({"fight_waves": {"through": 1, "keep_distnce": 3}})",
         "steps[0] (fight_waves): fight_waves.keep_distnce: unknown option (did you mean "
         "\"keep_distance\"?)"},
        {R"({"fight": {"tags": ["T"], "moves": false}})",
         "steps[0] (fight): fight.moves: unknown option (did you mean \"move\"?)"},
        {R"({"aim_at": {"tag": "Target", "kid": "Head"}})", "aim_at.kid: unknown option"},
        {R"({"aim": {"on": true}})", "steps[0] (aim): aim.on: unknown option"},
        {R"({"press": "NoSuchKey"})", "steps[0] (press): press: unknown key \"NoSuchKey\""},
        {R"({"hold": "LeftShfit", "seconds": 1})",
         "hold: unknown key \"LeftShfit\" (did you mean \"LeftShift\"?)"},
        {R"({"release": "Mouse9"})", "release: unknown key \"Mouse9\""},
        {R"({"axis": "Mouse Z", "value": 1})", "axis: unknown axis \"Mouse Z\" (did you mean \"Mouse X\"?)"},
        {R"({"fire": 3, "timout": 2})",
         "steps[0]: unknown step or option \"timout\" (did you mean \"timeout\"?)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.step);
        std::string error;
        // The parser is called directly, with no engine or scene. A refusal returns no script and
        // puts the reason into error.
        EXPECT_FALSE(parse_session_script(std::string("{\"steps\": [") + c.step + "]}", "test.json", error));
        EXPECT_THAT(error, ::testing::HasSubstr(c.message));
    }
    // Names are matched as the input layer matches them; the options each step reads pass.
    std::string error;
    // The counterpart to the refusals, so that the check does not become too strict: "left shift"
    // and "mouse_x" must pass for LeftShift and Mouse X despite their case, space and underscore.
    EXPECT_TRUE(parse_session_script(R"({"steps": [{"press": "left shift"}, {"axis": "mouse_x", "value": 1},
        {"fight_waves": {"through": 2, "until": {"scene": 1}, "wave_seconds": 60, "keep_distance": 3,
                         "roam": 5, "categories": ["Shotgun"], "lives": 1}},
        {"walk_to": {"tag": "T", "child": "C", "within": 1}}, {"fire": {"shots": 1, "seconds": 1}}]})",
                                     "test.json", error))
        << error;
}

TEST(ScriptedPlayerProgramTest, AScriptWithAnUnknownOptionIsRefusedBeforeItPlays) {
    // The prefix differs from that of the other program test, because both add the process id and
    // would share a folder when run in one process.
    const auto dir =
        std::filesystem::temp_directory_path() / ("fps-step-options-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const auto script = dir / "typo.json";
    // The same typo as in the table above, this time sent through the real program.
    std::ofstream(script) << R"({"steps": [ {"fight_waves": {"through": 1, "keep_distnce": 3}} ]})";
    const GameRun r = run_game("play --script " + script.string() + " --data-dir " + (dir / "data").string());
    std::filesystem::remove_all(dir);
    // Code 2 means the script was refused on reading; a step that fails while playing gives 1, as
    // in the main menu test. The absent summary shows that no session was played.
    EXPECT_EQ(r.code, 2) << r.out;
    EXPECT_THAT(r.out, ::testing::HasSubstr("fight_waves.keep_distnce: unknown option (did you mean"));
    EXPECT_THAT(r.out, ::testing::Not(::testing::HasSubstr("summary")));
}

}  // namespace
}  // namespace fps::test
