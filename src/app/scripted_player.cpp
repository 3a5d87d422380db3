#include "app/scripted_player.h"

#include "combat/fps_character_controller.h"
#include "combat/mouse_rotator.h"
#include "platform/core/core.h"
#include "platform/packages/first_person_controller.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "platform/ui/input.h"
#include "platform/ui/ui.h"
#include "progress/end_lose_menu.h"
#include "zombie/player_grenade_controller.h"
#include "zombie/player_knife_controller.h"
#include "zombie/shop_trigger.h"
#include "zombie/zombie_controller.h"
#include "zombie/zombie_drone_controller.h"
#include "zombie/zombie_first_level_scene_manager.h"
#include "zombie/zombie_gun_change_manager.h"
#include "zombie/zombie_gun_hands.h"
#include "zombie/zombie_level_machine_gun.h"
#include "zombie/zombie_shop_manager.h"
#include "zombie/zombie_waves.h"

#include <fmt/format.h>
#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <vector>

namespace fps {

namespace {

// A player turns the look by a swipe of at most this much per frame.
constexpr float kMaxTurnPerFrame = 15;
constexpr double kDefaultTimeout = 10;

std::string where_is(Vec3 p) {
    return fmt::format("({:.2f}, {:.2f}, {:.2f})", p.x, p.y, p.z);
}

std::string name_of(const GameObject* o) {
    return o ? fmt::format("\"{}\"", o->path()) : std::string("nothing");
}

// The step's own options: the value of its kind key when that is an object.
StepArgs options(const StepContext& c) {
    return c.args.nested(c.step.kind);
}

double timeout(const StepContext& c, double fallback = kDefaultTimeout) {
    return c.args.number_or("timeout", fallback, 0, 24 * 3600);
}

double real_elapsed(const StepContext& c) {
    return c.engine.unscaled_time() - c.step_start_real;
}

bool timed_out(const StepContext& c, double fallback = kDefaultTimeout) {
    return real_elapsed(c) > timeout(c, fallback);
}

std::string seconds_text(double s) {
    return fmt::format("{} s", s);
}

// A one-of-a-kind object of the running scene (the run director, the player vitals, the kiosk,
// the category page), looked up once and then kept by handle: the handle goes empty when its
// object goes, and an object switched off is looked up again. A fight asks for these every frame.
template <typename T>
T* one_of_a_kind() {
    static Ref<T> kept;
    if (T* t = kept.get(); t && t->enabled() && t->game_object().active_in_hierarchy()) return t;
    T* found = find_object_of_type<T>();
    kept = found;
    return found;
}

FirstPersonController* player() {
    return find_object_of_type<FirstPersonController>();
}

// The weapon in hand, whichever hands class it is: the story and zombie-mode firearms, the zombie
// mode's own guns (shotgun, crossbow, grenade launcher) and the light hands (grenade, knife),
// which have no magazine and do not aim. The fields are read, never written.
struct HandsInHand {
    GameObject* object = nullptr;
    const int* magazine = nullptr;
    const int* capacity = nullptr;  // a full magazine
    const int* spare = nullptr;
    const bool* can_reload = nullptr;  // false while a reload runs
    const bool* aiming = nullptr;
    const bool* crouched = nullptr;
    const bool* bullets_remain = nullptr;  // the gun's own "may fire" flag for its rounds
    Ref<GameObject> camera;

    explicit operator bool() const { return object != nullptr; }
    bool has_magazine() const { return magazine != nullptr; }
};

// The same fields of both firearm families.
template <typename Gun>
HandsInHand firearm(Gun& g, const bool& aiming) {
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

HandsInHand hands_in_hand() {
    HandsInHand h;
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
    }
    return h;
}

std::string gun_state(const HandsInHand& h) {
    if (!h) return "no gun in hand";
    if (!h.has_magazine()) return fmt::format("{} has no magazine", h.object->name());
    return fmt::format("{} holds {}/{}", h.object->name(), *h.magazine, *h.spare);
}

Camera* view_camera() {
    if (Camera* c = Camera::main()) return c;
    if (const HandsInHand h = hands_in_hand(); h && h.camera) return h.camera->get_component<Camera>();
    return nullptr;
}

GameObject* find_path(const std::string& path) {
    Scene& s = active_scene();
    if (GameObject* o = s.find_by_path(path)) return o->active_in_hierarchy() ? o : nullptr;
    return s.find(path);
}

GameObject* find_descendant(GameObject& root, const std::string& name) {
    if (GameObject* direct = root.find_child(name)) return direct;
    for (GameObject* child : root.children()) {
        if (child->name() == name) return child;
        if (GameObject* deeper = find_descendant(*child, name)) return deeper;
    }
    return nullptr;
}

// What an aim_at or walk_to step is after: an object by path, or the nearest active object with
// a tag, optionally a child of it by name. `what` describes it for messages.
GameObject* find_target(const StepContext& c, const Vec3& from, std::string& what) {
    GameObject* target = nullptr;
    std::string child;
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
                if (!target || d < best) {
                    target = o;
                    best = d;
                }
            }
        } else {
            what = "object: name one with \"object\": path or \"tag\": tag";
        }
    }
    if (target && !child.empty()) {
        what += " with a child \"" + child + "\"";
        target = find_descendant(*target, child);
    }
    return target;
}

// The point to aim at: the middle of the object's collider, else its position.
Vec3 aim_point(const GameObject& o) {
    if (auto* b = o.get_component<BoxCollider>()) return o.transform_point(b->center());
    if (auto* s = o.get_component<SphereCollider>()) return o.transform_point(s->center());
    if (auto* c = o.get_component<CapsuleCollider>()) return o.transform_point(c->center());
    return o.position();
}

float degrees(float radians) {
    return radians * 180.0f / 3.14159265f;
}

// Yaw (to the right) and pitch (up) in degrees that turn `from` onto `to`.
Vec2 turn_between(Vec3 from, Vec3 to) {
    const float yaw = degrees(std::atan2(from.z * to.x - from.x * to.z, from.x * to.x + from.z * to.z));
    const float elevation_from = degrees(std::asin(std::clamp(normalized(from).y, -1.0f, 1.0f)));
    const float elevation_to = degrees(std::asin(std::clamp(normalized(to).y, -1.0f, 1.0f)));
    return {yaw, elevation_to - elevation_from};
}

// Swipes the look pad by (yaw, pitch) degrees for the next frame, at most a swipe's worth.
// Returns false when the look does not turn at all.
bool swipe(StepContext& c, FirstPersonController& p, Vec2 turn, std::string& error) {
    if (p.x_sensitivity == 0 || p.y_sensitivity == 0) {
        error =
            "the look does not turn: the first-person controller's sensitivity is 0 (is "
            "\"FPSSensitivityValue\" saved?)";
        return false;
    }
    const float yaw = std::clamp(turn.x, -kMaxTurnPerFrame, kMaxTurnPerFrame);
    const float pitch = std::clamp(turn.y, -kMaxTurnPerFrame, kMaxTurnPerFrame);
    if (yaw != 0) c.input.add_axis_delta("Mouse X", yaw / p.x_sensitivity);
    if (pitch != 0) c.input.add_axis_delta("Mouse Y", pitch / p.y_sensitivity);
    return true;
}

