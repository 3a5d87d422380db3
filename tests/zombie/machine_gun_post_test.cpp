// The gun post in the weapons arena: the purchase for run money and the zone's buttons, manning
// and leaving, the fire clock (strictly one shot per interval, no ammunition or heat limit, none
// while paused), the after-fire smoke, the surfaces the post's rounds mark, the head kill without
// the push of the loose head, and the aim that the player's fall ends.

#include "zombie/weapons_arena.h"

#include "platform/data/content_check.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "platform/render/particles.h"
#include "platform/render/render_state.h"

#include <vector>

namespace fps::test {
namespace {

// The tests work through three objects of the arena: `post` for buying, manning and leaving,
// `post_gun` for firing and aiming, and `director` for the money.
class MachineGunPostTest : public WeaponsArenaTest {
protected:
    void SetUp() override {
        load_arena();
        keep_zombies({});
    }
    void put_player(Vec3 p) {
        object("PlayerRig/Player")->set_position(p);
        // A few frames, so that the post's zone notices the player arriving or leaving.
        step(3);
    }
    // Goes through the real purchase and sets the exact price first, so it works whatever money a
    // test had before.
    void man() {
        director->MoneyAmount = 3000;
        post->MachinegunBuyAccept();
        step();
    }
    GameObject* post_camera() const { return object("GunPost/MachineGun/RecoilParent/PostCamera"); }
    // Holds fire for `seconds` and returns the game times of the shots.
    std::vector<float> hold_fire(double seconds) {
        std::vector<float> shots;
        // Starts from the present value, so a shot fired before the call is not counted.
        float last = post_gun->lastFireTime;
        input.press_mouse_button(0);
        const double end = engine().time() + seconds;
        // The small slack keeps rounding in the summed time from adding an extra frame.
        while (engine().time() < end - 1e-9) {
            step();
            // A shot is recognised by lastFireTime changing, read once per frame. The assignment
            // inside the call stores the new time and updates `last` together.
            if (post_gun->lastFireTime != last) shots.push_back(last = post_gun->lastFireTime);
        }
        input.release_mouse_button(0);
        step();
        return shots;
    }
    int effects() const {
        int n = 0;
        for (GameObject* r : Engine::current().scene().roots())
            if (r->name() == "BlastEffect(Clone)") ++n;
        return n;
    }
};

TEST_F(MachineGunPostTest, ThePurchaseNeedsThreeThousandAndMansThePostAtOnce) {
    struct Case {
        float money;
        bool bought;
        float left;
    };
    // The order matters: the refused purchase comes first because the accepted one leaves the post
    // bought. At 2999 nothing is spent and the player stays on foot; at 3000 the balance ends at
    // 0.
    for (const Case c : {Case{2999, false, 2999}, Case{3000, true, 0}}) {
        SCOPED_TRACE(c.money);
        director->MoneyAmount = c.money;
        post->MachinegunBuy();
        EXPECT_TRUE(active("GunPost/PostHUD/MachinegunBuyPage"));
        post->MachinegunBuyAccept();
        EXPECT_EQ(director->MoneyAmount, c.left);
        EXPECT_EQ(post->MachinegunHasBeenBought, c.bought);
        EXPECT_EQ(active("GunPost/PostHUD/MachinegunBuyPage/NotEnoughMoneyText"), !c.bought);
        EXPECT_EQ(active("GunPost/MachineGun"), c.bought);
        EXPECT_EQ(active("PlayerRig/Player"), !c.bought);
        // Closes the page after the refusal, so the second case opens it anew. An accepted
        // purchase needs no cancel.
        if (!c.bought) post->MachinegunBuyCancel();
        EXPECT_FALSE(active("GunPost/PostHUD/MachinegunBuyPage/NotEnoughMoneyText"));
    }
    // Manned: the on-foot controls are off, the post's HUD and the aim button on, the map follows
    // the post.
    for (const char* off :
         {"PlayerRig/HUD/RawImagesPage", "PlayerRig/HUD/Controls/ReloadButton", "CategoryPage/OpenButton",
          "PlayerRig/HUD/Controls/CrouchButton", "PlayerRig/HUD/Controls/MoveStick",
          "PlayerRig/HUD/RiflesAndSniperSpritesPage", "GunPost/PostHUD/MachineGunTakeButton"})
        EXPECT_FALSE(active(off)) << off;
    for (const char* on : {"GunPost/PostHUD/MachineGunHUD/MachineGunExitButton",
                           "GunPost/PostHUD/MachineGunHUD/MachineGunSprite",
                           "PlayerRig/HUD/Controls/AimButton", "GunPost/MachineGun/MachineGunPlayer"})
        EXPECT_TRUE(active(on)) << on;
    RadarMap* map = object("Radar")->get_component<RadarMap>();
    EXPECT_EQ(map->target.get(), object("GunPost/MachineGun"));
    // The player object is off while the post is manned, so the post's camera has to take over as
    // the main one.
    EXPECT_EQ(Camera::main(), post_camera()->get_component<Camera>());

    post->ExitMachineGun();
    EXPECT_TRUE(active("PlayerRig/Player"));
    EXPECT_FALSE(active("GunPost/MachineGun/MachineGunPlayer"));
    EXPECT_TRUE(active("CategoryPage/OpenButton"));
    EXPECT_EQ(map->target.get(), object("PlayerRig/Player"));
}

TEST_F(MachineGunPostTest, TheZoneOffersTheBuyButtonUntilThePostIsBoughtThenTheTakeButton) {
    // x = 8 lies inside the post's zone and x = 0 outside it.
    put_player({8, 1, 0});
    EXPECT_TRUE(active("GunPost/PostHUD/MachinegunBuyButton"));
    EXPECT_FALSE(active("GunPost/PostHUD/MachineGunTakeButton"));
    // The page is opened so that walking away has something to close.
    post->MachinegunBuy();
    put_player({0, 1, 0});
    EXPECT_FALSE(active("GunPost/PostHUD/MachinegunBuyButton"));
    EXPECT_FALSE(active("GunPost/PostHUD/MachinegunBuyPage")) << "leaving closes the purchase page";

    put_player({8, 1, 0});
    man();
    post->ExitMachineGun();
    // Out and in again, so the zone chooses its button afresh with the post now bought.
    put_player({0, 1, 0});
    put_player({8, 1, 0});
    EXPECT_TRUE(active("GunPost/PostHUD/MachineGunTakeButton"));
    EXPECT_FALSE(active("GunPost/PostHUD/MachinegunBuyButton"));
}

TEST_F(MachineGunPostTest, HeldFireShootsStrictlyAfterEachIntervalAndNeverRunsDry) {
    man();
    post_camera()->set_rotation(euler_to_quat(Vec3(-80, 0, 0)));  // at the sky: nothing is hit
    const std::vector<float> first = hold_fire(1);
    // At 60 frames a second, six frames are 0.1 s, which is not strictly more than the interval,
    // so a shot usually waits for the seventh. That gives 9 shots in 60 frames; if rounding lets
    // the sixth frame count, it gives 10.
    ASSERT_GE(first.size(), 8u);
    EXPECT_LE(first.size(), 10u);
    for (size_t i = 1; i < first.size(); ++i) {
        const float gap = first[i] - first[i - 1];
        EXPECT_GT(gap, 0.1f);
        EXPECT_LT(gap, 0.1f + 1.0f / 60 + 1e-3f) << "the first frame after the interval fires";
    }
    // A minute of fire: far more shots than the 500 the post holds, and it still fires.
    const std::vector<float> minute = hold_fire(60);
    // A shot every seventh frame makes about 514 in 3600 frames, enough to pass 500.
    EXPECT_GT(minute.size(), 500u);
    EXPECT_GT(minute.back(), engine().time() - 0.2);
    // The counter is not spent by firing, which is why the post cannot run dry.
    EXPECT_EQ(post_gun->MachineGunBulletsRemain, 500);
}

TEST_F(MachineGunPostTest, TheSmokeFollowsABurstButNotAPressWithoutAShot) {
    man();
    post_camera()->set_rotation(euler_to_quat(Vec3(-80, 0, 0)));
    GameObject* smoke_object = scene().create_object("Smoke");
    // The gun holds the group, while the test reads the system on the same object to see whether
    // smoke is playing.
    auto* system = smoke_object->add_component<ParticleSystem>();
    auto* smoke = smoke_object->add_component<ParticleGroup>();
    post_gun->afterFireSmoke = smoke;

    input.press_mouse_button(0);
    step(3);
    EXPECT_FALSE(system->is_playing()) << "each shot stops the smoke";
    input.release_mouse_button(0);
    step();
    EXPECT_TRUE(system->is_playing());

    // Stopped by hand, so smoke seen after the next click could only come from that click.
    smoke->stop();
    // The first shot was about four frames ago, roughly 0.07 s, which is still short of 0.1 s.
    input.click_mouse_button(0);  // within the interval of the last shot: no shot
    step();
    EXPECT_FALSE(system->is_playing());
}

TEST_F(MachineGunPostTest, TheRoundsMarkGroundAndGlassButNotWater) {
    man();
    struct Case {
        const char* tag;
        int marks;
        bool pane_stays;
    };
    // Glass is marked and also switched off, so its mark must be made although the pane goes.
    // Water takes the hit without a mark and stays.
    for (const Case c : {Case{"Untagged", 1, true}, Case{"Water", 0, true}, Case{"Glass", 1, false}}) {
        SCOPED_TRACE(c.tag);
        GameObject* pane = scene().create_object(std::string("Target") + c.tag);
        pane->set_tag(c.tag);
        // Straight ahead of the camera, so the round meets the pane without further aiming.
        pane->set_position(post_camera()->position() + post_camera()->forward() * 6.0f);
        pane->add_component<BoxCollider>()->set_size({3, 3, 0.2f});
        step();
        const int before = effects();
        // Held for a single frame, which allows one shot and so at most one mark.
        input.press_mouse_button(0);
        step();
        input.release_mouse_button(0);
        step();
        EXPECT_EQ(effects() - before, c.marks);
        EXPECT_EQ(pane->active_self(), c.pane_stays);
        // Removed so that it does not stand in the way of the next pane.
        destroy(pane);
        // Longer than the firing interval, so the next case's press fires at once.
        advance(0.3);
    }
}

TEST_F(MachineGunPostTest, AHeadKillTakesTheHeadOffWithoutPushingIt) {
    keep_zombies({"Walker"});
    ZombieController* walker = zombie("Walker");
    walker->ZombieHealth = 5;
    object("Enemies/Walker")->set_position({8, 0, 10});
    man();
    GameObject* head = object("Enemies/Walker/Head");
    // Aimed after manning and just before the shot, so the head has no frame in which to move
    // away.
    post_camera()->look_at(head->position());
    input.press_mouse_button(0);
    step();
    input.release_mouse_button(0);
    // One frame of fire takes 6 points, and the health goes below zero instead of stopping there.
    EXPECT_EQ(walker->ZombieHealth, -1) << "5 BD from the head step and BD more";
    GameObject* loose = walker->ZombieDismemberedHead.get();
    ASSERT_NE(loose, nullptr);
    ASSERT_TRUE(loose->active_in_hierarchy()) << "the head came off";
    // Gives a push time to show up as speed.
    step(3);
    const Vec3 v = loose->get_component<Rigidbody>()->velocity();
    // Only the horizontal speed is measured, since the head also falls.
    EXPECT_LT(glm::length(Vec3(v.x, 0, v.z)), 0.5f) << "the loose head is not pushed";
}

TEST_F(MachineGunPostTest, AFallEndsTheAimAndThePostIsMannedUnaimedAgain) {
    man();
    input.click_mouse_button(1);
    step();
    ASSERT_TRUE(post_gun->isAiming);
    EXPECT_EQ(post_gun->NewPos, ZombieLevelMachineGun::kAimedPosition);
    // Called directly, with no frame after it, so the aim and the target position must both be
    // reset inside the call.
    post_gun->AimOutWhileDie();
    EXPECT_FALSE(post_gun->isAiming);
    EXPECT_EQ(post_gun->NewPos, Vec3(0, 0, 0));

    input.click_mouse_button(1);
    step();
    ASSERT_TRUE(post_gun->isAiming);
    // Left while still aimed, which is the state that must not carry over to the next manning.
    post->ExitMachineGun();
    step();
    post->MachineGunTake();
    step();
    EXPECT_FALSE(post_gun->isAiming);
    // Gives the field of view a second to settle, since it need not jump back at once.
    advance(1);
    Camera* cam = post_camera()->get_component<Camera>();
    EXPECT_NEAR(cam->field_of_view, post_gun->DefaultFov, 0.5f);
}

TEST_F(MachineGunPostTest, NothingFiresWhilePausedOrWithoutAFireRate) {
    man();
    post_camera()->set_rotation(euler_to_quat(Vec3(-80, 0, 0)));
    Time::set_time_scale(0);
    const float before = post_gun->lastFireTime;
    input.press_mouse_button(0);
    // Thirty frames run with fire held, but game time stands still, so the interval never passes.
    step(30);
    input.release_mouse_button(0);
    step();
    EXPECT_EQ(post_gun->lastFireTime, before) << "no shot while the time scale is 0";
    // Put back before the next part; with time stopped, hold_fire would never reach its end.
    Time::set_time_scale(1);

    // Without an interval to wait for, the gun must refuse to fire and say so in the log, not
    // shoot on every frame.
    post_gun->AutomaticFireRate = 0;
    const std::vector<float> shots = hold_fire(0.5);
    EXPECT_TRUE(shots.empty());
    EXPECT_TRUE(log().contains(LogLevel::Warning, "AutomaticFireRate is not above 0"));

    std::vector<std::string> problems;
    // The fire rate is still 0 from above, so emptying the sounds gives the check two problems to
    // find.
    post_gun->GunSounds.clear();
    run_content_checks(*object("GunPost"), "gun_post.json", true, problems);
    // Stops the test on a different count, since the lines below index both entries and expect the
    // sounds first.
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_NE(problems[0].find("ZombieLevelMachineGun.GunSounds: must hold at least one clip"),
              std::string::npos);
    EXPECT_NE(problems[1].find("ZombieLevelMachineGun.AutomaticFireRate: must be above 0"),
              std::string::npos);
}

}  // namespace
}  // namespace fps::test
