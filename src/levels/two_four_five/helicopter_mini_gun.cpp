/*
 * Runs the gun as a fixed sequence in each step: colour the heat, settle spin and recoil, then
 * shoot, hold or idle, and last limit the heat. Two flags gate a shot: shoot drops CanShoot and
 * the routine Wait raises it, while apply_heat_limits decides CanShootHeat at the end of the step.
 * shoot and idle_tail switch the firing sound and the shake in opposite directions.
 */
#include "levels/two_four_five/helicopter_mini_gun.h"

#include "combat/camera_shake.h"
#include "platform/animation/animator.h"
#include "platform/audio/audio.h"
#include "platform/core/missing_ref.h"
#include "platform/data/content_check.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "platform/render/particles.h"
#include "platform/ui/input.h"
#include "platform/ui/ui.h"
#include "progress/audio_manager.h"

#include <algorithm>
#include <string>

namespace fps {

namespace {
constexpr int kTableShotSounds = 3;
}  // namespace

void HelicopterMiniGun::start() {
    CanShoot = true;
    CanShootHeat = true;
    Gun_Heat = 0;
    if (AudioSource* firing = AudioSrc1.get()) firing->set_mute(true);
    if (GameObject* bar = GunHeatObj.get()) hide_heat_bar(*bar);
}

void HelicopterMiniGun::fixed_update() {
    const float dt = Time::delta_time();

    if (Image* img = get_or_report(*this, GunHeatImg, "GunHeatImg", "the heat shows no colour"))
        img->color = heat_colour(Gun_Heat);

    // Shots and idle steps change the spin without a limit, so it is brought back into 0..1 here
    // before the animator gets it. With a step of 0.02 s a shot adds 0.1 and an idle step takes
    // 0.01.
    const float spin = std::clamp(BarrelSpeedAmount, 0.0f, 1.0f);
    if (spin != BarrelSpeedAmount) BarrelSpeedAmount = spin;
    if (Animator* anim = MinigunAnim.get()) anim->set_float("BarrelSpeed", BarrelSpeedAmount);

    // The target falls back to zero while the current rotation chases it, which gives a quick kick
    // and a soft return. With ReturnSpeed 5 and a step of 0.02 s the factor is 0.1, so a target of
    // 10 degrees drops to 9.
    if (GameObject* parent = RecoilCameraParent.get()) {
        RecoilTargetRotation =
            lerp(RecoilTargetRotation, Vec3(0, 0, 0), std::clamp(ReturnSpeed * dt, 0.0f, 1.0f));
        RecoilCurrentRotation = slerp(RecoilCurrentRotation, RecoilTargetRotation, Snappiness * dt);
        parent->set_local_rotation(euler_to_quat(RecoilCurrentRotation));
    }

    const bool held = Input::get_mouse_button(0);
    if (held && !CanShoot) {
        // inside the shot interval: spin, heat and the firing sound stay as they are
    } else if (held && CanShootHeat) {
        shoot(dt);
    } else {
        // Reached with fire released, or with fire held on a locked gun. Heat leaves only on
        // release, so holding on keeps the lock at 100; one released step of 0.02 s takes 0.3, and
        // 99.7 unlocks the gun.
        BarrelSpeedAmount -= kSpinDown * dt;
        if (!held) cool_heat(Gun_Heat, kHeat, dt);
        idle_tail();
    }

    // Must follow the heat changes above. With steps of 0.02 s a shot adds 1.7, so from cold the
    // 59th shot without a release reaches 100.3, which is cut to 100 and locks the gun.
    apply_heat_limits(Gun_Heat, CanShootHeat);
    overheated_ = !CanShootHeat;
}

void HelicopterMiniGun::shoot(float dt) {
    BarrelSpeedAmount += kSpinUp * dt;
    if (const GameObject* bullet = get_or_report(*this, Bullet, "Bullet", "no bullet leaves")) {
        GameObject& self = game_object();
        if (GameObject* copy = instantiate(bullet, self.position(), self.rotation())) {
            if (auto* body = copy->get_component<Rigidbody>())
                body->add_force(self.forward() * Speed);
            else
                report_missing_once(*this, "Bullet body",
                                    "the Bullet template has no Rigidbody; it is not pushed");
        }
    }
    if (ParticleSystem* flash = FireMuzzle.get()) flash->play();
    CanShoot = false;
    add_shot_heat(Gun_Heat, kHeat, dt);
    start_heat_bar_refresh(*this);
    set_shake(true);
    if (AudioSource* firing = AudioSrc1.get()) firing->set_mute(false);
    play_table_sounds();
    CanPlayBarrelStopSound = true;
    if (RecoilCameraParent) {
        const float x = Aim ? AimRecoilX : RecoilX;
        const float y = Aim ? AimRecoilY : RecoilY;
        const float z = Aim ? AimRecoilZ : RecoilZ;
        // Added to what is left of earlier kicks, so fast fire climbs. The x kick is fixed, while
        // y and z are drawn from both sides of zero.
        RecoilTargetRotation += Vec3(x, Random::range(-y, y), Random::range(-z, z));
    }
    // Started by name, so the string must match the routine registered in reflect.
    start_routine("Wait");
}

void HelicopterMiniGun::play_table_sounds() {
    AudioManager* table = AudioManager::instance.get();
    if (!table) {
        report_missing_once(*this, "sound table",
                            "the scene has no sound table; a shot plays no table sound");
        return;
    }
    table->Play(std::to_string(Random::range(0, kTableShotSounds)));
    const auto position = static_cast<size_t>(Random::range(0, kTableShotSounds));
    // The second pick is an index, so it is checked first: with two sounds in the table, position
    // 2 ends here.
    if (position >= table->sounds.size()) {
        report_missing_once(*this, "short sound table",
                            "the sound table holds fewer than three sounds; some shots play one table sound");
        return;
    }
    if (AudioSource* source = table->sounds[position].source.get()) source->play();
}

void HelicopterMiniGun::idle_tail() {
    if (AudioSource* firing = AudioSrc1.get()) firing->set_mute(true);
    // Plays once per burst, and only if the barrel got fast enough. With steps of 0.02 s, five
    // shots from rest give 0.5, then 0.49 after the first idle step, and it plays; three shots
    // give 0.3 and it stays silent.
    if (CanPlayBarrelStopSound && BarrelSpeedAmount >= kRunDownSpin) {
        if (AudioSource* run_down = AudioSrc2.get()) run_down->play();
        CanPlayBarrelStopSound = false;
    }
    set_shake(false);
}

void HelicopterMiniGun::set_shake(bool on) {
    static constexpr const char* kSkipped = "the gunner camera does not shake";
    GameObject* camera = get_or_report(*this, MiniGun_Camera, "MiniGun_Camera", kSkipped);
    if (!camera) return;
    if (auto* shake = camera->get_component<CameraShake>())
        shake->ShouldShake = on;
    else
        report_missing_component(*this, "MiniGun_Camera", *camera, "CameraShake", kSkipped);
}

// Aim flips before the camera is looked up, so the recoil set changes even when no field of view
// can.
void HelicopterMiniGun::AimMiniGun() {
    Aim = !Aim;
    static constexpr const char* kSkipped = "the zoom changes no field of view";
    GameObject* holder = get_or_report(*this, MiniGun_Camera, "MiniGun_Camera", kSkipped);
    if (!holder) return;
    if (auto* camera = holder->get_component<Camera>())
        camera->field_of_view = static_cast<float>(Aim ? AimFOV : MainFOV);
    else
        report_missing_component(*this, "MiniGun_Camera", *holder, "Camera", kSkipped);
}

// The repeating refresh finds this method by the name in kGunHeatRefresh. Heat 50 over a maximum
// of 200 draws a quarter bar.
void HelicopterMiniGun::Calu_GunHeat() {
    GunHeat_Bar(heat_bar_fraction(Gun_Heat, Max_GunHeat));
}

void HelicopterMiniGun::GunHeat_Bar(float GunHeat) {
    if (GameObject* bar = get_or_report(*this, GunHeatObj, "GunHeatObj", "the heat bar is not drawn"))
        draw_heat_bar(*bar, GunHeat, HeatBarAxis::horizontal);
}

Routine HelicopterMiniGun::Wait() {
    // fixed_update sees the flag only at its next step, so shots are at least ShootDelay apart.
    co_await wait_seconds(ShootDelay);
    CanShoot = true;
}

void HelicopterMiniGun::reflect(TypeBuilder<HelicopterMiniGun>& t) {
    FPS_FIELD(t, MinigunAnim);
    FPS_FIELD(t, CanShoot);
    FPS_FIELD(t, CanShootHeat);
    FPS_FIELD(t, Bullet);
    FPS_FIELD(t, Speed);
    FPS_FIELD(t, FirePlace);
    FPS_FIELD(t, MuzzlePlace);
    FPS_FIELD(t, Muzzle);
    FPS_FIELD(t, Gun_Heat);
    FPS_FIELD(t, Max_GunHeat);
    FPS_FIELD(t, GunHeatObj);
    FPS_FIELD(t, GunHeatImg);
    FPS_FIELD(t, Aim);
    FPS_FIELD(t, MiniGun_Camera);
    FPS_FIELD(t, MainFOV);
    FPS_FIELD(t, AimFOV);
    FPS_FIELD(t, ShootDelay);
    FPS_FIELD(t, AudioSrc1);
    FPS_FIELD(t, AudioSrc2);
    FPS_FIELD(t, CanPlayBarrelStopSound);
    FPS_FIELD(t, BarrelSpeedAmount);
    FPS_FIELD(t, FireMuzzle);
    FPS_FIELD(t, RecoilCameraParent);
    FPS_FIELD(t, RecoilCurrentRotation);
    FPS_FIELD(t, RecoilTargetRotation);
    FPS_FIELD(t, RecoilX);
    FPS_FIELD(t, RecoilY);
    FPS_FIELD(t, RecoilZ);
    FPS_FIELD(t, AimRecoilX);
    FPS_FIELD(t, AimRecoilY);
    FPS_FIELD(t, AimRecoilZ);
    FPS_FIELD(t, Snappiness);
    FPS_FIELD(t, ReturnSpeed);
    FPS_METHOD(t, AimMiniGun);
    FPS_METHOD(t, Calu_GunHeat);
    FPS_METHOD(t, GunHeat_Bar);
    FPS_ROUTINE(t, Wait);
}
FPS_REGISTER_COMPONENT(HelicopterMiniGun)

namespace {
// At play time a bar over a maximum of 0 stays empty; the content check names it.
[[maybe_unused]] const bool content_checks_registered = register_content_check<HelicopterMiniGun>(
    [](const HelicopterMiniGun& gun, std::vector<std::string>& broken) {
        // Written as a negated comparison so that a NaN is reported too.
        if (!(gun.Max_GunHeat > 0))
            broken.emplace_back("Max_GunHeat: must be above 0 (the heat bar divides by it)");
        if (!(gun.ShootDelay > 0)) broken.emplace_back("ShootDelay: must be above 0");
    });
}  // namespace

}  // namespace fps
