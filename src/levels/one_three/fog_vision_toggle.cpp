/*
 * Flips one flag per call and brings the view's profile, the soldiers' outlines and the sound in
 * line with it. A missing volume is reported but doesn't stop the outlines from changing.
 */
#include "levels/one_three/fog_vision_toggle.h"

#include "combat/tags.h"
#include "combat/third_level_enemy.h"
#include "platform/audio/audio.h"
#include "platform/core/missing_ref.h"
#include "platform/render/render_state.h"

namespace fps {

void FogVisionToggle::FogVisionChange() {
    // The flag flips first, so everything below reads the new state.
    FogVision = !FogVision;
    if (GameObject* holder =
            get_or_report(*this, PostProObj, "PostProObj", "the view's profile is not swapped")) {
        if (auto* volume = holder->get_component<PostProcessVolume>())
            volume->profile = FogVision ? FogPostPro : MainPostPro;
        else
            report_missing_component(*this, "PostProObj", *holder, "PostProcessVolume",
                                     "the view's profile is not swapped");
    }
    for (GameObject* o : find_all_with_tag(tags::ThirdLevelEnemy)) {
        auto* outline = o->get_component<Outline>();
        if (!outline) continue;
        // Switching off skips the health test, so a soldier who died while outlined loses the
        // outline too.
        if (!FogVision) {
            outline->set_enabled(false);
            continue;
        }
        auto* soldier = o->get_component<ThirdLevelEnemy>();
        if (soldier && soldier->EnemyHealth > 0) outline->set_enabled(true);
    }
    // This return has to stay below the loop, or switching off would leave the outlines on.
    if (!FogVision) return;
    if (auto* sound = get_component<AudioSource>())
        sound->play();
    else
        report_missing_component(*this, "AudioSource", "fog vision comes on silently");
}

void FogVisionToggle::reflect(TypeBuilder<FogVisionToggle>& t) {
    FPS_FIELD(t, PostProObj);
    FPS_FIELD(t, MainPostPro);
    FPS_FIELD(t, FogPostPro);
    FPS_FIELD(t, FogVision);
    FPS_METHOD(t, FogVisionChange);
}
FPS_REGISTER_COMPONENT(FogVisionToggle)

}  // namespace fps
