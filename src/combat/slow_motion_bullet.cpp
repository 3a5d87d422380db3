/*
 * Runs the slow-motion bullet from its start to the moment normal play returns. start() launches
 * the timers and the acceleration; step() then raises the time scale and casts a short and a long
 * ray ahead, whose hits deal damage and lead to the bullet's removal. restore() gives back the
 * camera, controls, wind and time, and is reached from a delay after a short-range hit, from the
 * fail-safe timer, or from on_destroy() if neither ran before. The bullet classes share all of
 * this and differ by their SlowMotionBulletMember table and by the base that steps them.
 */
#include "combat/slow_motion_bullet.h"

#include "combat/first_level_new_enemy_static.h"
#include "combat/fps_character_controller.h"
#include "combat/shot_targets.h"
#include "combat/tags.h"
#include "combat/third_level_enemy.h"
#include "combat/zombie_hits.h"
#include "platform/audio/audio.h"
#include "platform/core/find_tagged.h"
#include "platform/core/missing_ref.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "platform/render/render_state.h"

namespace fps {

// Selects the soldier class that find_enemy() looks for; a bullet finds no other class, whatever
// the collider's tag says.
enum class SlowMotionEnemy { ThirdLevel, FirstLevelStatic, FifthLevel };

// What sets one slow-motion bullet apart from the others.
struct SlowMotionBulletMember {
    // Must fit the soldiers the bullet will meet: on another class the hit is reported and costs
    // no health.
    SlowMotionEnemy enemy;
    // Short ray, "ThirdLevelEnemySM": damage and the removal that follows.
    float sm_damage;
    // Seconds the hidden bullet stays after the hit, so that Wait3() can run on it. If the removal
    // comes first, on_destroy() restores instead.
    float sm_removal;
    // Short ray, "ThirdLevelEnemySM2" while the soldier's CanSM2 holds.
    float sm2_damage;
    // When set, a bullet shows blood for one such hit only; when clear, each accepted hit shows
    // it.
    bool sm2_blood_once;  // the CanInstantiateBlood latch
    // Without it the bullet keeps flying after the hit until its removal.
    bool sm2_stop;        // the bullet's body turns kinematic
    float sm2_removal;
    // Long ray, "ThirdLevelEnemy".
    float long_damage;
    bool long_hit_marker;
    // With it, a hit in slow motion costs 3 and then long_damage, so 4 in all for a long_damage of
    // 1; once Is_SlowMotion is clear the same hit costs 1.
    bool long_restore_while_slow_motion;  // restores and takes 3 more first while Is_SlowMotion holds
    // Long ray, "ThirdLevelEnemySM2" once CanSM2 is clear (0: no such case): damage, removal 4 s.
    float long_sm2_cleared_damage;
    // Lets the long ray start the captor's cinematic; meeting the cube does not remove the bullet.
    bool cinematic_cube;
    // Lets the long ray hurt a commander under the tag "HostageEnemy" and end the bullet there.
    bool hostage_enemy;
    // Timers: 0 is "none".
    float self_removal;
    // Counted from the step that first finds CanWait4 set, while self_removal counts from start().
    // With 17 and 20, a CanWait4 that comes later than 3 s after the start lets the removal win,
    // and on_destroy() does the restoring.
    float fail_safe;
    // Writes a log line and changes nothing in the game.
    float fix_bug_log;
    // What the restore does beyond the common steps.
    bool restore_enemies_can_shoot;
    // Also decides whether on_destroy() mends the materials when the whole scene is torn down.
    bool restore_wind_quality;
    // Looks the slow-motion camera up anew at the restore, so it finds one that start() did not;
    // otherwise the one remembered from start() is removed.
    bool camera_by_tag_at_restore;
    // Fields of the member beyond the common ones.
    bool has_blood_latch;
    // The has_ flags steer only what reflect_member() lists. In each table they agree with the
    // behaviour that uses the field: this one with cinematic_cube, has_blood_latch with
    // sm2_blood_once, has_materials with restore_wind_quality, and has_hit_marker with
    // long_hit_marker.
    bool has_cinematic_manager;
    bool has_materials;
    bool has_hit_marker;
};

namespace {

// Seconds from such a hit to the bullet's removal.
constexpr float kLongSm2ClearedRemoval = 4;
// The long ray costs level five's commander one hit point.
constexpr float kCommanderDamage = 1;
// The level-five bullet has no removal of its own in the level's content; it goes a little after
// its fail-safe restore, so that it cannot fly and accelerate for good.
constexpr float kFifthLevelSelfRemoval = 40;

// Designated initializers must follow the order of declaration, and a field left out becomes 0 or
// false without an error, so a new field in the struct needs a look at each table.
const SlowMotionBulletMember kThirdLevelBullet{.enemy = SlowMotionEnemy::ThirdLevel,
                                               .sm_damage = 1,
                                               .sm_removal = 4,
                                               .sm2_damage = 1,
                                               .sm2_blood_once = true,
                                               .sm2_stop = true,
                                               .sm2_removal = 5,
                                               .long_damage = 1,
                                               .long_hit_marker = true,
                                               .long_restore_while_slow_motion = false,
                                               .long_sm2_cleared_damage = 0,
                                               .cinematic_cube = true,
                                               .hostage_enemy = false,
                                               .self_removal = 20,
                                               .fail_safe = 17,
                                               .fix_bug_log = 0,
                                               .restore_enemies_can_shoot = true,
                                               .restore_wind_quality = true,
                                               .camera_by_tag_at_restore = false,
                                               .has_blood_latch = true,
                                               .has_cinematic_manager = true,
                                               .has_materials = true,
                                               .has_hit_marker = true};
// Hits an "SM2" collider for 3 instead of 1 and does not stop there. Once CanSM2 is clear, the
// long ray can hurt the same soldier as well. This table does not touch the wind materials,
// although it serves the same soldier class as the one above.
const SlowMotionBulletMember kThirdLevelSniperBullet{.enemy = SlowMotionEnemy::ThirdLevel,
                                                     .sm_damage = 1,
                                                     .sm_removal = 4,
                                                     .sm2_damage = 3,
                                                     .sm2_blood_once = false,
                                                     .sm2_stop = false,
                                                     .sm2_removal = 5,
                                                     .long_damage = 3,
                                                     .long_hit_marker = false,
                                                     .long_restore_while_slow_motion = false,
                                                     .long_sm2_cleared_damage = 1,
                                                     .cinematic_cube = true,
                                                     .hostage_enemy = false,
                                                     .self_removal = 20,
                                                     .fail_safe = 17,
                                                     .fix_bug_log = 0,
                                                     .restore_enemies_can_shoot = true,
                                                     .restore_wind_quality = false,
                                                     .camera_by_tag_at_restore = false,
                                                     .has_blood_latch = false,
                                                     .has_cinematic_manager = true,
                                                     .has_materials = false,
                                                     .has_hit_marker = false};
// Its removal comes 2 s after the fail-safe time and not 3 s, so CanWait4 must be set within 2 s
// of the start for the timer to run out first.
const SlowMotionBulletMember kFirstLevelNewBullet{.enemy = SlowMotionEnemy::FirstLevelStatic,
                                                  .sm_damage = 1,
                                                  .sm_removal = 4,
                                                  .sm2_damage = 1,
                                                  .sm2_blood_once = true,
                                                  .sm2_stop = true,
                                                  .sm2_removal = 4,
                                                  .long_damage = 1,
                                                  .long_hit_marker = false,
                                                  .long_restore_while_slow_motion = false,
                                                  .long_sm2_cleared_damage = 0,
                                                  .cinematic_cube = false,
                                                  .hostage_enemy = false,
                                                  .self_removal = 19,
                                                  .fail_safe = 17,
                                                  .fix_bug_log = 0,
                                                  .restore_enemies_can_shoot = false,
                                                  .restore_wind_quality = false,
                                                  .camera_by_tag_at_restore = false,
                                                  .has_blood_latch = true,
                                                  .has_cinematic_manager = false,
                                                  .has_materials = false,
                                                  .has_hit_marker = false};
// Each hit costs 3 at either range, including the long ray's hit after CanSM2 is clear.
const SlowMotionBulletMember kFirstLevelNewSniperBullet{.enemy = SlowMotionEnemy::FirstLevelStatic,
                                                        .sm_damage = 3,
                                                        .sm_removal = 4,
                                                        .sm2_damage = 3,
                                                        .sm2_blood_once = false,
                                                        .sm2_stop = false,
                                                        .sm2_removal = 4,
                                                        .long_damage = 3,
                                                        .long_hit_marker = false,
                                                        .long_restore_while_slow_motion = false,
                                                        .long_sm2_cleared_damage = 3,
                                                        .cinematic_cube = false,
                                                        .hostage_enemy = false,
                                                        .self_removal = 19,
                                                        .fail_safe = 17,
                                                        .fix_bug_log = 0,
                                                        .restore_enemies_can_shoot = false,
                                                        .restore_wind_quality = false,
                                                        .camera_by_tag_at_restore = false,
                                                        .has_blood_latch = false,
                                                        .has_cinematic_manager = false,
                                                        .has_materials = false,
                                                        .has_hit_marker = false};
// The only table that restores during a long-range hit, hurts the commander, writes the log line
// and looks the camera up at the restore. Its fail-safe of 37 s leaves 3 s before the removal at
// 40 s.
const SlowMotionBulletMember kFifthLevelPlayerBullet{.enemy = SlowMotionEnemy::FifthLevel,
                                                     .sm_damage = 1,
                                                     .sm_removal = 4,
                                                     .sm2_damage = 1,
                                                     .sm2_blood_once = true,
                                                     .sm2_stop = true,
                                                     .sm2_removal = 4,
                                                     .long_damage = 1,
                                                     .long_hit_marker = true,
                                                     .long_restore_while_slow_motion = true,
                                                     .long_sm2_cleared_damage = 0,
                                                     .cinematic_cube = false,
                                                     .hostage_enemy = true,
                                                     .self_removal = kFifthLevelSelfRemoval,
                                                     .fail_safe = 37,
                                                     .fix_bug_log = 25,
                                                     .restore_enemies_can_shoot = false,
                                                     .restore_wind_quality = false,
                                                     .camera_by_tag_at_restore = true,
                                                     .has_blood_latch = true,
                                                     .has_cinematic_manager = false,
                                                     .has_materials = false,
                                                     .has_hit_marker = true};

// The member's soldier class on an object: its life, and its short-range latch. Combat's own
// soldiers are reached by their fields, level five's soldier through its shot target.
struct EnemyHandle {
    // Either health and sm2 are set together, or fifth alone. They point into the live soldier, so
    // a handle is for use within the step that found it.
    float* health = nullptr;
    bool* sm2 = nullptr;
    FifthLevelSoldierShotTarget* fifth = nullptr;

