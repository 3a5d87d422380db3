/*
 * Turns player input into grenade throws and keeps the HUD count, walking and crouching up to
 * date. `update` raises "Shoot" on a valid press, but the grenade itself leaves later, when
 * `ThrowGrenade` runs and lowers `RemainGrenadesNumber`. That count links the two: it gates the
 * press, gates the throw and is the number shown.
 */
#include "zombie/player_grenade_controller.h"

#include "combat/tags.h"
#include "combat/weapon_hands.h"
#include "platform/animation/animator.h"
#include "platform/audio/audio.h"
#include "platform/core/missing_ref.h"
#include "platform/physics/physics.h"
#include "platform/ui/input.h"
#include "platform/ui/ui.h"

#include <string>

namespace fps {

void PlayerGrenadeController::on_enable() {
    hands::snap_field_of_view(*this, kFieldOfView);
    if (GameObject* images = get_or_report(*this, RawImages, "RawImages", "no HUD images are shown"))
        images->set_active(true);
}

void PlayerGrenadeController::update() {
    // Built again each frame from the current reference and then shared by the walking and
    // crouching helpers below.
    const hands::PlayerParts player = hands::player_parts(FirstPersonControllerPlayer.get());
    // Written every frame, so a change to the count from any source shows without a separate
    // refresh.
    if (Text* counter = BulletsText.get()) counter->text = std::to_string(RemainGrenadesNumber);

    Animator* anim = get_or_report(*this, Anim, "Anim", "the hands do not animate");
    const bool throw_now =
        Input::get_mouse_button_down(0) && RemainGrenadesNumber > 0 && Time::time_scale() > 0;
    if (anim) anim->set_bool("Shoot", throw_now);

    hands::walk_and_sprint(anim, player.controller, hands::find_run_state(), hands::kRationedRunSpeed);
    hands::crouch_toggle(Crouch, player, CrouchSprite.get(), StandSprite.get());
}

void PlayerGrenadeController::ThrowGrenade() {
    // The press already tested the count, but the grenade is spent here. With one grenade and two
    // throw events, the first leaves 0 and the second returns at this line.
    if (RemainGrenadesNumber <= 0) return;
    GameObject* point = get_or_report(*this, GrenadeThrowPoint, "GrenadeThrowPoint", "no grenade is thrown");
    const GameObject* templ = get_or_report(*this, Grenade, "Grenade", "no grenade is thrown");
    // Both references are fetched before this test, so each missing one gets its own report and no
    // grenade is spent.
    if (!point || !templ) return;
    GameObject* copy = instantiate(templ, point->position(), point->rotation());
    if (!copy) return;
    // The push follows the hands' forward direction, not the throw point's rotation: a power of
    // 500 facing (0, 0, 1) gives a force of (0, 0, 500).
    if (auto* body = copy->get_component<Rigidbody>())
        body->add_force(game_object().forward() * static_cast<float>(GrenadeThrowPower));
    else
        report_missing_once(*this, "Grenade body", "the Grenade template has no Rigidbody; it is not pushed");
    // Reached once a copy exists, so a failed instantiate costs nothing, while a copy without a
    // Rigidbody still uses up a grenade.
    RemainGrenadesNumber -= 1;
}

void PlayerGrenadeController::ThrowSoundPlay() {
    if (AudioSource* source = get_or_report(*this, AudioSrc, "AudioSrc", "the throw is silent"))
        source->play();
}

void PlayerGrenadeController::reflect(TypeBuilder<PlayerGrenadeController>& t) {
    t.may_look_up_tag(tags::SceneManager).may_look_up_tag(tags::EnergyBar);
    FPS_FIELD(t, Anim);
    FPS_FIELD(t, FirstPersonControllerPlayer);
    FPS_FIELD(t, CrouchSprite);
    FPS_FIELD(t, StandSprite);
    FPS_FIELD(t, GrenadeThrowPoint);
    FPS_FIELD(t, Grenade);
    FPS_FIELD(t, GrenadeThrowPower);
    FPS_FIELD(t, BulletsText);
    FPS_FIELD(t, RawImages);
    FPS_FIELD(t, AudioSrc);
    FPS_FIELD(t, RemainGrenadesNumber);
    FPS_FIELD(t, Crouch);
    FPS_METHOD(t, ThrowGrenade);
    FPS_METHOD(t, ThrowSoundPlay);
}
FPS_REGISTER_COMPONENT(PlayerGrenadeController)

}  // namespace fps
