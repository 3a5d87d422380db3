/*
 * Gives a shell two separate effects: a forward ray cast in update() that messages an enemy tank
 * and releases the sound, and a collision that spawns the explosion and destroys the shell.
 * fixed_update() records the recent positions and velocity from which on_collision_enter() traces
 * the path back to the surface. exploded_ ends both effects, while hook_acted_ ends only the ray,
 * so a shell that has sent its message still flies on and can explode.
 */
#include "platform/packages/tank_shell.h"

#include "platform/audio/audio.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/missing_ref.h"
#include "platform/core/tags.h"
#include "platform/physics/physics.h"

#include <cmath>

namespace fps {

void TankShell::reflect(TypeBuilder<TankShell>& t) {
    FPS_FIELD(t, AudioSrcObject);
    FPS_FIELD(t, explosion);
    FPS_FIELD(t, explosion_lifetime);
    FPS_FIELD(t, lifetime);
}
FPS_REGISTER_COMPONENT(TankShell)

void TankShell::awake() {
    // A negative, infinite or NaN lifetime schedules no removal, so such a shell stays until it
    // hits something.
    if (std::isfinite(lifetime) && lifetime >= 0) destroy(&game_object(), lifetime);
}

void TankShell::fixed_update() {
    // Fixed updates run before the physics step: the shell is still where the step starts.
    before_last_step_ = steps_ > 0 ? before_step_ : game_object().position();
    before_step_ = game_object().position();
    if (auto* body = get_component<Rigidbody>()) heading_ = body->velocity();
    ++steps_;
}

void TankShell::update() {
    if (hook_acted_ || exploded_) return;
    GameObject& self = game_object();
    const std::optional<RaycastHit> hit = Physics::raycast(self.position(), self.forward(), kHookRange);
    if (!hit || !hit->game_object->compare_tag(tags::EnemyTank)) return;
    // Set before the message goes out, so the one attempt is spent even when nothing takes it; the
    // sound is released either way.
    hook_acted_ = true;
    if (deliver_message(*hit->game_object, "TankDestroyed") == 0)
        report_missing_once(
            *this, "TankDestroyed",
            "'" + hit->game_object->path() +
                "' is tagged \"EnemyTank\" but nothing on it takes \"TankDestroyed\"; no tank is "
                "destroyed");
    release_sound();
}

void TankShell::release_sound() {
    GameObject* sound = AudioSrcObject.get();
    if (!sound) return;
    // From here the sound has its own life: it is unparented so that destroying the shell does not
    // take it along, and its own timer removes it.
    AudioSrcObject = nullptr;
    sound->set_parent(nullptr, true);
    if (auto* source = sound->get_component<AudioSource>()) source->set_enabled(true);
    sound->set_active(true);
    destroy(sound, kSoundSeconds);
}

void TankShell::on_collision_enter(const Collision& collision) {
    if (exploded_) return;
    exploded_ = true;
    GameObject& self = game_object();
    Vec3 at = self.position();
    Vec3 normal = -self.forward();
    if (!collision.contacts.empty()) {
        // Seen from the shell, the normal points from what it struck towards the shell: out of
        // the surface.
        at = collision.contacts.front().point;
        normal = collision.contacts.front().normal;
    }
    // The way the shell came over the last two steps meets the surface where it struck (what
    // it struck may have turned it since).
    const float reach = glm::length(heading_) * Time::fixed_delta_time() * 2 + 0.5f;
    // Every hit is searched because another collider may lie nearer on the path than the one
    // struck. At 100 m/s with a 0.02 s step the ray is 4.5 m long. Without a match, or with almost
    // no speed, the contact's point and normal stand.
    if (steps_ > 0 && glm::length(heading_) > 1e-3f && collision.collider)
        for (const RaycastHit& h : Physics::raycast_all(before_last_step_, normalized(heading_), reach))
            if (h.collider == collision.collider) {
                at = h.point;
                normal = h.normal;
                break;
            }
    if (GameObject* effect = explosion.get()) {
        // The up hint must not be parallel to the facing direction: on flat ground the normal is
        // (0, 1, 0), so forward replaces up.
        const Vec3 up = std::fabs(normal.y) > 0.99f ? vec3_forward() : vec3_up();
        if (GameObject* copy = instantiate(effect, at, look_rotation(normalized(normal), up)))
            destroy(copy, explosion_lifetime);
    }
    for (Collider* c : self.get_components_in_children<Collider>()) c->set_enabled(false);
    destroy(&self);
}

}  // namespace fps
