#pragma once
// The rocket the gunship fires and the missile the drone fires: one body with a 5-m ray that
// counts only scenery ("Untagged"). On its first counting hit it shows its impact and plays its
// own sound; on every counting hit it stops (kinematic), hides its model and, while
// `CanDoExplosionForce` is above 0, blasts once 0.01 s later (one blast per counting step, so the
// template's count is the number of blasts); it is removed 3 s after the first counting hit.
// Soldiers and barrels met head-on do nothing: damage comes only from the blast sphere.
//
// The two differ only by data (`RocketKind`): how long the impact shows, the blast radius, the
// impulse's radius (5 blast radii), whether a soldier in the blast flashes the hit marker, and
// whether a barrel in it is weighted and dented.
//
// A rocket that never meets scenery (fired into the open) is removed after `kLifetime`, far
// beyond any flight of the levels; before that it behaves as above.

#include "combat/ray_body.h"
#include "platform/audio/audio.h"
#include "platform/core/core.h"
#include "platform/core/missing_ref.h"
#include "platform/core/tags.h"
#include "platform/physics/physics.h"

#include <span>

namespace fps {

struct RocketKind {
    float impact_life;         // seconds the impact copy stays
    float fixed_blast_radius;  // metres; 0: the body's own `HitRadius`
    bool marks_soldier_hits;   // a soldier in the blast plays the HUD hit marker
    bool dents_barrels;        // a barrel in the blast gets mass 12 and loses 2 health
};

inline constexpr float kRocketRayLength = 5;
inline constexpr float kRocketLifetime = 120;
inline constexpr float kRocketRemoveDelay = 3;
inline constexpr float kRocketBlastDelay = 0.01f;
inline constexpr float kRocketSoldierDamage = 3;
inline constexpr float kRocketImpulseRadiusFactor = 5;
inline constexpr float kRocketBarrelMass = 12;
inline constexpr float kRocketBarrelDamage = 2;

// The blast's sphere: soldiers lose 3 health each (and flash the marker when the kind says so),
// barrels are weighted and dented when the kind says so, every body is pushed away from `at`.
void rocket_blast(Vec3 at, float radius, float power, float upforce, const RocketKind& kind,
                  Ref<GameObject>* hit_marker);

// The shared body. `Self` derives from it and states `static constexpr RocketKind kKind` and its
// blast radius (`blast_radius()`); its reactions table is `RocketBody<Self>::kReactions`.
template <typename Self>
class RocketBody : public StepRayBody<Self> {
public:
    static constexpr float kRayLength = kRocketRayLength;
    static constexpr float kLifetime = kRocketLifetime;

    Ref<GameObject> MissleImpact;
    Ref<GameObject> MissleMesh;
    float ExplosionPower = 0;
    float Upforce = 0;
    bool CanInstantiateMissleImpact = true;
    int CanDoExplosionForce = 1;

    void awake() override {
        RayBody<Self>::awake();
        CanInstantiateMissleImpact = true;
    }

    static std::span<const RayReaction<Self>> reactions() {
        static constexpr RayReaction<Self> kTable[] = {{tags::Untagged, &Self::hit_scenery}};
        return kTable;
    }

    // The blast of one counting hit, 0.01 s after it.
    Routine Wait() {
        co_await wait_seconds(kRocketBlastDelay);
        Self& self = static_cast<Self&>(*this);
        rocket_blast(this->game_object().position(), self.blast_radius(), ExplosionPower, Upforce,
                     Self::kKind, self.hit_marker_store());
    }

protected:
    void hit_scenery(const RaycastHit& hit) {
        if (CanInstantiateMissleImpact) {
            this->place_effect(MissleImpact, "MissleImpact", hit, EffectTurn::Upright,
                               Self::kKind.impact_life);
            if (auto* sound = this->template get_component<AudioSource>())
                sound->play();
            else
                report_missing_component(*this, "AudioSource", "the impact is silent");
            CanInstantiateMissleImpact = false;
            destroy(&this->game_object(), kRocketRemoveDelay);
        }
        if (auto* body = this->template get_component<Rigidbody>()) body->set_is_kinematic(true);
        if (GameObject* mesh = MissleMesh.get()) mesh->set_active(false);
        if (CanDoExplosionForce > 0) {
            this->start_routine("Wait");
            CanDoExplosionForce -= 1;
        }
    }

    template <typename C>
    static void reflect_shared(TypeBuilder<C>& t) {
        FPS_FIELD(t, MissleImpact);
        FPS_FIELD(t, MissleMesh);
        FPS_FIELD(t, ExplosionPower);
        FPS_FIELD(t, Upforce);
        FPS_FIELD(t, CanInstantiateMissleImpact);
        FPS_FIELD(t, CanDoExplosionForce);
    }
};

}  // namespace fps
