/*
 * Blows the tutorial car apart once and tells the director. CarExplode sets its latch, starts the
 * sound and effects, then walks the kParts table to release and push each part, and last raises
 * CarExplodeTrue, which TutorialManager polls to start the closing lesson.
 */
#include "tutorial/tutorial_car_explode.h"

#include "platform/audio/audio.h"
#include "platform/core/missing_ref.h"
#include "platform/physics/physics.h"
#include "tutorial/tutorial_manager.h"

#include <array>

namespace fps {

namespace {

using TC = TutorialCarExplode;

// Holds a pointer to member instead of an object, so one constant table serves every car;
// CarExplode resolves it against its own instance.
struct Part {
    Ref<GameObject> TC::*field;
    const char* name;
    float force, radius, upwards;
};

// The numbers are force, radius and upwards push. CarChild7 gets a weaker push over a smaller
// radius, 5, 5, 5 against 10, 50, 10 for the others.
const std::array<Part, 8> kParts{{
    {&TC::CarChild1, "CarChild1", 10, 50, 10},
    {&TC::CarChild2, "CarChild2", 10, 50, 10},
    {&TC::CarChild3, "CarChild3", 10, 50, 10},
    {&TC::CarChild4, "CarChild4", 10, 50, 10},
    {&TC::CarChild5, "CarChild5", 10, 50, 10},
    {&TC::CarChild6, "CarChild6", 10, 50, 10},
    {&TC::CarChild7, "CarChild7", 5, 5, 5},
    {&TC::CarChild8, "CarChild8", 10, 50, 10},
}};

}  // namespace

void TutorialCarExplode::CarExplode() {
    // Its own collider off keeps rounds away; a call on a car already blown apart (a second
    // round in the same physics step) changes nothing.
    if (exploded_) return;
    // Set before any work, so a car with missing references also counts as exploded and a later
    // call does not try again.
    exploded_ = true;

    if (auto* box = get_component<Collider>()) box->set_enabled(false);
    if (auto* sound = get_component<AudioSource>())
        sound->play();
    else
        report_missing_component(*this, "AudioSource", "the car explodes silently");
    if (GameObject* fx = get_or_report(*this, ExplosionParticle1, "ExplosionParticle1", "it is not shown"))
        fx->set_active(true);
    if (GameObject* fx = get_or_report(*this, ExplosionFire, "ExplosionFire", "it is not shown"))
        fx->set_active(true);

    for (const Part& p : kParts) {
        GameObject* part = get_or_report(*this, this->*p.field, p.name, "that part stays in place");
        if (!part) continue;
        // The collider goes on before the body is checked: a part without a Rigidbody stays in
        // place but can be hit.
        if (auto* c = part->get_component<Collider>()) c->set_enabled(true);
        auto* body = part->get_component<Rigidbody>();
        if (!body) {
            report_missing_component(*this, p.name, *part, "Rigidbody", "that part stays in place");
            continue;
        }
        body->set_use_gravity(true);
        // The centre is the part's own position, not a point shared by the car, so a part's push
        // does not depend on where it sits in the wreck.
        body->add_explosion_force(p.force, part->position(), p.radius, p.upwards, ForceMode::Impulse);
    }

    static constexpr const char* kSkipped = "the director is not told";
    if (GameObject* holder = get_or_report(*this, TutorialManagerObj, "TutorialManagerObj", kSkipped)) {
        // A flag, not a count: the director reacts to it once through its own latch.
        if (auto* director = holder->get_component<TutorialManager>())
            director->CarExplodeTrue = true;
        else
            report_missing_component(*this, "TutorialManagerObj", *holder, "TutorialManager", kSkipped);
    }
}

// CarForce is registered, but the pushes come from kParts, so a change to it alters nothing in the
// explosion.
void TutorialCarExplode::reflect(TypeBuilder<TutorialCarExplode>& t) {
    FPS_FIELD(t, ExplosionParticle1);
    FPS_FIELD(t, ExplosionFire);
    FPS_FIELD(t, CarChild1);
    FPS_FIELD(t, CarChild2);
    FPS_FIELD(t, CarChild3);
    FPS_FIELD(t, CarChild4);
    FPS_FIELD(t, CarChild5);
    FPS_FIELD(t, CarChild6);
    FPS_FIELD(t, CarChild7);
    FPS_FIELD(t, CarChild8);
    FPS_FIELD(t, CarForce);
    FPS_FIELD(t, TutorialManagerObj);
    FPS_METHOD(t, CarExplode);
}
FPS_REGISTER_COMPONENT(TutorialCarExplode)

}  // namespace fps
