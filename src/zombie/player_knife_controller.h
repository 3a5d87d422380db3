#pragma once
// The zombie mode's knife hands. A press of the fire button picks one of two attacks at random
// ("AttackIndex" 0 or 1, then the trigger "AttackTrigger"); the attack animation opens and closes
// the blade's attack window through its events and plays the swing sound. The blade
// (`KnifeTriggerCheck`) does the stabbing. The hands also walk, sprint and crouch.
//
// While the time scale is 0 a press starts no attack.

#include "platform/core/core.h"
#include "platform/data/asset.h"

#include <vector>

namespace fps {

class Animator;
class AudioClip;
class AudioSource;

class PlayerKnifeController final : public Component {
public:
    static constexpr float kFieldOfView = 50;  // set at once when the hands come up

    // ---- configuration ------------------------------------------------------------------------
    Ref<Animator> Anim;  // integer "AttackIndex", trigger "AttackTrigger", bools "Walk", "Run"
    Ref<GameObject> FirstPersonControllerPlayer;
    Ref<GameObject> CrouchSprite;
    Ref<GameObject> StandSprite;
    std::vector<AssetRef<AudioClip>> KnifeSwingSounds;
    std::vector<AssetRef<AudioClip>> KnifeStabSounds;
    Ref<GameObject> RawImages;

    // ---- state --------------------------------------------------------------------------------
    bool IsAttacking = false;
    Ref<AudioSource> AudioSrc;
    int RandomKnifeSound = 0;
    bool Crouch = false;

    void on_enable() override;
    void update() override;

    // Animation events of the attacks (the blade also plays the stab sound).
    void KnifeAttackStart() { IsAttacking = true; }
    void KnifeAttackFinish() { IsAttacking = false; }
    void KnifeSwingSoundPlay();
    void KnifeStabSoundPlay();

    static void reflect(TypeBuilder<PlayerKnifeController>& t);

private:
    bool warned_swing_ = false;
    bool warned_stab_ = false;
};

}  // namespace fps