bool is_or_under(const GameObject* hit, const GameObject* target) {
    return hit && (hit == target || hit->is_child_of(target));
}

// The manned gun post's look, while the player on foot is off.
MouseRotator* post_look() {
    if (ZombieLevelMachineGun* post = find_object_of_type<ZombieLevelMachineGun>())
        return post->get_component<MouseRotator>();
    return nullptr;
}

// The same swipe on the gun post, whose look turns by rotationSpeed degrees per unit.
bool swipe_post(StepContext& c, MouseRotator& look, Vec2 turn, std::string& error) {
    if (look.rotationSpeed == 0) {
        error = "the gun post does not turn: its MouseRotator's rotationSpeed is 0";
        return false;
    }
    const float yaw = std::clamp(turn.x, -kMaxTurnPerFrame, kMaxTurnPerFrame);
    const float pitch = std::clamp(turn.y, -kMaxTurnPerFrame, kMaxTurnPerFrame);
    if (yaw != 0) c.input.add_axis_delta("Mouse X", yaw / look.rotationSpeed);
    if (pitch != 0) c.input.add_axis_delta("Mouse Y", pitch / look.rotationSpeed);
    return true;
}

StepResult aim_at(StepContext& c) {
    FirstPersonController* p = player();
    MouseRotator* post = p ? nullptr : post_look();
    Camera* cam = view_camera();
    if ((!p && !post) || !cam) return StepResult::failed("no player with a camera in the scene");
    std::string what;
    GameObject* target = find_target(c, cam->game_object().position(), what);
    if (!target) return StepResult::failed("found no " + what + " to aim at");

    const Ray ray = cam->viewport_point_to_ray({0.5f, 0.5f, 0});
    const std::optional<RaycastHit> hit = Physics::raycast(ray.origin, ray.direction);
    if (hit && is_or_under(hit->game_object, target)) return StepResult::done();

    const Vec3 to = aim_point(*target) - ray.origin;
    const Vec2 turn = turn_between(ray.direction, to);
    if (timed_out(c, 5))
        return StepResult::failed(fmt::format(
            "the screen centre did not meet {} within {}; it meets {}{}, {:.1f} deg of yaw "
            "and {:.1f} of pitch away",
            name_of(target), seconds_text(timeout(c, 5)), name_of(hit ? hit->game_object : nullptr),
            hit ? " at " + where_is(hit->point) : std::string(), turn.x, turn.y));
    std::string error;
    if (p ? !swipe(c, *p, turn, error) : !swipe_post(c, *post, turn, error))
        return StepResult::failed("" + error);
    return StepResult::running();
}

StepResult look(StepContext& c) {
    FirstPersonController* p = player();
    if (!p) return StepResult::failed("no player in the scene");
    if (c.first) {
        const StepArgs o = options(c);
        c.scratch["left"] = {o.number_or("yaw", 0, -3600, 3600), o.number_or("pitch", 0, -3600, 3600)};
    }
    Vec2 left(c.scratch["left"][0].get<float>(), c.scratch["left"][1].get<float>());
    if (std::fabs(left.x) < 1e-4f && std::fabs(left.y) < 1e-4f) return StepResult::done();
    const Vec2 now(std::clamp(left.x, -kMaxTurnPerFrame, kMaxTurnPerFrame),
                   std::clamp(left.y, -kMaxTurnPerFrame, kMaxTurnPerFrame));
    std::string error;
    if (!swipe(c, *p, now, error)) return StepResult::failed("" + error);
    left -= now;
    c.scratch["left"] = {left.x, left.y};
    return StepResult::running();
}

// Fire on the manned gun post, which never runs dry: shots are counted by its shot clock.
StepResult fire_post(StepContext& c, ZombieLevelMachineGun& post) {
    const StepArgs o = options(c);
    constexpr int kMaxShots = 1000000;
    std::optional<int> shots;
    std::optional<double> seconds;
    if (c.args.is_number("fire")) shots = c.args.index("fire", 1, kMaxShots);
    if (o.has("shots")) shots = o.index("shots", 1, kMaxShots);
    if (o.has("seconds")) seconds = o.number("seconds", 0, 24 * 3600);
    if (!shots && !seconds)
        return StepResult::failed(
            "say how long on the gun post: a number of shots, {\"shots\": n} or {\"seconds\": s}");
    if (c.first) {
        c.scratch["fired"] = 0;
        c.scratch["last"] = post.lastFireTime;
        c.input.press_mouse_button(0);
        return StepResult::running();
    }
    if (post.lastFireTime != c.scratch["last"].get<float>()) {
        c.scratch["fired"] = c.scratch["fired"].get<int>() + 1;
        c.scratch["last"] = post.lastFireTime;
    }
    const int fired = c.scratch["fired"].get<int>();
    if ((shots && fired >= *shots) || (seconds && c.engine.time() - c.step_start_time + 1e-9 >= *seconds)) {
        c.input.release_mouse_button(0);
        return StepResult::done();
    }
    if (timed_out(c, seconds ? *seconds + kDefaultTimeout : kDefaultTimeout)) {
        c.input.release_mouse_button(0);
        return StepResult::failed(fmt::format("the gun post fired {}{} shots within {}", fired,
                                              shots ? fmt::format(" of {}", *shots) : std::string(),
                                              seconds_text(timeout(c))));
    }
    return StepResult::running();
}

StepResult fire(StepContext& c) {
    // The manned post's gun is the one in hand, whatever hands the player left up on foot.
    if (ZombieLevelMachineGun* post = find_object_of_type<ZombieLevelMachineGun>())
        return fire_post(c, *post);
    const HandsInHand g = hands_in_hand();
    if (!g) return StepResult::failed("no gun in hand");
    if (!g.has_magazine())
        return StepResult::failed(
            fmt::format("{} is not a gun (use throw_grenade or stab)", name_of(g.object)));
    const StepArgs o = options(c);
    constexpr int kMaxShots = 1000000;
    std::optional<int> shots;
    std::optional<double> seconds;
    if (c.args.is_number("fire")) shots = c.args.index("fire", 1, kMaxShots);
    if (o.has("shots")) shots = o.index("shots", 1, kMaxShots);
    if (o.has("seconds")) seconds = o.number("seconds", 0, 24 * 3600);
    const bool until_empty = o.flag_or("until_empty", false);
    if (!shots && !seconds && !until_empty)
        return StepResult::failed(
            "say how long: a number of shots, {\"shots\": n}, {\"seconds\": s} or "
            "{\"until_empty\": true}");

    if (c.first) {
        c.scratch["fired"] = 0;
        c.scratch["last"] = *g.magazine;
        c.scratch["gun"] = g.object->path();
        c.input.press_mouse_button(0);
        return StepResult::running();
    }
    const int last = c.scratch["last"].get<int>();
    if (g.object->path() == c.scratch["gun"].get<std::string>() && *g.magazine < last)
        c.scratch["fired"] = c.scratch["fired"].get<int>() + (last - *g.magazine);
    c.scratch["last"] = *g.magazine;
    const int fired = c.scratch["fired"].get<int>();

    const bool done = (shots && fired >= *shots) || (until_empty && *g.magazine == 0) ||
                      (seconds && c.engine.time() - c.step_start_time + 1e-9 >= *seconds);
    if (done) {
        c.input.release_mouse_button(0);
        return StepResult::done();
    }
    if (timed_out(c, seconds ? *seconds + kDefaultTimeout : kDefaultTimeout)) {
        c.input.release_mouse_button(0);
        return StepResult::failed(fmt::format("fired {}{} shots within {}; {}", fired,
                                              shots ? fmt::format(" of {}", *shots) : std::string(),
                                              seconds_text(timeout(c)), gun_state(g)));
    }
    return StepResult::running();
}

