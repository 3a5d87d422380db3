#pragma once
// The zombie mode's hand-grenade hands. A press of the fire button, with a grenade left, starts
// the throw animation ("Shoot" for one frame); the animation's `ThrowGrenade` event throws a copy
// of the grenade template from the throw point along the hands' forward direction, whose fuse
// starts as it is made. The hands also walk, sprint on the run's energy and crouch.
//
// While the time scale is 0 a press starts no throw, and a throw event with no grenade left
// throws nothing: the count never goes below 0.

#include "platform/core/core.h"

namespace fps {

class Animator;
class AudioSource;
class Text;

class PlayerGrenadeController final : public Component {
public:
    static constexpr float kFieldOfView = 50;  // set at once when the hands come up

    // ---- configuration ------------------------------------------------------------------------
    Ref<Animator> Anim;  // bools "Shoot", "Walk", "Run"
    Ref<GameObject> FirstPersonControllerPlayer;
    Ref<GameObject> CrouchSprite;
    Ref<GameObject> StandSprite;
    Ref<GameObject> GrenadeThrowPoint;
    Ref<GameObject> Grenade;  // rigid-body template carrying GrenadeExplosion
    int32_t GrenadeThrowPower = 0;
    Ref<Text> BulletsText;
    Ref<GameObject> RawImages;
    Ref<AudioSource> AudioSrc;

    // ---- state --------------------------------------------------------------------------------
    int32_t RemainGrenadesNumber = 0;
    bool Crouch = false;

    void on_enable() override;
    void update() override;

    // Animation events of the throw.
    void ThrowGrenade();
    void ThrowSoundPlay();

    static void reflect(TypeBuilder<PlayerGrenadeController>& t);
};

}  // namespace fps
