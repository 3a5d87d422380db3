/*
 * Turns the round's contacts into one of two endings, chosen by the tag of what it hit: untagged
 * ground gives a delayed removal, the car an immediate one. Two latches divide the work: DoForOnce
 * covers only the ground explosion, while removed_ shuts out every contact after a hit on the car.
 * The car's own reaction lives in TutorialCarExplode, which is reached through the tag.
 */
#include "tutorial/tutorial_grenade_luncher_bullet.h"

#include "platform/audio/audio.h"
#include "platform/core/missing_ref.h"
#include "platform/physics/physics.h"
#include "tutorial/tags.h"
#include "tutorial/tutorial_car_explode.h"

#include <fmt/format.h>

namespace fps {

void TutorialGrenadeLuncherBullet::on_collision_enter(const Collision& collision) {
    // Removed at once by the car: the rest of this frame's contacts are of a round that is gone.
    if (removed_) return;
    const GameObject* other = collision.game_object;
    if (!other) return;
    GameObject& round = game_object();

    if (other->compare_tag(tags::Untagged) && DoForOnce) {
        if (const GameObject* effect = get_or_report(*this, DefaultExplosion, "DefaultExplosion",
                                                     "the round explodes without an effect")) {
            if (GameObject* copy = instantiate(effect, round.position(), Quat(1, 0, 0, 0)))
                destroy(copy, kExplosionLifetime);
        }
        if (auto* sound = get_component<AudioSource>())
            sound->play();
        else
            report_missing_component(*this, "AudioSource", "the round explodes silently");
        if (auto* body = get_component<Rigidbody>()) body->set_is_kinematic(true);
        // The delay keeps the round in the scene while its own audio source plays; removing it at
        // once would take the source with it. A car contact in that time still counts and cuts the
        // wait short.
        destroy(&round, kRemoveDelay);
        DoForOnce = false;
    }

    if (other->compare_tag(tags::Car)) {
        blow_up_car();
        destroy(&round);
        removed_ = true;
    }
}

void TutorialGrenadeLuncherBullet::blow_up_car() {
    // The car is looked up by tag, not taken from the contact, so with two tagged cars the first
    // one found is blown up even if the round touched the other.
    const std::vector<GameObject*> cars = find_all_with_tag(tags::Car);
    if (cars.empty()) {
        report_missing_once(*this, "no car", "no active object is tagged \"Car\"; nothing is blown up");
        return;
    }
    if (cars.size() > 1)
        report_missing_once(*this, "two cars",
                            fmt::format("{} active objects are tagged \"Car\"; blowing up the first, '{}'",
                                        cars.size(), cars.front()->path()));
    if (auto* car = cars.front()->get_component<TutorialCarExplode>())
        car->CarExplode();
    else
        report_missing_once(
            *this, "car without TutorialCarExplode",
            fmt::format("the car '{}' has no TutorialCarExplode; nothing is blown up", cars.front()->path()));
}

void TutorialGrenadeLuncherBullet::reflect(TypeBuilder<TutorialGrenadeLuncherBullet>& t) {
    t.may_look_up_tag(tags::Car);
    FPS_FIELD(t, DefaultExplosion);
    FPS_FIELD(t, DoForOnce);
}
FPS_REGISTER_COMPONENT(TutorialGrenadeLuncherBullet)

}  // namespace fps