StepResult reload(StepContext& c) {
    const HandsInHand g = hands_in_hand();
    if (!g) return StepResult::failed("no gun in hand");
    if (!g.has_magazine()) return StepResult::failed(name_of(g.object) + " has nothing to reload");
    if (c.first) {
        // A gun already reloading (the automatic reload) only needs the wait.
        c.scratch["started"] = !*g.can_reload;
        if (*g.can_reload) c.input.tap_key("R");
        return StepResult::running();
    }
    if (!c.scratch["started"].get<bool>()) {
        if (*g.can_reload)
            return StepResult::failed("R started no reload (" + gun_state(g) +
                                      "; a full magazine or an empty spare pool does not reload)");
        c.scratch["started"] = true;
    }
    if (*g.can_reload) return StepResult::done();
    if (timed_out(c))
        return StepResult::failed("still reloading after " + seconds_text(timeout(c)) + "; " + gun_state(g));
    return StepResult::running();
}

// Presses `key` (or clicks the secondary button) until the gun's flag reads `want`.
StepResult toggle_to(StepContext& c, const char* step, const bool* HandsInHand::*flag, const char* key) {
    const HandsInHand g = hands_in_hand();
    if (!g) return StepResult::failed("no gun in hand");
    if (!(g.*flag)) return StepResult::failed(fmt::format("{} cannot {}", name_of(g.object), step));
    const Json& v = c.args.raw(step);
    if (!v.is_boolean() && !v.is_null() && !v.is_object()) c.args.wrong(step, "true or false");
    const bool want = v.is_boolean() ? v.get<bool>() : true;
    if (*(g.*flag) == want) return StepResult::done();
    if (!c.first && c.scratch.contains("pressed"))
        return StepResult::failed(fmt::format("pressing {} did not turn {} {} ({})",
                                              key ? key : "the aim button", step, want ? "on" : "off",
                                              gun_state(g)));
    if (key)
        c.input.tap_key(key);
    else
        c.input.click_mouse_button(1);
    c.scratch["pressed"] = true;
    return StepResult::running();
}

StepResult aim(StepContext& c) {
    return toggle_to(c, "aim", &HandsInHand::aiming, nullptr);
}

StepResult crouch(StepContext& c) {
    return toggle_to(c, "crouch", &HandsInHand::crouched, "C");
}

StepResult sprint(StepContext& c) {
    if (c.args.raw("sprint").is_boolean()) {
        if (c.args.flag("sprint"))
            c.input.press_key("LeftShift");
        else
            c.input.release_key("LeftShift");
        return StepResult::done();
    }
    if (!c.args.is_number("sprint")) c.args.wrong("sprint", "true, false or the seconds to sprint");
    const double seconds = c.args.number("sprint", 0, 24 * 3600);
    if (c.first) c.input.press_key("LeftShift");
    if (c.engine.time() - c.step_start_time + 1e-9 < seconds) return StepResult::running();
    c.input.release_key("LeftShift");
    return StepResult::done();
}

StepResult swap_weapon(StepContext& c) {
    const HandsInHand g = hands_in_hand();
    if (c.first) {
        c.scratch["from"] = g ? g.object->path() : std::string();
        c.input.tap_key("U");
        return StepResult::running();
    }
    if (g && g.object->path() != c.scratch["from"].get<std::string>()) return StepResult::done();
    if (timed_out(c, 5))
        return StepResult::failed(fmt::format("still holding {} {} after pressing U",
                                              g ? name_of(g.object) : std::string("no gun"),
                                              seconds_text(timeout(c, 5))));
    return StepResult::running();
}

// A point [x, y, z] held by option `key`; none when the option holds no list.
std::optional<Vec3> point_of(const StepArgs& a, std::string_view key) {
    const Json& j = a.raw(key);
    if (!j.is_array()) return std::nullopt;
    constexpr double kFar = 1e6;
    auto coordinate = [&](size_t i) {
        if (!j[i].is_number() || !(std::fabs(j[i].get<double>()) <= kFar))
            a.wrong(key, "a point [x, y, z] of numbers within 1e6");
        return j[i].get<float>();
    };
    if (j.size() != 3) a.wrong(key, "a point [x, y, z]");
    return Vec3(coordinate(0), coordinate(1), coordinate(2));
}

void stop_walking(StepContext& c) {
    c.input.set_axis("Horizontal", 0);
    c.input.set_axis("Vertical", 0);
    c.input.release_key("W");
}

StepResult walk_to(StepContext& c) {
    FirstPersonController* p = player();
    if (!p) return StepResult::failed("no player in the scene");
    GameObject& body = p->game_object();
    const StepArgs o = options(c);
    std::optional<Vec3> goal = point_of(c.args, "walk_to");
    std::string what = goal ? where_is(*goal) : std::string();
    if (!goal && o.has("point")) {
        goal = point_of(o, "point");
        if (!goal) o.wrong("point", "a point [x, y, z]");
        what = where_is(*goal);
    }
    if (!goal) {
        if (GameObject* t = find_target(c, body.position(), what)) goal = t->position();
    }
    if (!goal) return StepResult::failed("found no " + (what.empty() ? "point [x, y, z] or object" : what));
    const float within = static_cast<float>(o.number_or("within", 0.5, 0, 1e6));

    Vec3 flat = *goal - body.position();
    flat.y = 0;
    const float distance = glm::length(flat);
    if (distance <= within) {
        stop_walking(c);
        return StepResult::done();
    }
    if (timed_out(c, 20)) {
        stop_walking(c);
        return StepResult::failed(fmt::format("got to {}, {:.2f} m short of {} after {}",
                                              where_is(body.position()), distance, what,
                                              seconds_text(timeout(c, 20))));
    }
    // The movement stick, pushed towards the goal in the player's own frame; eased near it so a
    // step does not overshoot.
    Vec3 local = body.inverse_transform_direction(flat / distance);
    const float push = std::clamp(distance, 0.2f, 1.0f);
    c.input.set_axis("Horizontal", local.x * push);
    c.input.set_axis("Vertical", local.z * push);
    if (c.first) c.input.press_key("W");
    return StepResult::running();
}

// The first active, usable button whose click calls `method`.
Button* button_calling(std::string_view method) {
    for (Button* b : active_scene().find_objects_of_type<Button>(false)) {
        if (!b->game_object().active_in_hierarchy()) continue;
        for (const UiBinding& binding : b->on_click)
            if (binding.method == method) return b;
    }
    return nullptr;
}

bool tap_calling(std::string_view method) {
    Button* b = button_calling(method);
    return b && b->tap();
}

