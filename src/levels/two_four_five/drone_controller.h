#pragma once
// The drone's weapons, read every frame (also while the time scale is 0): the gun fires a bullet
// every 0.1 s of game time while fire is held, X fires a missile while missiles remain and the
// 5-s cooldown has passed, the secondary button toggles the zoom, the counter shows the missiles
// left and the cooldown indicator stops and empties at 0. At time scale 0 the re-arming waits
// stand still, so at most one bullet and one missile leave; they move and hit once time runs.

#include "platform/core/core.h"
#include "platform/data/asset.h"

#include <vector>

namespace fps {

class AudioClip;
class AudioSource;
class Text;

class DroneController : public Component {
public:
    static constexpr float kShotInterval = 0.1f;
    static constexpr float kMissileCooldown = 5;

    Ref<GameObject> BulletFirePlace;
    Ref<GameObject> MissleFirePlace;
    Ref<GameObject> DroneMissle;
    Ref<GameObject> DroneBullet;
    Ref<GameObject> DroneCamera;
    float BulletSpeed = 0;
    float MissleSpeed = 0;
    float MainFOV = 60;
    float AimFOV = 30;
    Ref<AudioSource> AudioSrc1;
    Ref<AudioSource> AudioSrc2;
    Ref<AudioSource> AudioSrc3;
    std::vector<AssetRef<AudioClip>> GunSounds;
    int RandomGunSound = 0;
    bool CanShootBullet = true;
    bool CanShootMissle = true;
    bool Aim = false;
    int RemainMisslesNumber = 0;
    Ref<Text> RemainMisslesText;
    float CoolDowntime = 0;
    Ref<GameObject> MissleCoolDownImage;

    void start() override;
    void update() override;

    Routine Wait();   // the gun may fire again
    Routine Wait2();  // a missile may leave again

    static void reflect(TypeBuilder<DroneController>& t);

private:
    void fire_bullet();
    void fire_missile();
    void set_shake(bool on);
};

// The cooldown indicators' animation ("DroneMissleReloadAnimation" and "... 0").
void play_drone_reload_animation(GameObject& indicator);

}  // namespace fps
