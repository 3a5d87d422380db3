/*
 * Turns an intact bottle into five falling shards and reports the break to the tutorial.
 * BottleBreak does all of it in one call: it switches the bottle's collider off, wakes the shards,
 * plays a random glass clip, clears the radar marker and adds to the count kept by
 * TutorialManager. Each part stands alone, so a missing reference is reported and the remaining
 * parts still run.
 */
#include "tutorial/tutorial_bottle.h"

#include "platform/audio/audio.h"
#include "platform/core/missing_ref.h"
#include "platform/physics/physics.h"
#include "platform/render/render_state.h"
#include "tutorial/tutorial_manager.h"

#include <array>

namespace fps {

void TutorialBottle::BottleBreak() {
    if (auto* body = get_component<Collider>())
        body->set_enabled(false);
    else
        report_missing_component(*this, "Collider", "the intact bottle stays hittable");

    const std::array<std::pair<const Ref<GameObject>*, const char*>, 5> shards{{
        {&Child1, "Child1"},
        {&Child2, "Child2"},
        {&Child3, "Child3"},
        {&Child4, "Child4"},
        {&Child5, "Child5"},
    }};
    // A shard with no object behind its reference is reported by field name and skipped, so the
    // others still fall.
    for (const auto& [ref, field] : shards) {
        GameObject* shard = get_or_report(*this, *ref, field, "that shard does not fall");
        if (!shard) continue;
        if (auto* c = shard->get_component<Collider>()) c->set_enabled(true);
        if (auto* body = shard->get_component<Rigidbody>()) body->set_use_gravity(true);
    }

    if (GlassBreakSounds.empty()) {
        report_missing_once(*this, "GlassBreakSounds",
                            "GlassBreakSounds holds no clip; the bottle breaks silently");
    } else {
        // Every clip of the list can be picked, the last one included.
        RandomGlassBreakSound = Random::range(0, static_cast<int>(GlassBreakSounds.size()));
        // The index is drawn before the source is looked up, so RandomGlassBreakSound changes even
        // when nothing can play. With 3 clips it is 0, 1 or 2.
        if (AudioSource* source = get_or_report(*this, AudioSrc, "AudioSrc", "the bottle breaks silently"))
            source->play_one_shot(GlassBreakSounds[static_cast<std::size_t>(RandomGlassBreakSound)]);
    }

    if (auto* marker = get_component<RadarMarker>()) marker->active = false;

    static constexpr const char* kSkipped = "the broken bottle is not counted";
    // TutorialManager starts steps at exactly 4 and exactly 8 broken bottles, so a break must add
    // one and no more.
    if (GameObject* holder = get_or_report(*this, TutorialManagerObj, "TutorialManagerObj", kSkipped)) {
        if (auto* director = holder->get_component<TutorialManager>())
            director->BrokeBottlesNumber += 1;
        else
            report_missing_component(*this, "TutorialManagerObj", *holder, "TutorialManager", kSkipped);
    }
}

void TutorialBottle::reflect(TypeBuilder<TutorialBottle>& t) {
    FPS_FIELD(t, Child1);
    FPS_FIELD(t, Child2);
    FPS_FIELD(t, Child3);
    FPS_FIELD(t, Child4);
    FPS_FIELD(t, Child5);
    FPS_FIELD(t, AudioSrc);
    FPS_FIELD(t, GlassBreakSounds);
    FPS_FIELD(t, RandomGlassBreakSound);
    FPS_FIELD(t, TutorialManagerObj);
    FPS_METHOD(t, BottleBreak);
}
FPS_REGISTER_COMPONENT(TutorialBottle)

}  // namespace fps
