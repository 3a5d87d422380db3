/*
 * Runs the kill camera as a sequence with one owner, guarded by running_. start_kill_camera
 * launches the bullet and StartSequence freezes guns, wind and HUD and sets a camera cart on a
 * path attached to the bullet. update then watches the distance until ChangeCamera swaps in a view
 * of the enemy, where a clear one exists, and starts FinishSequence, which undoes the freeze after
 * a wait. trackInstance and dollyInstance hold whichever camera copies are current, so they must
 * be destroyed before they are overwritten or reset. on_disable covers the case where the
 * finishing routine never gets to run.
 */
#include "combat/bullet_time_controller.h"

#include "combat/bullet.h"
#include "combat/camera_cart_controller.h"
#include "combat/camera_path_controller.h"
#include "combat/fps_character_controller.h"
#include "combat/tags.h"
#include "combat/third_level_enemy.h"
#include "combat/time_scale_controller.h"
#include "combat/zombie_hits.h"
#include "platform/audio/audio.h"
#include "platform/core/missing_ref.h"
#include "platform/render/camera.h"
#include "platform/render/camera_rigs.h"
#include "platform/render/render_state.h"

namespace fps {

namespace {
// Written back when a sequence ends. The earlier value is not saved, so the materials end at 5
// whatever they held before.
constexpr float kWindQualityNormal = 5;
constexpr float kWindQualityFrozen = 0;
}  // namespace

void TargetTrackingSetup::reflect(StructBuilder<TargetTrackingSetup>& b) {
    FPS_FIELD(b, avaliableTrack);
    FPS_FIELD(b, avaliableDolly);
}

// Lists the two inherited fields as well, because it does not call the base's reflect.
void BulletTrackingSetup::reflect(StructBuilder<BulletTrackingSetup>& b) {
    FPS_FIELD(b, avaliableTrack);
    FPS_FIELD(b, avaliableDolly);
    FPS_FIELD(b, minDistance);
    FPS_FIELD(b, maxDistance);
}

void BulletTimeController::awake() {
    // May stay null; the slow-down is then reported and skipped, and the finish sets the time
    // scale directly.
    timeScaleController = get_component<TimeScaleController>();
}

// Collects the guns that are assigned and leaves out the empty fields. With `report` false the
// empty ones are passed over silently.
std::vector<FPSCharacterController*> BulletTimeController::guns(bool report) {
    struct Slot {
        Ref<FPSCharacterController>* ref;
        const char* field;
    };
    // Pairs each reference with its field name, so that a report can say which gun is missing.
    const Slot slots[] = {{&shootingControllerRifle1, "shootingControllerRifle1"},
                          {&shootingControllerRifle3, "shootingControllerRifle3"},
                          {&shootingControllerSniperRifle, "shootingControllerSniperRifle"},
                          {&shootingControllerPistol1, "shootingControllerPistol1"},
                          {&shootingControllerPistol2, "shootingControllerPistol2"},
                          {&shootingControllerSMG, "shootingControllerSMG"}};
    std::vector<FPSCharacterController*> out;
    for (const Slot& s : slots) {
        FPSCharacterController* gun =
            report ? get_or_report(*this, *s.ref, s.field, "that gun is left out of the kill camera")
                   : s.ref->get();
        if (gun) out.push_back(gun);
    }
    return out;
}

void BulletTimeController::set_guns_slow_motion(bool on, bool report) {
    // One list serves both loops, so a missing gun is looked up and reported once per call.
    const std::vector<FPSCharacterController*> all = guns(report);
    for (FPSCharacterController* gun : all) {
        gun->Is_SlowMotion = on;
        // The search takes in switched-off objects too, so a gun that is not in hand has its
        // camera switched as well.
        if (auto* camera = gun->game_object().get_component_in_parent<Camera>(true)) camera->set_enabled(!on);
    }
    for (FPSCharacterController* gun : all)
        if (auto* audio = gun->get_component<AudioSource>()) audio->set_mute(on);
}

// Sets strength and turbulence to the same number: 0 while the sequence runs, 1 at its end. The
// wind's earlier values are not kept.
void BulletTimeController::set_wind(float value) {
    GameObject* obj = get_or_report(*this, WindZoneObj, "WindZoneObj", "the wind is left as it is");
    if (!obj) return;
    if (auto* wind = obj->get_component<WindZone>()) {
        wind->wind_main = value;
        wind->wind_turbulence = value;
    } else {
        report_missing_component(*this, "WindZoneObj", *obj, "WindZone", "the wind is left as it is");
    }
}

// This writes into the material assets themselves, so a frozen value lasts until something writes
// the normal one back.
void BulletTimeController::set_wind_quality(float value) {
    if (Material* m = get_or_report(*this, BranchesMaterialWithWind, "BranchesMaterialWithWind",
                                    "the branches keep their wind"))
        m->set_float("_WindQuality", value);
    if (Material* m = get_or_report(*this, FrondsMaterialWithWind, "FrondsMaterialWithWind",
                                    "the fronds keep their wind"))
        m->set_float("_WindQuality", value);
}

// Only forgets the references and destroys nothing. Camera copies still in the scene must be
// destroyed first, or they can no longer be reached from here. running_ is left to the caller.
void BulletTimeController::ResetVariables() {
    isLastCameraActive = false;
    trackInstance = nullptr;
    dollyInstance = nullptr;
    activeBullet = nullptr;
    clearTracks.clear();
    targetPosition = vec3_zero();
}

// False means that nothing was launched and the caller has to deal the shot itself. True means
// that the bullet flies and brings the damage, even when StartSequence declines to show it.
bool BulletTimeController::start_kill_camera(GameObject& bullet_object, float shooting_force,
                                             GameObject& hit_object, Vec3 hit_point) {
    Bullet* bullet = bullet_object.get_component<Bullet>();
    if (!bullet) {
        report_missing_once(*this, "Bullet",
                            "the bullet template carries no Bullet; the shot is dealt at once");
        return false;
    }
    // The template waits switched off in the scene; its copy flies.
    bullet_object.set_active(true);
    // Launch comes before StartSequence, which needs the bullet's force to work out the cart's
    // speed.
    bullet->Launch(shooting_force, &hit_object, hit_point);
    StartSequence(bullet, hit_point);
    return true;
}

void BulletTimeController::StartSequence(Bullet* bullet, Vec3 target) {
    if (!bullet) return;
    // Tested before ResetVariables, which would otherwise drop the running sequence's bullet and
    // cameras.
    if (running_) {
        log_warning("{}: a kill camera is already running; the new bullet flies on its own", describe());
        return;
    }
    ResetVariables();
    // Set after the reset, which zeroes it, and before the selection, whose path test measures the
    // distance to it.
    targetPosition = target;
    GameObject& from = bullet->game_object();
    const float d = distance(from.position(), targetPosition);
    std::vector<BulletTrackingSetup> candidates;
    for (const BulletTrackingSetup& s : bulletTackingSetup)
        if (s.minDistance < d && d < s.maxDistance) candidates.push_back(s);
    // Nothing has been frozen up to here, so leaving needs no undoing; the bullet flies on and
    // hurts without a camera.
    if (!SelectTrackingSetup(from, candidates, from.rotation())) return;

    activeBullet = bullet;
    RandomBulletTrackingSetup = Random::range(0, static_cast<int>(bulletTackingSetup.size()));
    CurrentBulletCinematic = bulletTackingSetup[static_cast<size_t>(RandomBulletTrackingSetup)];
    // From here on a disabled controller puts things back, so this stands before the first change
    // to guns, wind and materials.
    running_ = true;
    CreateBulletPath();
    CreateDolly(CurrentBulletCinematic);
    CameraBrain* brain = get_or_report(*this, cameraBrain, "cameraBrain", "no camera follows the bullet");
    if (brain) brain->game_object().set_active(true);
    set_guns_slow_motion(true);
    set_wind(0);
    if (Is_ThirdLevel) {
        // The outlines are not remembered one by one; restore_outlines works out afresh which of
        // them belong on.
        for (GameObject* enemy : find_all_with_tag(tags::ThirdLevelEnemy))
            if (auto* outline = enemy->get_component<Outline>()) outline->set_enabled(false);
        set_wind_quality(kWindQualityFrozen);
    }
    if (GameObject* c = get_or_report(*this, canvas, "canvas", "the HUD stays up")) c->set_active(false);
    if (brain)
        if (auto* blur = brain->get_component<RadialBlurFilter>()) blur->set_enabled(true);
    // Needs the path copy made above, since its length enters the speed.
    const float speed = CalculateDollySpeed();
    if (CameraCartController* dolly = dollyInstance.get())
        dolly->InitDolly(trackInstance.get(), &from, speed);
}

// Used for both flight and enemy set-ups. The pointers in `clear` lead into `setups` and keep the
// full type, and the drawn entry is returned as a copy, so the caller holds nothing that points
// into the list.
template <typename Setup>
std::optional<Setup> BulletTimeController::SelectTrackingSetup(GameObject& from,
                                                               const std::vector<Setup>& setups,
                                                               Quat orientation) {
    clearTracks.clear();
    std::vector<const Setup*> clear;
    for (const Setup& s : setups) {
        if (!CheckIfPathIsClear(s.avaliableTrack.get(), from, orientation)) continue;
        // Stores only the track and the dolly; a flight set-up loses its distance limits in this
        // copy.
        clearTracks.push_back(s);
        clear.push_back(&s);
    }
    // Drawing from an empty list would give no valid index.
    if (clear.empty()) return std::nullopt;
    return *clear[static_cast<size_t>(Random::range(0, static_cast<int>(clear.size())))];
}

bool BulletTimeController::CheckIfPathIsClear(CameraPathController* track, GameObject& from,
                                              Quat orientation) {
    if (!track) {
        report_missing_once(*this, "avaliableTrack",
                            "a tracking set-up has no path template; it is never chosen");
        return false;
    }
    // The length runs from `from` to the hit point: the whole flight when `from` is the bullet,
    // only the offset from the part's origin when it is the struck body part.
    return track->CheckIfPathISClear(from, distance(from.position(), targetPosition), orientation);
}

// Expects activeBullet and CurrentBulletCinematic to be set. If either the bullet or the path is
// missing, trackInstance stays null and the cart gets no track.
void BulletTimeController::CreateBulletPath() {
    Bullet* bullet = activeBullet.get();
    CameraPathController* track = CurrentBulletCinematic.avaliableTrack.get();
    SmoothPath* templ = track ? track->path.get() : nullptr;
    if (!bullet || !templ) {
        report_missing_once(*this, "bullet path", "the drawn set-up has no path; the camera stands still");
        return;
    }
    const GameObject& t = templ->game_object();
    GameObject* copy = instantiate(&t, &bullet->game_object());
    if (!copy) return;
    // The template's own place in the scene is read as an offset from the bullet: a template
    // standing at (0, 1, -2) puts the path at that offset in the bullet's axes, and the path then
    // travels with the bullet.
    copy->set_local_position(t.position());
    copy->set_local_rotation(t.rotation());
    copy->set_active(true);
    trackInstance = copy->get_component<SmoothPath>();
}

// The copy starts at the template's pose and has no parent; InitDolly, called by the caller
// afterwards, puts it on the track.
void BulletTimeController::CreateDolly(const TargetTrackingSetup& setup) {
    CameraCartController* templ = setup.avaliableDolly.get();
    if (!templ) {
        report_missing_once(*this, "avaliableDolly",
                            "a tracking set-up has no dolly; the camera stands still");
        return;
    }
    const GameObject& t = templ->game_object();
    GameObject* copy = instantiate(&t, t.position(), t.rotation());
    if (!copy) return;
    copy->set_active(true);
    dollyInstance = copy->get_component<CameraCartController>();
}

// Makes the cart reach the end of its path as the bullet reaches the hit point. With a force of 20
// and 40 m to fly the bullet needs 2 s; a path of 10 m gives 20 * 10 / 40 = 5 m/s, which also
// takes 2 s.
float BulletTimeController::CalculateDollySpeed() const {
    const SmoothPath* path = trackInstance.get();
    const Bullet* bullet = activeBullet.get();
    // InitDolly reads 0 as keeping the template's speed, so a missing path does not stop the cart.
    if (!path || !bullet) return 0;
    const float d = distance(bullet->game_object().position(), targetPosition);
    // A bullet already at the target would otherwise divide by zero.
    if (d <= 0) return 0;
    return bullet->shootingForce * path->path_length() / d;
}

void BulletTimeController::update() {
    CheckIfBulletIsNearTarget();
}

void BulletTimeController::CheckIfBulletIsNearTarget() {
    // After the view has changed, the finishing routine alone carries the sequence on.
    if (!running_ || isLastCameraActive) return;
    Bullet* bullet = activeBullet.get();
    if (!bullet) {
        // The bullet went before it came near: end the sequence rather than stay frozen.
        ChangeCamera();
        return;
    }
    // With 1.5 m to go, a 3 m step ends 1.5 m beyond the target. That is not within a limit of 1
    // m, but the vector now points against the flight direction and the view still changes.
    const Vec3 to_target = targetPosition - bullet->game_object().position();
    // A long frame can carry the bullet through the whole band in one step; past the target the
    // view changes all the same.
    if (glm::length(to_target) < distanceToChangeCamera || glm::dot(to_target, bullet->direction) < 0)
        ChangeCamera();
}

// Runs once per sequence, so a single finishing routine is started. When the bullet or its hit
// object is gone, or no enemy set-up is clear, the enemy view and the slow-down are skipped and
// the finish still follows.
void BulletTimeController::ChangeCamera() {
    if (isLastCameraActive) return;
    isLastCameraActive = true;
    // The flight's path and cart have to go before the enemy view stores its own copies in the
    // same two references.
    DestroyCameraPathSetup();
    Bullet* bullet = activeBullet.get();
    GameObject* hit = bullet ? bullet->hitTransform.get() : nullptr;
    if (hit) {
        // Only the heading is kept, so the space tested around the enemy stays upright even when
        // the bullet flies steeply down.
        const float yaw = bullet->game_object().euler_angles().y;
        const Quat orientation = angle_axis(yaw, vec3_up());
        if (auto setup = SelectTrackingSetup(*hit, enemyTrackingSetup, orientation)) {
            const float root_yaw = bullet->game_object().root()->euler_angles().y;
            CreateEnemyPath(*setup, *hit, root_yaw);
            CreateDolly(*setup);
            if (CameraCartController* dolly = dollyInstance.get())
                dolly->InitDolly(trackInstance.get(), hit, 0);
            // The slow-down also stretches the finishing wait, which counts scaled time: at a
            // scale of 0.25, a wait of 1 s takes 4 s of real time.
            if (TimeScaleController* ts = timeScaleController.get())
                ts->SlowDownTime();
            else
                report_missing_component(*this, "TimeScaleController", "the enemy view is not slowed down");
            if (auto* audio = bullet->get_component<AudioSource>()) audio->set_mute(true);
        }
    }
    // The blur belongs to the flight alone and ends here, whether or not an enemy view was found.
    if (CameraBrain* brain = cameraBrain.get())
        if (auto* blur = brain->get_component<RadialBlurFilter>()) blur->set_enabled(false);
    start_routine(FinishSequence());
}

// Called twice in a sequence that runs to its end: once for the flight's copies and once, in
// FinishSequence, for the enemy view's.
void BulletTimeController::DestroyCameraPathSetup() {
    if (SmoothPath* path = trackInstance.get()) destroy(&path->game_object());
    if (CameraCartController* dolly = dollyInstance.get()) destroy(&dolly->game_object());
}

void BulletTimeController::CreateEnemyPath(const TargetTrackingSetup& setup, GameObject& hit, float yaw) {
    CameraPathController* track = setup.avaliableTrack.get();
    SmoothPath* templ = track ? track->path.get() : nullptr;
    // Cleared first, so that a set-up without a path cannot leave the cart on the flight path.
    trackInstance = nullptr;
    if (!templ) return;
    // Placed at the body part but not attached to it, so the camera's path stays put while the
    // soldier falls.
    GameObject* copy = instantiate(&templ->game_object(), hit.position(), angle_axis(yaw, vec3_up()));
    if (!copy) return;
    copy->set_active(true);
    trackInstance = copy->get_component<SmoothPath>();
}

// Outlines return only under the fog profile and only on soldiers with health left; the one this
// shot killed stays dark.
void BulletTimeController::restore_outlines() {
    GameObject* volume_obj = get_or_report(*this, MainPostProcessingObj, "MainPostProcessingObj",
                                           "the enemy outlines are switched off");
    auto* volume = volume_obj ? volume_obj->get_component<PostProcessVolume>() : nullptr;
    // The check that FogPostPro is set matters: without it, an unset profile on both sides would
    // compare equal and light the outlines.
    const bool fog_vision = volume && FogPostPro.get() && volume->profile.get() == FogPostPro.get();
    for (GameObject* enemy : find_all_with_tag(tags::ThirdLevelEnemy)) {
        auto* outline = enemy->get_component<Outline>();
        if (!outline) continue;
        auto* soldier = enemy->get_component<ThirdLevelEnemy>();
        outline->set_enabled(fog_vision && soldier && soldier->EnemyHealth > 0);
    }
}

Routine BulletTimeController::FinishSequence() {
    // Scaled time, so the time scale is put back only after this wait; everything below then runs
    // in one go.
    co_await wait_seconds(finishingCameraDuration);
    // The cinematic camera goes off before the guns' cameras come back on.
    if (CameraBrain* brain = cameraBrain.get()) brain->game_object().set_active(false);
    set_guns_slow_motion(false);
    if (GameObject* c = canvas.get()) c->set_active(true);
    play_hit_marker(&HitRawImage);
    set_wind(1);
    if (Is_ThirdLevel) {
        restore_outlines();
        set_wind_quality(kWindQualityNormal);
    }
    // Without the component the scale is set directly, so time does not stay slow.
    if (TimeScaleController* ts = timeScaleController.get())
        ts->SpeedUpTime();
    else
        Time::set_time_scale(1, "BulletTimeController");
    DestroyCameraPathSetup();
    // The bullet may already have removed itself after its arrival, in which case there is nothing
    // left to destroy.
    if (Bullet* bullet = activeBullet.get()) destroy(&bullet->game_object());
    // Comes after both removals, which find their objects through the references cleared here.
    ResetVariables();
    // Last, so that a start made during the steps above is still refused.
    running_ = false;
}

void BulletTimeController::on_disable() {
    // Outside a sequence nothing is frozen, and the time scale must not be touched.
    if (!running_) return;
    // Gone mid-sequence (a scene change, the object switched off): the finishing step will not
    // run, so what the sequence froze is put back now. The vegetation materials are shared
    // assets and would carry a frozen wind into the next scene.
    running_ = false;
    // Guns that are already gone are passed over without a report.
    set_guns_slow_motion(false, false);
    if (Is_ThirdLevel) set_wind_quality(kWindQualityNormal);
    // Set directly, without depending on a TimeScaleController that may be gone by now.
    Time::set_time_scale(1, "BulletTimeController");
    ResetVariables();
}

// running_ is not registered, unlike the references and counters of the sequence.
void BulletTimeController::reflect(TypeBuilder<BulletTimeController>& t) {
    t.may_look_up_tag(tags::ThirdLevelEnemy).may_look_up_tag(tags::HitRawImage);
    FPS_FIELD(t, canvas);
    FPS_FIELD(t, cameraBrain);
    FPS_FIELD(t, bulletTackingSetup);
    FPS_FIELD(t, enemyTrackingSetup);
    FPS_FIELD(t, shootingControllerRifle1);
    FPS_FIELD(t, shootingControllerRifle3);
    FPS_FIELD(t, shootingControllerSniperRifle);
    FPS_FIELD(t, shootingControllerPistol1);
    FPS_FIELD(t, shootingControllerPistol2);
    FPS_FIELD(t, shootingControllerSMG);
    FPS_FIELD(t, distanceToChangeCamera);
    FPS_FIELD(t, finishingCameraDuration);
    FPS_FIELD(t, Is_ThirdLevel);
    FPS_FIELD(t, MainPostProcessingObj);
    FPS_FIELD(t, FogPostPro);
    FPS_FIELD(t, BranchesMaterialWithWind);
    FPS_FIELD(t, FrondsMaterialWithWind);
    FPS_FIELD(t, WindZoneObj);
    FPS_FIELD(t, timeScaleController);
    FPS_FIELD(t, trackInstance);
    FPS_FIELD(t, dollyInstance);
    FPS_FIELD(t, activeBullet);
    FPS_FIELD(t, targetPosition);
    FPS_FIELD(t, clearTracks);
    FPS_FIELD(t, isLastCameraActive);
    FPS_FIELD(t, HitRawImage);
    FPS_FIELD(t, RandomBulletTrackingSetup);
    FPS_FIELD(t, CurrentBulletCinematic);
    FPS_METHOD(t, ResetVariables);
    FPS_METHOD(t, CreateBulletPath);
    FPS_METHOD(t, CheckIfBulletIsNearTarget);
    FPS_METHOD(t, ChangeCamera);
    FPS_METHOD(t, DestroyCameraPathSetup);
    FPS_ROUTINE(t, FinishSequence);
}
FPS_REGISTER_COMPONENT(BulletTimeController)

}  // namespace fps
