/*
 * Fires a held-trigger gun through two separate gates: CanShoot spaces the shots, closed by fire()
 * and reopened by the Interval routine, while CanShootHeat follows Gun_Heat. An update cools or
 * fires first, then handles the zoom, and applies the heat limits last, so a shot's heat counts in
 * the frame that fired it. The heat is shown two ways: a colour set in update() and a bar drawn
 * from Gun_Heat and Max_GunHeat.
 */
#include "levels/two_four_five/tank_machine_gun.h"

#include "combat/camera_shake.h"
#include "platform/core/missing_ref.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "platform/ui/input.h"
#include "platform/ui/ui.h"

namespace fps {

void TankMachineGun::start() {
    CanShoot = true;
    Gun_Heat = 0;
    CanShootHeat = true;
    if (GameObject* bar = GunHeatObj.get()) hide_heat_bar(*bar);
}

void TankMachineGun::update() {
    const float dt = Time::fixed_delta_time();
    // Uses the heat left by the previous update, because this frame's change comes further down.
    if (Image* image = GunHeatImg.get()) image->color = heat_colour(Gun_Heat);

    if (!Input::get_mouse_button(0)) {
        cool_heat(Gun_Heat, kCadence, dt);
        shake(false);
    } else if (CanShoot) {
        // Between shots CanShoot is false and neither branch runs, so the shake that fire() turned
        // on lasts through the 0.1 s gap; it ends on release, or here once heat has locked the
        // gun.
        if (CanShootHeat) {
            if (Time::time_scale() > 0) fire();
        } else {
            shake(false);
        }
    }

    if (Input::get_mouse_button_down(1)) {
        Aim = !Aim;
        if (GameObject* holder = SMG_Gun_Camera.get())
            if (auto* camera = holder->get_component<Camera>())
                camera->field_of_view = static_cast<float>(Aim ? AimFOV : MainFOV);
    }

    apply_heat_limits(Gun_Heat, CanShootHeat);
    overheated_ = !CanShootHeat;
}

void TankMachineGun::fire() {
    GameObject& self = game_object();
    if (!Bullet) {
        report_missing_once(*this, "Bullet", "no bullet template; the gun fires nothing");
    } else if (GameObject* bullet = instantiate(Bullet.get(), self.position(), self.rotation())) {
        if (auto* body = bullet->get_component<Rigidbody>()) body->add_force(self.forward() * Speed);
        destroy(bullet, kBulletLifetime);
    }
    // A missing muzzle place or flash template drops only the flash; the heat, shake and shot
    // interval below still apply, as they do without a bullet template.
    if (GameObject* place = MuzzlePlace.get(); place && Muzzle)
        if (GameObject* flash = instantiate(Muzzle.get(), place->position(), place->rotation(), place))
            destroy(flash, kMuzzleLifetime);
    CanShoot = false;
    add_shot_heat(Gun_Heat, kCadence, Time::fixed_delta_time());
    start_heat_bar_refresh(*this);
    shake(true);
    start_routine(Interval());
}

Routine TankMachineGun::Interval() {
    co_await wait_seconds(kCadence.shot_interval);
    CanShoot = true;
}

void TankMachineGun::shake(bool on) {
    if (GameObject* holder = SMG_Gun_Camera.get())
        if (auto* shaker = holder->get_component<CameraShake>()) shaker->ShouldShake = on;
}

void TankMachineGun::Calu_GunHeat() {
    GunHeat_Bar(heat_bar_fraction(Gun_Heat, Max_GunHeat));
}

void TankMachineGun::GunHeat_Bar(float GunHeat) {
    if (GameObject* bar = GunHeatObj.get()) draw_heat_bar(*bar, GunHeat, HeatBarAxis::vertical);
}

void TankMachineGun::reflect(TypeBuilder<TankMachineGun>& t) {
    FPS_FIELD(t, FirePlace);
    FPS_FIELD(t, MuzzlePlace);
    FPS_FIELD(t, Bullet);
    FPS_FIELD(t, CanShoot);
    FPS_FIELD(t, Speed);
    FPS_FIELD(t, Muzzle);
    FPS_FIELD(t, Gun_Heat);
    FPS_FIELD(t, Max_GunHeat);
    FPS_FIELD(t, GunHeatObj);
    FPS_FIELD(t, GunHeatImg);
    FPS_FIELD(t, CanShootHeat);
    FPS_FIELD(t, Aim);
    FPS_FIELD(t, SMG_Gun_Camera);
    FPS_FIELD(t, MainFOV);
    FPS_FIELD(t, AimFOV);
    FPS_METHOD(t, Calu_GunHeat);
    FPS_METHOD(t, GunHeat_Bar);
}
FPS_REGISTER_COMPONENT(TankMachineGun)

}  // namespace fps
