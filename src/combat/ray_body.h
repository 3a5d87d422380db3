#pragma once
// Bodies with a ray: the levels' bullets, shells, rockets and missiles. Each is a copy of a
// rigid-body template pushed once when it is made; its hit is not decided by its body but by a
// ray of a fixed length along its forward direction from its position, cast every frame or every
// fixed step. The tag of the first collider the ray meets picks the reaction from the body's own
// table; a tag the table does not list changes nothing and the body flies on, testing again next
// time. So a target is hit as soon as it lies within the ray's length ahead. Reactions place
// effect copies at the hit point, turned onto the surface normal and removed after their time.
//
// A body class derives from StepRayBody<Itself> or FrameRayBody<Itself> and states
//     static constexpr float kRayLength;  // metres
//     static constexpr float kLifetime;   // scaled seconds from its making to its removal; 0: none
//     static std::span<const RayReaction<Itself>> reactions();  // in its .cpp; first match wins
// A body with an awake of its own calls RayBody<Itself>::awake() from it, which starts the
// lifetime.

#include "platform/core/core.h"
#include "platform/physics/physics.h"

#include <optional>
#include <span>
#include <string_view>

namespace fps {

// One row of a body's table: the tag of the collider's object and what the body does. A row
// whose tag is null meets every tag; it goes last.
template <typename Body>
struct RayReaction {
    const char* tag;
    void (Body::*react)(const RaycastHit& hit);
};

// How an effect copy is turned at the hit point.
enum class EffectTurn {
    UpOntoNormal,     // the body's up direction turned onto the surface normal
    RightOntoNormal,  // the body's right direction turned onto the surface normal
    Upright,          // no rotation at all
};

namespace ray_body {

// The first collider on the ray from the body's position along its forward direction.
std::optional<RaycastHit> first_hit(const GameObject& body, float length);

// A copy of `effect` at the hit point, turned as asked, removed `lifetime` seconds of scaled time
// later. A template left unset (`field` names it) is reported once per body and nothing is made.
GameObject* place_effect(const Component& body, const Ref<GameObject>& effect, std::string_view field,
                         const RaycastHit& hit, EffectTurn turn, float lifetime);

}  // namespace ray_body

template <typename Body>
class RayBody : public Component {
public:
    void awake() override {
        if constexpr (Body::kLifetime > 0) destroy(&game_object(), Body::kLifetime);
    }

protected:
    // One look ahead: the ray, then the reaction of the first hit's tag, if the table has one.
    // A body already on its way out looks no more.
    void look_ahead() {
        GameObject& self = game_object();
        if (self.is_destroying()) return;
        std::optional<RaycastHit> hit = ray_body::first_hit(self, Body::kRayLength);
        if (!hit || !hit->game_object) return;
        for (const RayReaction<Body>& row : Body::reactions()) {
            if (row.tag && !hit->game_object->compare_tag(row.tag)) continue;
            (static_cast<Body&>(*this).*row.react)(*hit);
            return;
        }
    }

    // Removes the body at the end of this frame; it casts no further ray.
    void end_flight() { destroy(&game_object()); }

    GameObject* place_effect(const Ref<GameObject>& effect, std::string_view field, const RaycastHit& hit,
                             EffectTurn turn, float lifetime) const {
        return ray_body::place_effect(*this, effect, field, hit, turn, lifetime);
    }
};

// Casts its ray in every fixed step, with the physics.
template <typename Body>
class StepRayBody : public RayBody<Body> {
public:
    void fixed_update() override { this->look_ahead(); }
};

// Casts its ray in every frame (so also while the time scale is 0).
template <typename Body>
class FrameRayBody : public RayBody<Body> {
public:
    void update() override { this->look_ahead(); }
};

// Casts its ray in every frame while the game runs: at time scale 0 it neither flies nor hits, so
// enemy fire in flight under a pause or an end page hurts nobody.
template <typename Body>
class RunningFrameRayBody : public RayBody<Body> {
public:
    void update() override {
        if (Time::time_scale() > 0) this->look_ahead();
    }
};

}  // namespace fps
