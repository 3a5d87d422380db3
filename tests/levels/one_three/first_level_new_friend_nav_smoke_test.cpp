// The ally's whole station table at the real speeds and radii, on the generated route of all 56
// stations: the test kills the stand-in soldiers of each ambush once the ally halts there, keeps a
// body tagged "Player" near the ally and moves it into each trigger volume the ally waits at. The
// ally reaches station 56, the four cinematics start in the level's order and the win follows
// 76.5 s after the body enters the final volume.

#include "levels/one_three/ally_route.h"

#include "combat/third_level_enemy_first_level_new.h"
#include "levels/one_three/first_level_new_trigger.h"

#include <map>
#include <string>
#include <vector>

namespace fps::test {
namespace {

using Nav = FirstLevelNewFriendNav;

// Where the ally halts for a soldier, and the soldier the player downs there.
struct Ambush {
    float Nav::*distance;
    float radius;
    bool Nav::*latch;
    const char* soldier;
    bool Nav::*after = nullptr;  // kill only once this latch is cleared
};
const Ambush kAmbushes[] = {
    {&Nav::Dis6, 2, &Nav::DoForOnce, "Enemy1"},
    {&Nav::Dis10, 2, &Nav::DoForOnce2, "Enemy3"},
    // Fought after the cinematic its trigger volume starts.
    {&Nav::Dis14, 0.5f, &Nav::DoForOnce3, "Enemy8", &Nav::DoForOneTime2},
    {&Nav::Dis18, 1, &Nav::DoForOnce4, "Enemy10"},
    {&Nav::Dis22, 1, &Nav::DoForOnce6, "Enemy12"},
    {&Nav::Dis27, 1, &Nav::DoForOnce5, "Enemy14"},
    {&Nav::Dis34, 0.2f, &Nav::DoForOnce11, "Enemy22"},
    {&Nav::Dis41, 1, &Nav::DoForOnce12, "Enemy26"},
    {&Nav::Dis43, 1, &Nav::DoForOnce13, "Enemy27"},
    {&Nav::Dis51, 1, &Nav::DoForOnce15, "Enemy40"},
};

// Where the ally waits for the player in a volume.
struct Volume {
    float Nav::*distance;
    float radius;
    bool Nav::*latch;
    const char* path;
};
const Volume kVolumes[] = {
    {&Nav::Dis12, 0.5f, &Nav::DoForOneTime, "Triggers/PlayerTrigger2Cube"},
    {&Nav::Dis14, 0.5f, &Nav::DoForOneTime2, "Triggers/TriggerCube2"},
    {&Nav::Dis28, 1, &Nav::DoForOnce7, "Triggers/TriggerCube"},
    {&Nav::Dis47, 1, &Nav::DoForOnce14, "Triggers/TriggerCube3"},
    {&Nav::Dis56, 1, &Nav::DoForOnce16, "Triggers/TriggerCube4"},
};

class AllySmokeTest : public AllyRouteTest {
protected:
    // One frame of the player's part: soldiers down, the body beside the ally or in a volume.
    void play_along() {
        Nav* nav = ally();
        GameObject* body = object("PlayerBody");
        // Every distance reads 0 until the first refresh.
        const bool measured = nav->Dis1 > 0;
        for (const Ambush& a : kAmbushes) {
            if (!measured) break;
            if (!(nav->*a.latch) || nav->*a.distance > a.radius || (a.after && nav->*a.after)) continue;
            object(std::string("Enemies/") + a.soldier)
                ->get_component<ThirdLevelEnemyFirstLevelNew>()
                ->EnemyHealth = 0;
        }
        for (const Volume& v : kVolumes) {
            if (!measured) break;
            GameObject* volume = object(v.path);
            if (!(nav->*v.latch) || nav->*v.distance > v.radius || !volume->active_in_hierarchy()) continue;
            body->set_position(volume->position());
            return;
        }
        // Near enough for the guide texts and the waits, above the volumes.
        body->set_position(ally_at() + Vec3(0, 5, 0));
    }
    void note_firsts() {
        for (const char* path : {"Cinematics/GeroganCinematic", "Cinematics/FighterJetLanding",
                                 "Cinematics/BombPlant1", "Cinematics/BombPlant2"})
            if (!started.contains(path) && object(path)->active_self()) started[path] = Time::time();
        if (entered < 0 &&
            object("Triggers/TriggerCube4")->get_component<FirstLevelNewTrigger>()->PlayerEnter)
            entered = Time::time();
    }

    std::map<std::string, double> started;
    double entered = -1;
};

TEST_F(AllySmokeTest, TheAllyWalksAllFiftySixStationsAndTheWinFollowsTheFinalVolume) {
    load_route("ally_smoke_route.json");
    Nav* nav = ally();
    std::vector<std::string> broken;
    nav->route_problems(broken);
    nav->guard_problems(*object("Enemies"), broken);
    nav->praise_problems(broken);
    EXPECT_TRUE(broken.empty()) << ::testing::PrintToString(broken);

    ASSERT_TRUE(run_until(
        [&] {
            play_along();
            note_firsts();
            return Time::time_scale() == 0;
        },
        900))
        << "the ally got to " << ally_at().x << ", " << ally_at().z;
    const double won = Time::time();

    EXPECT_FALSE(nav->DoForOnce16) << "station 56 has run";
    for (const Ambush& a : kAmbushes) EXPECT_FALSE(nav->*a.latch) << a.soldier;
    ASSERT_EQ(started.size(), 4u);
    EXPECT_LT(started["Cinematics/GeroganCinematic"], started["Cinematics/FighterJetLanding"]);
    EXPECT_LT(started["Cinematics/FighterJetLanding"], started["Cinematics/BombPlant1"]);
    EXPECT_LT(started["Cinematics/BombPlant1"], started["Cinematics/BombPlant2"]);
    ASSERT_GE(entered, 0);
    EXPECT_NEAR(started["Cinematics/BombPlant2"] - entered, 1, 0.05);
    EXPECT_NEAR(won - entered, 76.5, 0.05);
    EXPECT_TRUE(object("HUD/EndCanvas/WinCanvas/EndWinManager")->active_in_hierarchy());
    EXPECT_FALSE(object("HUD/WhiteScreenCanvas")->active_self()) << "the win's own extra";
    EXPECT_FALSE(log().contains("unreachable")) << "every station the ally stood at could act";
}

}  // namespace
}  // namespace fps::test
