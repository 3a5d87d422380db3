/*
 * Flies one bullet to its hit point and settles what the arrival does. Launch fixes the course,
 * then update moves the bullet each frame and tests the distance; inside the arrival band the
 * level flags choose which kind of soldier is looked for. Each damage method lowers the health in
 * its own way and then hands over to deliver for blood, fall and removal. isEnemyShot marks a hit
 * as dealt, and leaving_ marks the removal as scheduled, so frames after either do not repeat it.
 */
#include "combat/bullet.h"

#include "combat/shot_targets.h"
#include "combat/third_level_enemy.h"
#include "combat/third_level_enemy_first_level_new.h"
#include "platform/audio/audio.h"
#include "platform/core/missing_ref.h"
#include "platform/physics/physics.h"
#include "platform/render/render_state.h"

namespace fps {

namespace {
// The view-cone soldiers under the ragdoll contract the bullet calls.
class ViewConeRagdoll : public RagdollShotTarget {
public:
    // Holds only a reference, so the wrapper must not outlive the soldier; the damage methods
    // build it on the stack for one deliver call.
    explicit ViewConeRagdoll(ViewConeSoldier& s) : soldier_(s) {}
    void on_enemy_shot(Vec3 d, Rigidbody* rb) override { soldier_.OnEnemyShot(d, rb); }

private:
    ViewConeSoldier& soldier_;
};
}  // namespace

// The bullet must already stand at its start position, because the direction is taken from there.
// The sound and removal flags are not reset, so one object serves one flight.
void Bullet::Launch(float force, GameObject* hit, Vec3 point) {
    direction = normalized(point - game_object().position());
    hitTransform = hit;
    shootingForce = force;
    hitPoint = point;
    isEnemyShot = false;
}

void Bullet::update() {
    const float dt = Time::delta_time();
    GameObject& self = game_object();
    // Kept so that the miss test below fires only in the frame that crosses the hit point: with
    // 0.3 m left and a step of 0.5 m the bullet ends 0.2 m past it, outside the 0.1 m band, and
    // counts as a miss.
    const Vec3 before = self.position();
    self.translate(direction * shootingForce * dt, true);
    Rotate();
    CheckDistanceToEnemy();
    // The first such frame still moves at the launch force above; later ones add 6 m/s along
    // direction to 6 m/s along the object's forward axis.
    if (ThirLevelCinematicBullet) {
        shootingForce = kCinematicSpeed;
        self.translate(self.forward() * kCinematicSpeed * dt, true);
    }
    // Past the hit point without having hurt anyone: the shot missed.
    if (!isEnemyShot && glm::dot(hitPoint - self.position(), direction) < 0 &&
        glm::dot(hitPoint - before, direction) >= 0 && distance(self.position(), hitPoint) > kArrivalDistance)
        leave_later();
}

// At 1200 degrees per second a frame of 1/60 s turns the visual by 20 degrees.
void Bullet::Rotate() {
    if (GameObject* visual = visualTransform.get())
        visual->rotate_euler(Vec3(0, 0, kSpinSpeed * Time::delta_time()), false);
}

void Bullet::CheckDistanceToEnemy() {
    // The bullet keeps moving after a hit, so without the flag a second frame inside the band
    // would deal the damage again.
    if (isEnemyShot || distance(game_object().position(), hitPoint) > kArrivalDistance) return;
    if (!sound_played_) {
        sound_played_ = true;
        if (AudioSource* sound = BloodEffectAudioSrc.get()) sound->play();
    }
    // Null when the struck object is gone by now; the arrival then hurts nobody.
    GameObject* hit = hitTransform.get();
    if (Level_FirstLevelNew && hit && hit->get_component_in_parent<ThirdLevelEnemyFirstLevelNew>())
        ShootEnemyFirstLevelNew();
    if (Level_ThirdLevel && hit && hit->get_component_in_parent<ThirdLevelEnemy>()) ShootEnemyThirdLevel();
    if (Level_FifthLevel && hit && hit->get_component_in_parent<FifthLevelSoldierShotTarget>()) {
        ShootEnemyFifthLevel();
        return;
    }
    // An arrival that hurt nobody: the bullet is done all the same.
    if (!isEnemyShot) leave_later();
}

void Bullet::ShootEnemyFirstLevelNew() {
    GameObject* hit = hitTransform.get();
    auto* soldier = hit ? hit->get_component_in_parent<ThirdLevelEnemyFirstLevelNew>() : nullptr;
    if (!soldier) return;
    // With 5 points left the hit leaves 2 and the soldier stands; with 3 left it reaches 0 and the
    // ragdoll is passed on.
    soldier->EnemyHealth -= kDamage;
    ViewConeRagdoll ragdoll(*soldier);
    deliver(soldier->EnemyHealth <= 0 ? &ragdoll : nullptr);
}

void Bullet::ShootEnemyThirdLevel() {
    GameObject* hit = hitTransform.get();
    auto* soldier = hit ? hit->get_component_in_parent<ThirdLevelEnemy>() : nullptr;
    if (!soldier) return;
    soldier->EnemyHealth -= kDamage;
    ViewConeRagdoll ragdoll(*soldier);
    deliver(soldier->EnemyHealth <= 0 ? &ragdoll : nullptr);
}

void Bullet::ShootEnemyFifthLevel() {
    GameObject* hit = hitTransform.get();
    auto* soldier = hit ? hit->get_component_in_parent<FifthLevelSoldierShotTarget>() : nullptr;
    if (!soldier) return;
    // The soldier applies the damage itself, so its health is read only afterwards to decide
    // whether it falls.
    soldier->take_hit(kDamage);
    deliver(soldier->soldier_health() <= 0 ? soldier : nullptr);
}

void Bullet::deliver(RagdollShotTarget* falls) {
    isEnemyShot = true;
    GameObject* hit = hitTransform.get();
    // Searched on the struck object alone, not its parents; without a Rigidbody there the blood
    // stays unparented.
    Rigidbody* body = hit ? hit->get_component<Rigidbody>() : nullptr;
    GameObject* blood = nullptr;
    if (BloodParticles.empty()) {
        report_missing(*this, "BloodParticles", "the hit shows no blood");
    } else {
        // The upper bound is exclusive: three templates give 0, 1 or 2. An empty list has no valid
        // index and is handled above.
        RandomBloodParticle = Random::range(0, static_cast<int>(BloodParticles.size()));
        CurrentBlood = BloodParticles[static_cast<size_t>(RandomBloodParticle)];
        if (const GameObject* templ = CurrentBlood.get()) {
            blood = instantiate(templ, hitPoint, quat_identity());
            if (blood) {
                blood->set_active(true);
                destroy(blood, kBloodLifetime);
            }
        }
    }
    // Only a hit that kills makes the body fall: a soldier left alive stays on its feet.
    if (falls) falls->on_enemy_shot(game_object().forward(), body);
    // Attached to the body part, the blood moves along when the soldier falls.
    if (body && blood) blood->set_parent(&body->game_object(), true);
    // Only the mesh is emptied; the object lives on for a while, so the kill camera can still read
    // its position and hit object.
    if (GameObject* visual = visualTransform.get())
        if (auto* mesh = visual->get_component_in_children<MeshFilter>(true)) mesh->clear_mesh();
    leave_later();
}

// Several frames inside the band can ask for the removal; only the first request schedules it.
void Bullet::leave_later() {
    if (leaving_) return;
    leaving_ = true;
    destroy(&game_object(), kLeftoverLifetime);
}

void Bullet::reflect(TypeBuilder<Bullet>& t) {
    FPS_FIELD(t, visualTransform);
    FPS_FIELD(t, hitTransform);
    FPS_FIELD(t, isEnemyShot);
    FPS_FIELD(t, shootingForce);
    FPS_FIELD(t, direction);
    FPS_FIELD(t, hitPoint);
    FPS_FIELD(t, BloodParticles);
    FPS_FIELD(t, CurrentBlood);
    FPS_FIELD(t, RandomBloodParticle);
    FPS_FIELD(t, Level_FirstLevelNew);
    FPS_FIELD(t, Level_ThirdLevel);
    FPS_FIELD(t, Level_FifthLevel);
    FPS_FIELD(t, ThirLevelCinematicBullet);
    FPS_FIELD(t, BloodEffectAudioSrc);
    FPS_METHOD(t, Rotate);
    FPS_METHOD(t, CheckDistanceToEnemy);
    FPS_METHOD(t, ShootEnemyFirstLevelNew);
    FPS_METHOD(t, ShootEnemyThirdLevel);
    FPS_METHOD(t, ShootEnemyFifthLevel);
}
FPS_REGISTER_COMPONENT(Bullet)

}  // namespace fps
