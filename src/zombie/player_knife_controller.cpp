/*
 * Starts knife attacks from player input and answers the animation's sound events. `update` sends
 * the animator a random attack number and a trigger, then runs the shared walking and crouching
 * steps. The two sound methods pick a clip through one helper and record its index in the same
 * field, so `RandomKnifeSound` holds the latest pick of either list.
 */
#include "zombie/player_knife_controller.h"

#include "combat/tags.h"
#include "combat/weapon_hands.h"
#include "platform/animation/animator.h"
#include "platform/audio/audio.h"
#include "platform/core/missing_ref.h"
#include "platform/core/random.h"
#include "platform/data/content_check.h"
#include "platform/ui/input.h"

namespace fps {

void PlayerKnifeController::on_enable() {
    hands::snap_field_of_view(*this, kFieldOfView);
    // Fetched from the knife's own object on each enable, which replaces whatever the field held
    // before. Both sound methods depend on it.
    AudioSrc = get_component<AudioSource>();
    if (GameObject* images = get_or_report(*this, RawImages, "RawImages", "no HUD images are shown"))
        images->set_active(true);
}

void PlayerKnifeController::update() {
    const hands::PlayerParts player = hands::player_parts(FirstPersonControllerPlayer.get());
    Animator* anim = get_or_report(*this, Anim, "Anim", "the hands do not animate");
    // The animator is tested here because this block calls it directly; the movement steps below
    // still run without one.
    if (Input::get_mouse_button_down(0) && Time::time_scale() > 0 && anim) {
        // The integer goes in before the trigger, so the transition that the trigger starts reads
        // this press's number and not the previous one. The upper bound 2 is excluded, leaving 0
        // or 1.
        anim->set_integer("AttackIndex", Random::range(0, 2));
        anim->set_trigger("AttackTrigger");
    }
    hands::walk_and_sprint(anim, player.controller, hands::find_run_state(), hands::kRationedRunSpeed);
    hands::crouch_toggle(Crouch, player, CrouchSprite.get(), StandSprite.get());
}

void PlayerKnifeController::KnifeSwingSoundPlay() {
    // A negative result means no index was picked, and the field then keeps its last value. Swing
    // and stab pass separate warning flags, so a warning about one list does not use up the
    // other's.
    const int index =
        hands::play_random_clip(AudioSrc.get(), KnifeSwingSounds, "KnifeSwingSounds", *this, warned_swing_);
    if (index >= 0) RandomKnifeSound = index;
}

void PlayerKnifeController::KnifeStabSoundPlay() {
    const int index =
        hands::play_random_clip(AudioSrc.get(), KnifeStabSounds, "KnifeStabSounds", *this, warned_stab_);
    if (index >= 0) RandomKnifeSound = index;
}

void PlayerKnifeController::reflect(TypeBuilder<PlayerKnifeController>& t) {
    t.may_look_up_tag(tags::SceneManager).may_look_up_tag(tags::EnergyBar);
    FPS_FIELD(t, Anim);
    FPS_FIELD(t, FirstPersonControllerPlayer);
    FPS_FIELD(t, CrouchSprite);
    FPS_FIELD(t, StandSprite);
    FPS_FIELD(t, KnifeSwingSounds);
    FPS_FIELD(t, KnifeStabSounds);
    FPS_FIELD(t, RawImages);
    FPS_FIELD(t, IsAttacking);
    FPS_FIELD(t, AudioSrc);
    FPS_FIELD(t, RandomKnifeSound);
    FPS_FIELD(t, Crouch);
    FPS_METHOD(t, KnifeAttackStart);
    FPS_METHOD(t, KnifeAttackFinish);
    FPS_METHOD(t, KnifeSwingSoundPlay);
    FPS_METHOD(t, KnifeStabSoundPlay);
}
FPS_REGISTER_COMPONENT(PlayerKnifeController)

namespace {
// The constant exists for its initializer, which registers the check during static initialization;
// nothing reads the value.
[[maybe_unused]] const bool content_checks_registered = register_content_check<PlayerKnifeController>(
    [](const PlayerKnifeController& knife, std::vector<std::string>& broken) {
        // The two lists are tested independently, so a knife with both empty yields two messages
        // rather than stopping at the first.
        if (knife.KnifeSwingSounds.empty())
            broken.emplace_back("KnifeSwingSounds: must hold at least one clip");
        if (knife.KnifeStabSounds.empty())
            broken.emplace_back("KnifeStabSounds: must hold at least one clip");
    });
}  // namespace

}  // namespace fps
