/*
 * Flies one enemy drone: each frame it picks a target, turns and moves, then measures the distance
 * that gates aiming, fire and the speed for the next frame's move. Shots are rays from the gun
 * that go through the shared zombie damage rule, and a shot that hurts the player silences the gun
 * for a pause. Once health runs out, the wreck stops steering and firing, pays its reward, falls
 * under gravity and is removed after a delay. CanShoot and DroneHasBeenDestroyed are the flags
 * that tie these steps together.
 */
#include "zombie/zombie_drone_controller.h"

#include "platform/audio/audio.h"
#include "platform/core/find_tagged.h"
#include "platform/core/missing_ref.h"
#include "platform/physics/physics.h"
#include "platform/render/particles.h"
#include "platform/render/render_state.h"
#include "progress/end_lose_menu.h"
#include "zombie/tags.h"
#include "zombie/zombie_damage_rule.h"
#include "zombie/zombie_first_level_scene_manager.h"

namespace fps {

namespace {
// An unset reference is reported and counts as switched off.
bool object_on(const Ref<GameObject>& ref, const Component& owner, const char* field) {
    const GameObject* o = get_or_report(owner, ref, field, "the drone cannot target it");
    return o && o->active_in_hierarchy();
}

void put_material(GameObject* obj, const AssetRef<Material>& material) {
    if (!obj) return;
    if (auto* renderer = obj->get_component<MeshRenderer>()) renderer->set_shared_material(material);
}
}  // namespace

// The upper bound of a whole-number draw is excluded, as the clip index draw further down relies
// on, so the stop distance is 28 to 41 and the rise height 15 to 24. Drawing them per drone keeps
// a group from hovering at one distance and height.
void ZombieDroneController::start() {
    CanShoot = true;
    DroneStopDistance = static_cast<float>(Random::range(28, 42));
    Dis_RiseGround = static_cast<float>(Random::range(15, 25));
}

void ZombieDroneController::update() {
    choose_target();
    GameObject* target = PlayerTransform.get();
    const float dt = Time::delta_time();
    GameObject& self = game_object();

    if (!DroneHasBeenDestroyed && target) turn(*target);
    self.translate(self.forward() * (MoveSpeed * dt), true);

    // Destruction comes before the firing step, so the muzzle flash is stopped in the same frame.
    // Health stays at 0 or below until the wreck is removed, and DoForOnce2 keeps the reward from
    // being paid again in each of those frames.
    if (DroneHealth <= 0 && DoForOnce2) destruction();

    // Without a target there is nothing to measure, aim at or fire at.
    if (target) {
        Dis_Player = distance(target->position(), self.position());
        if (Dis_Player <= kAimRange && !DroneHasBeenDestroyed && CanShoot) {
            if (GameObject* gun = DroneGunObj.get()) gun->look_at(target->position());
            // The sidestep loop never returns, so it is started once, the first time the target
            // comes within aiming range; a second copy would double the pushes.
            if (DoForOnce) {
                DoForOnce = false;
                start_routine(PlayerSeenCheckDelay());
            }
        }
        fire(*target);
    }

    // Skipped for a wreck, because the ladder would overwrite the zero speed set by DroneDestroy.
    if (!DroneHasBeenDestroyed) speed_ladder();
    keep_height();
}

// The gun post is tested last, so it wins when both are active. When neither is active the
// previous target is kept, not cleared.
void ZombieDroneController::choose_target() {
    if (object_on(MainPlayer, *this, "MainPlayer")) PlayerTransform = MainPlayer;
    if (object_on(MachineGunPlayer, *this, "MachineGunPlayer")) PlayerTransform = MachineGunPlayer;
}

void ZombieDroneController::turn(GameObject& target) {
    GameObject& self = game_object();
    const Vec3 here = self.position();
    // The root looks at a point at its own height, so it turns without pitching and its forward
    // move stays level. The body below eases towards the target's true direction instead.
    self.look_at(Vec3(target.position().x, here.y, target.position().z));
    if (GameObject* body = DroneBodyObj.get()) {
        const Quat goal = look_rotation(target.position() - body->position());
        // The blend is a share of the remaining turn: with RotSpeed 2 and a frame of 0.02 s, the
        // body covers 4% of it, so it slows as it lines up.
        body->set_rotation(quat_slerp(body->rotation(), goal, RotSpeed * Time::delta_time()));
    }
}

void ZombieDroneController::fire(GameObject& /*target*/) {
    ParticleSystem* flash = DroneFireMuzzleFlash.get();
    AudioSource* gun_sound = DroneGunAudioSrc.get();
    // Three cases: in range and ready fires, out of range or destroyed stops the flash and sound,
    // and in range during the pause after a hit does neither, so a running flash carries on.
    if (Dis_Player <= kFireRange && CanShoot && !DroneHasBeenDestroyed) {
        // A paused game (time scale 0) deals no damage; the flash and sound stay as they are.
        if (Time::time_scale() <= 0) return;
        // Testing the flash keeps the gun sound from restarting in every frame of steady fire.
        if (flash && !flash->is_playing()) {
            flash->play();
            if (gun_sound) gun_sound->play();
        }
        GameObject* gun = DroneGunObj.get();
        if (!gun) {
            report_missing(*this, "DroneGunObj", "the drone does not fire");
            return;
        }
        if (auto hit = Physics::raycast(gun->position(), gun->forward(), kShotRange)) {
            // Both tags are tried, but no more than one hit can count: the first that hurts the
            // player clears CanShoot, which the second call checks.
            hit_for_tag(*hit->game_object, tags::Player);
            hit_for_tag(*hit->game_object, tags::MachineGunPlayer);
        }
    } else if ((Dis_Player > kFireRange || DroneHasBeenDestroyed) && flash && flash->is_playing()) {
        flash->stop();
        if (gun_sound) gun_sound->stop();
    }
}

void ZombieDroneController::hit_for_tag(const GameObject& hit, const char* tag) {
    if (!hit.compare_tag(tag) || !CanShoot) return;
    const ZombieDamageOutcome outcome = apply_zombie_damage_rule(
        *this, EndLoseHealthManager, BloodScreen,
        {MinShieldDamage, MaxShieldDamage, MinBloodScreenHitAmount, MaxBloodScreenHitAmount}, 1);
    // The pause follows real damage only. When first aid is in use, or the overlay or vitals are
    // not found, the gun stays ready and tries again next frame.
    if (outcome == ZombieDamageOutcome::Shield || outcome == ZombieDamageOutcome::Overlay) {
        CanShoot = false;
        start_routine(rearm_gun());
    }
}

Routine ZombieDroneController::rearm_gun() {
    co_await wait_seconds(kGunPause);
    CanShoot = true;
}

// With a stop distance of 35, the drone moves at 8 from 150 away, at 6 from 60 and stands still at
// 30.
void ZombieDroneController::speed_ladder() {
    if (Dis_Player > 180)
        MoveSpeed = 16;
    else if (Dis_Player > 100 && Dis_Player < 180)
        MoveSpeed = 8;
    else if (Dis_Player > DroneStopDistance)
        MoveSpeed = 6;
    else
        MoveSpeed = 0;
}

void ZombieDroneController::keep_height() {
    GameObject& self = game_object();
    auto hit = Physics::raycast(self.position(), -self.up(), kGroundRayRange);
    // A wreck gets no lift, so gravity can bring it down; with no ground within the ray's range
    // there is no height to correct either.
    if (!hit || DroneHasBeenDestroyed) return;
    auto* body = get_component<Rigidbody>();
    if (!body) {
        report_missing_component(*this, "Rigidbody", "the drone does not hold its height");
        return;
    }
    // With Dis_RiseGround 20, ground measured at 18 pushes the drone up. Both forces act along the
    // drone's own up axis, so the sign of each constant sets its direction.
    if (hit->distance <= Dis_RiseGround) body->add_force(self.up() * kRiseForce);
    if (hit->distance >= kSinkHeight) body->add_force(self.up() * kSinkForce);
}

// The kill counts, money and explosion sound belong to this method; calling DroneDestroy directly
// wrecks the drone without them.
void ZombieDroneController::destruction() {
    DroneDestroy();
    if (auto* d = find_tagged<ZombieFirstLevelSceneManager>(tags::SceneManager, *this,
                                                            "run money and counts are skipped")) {
        d->killedUnitsNumber += 1;
        d->DestroyedDronesNumber += 1;
        d->MoneyAmount += static_cast<float>(Random::range(60, 100));
    }
    play_money_text();
    DoForOnce2 = false;
    if (AudioSource* src = DroneSoundAudioSrc.get()) {
        // The source's own clip is cleared, while the explosion clip is handed straight to
        // play_one_shot. An empty list or an empty slot in it simply plays nothing.
        src->set_clip(AssetRef<AudioClip>{});
        if (!DroneDestroyExplosionSound.empty()) {
            RandomDroneExplosionSound = Random::range(0, static_cast<int>(DroneDestroyExplosionSound.size()));
            if (const auto& clip = DroneDestroyExplosionSound[static_cast<size_t>(RandomDroneExplosionSound)])
                src->play_one_shot(clip);
        }
    }
    if (auto* marker = get_component<RadarMarker>()) marker->active = false;
}

void ZombieDroneController::DroneDestroy() {
    DroneHasBeenDestroyed = true;
    MoveSpeed = 0;
    if (GameObject* explosion = ExplosionParticle.get()) {
        explosion->set_active(true);
        explosion->set_parent(nullptr);
        // Detached, it would outlive the drone: it goes with it.
        destroy(explosion, kRemoveDelay);
    }
    if (GameObject* smoke = SmokeParticle.get()) smoke->set_active(true);
    put_material(DroneBodyObj.get(), DroneCrashMaterial);
    put_material(DroneGunObj.get(), DroneCrashMaterial);
    start_routine(fall());
    destroy(&game_object(), kRemoveDelay);
}

// Gravity is switched on half a second after the explosion, so the wreck hangs briefly before it
// drops, and the glow goes out at the same moment.
Routine ZombieDroneController::fall() {
    co_await wait_seconds(0.5f);
    if (auto* body = get_component<Rigidbody>()) body->set_use_gravity(true);
    if (GameObject* glow = GlowParticle1.get()) glow->set_active(false);
    if (GameObject* glow = GlowParticle2.get()) glow->set_active(false);
}

// Despite its name this looks for another drone straight ahead and, if there is one, pushes this
// drone left or right at even odds, which spreads out drones that queue behind each other.
Routine ZombieDroneController::PlayerSeenCheckDelay() {
    for (;;) {
        co_await wait_seconds(kSidestepInterval);
        GameObject& self = game_object();
        auto hit = Physics::raycast(self.position(), self.forward(), kSidestepRange);
        if (hit && hit->game_object->compare_tag(tags::Drone)) {
            const float side = Random::range(0, 2) == 0 ? kSidestepImpulse : -kSidestepImpulse;
            if (auto* body = get_component<Rigidbody>())
                body->add_force(self.right() * side, ForceMode::Impulse);
        }
    }
}

// Takes no health itself; it only lowers the flag for 0.2 s.
void ZombieDroneController::GetGrenadeDamage() {
    CanGetGrenadeDamage = false;
    start_routine(rearm_grenade_damage());
}

Routine ZombieDroneController::rearm_grenade_damage() {
    co_await wait_seconds(0.2f);
    CanGetGrenadeDamage = true;
}

void ZombieDroneController::reflect(TypeBuilder<ZombieDroneController>& t) {
    t.looks_up_tag(tags::SceneManager).looks_up_tag(tags::EndLoseManager).looks_up_tag(tags::BloodScreen);
    // Declared apart from the tags above because play_money_text does nothing when the text is
    // absent.
    t.may_look_up_tag(tags::MoneyText);
    FPS_FIELD(t, PlayerTransform);
    FPS_FIELD(t, DroneHealth);
    FPS_FIELD(t, RotSpeed);
    FPS_FIELD(t, MoveSpeed);
    FPS_FIELD(t, DroneStopDistance);
    FPS_FIELD(t, DroneFireMuzzleFlash);
    FPS_FIELD(t, Dis_Player);
    FPS_FIELD(t, Dis_RiseGround);
    FPS_FIELD(t, DroneHasBeenDestroyed);
    FPS_FIELD(t, GlowParticle1);
    FPS_FIELD(t, GlowParticle2);
    FPS_FIELD(t, ExplosionParticle);
    FPS_FIELD(t, SmokeParticle);
    FPS_FIELD(t, DroneBodyObj);
    FPS_FIELD(t, DroneGunObj);
    FPS_FIELD(t, DroneCrashMaterial);
    FPS_FIELD(t, MainPlayer);
    FPS_FIELD(t, MachineGunPlayer);
    FPS_FIELD(t, CanShoot);
    FPS_FIELD(t, CanGetGrenadeDamage);
    FPS_FIELD(t, BloodScreen);
    FPS_FIELD(t, MinBloodScreenHitAmount);
    FPS_FIELD(t, MaxBloodScreenHitAmount);
    FPS_FIELD(t, MinShieldDamage);
    FPS_FIELD(t, MaxShieldDamage);
    FPS_FIELD(t, EndLoseHealthManager);
    FPS_FIELD(t, DroneSoundAudioSrc);
    FPS_FIELD(t, DroneGunAudioSrc);
    FPS_FIELD(t, DroneDestroyExplosionSound);
    FPS_FIELD(t, RandomDroneExplosionSound);
    FPS_FIELD(t, DoForOnce);
    FPS_FIELD(t, DoForOnce2);
    FPS_METHOD(t, GetGrenadeDamage);
    FPS_METHOD(t, DroneDestroy);
    FPS_ROUTINE(t, PlayerSeenCheckDelay);
}
FPS_REGISTER_COMPONENT(ZombieDroneController)

}  // namespace fps
