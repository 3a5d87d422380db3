#pragma once
// How zombies and enemy drones hurt the player, shield first:
//   1. nothing while the player-vitals object the attacker holds has first aid in use;
//   2. the blood overlay (tag "BloodScreen") is looked up; without one nothing more happens;
//   3. the player-vitals object is looked up again (tag "EndLoseManager") and kept;
//   4. a shield above 0 takes a uniform draw between the shield bounds (it may go below 0; the
//      vitals object clamps it) and the shield bar is refreshed, the overlay untouched;
//   5. otherwise the overlay's fade restarts and its alpha rises by a uniform draw between
//      k x the overlay bounds, divided by the director's PlayerHealthAmount.
// Blasts raise the overlay by their own rule, through raise_blood_overlay.
//
// An attacker whose vitals reference is unset (a template that was not wired) is reported once;
// its first-aid test then reads the vitals object found by tag, so it never hurts a player in
// first aid and never reads a missing object.

#include "platform/core/core.h"

namespace fps {

class EndLoseMenu;

struct ZombieDamageBounds {
    float min_shield = 0;
    float max_shield = 0;
    float min_overlay = 0;
    float max_overlay = 0;
};

enum class ZombieDamageOutcome {
    FirstAid,   // first aid in use: nothing happened
    NoOverlay,  // no "BloodScreen" object: nothing happened
    NoVitals,   // no player-vitals object anywhere: nothing happened
    Shield,     // the shield took it
    Overlay,    // the overlay took it
};

ZombieDamageOutcome apply_zombie_damage_rule(const Component& attacker,
                                             Ref<EndLoseMenu>& EndLoseHealthManager,
                                             Ref<GameObject>& BloodScreen, const ZombieDamageBounds& bounds,
                                             float k);

// Restarts the overlay's fade on `vitals` and adds `amount` to the alpha of the image on
// `blood_screen`. False (reported once for `reporter`) when the object has no image.
bool raise_blood_overlay(const Component& reporter, EndLoseMenu& vitals, GameObject& blood_screen,
                         float amount);

// A run-money gain: the run-money text (tag "MoneyText") plays "Money Text Animation" and then
// "Money Text Animation1".
void play_money_text();

}  // namespace fps
