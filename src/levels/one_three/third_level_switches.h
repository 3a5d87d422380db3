#pragma once
// Level three's cinematics are chains of timed steps that switch scene objects on and off. Each
// step is a table of the component's object fields with the state each one takes, run in the
// table's order; an object the scene left unset is skipped with a report naming the field.

#include "platform/core/core.h"
#include "platform/core/missing_ref.h"

#include <span>

namespace fps {

class GameObject;

template <typename C>
struct ObjectSwitch {
    Ref<GameObject> C::*field;
    const char* name;  // the field's name, for the report of an unset one
    bool on;
};

#define FPS_SWITCH(Class, Field, On) \
    ::fps::ObjectSwitch<Class> {     \
        &Class::Field, #Field, On    \
    }

template <typename C>
void apply_switches(C& owner, std::span<const ObjectSwitch<C>> table) {
    for (const ObjectSwitch<C>& s : table)
        if (GameObject* o = get_or_report(owner, owner.*(s.field), s.name, "it is not switched"))
            o->set_active(s.on);
}

// The camera and the audio listener on the player's children (the rig's view), on or off.
void set_player_view(const Ref<GameObject>& player, bool on);

// Detaches the object from its parent, keeping its place in the world, and lets its rigid body
// fall.
void drop_with_gravity(const Ref<GameObject>& object);

// Switches off the indicator copy the registry made under this name, if there is one.
void hide_indicator(const char* instance_name);

// Makes the radar-map marker on the object inactive.
void hide_radar_marker(const Ref<GameObject>& object);

}  // namespace fps
