/*
 * Drives the sniper from two sides: routines started in start() play the timed opening, and
 * update() turns mouse and key presses into scope, cover and shot. A shot launches a visible
 * bullet, but a ray cast in the same call picks the reaction from a table of tags. The reactions
 * work on fired_, the bullet of the latest shot, and the slow-motion one raises CanSlowMotion,
 * which update() reads right after shoot() returns. Scope, cover and shot share the look settings,
 * the body's capsule and the time scale, so a change to one of them has to be checked against the
 * others.
 */
#include "levels/one_three/sniper_controller.h"

#include "combat/mouse_rotator.h"
#include "levels/one_three/bullet_first_level.h"
#include "levels/one_three/first_level_enemy_health.h"
#include "levels/one_three/sniper_tags.h"
#include "platform/animation/animator.h"
#include "platform/core/missing_ref.h"
#include "platform/physics/physics.h"
#include "platform/ui/input.h"

namespace fps {

namespace {

constexpr const char* kWriter = "SniperController";

// Unset references are skipped without a report, so one missing object doesn't stop the rest of an
// opening step.
void set_active(const Ref<GameObject>& object, bool on) {
    if (GameObject* o = object.get()) o->set_active(on);
}

}  // namespace

FirstLevelEnemyHealth* sniper_enemy_of(const GameObject& collider_object) {
    return collider_object.get_component_in_parent<FirstLevelEnemyHealth>(true);
}

// ---- the opening ------------------------------------------------------------------------------------

std::span<const std::span<const SniperController::OpeningStep>> SniperController::opening() {
    using S = SniperController;
    // Each wait counts from the step before it: the binoculars come up at 28.5 s and the rifle
    // replaces them at 28.5 + 26 = 54.5 s.
    static constexpr OpeningStep kBinoculars[] = {
        {28.5f, &S::look_through_binoculars, "the binoculars come up"},
        {26, &S::take_up_the_rifle, "the rifle replaces the binoculars"},
    };
    static constexpr OpeningStep kAlly[] = {
        {40.5f, &S::ally_moves_off, "the ally moves off"},
    };
    // These steps fall at 47.5, 49.5, 54.5 and 55.5 s. The enemies may therefore fire from the
    // moment the rifle is handed over, and the capsule follows a second later.
    static constexpr OpeningStep kExplosions[] = {
        {47.5f, &S::first_blast, "the first rocket strikes"},
        {2, &S::second_blast, "the second rocket strikes and the fire starts"},
        {5, &S::enemies_may_fire, "the enemies may fire"},
        {1, &S::body_becomes_a_target, "the sniper's capsule is enabled"},
    };
    // The chains run side by side, so a longer wait in one doesn't shift the others. The arrays
    // are static, which keeps the returned spans valid after the call.
    static constexpr std::span<const OpeningStep> kChains[] = {kBinoculars, kAlly, kExplosions};
    return kChains;
}

void SniperController::start() {
    CanSlowMotion = false;
    CanFireEnemy = false;
    for (size_t i = 0; i < opening().size(); ++i) start_routine(Opening(static_cast<int>(i)));
}

// `chain` is an index into opening() and isn't range-checked; start() passes each index below its
// size.
Routine SniperController::Opening(int chain) {
    for (const OpeningStep& step : opening()[static_cast<size_t>(chain)]) {
        co_await wait_seconds(step.after);
        (this->*step.run)();
    }
}

void SniperController::look_through_binoculars() {
    set_active(StartCamera, false);
    set_active(BinocularImage, false);
    set_active(CameraBinocular, true);
}

void SniperController::take_up_the_rifle() {
    set_active(BinocularHand1, false);
    set_active(BinocularHand2, false);
    set_active(CharacterHand1, true);
    set_active(CharacterHand2, true);
    set_active(SniperGun, true);
    set_active(CameraBinocular, false);
    set_active(CameraMain, true);
    set_active(Binocular, false);
    // This animator is looked up on the sniper's own object, not taken from AnimSniper.
    if (Animator* anim = game_object().get_component<Animator>())
        anim->set_enabled(true);
    else
        report_missing_component(*this, "Animator", "the sniper's animator stays off");
}

void SniperController::ally_moves_off() {
    GameObject* ally = get_or_report(*this, yar, "yar", "the ally does not move off");
    if (!ally) return;
    if (Animator* anim = ally->get_component<Animator>())
        anim->set_enabled(true);
    else
        report_missing_component(*this, "yar", *ally, "Animator", "the ally does not move off");
}

void SniperController::first_blast() {
    set_active(RPGImpact, true);
}

void SniperController::second_blast() {
    set_active(RPGImpact2, true);
    set_active(ExplosionFire, true);
}

void SniperController::enemies_may_fire() {
    CanFireEnemy = true;
}

void SniperController::body_becomes_a_target() {
    enable_body(true);
}

// ---- every frame ------------------------------------------------------------------------------------

void SniperController::update() {
    // Scope and cover are handled before the shot. If both mouse buttons go down in one frame with
    // the scope up, the scope is lowered, CanShot turns false and no shot is fired.
    if (Input::get_mouse_button_down(1)) toggle_scope();
    if (Input::get_key_down("C")) toggle_cover();
    if (!Input::get_mouse_button_down(0)) return;
    if (CanShot) shoot();
    // This has to come after shoot(), because a hit on the marked enemy sets the flag there and
    // the view must change in the same frame.
    if (CanSlowMotion) {
        // The view is the bullet's own camera now.
        set_active(CameraSniper, false);
        set_active(Hadaf, false);
        Time::set_time_scale(kSlowMotionScale, kWriter);
        return;
    }
    // After an ordinary shot the bullet's own camera is switched off, so the view stays with the
    // sniper. The search by tag is used when the last shot left no bullet to refer to.
    BulletFirstLevel* in_flight = fired_.get();
    if (!in_flight)
        if (GameObject* other = find_with_tag(tags::SniperBullet))
            in_flight = other->get_component<BulletFirstLevel>();
    if (!in_flight) return;
    BulletFirstLVL = in_flight;
    set_active(in_flight->CameraBullet, false);
}

// Returns null after reporting a missing MouseRotator, so callers just skip their settings.
MouseRotator* SniperController::look() {
    MouseRotator* r = game_object().get_component<MouseRotator>();
    if (!r) report_missing_component(*this, "MouseRotator", "the look keeps its speed and range");
    return r;
}

void SniperController::toggle_scope() {
    Aim = !Aim;
    Animator* anim = AnimSniper.get();
    if (!Aim) {
        if (anim) {
            anim->set_bool("Zoom in", false);
            anim->set_bool("SniperCamera", false);
        }
        set_active(CameraSniper, false);
        set_active(CameraMain, true);
        // Lowering blocks the shot at once, while raising allows it when ScopeUp has finished its
        // wait.
        CanShot = false;
        set_active(Hadaf, false);
        if (MouseRotator* r = look()) {
            r->rotationSpeed = 3;
            r->dampingTime = 0.1f;
        }
        return;
    }
    if (anim) {
        anim->set_bool("Zoom in", true);
        anim->set_bool("SniperCamera", true);
    }
    start_routine(ScopeUp());
}

// A raise that was lowered again within the second still brings the scope view up.
Routine SniperController::ScopeUp() {
    // The wait runs in scaled time: at the slow-motion scale of 0.6 it takes 1 / 0.6, about 1.7
    // real seconds.
    co_await wait_seconds(kScopeRaiseDelay);
    set_active(CameraMain, false);
    set_active(CameraSniper, true);
    CanShot = true;
    set_active(Hadaf, true);
    if (MouseRotator* r = look()) {
        // Through the scope the look turns at a sixth of the normal speed of 3 and with half the
        // damping time. toggle_scope() puts the normal pair back, so the two places must be
        // changed together.
        r->rotationSpeed = 0.5f;
        r->dampingTime = 0.05f;
    }
}

void SniperController::toggle_cover() {
    Cover = !Cover;
    if (!Cover) {
        // The range is restored to fixed numbers, not to a saved value, so a different range set
        // elsewhere is lost after one visit to cover.
        if (MouseRotator* r = look()) r->rotationRange = Vec2(40, 90);
        enable_body(true);
        Time::set_time_scale(kCoverLeaveSlowTime, kWriter);
        if (Animator* anim = AnimSniper.get()) anim->set_bool("Cover", false);
        start_routine(CoverLeft());
        return;
    }
    if (MouseRotator* r = look()) r->rotationRange = Vec2(0, 0);
    enable_body(false);
    if (Animator* anim = AnimSniper.get()) anim->set_bool("Cover", true);
}

Routine SniperController::CoverLeft() {
    co_await wait_seconds(kCoverLeaveSlowFor);
    // Sets normal speed outright instead of returning to whatever scale was in force before.
    Time::set_time_scale(1, kWriter);
}

void SniperController::enable_body(bool on) {
    if (CapsuleCollider* body = game_object().get_component<CapsuleCollider>())
        body->set_enabled(on);
    else
        report_missing_component(*this, "CapsuleCollider", "enemy bullets never hit the sniper");
}

// Aim and CanShot stay as they were, so if CanShot still holds the next press fires without
// raising the scope again.
void SniperController::scope_back() {
    set_active(CameraSniper, true);
    set_active(Hadaf, true);
}

// ---- the shot ---------------------------------------------------------------------------------------

std::span<const RayReaction<SniperController>> SniperController::reactions() {
    using S = SniperController;
    // The rows are tried in order and the first matching tag wins. A tag that isn't listed gets no
    // reaction, and the bullet is then neither hidden nor removed by this class.
    static constexpr RayReaction<S> kTable[] = {
        {tags::Level1EnemySlowMotion, &S::shot_marked_enemy},
        {tags::Untagged, &S::shot_scenery},
        {tags::Level1Enemy, &S::shot_enemy},
    };
    return kTable;
}

void SniperController::shoot() {
    GameObject& self = game_object();
    // Clearing this first means that a shot which creates no bullet leaves it null, and the
    // follow-ups can't act on the previous shot's bullet.
    fired_ = nullptr;
    const Rigidbody* templ = get_or_report(*this, bullet, "bullet", "the shot sends no bullet");
    const GameObject* place = get_or_report(*this, FirePlace, "FirePlace", "the shot sends no bullet");
    if (templ && place)
        if (GameObject* copy = instantiate(&templ->game_object(), place->position(), place->rotation())) {
            // The bullet starts at FirePlace but is pushed along the sniper's own forward
            // direction, the same one the ray uses below.
            if (Rigidbody* body = copy->get_component<Rigidbody>())
                body->add_force(self.forward() * static_cast<float>(speed));
            fired_ = copy->get_component<BulletFirstLevel>();
        }
    const GameObject* flash = get_or_report(*this, Muzzle, "Muzzle", "the shot shows no muzzle flash");
    GameObject* point = get_or_report(*this, MuzzlePoint, "MuzzlePoint", "the shot shows no muzzle flash");
    if (flash && point)
        if (GameObject* copy = instantiate(flash, point->position(), point->rotation(), point))
            destroy(copy, 3);

    // The ray starts at the sniper, not at the muzzle, and is cast even when no bullet could be
    // created.
    const std::optional<RaycastHit> hit = Physics::raycast(self.position(), self.forward(), kShotRange);
    // A miss hides the bullet at once and destroys it 0.2 s later.
    if (!hit || !hit->game_object) {
        hide_bullet();
        remove_bullet(0.2f);
        return;
    }
    for (const RayReaction<SniperController>& row : reactions()) {
        if (!hit->game_object->compare_tag(row.tag)) continue;
        (this->*row.react)(*hit);
        return;
    }
}

// Only the mesh is switched off. The object lives on until remove_bullet()'s delay has passed, so
// the reactions can still reach its other parts.
void SniperController::hide_bullet() {
    BulletFirstLevel* b = fired_.get();
    if (!b) return;
    BulletFirstLVL = b;
    set_active(b->BulletMesh, false);
}

void SniperController::remove_bullet(float delay) {
    if (BulletFirstLevel* b = fired_.get()) destroy(&b->game_object(), delay);
}

// Unlike the other reactions, this one neither hides nor removes the bullet, because the view
// follows it. The capsule goes off here and has to be enabled again through enable_body(true).
void SniperController::shot_marked_enemy(const RaycastHit&) {
    CanSlowMotion = true;
    if (BulletFirstLevel* b = fired_.get()) b->follow_in_slow_motion();
    enable_body(false);
}

void SniperController::shot_scenery(const RaycastHit& hit) {
    hide_bullet();
    ray_body::place_effect(*this, impact, "impact", hit, EffectTurn::UpOntoNormal, 0.9f);
    remove_bullet(0.3f);
}

void SniperController::shot_enemy(const RaycastHit& hit) {
    hide_bullet();
    if (BulletFirstLevel* b = fired_.get()) set_active(b->CameraBullet, false);
    // The ray may strike a child's collider, so the health is searched for from there upwards.
    // Each shot takes one life, however many colliders the enemy has, because the ray returns a
    // single hit.
    if (FirstLevelEnemyHealth* enemy = sniper_enemy_of(*hit.game_object))
        enemy->FirstLevelEnemyJoon -= 1;
    else
        report_missing_once(
            *this, "Level1Enemy",
            "a collider tagged \"Level1Enemy\" has no FirstLevelEnemyHealth on it or above it; "
            "the shot takes no life");
    remove_bullet(1.5f);
}

// fired_ is left out of the registered fields, as it is working state that each shot sets anew.
void SniperController::reflect(TypeBuilder<SniperController>& t) {
    FPS_FIELD(t, AnimSniper);
    FPS_FIELD(t, SniperGun);
    FPS_FIELD(t, CharacterHand1);
    FPS_FIELD(t, CharacterHand2);
    FPS_FIELD(t, CameraMain);
    FPS_FIELD(t, CameraSniper);
    FPS_FIELD(t, FirePlace);
    FPS_FIELD(t, Hadaf);
    FPS_FIELD(t, Muzzle);
    FPS_FIELD(t, MuzzlePoint);
    FPS_FIELD(t, Aim);
    FPS_FIELD(t, Cover);
    FPS_FIELD(t, CanShot);
    FPS_FIELD(t, CanWait);
    FPS_FIELD(t, CanSlowMotion);
    FPS_FIELD(t, bullet);
    FPS_FIELD(t, speed);
    FPS_FIELD(t, CameraBullet);
    FPS_FIELD(t, distance);
    FPS_FIELD(t, offset);
    FPS_FIELD(t, gul);
    FPS_FIELD(t, impact);
    FPS_FIELD(t, Enemy);
    FPS_FIELD(t, BulletFirstLVL);
    FPS_FIELD(t, EnemyH);
    FPS_FIELD(t, Binocular);
    FPS_FIELD(t, BinocularHand1);
    FPS_FIELD(t, BinocularHand2);
    FPS_FIELD(t, StartCamera);
    FPS_FIELD(t, CameraBinocular);
    FPS_FIELD(t, BinocularImage);
    FPS_FIELD(t, yar);
    FPS_FIELD(t, RPGImpact);
    FPS_FIELD(t, RPGImpact2);
    FPS_FIELD(t, ExplosionFire);
    FPS_FIELD(t, CanFireEnemy);
    FPS_ROUTINE(t, Opening);
    FPS_ROUTINE(t, ScopeUp);
    FPS_ROUTINE(t, CoverLeft);
}
FPS_REGISTER_COMPONENT(SniperController)

}  // namespace fps
