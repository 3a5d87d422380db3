// The player's gun: magazine and spare pool, reloads, shot cadence, aim, recoil, posture and
// sprint, and what it does while the game is paused.

#include "combat/gun_rig.h"

#include "platform/data/content_validation.h"
#include "platform/physics/physics.h"
#include "platform/render/particles.h"
#include "zombie/zombie_first_level_scene_manager.h"

namespace fps::test {
namespace {

// Drives the gun through the input source alone. Each helper ends with a frame, so the gun has
// already seen the press or the release when the helper returns.
class FirearmTest : public GunRigTest {
protected:
    // Holds fire for `seconds` and lets go; returns the bullets fired.
    int fire_for(double seconds) {
        // The shots are counted as the drop in the magazine, so the result holds only while no
        // reload finishes during the hold: from 1 loaded to a refilled 30 it would return -29.
        const int before = gun->CurrentBulletsInMagazine;
        input.press_mouse_button(0);
        advance(seconds);
        input.release_mouse_button(0);
        step();
        return before - gun->CurrentBulletsInMagazine;
    }
    void tap(const char* key) {
        input.tap_key(key);
        step();
    }
    void click_aim() {
        input.click_mouse_button(1);
        step();
    }
};

TEST_F(FirearmTest, ReloadsFillTheMagazineFromTheSparePool) {
    struct Case {
        const char* what;
        int loaded, spare;
        bool by_r;  // else by switching the gun back in
        bool reloads;
        const char* counter_after;
    };
    // With 12 loaded, 18 bullets are missing and the pool goes from 100 to 82. With 10 spare for
    // 30 missing, the pool stops at 0 instead of going to -20.
    const Case cases[] = {
        // The magazine is filled to capacity even from fewer spare bullets.
        {"switched in empty with 10 spare", 0, 10, false, true, "30/0"},
        {"R with 12 loaded", 12, 100, true, true, "30/82"},
        {"R with a full magazine", 30, 100, true, false, "30/100"},
        {"switched in empty with an empty pool", 0, 0, false, false, "0/0"},
        {"R with an empty magazine and an empty pool", 0, 0, true, false, "0/0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        build();
        gun->CurrentBulletsInMagazine = c.loaded;
        gun->AllBulletsRemain = c.spare;
        step();
        if (c.by_r) {
            tap("R");
        } else {
            // Off and on with no frame in between: switching the gun in is what starts this
            // reload, without a key press.
            gun->game_object().set_active(false);
            gun->game_object().set_active(true);
            step();
        }
        // CanReload is false while a reload runs, so here it is the opposite of the expected
        // reload.
        EXPECT_EQ(gun->CanReload, !c.reloads);
        EXPECT_EQ(anim("Reload"), c.reloads);
        EXPECT_EQ(audio->one_shot_count(), c.reloads ? 1 : 0) << "the reload sound";
        advance(0.6);
        EXPECT_FALSE(anim("Reload")) << "the reload animation bool lasts half a second";
        advance(2);
        EXPECT_EQ(counter(), c.counter_after);
        EXPECT_TRUE(gun->CanReload) << "a finished reload, or none, leaves the gun free to reload";
        // The first character of the counter tells whether the gun is loaded: the '3' of "30/82"
        // expects a shot, the '0' of "0/0" expects none.
        EXPECT_EQ(fire_for(0.05) > 0, c.counter_after[0] != '0');
        // The next case builds the whole rig again, so the player, the HUD and the floor of this
        // one go first, and the step gives their removal a frame. A HUD left over could be found
        // by name in place of the new one.
        destroy(player);
        destroy(scene().find("Hud"));
        destroy(scene().find("Floor"));
        step();
    }
}

TEST_F(FirearmTest, TheLastBulletEmptiesTheMagazineAndReloadsItByItself) {
    Options o;
    o.loaded = 1;
    o.spare = 50;
    build(o);
    input.press_mouse_button(0);
    step();  // the shot
    EXPECT_EQ(gun->CurrentBulletsInMagazine, 0);
    // The button is still down in this frame, so an empty magazine has to hold the gun back by
    // itself.
    step();
    EXPECT_EQ(gun->CurrentBulletsInMagazine, 0) << "held fire stops with the magazine empty";
    input.release_mouse_button(0);
    EXPECT_EQ(counter(), "0/50");
    EXPECT_FALSE(gun->BulletsRemain);
    EXPECT_FALSE(anim("Shoot")) << "firing stops with the magazine empty";
    // 0.2 s to the automatic reload, then the reload time.
    advance(0.2 + o.reload_time - 0.1);
    // About 0.1 s before the reload is due to end. The next 0.2 s crosses that point, so the two
    // checks enclose the moment the magazine fills.
    EXPECT_EQ(gun->CurrentBulletsInMagazine, 0);
    advance(0.2);
    EXPECT_EQ(gun->CurrentBulletsInMagazine, 30);
    step();
    // The refill took 30 of the 50 spare bullets.
    EXPECT_EQ(counter(), "30/20");
    // With the magazine full the first two terms cancel, so the sum is above 0 only if fire_for
    // fires. C++ does not fix which operand is read first, but reading the magazine after the
    // shots merely counts them twice.
    EXPECT_GT(gun->MaxBulletsInMagazine - gun->CurrentBulletsInMagazine + fire_for(0.2), 0)
        << "firing goes on after the reload";
}

TEST_F(FirearmTest, HoldingFireShootsOncePerShootDelayAtMost) {
    for (float delay : {0.1f, 0.25f, 0.5f}) {
        SCOPED_TRACE(delay);
        Options o;
        o.shoot_delay = delay;
        build(o);
        const int shots = fire_for(1.0);
        // One shot at once, then one per cooldown; the cooldown ends in a frame and the next
        // shot comes in the frame after it.
        EXPECT_LE(shots, 1 + static_cast<int>(1.0f / delay));
        // The lower bound grants each shot two extra frames. At a delay of 0.25 s the hold may
        // give at most 1 + 4 = 5 shots, and has to give 3 as long as two frames last less than
        // 0.08 s.
        EXPECT_GE(shots, static_cast<int>(1.0f / (delay + 2 * frame_dt)));
        // Even 11 shots, the most at 0.1 s, leave bullets in the default magazine of 30, so no
        // automatic reload can draw on the pool here.
        EXPECT_EQ(gun->AllBulletsRemain, 120) << "firing never touches the spare pool";
        destroy(player);
        destroy(scene().find("Hud"));
        destroy(scene().find("Floor"));
        step();
    }
}

TEST_F(FirearmTest, AimingEasesTheFieldOfViewAndHalvesTheLookSensitivity) {
    build();
    EXPECT_EQ(controller->x_sensitivity, 2);
    click_aim();
    EXPECT_TRUE(gun->aim);
    EXPECT_TRUE(anim("Aim"));
    EXPECT_EQ(controller->x_sensitivity, 1);
    EXPECT_EQ(controller->y_sensitivity, 1);
    // Field-of-view step runs before the toggle: the first eased frame is the next one.
    step();
    // Each frame covers the share 12 * frame_dt of the way that is left. At a frame of 1/60 s that
    // is a fifth: 50 - 25 * 0.2 = 45.
    EXPECT_NEAR(camera->field_of_view, 50 + (25 - 50) * 12 * frame_dt, 1e-3);
    advance(0.5);
    click_aim();
    EXPECT_FALSE(gun->aim);
    EXPECT_EQ(controller->x_sensitivity, 2) << "two presses in a second give back the full sensitivity";
    // Read after the second click, because that frame still eased towards 25 before the toggle.
    // The way back starts from this value, not from exactly 25.
    const float aimed = camera->field_of_view;
    EXPECT_LT(aimed, 26);
    step();
    EXPECT_NEAR(camera->field_of_view, aimed + (50 - aimed) * 12 * frame_dt, 1e-3);
    advance(1);
    EXPECT_NEAR(camera->field_of_view, 50, 0.1);
}

TEST_F(FirearmTest, RecoilKicksAndSettlesOnlyWithARecoilParent) {
    for (bool with_parent : {true, false}) {
        SCOPED_TRACE(with_parent ? "with a recoil parent" : "without");
        Options o;
        o.recoil_parent = with_parent;
        build(o);
        GameObject* cam = &camera->game_object();
        // Kept for the case without a recoil parent, where the kick must not be put on the camera
        // instead.
        const Quat camera_rest = cam->rotation();
        fire_for(0.3);
        if (with_parent) {
            EXPECT_LT(gun->RecoilTargetRotation.x, 0) << "each shot adds RecoilX to the pitch";
            // The target and the current rotation are separate: shots push the target and the
            // current rotation moves after it. Both are read right after the burst, before they
            // can settle.
            EXPECT_GT(glm::length(gun->RecoilCurrentRotation), 0.01f);
            EXPECT_NE(recoil->local_rotation(), Quat(1, 0, 0, 0));
            advance(5);
            EXPECT_LT(glm::length(gun->RecoilCurrentRotation), 0.01f) << "the kick settles back to rest";
        } else {
            EXPECT_EQ(gun->RecoilTargetRotation, Vec3(0, 0, 0));
            EXPECT_EQ(gun->RecoilCurrentRotation, Vec3(0, 0, 0));
            EXPECT_EQ(cam->rotation(), camera_rest);
        }
        destroy(player);
        destroy(scene().find("Hud"));
        destroy(scene().find("Floor"));
        step();
    }
}

TEST_F(FirearmTest, PostureAndLevelChooseTheWalkAndRunSpeeds) {
    struct Case {
        bool level_one;
        float stand_walk, stand_run, crouch_walk, crouch_run;
    };
    const Case cases[] = {{true, 3.5f, 7, 1.4f, 3.2f}, {false, 5, 10, 2, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level_one ? "level one" : "other levels");
        build();
        // The flag is set after the rig is built, so the gun is switched off and on to choose its
        // speeds again.
        gun->Level_FirstLevelNew = c.level_one;
        gun->game_object().set_active(false);
        gun->game_object().set_active(true);
        EXPECT_FALSE(gun->Crouch);
        EXPECT_EQ(controller->walk_speed, c.stand_walk);
        // The walk speed is right as soon as the gun is switched in; the run speed is checked only
        // after a frame has run.
        step();
        EXPECT_EQ(controller->run_speed, c.stand_run);

        tap("C");
        EXPECT_TRUE(gun->Crouch);
        EXPECT_EQ(capsule->height(), 0.5f);
        EXPECT_EQ(controller->walk_speed, c.crouch_walk);
        EXPECT_EQ(controller->run_speed, c.crouch_run);
        EXPECT_TRUE(crouch_sprite->active_self());
        EXPECT_FALSE(stand_sprite->active_self());

        // A gun switched in reads the posture from the capsule.
        gun->game_object().set_active(false);
        // Cleared by hand while the capsule is still 0.5 high, so a true value after the switch
        // can only have been read from the capsule.
        gun->Crouch = false;
        gun->game_object().set_active(true);
        EXPECT_TRUE(gun->Crouch);
        EXPECT_EQ(controller->walk_speed, c.crouch_walk);

        tap("C");
        EXPECT_FALSE(gun->Crouch);
        EXPECT_EQ(capsule->height(), 1.8f);
        EXPECT_EQ(controller->walk_speed, c.stand_walk);
        EXPECT_FALSE(crouch_sprite->active_self());
        EXPECT_TRUE(stand_sprite->active_self());
        destroy(player);
        destroy(scene().find("Hud"));
        destroy(scene().find("Floor"));
        step();
    }
}

// Adds the scene manager, and optionally the energy bar, that put the gun into zombie mode.
// Whether the bar exists decides if sprinting costs energy.
class ZombieSprintTest : public FirearmTest {
protected:
    void build_zombie_mode(bool with_bar) {
        // The manager and the bar are tagged and in the scene before build() creates the gun, so
        // the gun can find them when it starts.
        GameObject* d = scene().create_object("SceneManager");
        d->set_tag("SceneManager");
        director = d->add_component<ZombieFirstLevelSceneManager>();
        if (with_bar) {
            GameObject* bar_object = scene().create_object("EnergyBar");
            bar_object->set_tag("EnergyBar");
            bar = bar_object->add_component<Image>();
        }
        build();
    }
    ZombieFirstLevelSceneManager* director = nullptr;
    // Stays null when the test asks for no bar.
    Image* bar = nullptr;
};

TEST_F(ZombieSprintTest, SprintDrainsTheEnergyThenRunsSlowAndRefillsWhenLetGo) {
    build_zombie_mode(true);
    input.press_key("LeftShift");
    step();
    EXPECT_TRUE(anim("Run"));
    EXPECT_EQ(controller->run_speed, 10);
    EXPECT_FALSE(controller->is_walking);
    advance(8);
    // Sprinting costs 6 a second: 8 s leave 100 - 48 = 52, less the one frame stepped before.
    EXPECT_NEAR(director->EnergyAmount, 100 - 6 * (8 + frame_dt), 0.2);
    EXPECT_NEAR(bar->fill_amount(), director->EnergyAmount / 100, 0.01);
    advance(9);  // about 16.7 s empties it
    // The sprint has now lasted 17 s, which would cost 102, so the exact 0 also shows that the
    // energy does not go negative.
    EXPECT_EQ(director->EnergyAmount, 0);
    EXPECT_FALSE(anim("Run"));
    EXPECT_EQ(controller->run_speed, 5);
    EXPECT_FALSE(controller->is_walking) << "an exhausted sprint still moves at run speed";

    input.release_key("LeftShift");
    advance(5);
    // Energy comes back at 10 a second, so 5 s give 50. The 6 s that follow would bring it to 110
    // without the cap.
    EXPECT_NEAR(director->EnergyAmount, 50, 0.5);
    EXPECT_TRUE(controller->is_walking);
    // Letting go also lifts the exhausted limit of 5, though the energy is only half full.
    EXPECT_EQ(controller->run_speed, 10);
    advance(6);
    EXPECT_EQ(director->EnergyAmount, 100) << "refilled up to the cap, not past it";
}

TEST_F(ZombieSprintTest, WithoutTheBarTheSprintIsNotRationed) {
    build_zombie_mode(false);
    // Starting from 0 makes the difference visible at once: with the bar present, this sprint
    // would drop to the exhausted speed of 5.
    director->EnergyAmount = 0;
    input.press_key("LeftShift");
    advance(1);
    EXPECT_TRUE(anim("Run"));
    EXPECT_FALSE(controller->is_walking);
    EXPECT_EQ(controller->run_speed, 10) << "the run speed stays as it was";
}

TEST_F(ZombieSprintTest, AShotClearsTheFullAmmunitionFlag) {
    build_zombie_mode(true);
    EXPECT_TRUE(director->AmmoIsFull);
    fire_for(0.05);
    EXPECT_FALSE(director->AmmoIsFull);
}

TEST_F(FirearmTest, APausedGameFiresNoShotAndKeepsACooldownThatRan) {
    Options o;
    o.shoot_delay = 0.5f;
    build(o);
    input.press_mouse_button(0);
    step();
    EXPECT_EQ(gun->CurrentBulletsInMagazine, 29);
    Time::set_time_scale(0);
    // Four times the 0.5 s cooldown goes by with the time scale at 0, so a cooldown that ignored
    // the scale would have ended.
    advance(2);
    EXPECT_FALSE(gun->Canshoot) << "the cooldown of a shot fired before the pause waits for time";
    EXPECT_EQ(gun->CurrentBulletsInMagazine, 29);

    // A fresh press while paused fires nothing either.
    input.release_mouse_button(0);
    step();
    // Set by hand, so the cooldown no longer stands in the way and only the pause can hold this
    // shot back.
    gun->Canshoot = true;
    input.press_mouse_button(0);
    advance(1);
    EXPECT_EQ(gun->CurrentBulletsInMagazine, 29);
    EXPECT_EQ(audio->one_shot_count(), 0) << "no shot sound while paused";

    Time::set_time_scale(1);
    // The button is still down from the press made during the pause, so the shot needs no new
    // press.
    step();
    EXPECT_EQ(gun->CurrentBulletsInMagazine, 28) << "firing resumes with time";
}

TEST_F(FirearmTest, MissingShotSoundsSkipTheSoundNotTheShot) {
    struct Case {
        const char* what;
        bool silencer;
        bool empty_gun_sounds;
        bool empty_silenced_sounds;
        bool warns;
    };
    // The first case empties the ordinary list while the silencer is on, and a sound still plays:
    // only the list in use matters.
    const Case cases[] = {
        {"silenced gun plays its own list", true, true, false, false},
        {"no shot sounds", false, true, false, true},
        {"silencer without silenced sounds", true, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The warnings are counted per case, so those of the case before have to go.
        log().clear();
        build();
        gun->SilencerOn = c.silencer;
        if (c.empty_gun_sounds) gun->GunSounds.clear();
        if (c.empty_silenced_sounds) gun->SilenceGunSounds.clear();
        // All five shots leave the gun in each case, so the single warning expected below is one
        // for five tries, not one a shot.
        EXPECT_EQ(fire_for(0.5), 5);
        EXPECT_EQ(audio->one_shot_count() > 0, !c.warns);
        EXPECT_EQ(log().count("holds no clip"), c.warns ? 1 : 0) << "warned once";
        destroy(player);
        destroy(scene().find("Hud"));
        destroy(scene().find("Floor"));
        step();
    }
}

TEST_F(FirearmTest, InLevelFourEachShotAlsoLaunchesThePhysicalBullet) {
    build();
    GameObject* holder = scene().create_object("Templates");
    // The template sits under an inactive parent, so it takes no part in the scene itself and only
    // its copies move.
    holder->set_active(false);
    GameObject* bullet = scene().create_object("Grenade", holder);
    bullet->add_component<SphereCollider>();
    // Without gravity, any movement of the copy comes from the push it gets at launch.
    bullet->add_component<Rigidbody>()->set_use_gravity(false);
    gun->Bullet = bullet;
    gun->BulletSpeed = 50;
    gun->Level_FourthLevel = true;
    input.press_mouse_button(0);
    step();
    input.release_mouse_button(0);
    GameObject* copy = find_object("Grenade(Clone)");
    ASSERT_NE(copy, nullptr);
    const Vec3 start = copy->position();
    advance(0.5);
    // The dot product measures the way along the gun's forward direction alone, so drifting
    // sideways or backwards does not pass.
    EXPECT_GT(glm::dot(copy->position() - start, gun->game_object().forward()), 0.1f)
        << "pushed along the gun's forward direction";
}

TEST_F(FirearmTest, EachShotFlashesEveryMuzzleAndLettingGoStartsTheSmoke) {
    build();
    auto particles = [&](const char* name, bool loop) {
        GameObject* o = scene().create_object(name, &gun->game_object());
        auto* group = o->add_component<ParticleGroup>();
        auto* system = o->add_component<ParticleSystem>();
        system->loop = loop;
        system->play_on_awake = false;
        // Longer than the whole burst, so no flash particle dies before the count. With no
        // emission rate, each particle stands for one shot.
        system->start_lifetime = 10;
        system->emission_rate = loop ? 20 : 0;
        return std::make_pair(group, system);
    };
    auto [flash1, flash1_system] = particles("Flash1", false);
    auto [flash2, flash2_system] = particles("Flash2", false);
    auto [smoke, smoke_system] = particles("Smoke", true);
    gun->shotEmitters = {flash1, flash2};
    gun->afterFireSmoke = smoke;
    // The smoke is already running when firing begins, as it would be after an earlier burst.
    smoke->play();
    const int shots = fire_for(0.5);
    ASSERT_GT(shots, 1);
    EXPECT_EQ(flash1_system->particle_count(), shots);
    EXPECT_EQ(flash2_system->particle_count(), shots);
    EXPECT_TRUE(smoke_system->is_playing()) << "released: the smoke starts";
    const int loaded = gun->CurrentBulletsInMagazine;
    input.press_mouse_button(0);
    // The cooldown of the burst's last shot may still be running, so this waits for the magazine
    // to drop instead of expecting a shot in the first frame.
    ASSERT_TRUE(run_until([&] { return gun->CurrentBulletsInMagazine < loaded; }, 1));
    EXPECT_FALSE(smoke_system->is_playing()) << "a shot stops the smoke";
}

TEST(FirearmContentTest, TheContentCheckNamesEveryEmptySoundList) {
    LogCapture quiet;
    std::vector<std::string> problems;
    EXPECT_FALSE(validate_all_content(problems, std::string(FPS_TEST_FIXTURES) + "/combat/content"));
    // The layer table is shared by the whole process, so it is put back before other tests use it.
    Layers::reset();
    const std::vector<std::string> expected = {
        "scenes/silent_guns.json: Hands/Rifle: FPSCharacterController.GunSounds: must hold at least one clip",
        "scenes/silent_guns.json: Hands/Pistol: FPSCharacterController.SilenceGunSounds: must hold at least "
        "one clip",
        "scenes/silent_guns.json: Hands/Pistol: FPSCharacterController.ReloadSounds: must hold at least one "
        "clip",
    };
    // Comparing the whole list also fixes the order and shows that no other sound list of the two
    // guns is reported.
    EXPECT_EQ(problems, expected);
}

}  // namespace
}  // namespace fps::test
