// Level one's shipped scene (build index 2): the opening holds everyone back for 27 s and lets
// them go in one frame, the hostage's check and escape against its guard, the last cinematics'
// animation events, the houses' volumes and the bridge, on the scene as it ships.

#include "support/engine_fixture.h"

#include "combat/third_level_enemy_first_level_new.h"
#include "levels/one_three/first_level_new_friend_nav.h"
#include "levels/one_three/first_level_new_hostage.h"
#include "levels/one_three/player_trigger_enter_check.h"
#include "platform/animation/animator.h"
#include "platform/data/project_settings.h"
#include "platform/data/scene_file.h"
#include "platform/navigation/navigation.h"
#include "platform/packages/first_person_controller.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "platform/render/render_state.h"
#include "platform/services/prefs.h"
#include "platform/ui/ui.h"

#include <fstream>
#include <sstream>

namespace fps::test {
namespace {

// Every test calls load() itself rather than having it run in a SetUp, so the moments the tests
// wait for, such as 28 s, are counted from a scene the test has just started.
class FirstLevelNewSceneTest : public EngineTest {
protected:
    // Preferences and project settings are written before the scene text is read, so a component
    // that looks at them while loading or in its first frame finds the values in place. The
    // closing step() gives the scene that first frame.
    void load() {
        apply_project_settings();
        Prefs::set_float("FPSSensitivityValue", 2);
        Prefs::set_string("Rifle1Equip", "On");
        std::ifstream in(std::string(FPS_TEST_FIXTURES) + "/../../assets/scenes/first_level_new.json");
        std::stringstream text;
        text << in.rdbuf();
        std::vector<std::string> problems;
        ASSERT_TRUE(load_scene_text(scene(), text.str(), "scenes/first_level_new.json", problems))
            << ::testing::PrintToString(problems);
        step();
    }
    // Uses EXPECT because a gtest ASSERT cannot be used in a function that returns a value. A
    // wrong path is therefore reported by name, and null still goes back to the caller, most of
    // whom use the result at once.
    GameObject* object(const std::string& path) {
        GameObject* o = scene().find_by_path(path);
        EXPECT_NE(o, nullptr) << path;
        return o;
    }
    ThirdLevelEnemyFirstLevelNew* soldier(const std::string& name) {
        return object("Enemies/" + name)->get_component<ThirdLevelEnemyFirstLevelNew>();
    }
    FirstLevelNewHostage* hostage() { return object("Hostage")->get_component<FirstLevelNewHostage>(); }
    // All three must hold together: the controller runs, the HUD is shown and the camera under the
    // player draws. One of them alone does not count as being able to act.
    bool player_can_act() {
        GameObject* player = object("PlayerRig/Player");
        return player->get_component<FirstPersonController>()->is_active_and_enabled() &&
               object("PlayerRig/HUD")->active_in_hierarchy() &&
               player->get_component_in_children<Camera>(true)->enabled();
    }
};

TEST_F(FirstLevelNewSceneTest, NobodyActsInTheOpeningAndEveryoneStartsInOneFrameAt27Seconds) {
    load();
    step();
    // Taken while the opening still holds everyone, and compared after the release with a 5 cm
    // allowance, so a player that slid or sank during the 27 s shows up.
    const Vec3 player_at = object("PlayerRig/Player")->position();
    // The wait ends in the first frame in which any one of the four comes on. The checks below run
    // without another step, so if one were a single frame ahead of the others, the later ones
    // would still read as off and fail.
    ASSERT_TRUE(run_until(
        [&] {
            return object("Ally")->active_self() || object("Enemies")->active_self() || player_can_act() ||
                   object("Vitals")->active_self();
        },
        30));
    EXPECT_NEAR(Time::time(), 27, 0.02);
    // Both 27-s steps end in this same frame: the soldiers find the vitals object when they start.
    EXPECT_TRUE(object("Ally")->active_self());
    EXPECT_TRUE(object("Enemies")->active_self());
    EXPECT_TRUE(object("Vitals")->active_self());
    EXPECT_TRUE(player_can_act());
    EXPECT_FALSE(object("OpeningShots/CinematicCameraFirst")->active_self());
    EXPECT_FALSE(object("OpeningShots/Dust")->active_self());
    EXPECT_TRUE(object("OpeningShots/HelicopterSound")->active_self());
    EXPECT_LT(glm::distance(object("PlayerRig/Player")->position(), player_at), 0.05f) << "nothing moved";
    // The soldiers have only just been switched on, so they get three frames to start and look
    // things up before the log is searched for a complaint.
    step(3);
    EXPECT_FALSE(log().contains("vitals")) << "every soldier found the vitals object";
}

// The hostage's four ways, each from a fresh load: 28 s in, the soldiers are on.
struct HostageCase {
    const char* name;
    int health;  // the hostage's health when the guard goes down (or at once)
    bool shot;   // a hit of the player's gun first
    bool guard_down;
    bool runs;  // the escape starts
};
// Rows without a shot have their health written straight into the hostage, while the first row
// gets to 2 through take_hit(1). The row order matters only for the test names, which use the
// index.
const HostageCase kHostageCases[] = {
    {"a hit ragdolls at once and the guard's death still frees it", 2, true, true, true},
    {"no escape at health 0", 0, false, true, false},
    {"health gone without a hit: it falls within 0.5 s", 0, false, false, false},
};

// Being parameterised, each row runs as a test of its own with a new fixture, so a fallen hostage
// or a dead guard from one row cannot reach the next.
class HostageTest : public FirstLevelNewSceneTest, public ::testing::WithParamInterface<HostageCase> {};

// The rows leave at different points: the one with neither shot nor dead guard returns after the
// fall, the one at health 0 with the guard down returns once it is clear that no escape starts,
// and the shot one runs on to the safe point.
TEST_P(HostageTest, FallsOrRunsForItsSafePointByItsHealthAndItsGuard) {
    {
        const HostageCase& c = GetParam();
        load();
        advance(28);
        FirstLevelNewHostage* h = hostage();
        auto* agent = object("Hostage")->get_component<NavMeshAgent>();
        auto* body = object("Hostage/Body")->get_component<Rigidbody>();
        ASSERT_TRUE(body->is_kinematic()) << "the ragdoll starts off";
        if (c.shot) {
            // A hit is two calls, one with the direction and the body struck and one that takes
            // the health. No frame passes before the ragdoll is checked, so it must be the calls
            // themselves that release it and not a later update.
            h->on_enemy_shot(Vec3(0, 0, 1), body);
            h->take_hit(1);
            EXPECT_FALSE(body->is_kinematic()) << "every hit ragdolls it at once";
            EXPECT_EQ(h->Health, 2);
        } else {
            h->Health = c.health;
        }
        // Nothing tells the hostage about its health here. It has to notice the 0 by itself, and
        // half a second is the longest it may take.
        if (!c.shot && !c.guard_down) {
            advance(0.5);
            EXPECT_FALSE(body->is_kinematic());
            EXPECT_FALSE(h->Anim->enabled());
            EXPECT_EQ(object("Hostage/Body")->layer(), 16);
            EXPECT_FALSE(h->DoForOnce2);
            return;
        }
        soldier("Enemy27")->EnemyHealth = 0;
        advance(0.5);
        // DoForOnce is still set while the escape has not been taken up. With runs true it must
        // have dropped to false by now, and with runs false it must still be true.
        EXPECT_EQ(h->DoForOnce, !c.runs) << "the check saw the guard down";
        // Together with the 0.5 s above this makes 2 s since the guard's death: up to 0.5 s until
        // the check sees it and the 1.5 s the escape then waits.
        advance(1.5);
        if (!c.runs) {
            EXPECT_FLOAT_EQ(agent->speed(), 0);
            EXPECT_TRUE(h->DoForOnce) << "the escape never starts";
            return;
        }
        EXPECT_FLOAT_EQ(agent->speed(), 3.5f);
        ASSERT_TRUE(run_until([&] { return h->DisT1 <= 2; }, 10)) << h->DisT1;
        advance(0.5);
        EXPECT_FLOAT_EQ(agent->speed(), 0) << "it stops at its safe point";
    }
}
// The index serves as the name because gtest allows only letters, digits and underscores there,
// and the case names contain spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Cases, HostageTest, ::testing::ValuesIn(kHostageCases),
                         [](const auto& info) { return std::to_string(info.index); });

TEST_F(FirstLevelNewSceneTest, TheHostageRunsWithTheRunPoseAndStopsWithinTwoMetresOfItsSafePoint) {
    load();
    advance(28);
    FirstLevelNewHostage* h = hostage();
    auto* agent = object("Hostage")->get_component<NavMeshAgent>();
    soldier("Enemy27")->EnemyHealth = 0;
    advance(0.5);
    // The pose must be off 1.9 s after the guard's death and on at 2.1 s, which brackets the 2 s
    // made of a check within 0.5 s and a wait of 1.5 s.
    advance(1.4);
    EXPECT_FALSE(h->Anim->get_bool("Run")) << "the escape waits 1.5 s";
    advance(0.2);
    EXPECT_TRUE(h->Anim->get_bool("Run"));
    EXPECT_FLOAT_EQ(agent->speed(), 3.5f);
    // Waits for the pose to end, not for the distance, so that the distance and the speed read
    // next belong to the same frame and all three must agree.
    ASSERT_TRUE(run_until([&] { return !h->Anim->get_bool("Run"); }, 10));
    EXPECT_LE(h->DisT1, 2);
    EXPECT_FLOAT_EQ(agent->speed(), 0);
    EXPECT_GT(h->Health, 0);
}

struct EventCase {
    const char* object;
    const char* method;
    float fog;       // -1: the fog is left
    float base_map;  // -1: the terrain is left
    bool enemies_off;
};
// The receiver decides the result, not the method name alone: TerrainSettingChange sets 250 on
// BombPlant2 but 200 on FighterJetLanding, which is why each row carries its object.
const EventCase kEventCases[] = {
    {"Cinematics/BombPlant2", "EnemiesDeactive", -1, -1, true},
    {"Cinematics/BombPlant2", "FogDensity003", 0.003f, -1, false},
    {"Cinematics/BombPlant2", "FogDensity005", 0.005f, -1, false},
    {"Cinematics/BombPlant2", "TerrainSettingChange", -1, 250, false},
    {"Cinematics/FighterJetLanding", "Fog0035Density", 0.0035f, -1, false},
    {"Cinematics/FighterJetLanding", "TerrainSettingChange", -1, 200, false},
};

TEST_F(FirstLevelNewSceneTest, TheLastCinematicsEventsSetTheirFogTerrainAndSoldiers) {
    load();
    advance(28);
    auto* terrain = object("World/Terrain")->get_component<Terrain>();
    for (const EventCase& c : kEventCases) {
        SCOPED_TRACE(std::string(c.object) + " " + c.method);
        // Fog, terrain and soldiers are put back to values that no row sets before each message.
        // Otherwise the 0.003 left by one row would be taken for a change made by the next, and
        // soldiers switched off by the first row would stay off.
        RenderSettings::current().fog_density = 0.01f;
        terrain->base_map_distance = 1000;
        object("Enemies")->set_active(true);
        // The method is called by name as an animation event would call it, without playing the
        // cinematic, so only the receiving side is under test.
        send_message(object(c.object), c.method);
        EXPECT_FLOAT_EQ(RenderSettings::current().fog_density, c.fog < 0 ? 0.01f : c.fog);
        EXPECT_FLOAT_EQ(terrain->base_map_distance, c.base_map < 0 ? 1000 : c.base_map);
        EXPECT_EQ(object("Enemies")->active_self(), !c.enemies_off);
    }
}

TEST_F(FirstLevelNewSceneTest, TheHousesShowAndTheirTextShowsOncePerLoad) {
    load();
    EXPECT_FALSE(object("World/Houses")->active_self()) << "hidden at start";
    advance(28);
    GameObject* player = object("PlayerRig/Player");
    const Vec3 volume = object("Triggers/HousesTextTrigger")->position();
    player->set_position(volume);
    step(3);
    EXPECT_TRUE(object("World/Houses")->active_self());
    EXPECT_TRUE(object("LevelHUD/HousesText")->active_self());
    advance(7.05);
    EXPECT_FALSE(object("LevelHUD/HousesText")->active_self()) << "7 s later";
    // The exit has to be seen as PlayerInside going false before the player returns. When it is
    // true again below, the volume has truly been entered twice, and the missing text is not just
    // a missed entry.
    player->set_position(volume + Vec3(0, 0, -10));
    step(3);
    EXPECT_FALSE(
        object("Triggers/HousesTextTrigger")->get_component<PlayerTriggerEnterCheck>()->PlayerInside);
    player->set_position(volume);
    step(3);
    EXPECT_TRUE(object("Triggers/HousesTextTrigger")->get_component<PlayerTriggerEnterCheck>()->PlayerInside);
    EXPECT_FALSE(object("LevelHUD/HousesText")->active_self()) << "never a second time";
    EXPECT_TRUE(object("World/Houses")->active_self()) << "nothing hides the houses again";
}

// The trench between the left of the third row and the rest is crossed only once the bridge is in,
// which the ally's leg after the ambush at T22 puts there.
TEST_F(FirstLevelNewSceneTest, TheWayFromT22ToT23OpensOnlyWithTheBridge) {
    load();
    // A bare agent stands in for the ally, so the way can be tried without playing the level up to
    // the ambush.
    GameObject* walker = scene().create_object("Walker");
    walker->set_position(object("Route/T22")->position());
    auto* agent = walker->add_component<NavMeshAgent>();
    step();
    ASSERT_TRUE(agent->warp(object("Route/T22")->position()));
    agent->set_destination(object("Route/T23")->position());
    EXPECT_FALSE(agent->path_complete()) << "no way across the trench";
    object("World/BridgeColliders")->set_active(true);
    // Navigation gets one frame to take in the new colliders. The destination is then set again,
    // since the first path was worked out while the trench was still open.
    step();
    agent->set_destination(object("Route/T23")->position());
    EXPECT_TRUE(agent->path_complete());
    EXPECT_LT(agent->remaining_distance(), 6) << "straight over the bridge";
}

}  // namespace
}  // namespace fps::test
