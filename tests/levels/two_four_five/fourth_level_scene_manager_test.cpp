// Level four's director on the shipped scene: the latches and the drain from the first frame, the
// two cuts step by step with no health lost in either, the win page 40 s after the second fall
// with time stopped, and a scene whose jets are missing.

#include "progress/services_fixture.h"

#include "combat/fps_character_controller.h"
#include "levels/two_four_five/fourth_level_enemy_aircraft.h"
#include "levels/two_four_five/fourth_level_scene_manager.h"
#include "levels/two_four_five/grenade_luncher_bullet.h"
#include "platform/animation/animator.h"
#include "platform/audio/audio.h"
#include "platform/data/project_settings.h"
#include "platform/data/scene_file.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "platform/render/camera_rigs.h"
#include "platform/render/render_state.h"
#include "platform/ui/ui.h"
#include "progress/end_lose_menu.h"

#include <functional>

namespace fps::test {
namespace {

class FourthLevelSceneManagerTest : public ServicesTest {
protected:
    void SetUp() override {
        apply_project_settings();
        std::vector<std::string> problems;
        ASSERT_TRUE(load_scene_file(scene(), "scenes/fourth_level.json", problems))
            << ::testing::PrintToString(problems);
        director = find_object("FourthLevelSceneManager")->get_component<FourthLevelSceneManager>();
        vitals = find_object("Vitals")->get_component<EndLoseMenu>();
        ASSERT_NE(director, nullptr);
        ASSERT_NE(vitals, nullptr);
    }
    FourthLevelEnemyAircraft& jet(const char* path) {
        return *scene().find_by_path(path)->get_component<FourthLevelEnemyAircraft>();
    }
    bool on(const char* path) {
        GameObject* o = scene().find_by_path(path);
        EXPECT_NE(o, nullptr) << path;
        return o && o->active_in_hierarchy();
    }
    bool player_view() {
        GameObject* cam = scene().find_by_path("PlayerRig/Player/RecoilParent/Main Camera");
        const bool camera = cam->get_component<Camera>()->enabled();
        EXPECT_EQ(cam->get_component<AudioListener>()->enabled(), camera)
            << "camera and listener go together";
        return camera;
    }
    // Steps until `seconds` of game time have passed since `from`.
    void run_to(double from, double seconds) {
        while (engine().time() < from + seconds - 1e-6) step();
    }

