/*
 * Turns lasting contact between the blade and a zombie into single, spaced stabs. Both contact
 * callbacks work out a point and a normal and pass them to touch, which checks the tag, the armed
 * flag and the knife's attack window before calling stab. A stab disarms the blade and starts a
 * timed routine that arms it again. The due time is stored as well, so that on_enable can finish a
 * wait that was cut short.
 */
#include "zombie/knife_trigger_check.h"

#include "platform/core/missing_ref.h"
#include "platform/core/random.h"
#include "platform/data/content_check.h"
#include "platform/physics/physics.h"
#include "zombie/player_knife_controller.h"
#include "zombie/tags.h"
#include "zombie/zombie_controller.h"

namespace fps {

void KnifeTriggerCheck::on_enable() {
    // The re-arm wait ends with the object; a blade that comes back disarmed resumes it.
    if (CanAttack) return;
    // A stab at 10.0 s sets the due time to 10.5: coming back at 10.3 waits the remaining 0.2 s,
    // coming back at 11.0 arms at once.
    const double left = rearm_due_ - Engine::current().time();
    if (left <= 0)
        CanAttack = true;
    else
        start_routine(rearm_after(static_cast<float>(left)));
}

bool KnifeTriggerCheck::window_open() {
    GameObject* holder = get_or_report(*this, KnifeController, "KnifeController", "the blade never stabs");
    if (!holder) return false;
    auto* knife = holder->get_component<PlayerKnifeController>();
    if (!knife) {
        report_missing_component(*this, "KnifeController", *holder, "PlayerKnifeController",
                                 "the blade never stabs");
        return false;
    }
    return knife->IsAttacking;
}

void KnifeTriggerCheck::on_collision_stay(const Collision& collision) {
    if (!collision.game_object) return;
    const bool touching = !collision.contacts.empty();
    const Vec3 point = touching ? collision.contacts.front().point : game_object().position();
    const Vec3 normal = touching ? collision.contacts.front().normal : vec3_up();
    touch(*collision.game_object, point, normal);
}

void KnifeTriggerCheck::on_trigger_stay(Collider& other) {
    // A blade made a trigger reports no contact points: the blood goes where the blade is,
    // facing back along the way from what it touches.
    const Vec3 point = game_object().position();
    // The length test keeps a zero vector, when both positions coincide, from being normalized;
    // straight up is used then.
    const Vec3 away = point - other.game_object().position();
    touch(other.game_object(), point, glm::length(away) > 1e-4f ? normalized(away) : vec3_up());
}

void KnifeTriggerCheck::touch(GameObject& other, Vec3 point, Vec3 normal) {
    // Stay callbacks repeat while contact lasts, so CanAttack is what limits the stabs.
    // window_open is tested last, so its lookups and reports happen only for a zombie part met by
    // an armed blade.
    for (const char* tag : {tags::Zombie, tags::Head, tags::ZombieForeArm})
        if (other.compare_tag(tag) && CanAttack && window_open()) stab(other, point, normal);
}

void KnifeTriggerCheck::stab(GameObject& other, Vec3 point, Vec3 normal) {
    // An empty list costs only the blood; the damage, the sound and the disarming still follow.
    if (BloodImpact.empty()) {
        report_missing(*this, "BloodImpact", "stabs show no blood");
    } else {
        RandomBloodImpact = Random::range(0, static_cast<int>(BloodImpact.size()));
        if (const GameObject* blood = BloodImpact[static_cast<size_t>(RandomBloodImpact)].get())
            if (GameObject* copy = instantiate(blood, point, from_to_rotation(vec3_up(), normal)))
                destroy(copy, kBloodLife);
    }
    // The part touched may be a head or forearm, so the health is found on the object or above it.
    if (auto* zombie = other.get_component_in_parent<ZombieController>()) zombie->ZombieHealth -= 1;
    if (auto* knife = get_component_in_parent<PlayerKnifeController>()) knife->KnifeStabSoundPlay();
    CanAttack = false;
    // Recorded next to the routine because switching the object off ends the routine but not this
    // value.
    rearm_due_ = Engine::current().time() + kRearmTime;
    start_routine(Wait1());
}

Routine KnifeTriggerCheck::Wait1() {
    co_await wait_seconds(kRearmTime);
    CanAttack = true;
}

Routine KnifeTriggerCheck::rearm_after(float seconds) {
    co_await wait_seconds(seconds);
    CanAttack = true;
}

void KnifeTriggerCheck::reflect(TypeBuilder<KnifeTriggerCheck>& t) {
    FPS_FIELD(t, KnifeController);
    FPS_FIELD(t, BloodImpact);
    FPS_FIELD(t, CanAttack);
    FPS_FIELD(t, RandomBloodImpact);
    FPS_ROUTINE(t, Wait1);
}
FPS_REGISTER_COMPONENT(KnifeTriggerCheck)

namespace {
// The constant exists only for its initializer, which registers the check during static
// initialization.
[[maybe_unused]] const bool content_checks_registered = register_content_check<KnifeTriggerCheck>(
    [](const KnifeTriggerCheck& blade, std::vector<std::string>& broken) {
        if (blade.BloodImpact.empty()) broken.emplace_back("BloodImpact: must hold at least one template");
    });
}  // namespace

}  // namespace fps
