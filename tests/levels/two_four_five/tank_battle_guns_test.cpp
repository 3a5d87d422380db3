// The player's tank guns and view on the battle fixture: the machine gun's heat and cadence, its
// bullet, the zoom, the cannon's reload picture, the aim view, the ammunition zone and the turret
// rig.

#include "levels/two_four_five/tank_battle.h"

#include "levels/two_four_five/tank_camera_change.h"
#include "levels/two_four_five/tank_controller.h"
#include "levels/two_four_five/tank_level_soldier_enemy.h"
#include "levels/two_four_five/tank_machine_gun.h"
#include "levels/two_four_five/tank_machine_gun_bullet.h"
#include "levels/two_four_five/tank_missle_reload.h"
#include "platform/navigation/navigation.h"
#include "platform/packages/tank_package.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "platform/ui/input.h"
#include "platform/ui/ui.h"

namespace fps::test {
namespace {

class TankGunsTest : public TankBattleTest {
protected:
    void SetUp() override {
        load_battle();
        // Out of the enemies' sight and the infantry's range: the guns alone.
        for (const char* o : {"EnemyTanks", "Infantry", "RocketSoldiers"}) object(o)->set_active(false);
        step();
    }
    // Counts the bullets alive now, not the shots fired; a bullet leaves this count when it is
    // removed.
    int bullets() { return static_cast<int>(all<TankMachineGunBullet>().size()); }
    InputSource input;
};

TEST_F(TankGunsTest, HeldFireAddsSixAShotUntilTheSeventeenthLocksItAndReleasedItCoolsHalfAFrame) {
    TankMachineGun* gun = machine_gun();
    int shots = 0;
    float heat = gun->Gun_Heat;
    input.press_mouse_button(0);
    for (int frame = 0; frame < 300; ++frame) {
        step();
        // A rise in heat marks a shot, as bullets vanish too soon to be counted over 300 frames.
        if (gun->Gun_Heat > heat) {
            ++shots;
            // Sixteen shots bring the heat to 96. The seventeenth would make 102 but is held at
            // 100, a rise of only 4, so it is left out of the check.
            if (shots < 17) {
                EXPECT_NEAR(gun->Gun_Heat - heat, 6, 1e-4f) << "shot " << shots;
            }
        }
        heat = gun->Gun_Heat;
    }
    EXPECT_EQ(shots, 17) << "the 17th shot reaches 100 and the held key keeps it silent";
    EXPECT_EQ(gun->Gun_Heat, 100);
    EXPECT_FALSE(gun->CanShootHeat);
    EXPECT_TRUE(gun->overheated());

    // Released: 25 x the fixed step a frame, whatever the frame's length.
    input.release_mouse_button(0);
    // The two frame lengths differ by a factor of four, yet each frame cools by 0.5, which is 25
    // times a fixed step of 0.02 s. Scaling by the frame's own length would fail one of the two.
    frame_dt = 1.0 / 30.0;
    step();
    EXPECT_NEAR(gun->Gun_Heat, 99.5f, 1e-4f);
    frame_dt = 1.0 / 120.0;
    step();
    EXPECT_NEAR(gun->Gun_Heat, 99.0f, 1e-4f);
    EXPECT_TRUE(gun->CanShootHeat);
    // Held again below 100: the gun fires in that frame.
    const int before = bullets();
    input.press_mouse_button(0);
    step();
    EXPECT_EQ(bullets(), before + 1);
    // From 99 the shot would reach 105, and the limit brings it back to 100, so this single shot
    // locks the gun again.
    EXPECT_EQ(gun->Gun_Heat, 100);
}

TEST_F(TankGunsTest, ShotsLeaveATenthOfASecondApartAndNoneWhileTimeStands) {
    TankMachineGun* gun = machine_gun();
    input.press_mouse_button(0);
    advance(1.0);
    const int in_a_second = bullets();  // each lives 0.3 s
    // A shot every 0.1 s and a life of 0.3 s leave about three bullets alive at once; one either
    // way is allowed for frame rounding.
    EXPECT_GE(in_a_second, 2);
    EXPECT_LE(in_a_second, 4);
    input.release_mouse_button(0);
    advance(1.0);
    EXPECT_EQ(bullets(), 0) << "every bullet is removed 0.3 s after its shot";

    engine().set_time_scale(0);
    const float heat = gun->Gun_Heat;
    input.press_mouse_button(0);
    step(20);
    EXPECT_EQ(bullets(), 0) << "a paused game does not shoot";
    // Stopped time must neither heat nor cool the gun.
    EXPECT_EQ(gun->Gun_Heat, heat);
}

TEST_F(TankGunsTest, TheBulletHitsASoldierNineHundredMetresAheadInItsFirstFrameAndTheThirdHitDownsIt) {
    object("Infantry")->set_active(true);
    GameObject* soldier = object("Infantry/Soldier2");
    auto* s = soldier->get_component<TankLevelSoldierEnemy>();
    s->RandomDis = 0;  // it never fires back
    step();
    const Vec3 at = soldier->position() + Vec3(0, 0.9f, 0);
    GameObject* bullet_template = machine_gun()->Bullet.get();
    for (int hit = 1; hit <= 4; ++hit) {
        SCOPED_TRACE(hit);
        Ref<GameObject> bullet =
            instantiate(bullet_template, at - Vec3(900, 0, 0), look_rotation(Vec3(1, 0, 0)));
        // The physics does not carry a kinematic body, so the hit cannot depend on the bullet
        // flying the 900 m.
        bullet->get_component<Rigidbody>()->set_is_kinematic(true);
        step();
        EXPECT_TRUE(!bullet || bullet->is_destroying()) << "the hit ends it";
        // Joon starts at 3 and reads 2, 1, 0 and then -1: the fourth hit is still subtracted
        // although the soldier is already down.
        EXPECT_FLOAT_EQ(s->Joon, 3.0f - static_cast<float>(hit));
        // The soldier's state is read one frame after the hit, giving it a frame to react to the
        // lowered value.
        step();
        if (hit < 3) {
            EXPECT_TRUE(s->enabled());
        }
    }
    EXPECT_FALSE(s->enabled()) << "down at the third hit; the fourth changes nothing";
    EXPECT_FALSE(s->EnemyCollider->enabled());
    EXPECT_FALSE(s->Enemy->enabled());
    EXPECT_FALSE(s->rigid.front()->is_kinematic());
    advance(5.5);
    EXPECT_EQ(scene().find_by_path("Infantry/Soldier2"), nullptr) << "removed 5 s after the fall";
}

TEST_F(TankGunsTest, TheSecondaryButtonZoomsTheGunCamera) {
    TankMachineGun* gun = machine_gun();
    Camera* camera = gun->SMG_Gun_Camera->get_component<Camera>();
    input.click_mouse_button(1);
    step();
    EXPECT_TRUE(gun->Aim);
    EXPECT_EQ(camera->field_of_view, gun->AimFOV);
    // The zoom is a toggle: the first click switches it on and the second restores the main field
    // of view, with no button held between.
    input.click_mouse_button(1);
    step();
    EXPECT_FALSE(gun->Aim);
    EXPECT_EQ(camera->field_of_view, gun->MainFOV);
}

TEST_F(TankGunsTest, CTwiceReturnsToTheNormalViewAndTheReloadPictureWaitsItsCoolDown) {
    auto* view = object("Tanks/AbramsBF3/Screen/AimView")->get_component<TankCameraChange>();
    auto crosshair_on = [&] {
        // True only with all three images on, so the return to the normal view must bring back
        // each of them.
        return view->MainCrosshair->get_component<Image>()->enabled() &&
               view->MainCrosshairChild1->get_component<Image>()->enabled() &&
               view->MainCrosshairChild2->get_component<Image>()->enabled();
    };
    input.tap_key("C");
    step();
    EXPECT_TRUE(view->Aim);
    EXPECT_FALSE(view->postTank->active_self());
    EXPECT_TRUE(view->postCamera->active_self());
    EXPECT_FALSE(crosshair_on());
    EXPECT_TRUE(view->AimCrosshair->active_self());
    input.tap_key("C");
    step();
    EXPECT_FALSE(view->Aim);
    EXPECT_TRUE(view->postTank->active_self());
    EXPECT_FALSE(view->postCamera->active_self());
    EXPECT_TRUE(crosshair_on());
    EXPECT_FALSE(view->AimCrosshair->active_self());

    auto* reload = object("Tanks/AbramsBF3/Screen/ReloadPicture")->get_component<TankMissleReload>();
    input.tap_key("X");
    step();
    EXPECT_FALSE(reload->CanMissleReloadAnimation);
    // The flag is checked 0.1 s before the cool-down ends and again 0.1 s after it, so the wait
    // follows CoolDowntime and no fixed number.
    advance(reload->CoolDowntime - 0.1);
    EXPECT_FALSE(reload->CanMissleReloadAnimation);
    advance(0.2);
    EXPECT_TRUE(reload->CanMissleReloadAnimation);
}

TEST_F(TankGunsTest, EveryEntryIntoTheAmmunitionZoneLoadsAmmunitionOne) {
    auto* gun = tank()->get_component<TankGunController>();
    for (int entry = 1; entry <= 2; ++entry) {
        SCOPED_TRACE(entry);
        // Reset before each entry, so that a 1 at the end can only come from this pass; the second
        // pass shows that the zone works more than once.
        gun->selected_ammunition = 0;
        input.set_axis("Vertical", 1);
        ASSERT_TRUE(run_until([&] { return tank()->position().z > 34; }, 10));
        input.set_axis("Vertical", -1);
        // Backing out to below 25 makes the next pass a new entry.
        ASSERT_TRUE(run_until([&] { return tank()->position().z < 25; }, 15));
        input.set_axis("Vertical", 0);
        EXPECT_EQ(gun->selected_ammunition, 1);
    }
}

TEST_F(TankGunsTest, TheTurretRigMakesItsTwoMarkers) {
    auto* rig = tank()->get_component<TankController>();
    // Fatal checks come first because the names are read through these references.
    ASSERT_TRUE(rig->LocatedTarget);
    ASSERT_TRUE(rig->DirectedTarget);
    EXPECT_EQ(rig->LocatedTarget->name(), "Located Target");
    EXPECT_EQ(rig->DirectedTarget->name(), "Directed Target");
}

}  // namespace
}  // namespace fps::test
