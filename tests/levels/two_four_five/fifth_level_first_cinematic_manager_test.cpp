// Level five's opening: the fog of the sky ride and the objects of the cinematic and the ride at
// each of its timed steps, the title card with its music at 17 s, and the ally model put in place
// a second after the hand-over.

#include "support/engine_fixture.h"

#include "levels/two_four_five/fifth_level_first_cinematic_manager.h"
#include "platform/audio/audio.h"
#include "platform/data/scene_file.h"
#include "platform/render/render_state.h"
#include "progress/audio_manager.h"

#include <string>
#include <vector>

namespace fps::test {
namespace {

// Loads a small scene in which every object the opening switches is a plain named object, so each
// test needs only to move time on and look at active flags, fog and poses.
class FifthLevelFirstCinematicManagerTest : public EngineTest {
protected:
    void SetUp() override {
        std::string objects;
        // Each generated entry ends in a comma because fixed entries always follow it in the scene
        // text; the field entries below rely on the same.
        for (const char* name : kShown) objects += std::string(R"({ "name": ")") + name + R"(" },)";
        for (const char* name : kHidden)
            objects += std::string(R"({ "name": ")") + name + R"(", "active": false },)";
        std::string fields;
        // One name serves as both field and object, as in "CloudObj": "CloudObj", so a name added
        // to either list must match a field of the manager exactly.
        for (const char* name : kShown) fields += std::string("\"") + name + "\": \"" + name + "\",";
        for (const char* name : kHidden) fields += std::string("\"") + name + "\": \"" + name + "\",";
        // The ally and its child start turned by 90 and 30 degrees and away from the origin, so
        // that the later pose checks can't pass on untouched values.
        const std::string text = R"({ "objects": [ )" + objects + R"(
            { "name": "FirstCinematic", "children": [ { "name": "RifleParentObj" } ] },
            { "name": "FriendCinematicObj", "transform": { "position": [1, 2, 3], "rotation": [0, 90, 0] },
              "children": [ { "name": "Child", "transform": { "rotation": [30, 0, 0] } } ] },
            { "name": "SoundTable", "components": [ { "type": "AudioManager", "fields": { "sounds": [
                { "name": "BackGroundSound1", "clip": "audio/menu_music.clip.json", "loop": true } ] } } ] },
            { "name": "Opening", "components": [ { "type": "FifthLevelFirstCinematicManager", "fields": { )" +
                                 fields + R"(
                "FirstCinematic": "FirstCinematic", "RifleParentObj": "FirstCinematic/RifleParentObj",
                "FriendCinematicObj": "FriendCinematicObj", "FriendCinematicChildObj": "FriendCinematicObj/Child" } } ] }
        ] })";
        std::vector<std::string> problems;
        ASSERT_TRUE(load_scene_text(scene(), text, "opening.json", problems))
            << ::testing::PrintToString(problems);
        // A load that returns true must also report no problems.
        ASSERT_TRUE(problems.empty()) << ::testing::PrintToString(problems);
        // The first checks of the test read what the manager has done by the end of this one step.
        step();
    }
    // False for a missing object as well as for an inactive one, so a false result does not tell
    // switched off from destroyed. It reads the object's own flag, which is enough here since the
    // names asked for are all root objects.
    bool shown(const char* name) {
        GameObject* o = scene().find_by_path(name);
        return o && o->active_self();
    }
    float fog() { return RenderSettings::current().fog_density; }

    // Active when the opening starts.
    static constexpr const char* kShown[] = {"MainCanvas",
                                             "CinematicCamera",
                                             "CinematicHelicopter1",
                                             "CinematicHelicopter2",
                                             "CinematicHelicopter3",
                                             "CinematicHelicopter4",
                                             "WhiteScreenObj",
                                             "ThirtyMinAgoTextObj",
                                             "BlackScreenCanvas",
                                             "PlayerCinematicObj",
                                             "CloudObj"};
    // Inactive when it starts.
    static constexpr const char* kHidden[] = {"MainPlayerHelicopter", "MainFriendHelicopter",
                                              "FriendHelicopter2",    "BlackScreenCanvas3",
                                              "FirstIntroManagerObj", "FirstIntroUI"};
};

// The advances add up to 14.9, 15.1, 17.1, 26.6, 34.7 and 35.7 s after the step in SetUp, so each
// check falls shortly before or after a timed step.
TEST_F(FifthLevelFirstCinematicManagerTest, EachTimedStepSetsTheFogAndSwitchesItsObjectsInTurn) {
    EXPECT_FALSE(shown("MainCanvas")) << "the HUD is off during the cinematic";
    EXPECT_FLOAT_EQ(fog(), 0.002f);
    advance(14.9);
    EXPECT_FLOAT_EQ(fog(), 0.002f);
    advance(0.2);
    EXPECT_FLOAT_EQ(fog(), 0.0008f);
    // Still off at 15.1 s, which shows that the fog change and the title card are separate steps.
    EXPECT_FALSE(shown("FirstIntroUI"));
    advance(2);
    EXPECT_TRUE(shown("FirstIntroManagerObj"));
    EXPECT_TRUE(shown("FirstIntroUI"));
    // The scene gives this entry no source, so one must have been set up at run time before this
    // line.
    auto* table = scene().find_by_path("SoundTable")->get_component<AudioManager>();
    EXPECT_TRUE(table->sounds[0].source->is_playing()) << "BackGroundSound1 with the title card";
    advance(9.5);
    EXPECT_FLOAT_EQ(fog(), 0.0015f);

    advance(8.1);  // 34.6 s: the hand-over
    // These are all the names in kShown; MainCanvas has been off since the first step and must not
    // have come back yet.
    for (const char* off :
         {"CinematicHelicopter1", "CinematicHelicopter2", "CinematicHelicopter3", "CinematicHelicopter4",
          "CinematicCamera", "WhiteScreenObj", "ThirtyMinAgoTextObj", "BlackScreenCanvas",
          "PlayerCinematicObj", "CloudObj", "MainCanvas"})
        EXPECT_FALSE(shown(off)) << off;
    for (const char* on :
         {"MainPlayerHelicopter", "MainFriendHelicopter", "FriendHelicopter2", "BlackScreenCanvas3"})
        EXPECT_TRUE(shown(on)) << on;
    // The lookup also finds inactive objects, so null means the rifle is gone and not merely
    // hidden. Its parent has to outlive it until the next check, a second later.
    EXPECT_EQ(scene().find_by_path("FirstCinematic/RifleParentObj"), nullptr) << "the rifle is destroyed";
    EXPECT_NE(scene().find_by_path("FirstCinematic"), nullptr);
    // The same density as at the start, told apart from it by the 0.0015 seen in between.
    EXPECT_FLOAT_EQ(fog(), 0.002f);

    advance(1);  // 35.6 s: the ride begins
    EXPECT_TRUE(shown("MainCanvas"));
    EXPECT_FALSE(shown("BlackScreenCanvas3"));
    EXPECT_EQ(scene().find_by_path("FirstCinematic"), nullptr);
    GameObject* ally = scene().find_by_path("FriendCinematicObj");
    // Exact equality holds because the position is set outright, not reached by movement.
    EXPECT_EQ(ally->position(), Vec3(413.181f, 260.519f, 832.543f));
    EXPECT_EQ(ally->local_rotation(), quat_identity());
    // Checked separately, since resetting the parent alone would leave the child's own 30 degrees
    // in place.
    EXPECT_EQ(scene().find_by_path("FriendCinematicObj/Child")->local_rotation(), quat_identity());
}

}  // namespace
}  // namespace fps::test
