// The zombie mode's shotgun, crossbow and grenade launcher: the shell-by-shell reload, pellets,
// the crossbow's late arrow, surfaces, launcher shells going off as blasts, and what the three
// share (fire cadence, no shot while paused, aim positions, sprint and crouch).

#include "zombie/guns_range.h"

#include "platform/animation/animator.h"
#include "platform/audio/audio.h"
#include "platform/data/content_check.h"
#include "platform/packages/first_person_controller.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "platform/ui/ui.h"

#include <cmath>

namespace fps::test {
namespace {

// Tests read the guns' public fields, the HUD text and the copies found in the scene. Each one
// starts from reload_range() and then equips the gun it needs. One step() is a sixtieth of a
// second of game time, so the timing checks bracket an event between two advance() calls rather
// than naming its exact frame.
class ZombieGunsTest : public GunsRangeTest {
protected:
    // Drops the current scene before loading, so ammunition, health and effects from one case
    // can't leak into the next. Pointers taken from the old scene must not be used afterwards;
    // loops therefore look up their gun, target and camera again after this call.
    void reload_range() {
        engine().set_scene(nullptr);
        load_range();
        hold_zombies_still();
    }
    // Reads the text as the HUD shows it, not the ammunition fields. The two can differ for a
    // frame after a change, which is why the reload test steps once more before comparing.
    std::string counter() const { return object("PlayerRig/HUD/BulletsText")->get_component<Text>()->text; }
    bool anim(ZombieGunHands& h, const char* name) const { return h.Anim->get_bool(name); }
    GameObject& walker_part(const char* part) const { return *object(std::string("Enemies/Walker/") + part); }
    // The button is down for exactly one frame, so a magazine with rounds left gives one shot
    // however long the test then advances. Effects due in the same frame can be checked straight
    // after the call.
    void fire_once() {
        input.press_mouse_button(0);
        step();
        input.release_mouse_button(0);
    }
    // The match is on the exact name, so copies made from a template have to be asked for with
    // their "(Clone)" suffix.
    int copies_named(const std::string& name) const {
        int n = 0;
        for (GameObject* o : Engine::current().scene().objects())
            if (o->name() == name) ++n;
        return n;
    }
    FirstPersonController* controller() const {
        return object("PlayerRig/Player")->get_component<FirstPersonController>();
    }
    // The three hands by name, after a fresh load.
    ZombieGunHands* hands(const std::string& name) const {
        if (name == "shotgun") return shotgun;
        if (name == "crossbow") return crossbow;
        return launcher;
    }
};

// The gun reloads 7 minus the loaded shells, and the animator gets one less than that: 3 loaded
// gives 4 missing and an animator value of 3. The time grows with the count, from 2.5 s for one
// shell to 7.5 s for seven.
TEST_F(ZombieGunsTest, TheShotgunLoadsTheShellsMissingWithTheReloadOfThatManyShells) {
    struct Case {
        int loaded, spare;
        int animation;  // "ReloadNewBullets" on the animator
        float seconds;
        const char* after;
    };
    const Case cases[] = {
        {3, 20, 3, 5.2f, "7/16"},
        {6, 10, 0, 2.5f, "7/9"},
        // The magazine fills whatever the spare pool held; the counter clamps the pool to 0.
        {0, 2, 6, 7.5f, "7/0"},
    };
    // The spare pool pays for the missing shells: 20 - 4 leaves 16 and 10 - 1 leaves 9. In the
    // last row 2 - 7 would be negative, so the counter shows 0.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.loaded) + " loaded, " + std::to_string(c.spare) + " spare");
        reload_range();
        equip(*shotgun);
        shotgun->CurrentBulletsInMagazine = c.loaded;
        shotgun->AllBulletsRemain = c.spare;
        input.tap_key("R");
        step();
        EXPECT_EQ(shotgun->ReloadNewBullets, 7 - c.loaded);
        EXPECT_EQ(shotgun->Anim->get_integer("ReloadNewBullets"), c.animation);
        EXPECT_FLOAT_EQ(shotgun->ReloadDelayTime, c.seconds);
        EXPECT_FALSE(shotgun->CanReload);
        // Together with the next advance this brackets the fill: still the old count 0.1 s before
        // the delay ends, full about 0.05 s after it.
        advance(c.seconds - 0.1);
        EXPECT_EQ(shotgun->CurrentBulletsInMagazine, c.loaded) << "not loaded before its time";
        advance(0.15);
        EXPECT_EQ(shotgun->CurrentBulletsInMagazine, 7);
        // The counter and CanReload are compared after one more frame, which gives the hands an
        // update following the fill.
        step();
        EXPECT_EQ(counter(), c.after);
        EXPECT_TRUE(shotgun->CanReload);
    }
}

TEST_F(ZombieGunsTest, TheShotgunsLastShellStartsASevenShellReloadAFifthOfASecondLater) {
    reload_range();
    equip(*shotgun);
    shotgun->CurrentBulletsInMagazine = 1;
    fire_once();
    EXPECT_EQ(shotgun->CurrentBulletsInMagazine, 0);
    // CanReload is still true at 0.15 s, so the reload has not been claimed yet; by 0.25 s the
    // animator shows it running.
    advance(0.15);
    EXPECT_FALSE(anim(*shotgun, "Reload"));
    EXPECT_TRUE(shotgun->CanReload);
    advance(0.1);
    EXPECT_TRUE(anim(*shotgun, "Reload"));
    EXPECT_EQ(shotgun->ReloadNewBullets, 7);
    EXPECT_EQ(shotgun->Anim->get_integer("ReloadNewBullets"), 6);
    // The 7.5 s count from the start of the reload, not from the shot. It ends about 7.7 s after
    // the trigger, so the magazine is still empty at 7.55 s and full by 7.85 s.
    advance(7.3);
    EXPECT_EQ(shotgun->CurrentBulletsInMagazine, 0);
    advance(0.3);
    EXPECT_EQ(shotgun->CurrentBulletsInMagazine, 7);
    // 14 is what remains once seven shells have left the spare pool, so this value depends on the
    // ammunition the range scene starts with.
    EXPECT_EQ(shotgun->AllBulletsRemain, 14);
}

TEST_F(ZombieGunsTest, SwitchingTheShotgunInWithAnEmptyMagazineStartsTheSevenShellReloadAtOnce) {
    reload_range();
    // Half a minute passes here: the police zombie and the drone would down the player, and a
    // downed player stops the game time on the resume-chance page.
    object("Enemies")->set_active(false);
    equip(*shotgun);  // the first switch-in also starts the hands
    // The gun has to be off while its magazine is emptied, so that the next equip() is a real
    // switch-in and it, not a last shot, starts the reload.
    shotgun->game_object().set_active(false);
    shotgun->CurrentBulletsInMagazine = 0;
    shotgun->AllBulletsRemain = 20;
    // A marker value: the switch-in reload passes 6 to the animator and uses the seven-shell time
    // without writing this field, so the 2 survives.
    shotgun->ReloadNewBullets = 2;
    equip(*shotgun);
    EXPECT_FALSE(shotgun->CanReload);
    EXPECT_EQ(shotgun->Anim->get_integer("ReloadNewBullets"), 6);
    EXPECT_FLOAT_EQ(shotgun->ReloadDelayTime, 7.5f);
    EXPECT_EQ(shotgun->ReloadNewBullets, 2) << "the field keeps its last value";
    // Just past the 7.5 s reload. The seven shells come out of the 20 spare, leaving 13.
    advance(7.55);
    EXPECT_EQ(counter(), "7/13");

    // Switched off mid-reload, the reload is abandoned; back on, a fresh one starts.
    shotgun->CurrentBulletsInMagazine = 0;
    shotgun->game_object().set_active(false);
    step();
    equip(*shotgun);
    // 3 s of reloading and 6 s switched off add up to 9 s, more than the 7.5 s needed, so a timer
    // that kept running while the gun was off would have filled the magazine.
    advance(3);
    shotgun->game_object().set_active(false);
    advance(6);
    EXPECT_EQ(shotgun->CurrentBulletsInMagazine, 0) << "the abandoned reload never fills";
    equip(*shotgun);
    // The full time is needed again, because the 3 s spent before the switch-off do not count
    // towards the new reload.
    advance(7.55);
    EXPECT_EQ(shotgun->CurrentBulletsInMagazine, 7);
}

TEST_F(ZombieGunsTest, EveryPelletOfAShotHitsOnItsOwnWithinTheFrame) {
    reload_range();
    equip(*shotgun);
    ZombieController* walker = zombie("Walker");
    // Enough health to survive both volleys, so the damage can be read as a plain difference.
    walker->ZombieHealth = 100;
    // With no inaccuracy all the pellets follow the camera's ray and meet the same body collider,
    // which makes the total exact: 100 - 8 x 1 = 92.
    shotgun->inaccuracyDistance = 0;
    shotgun->bulletPerShot = 8;
    look_at(walker_part("Body").position());
    fire_once();
    EXPECT_FLOAT_EQ(walker->ZombieHealth, 92) << "8 x BulletDamage in the shot's frame";
    EXPECT_EQ(effect_copies(), 8) << "one blood effect per pellet";

    // The level-up raises the damage through the shared interface.
    auto* raisable = shotgun->game_object().get_component<RaisableBulletDamage>();
    ASSERT_NE(raisable, nullptr);
    raisable->raise_damage(200);
    // Waits out the 0.6 s between shots; a trigger pull before that would not fire.
    advance(0.65);
    fire_once();
    // The second volley takes 92 - 76 = 16, which is 2 per pellet over 8 pellets: raising by 200
    // doubled the damage of 1.
    EXPECT_FLOAT_EQ(walker->ZombieHealth, 76);
}

TEST_F(ZombieGunsTest, PelletsSpreadWithinTheInaccuracyAndFlyStraightWithout) {
    reload_range();
    equip(*shotgun);
    const Vec3 ahead = object(kCamera)->forward();
    shotgun->range = 20;
    shotgun->inaccuracyDistance = 0;
    EXPECT_GT(glm::dot(shotgun->GetShootingDirection(), ahead), 0.99999f);
    shotgun->inaccuracyDistance = 2;
    // Each axis moves the aim point by at most 2 m at 20 m: at most atan(2 sqrt 3 / 20) off.
    const float widest = std::cos(std::atan(2 * std::sqrt(3.0f) / 20)) - 1e-4f;
    // Holds the smallest cosine seen so far, which belongs to the pellet furthest from straight
    // ahead.
    float narrowest = 1;
    for (int i = 0; i < 200; ++i) {
        const Vec3 d = shotgun->GetShootingDirection();
        EXPECT_NEAR(glm::length(d), 1, 1e-4f);
        narrowest = std::min(narrowest, glm::dot(d, ahead));
        // A smaller cosine means a larger angle. The bound is about 9.8 degrees, with a little
        // slack for rounding; the assert stops the test at the first direction outside it.
        ASSERT_GE(glm::dot(d, ahead), widest);
    }
    // The upper bound alone would also pass if nothing spread, so at least one of the 200 random
    // directions must be more than 2 degrees off.
    EXPECT_LT(narrowest, std::cos(glm::radians(2.0f))) << "the pellets do spread";
}

TEST_F(ZombieGunsTest, HoldingFireShootsOncePerSixTenthsOfASecondAndShootIsUpOnlyOnThoseFrames) {
    for (const char* name : {"shotgun", "crossbow", "launcher"}) {
        SCOPED_TRACE(name);
        reload_range();
        ZombieGunHands& h = *hands(name);
        // Fifty rounds keep reloads out of the two seconds; with its usual single round the
        // launcher would spend the time reloading.
        h.MaxBulletsInMagazine = 50;
        h.CurrentBulletsInMagazine = 50;
        equip(h);
        look_at(Vec3(0, 1.7f, 40));  // the wall
        int shots = 0, shoot_frames = 0;
        input.press_mouse_button(0);
        for (int frame = 0; frame < 120; ++frame) {
            const int before = h.CurrentBulletsInMagazine;
            step();
            // A drop in the magazine count marks the frame of a shot. Comparing it with the
            // animator's flag frame by frame shows that the flag rises with the shot and is down
            // again on the next frame.
            const bool fired = h.CurrentBulletsInMagazine < before;
            shots += fired;
            shoot_frames += anim(h, "Shoot");
            EXPECT_EQ(anim(h, "Shoot"), fired) << "frame " << frame;
        }
        input.release_mouse_button(0);
        // 120 frames are 2 s, so shots fall at about 0, 0.6, 1.2 and 1.8 s.
        EXPECT_EQ(shots, 4) << "2 s of fire at one shot per 0.6 s";
        EXPECT_EQ(shoot_frames, shots);
    }
}

TEST_F(ZombieGunsTest, APausedGameFiresNoShotWithAnyOfTheThree) {
    for (const char* name : {"shotgun", "crossbow", "launcher"}) {
        SCOPED_TRACE(name);
        reload_range();
        ZombieGunHands& h = *hands(name);
        equip(h);
        ZombieController* walker = zombie("Walker");
        look_at(walker_part("Body").position());
        const float health = walker->ZombieHealth;
        const int loaded = h.CurrentBulletsInMagazine;
        Time::set_time_scale(0);
        // The button stays down through the pause and into the first running frame, so the shot at
        // the end comes from the same press.
        input.press_mouse_button(0);
        advance(1);
        EXPECT_EQ(h.CurrentBulletsInMagazine, loaded);
        EXPECT_FALSE(anim(h, "Shoot"));
        EXPECT_EQ(copies_named("LauncherShell(Clone)"), 0);
        EXPECT_EQ(walker->ZombieHealth, health);
        Time::set_time_scale(1);
        step();
        input.release_mouse_button(0);
        EXPECT_EQ(h.CurrentBulletsInMagazine, loaded - 1) << "the shot comes once time runs";
    }
}

TEST_F(ZombieGunsTest, AimingMovesTheHandsToTheirAimedPlaceAndEasesTheView) {
    struct Case {
        const char* name;
        Vec3 start, aim_off, aim_on;
    };
    const Case cases[] = {
        {"shotgun", {0, -1.67f, -0.05f}, {0, -1.67f, -0.05f}, {0, -1.722f, -0.05f}},
        // Aiming off does not return the crossbow to where it started.
        {"crossbow", {0, -1.67f, -0.08f}, {0, -1.68f, -0.06f}, {0, -1.678f, -0.06f}},
        {"launcher", {0, -1.67f, -0.08f}, {0, -1.67f, -0.08f}, {-0.001f, -1.688f, -0.25f}},
    };
    // The tolerance must stay well below 2 mm, because the crossbow's aimed and unaimed heights
    // differ by only that much (-1.678 and -1.68).
    auto near = [](Vec3 a, Vec3 b) { return glm::length(a - b) < 1e-4f; };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reload_range();
        ZombieGunHands& h = *hands(c.name);
        equip(h);
        Camera* camera = object(kCamera)->get_component<Camera>();
        // A value chosen by the test, so that any write to the sensitivity by the aiming code
        // would show at the end.
        controller()->x_sensitivity = 3;
        EXPECT_TRUE(near(h.game_object().local_position(), c.start));
        // If both views were equal, the easing checks below would pass without anything moving.
        ASSERT_NE(h.AimFov, h.DefaultFov);
        const float fov = camera->field_of_view;
        input.click_mouse_button(1);
        step();
        EXPECT_TRUE(h.isAiming);
        EXPECT_TRUE(h.Anim->get_bool("Aim"));
        // The view covers 9 x 1/60 = 0.15 of the remaining distance in one frame. From 60 towards
        // 40, for example, the first frame would give 57.
        EXPECT_NEAR(camera->field_of_view, fov + (h.AimFov - fov) * 9.0f / 60.0f, 1e-3f);
        advance(2);
        EXPECT_TRUE(near(h.game_object().local_position(), c.aim_on));
        EXPECT_NEAR(camera->field_of_view, h.AimFov, 1e-2f);
        // Aiming is a toggle: the second click ends it, and the button is not held in between.
        input.click_mouse_button(1);
        advance(2);
        EXPECT_TRUE(near(h.game_object().local_position(), c.aim_off));
        EXPECT_NEAR(camera->field_of_view, h.DefaultFov, 1e-2f);
        EXPECT_EQ(controller()->x_sensitivity, 3) << "the look sensitivity is not touched";
    }
}

