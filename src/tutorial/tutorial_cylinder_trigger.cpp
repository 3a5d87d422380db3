/*
 * Handles the player's arrival at the walk marker in one pass: a single trigger event writes
 * straight into the director's public fields and panels instead of calling a method on it. The
 * director picks the change up in its own update, where CanSendRay starts the pick-up ray. A
 * missing panel is reported and the remaining ones are still handled.
 */
#include "tutorial/tutorial_cylinder_trigger.h"

#include "platform/core/missing_ref.h"
#include "platform/physics/physics.h"
#include "platform/render/render_state.h"
#include "progress/tags.h"
#include "tutorial/tutorial_manager.h"

namespace fps {

namespace {

void switch_off(const Component& owner, const Ref<GameObject>& ref, const char* field) {
    if (GameObject* o = get_or_report(owner, ref, field, "it is not switched off")) o->set_active(false);
}

}  // namespace

void TutorialCylinderTrigger::on_trigger_enter(Collider& other) {
    if (!other.game_object().compare_tag(tags::Player) || !DoForOnce) return;

    switch_off(*this, Joystick, "Joystick");
    if (auto* mesh = get_component<MeshRenderer>()) destroy(mesh);

    static constexpr const char* kSkipped = "the walk lesson does not end";
    if (GameObject* holder = get_or_report(*this, TutorialManagerObj, "TutorialManagerObj", kSkipped)) {
        if (auto* d = holder->get_component<TutorialManager>()) {
            d->CanSendRay = true;
            if (GameObject* page = get_or_report(*this, d->TextsPage, "TutorialManager.TextsPage", kSkipped))
                page->set_active(true);
            if (GameObject* text = get_or_report(*this, d->Text10, "TutorialManager.Text10", kSkipped))
                text->set_active(true);
            // The opening texts are hidden directly rather than through TextsPageCloseButton,
            // which would start the timed successor of a panel that is still shown and bring up
            // the next opening text after Text10.
            switch_off(*this, d->Text6, "TutorialManager.Text6");
            switch_off(*this, d->Text5, "TutorialManager.Text5");
            switch_off(*this, d->Text4, "TutorialManager.Text4");
            switch_off(*this, d->Text3, "TutorialManager.Text3");
            switch_off(*this, d->Text2, "TutorialManager.Text2");
            switch_off(*this, d->Text1, "TutorialManager.Text1");
        } else {
            report_missing_component(*this, "TutorialManagerObj", *holder, "TutorialManager", kSkipped);
        }
    }

    if (auto* marker = get_component<RadarMarker>()) marker->active = false;
    // The latch falls even when the director was missing, so a visit that could only report is not
    // repeated.
    DoForOnce = false;
}

void TutorialCylinderTrigger::reflect(TypeBuilder<TutorialCylinderTrigger>& t) {
    FPS_FIELD(t, Player);
    FPS_FIELD(t, Joystick);
    FPS_FIELD(t, TutorialManagerObj);
    FPS_FIELD(t, DoForOnce);
}
FPS_REGISTER_COMPONENT(TutorialCylinderTrigger)

}  // namespace fps
