/*
 * Turns one shot into its effects: resolve_shot() casts the ray, and resolve_shot_hit() gathers
 * the hit into a Shot and hands it to the surface code and then to the block of each level flag
 * that is set. The soldier blocks share one pattern: draw a number, count a head shot, try the
 * kill camera, and deal the hit here if that does not start. Latches on the soldier carry what has
 * already happened from one shot to the next. The Shot itself holds references and lives for this
 * one call.
 */
#include "combat/shot_resolution.h"

#include "combat/bottle_target.h"
#include "combat/fps_character_controller.h"
#include "combat/shot_targets.h"
#include "combat/tags.h"
#include "combat/third_level_enemy.h"
#include "combat/third_level_enemy_first_level_new.h"
#include "combat/zombie_hit_target.h"
#include "combat/zombie_hits.h"
#include "platform/audio/audio.h"
#include "platform/core/missing_ref.h"
#include "platform/core/random.h"
#include "platform/render/camera.h"
#include "progress/time_passed.h"

#include <cmath>

namespace fps {

namespace {

// Level one's soldier loses this wherever it is hit; the gun's BulletDamage plays no part there.
constexpr float kLevelOneDamage = 3;
// Replaces the gun's BulletDamage for head hits on the soldiers of levels three and five.
constexpr float kHeadDamage = 3;
// Level one's hostage and level five's commander and captive lose one hit point per hit.
constexpr int kHostageDamage = 1;
constexpr float kCommanderDamage = 1;
constexpr int kCaptiveDamage = 1;
// Bounds of kill_camera_shooting_force(), both inclusive.
constexpr float kMinShootingForce = 5;
constexpr float kMaxShootingForce = 15;

// What the blocks need to know about one hit. The references point at the caller's objects and at
// the hit object's own tag, so a Shot must not be kept beyond resolve_shot_hit().
struct Shot {
    FPSCharacterController& gun;
    const RaycastHit& hit;
    const ShotDraw& draw;
    // Runs from the muzzle although the ray starts at the camera, so targets are pushed away from
    // the gun. It keeps its length here; whoever needs a direction normalizes it.
    Vec3 d;          // hit point - muzzle, not normalized
    float distance;  // |d|
    Vec3 gun_up;
    Rigidbody* body;  // the rigid body on the hit collider's object
    const std::string& tag;

