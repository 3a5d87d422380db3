/*
 * Answers the scripted player's questions about the running scene afresh on each call and keeps no
 * state in between. hands_in_hand() gives the weapon as pointers to its live fields; view_camera()
 * falls back on those hands, and driving() and current_look() build on view_camera().
 * find_target() turns a step's value into an object, and aim_point() picks the spot on it. For
 * fights, sees() casts the ray on which nearest_in_sight() and heading_to_sight() both rest.
 */
#include "app/scripted_player/scene_probes.h"

#include "app/scripted_player/step_options.h"
#include "combat/fps_character_controller.h"
#include "combat/mouse_rotator.h"
#include "levels/two_four_five/helicopter_mini_gun.h"
#include "levels/two_four_five/tank_machine_gun.h"
#include "platform/packages/first_person_controller.h"
#include "platform/packages/tank_package.h"
#include "platform/packages/tank_turret.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "zombie/player_grenade_controller.h"
#include "zombie/player_knife_controller.h"
#include "zombie/zombie_gun_hands.h"

#include <fmt/format.h>
#include <algorithm>
#include <cmath>

namespace fps::scripted {

namespace {

// The same fields of both firearm families.
template <typename Gun>
HandsInHand firearm(Gun& g, const bool& aiming) {
    // The pointers lead into the gun itself, so they read its current values and must not be used
    // once the gun is gone. `aiming` comes in separately because the two families name that field
    // differently, and it has to be a reference to the member, as its address is kept.
    HandsInHand h;
    h.object = &g.game_object();
    h.magazine = &g.CurrentBulletsInMagazine;
    h.capacity = &g.MaxBulletsInMagazine;
    h.spare = &g.AllBulletsRemain;
    h.can_reload = &g.CanReload;
    h.aiming = &aiming;
    h.crouched = &g.Crouch;
    h.bullets_remain = &g.BulletsRemain;
    return h;
}

}  // namespace

FirstPersonController* player() {
    return find_object_of_type<FirstPersonController>();
}

HandsInHand hands_in_hand() {
    HandsInHand h;
    // The first kind found wins, firearms before light hands before mounted guns. Only the firearm
    // branches set a magazine, so has_magazine() is false for the rest, and with no match the
    // result tests false.
    if (FPSCharacterController* g = find_object_of_type<FPSCharacterController>()) {
        h = firearm(*g, g->aim);
        h.camera = g->CharacterMainCamera;
    } else if (ZombieGunHands* z = find_object_of_type<ZombieGunHands>()) {
        h = firearm(*z, z->isAiming);
        if (Camera* cam = z->playerCamera.get()) h.camera = &cam->game_object();
    } else if (PlayerGrenadeController* grenade = find_object_of_type<PlayerGrenadeController>()) {
        h.object = &grenade->game_object();
        h.crouched = &grenade->Crouch;
    } else if (PlayerKnifeController* knife = find_object_of_type<PlayerKnifeController>()) {
        h.object = &knife->game_object();
        h.crouched = &knife->Crouch;
    } else if (HelicopterMiniGun* minigun = find_object_of_type<HelicopterMiniGun>()) {
        h.object = &minigun->game_object();
        h.overheated = &minigun->overheated();
    } else if (TankMachineGun* tank_gun = find_object_of_type<TankMachineGun>()) {
        h.object = &tank_gun->game_object();
        h.overheated = &tank_gun->overheated();
        h.camera = tank_gun->SMG_Gun_Camera;
    }
    return h;
}

std::string gun_state(const HandsInHand& h) {
    if (!h) return "no gun in hand";
    // The test comes before the dereferences below; firearm() sets magazine and spare together, so
    // one check covers both.
    if (!h.has_magazine()) return fmt::format("{} has no magazine", h.object->name());
    return fmt::format("{} holds {}/{}", h.object->name(), *h.magazine, *h.spare);
}

Camera* view_camera() {
    if (Camera* c = Camera::main()) return c;
    if (const HandsInHand h = hands_in_hand(); h && h.camera) return h.camera->get_component<Camera>();
    return nullptr;
}

TankOrbitCamera* driving() {
    Camera* cam = view_camera();
    if (!cam) return nullptr;
    auto* orbit = cam->get_component<TankOrbitCamera>();
    return orbit && orbit->is_active_and_enabled() && orbit->current_tank ? orbit : nullptr;
}

bool gun_laid(const TankOrbitCamera& orbit) {
    GameObject* tank = orbit.current_tank.get();
    const TankTurret* turret = tank ? tank->get_component<TankTurret>() : nullptr;
    // A tank reference that has gone empty counts as laid too, just like a tank without a turret.
    return !turret || turret->on_target();
}

Look current_look() {
    Look look;
    if (TankOrbitCamera* orbit = driving()) {
        look.orbit = orbit;
        return look;
    }
    // The rotator may sit on the camera's own object or on any ancestor of it, and the first
    // enabled one found is taken. Driving was ruled out above, so at most one of the three looks
    // is ever set.
    if (Camera* cam = view_camera())
        for (MouseRotator* r : find_objects_of_type<MouseRotator>())
            if (r->enabled() && is_or_under(&cam->game_object(), &r->game_object())) {
                look.view = r;
                return look;
            }
    look.on_foot = player();
    return look;
}

GameObject* find_path(const std::string& path) {
    Scene& s = active_scene();
    // A path that leads to an inactive object gives null; the search by name runs only when the
    // path matches nothing.
    if (GameObject* o = s.find_by_path(path)) return o->active_in_hierarchy() ? o : nullptr;
    return s.find(path);
}

GameObject* find_descendant(GameObject& root, const std::string& name) {
    if (GameObject* direct = root.find_child(name)) return direct;
    // Goes depth first: one child's whole subtree is searched before its next sibling, so child
    // order decides between several matches. The root's own name is never compared.
    for (GameObject* child : root.children()) {
        if (child->name() == name) return child;
        if (GameObject* deeper = find_descendant(*child, name)) return deeper;
    }
    return nullptr;
}

GameObject* find_target(const StepContext& c, const Vec3& from, std::string& what) {
    GameObject* target = nullptr;
    std::string child;
    // `what` is filled in even when nothing is found, so a caller that gets null can still name
    // what it was waiting for.
    if (c.args.is_text(c.step.kind)) {
        what = fmt::format("active object \"{}\"", c.args.text(c.step.kind));
        target = find_path(c.args.text(c.step.kind));
    } else if (c.args.raw(c.step.kind).is_object()) {
        const StepArgs spec = options(c);
        child = spec.text_or("child", "");
        if (spec.has("object")) {
            what = fmt::format("active object \"{}\"", spec.text("object"));
            target = find_path(spec.text("object"));
        } else if (spec.has("tag")) {
            const std::string tag = spec.text("tag");
            what = "active object tagged \"" + tag + "\"";
            float best = 0;
            for (GameObject* o : find_all_with_tag(tag)) {
                const float d = glm::length(o->position() - from);
                // The first tagged object is taken whatever its distance, which is why best can
                // start at 0. With distances 8, 5 and 5 the second object wins, since a tie does
                // not replace it.
                if (!target || d < best) {
                    target = o;
                    best = d;
                }
            }
        } else {
            what = "object: name one with \"object\": path or \"tag\": tag";
        }
    } else {
        c.args.wrong(c.step.kind, "an object's path, {\"object\": path} or {\"tag\": tag}");
    }
    // The child is looked up only under the object already chosen: if the nearest tagged one has
    // no such child the result is null, even when one farther off has it.
    if (target && !child.empty()) {
        what += " with a child \"" + child + "\"";
        target = find_descendant(*target, child);
    }
    return target;
}

Vec3 aim_point(const GameObject& o) {
    // Collider centres are in the object's local space, so they need transforming before they
    // compare with world positions. Colliders on children are not consulted.
    if (auto* b = o.get_component<BoxCollider>()) return o.transform_point(b->center());
    if (auto* s = o.get_component<SphereCollider>()) return o.transform_point(s->center());
    if (auto* c = o.get_component<CapsuleCollider>()) return o.transform_point(c->center());
    return o.position();
}

bool sees(Vec3 eye, const Enemy& e) {
    const Vec3 to = e.aim - eye;
    const float length = glm::length(to);
    // An eye on the aim point counts as seeing it; this also keeps the division below away from a
    // zero length.
    if (length < 1e-3f) return true;
    // The ray runs one unit past the aim point, so a surface lying slightly behind that point is
    // still met. A ray that meets nothing counts as not seen.
    const std::optional<RaycastHit> hit = Physics::raycast(eye, to / length, length + 1);
    return hit && is_or_under(hit->game_object, e.object);
}

const Enemy* nearest_in_sight(const std::vector<Enemy>& enemies, Vec3 eye) {
    std::vector<const Enemy*> by_distance;
    for (const Enemy& e : enemies) by_distance.push_back(&e);
    // Sorting first means rays are cast only until one enemy is seen, and ties keep the list's
    // order. The result points into the caller's vector, so it lasts only as long as that vector
    // stays unchanged.
    std::stable_sort(by_distance.begin(), by_distance.end(), [&](const Enemy* a, const Enemy* b) {
        return glm::length(a->aim - eye) < glm::length(b->aim - eye);
    });
    for (const Enemy* e : by_distance)
        if (sees(eye, *e)) return e;
    return by_distance.empty() ? nullptr : by_distance.front();
}

float flat_distance(Vec3 a, Vec3 b) {
    // Height is left out: (0, 5, 0) and (3, 9, 4) are 5 apart.
    return std::hypot(a.x - b.x, a.z - b.z);
}

Vec3 heading_at(int i) {
    // Splits the full circle into 16 steps of 22.5 degrees: 0 gives (0, 0, 1) and 4 gives (1, 0,
    // 0).
    const float a = 6.2831853f * static_cast<float>(i) / kHeadings;
    return Vec3(std::sin(a), 0, std::cos(a));
}

bool ground_under(Vec3 ahead) {
    // The ray starts 1.5 above the point and is 4 long, so it reaches 2.5 below: a drop of 2
    // passes and one of 3 does not.
    return Physics::raycast(ahead + Vec3(0, 1.5f, 0), Vec3(0, -1, 0), 4).has_value();
}

Vec3 heading_to_sight(Vec3 at, float eye_height, const Enemy& target,
                      const std::function<float(Vec3 ahead)>& score) {
    Vec3 best_heading(0, 0, 0);
    float best = 0;
    for (int i = 0; i < kHeadings; ++i) {
        const Vec3 heading = heading_at(i);
        const Vec3 ahead = at + heading * kStride;
        if (!ground_under(ahead)) continue;
        if (!sees(ahead + Vec3(0, eye_height, 0), target)) continue;
        const float rated = score(ahead);
        // The strict comparison against a start of 0 drops headings rated 0 or less, and the lower
        // index wins a tie. If all are dropped the zero vector comes back, so test for it before
        // normalizing.
        if (rated > best) {
            best = rated;
            best_heading = heading;
        }
    }
    return best_heading;
}

std::string where_the_fight_stands(Vec3 at, const HandsInHand& hands, const GameObject* target,
                                   const std::vector<Enemy>& enemies, std::string_view living) {
    std::string text = fmt::format("player at {}, {}; target ", where_is(at), gun_state(hands));
    text += target ? fmt::format("{} at {}", name_of(target), where_is(target->position())) : "none";
    text += fmt::format("; {} {}", enemies.size(), living);
    // Keeps the message readable in a large fight: 30 enemies give 24 entries and " and 6 more".
    // `target` may be null, but the object of each listed enemy may not.
    constexpr size_t kListed = 24;
    for (size_t i = 0; i < enemies.size() && i < kListed; ++i)
        text += fmt::format("{} {} at {}", i == 0 ? ":" : ",", name_of(enemies[i].object),
                            where_is(enemies[i].object->position()));
    if (enemies.size() > kListed) text += fmt::format(" and {} more", enemies.size() - kListed);
    return text;
}

bool is_or_under(const GameObject* hit, const GameObject* target) {
    // Rays often meet a collider on a child object, so descendants of the target count as the
    // target.
    return hit && (hit == target || hit->is_child_of(target));
}

}  // namespace fps::scripted
