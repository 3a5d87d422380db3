/*
 * Passes a component's requests for routines and delayed calls on to its scene, which does the
 * scheduling; each call hands over the component itself as owner. The scene is reached through
 * object_ without a null test, so the component must be attached to an object first; describe
 * alone copes without one.
 */
#include "platform/core/component.h"

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"

namespace fps {

Scene& Component::scene() const {
    return object_->scene();
}

void Component::set_enabled(bool enabled) {
    // Setting the same value again does not notify the scene. On a real change the flag is stored
    // first, so the scene's handler already sees the new state.
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    object_->scene().on_enabled_changed(*this);
}

std::string Component::describe() const {
    return type_name() + " on '" + (object_ ? object_->path() : std::string("?")) + "'";
}

RoutineHandle Component::start_routine(Routine routine) {
    return object_->scene().start_routine(*this, std::move(routine), {});
}

RoutineHandle Component::start_routine(std::string_view name, MethodArg arg) {
    const MethodInfo* m = type_->find_method(name);
    if (!m || !m->is_routine) {
        log_error("{}: no routine named \"{}\"", describe(), name);
        return {};
    }
    // The name goes along with the routine so it can be stopped by name; the overload taking a
    // Routine passes an empty one.
    return object_->scene().start_routine(*this, m->routine(*this, arg), std::string(name));
}

void Component::stop_routine(RoutineHandle handle) {
    object_->scene().stop_routine(*this, handle);
}
void Component::stop_routine(std::string_view name) {
    object_->scene().stop_routines_named(*this, name);
}
void Component::stop_all_routines() {
    object_->scene().stop_all_routines(*this);
}

void Component::invoke(std::string_view method, float delay) {
    // The last argument is the repeat interval; a single call passes -1 instead.
    object_->scene().invoke(*this, method, delay, -1.0f);
}
void Component::invoke_repeating(std::string_view method, float first_delay, float rate) {
    object_->scene().invoke(*this, method, first_delay, rate);
}
bool Component::is_invoking(std::string_view method) const {
    return object_->scene().is_invoking(*this, method);
}
bool Component::is_invoking() const {
    // The empty name stands for any method, as it does in cancel_invoke() below.
    return object_->scene().is_invoking(*this, {});
}
void Component::cancel_invoke(std::string_view method) {
    object_->scene().cancel_invoke(*this, method);
}
void Component::cancel_invoke() {
    object_->scene().cancel_invoke(*this, {});
}

}  // namespace fps