    FourthLevelSceneManager* director = nullptr;
    EndLoseMenu* vitals = nullptr;
};

TEST_F(FourthLevelSceneManagerTest, TheLatchesAreSetAtStartAndTheFirstTickComesOnTheFirstFrame) {
    step();
    EXPECT_TRUE(director->Can_Wait1);
    EXPECT_TRUE(director->Can_Wait2);
    EXPECT_TRUE(director->Can_Wait3);
    EXPECT_TRUE(director->Can_Wait5);
    EXPECT_TRUE(director->CanHitEnemy);
    EXPECT_FLOAT_EQ(vitals->Player_Health, 99);
    EXPECT_FLOAT_EQ(find_object("FourthLevelHUD/BloodScreen")->get_component<Image>()->color.a,
                    director->BloodScreenHitAmount);
    // The scene starts as the director expects it.
    EXPECT_TRUE(on("Su27"));
    EXPECT_FALSE(on("Su27_2"));
    EXPECT_TRUE(on("ShotList1"));
    EXPECT_FALSE(on("ShotList2") || on("ShotList3") || on("ShotList4") || on("CinematicCamera"));
    EXPECT_TRUE(on("CinematicCanvas/BlackScreenImage1"));
    EXPECT_FALSE(find_object("CinematicCanvas/BlackScreenImage1")->get_component<Animator>()->enabled());
    EXPECT_TRUE(on("PlayerRig/HUD"));
}

TEST_F(FourthLevelSceneManagerTest, APauseStopsTheDrainAfterAtMostOneMoreTick) {
    step();
    // The pacing has just ended: the next frame ticks, pause or not.
    ASSERT_TRUE(run_until([&] { return director->CanHitEnemy2; }, 1));
    const float before = vitals->Player_Health;
    Time::set_time_scale(0);
    step();
    EXPECT_FLOAT_EQ(vitals->Player_Health, before - 1);
    step(200);
    EXPECT_FLOAT_EQ(vitals->Player_Health, before - 1) << "the pacing's wait stands still";
    Time::set_time_scale(1);
    advance(0.8);
    EXPECT_FLOAT_EQ(vitals->Player_Health, before - 2) << "and goes on with the game";
}

TEST_F(FourthLevelSceneManagerTest, BothCutsRunStepByStepWithoutDrainAndEndInTheWinPage) {
    GameObject* black = find_object("CinematicCanvas/BlackScreenImage1");
    struct Check {
        double at;  // seconds after the fall
        const char* what;
        std::function<bool()> holds;
    };
    const std::vector<Check> first_cut = {
        {0, "the controls go at the fall", [&] { return !on("PlayerRig/HUD") && !director->CanHitEnemy; }},
        {0.95, "no fade before t1 + 1", [&] { return !black->get_component<Animator>()->enabled(); }},
        {1, "the fade plays at t1 + 1",
         [&] {
             return black->get_component<Animator>()->enabled() && !director->Can_Wait2 &&
                    !director->Can_Wait3 && director->Can_Wait5;
         }},
        {2.95, "the player still sees at t1 + 3 - a frame", [&] { return player_view() && !on("Su27_2"); }},
        {3, "the cut camera and the second jet at t1 + 3",
         [&] {
             return !player_view() && on("CinematicCamera") && !on("ShotList1") && on("ShotList2") &&
                    !on("CinematicCanvas/BlackScreenImage1") && on("CinematicCanvas/BlackScreenImage2") &&
                    on("Su27_2");
         }},
        {29, "the player's view back at t1 + 29",
         [&] {
             return player_view() && !on("CinematicCamera") && !on("ShotList2") && on("ShotList3") &&
                    !on("PlayerRig/HUD");
         }},
        {29.5, "the controls and the drain at t1 + 29.5",
         [&] { return on("PlayerRig/HUD") && director->CanHitEnemy; }},
    };
    const std::vector<Check> closing_cut = {
        {0, "the drain stops at the fall", [&] { return !director->CanHitEnemy && on("PlayerRig/HUD"); }},
        {1, "the controls go and the screen darkens at t2 + 1",
         [&] { return !on("PlayerRig/HUD") && on("CinematicCanvas/BlackScreenImage1"); }},
        {3, "the closing shots at t2 + 3",
         [&] {
             return !player_view() && on("CinematicCamera") && !on("CinematicCanvas/BlackScreenImage1") &&
                    !on("ShotList3") && on("ShotList4");
         }},
        {39.95, "no win page before t2 + 40",
         [&] { return !on("EndWinManager") && Time::time_scale() == 1; }},
        {40, "the win page at t2 + 40 with time stopped",
         [&] {
             return on("EndWinManager") && Time::time_scale() == 0 && on("EndCanvas") &&
                    on("EndCanvas/WinCanvas") && !on("PlayerRig/HUD") &&
                    !on("PlayerRig/PostProcessing/MainPostPro") && on("PausePostPro") &&
                    find_object("CinematicCamera")->get_component<GaussianBlurFilter>()->enabled();
         }},
    };
    const auto play_cut = [&](const char* jet_path, const std::vector<Check>& checks) {
        advance(2);
        jet(jet_path).Su27_Health = 0;
        step();
        const double fall = engine().time();
        const float health = vitals->Player_Health;
        for (const Check& c : checks) {
            run_to(fall, c.at);
            EXPECT_TRUE(c.holds()) << jet_path << ": " << c.what;
            if (c.at < checks.back().at) {
                EXPECT_FLOAT_EQ(vitals->Player_Health, health) << c.what;
            }
        }
    };
    play_cut("Su27", first_cut);
    const float before_second = vitals->Player_Health;
    play_cut("Su27_2", closing_cut);
    EXPECT_LT(vitals->Player_Health, before_second) << "the drain ran against the second jet";
    EXPECT_EQ(level_values("LevelWin").front(), "FourthLevelWin");
    // Time stands still on the win page: no tick and no step runs any more.
    const float at_win = vitals->Player_Health;
    step(300);
    EXPECT_FLOAT_EQ(vitals->Player_Health, at_win);
}

TEST_F(FourthLevelSceneManagerTest, EachFallIsSeenOnceHoweverLowTheHealthGoes) {
    step();
    jet("Su27").Su27_Health = 0;
    step();
    jet("Su27").Su27_Health = -1;  // a hit after the fall
    advance(29.6);
    ASSERT_TRUE(director->CanHitEnemy) << "the drain is back after the first cut";
    EXPECT_TRUE(on("ShotList3"));
    EXPECT_FALSE(on("ShotList2")) << "no second run of the first cut";
    EXPECT_TRUE(on("PlayerRig/HUD"));
}

// Trigger contacts are not swept: a grenade that crossed a jet's trigger between two physics
// steps would never touch it. At the shipped speeds each step moves the grenade, and the jet
// towards it, by less than the trigger's smallest side, so a grenade that crosses the trigger
// is inside it at some step. And a grenade lives far longer than any flight to a jet.
TEST_F(FourthLevelSceneManagerTest, TheShippedGrenadeNeverSkipsAJetTriggerAndOutlivesAnyFlightToAJet) {
    auto* gun = find_object("PlayerRig/Player/RecoilParent/Main Camera/GrenadeLuncher/Launcher")
                    ->get_component<FPSCharacterController>();
    ASSERT_NE(gun, nullptr);
    ASSERT_TRUE(gun->Level_FourthLevel);
    ASSERT_NE(gun->Bullet.get(), nullptr);
    const Rigidbody* body = gun->Bullet->get_component<Rigidbody>();
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(gun->Bullet->tag(), "GrenadeLuncherBullet");
    const float dt = Time::fixed_delta_time();
    const float speed = gun->BulletSpeed * dt / body->mass();
    const auto* grenade = gun->Bullet->get_component<GrenadeLuncherBullet>();
    ASSERT_NE(grenade, nullptr);
    const float lifetime = grenade->Lifetime;
    const Vec3 muzzle = gun->game_object().position();
    for (const char* name : {"Su27", "Su27_2"}) {
        SCOPED_TRACE(name);
        GameObject* jet = scene().find_by_path(name);
        ASSERT_NE(jet, nullptr);
        EXPECT_EQ(jet->tag(), "SU27");
        const auto* trigger = jet->get_component<BoxCollider>();
        ASSERT_NE(trigger, nullptr);
        EXPECT_TRUE(trigger->is_trigger());
        const Vec3 size = trigger->size() * jet->local_scale();
        const float depth = std::min({size.x, size.y, size.z});
        const auto* cart = jet->get_component<DollyCart>();
        ASSERT_NE(cart, nullptr);
        EXPECT_LT(speed * dt, depth) << "the grenade alone";
        EXPECT_LT((speed + cart->speed) * dt, depth) << "the grenade and the jet coming at it";
        // The farthest point of the jet's path, flown straight at the launch speed: the fall of
        // a longer flight only lengthens it by a few per cent at these ranges.
        const SmoothPath* path = cart->path.get();
        ASSERT_NE(path, nullptr);
        float farthest = 0;
        for (float d = 0; d < path->path_length(); d += 5)
            farthest = std::max(farthest, glm::length(path->evaluate_position(d) - muzzle));
        EXPECT_LT(4 * farthest / speed, lifetime) << "the farthest point is " << farthest << " m away";
    }
}

TEST_F(FourthLevelSceneManagerTest, AJetTheSceneDoesNotSetNeverFalls) {
    director->Su27 = nullptr;
    director->Su27_2 = nullptr;
    advance(1);
    EXPECT_TRUE(director->CanHitEnemy);
    EXPECT_TRUE(director->Can_Wait1);
    EXPECT_TRUE(log().contains(LogLevel::Warning, ": Su27 is not set; that jet never falls"));
    EXPECT_TRUE(log().contains(LogLevel::Warning, ": Su27_2 is not set; that jet never falls"));
}

}  // namespace
}  // namespace fps::test
