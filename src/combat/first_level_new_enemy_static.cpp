/*
 * Runs a soldier from flags and distances that timed routines refresh and each physics step reads.
 * A scan repeated every 0.2 seconds sets or clears Saw, another routine measures distances every
 * 0.4 seconds, and fixed_update picks death, combat or patrol from them. The poses set animator
 * switches, and some also set CurrentSpeed, which the next step passes to the agent. EnemyHealth
 * is only read here after start sets it, so damage has to come from outside.
 */
#include "combat/first_level_new_enemy_static.h"

#include "combat/fps_character_controller.h"
#include "combat/soldier_parts.h"
#include "combat/tags.h"
#include "platform/animation/animator.h"
#include "platform/audio/audio.h"
#include "platform/core/missing_ref.h"
#include "platform/navigation/navigation.h"
#include "platform/physics/physics.h"
#include "platform/render/camera_rigs.h"

namespace fps {

namespace {
constexpr float kNearDoubtRadius = 15;
constexpr float kArrivalDistance = 2;
constexpr float kShotForce = 10000;
}  // namespace

const std::vector<Ref<Rigidbody>>& FirstLevelNewEnemyStatic::rigidbodies() {
    // A separate flag marks the list as collected, so a soldier without bodies is not searched
    // again. Bodies added after the first call are not picked up.
    if (!rigidbodies_collected_) {
        soldier::collect_rigidbodies(game_object(), _rigidbodies);
        rigidbodies_collected_ = true;
    }
    return _rigidbodies;
}

NavMeshAgent* FirstLevelNewEnemyStatic::agent() {
    // Reports a missing agent, which suits the single call in start; the code that runs repeatedly
    // reads Enemy directly and skips quietly.
    return get_or_report(*this, Enemy, "Enemy", "the soldier does not move");
}

void FirstLevelNewEnemyStatic::awake() {
    // The ragdoll stays off while the animator poses the soldier; EnableRagdoll turns it on at
    // death or when shot.
    soldier::set_ragdoll(rigidbodies(), false);
}

void FirstLevelNewEnemyStatic::measure_distances() {
    // Distances are taken from the agent's object, which need not be the one holding this
    // component. A missing reference leaves its distance at the old value, 0 by default, and
    // fixed_update reads that as having arrived.
    NavMeshAgent* a = Enemy.get();
    if (!a) return;
    const Vec3 at = a->game_object().position();
    if (Player) Dis_P = glm::length(at - Player->position());
    if (Cover) Dis_Cover = glm::length(at - Cover->position());
    if (T1) Dis_T1 = glm::length(at - T1->position());
    if (T2) Dis_T2 = glm::length(at - T2->position());
}

void FirstLevelNewEnemyStatic::start() {
    for (auto [ref, field] : {std::pair{&Player, "Player"}, std::pair{&Cover, "Cover"}, std::pair{&T1, "T1"},
                              std::pair{&T2, "T2"}})
        if (!*ref) report_missing(*this, field, "its distance is not measured");
    // Measured at once because Wait4 first does so after 0.4 seconds, and distances still at 0
    // would count as arrival at every point.
    measure_distances();
    CurrentSpeed = 1.5f;
    CanFollow = CanSM2 = EnemyCanShoot = CanGoSlowMotion = CanIncreaseHeadShotNumber = true;
    // This routine is started by name, so the text must match its entry in reflect; the others are
    // started by direct calls.
    start_routine("FindTargetsWithDelay", MethodArg(0.2f));
    start_routine(Wait3());
    NavMeshAgent* a = agent();
    if (!is_Static && a && T1) a->set_destination(T1->position());

    randomIndex = Random::range(0, 2);
    // An index past the end gives an empty tag, handled like a blank entry: with one tag in the
    // list and an index of 1, the soldier keeps the tag it has.
    const std::string tag = static_cast<size_t>(randomIndex) < TagsArray.size() ? TagsArray[randomIndex] : "";
    if (tag.empty()) {
        report_missing(*this, "TagsArray", "the soldier keeps its tag");
    } else {
        game_object().set_tag(tag);
        for (GameObject* child : game_object().children()) child->set_tag(tag);
    }
    // Replaces any health set in the scene, so a single point of damage is enough for the death
    // check.
    EnemyHealth = 1;

    if (Can_AimOnGerogan) {
        if (a)
            if (auto* aim = a->game_object().get_component<AimIK>()) aim->target = Gerogan;
        // Holds the aim pose on Gerogan until shoot_pose turns the aim to Player or a doubt clears
        // the switch.
        set_bools({{"Aim", true}});
    }
    AudioSrc = get_component<AudioSource>();
    start_routine(Wait4());
    DoubtForOnce = CanWalkEnemy = true;
}

Routine FirstLevelNewEnemyStatic::FindTargetsWithDelay(float delay) {
    for (;;) {
        // Waiting comes first, so the first scan runs one delay after start, when the setup there
        // is done.
        co_await wait_seconds(delay);
        FindVisibleTargets();
    }
}

// Three passes share one set of overlaps: targets in sight set or clear Saw, a nearby doubt starts
// the look-around, and gunfire sets Saw. Gunfire comes last so that it can restore an alert the
// first pass has just cleared.
void FirstLevelNewEnemyStatic::FindVisibleTargets() {
    visibleTargets.clear();
    GameObject& self = game_object();
    const Vec3 p = self.position();
    const Vec3 forward = self.forward();
    const auto mask = [](int m) { return static_cast<uint32_t>(m); };
    // The three spheres are gathered before any check runs, in one walk over the world.
    const OverlapSphere spheres[] = {{viewRadius, mask(targetMask)},
                                     {kNearDoubtRadius, mask(doubtMask)},
                                     {viewRadius, mask(EnemyShootMask)}};
    // The results come in the order of the spheres above, so the two lists must be changed
    // together.
    const auto sets = Physics::sphere_overlaps(p, spheres);
    const std::vector<Collider*>& s1 = sets[0];
    const std::vector<Collider*>& s2 = sets[1];
    const std::vector<Collider*>& s3 = sets[2];
    // The soldier's own colliders lie within its spheres and must not count as something seen or
    // heard.
    const auto own = [&](const GameObject& o) { return &o == &self || o.is_child_of(&self); };

    for (Collider* c : s1) {
        GameObject& o = c->game_object();
        if (own(o) || !soldier::in_cone(p, forward, o.position(), viewAngle)) continue;
        // Each target in the cone decides Saw anew, so the last one checked wins. With no target
        // in the cone, Saw keeps its earlier value and an alert from gunfire or doubt lasts.
        Saw = false;
        if (soldier::unobstructed(self, p, p, o.position(), mask(ObstacleMask))) {
            visibleTargets.emplace_back(&o);
            Saw = true;
        }
    }
    for (Collider* c : s2) {
        GameObject& o = c->game_object();
        if (own(o) || !DoubtForOnce || !soldier::in_cone(p, forward, o.position(), viewAngle) ||
            !soldier::unobstructed(self, p, p, o.position(), mask(ObstacleMask)))
            continue;
        // Ends the patrol for good, as only start sets this flag again. Clearing DoubtForOnce
        // below makes the remaining colliders of this loop, and later scans, skip the doubt.
        CanWalkEnemy = false;
        set_bools(
            {{"LookingAround", true}, {"Walk", false}, {"Run", false}, {"Shoot", false}, {"Aim", false}});
        CurrentSpeed = 0;
        DoubtForOnce = false;
        start_routine(DoubtDelay());
    }
    for (Collider* c : s3) {
        GameObject& o = c->game_object();
        if (own(o)) continue;
        // Hearing ignores the view cone and obstacles: any playing source on the object or a
        // parent within viewRadius raises the alert.
        AudioSource* source = o.get_component<AudioSource>();
        if (!source) source = o.get_component_in_parent<AudioSource>();
        if (source && source->is_playing()) Saw = true;
    }
}

Routine FirstLevelNewEnemyStatic::DoubtDelay() {
    co_await wait_seconds(7.2f);
    // A doubt turns into an alert after 7.2 seconds even if nothing was seen meanwhile.
    Saw = true;
}

void FirstLevelNewEnemyStatic::fixed_update() {
    PlayerFireplaces = soldier::find_fireplaces();
    if (EnemyFirePlace && Player) EnemyFirePlace->look_at(Player->position());
    // The agent receives the speed left by the step before; a pose chosen below reaches this line
    // one step later.
    if (auto* own_agent = get_component<NavMeshAgent>()) own_agent->set_speed(CurrentSpeed);

    // Checked before the combat and patrol code so that a dead soldier neither fires nor changes
    // pose.
    if (EnemyHealth <= 0) {
        death_sequence();
        return;
    }

    if (Saw) {
        // Only start sets this back to true, so a soldier that loses its alert does not return to
        // patrol.
        CanFollow = false;
        if (EnemyChild) EnemyChild->set_layer(kDeadLayer);
        // Both locks must be open: the cooldown that Wait2 ends and the slow-motion hold computed
        // at the end of the previous step.
        if (EnemyCanShoot && EnemyCanShootSM) fire();
        run_pose();
        // Overrides the run just set. A covering soldier 5 metres from Cover keeps speed 4 and
        // runs there; at 0.8 metres its speed drops to 0 and it shoots. Without is_Cover it stands
        // and shoots wherever it is.
        if (Dis_Cover <= 1) shoot_pose();
        if (is_Cover) {
            if (NavMeshAgent* a = Enemy.get(); a && Cover) a->set_destination(Cover->position());
        } else {
            shoot_pose();
        }
    }

    if (!Saw && CanFollow && CanWalkEnemy) {
        NavMeshAgent* a = Enemy.get();
        if (Dis_T1 <= kArrivalDistance) {
            walk_pose();
            if (a && T2) a->set_destination(T2->position());
        }
        // Tested after T1, so if both points are within 2 metres, T1 becomes the destination.
        if (Dis_T2 <= kArrivalDistance) {
            walk_pose();
            if (a && T1) a->set_destination(T1->position());
        }
    }

    FPSCharacterController* gun = soldier::gun_of(PlayerFireplaces);
    if (!gun)
        report_missing_once(*this, tags::ThirdLevelCharacter,
                            "no active object tagged \"ThirdLevelCharacter\" carries the player's gun; the "
                            "soldier does not freeze");
    // A missing gun counts as no slow motion. The result is kept for the next step's firing test.
    EnemyCanShootSM = soldier::hold_for_kill_camera(game_object(), gun && gun->Is_SlowMotion, CurrentSpeed);
}

void FirstLevelNewEnemyStatic::fire() {
    soldier::fire_shot(*this, EnemyBullet.get(), EnemyFirePlace.get(), kShotForce);
    soldier::flash_muzzle(EnemyMuzzle.get(), EnemyMuzzlePoint.get());
    soldier::play_gun_sound(*this, AudioSrc.get(), GunSounds, RandomGunSound);
    // Closed before Wait2 starts, which reopens it after 0.25 to 0.6 seconds; without it a shot
    // would leave on every physics step.
    EnemyCanShoot = false;
    start_routine(Wait2());
}

void FirstLevelNewEnemyStatic::set_bools(std::initializer_list<std::pair<const char*, bool>> values) {
    Animator* anim = Anim.get();
    if (!anim) return;
    for (auto [name, value] : values) anim->set_bool(name, value);
}

void FirstLevelNewEnemyStatic::walk_pose() {
    // Leaves CurrentSpeed alone, so the patrol walks at the 1.5 set in start.
    set_bools({{"Walk", true}, {"Shoot", false}, {"Run", false}, {"LookingAround", false}});
}

void FirstLevelNewEnemyStatic::run_pose() {
    set_bools({{"Run", true}, {"Shoot", false}, {"Walk", false}, {"LookingAround", false}});
    CurrentSpeed = 4;
}

void FirstLevelNewEnemyStatic::shoot_pose() {
    CurrentSpeed = 0;
    set_bools({{"Shoot", true}, {"Run", false}, {"Walk", false}, {"LookingAround", false}});
    if (NavMeshAgent* a = Enemy.get())
        if (auto* aim = a->game_object().get_component<AimIK>()) aim->target = Player;
}

Routine FirstLevelNewEnemyStatic::Wait2() {
    const float cooldown = Random::range(0.25f, 0.6f);
    co_await wait_seconds(cooldown);
    EnemyCanShoot = true;
}

Routine FirstLevelNewEnemyStatic::Wait3() {
    co_await wait_seconds(1);
    if (auto* aim = get_component<AimIK>()) aim->max_root_angle = 45;
}

Routine FirstLevelNewEnemyStatic::Wait4() {
    for (;;) {
        co_await wait_seconds(0.4f);
        measure_distances();
    }
}

void FirstLevelNewEnemyStatic::death_sequence() {
    soldier::drop_gun(EnemyGun.get());
    // Without an agent, the object of this component is treated as the body.
    GameObject* body = Enemy ? &Enemy->game_object() : &game_object();
    if (NavMeshAgent* a = Enemy.get()) {
        a->set_speed(0);
        a->set_enabled(false);
    }
    body->set_layer(kDeadLayer);
    // Switching the soldier off keeps fixed_update from running this sequence again on the next
    // step.
    if (auto* self = body->get_component_in_parent<FirstLevelNewEnemyStatic>()) self->set_enabled(false);
    // The animator must stop before the ragdoll starts, or it would keep posing the bones that
    // physics moves.
    if (auto* anim = body->get_component<Animator>()) anim->set_enabled(false);
    EnableRagdoll();
    for (AimIK* aim : body->get_components<AimIK>()) aim->set_enabled(false);
    CanIncreaseHeadShotNumber = false;
    if (EnemyChild) EnemyChild->set_layer(kDeadLayer);
    destroy(&game_object(), 120);
    // The gun has its own shorter timer and goes after 60 seconds, the body after 120.
    if (GameObject* gun = EnemyGun.get()) destroy(gun, 60);
}

void FirstLevelNewEnemyStatic::OnEnemyShot(Vec3 shootDirection, Rigidbody* shotRB) {
    if (Animator* anim = Anim.get()) anim->set_enabled(false);
    EnableRagdoll();
    // A zero direction cannot be normalized, so it gives no push. Otherwise the impulse is 100
    // whatever the length: (0, 0, 5) becomes (0, 0, 100). The ragdoll is turned on first so that
    // the body is free to move.
    if (shotRB && glm::length(shootDirection) > 0)
        shotRB->add_force(glm::normalize(shootDirection) * 100.0f, ForceMode::Impulse);
}

void FirstLevelNewEnemyStatic::EnableRagdoll() {
    soldier::set_ragdoll(rigidbodies(), true);
}

Vec3 FirstLevelNewEnemyStatic::DirFromAngle(float angleInDegrees, bool angleIsGlobal) const {
    return soldier::dir_from_angle(game_object(), angleInDegrees, angleIsGlobal);
}

void FirstLevelNewEnemyStatic::reflect(TypeBuilder<FirstLevelNewEnemyStatic>& t) {
    t.looks_up_tag(tags::ThirdLevelCharacter);
    FPS_FIELD(t, Anim);
    FPS_FIELD(t, Player);
    FPS_FIELD(t, EnemyGun);
    FPS_FIELD(t, EnemyBullet);
    FPS_FIELD(t, EnemyMuzzle);
    FPS_FIELD(t, EnemyFirePlace);
    FPS_FIELD(t, EnemyMuzzlePoint);
    FPS_FIELD(t, PlayerFireplaces);
    FPS_FIELD(t, CurrentSpeed);
    FPS_FIELD(t, Gerogan);
    FPS_FIELD(t, Enemy);
    FPS_FIELD(t, EnemyChild);
    FPS_FIELD(t, Dis_P);
    FPS_FIELD(t, Dis_Did);
    FPS_FIELD(t, Dis_Cover);
    FPS_FIELD(t, Dis_T1);
    FPS_FIELD(t, Dis_T2);
    FPS_FIELD(t, Cover);
    FPS_FIELD(t, T1);
    FPS_FIELD(t, T2);
    FPS_FIELD(t, TagsArray);
    FPS_FIELD(t, randomIndex);
    FPS_FIELD(t, is_Dead);
    FPS_FIELD(t, CanFollow);
    FPS_FIELD(t, CanSM2);
    FPS_FIELD(t, EnemyCanShoot);
    FPS_FIELD(t, EnemyCanShootSM);
    FPS_FIELD(t, Saw);
    FPS_FIELD(t, is_Static);
    FPS_FIELD(t, is_Cover);
    FPS_FIELD(t, Can_AimOnGerogan);
    FPS_FIELD(t, CanGoSlowMotion);
    FPS_FIELD(t, CanIncreaseHeadShotNumber);
    FPS_FIELD(t, AudioSrc);
    FPS_FIELD(t, GunSounds);
    FPS_FIELD(t, RandomGunSound);
    FPS_FIELD(t, EnemyHealth);
    FPS_FIELD(t, GizmosColor);
    FPS_FIELD(t, GizmosSize);
    FPS_FIELD(t, DoubtForOnce);
    FPS_FIELD(t, CanWalkEnemy);
    FPS_FIELD(t, viewRadius);
    FPS_FIELD(t, viewAngle);
    FPS_FIELD(t, targetMask);
    FPS_FIELD(t, ObstacleMask);
    FPS_FIELD(t, doubtMask);
    FPS_FIELD(t, EnemyShootMask);
    FPS_FIELD(t, visibleTargets);
    FPS_FIELD(t, _rigidbodies);
    FPS_METHOD(t, EnableRagdoll);
    FPS_METHOD(t, FindVisibleTargets);
    FPS_ROUTINE(t, FindTargetsWithDelay);
    FPS_ROUTINE(t, Wait2);
    FPS_ROUTINE(t, Wait3);
    FPS_ROUTINE(t, Wait4);
    FPS_ROUTINE(t, DoubtDelay);
}
FPS_REGISTER_COMPONENT(FirstLevelNewEnemyStatic)

}  // namespace fps
