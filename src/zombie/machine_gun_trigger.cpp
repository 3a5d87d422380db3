/*
 * Runs the offer, purchase, manning and leaving of a mounted gun by switching scene objects on and
 * off. Entering the zone shows one of two buttons, chosen by MachinegunHasBeenBought; the buy path
 * goes through a page to MachinegunBuyAccept, which takes the money and mans the post directly.
 * MachineGunTake and ExitMachineGun then swap the on-foot set of objects with the gun's set. Every
 * switch goes through show, so one unset reference does not stop the rest of a sequence.
 */
#include "zombie/machine_gun_trigger.h"

#include "platform/core/missing_ref.h"
#include "platform/physics/physics.h"
#include "platform/render/render_state.h"
#include "progress/tags.h"
#include "zombie/zombie_first_level_scene_manager.h"

namespace fps {

// The field name is passed along only so that the report can say which reference is unset; an
// unset one is reported and skipped.
void MachineGunTrigger::show(Ref<GameObject>& ref, const char* field, bool shown) {
    if (GameObject* o = get_or_report(*this, ref, field, "it is not switched")) o->set_active(shown);
}

// The target is written as given, including null, and nothing but the map's target changes.
void MachineGunTrigger::follow_on_minimap(GameObject* target) {
    if (RadarMap* map = get_or_report(*this, Minimap, "Minimap", "the mini-map keeps what it follows"))
        map->target = target;
}

void MachineGunTrigger::on_trigger_enter(Collider& other) {
    // Other colliders passing through the zone, such as zombies, must not bring up or hide the
    // player's buttons.
    if (!other.game_object().compare_tag(tags::Player)) return;
    if (MachinegunHasBeenBought)
        show(MachineGunTakeButton, "MachineGunTakeButton", true);
    else
        show(MachinegunBuyButton, "MachinegunBuyButton", true);
}

void MachineGunTrigger::on_trigger_exit(Collider& other) {
    if (!other.game_object().compare_tag(tags::Player)) return;
    // Hides everything the zone can show without asking which stage the player reached, so walking
    // away in the middle of a purchase leaves no page or message behind.
    show(MachineGunTakeButton, "MachineGunTakeButton", false);
    show(MachinegunBuyButton, "MachinegunBuyButton", false);
    show(MachinegunBuyPage, "MachinegunBuyPage", false);
    show(MachinegunBuyNotEnoughMoneyText, "MachinegunBuyNotEnoughMoneyText", false);
}

// Opens the page without looking at the money; the price is checked only on accepting.
void MachineGunTrigger::MachinegunBuy() {
    show(MachinegunBuyButton, "MachinegunBuyButton", false);
    show(MachinegunBuyPage, "MachinegunBuyPage", true);
}

void MachineGunTrigger::MachinegunBuyAccept() {
    // The director is looked up on each attempt, and without one nothing is charged or switched.
    auto* director =
        find_run_director(*this, "no run director (tag \"SceneManager\"); the post cannot be bought");
    if (!director) return;
    // Exactly 3000 is enough: 3000 leaves 0 and 3500 leaves 500. With 2999 only the message
    // appears, the page stays open and no money is taken.
    if (director->MoneyAmount >= kPrice) {
        show(MachinegunBuyButton, "MachinegunBuyButton", false);
        show(MachinegunBuyPage, "MachinegunBuyPage", false);
        show(MachinegunBuyNotEnoughMoneyText, "MachinegunBuyNotEnoughMoneyText", false);
        // Once set, this flag makes later entries offer the take button, so the price is not
        // charged again.
        MachinegunHasBeenBought = true;
        director->MoneyAmount -= kPrice;
        MachineGunTake();
    } else {
        show(MachinegunBuyNotEnoughMoneyText, "MachinegunBuyNotEnoughMoneyText", true);
    }
}

void MachineGunTrigger::MachinegunBuyCancel() {
    // Brings back the buy button that MachinegunBuy hid, so the offer can be opened again without
    // leaving the zone.
    show(MachinegunBuyButton, "MachinegunBuyButton", true);
    show(MachinegunBuyPage, "MachinegunBuyPage", false);
    show(MachinegunBuyNotEnoughMoneyText, "MachinegunBuyNotEnoughMoneyText", false);
}

// Reached both from the take button's offer and straight from a purchase, so it relies on neither
// button being visible.
void MachineGunTrigger::MachineGunTake() {
    show(Player, "Player", false);
    show(MachineGun, "MachineGun", true);
    show(PlayerHUD, "PlayerHUD", false);
    show(MachineGunHUD, "MachineGunHUD", true);
    show(MachineGunExitButton, "MachineGunExitButton", true);
    show(ReloadButton, "ReloadButton", false);
    show(ChangeGunButton, "ChangeGunButton", false);
    show(CrouchButton, "CrouchButton", false);
    show(AimButton, "AimButton", true);
    show(JoystickButton, "JoystickButton", false);
    show(PlayerGunsSprites, "PlayerGunsSprites", false);
    show(MachineGunSprite, "MachineGunSprite", true);
    // The map needs a new target here because the player object it follows on foot has just been
    // switched off.
    follow_on_minimap(MachineGunMiniMapTransform.get());
    show(MachineGunTakeButton, "MachineGunTakeButton", false);
}

void MachineGunTrigger::ExitMachineGun() {
    show(Player, "Player", true);
    show(MachineGun, "MachineGun", false);
    show(PlayerHUD, "PlayerHUD", true);
    show(MachineGunHUD, "MachineGunHUD", false);
    show(MachineGunExitButton, "MachineGunExitButton", false);
    show(ReloadButton, "ReloadButton", true);
    show(ChangeGunButton, "ChangeGunButton", true);
    show(CrouchButton, "CrouchButton", true);
    show(JoystickButton, "JoystickButton", true);
    show(PlayerGunsSprites, "PlayerGunsSprites", true);
    show(MachineGunSprite, "MachineGunSprite", false);
    follow_on_minimap(Player.get());
    // Both ends are needed to hang the gun model back under its parent. This comes last, so when
    // either is unset the player, the controls and the map have already been restored.
    if (MachineGunObjectChild && MachineGunObjectParent)
        MachineGunObjectChild->set_parent(MachineGunObjectParent.get());
    else
        report_missing_once(*this, "MachineGunObject",
                            "MachineGunObjectParent or MachineGunObjectChild is not set; the gun model "
                            "is not put back");
}

void MachineGunTrigger::reflect(TypeBuilder<MachineGunTrigger>& t) {
    // Declares the tag of the run director that MachinegunBuyAccept searches for.
    t.looks_up_tag(tags::SceneManager);
    FPS_FIELD(t, Player);
    FPS_FIELD(t, MachineGun);
    FPS_FIELD(t, MachineGunTakeButton);
    FPS_FIELD(t, MachineGunExitButton);
    FPS_FIELD(t, PlayerHUD);
    FPS_FIELD(t, MachineGunHUD);
    FPS_FIELD(t, ReloadButton);
    FPS_FIELD(t, ChangeGunButton);
    FPS_FIELD(t, CrouchButton);
    FPS_FIELD(t, AimButton);
    FPS_FIELD(t, JoystickButton);
    FPS_FIELD(t, PlayerGunsSprites);
    FPS_FIELD(t, MachineGunSprite);
    FPS_FIELD(t, Minimap);
    FPS_FIELD(t, MachineGunMiniMapTransform);
    FPS_FIELD(t, MachineGunObjectParent);
    FPS_FIELD(t, MachineGunObjectChild);
    FPS_FIELD(t, MachinegunBuyButton);
    FPS_FIELD(t, MachinegunBuyPage);
    FPS_FIELD(t, MachinegunBuyNotEnoughMoneyText);
    FPS_FIELD(t, MachinegunHasBeenBought);
    FPS_METHOD(t, MachinegunBuy);
    FPS_METHOD(t, MachinegunBuyAccept);
    FPS_METHOD(t, MachinegunBuyCancel);
    FPS_METHOD(t, MachineGunTake);
    FPS_METHOD(t, ExitMachineGun);
}
FPS_REGISTER_COMPONENT(MachineGunTrigger)

}  // namespace fps