    // Called by a block only once it has found a soldier, so hits on plain surfaces take nothing
    // from the random stream.
    int draw_d() const { return draw ? draw() : Random::range(0, 100); }
    void effect(const GameObject* templ) const { spawn_hit_effect(templ, hit.point, hit.normal, gun_up); }
    void blood() const { effect(gun.Blood.get()); }
    void marker() const { play_hit_marker(&gun.HitRawImage); }
};

// Counts a head shot on a soldier whose head-shot latch reads `can_increase`; true when it
// counted, and the caller then spends the soldier's latch.
bool count_head_shot(const Shot& s, bool can_increase) {
    if (s.tag != tags::Head || !can_increase) return false;
    // Without a timer the function still returns true after its report, so the soldier's latch is
    // spent either way.
    TimePassed* timer =
        s.gun.PassedTimeManager ? s.gun.PassedTimeManager->get_component<TimePassed>() : nullptr;
    if (timer)
        timer->HeadShotsNumber += 1;
    else
        report_missing(s.gun, "PassedTimeManager", "head shots are not counted");
    return true;
}

// Hands the shot to the kill camera. False when the kill camera cannot take it (no bullet
// template, or the controller is not a kill camera): the caller then deals the hit at once, so
// that the shot is not lost.
bool start_kill_camera(const Shot& s) {
    // The controller is held under another type, so the cast asks whether that object also
    // implements the interface; an unset controller gives null as well.
    auto* starter = dynamic_cast<KillCameraStarter*>(s.gun.bulletTimeController.get());
    const GameObject* templ = s.gun.bulletPrefab.get();
    if (!starter || !templ) {
        report_missing_once(
            s.gun, "kill camera",
            "bulletTimeController or bulletPrefab is not set up for the kill camera; the shot "
            "is dealt at once");
        return false;
    }
    const GameObject* muzzle = s.gun.bulletSpawnTransform.get();
    // Without a muzzle the copy starts at the gun's own object, the same fallback that
    // resolve_shot_hit() uses for the distance.
    const GameObject& from = muzzle ? *muzzle : s.gun.game_object();
    GameObject* copy = instantiate(templ, from.position(), from.rotation());
    if (!copy) return false;
    // Written to the gun before the start, and it stays there even if the starter refuses the
    // copy.
    s.gun.shootingForce = kill_camera_shooting_force(s.distance);
    if (starter->start_kill_camera(*copy, s.gun.shootingForce, *s.hit.game_object, s.hit.point)) return true;
    // A refused copy would otherwise stay in the scene, while the caller deals the hit without it.
    destroy(copy);
    return false;
}

// Reacts to the tag alone, whatever the level flags are. An unset ground, metal or glass effect is
// passed over in silence; an unset water effect is reported.
void surfaces(const Shot& s) {
    FPSCharacterController& gun = s.gun;
    GameObject& object = *s.hit.game_object;
    if (s.tag == tags::Untagged && gun.GroundImpact) s.effect(gun.GroundImpact.get());
    if (s.tag == tags::Water) {
        if (gun.WaterParticle)
            s.effect(gun.WaterParticle.get());
        else
            report_missing(gun, "WaterParticle", "water hits show no splash");
    }
    if (s.tag == tags::Bottle) {
        // Looked for on the hit object itself, whereas a drone may sit on a parent of its
        // collider.
        if (auto* bottle = object.get_component<BottleTarget>())
            bottle->break_by_shot();
        else
            report_missing_once(gun, tags::Bottle,
                                "a \"Bottle\" collider carries no bottle; the hit is a plain surface hit");
    }
    if (s.tag == tags::Drone) {
        if (object.get_component_in_parent<DroneHitTarget>())
            apply_drone_hit(gun, s.hit);
        else
            report_missing_once(gun, tags::Drone,
                                "a \"Drone\" collider belongs to no drone; the hit is a plain surface hit");
    }
    if (s.tag == tags::Metal && gun.MetalParticle) s.effect(gun.MetalParticle.get());
    if (s.tag == tags::Glass && gun.GlassParticle) {
        s.effect(gun.GlassParticle.get());
        AudioSource* sound = object.get_component_in_parent<AudioSource>();
        object.set_active(false);
        if (sound) sound->play();
    }
}

// Soldier and hostage are both looked up before either is dealt with, so nothing done to one can
// change which other is found.
void level_one(const Shot& s) {
    FPSCharacterController& gun = s.gun;
    auto* soldier = s.hit.game_object->get_component_in_parent<ThirdLevelEnemyFirstLevelNew>();
    auto* hostage = s.hit.game_object->get_component_in_parent<HostageShotTarget>();
    if (soldier) {
        // Drawn before the distances are looked at, so a hit on a soldier uses one draw here
        // whether or not chance decides.
        const int d = s.draw_d();
        AllyHitReport* ally =
            gun.FirstLevelNewFriend ? gun.FirstLevelNewFriend->get_component<AllyHitReport>() : nullptr;
        if (ally)
            ally->report_bullet_hit_point(s.hit.game_object->name());
        else
            report_missing(gun, "FirstLevelNewFriend", "the ally is not told the body part hit");
        // Done before the kill camera is tried, so the head shot counts whichever way the damage
        // is then dealt.
        if (count_head_shot(s, soldier->CanIncreaseHeadShotNumber))
            soldier->CanIncreaseHeadShotNumber = false;
        // A soldier already down gets no kill camera: the bullet would only knock a body over.
        const bool may = !soldier->IsEnemyGeneral && !soldier->Saw && soldier->EnemyHealth > 0;
        // Distance alone is enough here: CanGoSlowMotion is not asked, so a soldier whose latch is
        // spent can still get the kill camera from far away.
        const bool forced = s.distance >= gun.maxDistanceToForcePlayAnimation && may;
        // The comparison includes the limit: with a SlowMotionChanceNumber of 20, the draws 0 to
        // 20 pass, which is 21 of 100.
        const bool chance = d <= gun.SlowMotionChanceNumber && s.distance >= gun.minDistanceToPlayAnimation &&
                            soldier->CanGoSlowMotion && may;
        // The else branch also takes the shots that start_kill_camera() refused, so a failed start
        // still costs health. After a successful start nothing is subtracted here.
        if ((forced || chance) && start_kill_camera(s)) {
            soldier->CanGoSlowMotion = false;
        } else {
            soldier->OnEnemyShot(s.d, s.body);
            soldier->EnemyHealth -= kLevelOneDamage;
            soldier->CanGoSlowMotion = false;
            s.blood();
            s.marker();
        }
    }
    if (hostage) {
        hostage->on_enemy_shot(s.d, s.body);
        hostage->take_hit(kHostageDamage);
        s.blood();
    }
}

// Differs from level one in that damage follows the gun, the head costs a fixed amount, and a body
// hit makes the soldier fall only when it is lethal.
void level_three(const Shot& s) {
    FPSCharacterController& gun = s.gun;
    auto* soldier = s.hit.game_object->get_component_in_parent<ThirdLevelEnemy>();
    if (!soldier) return;
    const int d = s.draw_d();
    if (count_head_shot(s, soldier->CanIncreaseHeadShotNumber)) soldier->CanIncreaseHeadShotNumber = false;
    // A soldier with no health left keeps both ways into the kill camera shut.
    const bool may = !soldier->IsEnemyGeneral && soldier->EnemyHealth > 0;
    const bool forced = s.distance >= gun.maxDistanceToForcePlayAnimation && may;
    const bool chance = d <= gun.SlowMotionChanceNumber && s.distance >= gun.minDistanceToPlayAnimation &&
                        soldier->CanGoSlowMotion && may;
    if ((forced || chance) && start_kill_camera(s)) {
        soldier->CanGoSlowMotion = false;
        return;
    }
    // Tested against the health before it is lowered: with 2 left and a BulletDamage of 1, the
    // first body hit gives 1 and no fall, the second gives 0 and the fall. A general is left out
    // of this test.
    if (soldier->EnemyHealth - gun.BulletDamage <= 0 && !soldier->IsEnemyGeneral)
        soldier->OnEnemyShot(s.d, s.body);
    // A head hit calls the fall without asking for the health left or for IsEnemyGeneral.
    if (s.tag == tags::Head) {
        soldier->OnEnemyShot(s.d, s.body);
        soldier->EnemyHealth -= kHeadDamage;
    } else {
        soldier->EnemyHealth -= gun.BulletDamage;
    }
    // Set only for a hit dealt here; the kill camera's early return leaves it untouched.
    soldier->EnemyGotHit = true;
    soldier->CanGoSlowMotion = false;
    s.blood();
    s.marker();
}

// Follows level three, but through the soldier's interface. No distance forces the kill camera
// here, so it needs the draw, the shorter distance and an unspent latch together.
void level_five(const Shot& s) {
    FPSCharacterController& gun = s.gun;
    auto* soldier = s.hit.game_object->get_component_in_parent<FifthLevelSoldierShotTarget>();
    if (!soldier) return;
    const int d = s.draw_d();
    if (count_head_shot(s, soldier->can_increase_head_shot_number())) soldier->spend_head_shot_count();
    const bool chance = d <= gun.SlowMotionChanceNumber && s.distance >= gun.minDistanceToPlayAnimation &&
                        soldier->can_go_slow_motion() && soldier->soldier_health() > 0;
    if (chance && start_kill_camera(s)) {
        soldier->spend_slow_motion_chance();
        return;
    }
    if (soldier->soldier_health() - gun.BulletDamage <= 0) soldier->on_enemy_shot(s.d, s.body);
    if (s.tag == tags::Head) {
        soldier->on_enemy_shot(s.d, s.body);
        soldier->take_hit(kHeadDamage);
    } else {
        soldier->take_hit(gun.BulletDamage);
    }
    // Spent by a hit dealt at once too, so the chance exists only for the first hit resolved on a
    // soldier.
    soldier->spend_slow_motion_chance();
    s.blood();
    s.marker();
}

// Neither target draws a number or goes to the kill camera; the hit is dealt at once.
void level_five_part_two(const Shot& s) {
    if (auto* commander = s.hit.game_object->get_component_in_parent<CommanderShotTarget>()) {
        commander->on_enemy_shot(s.d, s.body);
        commander->take_hit(kCommanderDamage);
        s.blood();
        s.marker();
    }
    if (auto* captive = s.hit.game_object->get_component_in_parent<CaptiveShotTarget>()) {
        captive->take_hit(kCaptiveDamage);
        s.blood();
    }
}

}  // namespace

float kill_camera_shooting_force(float distance) {
    // For example 100 m gives 10; 42.25 m has the root 6.5 and gives 6, while 56.25 m has 7.5 and
    // gives 8. A negative distance counts as 0 and ends at the lower bound.
    const float force = std::nearbyint(std::sqrt(std::max(distance, 0.0f)));  // default mode: halves to even
    if (force >= kMaxShootingForce) return kMaxShootingForce;
    if (force <= kMinShootingForce) return kMinShootingForce;
    return force;
}

void resolve_shot_hit(FPSCharacterController& gun, const RaycastHit& hit, const ShotDraw& draw) {
    if (!hit.game_object) return;
    const std::string& tag = hit.game_object->tag();
    // An object without a tag gets no reaction at all, not even from the level blocks, which do
    // not look at the tag to find their targets.
    if (tag.empty()) return;
    const GameObject* muzzle = gun.bulletSpawnTransform.get();
    const Vec3 d = hit.point - (muzzle ? muzzle->position() : gun.game_object().position());
    const Shot s{
        gun, hit, draw, d, length(d), gun.game_object().up(), hit.game_object->get_component<Rigidbody>(),
        tag};

    // The surface reaction comes first, and the flags below are independent of each other: with
    // two of them set, both blocks see the same hit.
    surfaces(s);
    if (gun.Level_FirstLevelNew) level_one(s);
    if (gun.Level_ThirdLevel) level_three(s);
    if (gun.Level_FifthLevel) level_five(s);
    if (gun.Level_FifthLevelPart2) level_five_part_two(s);
    if (gun.Level_ZombieFirst) apply_zombie_hit(gun, hit);
}

bool resolve_shot(FPSCharacterController& gun, const ShotDraw& draw) {
    Camera* camera = Camera::main();
    if (!camera) {
        report_missing_once(gun, "main camera", "no main camera; shots hit nothing");
        return false;
    }
    // The middle of the view in viewport coordinates, where both axes run from 0 to 1, so it holds
    // at every resolution.
    const Ray ray = camera->viewport_point_to_ray(Vec3(0.5f, 0.5f, 0));
    const std::optional<RaycastHit> hit = Physics::raycast(ray.origin, ray.direction);
    if (!hit) return false;
    resolve_shot_hit(gun, *hit, draw);
    // True means that a collider was met, even if its tag led to no reaction.
    return true;
}

}  // namespace fps
