/*
 * Casts a ray from a body along its forward direction and places a copy of an effect template at a
 * hit, turned as the caller asks and destroyed after the given lifetime.
 */
#include "combat/ray_body.h"

#include "platform/core/missing_ref.h"

namespace fps::ray_body {

std::optional<RaycastHit> first_hit(const GameObject& body, float length) {
    return Physics::raycast(body.position(), body.forward(), length);
}

GameObject* place_effect(const Component& body, const Ref<GameObject>& effect, std::string_view field,
                         const RaycastHit& hit, EffectTurn turn, float lifetime) {
    const GameObject* templ = get_or_report(body, effect, field, "the hit shows no effect");
    if (!templ) return nullptr;
    const GameObject& self = body.game_object();
    Quat rotation = quat_identity();
    switch (turn) {
        case EffectTurn::UpOntoNormal:
            // The aligning turn is applied on top of the body's own rotation, so the copy's up
            // axis lands on the surface normal.
            rotation = from_to_rotation(self.up(), hit.normal) * self.rotation();
            break;
        case EffectTurn::RightOntoNormal:
            rotation = from_to_rotation(self.right(), hit.normal) * self.rotation();
            break;
        case EffectTurn::Upright:
            break;
    }
    GameObject* copy = instantiate(templ, hit.point, rotation);
    if (copy) destroy(copy, lifetime);
    return copy;
}

}  // namespace fps::ray_body