// The weapon categories of the zombie mode: the page's select method and the hands it brings up.
struct Category {
    const char* name;
    const char* select;
    Ref<GameObject> ZombieGunChangeManager::*hands;
};
constexpr Category kCategories[] = {
    {"RiflesAndSniper", "RiflesAndSniperSelect", &ZombieGunChangeManager::RiflesAndSniper},
    {"PistolsAndSMG", "PistolsAndSMGSelect", &ZombieGunChangeManager::PistolsAndSMG},
    {"Shotgun", "ShotgunSelect", &ZombieGunChangeManager::ShotGun},
    {"GrenadeLauncher", "GrenadeLauncherSelect", &ZombieGunChangeManager::GrenadeLauncher},
    {"Grenade", "GrenadeSelect", &ZombieGunChangeManager::Grenade},
    {"Crossbow", "CrossbowSelect", &ZombieGunChangeManager::Crossbow},
};

const Category* category_named(std::string_view name) {
    for (const Category& k : kCategories)
        if (name == k.name) return &k;
    return nullptr;
}

constexpr const char* kCategoryList =
    "a category: RiflesAndSniper, PistolsAndSMG, Shotgun, GrenadeLauncher, Grenade or Crossbow";

// Opens the category page unless the category's button already shows, then taps that button.
// Empty when both taps were made, else what went wrong.
std::string tap_category(const Category& k) {
    if (!button_calling(k.select) && !tap_calling("GunChangePageOpen"))
        return "found no usable button that opens the weapon category page";
    if (!tap_calling(k.select)) {
        tap_calling("GunChangePageClose");
        return std::string("the weapon category page shows no usable button for ") + k.name;
    }
    return {};
}

bool category_in_hand(const ZombieGunChangeManager& page, const Category& k) {
    const GameObject* hands = (page.*k.hands).get();
    return hands && hands->active_in_hierarchy();
}

// {"pick_weapon": "Grenade"}: opens the weapon category page, taps the category's button and
// waits until its hands are in hand.
StepResult pick_weapon(StepContext& c) {
    const Category* k = category_named(c.args.text("pick_weapon"));
    if (!k) c.args.wrong("pick_weapon", kCategoryList);
    ZombieGunChangeManager* page = one_of_a_kind<ZombieGunChangeManager>();
    if (!page) return StepResult::failed("no weapon category page in the scene");
    if (c.first) {
        const std::string error = tap_category(*k);
        if (!error.empty()) return StepResult::failed(error);
        return StepResult::running();
    }
    const GameObject* hands = (page->*k->hands).get();
    const bool waited = c.engine.time() - c.step_start_time + 1e-9 >= ZombieGunChangeManager::kSwitchDelay;
    if (waited && category_in_hand(*page, *k)) return StepResult::done();
    if (timed_out(c, 5))
        return StepResult::failed(
            fmt::format("picked {}, but its hands {} are {} after {} (the page holds \"{}\")", k->name,
                        name_of(hands), hands && hands->active_in_hierarchy() ? "on" : "off",
                        seconds_text(timeout(c, 5)), page->SelectedGun));
    return StepResult::running();
}

// {"man_post": true}: taps the gun post's take button (or buys the post first when only the
// buy button shows) and waits until the post's gun is manned; {"man_post": false} taps the
// exit button and waits until the player is back on foot.
StepResult man_post(StepContext& c) {
    const bool on = c.args.raw("man_post").is_boolean() ? c.args.flag("man_post") : true;
    const bool manned = find_object_of_type<ZombieLevelMachineGun>() != nullptr;
    if (on == manned && !c.first) return StepResult::done();
    if (c.first) {
        if (on == manned) return StepResult::done();
        if (on) {
            if (!tap_calling("MachineGunTake")) {
                if (!tap_calling("MachinegunBuy"))
                    return StepResult::failed(
                        "the gun post shows neither its take nor its buy button (is the player in its "
                        "zone?)");
                c.scratch["buying"] = true;
            }
        } else if (!tap_calling("ExitMachineGun")) {
            return StepResult::failed("the gun post shows no usable exit button");
        }
        return StepResult::running();
    }
    if (on && c.scratch.contains("buying") && !c.scratch.contains("accepted")) {
        if (!tap_calling("MachinegunBuyAccept"))
            return StepResult::failed("the gun post's purchase page shows no accept button");
        c.scratch["accepted"] = true;
        return StepResult::running();
    }
    if (timed_out(c, 2)) {
        Button* broke = button_calling("MachinegunBuyAccept");
        return StepResult::failed(
            fmt::format("the gun post is still {} after {}{}", manned ? "manned" : "not manned",
                        seconds_text(timeout(c, 2)),
                        broke ? " (the purchase page is still open: not enough run money?)" : ""));
    }
    return StepResult::running();
}

// {"throw_grenade": n}: presses the fire button with the grenade hands up, once per grenade,
// waiting each time until the throw has left the hands.
StepResult throw_grenade(StepContext& c) {
    const int count = c.args.is_number("throw_grenade") ? c.args.index("throw_grenade", 1, 1000) : 1;
    PlayerGrenadeController* hands = find_object_of_type<PlayerGrenadeController>();
    if (!hands) return StepResult::failed("no grenade hands in hand (pick the Grenade category first)");
    if (c.first) {
        c.scratch["thrown"] = 0;
        c.scratch["left"] = hands->RemainGrenadesNumber;
        c.scratch["pressed_at"] = -1.0;
    }
    int thrown = c.scratch["thrown"].get<int>();
    const int left = c.scratch["left"].get<int>();
    if (hands->RemainGrenadesNumber < left) {
        thrown += left - hands->RemainGrenadesNumber;
        c.scratch["thrown"] = thrown;
        c.scratch["left"] = hands->RemainGrenadesNumber;
        c.scratch["pressed_at"] = -1.0;
    }
    if (thrown >= count) return StepResult::done();
    if (hands->RemainGrenadesNumber <= 0)
        return StepResult::failed(fmt::format("threw {} of {} grenades; none is left", thrown, count));
    if (timed_out(c, 5.0 * count))
        return StepResult::failed(fmt::format("threw {} of {} grenades within {}; {} left", thrown, count,
                                              seconds_text(timeout(c, 5.0 * count)),
                                              hands->RemainGrenadesNumber));
    // One press per throw; pressed again when the throw did not start within 2 s.
    const double pressed_at = c.scratch["pressed_at"].get<double>();
    if (pressed_at < 0 || c.engine.time() - pressed_at > 2) {
        c.input.click_mouse_button(0);
        c.scratch["pressed_at"] = c.engine.time();
    }
    return StepResult::running();
}

