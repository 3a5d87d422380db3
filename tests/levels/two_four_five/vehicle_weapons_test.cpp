// The ride's door minigun (heat lock and release, spin and run-down sound, table sounds, recoil
// and zoom), the one rocket body of the gunship and the drone (scenery only counts, the blast's
// data per kind), and the drone's gun, missiles and indicators.

#include "support/engine_fixture.h"

#include "combat/barrel_explosion.h"
#include "combat/camera_shake.h"
#include "levels/two_four_five/drone_bullet.h"
#include "levels/two_four_five/drone_controller.h"
#include "levels/two_four_five/drone_missle.h"
#include "levels/two_four_five/drone_missle_reload.h"
#include "levels/two_four_five/fifth_level_enemy_ai.h"
#include "levels/two_four_five/helicopter_mini_gun.h"
#include "levels/two_four_five/helicopter_mini_gun_bullet.h"
#include "levels/two_four_five/helicopter_missle.h"
#include "levels/two_four_five/tags.h"
#include "platform/audio/audio.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "platform/ui/input.h"
#include "platform/ui/ui.h"
#include "progress/audio_manager.h"

namespace fps::test {
namespace {

// Clips are told apart by name only. The half second of length keeps a started sound playing over
// the few frames a test waits before it looks.
std::shared_ptr<AudioClip> clip(const char* name) {
    auto c = std::make_shared<AudioClip>();
    c->name = name;
    c->length = 0.5f;
    return c;
}

class VehicleWeaponsTest : public EngineTest {
protected:
    void SetUp() override {
        // One step() is 20 ms, and the step counts in this file rest on that: five steps make the
        // minigun's 0.1 s shot delay, and 50 m/s moves a rocket 1 m per step.
        frame_dt = 0.02;
        // Templates hang under an inactive root, so they neither run nor turn up in the object
        // counts: after one shot the count of bullets is 1, not 2. Tests that clear the scene
        // between rows must spare this root.
        templates_ = scene().create_object("Templates");
        templates_->set_active(false);
    }
    GameObject* make_template(const char* name) {
        GameObject* o = scene().create_object(name);
        // The parent is set before the caller adds components, so these are already under the
        // inactive root when they are attached.
        o->set_parent(templates_);
        return o;
    }
    AudioSource* source(GameObject* on, const char* clip_name) {
        auto* s = on->add_component<AudioSource>();
        s->set_clip(AssetRef<AudioClip>(clip(clip_name)));
        return s;
    }
    // The minigun on its view, its camera with a shake, the heat bar and a bullet template that
    // flies into the open.
    HelicopterMiniGun* minigun() {
        // The gun reaches both the zoom's field of view and the shake through this one object, so
        // it needs both components.
        GameObject* camera = scene().create_object("GunnerCamera");
        camera->add_component<Camera>();
        camera->add_component<CameraShake>();
        GameObject* gun = scene().create_object("Minigun");
        gun->set_position(Vec3(0, 100, 0));
        auto* m = gun->add_component<HelicopterMiniGun>();
        GameObject* bullet = make_template("Bullet");
        bullet->add_component<Rigidbody>()->set_use_gravity(false);
        bullet->add_component<HelicopterMiniGunBullet>();
        m->Bullet = bullet;
        m->Speed = 100;
        m->MiniGun_Camera = camera;
        m->ShootDelay = 0.1f;
        m->GunHeatObj = scene().create_object("HeatBar");
        m->GunHeatImg = scene().create_object("HeatImage")->add_component<Image>();
        m->AudioSrc1 = source(gun, "Firing");
        m->AudioSrc2 = source(gun, "RunDown");
        return m;
    }
    InputSource input;
    GameObject* templates_ = nullptr;
};

TEST_F(VehicleWeaponsTest, TheMinigunLocksAt100WhileHeldAndOneReleasedStepUnlocksIt) {
    HelicopterMiniGun* gun = minigun();
    step();
    EXPECT_EQ(gun->GunHeatObj->local_scale(), Vec3(0, 0, 0)) << "the bar is hidden until its first redraw";
    // One shot adds 1.7, so from 99 a single shot would reach 100.7 and is held at 100, where the
    // lock sets in.
    gun->Gun_Heat = 99;
    input.press_mouse_button(0);
    step(2);
    EXPECT_EQ(gun->Gun_Heat, 100) << "99 + 1.7, held to the ceiling";
    const size_t bullets = find_objects_of_type<HelicopterMiniGunBullet>().size();
    // 25 frames are 0.5 s, five times the shot delay, so a gun that was still able to fire would
    // have added bullets by now.
    step(25);
    EXPECT_EQ(gun->Gun_Heat, 100) << "held at 100: neither cooling nor firing";
    EXPECT_EQ(find_objects_of_type<HelicopterMiniGunBullet>().size(), bullets);
    EXPECT_FALSE(gun->MiniGun_Camera->get_component<CameraShake>()->ShouldShake);
    EXPECT_EQ(heat_colour(gun->Gun_Heat).g, gun->GunHeatImg->color.g);
    EXPECT_FLOAT_EQ(gun->GunHeatImg->color.g, 0.2f);

    input.release_mouse_button(0);
    // One released frame cools the gun by 0.3, to 99.7. That is already below the ceiling and ends
    // the lock; there is no lower threshold to wait for.
    step();
    EXPECT_FLOAT_EQ(gun->Gun_Heat, 99.7f);
    input.press_mouse_button(0);
    step();
    EXPECT_GT(gun->Gun_Heat, 100 - 1e-3) << "the first held step below 100 fires";
    EXPECT_GT(find_objects_of_type<HelicopterMiniGunBullet>().size(), bullets);
    // The bar's scale follows heat as a share of 100. As it is redrawn only every 0.1 s it may
    // show a slightly older heat, hence the tolerance of 0.02.
    EXPECT_NEAR(gun->GunHeatObj->local_scale().x, 1.0f, 0.02f) << "the bar redrawn by name every 0.1 s";
}

TEST_F(VehicleWeaponsTest, TheRunDownSoundNeedsASpinOf04AndTheFlagWaitsForIt) {
    HelicopterMiniGun* gun = minigun();
    step();
    input.press_mouse_button(0);
    step(1);  // one shot: spin 0.1
    input.release_mouse_button(0);
    step();
    // One shot gives a spin of 0.1, well short of the 0.4 that the run-down sound needs, so the
    // release only mutes the firing sound and leaves the flag set.
    EXPECT_LT(gun->BarrelSpeedAmount, 0.4f);
    EXPECT_FALSE(gun->AudioSrc2->is_playing());
    EXPECT_TRUE(gun->CanPlayBarrelStopSound) << "the flag stays set for a later stop";
    EXPECT_TRUE(gun->AudioSrc1->mute());
    input.press_mouse_button(0);
    step(30);  // six shots more
    EXPECT_FALSE(gun->AudioSrc1->mute()) << "unmuted between shots while fire is held";
    // The longer burst brings the spin past 0.4, so this stop plays the sound and uses up the flag
    // that the first, silent stop had left standing.
    input.release_mouse_button(0);
    step();
    EXPECT_GE(gun->BarrelSpeedAmount, 0.4f);
    EXPECT_TRUE(gun->AudioSrc2->is_playing());
    EXPECT_FALSE(gun->CanPlayBarrelStopSound);
}

TEST_F(VehicleWeaponsTest, AShotPlaysATableSoundByNameAndOneByPositionAndSurvivesAShortTable) {
    HelicopterMiniGun* gun = minigun();
    GameObject* holder = scene().create_object("AudioManager");
    // The manager is filled while its object is inactive, so it wakes with all four entries in
    // place. The loop below reads the source of entry 3 without a null check and relies on that.
    holder->set_active(false);
    auto* table = holder->add_component<AudioManager>();
    for (const char* name : {"0", "1", "2", "Music"}) {
        Sound s;
        s.name = name;
        s.clip = AssetRef<AudioClip>(clip(name));
        table->sounds.push_back(s);
    }
    holder->set_active(true);
    step();
    int two_at_once = 0;
    // Each round silences the table, fires by a one-frame tap and waits five frames, so the shot
    // delay is over and what is playing belongs to this shot alone.
    for (int shot = 0; shot < 20; ++shot) {
        for (Sound& s : table->sounds)
            if (s.source) s.source->stop();
        input.press_mouse_button(0);
        step();
        input.release_mouse_button(0);
        step(5);
        int playing = 0;
        for (const Sound& s : table->sounds) playing += s.source && s.source->is_playing();
        // A shot starts one sound by name and one by position. When both picks fall on the same
        // entry a single source plays, otherwise two do.
        EXPECT_GE(playing, 1);
        EXPECT_LE(playing, 2);
        EXPECT_FALSE(table->sounds[3].source->is_playing()) << "only the first three entries are shot sounds";
        two_at_once += playing == 2;
    }
    // At least one of the twenty shots must have picked two different entries; a single play per
    // shot could never reach two.
    EXPECT_GT(two_at_once, 0);
    // With one entry left, positions 1 and 2 no longer exist. The heat goes back to 0 so that the
    // lock at 100 cannot be what stops the gun.
    table->sounds.resize(1);
    gun->Gun_Heat = 0;
    const size_t before = find_objects_of_type<HelicopterMiniGunBullet>().size();
    input.press_mouse_button(0);
    advance(1);
    EXPECT_GT(find_objects_of_type<HelicopterMiniGunBullet>().size(), before)
        << "a short table stops no shot";
    // The gun fires several times in that second, yet the short table is logged only once.
    EXPECT_EQ(log().count("fewer than three sounds"), 1);
}

TEST_F(VehicleWeaponsTest, TheZoomSwapsTheRecoilKickFromTheNextShotOn) {
    HelicopterMiniGun* gun = minigun();
    gun->RecoilCameraParent = scene().create_object("RecoilParent");
    // The two kicks differ so that their sum shows which one each shot used: 1 from the hip, then
    // 5 zoomed, makes 6.
    gun->RecoilX = 1;
    gun->AimRecoilX = 5;
    gun->MainFOV = 60;
    gun->AimFOV = 25;
    step();
    input.press_mouse_button(0);
    step();
    EXPECT_FLOAT_EQ(gun->RecoilTargetRotation.x, 1);
    // The zoom changes the field of view at once but leaves the recoil target alone until a shot
    // adds to it. A second call switches back to the main view.
    gun->AimMiniGun();
    EXPECT_EQ(gun->MiniGun_Camera->get_component<Camera>()->field_of_view, 25);
    step(8);  // one more shot 0.1 s after the first
    EXPECT_FLOAT_EQ(gun->RecoilTargetRotation.x, 6);
    gun->AimMiniGun();
    EXPECT_EQ(gun->MiniGun_Camera->get_component<Camera>()->field_of_view, 60);
}

// A rocket on the line x = 0 flying +z at 1 m per step, a soldier's box 2 m ahead, a wall at 8.5 m,
// a cover shooter and a barrel beside the wall.
class RocketTest : public VehicleWeaponsTest {
protected:
    // Builds the whole range again and then the rocket, for either rocket type, since both have
    // the members set here. shooter_, barrel_ and barrel_body_ point into the latest range, so
    // they are stale once a test destroys the scene.
    template <typename R>
    R* launch(int blasts) {
        GameObject* soldier = scene().create_object("Soldier");
        soldier->set_tag(tags::FifthLevelEnemy1);
        soldier->set_position(Vec3(0, 1, 2.5f));
        soldier->add_component<BoxCollider>();
        shooter_ = soldier->add_component<FifthLevelEnemyAI>();
        // The soldier's and the barrel's own behaviours are switched off, so their health changes
        // only through the rocket and nothing reacts when it drops.
        shooter_->set_enabled(false);
        shooter_->EnemyHealth = 10;
        GameObject* wall = scene().create_object("Wall");
        wall->set_position(Vec3(0, 1, 9));
        wall->add_component<BoxCollider>()->set_size(Vec3(20, 10, 1));
        GameObject* barrel = scene().create_object("Barrel");
        barrel->set_tag(tags::Barrel);
        barrel->set_position(Vec3(3, 1, 6));
        barrel->add_component<BoxCollider>();
        barrel_body_ = barrel->add_component<Rigidbody>();
        barrel_body_->set_mass(1);
        barrel_ = barrel->add_component<BarrelExplosion>();
        barrel_->set_enabled(false);

        GameObject* rocket = scene().create_object("Rocket");
        rocket->set_position(Vec3(0, 1, 0));
        auto* body = rocket->add_component<Rigidbody>();
        body->set_use_gravity(false);
        R* r = rocket->add_component<R>();
        r->CanDoExplosionForce = blasts;
        r->MissleMesh = scene().create_object("Mesh");
        r->MissleMesh->set_parent(rocket);
        source(rocket, "Boom");
        // The velocity comes last, when the rocket's mesh, sound and blast count are in place, so
        // the first frame in flight finds it complete.
        body->set_velocity(Vec3(0, 0, 50));
        return r;
    }
    FifthLevelEnemyAI* shooter_ = nullptr;
    BarrelExplosion* barrel_ = nullptr;
    Rigidbody* barrel_body_ = nullptr;
};

TEST_F(RocketTest, ARocketMeetingASoldierHeadOnDoesNothingUntilScenery) {
    HelicopterMissle* rocket = launch<HelicopterMissle>(1);
    rocket->ExplosionPower = 10;
    step();
    EXPECT_TRUE(rocket->CanInstantiateMissleImpact) << "the soldier within 5 m does not count";
    EXPECT_FALSE(rocket->get_component<Rigidbody>()->is_kinematic());
    ASSERT_TRUE(run_until([&] { return !rocket->CanInstantiateMissleImpact; }, 1)) << "the wall counts";
    EXPECT_TRUE(rocket->get_component<Rigidbody>()->is_kinematic());
    EXPECT_FALSE(rocket->MissleMesh->active_self());
    EXPECT_TRUE(rocket->get_component<AudioSource>()->is_playing());
    // One blast takes 3 from the soldier's 10 and 2 from the barrel's 2, and sets the barrel's
    // mass to 12. The soldier was also in the rocket's way, but passing him cost no health.
    step(3);
    EXPECT_FLOAT_EQ(shooter_->EnemyHealth, 7) << "the blast, not the ray, hurt the soldier";
    EXPECT_FLOAT_EQ(barrel_->BarrelHealth, 0) << "the gunship's rocket dents barrels";
    EXPECT_FLOAT_EQ(barrel_body_->mass(), 12);
    EXPECT_EQ(rocket->CanDoExplosionForce, 0);
    // The count of blasts is spent, so ten more frames next to the soldier must change nothing.
    step(10);
    EXPECT_FLOAT_EQ(shooter_->EnemyHealth, 7) << "one blast for a template count of 1";
    advance(3.1);
    EXPECT_TRUE(find_objects_of_type<HelicopterMissle>().empty())
        << "removed 3 s after the first counting hit";
}

TEST_F(RocketTest, TheBlastsDataDiffersByKind) {
    struct Case {
        const char* kind;
        int blasts;
        float soldier_health;
        float barrel_health;
    };
    // Two blasts take 2 x 3 from the soldier, 10 to 4. The gunship's also take 2 x 2 from the
    // barrel, 2 to -2, while the drone's leave the barrel at 2. With a radius of 0.5 the drone's
    // blast does not reach the soldier.
    for (const Case c : {Case{"gunship, 2 blasts", 2, 4, -2}, Case{"gunship, none", 0, 10, 2},
                         Case{"drone, 2 blasts, radius 10", 2, 4, 2}, Case{"drone, radius 0.5", 2, 10, 2}}) {
        SCOPED_TRACE(c.kind);
        // The roots are copied first because destroying objects while walking the scene's own list
        // could change that list under the loop. The step afterwards lets the destruction finish
        // before the next range is built.
        for (GameObject* root : std::vector<GameObject*>(scene().roots().begin(), scene().roots().end()))
            if (root != templates_) destroy(root);
        step();
        const std::string kind = c.kind;
        // The row's label also picks the rocket type and the radius, by its beginning and its end,
        // so rewording a label can change what is tested.
        if (kind.starts_with("gunship")) {
            launch<HelicopterMissle>(c.blasts);
        } else {
            DroneMissle* missile = launch<DroneMissle>(c.blasts);
            missile->HitRadius = kind.ends_with("radius 0.5") ? 0.5f : 10.0f;
        }
        // 0.6 s are 30 frames: about eight to reach the wall, and the rest for up to two blasts.
        advance(0.6);
        EXPECT_FLOAT_EQ(shooter_->EnemyHealth, c.soldier_health);
        EXPECT_FLOAT_EQ(barrel_->BarrelHealth, c.barrel_health);
    }
}

class DroneTest : public VehicleWeaponsTest {
protected:
    DroneController* drone(int missiles) {
        GameObject* view = scene().create_object("DroneView");
        view->set_position(Vec3(0, 100, 0));
        view->add_component<CameraShake>();
        auto* d = view->add_component<DroneController>();
        GameObject* bullet = make_template("DroneBullet");
        bullet->add_component<Rigidbody>()->set_use_gravity(false);
        bullet->add_component<DroneBullet>();
        GameObject* missile = make_template("DroneMissle");
        missile->add_component<Rigidbody>()->set_use_gravity(false);
        missile->add_component<DroneMissle>();
        d->DroneBullet = bullet;
        d->DroneMissle = missile;
        // Both fire places are the view itself at (0, 100, 0), which is why a bullet that has not
        // moved yet can be compared with exactly that point.
        d->BulletFirePlace = view;
        d->MissleFirePlace = view;
        d->RemainMisslesNumber = missiles;
        d->RemainMisslesText = scene().create_object("Counter")->add_component<Text>();
        GameObject* indicator = scene().create_object("CoolDown");
        indicator->add_component<Image>();
        d->MissleCoolDownImage = indicator;
        GameObject* second = scene().create_object("SecondIndicator");
        // The second indicator is a component of its own that shares the controller's image and
        // view. Its cooldown of 1 s is shorter than the controller's 5 s, so the two can disagree
        // about being ready.
        reload_ = second->add_component<DroneMissleReload>();
        reload_->DroneFirePlace = view;
        reload_->MissleCoolDownImage = indicator;
        reload_->CoolDowntime = 1;
        return d;
    }
    size_t missiles_out() { return find_objects_of_type<DroneMissle>().size(); }
    size_t bullets_out() { return find_objects_of_type<DroneBullet>().size(); }
    void press_x() {
        input.tap_key("X");
        step();
    }
    DroneMissleReload* reload_ = nullptr;
};

TEST_F(DroneTest, XFiresWhileMissilesRemainAndTheSecondIndicatorNeedsTwo) {
    struct Case {
        int missiles;
        bool indicator_plays;
    };
    for (const Case c : {Case{1, false}, Case{2, true}}) {
        SCOPED_TRACE(c.missiles);
        for (GameObject* root : std::vector<GameObject*>(scene().roots().begin(), scene().roots().end()))
            if (root != templates_) destroy(root);
        step();
        DroneController* d = drone(c.missiles);
        step();
        press_x();
        EXPECT_EQ(missiles_out(), 1u);
        EXPECT_EQ(d->RemainMisslesNumber, c.missiles - 1);
        step();  // the counter shows the count at the start of each frame
        EXPECT_EQ(d->RemainMisslesText->text, std::to_string(c.missiles - 1));
        // CanMissleReloadAnimation is false while the indicator plays. Firing the last missile
        // leaves nothing to reload, so it stays idle and the image is empty; with one missile left
        // it plays.
        EXPECT_EQ(!reload_->CanMissleReloadAnimation, c.indicator_plays);
        EXPECT_EQ(d->MissleCoolDownImage->get_component<Image>()->fill_amount(),
                  c.missiles == 1 ? 0.0f : 1.0f);
    }
}

TEST_F(DroneTest, APressDuringTheCooldownFiresNothingButTheIndicatorMayPlay) {
    DroneController* d = drone(4);
    step();
    press_x();
    advance(1.2);  // past the indicator's own 1 s, inside the 5 s cooldown
    press_x();
    EXPECT_EQ(d->RemainMisslesNumber, 3);
    EXPECT_EQ(missiles_out(), 1u);
    EXPECT_FALSE(reload_->CanMissleReloadAnimation) << "the indicator played again";
    // With the 1.2 s from before this makes a little over 5.2 s since the first shot, so the
    // controller's cooldown is over and the count goes from 3 to 2.
    advance(4);
    press_x();
    EXPECT_EQ(d->RemainMisslesNumber, 2) << "ready again 5 s after the first";
}

TEST_F(DroneTest, AtTimeScaleZeroOneBulletAndOneMissileLeaveAndMoveOnlyOnceTimeRuns) {
    DroneController* d = drone(3);
    step();
    engine().set_time_scale(0);
    input.press_mouse_button(0);
    // With time at zero the first bullet still leaves, because a ready gun needs no time to pass,
    // but the delay before the next never elapses. The second X press is held back in the same
    // way.
    step(20);
    press_x();
    press_x();
    EXPECT_EQ(bullets_out(), 1u);
    EXPECT_EQ(missiles_out(), 1u);
    EXPECT_EQ(d->RemainMisslesNumber, 2);
    EXPECT_TRUE(d->get_component<CameraShake>()->ShouldShake);
    const Vec3 where = find_objects_of_type<DroneBullet>()[0]->game_object().position();
    EXPECT_EQ(where, Vec3(0, 100, 0)) << "they stand still with time";
    engine().set_time_scale(1);
    step(10);
    EXPECT_GT(bullets_out(), 1u) << "the gun re-arms once time runs";
    input.release_mouse_button(0);
    step();
    EXPECT_FALSE(d->get_component<CameraShake>()->ShouldShake);
}

TEST_F(DroneTest, TheDroneBulletHurtsEachKindOfSoldierAndFliesOnPastOtherTags) {
    struct Case {
        const char* tag;
        bool ends;
    };
    for (const Case c :
         {Case{tags::ThirdLevelEnemy, true}, Case{tags::ThirdLevelEnemySM, true},
          Case{tags::FifthLevelEnemy, true}, Case{"Untagged", true}, Case{tags::Barrel, false}}) {
        SCOPED_TRACE(c.tag);
        for (GameObject* root : std::vector<GameObject*>(scene().roots().begin(), scene().roots().end()))
            if (root != templates_) destroy(root);
        step();
        GameObject* target = scene().create_object("Target");
        target->set_tag(c.tag);
        // The bullet gets no body and no speed here and the target stands 500 m ahead, so only a
        // look ahead along +z can end it within two frames. The targets carry just a tag and a
        // collider, so the bullet's removal is the sign of a hit.
        target->set_position(Vec3(0, 0, 500));
        target->add_component<BoxCollider>();
        GameObject* bullet = scene().create_object("Bullet");
        bullet->add_component<DroneBullet>();
        step(2);
        EXPECT_EQ(bullets_out() == 0, c.ends);
    }
}

}  // namespace
}  // namespace fps::test
