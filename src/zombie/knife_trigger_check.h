#pragma once
// The knife's blade: a collider that reports contacts. While the knife's attack window is open
// and the blade is armed, a contact with a zombie's body ("Zombie"), head ("Head") or forearm
// ("ZombieForeArm") is one stab: blood at the contact, 1 off the zombie's health, the stab sound,
// and the blade is disarmed for 0.5 s of game time (`Wait1`).
//
// The blade may be a solid collider (stabs on contacts with moving bodies, blood at the first
// contact point) or a trigger (stabs on overlaps, also with the zombies' kinematic body parts,
// blood at the blade).
//
// A blade switched off while disarmed is armed again when it comes back: at once if the
// 0.5 s have passed by then, else once they have.

#include "platform/core/core.h"

#include <vector>

namespace fps {

class Collider;
struct Collision;

class KnifeTriggerCheck : public Component {
public:
    static constexpr float kRearmTime = 0.5f;
    static constexpr float kBloodLife = 3;

    // ---- configuration ------------------------------------------------------------------------
    Ref<GameObject> KnifeController;  // carries the PlayerKnifeController that gates the blade
    std::vector<Ref<GameObject>> BloodImpact;

    // ---- state --------------------------------------------------------------------------------
    bool CanAttack = true;
    int RandomBloodImpact = 0;

    void on_enable() override;
    void on_collision_stay(const Collision& collision) override;
    void on_trigger_stay(Collider& other) override;

    Routine Wait1();

    static void reflect(TypeBuilder<KnifeTriggerCheck>& t);

private:
    bool window_open();
    void touch(GameObject& other, Vec3 point, Vec3 normal);
    void stab(GameObject& other, Vec3 point, Vec3 normal);
    Routine rearm_after(float seconds);

    double rearm_due_ = 0;  // game time at which a disarmed blade is armed again
};

}  // namespace fps