// {"stab": n}: presses the fire button with the knife hands up, once per attack, waiting each
// time until the attack's window has opened and closed again.
StepResult stab(StepContext& c) {
    const int count = c.args.is_number("stab") ? c.args.index("stab", 1, 1000) : 1;
    PlayerKnifeController* knife = find_object_of_type<PlayerKnifeController>();
    if (!knife) return StepResult::failed("no knife hands in hand");
    if (c.first) {
        c.scratch["done"] = 0;
        c.scratch["open"] = false;
        c.scratch["pressed_at"] = -1.0;
    }
    int done = c.scratch["done"].get<int>();
    if (knife->IsAttacking) c.scratch["open"] = true;
    if (!knife->IsAttacking && c.scratch["open"].get<bool>()) {
        c.scratch["done"] = ++done;
        c.scratch["open"] = false;
        c.scratch["pressed_at"] = -1.0;
    }
    if (done >= count) return StepResult::done();
    if (timed_out(c, 3.0 * count))
        return StepResult::failed(fmt::format("finished {} of {} knife attacks within {}", done, count,
                                              seconds_text(timeout(c, 3.0 * count))));
    const double pressed_at = c.scratch["pressed_at"].get<double>();
    if (!knife->IsAttacking && (pressed_at < 0 || c.engine.time() - pressed_at > 1.5)) {
        c.input.click_mouse_button(0);
        c.scratch["pressed_at"] = c.engine.time();
    }
    return StepResult::running();
}

// ---- fighting a whole run ----------------------------------------------------------------------

// A live enemy of the run: a zombie not yet down or a drone not yet destroyed, with the point the
// scripted player aims at (the zombie's body, the drone's hull).
struct Enemy {
    GameObject* object = nullptr;
    Vec3 aim{0, 0, 0};
    bool flies = false;
};

// The director's copies still standing, oldest first.
std::vector<Enemy> live_enemies(const ZombieFirstLevelSceneManager& d) {
    std::vector<Enemy> out;
    for (const Ref<GameObject>& ref : d.spawned_enemies()) {
        GameObject* o = ref.get();
        if (!o || o->is_destroying() || !o->active_in_hierarchy()) continue;
        if (const auto* z = o->get_component<ZombieController>()) {
            if (z->ZombieDied || !z->enabled()) continue;
            GameObject* head = find_descendant(*o, "Head");
            GameObject* body = head ? head : find_descendant(*o, "Body");
            out.push_back({o, aim_point(body ? *body : *o), false});
        } else if (const auto* drone = o->get_component<ZombieDroneController>()) {
            if (drone->DroneHasBeenDestroyed || !drone->enabled()) continue;
            out.push_back({o, aim_point(*o), true});
        }
    }
    return out;
}

// Whether a ray from `eye` to the enemy's aim point meets the enemy before anything else.
bool sees(Vec3 eye, const Enemy& e) {
    const Vec3 to = e.aim - eye;
    const float length = glm::length(to);
    if (length < 1e-3f) return true;
    const std::optional<RaycastHit> hit = Physics::raycast(eye, to / length, length + 1);
    return hit && is_or_under(hit->game_object, e.object);
}

// The enemy nearest to `eye` that it sees; the nearest of all when none is in sight (behind
// cover, it is the one to turn to).
const Enemy* nearest_in_sight(const std::vector<Enemy>& enemies, Vec3 eye) {
    std::vector<const Enemy*> by_distance;
    for (const Enemy& e : enemies) by_distance.push_back(&e);
    std::stable_sort(by_distance.begin(), by_distance.end(), [&](const Enemy* a, const Enemy* b) {
        return glm::length(a->aim - eye) < glm::length(b->aim - eye);
    });
    for (const Enemy* e : by_distance)
        if (sees(eye, *e)) return e;
    return by_distance.empty() ? nullptr : by_distance.front();
}

// Headings on the ground a fighter weighs when it moves: kHeadings of them, kStride metres long.
constexpr int kHeadings = 16;
constexpr float kStride = 3;

Vec3 heading_at(int i) {
    const float a = 6.2831853f * static_cast<float>(i) / kHeadings;
    return Vec3(std::sin(a), 0, std::cos(a));
}

bool is_live_enemy(const GameObject* hit) {
    if (!hit) return false;
    if (const auto* z = hit->get_component_in_parent<ZombieController>()) return !z->ZombieDied;
    if (const auto* d = hit->get_component_in_parent<ZombieDroneController>())
        return !d->DroneHasBeenDestroyed;
    return false;
}