    // Has to be asked first: on an empty handle the calls below would follow a null pointer.
    explicit operator bool() const { return health != nullptr || fifth != nullptr; }
    void take_hit(float damage) const {
        if (fifth)
            fifth->take_hit(damage);
        else
            *health -= damage;
    }
    bool can_sm2() const { return fifth ? fifth->can_sm2() : *sm2; }
    void spend_sm2() const {
        if (fifth)
            fifth->spend_sm2();
        else
            *sm2 = false;
    }
};

// With self_only the soldier must sit on the hit object itself; otherwise the search climbs from
// that object through its parents. An empty handle means that none was found.
EnemyHandle find_enemy(SlowMotionEnemy kind, GameObject& obj, bool self_only) {
    switch (kind) {
        case SlowMotionEnemy::ThirdLevel: {
            auto* e = self_only ? obj.get_component<ThirdLevelEnemy>()
                                : obj.get_component_in_parent<ThirdLevelEnemy>();
            return e ? EnemyHandle{&e->EnemyHealth, &e->CanSM2} : EnemyHandle{};
        }
        case SlowMotionEnemy::FirstLevelStatic: {
            auto* e = self_only ? obj.get_component<FirstLevelNewEnemyStatic>()
                                : obj.get_component_in_parent<FirstLevelNewEnemyStatic>();
            return e ? EnemyHandle{&e->EnemyHealth, &e->CanSM2} : EnemyHandle{};
        }
        case SlowMotionEnemy::FifthLevel: {
            auto* e = self_only ? obj.get_component<FifthLevelSoldierShotTarget>()
                                : obj.get_component_in_parent<FifthLevelSoldierShotTarget>();
            return e ? EnemyHandle{.fifth = e} : EnemyHandle{};
        }
    }
    // Reached only by a value outside the enum, since each case returns.
    return {};
}

// Serves the texts of the reports; no lookup depends on it.
const char* enemy_name(SlowMotionEnemy kind) {
    switch (kind) {
        case SlowMotionEnemy::ThirdLevel:
            return "ThirdLevelEnemy";
        case SlowMotionEnemy::FirstLevelStatic:
            return "FirstLevelNewEnemyStatic";
        case SlowMotionEnemy::FifthLevel:
            return "FifthLevelEnemy";
    }
    return "";
}

}  // namespace

// Looks the gun up anew at each call and leaves the result in FPSCC, so callers must be ready for
// null.
FPSCharacterController* SlowMotionBullet::gun() {
    FPSCC = find_tagged<FPSCharacterController>(
        tags::ThirdLevelCharacter, *this, "the gun's camera, wind, controls and flags are not restored");
    return FPSCC.get();
}

void SlowMotionBullet::start() {
    // Tells on_destroy() that this bullet really ran; one destroyed before its start leaves
    // camera, controls and time alone.
    started_here_ = true;
    if (member_.self_removal > 0) start_routine(Wait());
    start_routine(Wait2());
    if (member_.fix_bug_log > 0) start_routine(Wait5());
    // Looked up once, so a slow-motion camera that appears later is not widened by ramp().
    CameraSM = find_with_tag(tags::ThirdLevelSMCamera);
    // Set here in code, so a stored value of the field does not survive the start.
    CanInstantiateBlood = true;
}

// The bullet's upper limit of life when it hits nothing; the removal then leads through
// on_destroy() to the restore if none has run.
Routine SlowMotionBullet::Wait() {
    co_await wait_seconds(member_.self_removal);
    destroy(&game_object());
}

// Adds 1/20 of a unit of speed along the current forward direction after each wait, so 50 rounds
// add 2.5. The loop has no end of its own and stops when the body is gone.
Routine SlowMotionBullet::Wait2() {
    Rigidbody* body = get_component<Rigidbody>();
    if (!body) {
        report_missing_component(*this, "Rigidbody", "the bullet does not speed up");
        co_return;
    }
    Ref<Rigidbody> rb(body);
    for (;;) {
        // Read anew in each round, so the waits follow the shorter fixed step that ramp() sets
        // during slow motion.
        co_await wait_seconds(Time::fixed_delta_time());
        // The body may have been destroyed during the wait, so the reference is resolved again
        // before use.
        Rigidbody* b = rb.get();
        if (!b) co_return;
        b->set_velocity(b->velocity() + game_object().forward() / 20.0f);
    }
}

// The normal end after a short-range hit: the delay leaves the slow motion running for a moment.
// The bullet has to outlive it, which is why hide_and_remove() takes a delay.
Routine SlowMotionBullet::Wait3() {
    co_await wait_seconds(kRestoreDelay);
    restore();
}

// Restores even if another way has done so already; a second pass writes the same values and finds
// the old camera gone.
Routine SlowMotionBullet::Wait4() {
    co_await wait_seconds(member_.fail_safe);
    restore();
}

Routine SlowMotionBullet::Wait5() {
    co_await wait_seconds(member_.fix_bug_log);
    log_info("Fix Bug");
}

// One tick of the bullet. The order counts: the short ray may spend a soldier's CanSM2, and the
// long ray in the same tick already sees it spent.
void SlowMotionBullet::step(float dt) {
    // Only an object with this tag drives the time scale; a bullet tagged otherwise still casts
    // its rays.
    if (game_object().compare_tag(tags::ThirdLevelBullet)) ramp(dt);
    if (CanWait4 && !fail_safe_started_) {
        // CanWait4 stays set, so without this latch each further step would start another timer.
        fail_safe_started_ = true;
        start_routine(Wait4());
    }
    short_ray();
    long_ray();
}

void SlowMotionBullet::ramp(float dt) {
    // A page that paused the game keeps it paused.
    if (Time::time_scale() == 0) return;
    // Growth is proportional to the speed itself, so a speed of 0 would stay at 0; the lower bound
    // gives it something to grow from.
    float s = std::clamp(SlowMotionSpeed, kStartSpeed, 1.0f);
    // With dt at 0.02 each step adds a fifth: 0.1 becomes 0.12, then 0.144, until 1 is reached and
    // held.
    s = std::min(s + s * dt * 10, 1.0f);
    SlowMotionSpeed = s;
    Time::set_time_scale(s, "SlowMotionBullet");
    // The fixed step shrinks with the time scale, so at 0.5 it is half as long and physics still
    // runs about as often per real second; with the full step, slow motion would look jerky.
    Time::set_fixed_delta_time(s * kFixedStepAtScaleOne, "SlowMotionBullet");
    // Time is already set at this point, so a missing camera costs only the widening of the view.
    GameObject* cam_obj = CameraSM.get();
    Camera* cam = cam_obj ? cam_obj->get_component<Camera>() : nullptr;
    if (!cam) {
        report_missing_once(
            *this, "CameraSM",
            "no slow-motion camera (tag \"ThirdLevelSMCamera\") at the bullet's start; the view "
            "does not widen");
        return;
    }
    cam->field_of_view += dt * kFieldOfViewRate;
    if (cam->field_of_view >= kFieldOfViewCap) cam->field_of_view = kFieldOfViewCap;
}

// Handles the colliders right in front of the bullet. Only the first collider on the ray is looked
// at, so anything in front of a soldier shields it for this step.
void SlowMotionBullet::short_ray() {
    GameObject& self = game_object();
    const auto hit = Physics::raycast(self.position(), self.forward(), kShortRay);
    if (!hit || !hit->game_object) return;
    GameObject& obj = *hit->game_object;
    if (obj.compare_tag(tags::ThirdLevelEnemySM)) {
        // Called to refresh FPSCC; the result is not needed here.
        gun();
        if (EnemyHandle e = find_enemy(member_.enemy, obj, false))
            e.take_hit(member_.sm_damage);
        else
            report_missing_once(*this, tags::ThirdLevelEnemySM,
                                std::string("a \"ThirdLevelEnemySM\" collider has no ") +
                                    enemy_name(member_.enemy) + " above it; it takes no damage");
        blood(*hit);
        // Runs without a soldier above the collider too, so a wrongly set up target still ends the
        // slow motion.
        start_routine(Wait3());
        hide_and_remove(member_.sm_removal);
    }
    if (obj.compare_tag(tags::ThirdLevelEnemySM2)) {
        // The latch is read from the soldier on the collider's own object, not from one further
        // up.
        EnemyHandle own = find_enemy(member_.enemy, obj, true);
        if (!own) {
            // The result of the once-only report guards the ending, so later steps that meet the
            // same collider do not schedule it again.
            if (report_missing_once(*this, tags::ThirdLevelEnemySM2,
                                    std::string("a \"ThirdLevelEnemySM2\" collider carries no ") +
                                        enemy_name(member_.enemy) +
                                        "; it takes no damage and the slow motion ends")) {
                start_routine(Wait3());
                hide_and_remove(member_.sm2_removal);
            }
            return;
        }
        // A spent latch means that this soldier has had its short-range hit, so the hidden bullet
        // waiting for removal does not hurt it again.
        if (!own.can_sm2()) return;
        own.spend_sm2();
        // The climb starts at the object that carries own, so it ends at the same soldier.
        if (EnemyHandle e = find_enemy(member_.enemy, obj, false)) e.take_hit(member_.sm2_damage);
        if (!member_.sm2_blood_once) {
            blood(*hit);
        } else if (CanInstantiateBlood) {
            blood(*hit);
            CanInstantiateBlood = false;
        }
        if (member_.sm2_stop)
            if (auto* rb = get_component<Rigidbody>()) rb->set_is_kinematic(true);
        start_routine(Wait3());
        hide_and_remove(member_.sm2_removal);
    }
}

// Handles what lies further ahead. It runs after the short ray in each step, on a ray of its own,
// so both may act on the same collider.
void SlowMotionBullet::long_ray() {
    GameObject& self = game_object();
    const auto hit = Physics::raycast(self.position(), self.forward(), kLongRay);
    if (!hit || !hit->game_object) return;
    GameObject& obj = *hit->game_object;
    if (obj.compare_tag(tags::ThirdLevelEnemy)) {
        EnemyHandle e = find_enemy(member_.enemy, obj, false);
        if (member_.long_restore_while_slow_motion) {
            FPSCharacterController* g = gun();
            if (g && g->Is_SlowMotion) {
                // Comes before the damage and the destroy below: it clears Is_SlowMotion and
                // raises restores_, so on_destroy() does not restore a second time.
                restore();
                if (e) e.take_hit(3);
            }
        }
        if (e)
            e.take_hit(member_.long_damage);
        else
            report_missing_once(*this, tags::ThirdLevelEnemy,
                                std::string("a \"ThirdLevelEnemy\" collider has no ") +
                                    enemy_name(member_.enemy) + " above it; it takes no damage");
        blood(*hit);
        if (member_.long_hit_marker) hit_marker();
        // If no restore has run yet, on_destroy() now ends the slow motion.
        destroy(&self);
        return;
    }
    if (member_.long_sm2_cleared_damage > 0 && obj.compare_tag(tags::ThirdLevelEnemySM2)) {
        EnemyHandle own = find_enemy(member_.enemy, obj, true);
        // While the latch still holds, the collider is left to the short ray. Once it is spent,
        // the soldier takes this further damage: for the sniper bullet of level three that is 3
        // from the short ray and 1 here.
        if (own && !own.can_sm2()) {
            if (EnemyHandle e = find_enemy(member_.enemy, obj, false))
                e.take_hit(member_.long_sm2_cleared_damage);
            blood(*hit);
            destroy(&self, kLongSm2ClearedRemoval);
        }
    }
    if (member_.cinematic_cube && obj.compare_tag(tags::CinematicCube)) {
        auto* trigger = find_tagged<CinematicDeathTrigger>(tags::ThirdLevelCinematicManagerCube, *this,
                                                           "the captor's cinematic does not start");
        // The trigger is an interface, so the cast crosses over to the component that implements
        // it; a null trigger clears the field.
        ThirdLVLCinematicM = dynamic_cast<Component*>(trigger);
        if (trigger) trigger->trigger_die_cinematic_enemy();
    }
    // The commander must sit on the hit object itself; the gun's own shot also finds one on a
    // parent.
    if (member_.hostage_enemy && obj.compare_tag(tags::HostageEnemy)) {
        if (auto* commander = obj.get_component<CommanderShotTarget>())
            commander->take_hit(kCommanderDamage);
        else
            report_missing_once(*this, tags::HostageEnemy,
                                "a \"HostageEnemy\" collider carries no commander; it takes no damage");
        blood(*hit);
        destroy(&self);
    }
}

// Ends the slow motion. Each part is guarded on its own, so a missing gun, camera or wind zone
// does not keep the time scale from going back, and a second call does no harm.
void SlowMotionBullet::restore() {
    // Counted before anything else, so on_destroy() knows of the restore even if parts of it found
    // nothing to do.
    ++restores_;
    FPSCharacterController* g = gun();
    if (member_.camera_by_tag_at_restore) {
        if (GameObject* cam = find_with_tag(tags::ThirdLevelSMCamera)) destroy(cam);
    } else if (GameObject* cam = CameraSM.get()) {
        destroy(cam);
    }
    if (g) {
        if (GameObject* main = g->CharacterMainCamera.get()) {
            if (auto* c = main->get_component<Camera>()) c->set_enabled(true);
            // The listener comes back with the camera; without it the player would see the scene
            // but hear nothing through this camera's listener.
            if (auto* l = main->get_component<AudioListener>()) l->set_enabled(true);
        }
        if (GameObject* wind_obj = g->Wind.get())
            if (auto* wind = wind_obj->get_component<WindZone>()) {
                // Fixed values, not those the wind zone had before the slow motion.
                wind->wind_turbulence = 1;
                wind->wind_main = 1;
            }
        if (GameObject* canvas = g->MainControllerCanvas.get()) canvas->set_active(true);
        g->Is_SlowMotion = false;
        if (member_.restore_enemies_can_shoot) g->EnemiesCanShoot = true;
    }
    if (member_.restore_wind_quality) {
        if (Material* m = BranchesMaterialWithWind.get()) m->set_float("_WindQuality", 5);
        if (Material* m = FrondsMaterialWithWind.get()) m->set_float("_WindQuality", 5);
    }
    Time::set_time_scale(1, "SlowMotionBullet");
    // Must follow the line above, because it reads the scale back: at a leftover scale of 0.1 the
    // fixed step would stay at a tenth of its normal length.
    Time::set_fixed_delta_time(Time::time_scale() * kFixedStepAtScaleOne, "SlowMotionBullet");
}

// The last way to the restore. At most one of the two branches acts: the first needs a scene that
// stays and the second one that is going.
void SlowMotionBullet::on_destroy() {
    // Gone before any restore ran (a long-range hit, its own removal): the level must not stay in
    // slow motion. A scene swap starts the next scene from the defaults anyway.
    if (restores_ == 0 && started_here_ && !scene().tearing_down()) restore();
    // The vegetation materials are shared assets that outlive the scene: a bullet torn down with
    // its scene before any restore still gives them their wind back.
    if (restores_ == 0 && started_here_ && scene().tearing_down() && member_.restore_wind_quality) {
        if (Material* m = BranchesMaterialWithWind.get()) m->set_float("_WindQuality", 5);
        if (Material* m = FrondsMaterialWithWind.get()) m->set_float("_WindQuality", 5);
    }
}

void SlowMotionBullet::blood(const RaycastHit& hit) {
    const GameObject* templ = get_or_report(*this, Blood, "Blood", "the hit shows no blood");
    if (!templ) return;
    const GameObject& self = game_object();
    // Turns the bullet's up direction onto the surface normal and applies that turn on top of the
    // bullet's own rotation, so the blood keeps the bullet's heading around the normal.
    const Quat turn = from_to_rotation(self.up(), hit.normal) * self.rotation();
    if (GameObject* copy = instantiate(templ, hit.point, turn)) destroy(copy, kBloodLifetime);
}

// Hides the mesh but keeps the object, because its routines, Wait3() among them, must go on until
// the delay is over. With no BulletMesh set, the bullet stays visible until then.
void SlowMotionBullet::hide_and_remove(float delay) {
    if (GameObject* mesh = BulletMesh.get()) mesh->set_active(false);
    destroy(&game_object(), delay);
}

void SlowMotionBullet::hit_marker() {
    play_hit_marker(&HitRawImage);
}

// Describes a bullet class by its table, so that a class lists only the fields, tags and routines
// it uses. The table given here has to be the one its constructor passes on; otherwise the listed
// fields and the behaviour drift apart.
template <typename C>
void SlowMotionBullet::reflect_member(TypeBuilder<C>& t, const SlowMotionBulletMember& m) {
    t.looks_up_tag(tags::ThirdLevelCharacter).may_look_up_tag(tags::ThirdLevelSMCamera);
    // The conditions mirror those in long_ray(), where this tag is looked up only for a table with
    // cinematic_cube.
    if (m.cinematic_cube) t.may_look_up_tag(tags::ThirdLevelCinematicManagerCube);
    if (m.has_hit_marker) t.may_look_up_tag(tags::HitRawImage);
    FPS_FIELD(t, Blood);
    FPS_FIELD(t, CameraSM);
    FPS_FIELD(t, BulletMesh);
    FPS_FIELD(t, FPSCC);
    if (m.has_cinematic_manager) FPS_FIELD(t, ThirdLVLCinematicM);
    FPS_FIELD(t, SlowMotionSpeed);
    if (m.has_blood_latch) FPS_FIELD(t, CanInstantiateBlood);
    FPS_FIELD(t, CanWait4);
    if (m.has_materials) {
        FPS_FIELD(t, BranchesMaterialWithWind);
        FPS_FIELD(t, FrondsMaterialWithWind);
    }
    if (m.has_hit_marker) FPS_FIELD(t, HitRawImage);
    // Listed under the same condition as in start(): a timer of 0 is neither started nor listed.
    if (m.self_removal > 0) FPS_ROUTINE(t, Wait);
    FPS_ROUTINE(t, Wait2);
    FPS_ROUTINE(t, Wait3);
    FPS_ROUTINE(t, Wait4);
    if (m.fix_bug_log > 0) FPS_ROUTINE(t, Wait5);
}

// The base decides what drives the bullet: this class and both sniper bullets use the fixed-step
// one, the other two the per-frame one. The table is named twice, here and in reflect(), and both
// must be the same.
ThirdLevelBullet::ThirdLevelBullet() : FixedStepSlowMotionBullet(kThirdLevelBullet) {}
void ThirdLevelBullet::reflect(TypeBuilder<ThirdLevelBullet>& t) {
    reflect_member(t, kThirdLevelBullet);
}
FPS_REGISTER_COMPONENT(ThirdLevelBullet)

ThirdLevelSniperBullet::ThirdLevelSniperBullet() : FixedStepSlowMotionBullet(kThirdLevelSniperBullet) {}
void ThirdLevelSniperBullet::reflect(TypeBuilder<ThirdLevelSniperBullet>& t) {
    reflect_member(t, kThirdLevelSniperBullet);
}
FPS_REGISTER_COMPONENT(ThirdLevelSniperBullet)

FirstLevelNewBullet::FirstLevelNewBullet() : PerFrameSlowMotionBullet(kFirstLevelNewBullet) {}
void FirstLevelNewBullet::reflect(TypeBuilder<FirstLevelNewBullet>& t) {
    reflect_member(t, kFirstLevelNewBullet);
}
FPS_REGISTER_COMPONENT(FirstLevelNewBullet)

FirstLevelNewSniperBullet::FirstLevelNewSniperBullet()
    : FixedStepSlowMotionBullet(kFirstLevelNewSniperBullet) {}
void FirstLevelNewSniperBullet::reflect(TypeBuilder<FirstLevelNewSniperBullet>& t) {
    reflect_member(t, kFirstLevelNewSniperBullet);
}
FPS_REGISTER_COMPONENT(FirstLevelNewSniperBullet)

FifthLevelPlayerBullet::FifthLevelPlayerBullet() : PerFrameSlowMotionBullet(kFifthLevelPlayerBullet) {}
void FifthLevelPlayerBullet::reflect(TypeBuilder<FifthLevelPlayerBullet>& t) {
    reflect_member(t, kFifthLevelPlayerBullet);
}
FPS_REGISTER_COMPONENT(FifthLevelPlayerBullet)

}  // namespace fps
