#pragma once
// A trigger volume that gives the player's footsteps the sound of the ground inside it: while
// the player stays in it, the first two footstep clips of the player's first-person controller
// become this volume's two clips. They stay after the player leaves, until another volume sets
// its own.

#include "platform/core/core.h"
#include "platform/data/asset.h"

namespace fps {

class AudioClip;

class PlayerFootStepSound : public Component {
public:
    Ref<GameObject> Player;  // carries the first-person controller
    AssetRef<AudioClip> FootStepSound1, FootStepSound2;

    void on_trigger_stay(Collider& other) override;

    static void reflect(TypeBuilder<PlayerFootStepSound>& t);
};

}  // namespace fps
