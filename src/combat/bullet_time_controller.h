#pragma once
// The kill camera: a short cinematic that replaces the instant death of a story soldier. The gun
// launches a visible bullet at the hit point and hands it over; a virtual camera rides a path
// carried by the bullet, and once the bullet is closer than distanceToChangeCamera to the hit
// point the view changes to a path around the hit enemy and time slows down; after
// finishingCameraDuration seconds of scaled time everything is put back and the bullet removed.
//
// For the whole sequence the six guns' Is_SlowMotion is set (soldiers stand still), their
// cameras are off and their sounds muted, the HUD is hidden and the wind is still. Only the time
// scale changes here, never the fixed physics step.
//
// One sequence at a time: a start while one runs is refused (the new bullet flies and hurts on
// its own). A controller that goes away mid-sequence puts the shared vegetation materials, the
// guns and the time scale back first.

#include "combat/shot_targets.h"
#include "platform/core/core.h"
#include "platform/data/asset.h"

#include <optional>
#include <vector>

namespace fps {

class Bullet;
class CameraBrain;
class CameraCartController;
class CameraPathController;
class FPSCharacterController;
class Material;
class PostProcessProfile;
class SmoothPath;
class TimeScaleController;

struct TargetTrackingSetup {
    static constexpr const char* kTypeName = "TargetTrackingSetup";
    static void reflect(StructBuilder<TargetTrackingSetup>& b);
    Ref<CameraPathController> avaliableTrack;
    Ref<CameraCartController> avaliableDolly;
};

// A flight set-up: a candidate for shots longer than minDistance and shorter than maxDistance.
struct BulletTrackingSetup : TargetTrackingSetup {
    static constexpr const char* kTypeName = "BulletTrackingSetup";
    static void reflect(StructBuilder<BulletTrackingSetup>& b);
    float minDistance = 0;
    float maxDistance = 0;
};

class BulletTimeController : public Component, public KillCameraStarter {
public:
    // ---- configuration ------------------------------------------------------------------------
    Ref<GameObject> canvas;
    Ref<CameraBrain> cameraBrain;
    std::vector<BulletTrackingSetup> bulletTackingSetup;
    std::vector<TargetTrackingSetup> enemyTrackingSetup;
    Ref<FPSCharacterController> shootingControllerRifle1;
    Ref<FPSCharacterController> shootingControllerRifle3;
    Ref<FPSCharacterController> shootingControllerSniperRifle;
    Ref<FPSCharacterController> shootingControllerPistol1;
    Ref<FPSCharacterController> shootingControllerPistol2;
    Ref<FPSCharacterController> shootingControllerSMG;
    float distanceToChangeCamera = 1;
    float finishingCameraDuration = 1;
    bool Is_ThirdLevel = false;
    Ref<GameObject> MainPostProcessingObj;
    AssetRef<PostProcessProfile> FogPostPro;
    AssetRef<Material> BranchesMaterialWithWind;
    AssetRef<Material> FrondsMaterialWithWind;
    Ref<GameObject> WindZoneObj;

    // ---- run-time state -----------------------------------------------------------------------
    Ref<TimeScaleController> timeScaleController;
    Ref<SmoothPath> trackInstance;
    Ref<CameraCartController> dollyInstance;
    Ref<Bullet> activeBullet;
    Vec3 targetPosition{0, 0, 0};
    std::vector<TargetTrackingSetup> clearTracks;
    bool isLastCameraActive = false;
    Ref<GameObject> HitRawImage;
    int RandomBulletTrackingSetup = 0;
    BulletTrackingSetup CurrentBulletCinematic;

    void awake() override;
    void update() override;
    void on_disable() override;

    void StartSequence(Bullet* bullet, Vec3 target);
    void ResetVariables();
    // A uniformly drawn clear entry of `setups` seen from `from` turned by `orientation`; none
    // when no entry is clear.
    template <typename Setup>
    std::optional<Setup> SelectTrackingSetup(GameObject& from, const std::vector<Setup>& setups,
                                             Quat orientation);
    bool CheckIfPathIsClear(CameraPathController* track, GameObject& from, Quat orientation);
    void CreateBulletPath();
    void CreateDolly(const TargetTrackingSetup& setup);
    float CalculateDollySpeed() const;
    void CheckIfBulletIsNearTarget();
    void ChangeCamera();
    void DestroyCameraPathSetup();
    void CreateEnemyPath(const TargetTrackingSetup& setup, GameObject& hit, float yaw);
    Routine FinishSequence();

    // True from a start that played the camera until its finishing step is over.
    bool sequence_running() const { return running_; }

    // The gun's hand-over: launches the bullet and starts the sequence.
    bool start_kill_camera(GameObject& bullet, float shooting_force, GameObject& hit_object,
                           Vec3 hit_point) override;

    static void reflect(TypeBuilder<BulletTimeController>& t);

private:
    std::vector<FPSCharacterController*> guns(bool report);
    void set_guns_slow_motion(bool on, bool report = true);
    void set_wind(float value);
    void set_wind_quality(float value);
    void restore_outlines();

    bool running_ = false;
};

}  // namespace fps