TEST_F(ZombieGunsTest, SprintRestsAtRunSpeedTenAndAnExhaustedSprintWalks) {
    struct Case {
        const char* what;
        bool bar;
        float energy;
        bool shift;
        bool crouched;
        bool run, walking;
        float run_speed;
    };
    const Case cases[] = {
        {"energy left", true, 50, true, false, true, false, 10},
        {"exhausted: walks", true, 0, true, false, false, true, 5},
        {"no bar: runs whatever the energy, speed kept", false, 0, true, false, true, false, 7},
        {"let go while crouched", true, 50, false, true, false, true, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        reload_range();
        equip(*shotgun);
        // Crouching comes before run_speed is set below, because pressing C writes the walk and
        // run speeds itself.
        if (c.crouched) {
            input.tap_key("C");
            step();
        }
        object("PlayerRig/HUD/EnergyBar")->set_active(c.bar);
        director->EnergyAmount = c.energy;
        // 7 is none of the speeds the hands set here, so a result of 7 proves they left it alone,
        // while 5 or 10 proves they wrote it.
        controller()->run_speed = 7;
        if (c.shift) input.press_key("LeftShift");
        step();
        EXPECT_EQ(anim(*shotgun, "Run"), c.run);
        EXPECT_EQ(controller()->is_walking, c.walking);
        EXPECT_EQ(controller()->run_speed, c.run_speed);
        // Input is not part of the scene, so a key left down would carry the sprint into the next
        // case.
        input.release_key("LeftShift");
    }
}

TEST_F(ZombieGunsTest, CrouchIsTheHandsOwnBeliefAndUsesThePlainSpeeds) {
    reload_range();
    CharacterController* capsule = object("PlayerRig/Player")->get_component<CharacterController>();
    GameObject* crouch_sprite = object("PlayerRig/HUD/Controls/CrouchButton/CrouchSprite");
    // Crouched with another weapon: switching these hands in does not read the capsule.
    capsule->set_height(0.5f);
    equip(*shotgun);
    EXPECT_FALSE(shotgun->Crouch);
    input.tap_key("C");
    step();
    EXPECT_TRUE(shotgun->Crouch) << "the first press crouches again";
    EXPECT_EQ(capsule->height(), 0.5f);
    // The crouched speeds are 2 and 4; the second press restores 5 and 10 along with the standing
    // height of 1.8.
    EXPECT_EQ(controller()->walk_speed, 2);
    EXPECT_EQ(controller()->run_speed, 4);
    EXPECT_TRUE(crouch_sprite->active_self());
    input.tap_key("C");
    step();
    EXPECT_EQ(capsule->height(), 1.8f);
    EXPECT_EQ(controller()->walk_speed, 5);
    EXPECT_EQ(controller()->run_speed, 10);
    EXPECT_FALSE(crouch_sprite->active_self());
}

TEST_F(ZombieGunsTest, TheCrossbowsArrowHitsAndSoundsTwelveHundredthsOfASecondAfterTheTrigger) {
    reload_range();
    equip(*crossbow);
    ZombieController* walker = zombie("Walker");
    walker->ZombieHealth = 100;
    look_at(walker_part("Body").position());
    fire_once();
    EXPECT_EQ(crossbow->CurrentBulletsInMagazine, 0);
    EXPECT_EQ(walker->ZombieHealth, 100);
    EXPECT_FALSE(crossbow->ShootAudioSrc->is_playing());
    // The two advances bracket the 0.12 s flight: nothing at about 0.09 s, hit and sound by about
    // 0.14 s.
    advance(0.09);
    EXPECT_EQ(walker->ZombieHealth, 100);
    advance(0.05);
    EXPECT_FLOAT_EQ(walker->ZombieHealth, 100 - crossbow->BulletDamage);
    EXPECT_TRUE(crossbow->ShootAudioSrc->is_playing()) << "heard with the hit";

    // The last arrow was fired with spare arrows: 0.2 s after the trigger the reload starts.
    EXPECT_FALSE(anim(*crossbow, "Reload"));
    // Brings the time since the trigger to about 0.22 s, just past the 0.2 s wait before the
    // reload.
    advance(0.08);
    EXPECT_TRUE(anim(*crossbow, "Reload"));
    EXPECT_TRUE(crossbow->ReloadAudioSrc->is_playing());
    advance(crossbow->ReloadDelayTime + 0.05);
    EXPECT_EQ(crossbow->CurrentBulletsInMagazine, 1);

    // Switched off in flight, the arrow is spent and hits nothing.
    fire_once();
    // The arrow leaves the magazine at the trigger but hits later, so switching off in between
    // cancels the hit without giving the arrow back.
    crossbow->game_object().set_active(false);
    advance(0.5);
    EXPECT_FLOAT_EQ(walker->ZombieHealth, 100 - crossbow->BulletDamage);
    EXPECT_EQ(crossbow->CurrentBulletsInMagazine, 0);
}

TEST_F(ZombieGunsTest, WaterSplashesOnlyForTheCrossbowAndGlassBreaksForBoth) {
    struct Case {
        const char* name;
        const char* target;
        int effects;
    };
    const Case cases[] = {
        {"crossbow", "World/Pool", 1},
        {"shotgun", "World/Pool", 0},
        {"crossbow", "World/Window/Pane", 1},
        {"shotgun", "World/Window/Pane", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " at " + c.target);
        reload_range();
        ZombieGunHands& h = *hands(c.name);
        equip(h);
        shotgun->inaccuracyDistance = 0;
        // One straight pellet makes the shotgun's effect count comparable with the crossbow's
        // single arrow.
        shotgun->bulletPerShot = 1;
        GameObject* target = object(c.target);
        look_at(target->position());
        fire_once();
        // Long enough for the arrow's 0.12 s flight; the shotgun's hit has already happened in the
        // frame of the shot.
        advance(0.15);
        EXPECT_EQ(effect_copies(), c.effects);
        if (target->compare_tag("Glass")) {
            EXPECT_FALSE(target->active_self()) << "the pane goes";
            // The sound belongs to the pane's parent, which stays active when the pane is switched
            // off.
            EXPECT_TRUE(target->parent()->get_component<AudioSource>()->is_playing()) << "the window's sound";
        }
    }
}

TEST_F(ZombieGunsTest, APelletOnADroneTakesItsDamageWithAnImpactAndNoHitMarker) {
    reload_range();
    equip(*shotgun);
    shotgun->inaccuracyDistance = 0;
    shotgun->bulletPerShot = 2;
    auto* drone = object("Enemies/Drone")->get_component<ZombieDroneController>();
    ASSERT_NE(drone, nullptr);
    const float health = drone->DroneHealth;
    look_at(object("Enemies/Drone")->position());
    fire_once();
    EXPECT_FLOAT_EQ(drone->DroneHealth, health - 2 * shotgun->BulletDamage);
    EXPECT_EQ(effect_copies(), 2) << "a metal impact per pellet";
    EXPECT_FALSE(shotgun->HitRawImage) << "drones show no hit marker";
}

TEST_F(ZombieGunsTest, EachLauncherShotSendsOneShellFromTheMuzzleAlongTheHands) {
    reload_range();
    equip(*launcher);
    launcher->CurrentBulletsInMagazine = 1;
    look_at(Vec3(0, 8, 40));  // over the wall: the shell flies on
    const int spare = launcher->AllBulletsRemain;
    fire_once();
    ASSERT_EQ(copies_named("LauncherShell(Clone)"), 1);
    GameObject* shell = find_object("LauncherShell(Clone)");
    // In the frame of the shot the shell is still exactly at the muzzle; its push shows only in
    // the frames that follow.
    EXPECT_LT(glm::length(shell->position() - launcher->FirePlace->position()), 1e-4f);
    const Vec3 start = shell->position();
    const Vec3 forward = launcher->game_object().forward();
    EXPECT_EQ(launcher->CurrentBulletsInMagazine, 0);
    EXPECT_TRUE(launcher->ShootAudioSrc->is_playing());

    advance(0.25);
    EXPECT_GT(glm::dot(shell->position() - start, forward), 1) << "pushed along the hands";
    EXPECT_EQ(copies_named("LauncherShell(Clone)"), 1) << "one shell per shot";
    // The magazine of one emptied with spare shells left: 0.2 s later the reload, with its sound.
    EXPECT_TRUE(anim(*launcher, "Reload"));
    EXPECT_TRUE(launcher->ReloadAudioSrc->is_playing());
    // The reload began about 0.2 s after the shot and 0.25 s have already passed, so this ends
    // roughly 0.05 s after the magazine is filled.
    advance(launcher->ReloadDelayTime);
    EXPECT_EQ(launcher->CurrentBulletsInMagazine, 1);
    EXPECT_EQ(launcher->AllBulletsRemain, spare - 1);
}

TEST_F(ZombieGunsTest, ALauncherShellGoesOffOnAZombieAndTheBlastDownsIt) {
    reload_range();
    equip(*launcher);
    ZombieController* walker = zombie("Walker");
    look_at(walker_part("Body").position());
    const float health = walker->ZombieHealth;
    fire_once();
    // The wait ends on the first loss of health, since the shell has to fly to the zombie before
    // it can go off.
    ASSERT_TRUE(run_until([&] { return walker->ZombieHealth < health; }, 2)) << "the blast reached it";
    GameObject* shell = find_object("LauncherShell(Clone)");
    // The shell object outlasts its blast, so the place where it went off can still be read from
    // it.
    ASSERT_NE(shell, nullptr);
    EXPECT_TRUE(shell->get_component<Rigidbody>()->is_kinematic()) << "held where it went off";
    EXPECT_LT(glm::length(shell->position() - walker_part("Body").position()), 1.5f);
    // Death is awaited separately, because the flag need not be up in the frame in which the
    // health drops.
    EXPECT_TRUE(run_until([&] { return walker->ZombieDied; }, 2));
}

TEST_F(ZombieGunsTest, AShotgunWithoutShotSoundsStillShootsAndTheContentCheckNamesTheList) {
    reload_range();
    // Cleared before the gun is first switched in, so the hands start with an empty list.
    shotgun->GunSounds.clear();
    equip(*shotgun);
    look_at(Vec3(0, 1.7f, 40));
    fire_once();
    EXPECT_EQ(shotgun->CurrentBulletsInMagazine, 6);
    EXPECT_EQ(shotgun->AudioSrc->one_shot_count(), 0);
    advance(0.65);
    fire_once();
    EXPECT_EQ(shotgun->CurrentBulletsInMagazine, 5);
    // Two shots were fired without a clip, yet the warning appears once, so it is not repeated per
    // shot.
    EXPECT_EQ(log().count("GunSounds holds no clip"), 1) << "warned once";

    std::vector<std::string> problems;
    run_content_checks(*object(kCamera), "scenes/range.json", true, problems);
    // Stops here on any other count, since the next check reads problems[0]; it also shows that
    // the rest of the camera's content passes.
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("ShotgunController.GunSounds: must hold at least one clip"), std::string::npos)
        << problems[0];
}

}  // namespace
}  // namespace fps::test
