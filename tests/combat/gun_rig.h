#pragma once
// A one-gun player rig built in code for the firearm tests: a floor, the player (capsule of
// height 1.8 with the first-person controller), the recoil parent with the camera under it,
// the gun with its animator, audio source and counter, and the HUD pieces the gun writes.

#include "support/engine_fixture.h"

#include "combat/fps_character_controller.h"
#include "platform/animation/animator.h"
#include "platform/audio/audio.h"
#include "platform/packages/first_person_controller.h"
#include "platform/physics/character_controller.h"
#include "platform/render/camera.h"
#include "platform/services/prefs.h"
#include "platform/ui/input.h"
#include "platform/ui/ui.h"

namespace fps::test {

class GunRigTest : public EngineTest {
protected:
    struct Options {
        bool recoil_parent = true;
        int magazine = 30;
        int loaded = 30;
        int spare = 120;
        int max_spare = 240;
        float shoot_delay = 0.1f;
        float reload_time = 2;
    };

    // Builds the rig and runs its first frame (the gun's start).
    void build(const Options& o);
    void build() { build(Options{}); }

    bool anim(const char* name) const { return gun->Anim->get_bool(name); }
    std::string counter() const { return gun->BulletsText->text; }

    InputSource input;
    GameObject* player = nullptr;
    GameObject* recoil = nullptr;
    Camera* camera = nullptr;
    FirstPersonController* controller = nullptr;
    CharacterController* capsule = nullptr;
    FPSCharacterController* gun = nullptr;
    AudioSource* audio = nullptr;
    GameObject* crouch_sprite = nullptr;
    GameObject* stand_sprite = nullptr;
    std::array<GameObject*, 4> images{};
};

}  // namespace fps::test
