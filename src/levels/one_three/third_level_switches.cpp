/*
 * Helpers for the cinematics and pick-ups. Unlike apply_switches, they pass over an unset object
 * or an absent component without a report.
 */
#include "levels/one_three/third_level_switches.h"

#include "platform/audio/audio.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "platform/render/render_state.h"

namespace fps {

void set_player_view(const Ref<GameObject>& player, bool on) {
    GameObject* p = player.get();
    if (!p) return;
    for (Camera* c : p->get_components_in_children<Camera>(true)) c->set_enabled(on);
    for (AudioListener* l : p->get_components_in_children<AudioListener>(true)) l->set_enabled(on);
}

void drop_with_gravity(const Ref<GameObject>& object) {
    GameObject* o = object.get();
    if (!o) return;
    // Detached first, so the falling object no longer moves with its former parent. This happens
    // even if it has no rigid body.
    o->set_parent(nullptr, true);
    if (auto* body = o->get_component<Rigidbody>()) body->set_use_gravity(true);
}

void hide_indicator(const char* instance_name) {
    if (GameObject* indicator = find_object(instance_name)) indicator->set_active(false);
}

void hide_radar_marker(const Ref<GameObject>& object) {
    if (GameObject* o = object.get())
        if (auto* marker = o->get_component<RadarMarker>()) marker->active = false;
}

}  // namespace fps