float flat_distance(Vec3 a, Vec3 b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

// Where the fight stands, for a step that fails: the wave, its kills, the target and every live
// enemy with its position.
std::string fight_report(const ZombieFirstLevelSceneManager& d, const std::vector<Enemy>& enemies,
                         const GameObject* target, Vec3 player, const HandsInHand& hands) {
    std::string text = fmt::format("wave {}: {} of {} kills, {} killed in all; player at {}, {}; target ",
                                   d.WaveNumber, d.killedUnitsNumber, wave_kill_target(d.WaveNumber),
                                   static_cast<int>(d.KilledZombiesNumber + d.DestroyedDronesNumber),
                                   where_is(player), gun_state(hands));
    text += target ? fmt::format("{} at {}", name_of(target), where_is(target->position())) : "none";
    text += fmt::format("; {} live enemies", enemies.size());
    constexpr size_t kListed = 24;
    for (size_t i = 0; i < enemies.size() && i < kListed; ++i)
        text += fmt::format("{} {} at {}", i == 0 ? ":" : ",", name_of(enemies[i].object),
                            where_is(enemies[i].object->position()));
    if (enemies.size() > kListed) text += fmt::format(" and {} more", enemies.size() - kListed);
    return text;
}

void let_go(StepContext& c) {
    stop_walking(c);
    c.input.release_mouse_button(0);
}

// Taps the first usable button under `root` (in creation order); false when none can be tapped.
bool tap_first_button_under(GameObject& root) {
    for (Button* b : active_scene().find_objects_of_type<Button>(false))
        if (is_or_under(&b->game_object(), &root) && b->tap()) return true;
    return false;
}

// Taps the level-up pick a fighter values most: bullet damage kills sooner, the shield and the
// health keep the player up longer; a special pick before any plain one. Else the first pick.
bool tap_pick(GameObject& page) {
    static constexpr std::string_view kPreferred[] = {
        "BulletDamageAmountIncreaseSpecial", "ShieldAmountIncreaseSpecial", "HeartAmountIncreaseSpecial",
        "BulletDamageAmountIncrease",        "HeartAmountIncrease",         "ShieldAmountIncrease",
    };
    for (std::string_view method : kPreferred)
        if (Button* b = button_calling(method); b && is_or_under(&b->game_object(), &page) && b->tap())
            return true;
    return tap_first_button_under(page);
}

// The categories a fight uses, in the order it falls back on them.
std::vector<const Category*> fight_categories(const StepArgs& o) {
    std::vector<const Category*> out;
    if (!o.has("categories")) {
        for (const char* name :
             {"RiflesAndSniper", "PistolsAndSMG", "Shotgun", "Crossbow", "GrenadeLauncher"})
            out.push_back(category_named(name));
        return out;
    }
    const Json& list = o.raw("categories");
    if (!list.is_array() || list.empty()) o.wrong("categories", "a list of weapon categories");
    for (const Json& name : list) {
        const Category* k = name.is_string() ? category_named(name.get<std::string>()) : nullptr;
        if (!k || std::string_view(k->name) == "Grenade")
            o.wrong("categories",
                    "a list of firearm categories: RiflesAndSniper, PistolsAndSMG, Shotgun, "
                    "GrenadeLauncher or Crossbow");
        out.push_back(k);
    }
    return out;
}

bool listed(const Json& list, std::string_view name) {
    for (const Json& j : list)
        if (j.get<std::string>() == name) return true;
    return false;
}

// What a trip to the kiosk buys: the ammunition refill when any gun has fired, the shield when it
// is not full, and extra lives up to `lives` while the run money keeps the price of a refill in
// hand. A purchase shows in the run money; a tap the shop refuses does not.
struct Basket {
    int lives = 0;

    static bool shield_short(const EndLoseMenu& v) { return v.Player_Shield < v.Max_Player_Shield; }
    // One more extra life is wanted, and the run money pays for it with a refill's price left.
    bool wants_life(const EndLoseMenu& v, const ZombieFirstLevelSceneManager& d) const {
        return v.FirstAidNumber < lives &&
               d.MoneyAmount >= ZombieShopManager::kExtraLifePrice + ZombieShopManager::kAmmoPrice;
    }
};

bool wants_shopping(const ZombieFirstLevelSceneManager& d, const EndLoseMenu* v, const Basket& basket) {
    const bool shield = v && Basket::shield_short(*v) && d.MoneyAmount >= ZombieShopManager::kShieldPrice;
    return !d.AmmoIsFull || shield || (v && basket.wants_life(*v, d));
}

// Taps the basket's purchases on the open kiosk page, the ammunition first on a trip for it and
// the shield first otherwise; true when the ammunition was bought.
bool fill_basket(const ZombieFirstLevelSceneManager& d, const EndLoseMenu* v, const Basket& basket,
                 bool for_ammunition) {
    auto bought = [&](std::string_view handler) {
        const float before = d.MoneyAmount;
        return tap_calling(handler) && d.MoneyAmount < before;
    };
    auto shield = [&] {
        if (v && Basket::shield_short(*v)) bought("ShieldBuy");
    };
    if (!for_ammunition) shield();
    const bool ammunition = !d.AmmoIsFull && bought("AmmoBuy");
    if (for_ammunition) shield();
    while (v && basket.wants_life(*v, d) && bought("ExtraLifeBuy")) {
    }
    return ammunition;
}

// The kiosk trip, between waves, for a spent shield or when every category is dry: walk into the
// kiosk, fill the basket, close it.
StepResult shop_trip(StepContext& c, FirstPersonController& p, const ZombieFirstLevelSceneManager& d,
                     const Basket& basket, const std::string& report) {
    ShopTrigger* kiosk = one_of_a_kind<ShopTrigger>();
    if (!kiosk)
        return StepResult::failed("out of ammunition in every category and no kiosk to buy from; " + report);
    GameObject* page = kiosk->ShopUI.get();
    if (page && page->active_in_hierarchy()) {
        stop_walking(c);
        if (!c.scratch.contains("bought")) {
            c.scratch["bought"] =
                fill_basket(d, one_of_a_kind<EndLoseMenu>(), basket, c.scratch.value("dry_trip", false));
            return StepResult::running();
        }
        if (!tap_calling("CloseShopButton"))
            return StepResult::failed("the kiosk page shows no close button; " + report);
        if (!c.scratch["bought"].get<bool>() && c.scratch.value("dry_trip", false))
            return StepResult::failed(
                "out of ammunition and the kiosk sold none (is the run money short?); " + report);
        c.scratch.erase("bought");
        c.scratch["approaching"] = false;
        c.scratch["backing_off"] = false;
        c.scratch["dry_trip"] = false;
        c.scratch["dry"] = Json::array();
        c.scratch["shopping"] = false;
        return StepResult::running();
    }
    // The kiosk opens on walking in, so a player still standing in it from the last visit steps
    // out first, to beyond the reach of its trigger.
    GameObject& body = p.game_object();
    Vec3 flat = kiosk->game_object().position() - body.position();
    flat.y = 0;
    const float distance = glm::length(flat);
    float reach = 1.5f;
    if (const auto* box = kiosk->game_object().get_component<BoxCollider>()) {
        const Vec3 size = box->size() * kiosk->game_object().lossy_scale();
        reach += 0.5f * std::hypot(size.x, size.z);
    }
    if (distance < reach && !c.scratch.value("backing_off", false) && !c.scratch.value("approaching", false))
        c.scratch["backing_off"] = true;
    if (c.scratch.value("backing_off", false) && distance > reach) {
        c.scratch["backing_off"] = false;
        c.scratch["approaching"] = true;
    }
    const float toward = c.scratch.value("backing_off", false) ? -1.0f : 1.0f;
    if (distance > 1e-3f) {
        const Vec3 local = body.inverse_transform_direction(toward * flat / distance);
        c.input.set_axis("Horizontal", local.x);
        c.input.set_axis("Vertical", local.z);
        c.input.press_key("W");
    } else {
        const Vec3 local = body.inverse_transform_direction(Vec3(1, 0, 0));
        c.input.set_axis("Horizontal", local.x);
        c.input.set_axis("Vertical", local.z);
        c.input.press_key("W");
    }
    return StepResult::running();
}

// {"fight_waves": {"through": 20}} or {"fight_waves": {"until": COND}}: plays the run's waves as a
// player would until the wave is finished (or the condition holds): turns to the nearest live
// enemy and fires while the screen centre meets one, walks away from zombies that come close,
// reloads when the magazine runs dry or the field is clear, falls back on the next weapon category
// when one runs dry, buys ammunition at the kiosk when all are, takes a pick on the level-up page
// and closes the guidance page. A wave that is not finished within "wave_seconds" (game seconds)
// fails the step with where the fight stood.
StepResult fight_waves(StepContext& c) {
    const StepArgs o = options(c);
    if (!c.args.raw("fight_waves").is_object())
        c.args.wrong("fight_waves", "an object such as {\"through\": 20}");
    // 0: no wave to fight through, only the condition.
    const int through = o.has("through") ? o.index("through", 1, ZombieFirstLevelSceneManager::kLastWave) : 0;
    if (through == 0 && !o.has("until"))
        o.wrong("through", "the last wave to fight (1 to 20), or an \"until\" condition");
    const double wave_seconds = o.number_or("wave_seconds", 600, 1, 24 * 3600);
    const float keep_distance = static_cast<float>(o.number_or("keep_distance", 8, 0, 1000));
    const float roam = static_cast<float>(o.number_or("roam", 12, 0, 1e6));
    const std::vector<const Category*> categories = fight_categories(o);
    const Basket basket{o.has("lives") ? o.index("lives", 0, 1000) : 3};

    ZombieFirstLevelSceneManager* d = one_of_a_kind<ZombieFirstLevelSceneManager>();
    if (!d) return StepResult::failed("no run director in the scene");

    bool finished = through == 0 || d->LastWaveHasFinished || d->WaveNumber > through;
    if (finished && o.has("until")) {
        std::string found;
        finished = session_condition_holds(o.raw("until"), "fight_waves.until", found);
    }
    if (finished) {
        let_go(c);
        return StepResult::done();
    }

    FirstPersonController* p = player();
    if (c.first) {
        c.scratch["wave"] = d->WaveNumber;
        c.scratch["wave_start"] = c.engine.time();
        c.scratch["dry"] = Json::array();
        c.scratch["unusable"] = Json::array();
        c.scratch["switch_at"] = -1.0;
        c.scratch["reload_at"] = -1.0;
        c.scratch["full_at"] = -1;
        c.scratch["shopping"] = false;
        c.scratch["stopped_since"] = -1.0;
        const Vec3 home = p ? p->game_object().position() : Vec3(0, 0, 0);
        c.scratch["home"] = {home.x, home.y, home.z};
    }
    const std::vector<Enemy> enemies = live_enemies(*d);
    const HandsInHand hands = hands_in_hand();
    Camera* cam = view_camera();
    const Vec3 at = p ? p->game_object().position() : Vec3(0, 0, 0);

    // The nearest live enemy in sight from the view, else the nearest of all.
    const Vec3 eye = cam ? cam->game_object().position() : at;
    const Enemy* target = nearest_in_sight(enemies, eye);
    auto report = [&] { return fight_report(*d, enemies, target ? target->object : nullptr, at, hands); };

    // Pages that stop the clock come first: the level-up pick, the guidance page.
    if (GameObject* page = d->LevelUpPage.get(); page && page->active_in_hierarchy()) {
        let_go(c);
        if (!tap_pick(*page))
            return StepResult::failed("the level-up page shows no pick to tap; " + report());
        return StepResult::running();
    }
    if (GameObject* guide = d->ZombieLevelGuidancePage.get(); guide && guide->active_in_hierarchy()) {
        let_go(c);
        if (!tap_calling("ZombieLevelGuidancePageClose"))
            return StepResult::failed("the guidance page shows no close button; " + report());
        return StepResult::running();
    }
    // Down with no extra life left: the resume-chance page ends the fight.
    const EndLoseMenu* vitals = one_of_a_kind<EndLoseMenu>();
    if (GameObject* resume = vitals ? vitals->ResumeChancePage.get() : nullptr;
        resume && resume->active_in_hierarchy()) {
        let_go(c);
        return StepResult::failed(
            "the player is down with no extra life left (the resume-chance page is open); " + report());
    }
    ShopTrigger* kiosk = one_of_a_kind<ShopTrigger>();
    const bool kiosk_open = kiosk && kiosk->ShopUI && kiosk->ShopUI->active_in_hierarchy();
    if (kiosk_open) c.scratch["shopping"] = true;
    // Restock once per break between waves, while the countdown leaves time for the walk.
    if (kiosk && enemies.empty() && wants_shopping(*d, vitals, basket) && d->CanCalculateTimeRemain &&
        d->TimeTillNextWave > 6 && c.scratch.value("restocked", 0) != d->WaveNumber) {
        c.scratch["restocked"] = d->WaveNumber;
        c.scratch["shopping"] = true;
    }
    // In a wave, a spent shield is bought again when the run money covers it.
    if (kiosk && !enemies.empty() && vitals && vitals->Player_Shield <= 0 && !vitals->FirstAidInUse &&
        d->MoneyAmount >= ZombieShopManager::kShieldPrice)
        c.scratch["shopping"] = true;
    if (c.engine.time_scale() == 0 && !kiosk_open) {
        if (c.scratch["stopped_since"].get<double>() < 0)
            c.scratch["stopped_since"] = c.engine.unscaled_time();
        if (c.engine.unscaled_time() - c.scratch["stopped_since"].get<double>() > 5)
            return StepResult::failed("game time stands still and no page shows what to tap; " + report());
        return StepResult::running();
    }
    c.scratch["stopped_since"] = -1.0;

    // A wave that takes too long fails the run rather than letting it hang.
    if (c.scratch["wave"].get<int>() != d->WaveNumber) {
        c.scratch["wave"] = d->WaveNumber;
        c.scratch["wave_start"] = c.engine.time();
    }
    if (c.engine.time() - c.scratch["wave_start"].get<double>() > wave_seconds) {
        let_go(c);
        return StepResult::failed(
            fmt::format("wave {} is not finished after {}; ", d->WaveNumber, seconds_text(wave_seconds)) +
            report());
    }
    if (!p) {
        let_go(c);
        return StepResult::failed("no player on foot (is the gun post manned?); " + report());
    }
    if (timed_out(c, 24 * 3600)) {
        let_go(c);
        return StepResult::failed("the fight is not over after " + seconds_text(timeout(c, 24 * 3600)) +
                                  "; " + report());
    }
    if (c.scratch["shopping"].get<bool>()) {
        c.input.release_mouse_button(0);
        return shop_trip(c, *p, *d, basket, report());
    }

    // The weapon: wait out a switch, reload, or fall back on the next category that has rounds.
    ZombieGunChangeManager* page = one_of_a_kind<ZombieGunChangeManager>();
    const double now = c.engine.time();
    if (const double since = c.scratch["switch_at"].get<double>(); since >= 0) {
        const Category& wanted = *category_named(c.scratch["switching"].get<std::string>());
        if (page && now - since >= ZombieGunChangeManager::kSwitchDelay && category_in_hand(*page, wanted)) {
            c.scratch["switch_at"] = -1.0;
        } else if (now - since > ZombieGunChangeManager::kSwitchDelay + 3) {
            c.scratch["unusable"].push_back(wanted.name);
            c.scratch["switch_at"] = -1.0;
        }
    }
    bool ready = false;
    if (c.scratch["switch_at"].get<double>() < 0) {
        const Category* current = nullptr;
        if (page)
            for (const Category* k : categories)
                if (category_in_hand(*page, *k)) current = k;
        // A gun whose reload never ends (a second reload started on an emptied spare pool) is as
        // good as spent.
        if (hands && hands.has_magazine() && !*hands.can_reload) {
            if (c.scratch.value("stuck_since", -1.0) < 0) c.scratch["stuck_since"] = now;
        } else {
            c.scratch["stuck_since"] = -1.0;
        }
        const bool stuck =
            c.scratch.value("stuck_since", -1.0) >= 0 && now - c.scratch["stuck_since"].get<double>() > 6;
        // Spent: no spare rounds, and the magazine empty or the gun refusing its last rounds.
        const bool dry = hands && hands.has_magazine() && *hands.spare == 0 &&
                         (*hands.magazine == 0 || !*hands.bullets_remain || stuck);
        if (current && dry && !listed(c.scratch["dry"], current->name))
            c.scratch["dry"].push_back(current->name);
        // No hands at all (the first aid puts the gun away for 10.5 s, the page's own switch) is
        // waited out for a while.
        if (hands)
            c.scratch["handless_since"] = -1.0;
        else if (c.scratch.value("handless_since", -1.0) < 0)
            c.scratch["handless_since"] = now;
        const bool handless_long = !hands && now - c.scratch["handless_since"].get<double>() > 12;
        if (!hands && !handless_long) {
            c.input.release_mouse_button(0);
        } else if (!current || !hands || !hands.has_magazine() || dry) {
            const Category* next = nullptr;
            for (const Category* k : categories)
                if (!listed(c.scratch["dry"], k->name) && !listed(c.scratch["unusable"], k->name) &&
                    k != current) {
                    next = k;
                    break;
                }
            if (!next) {
                if (!page)
                    return StepResult::failed("no weapon in hand and no weapon category page; " + report());
                c.scratch["shopping"] = true;
                c.scratch["dry_trip"] = true;
                c.scratch["unusable"] = Json::array();
                c.input.release_mouse_button(0);
                return StepResult::running();
            }
            const std::string refused = page ? tap_category(*next) : std::string("no page");
            // A page that cannot be opened now (the first aid hides its button) is tried again
            // later; a category the open page does not offer is passed over.
            if (refused.rfind("the weapon category page shows no usable button", 0) == 0) {
                c.scratch["unusable"].push_back(next->name);
            } else if (!refused.empty()) {
                c.input.release_mouse_button(0);
            } else {
                c.scratch["switching"] = next->name;
                c.scratch["switch_at"] = now;
            }
            c.input.release_mouse_button(0);
        } else {
            ready = *hands.magazine > 0 && *hands.bullets_remain;
            // Reload when the magazine is dry, or in a lull when it is not full: the field clear,
            // or the magazine under half with the nearest enemy far off. A tap that started
            // nothing marks the magazine full until a round is spent.
            const bool lull =
                !target || (2 * *hands.magazine < *hands.capacity &&
                            flat_distance(target->object->position(), at) > 2.5f * keep_distance);
            const int full_at = c.scratch["full_at"].get<int>();
            if (*hands.magazine < full_at) c.scratch["full_at"] = -1;
            // An emptied magazine is left to the gun's own automatic reload first.
            if (*hands.magazine > 0)
                c.scratch["empty_since"] = -1.0;
            else if (c.scratch.value("empty_since", -1.0) < 0)
                c.scratch["empty_since"] = now;
            const bool waited_empty =
                *hands.magazine == 0 && now - c.scratch["empty_since"].get<double>() > 1;
            const bool wants =
                waited_empty || (*hands.magazine > 0 && lull && c.scratch["full_at"].get<int>() < 0);
            const double tapped = c.scratch["reload_at"].get<double>();
            if (tapped >= 0 && now - tapped > 0.3 && *hands.can_reload) {
                if (*hands.magazine == c.scratch["magazine_at_tap"].get<int>())
                    c.scratch["full_at"] = *hands.magazine;
                c.scratch["reload_at"] = -1.0;
            } else if (tapped < 0 && wants && *hands.spare > 0 && *hands.can_reload) {
                c.input.tap_key("R");
                c.scratch["reload_at"] = now;
                c.scratch["magazine_at_tap"] = *hands.magazine;
            }
            if (!*hands.can_reload) ready = false;
        }
    }

    // Keep away from zombies that come close: of sixteen headings, take the one whose point 3 m
    // ahead stays farthest from every close zombie (a ring of them cancels any plain push) and has
    // ground under it; beyond `roam` metres from where the fight began, each metre farther counts
    // against a heading. With nothing close, walk back there.
    GameObject& body = p->game_object();
    const Vec3 home(c.scratch["home"][0].get<float>(), c.scratch["home"][1].get<float>(),
                    c.scratch["home"][2].get<float>());
    Vec3 back = home - at;
    back.y = 0;
    std::vector<Vec3> close;
    for (const Enemy& e : enemies)
        if (!e.flies && flat_distance(e.object->position(), at) < keep_distance)
            close.push_back(e.object->position());
    Vec3 away(0, 0, 0);
    if (!close.empty()) {
        float best = -1e9f;
        for (int i = 0; i < kHeadings; ++i) {
            const Vec3 heading = heading_at(i);
            const Vec3 ahead = at + heading * kStride;
            float clearance = 1e9f;
            for (const Vec3& z : close) clearance = std::min(clearance, flat_distance(ahead, z));
            const float from_home = std::hypot(ahead.x - home.x, ahead.z - home.z);
            // No heading off the edge of the ground.
            if (!Physics::raycast(ahead + Vec3(0, 1.5f, 0), Vec3(0, -1, 0), 4)) continue;
            const float score = clearance - (from_home > roam ? 2.0f * (from_home - roam) : 0.0f);
            if (score > best) {
                best = score;
                away = heading;
            }
        }
    } else if (target && !sees(eye, *target)) {
        // The target is behind cover: step to where the view meets it, not too far from home.
        const float eye_height = eye.y - at.y;
        float best = 0;
        for (int i = 0; i < kHeadings; ++i) {
            const Vec3 heading = heading_at(i);
            const Vec3 ahead = at + heading * kStride;
            if (!Physics::raycast(ahead + Vec3(0, 1.5f, 0), Vec3(0, -1, 0), 4)) continue;
            if (!sees(ahead + Vec3(0, eye_height, 0), *target)) continue;
            const float from_home = std::hypot(ahead.x - home.x, ahead.z - home.z);
            const float score = 100 - std::max(0.0f, from_home - roam);
            if (score > best) {
                best = score;
                away = heading;
            }
        }
        if (best <= 0 && glm::length(back) > roam) away = normalized(back);
    } else if (glm::length(back) > roam) {
        away = normalized(back);
    }
    if (glm::length(away) > 1e-6f) {
        const Vec3 local = body.inverse_transform_direction(normalized(away));
        c.input.set_axis("Horizontal", local.x);
        c.input.set_axis("Vertical", local.z);
        c.input.press_key("W");
    } else {
        stop_walking(c);
    }

    // Turn to the target; fire while the screen centre meets a live enemy.
    if (!target || !cam) {
        c.input.release_mouse_button(0);
        return StepResult::running();
    }
    const Ray ray = cam->viewport_point_to_ray({0.5f, 0.5f, 0});
    const std::optional<RaycastHit> hit = Physics::raycast(ray.origin, ray.direction);
    // A zombie at arm's length may hold the ray's origin inside its collider, so it is not met:
    // fire at it once the look is on it.
    const Vec2 turn = turn_between(ray.direction, target->aim - ray.origin);
    const bool at_arms_length =
        glm::length(target->aim - ray.origin) < 2.0f && std::fabs(turn.x) < 10 && std::fabs(turn.y) < 20;
    if (ready && ((hit && is_live_enemy(hit->game_object)) || at_arms_length))
        c.input.press_mouse_button(0);
    else
        c.input.release_mouse_button(0);
    std::string error;
    if (!swipe(c, *p, turn, error)) return StepResult::failed(error);
    return StepResult::running();
}

const std::map<std::string, StepHandler, std::less<>>& steps() {
    static const std::map<std::string, StepHandler, std::less<>> s = {
        {"aim_at", aim_at},     {"fire", fire},
        {"reload", reload},     {"aim", aim},
        {"crouch", crouch},     {"sprint", sprint},
        {"look", look},         {"swap_weapon", swap_weapon},
        {"walk_to", walk_to},   {"pick_weapon", pick_weapon},
        {"man_post", man_post}, {"throw_grenade", throw_grenade},
        {"stab", stab},         {"fight_waves", fight_waves},
    };
    return s;
}

[[maybe_unused]] const bool registered = [] {
    for (const auto& [kind, handler] : steps()) register_session_step(kind, handler);
    return true;
}();

}  // namespace

StepHandler scripted_player_step(std::string_view kind) {
    auto it = steps().find(kind);
    return it == steps().end() ? StepHandler() : it->second;
}

}  // namespace fps
