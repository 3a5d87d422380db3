/*
 * Turns one attack by a zombie or drone into shield loss or extra alpha on the blood overlay, and
 * also plays the run-money text. The scene objects are found by tag on each hit, and the overlay
 * and vitals found are written back into the attacker's own references. The overlay draw is
 * divided by a figure from the scene director.
 */
#include "zombie/zombie_damage_rule.h"

#include "platform/animation/animator.h"
#include "platform/core/find_tagged.h"
#include "platform/core/missing_ref.h"
#include "platform/ui/ui.h"
#include "progress/end_lose_menu.h"
#include "zombie/tags.h"
#include "zombie/zombie_first_level_scene_manager.h"

namespace fps {

namespace {
// Falls back to 1 without a director or with an amount of 0 or below, so the division can neither
// fail nor turn damage negative.
float player_health_divisor(const Component& attacker) {
    auto* director = find_tagged<ZombieFirstLevelSceneManager>(tags::SceneManager, attacker,
                                                               "overlay damage is not divided");
    if (!director) return 1;
    return director->PlayerHealthAmount > 0 ? director->PlayerHealthAmount : 1;
}
}  // namespace

void play_money_text() {
    if (auto* anim = find_tagged<Animator>(tags::MoneyText)) {
        anim->play("Money Text Animation");
        anim->play("Money Text Animation1");
    }
}

bool raise_blood_overlay(const Component& reporter, EndLoseMenu& vitals, GameObject& blood_screen,
                         float amount) {
    // The image is tested before the vitals are written, so a failed call leaves the fade as it
    // was.
    auto* image = blood_screen.get_component<Image>();
    if (!image) {
        report_missing_once(reporter, "BloodScreenImage",
                            "the object tagged \"BloodScreen\" has no Image; the overlay is not raised");
        return false;
    }
    vitals.BloodScreenHitReduceAmount = 100;
    vitals.BloodScreenHitReduceAmount2 = 1;
    image->color.a += amount;
    return true;
}

ZombieDamageOutcome apply_zombie_damage_rule(const Component& attacker,
                                             Ref<EndLoseMenu>& EndLoseHealthManager,
                                             Ref<GameObject>& BloodScreen, const ZombieDamageBounds& bounds,
                                             float k) {
    // Read before the reference is rewritten below, so it still tells whether the attacker came in
    // with vitals of its own.
    const EndLoseMenu* held = EndLoseHealthManager.get();
    if (held && held->FirstAidInUse) return ZombieDamageOutcome::FirstAid;
    if (!held)
        report_missing(attacker, "EndLoseHealthManager",
                       "the first-aid test reads the player-vitals object found by tag");

    GameObject* overlay = find_with_tag(tags::BloodScreen);
    BloodScreen = overlay;
    if (!overlay) return ZombieDamageOutcome::NoOverlay;

    EndLoseMenu* vitals = find_tagged<EndLoseMenu>(tags::EndLoseManager, attacker, "the hit deals no damage");
    if (!vitals) return ZombieDamageOutcome::NoVitals;
    EndLoseHealthManager = vitals;
    if (!held && vitals->FirstAidInUse) return ZombieDamageOutcome::FirstAid;

    // The shield soaks up the whole hit: at 5 left, a draw of 20 leaves -15 and nothing carries
    // over to the overlay.
    if (vitals->Player_Shield > 0) {
        vitals->Player_Shield -= Random::range(bounds.min_shield, bounds.max_shield);
        vitals->ShieldDamage();
        return ZombieDamageOutcome::Shield;
    }
    const float h = player_health_divisor(attacker);
    // With k 1.5, bounds 0.1 to 0.3 and a divisor of 2, the draw lies between 0.075 and 0.225.
    const float amount = Random::range(k * bounds.min_overlay / h, k * bounds.max_overlay / h);
    raise_blood_overlay(attacker, *vitals, *overlay, amount);
    return ZombieDamageOutcome::Overlay;
}

}  // namespace fps
