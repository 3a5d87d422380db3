#include "app/scripted_player.h"

#include "combat/fps_character_controller.h"
#include "combat/mouse_rotator.h"
#include "platform/core/core.h"
#include "platform/packages/first_person_controller.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "platform/ui/input.h"
#include "platform/ui/ui.h"
#include "zombie/player_grenade_controller.h"
#include "zombie/player_knife_controller.h"
#include "zombie/zombie_gun_change_manager.h"
#include "zombie/zombie_level_machine_gun.h"

#include <fmt/format.h>
#include <algorithm>
#include <cmath>
#include <map>
#include <optional>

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

FirstPersonController* player() {
    return find_object_of_type<FirstPersonController>();
}

// The gun in hand: the first active firearm.
FPSCharacterController* gun_in_hand() {
    return find_object_of_type<FPSCharacterController>();
}

std::string gun_state(const FPSCharacterController* g) {
    if (!g) return "no gun in hand";
    return fmt::format("{} holds {}/{}", g->game_object().name(), g->CurrentBulletsInMagazine,
                       g->AllBulletsRemain);
}

Camera* view_camera() {
    if (Camera* c = Camera::main()) return c;
    if (FPSCharacterController* g = gun_in_hand())
        if (g->CharacterMainCamera) return g->CharacterMainCamera->get_component<Camera>();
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
    FPSCharacterController* g = gun_in_hand();
    if (!g)
        if (ZombieLevelMachineGun* post = find_object_of_type<ZombieLevelMachineGun>())
            return fire_post(c, *post);
    if (!g) return StepResult::failed("no gun in hand");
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
        c.scratch["last"] = g->CurrentBulletsInMagazine;
        c.scratch["gun"] = g->game_object().path();
        c.input.press_mouse_button(0);
        return StepResult::running();
    }
    const int last = c.scratch["last"].get<int>();
    if (g->game_object().path() == c.scratch["gun"].get<std::string>() && g->CurrentBulletsInMagazine < last)
        c.scratch["fired"] = c.scratch["fired"].get<int>() + (last - g->CurrentBulletsInMagazine);
    c.scratch["last"] = g->CurrentBulletsInMagazine;
    const int fired = c.scratch["fired"].get<int>();

    const bool done = (shots && fired >= *shots) || (until_empty && g->CurrentBulletsInMagazine == 0) ||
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
    FPSCharacterController* g = gun_in_hand();
    if (!g) return StepResult::failed("no gun in hand");
    if (c.first) {
        // A gun already reloading (the automatic reload) only needs the wait.
        c.scratch["started"] = !g->CanReload;
        if (g->CanReload) c.input.tap_key("R");
        return StepResult::running();
    }
    if (!c.scratch["started"].get<bool>()) {
        if (g->CanReload)
            return StepResult::failed("R started no reload (" + gun_state(g) +
                                      "; a full magazine or an empty spare pool does not reload)");
        c.scratch["started"] = true;
    }
    if (g->CanReload) return StepResult::done();
    if (timed_out(c))
        return StepResult::failed("still reloading after " + seconds_text(timeout(c)) + "; " + gun_state(g));
    return StepResult::running();
}

// Presses `key` (or clicks the secondary button) until the gun's flag reads `want`.
StepResult toggle_to(StepContext& c, const char* step, bool FPSCharacterController::*flag, const char* key) {
    FPSCharacterController* g = gun_in_hand();
    if (!g) return StepResult::failed("no gun in hand");
    const Json& v = c.args.raw(step);
    if (!v.is_boolean() && !v.is_null() && !v.is_object()) c.args.wrong(step, "true or false");
    const bool want = v.is_boolean() ? v.get<bool>() : true;
    if (g->*flag == want) return StepResult::done();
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
    return toggle_to(c, "aim", &FPSCharacterController::aim, nullptr);
}

StepResult crouch(StepContext& c) {
    return toggle_to(c, "crouch", &FPSCharacterController::Crouch, "C");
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
    FPSCharacterController* g = gun_in_hand();
    if (c.first) {
        c.scratch["from"] = g ? g->game_object().path() : std::string();
        c.input.tap_key("U");
        return StepResult::running();
    }
    if (g && g->game_object().path() != c.scratch["from"].get<std::string>()) return StepResult::done();
    if (timed_out(c, 5))
        return StepResult::failed(fmt::format("still holding {} {} after pressing U",
                                              g ? name_of(&g->game_object()) : std::string("no gun"),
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

// {"pick_weapon": "Grenade"}: opens the weapon category page, taps the category's button and
// waits until its hands are in hand.
StepResult pick_weapon(StepContext& c) {
    static const std::map<std::string, std::string, std::less<>> kButtons = {
        {"RiflesAndSniper", "RiflesAndSniperSelect"},
        {"PistolsAndSMG", "PistolsAndSMGSelect"},
        {"Shotgun", "ShotgunSelect"},
        {"GrenadeLauncher", "GrenadeLauncherSelect"},
        {"Grenade", "GrenadeSelect"},
        {"Crossbow", "CrossbowSelect"}};
    const std::string category = c.args.text("pick_weapon");
    auto it = kButtons.find(category);
    if (it == kButtons.end())
        c.args.wrong(
            "pick_weapon",
            "a category: RiflesAndSniper, PistolsAndSMG, Shotgun, GrenadeLauncher, Grenade or Crossbow");
    ZombieGunChangeManager* page = find_object_of_type<ZombieGunChangeManager>();
    if (!page) return StepResult::failed("no weapon category page in the scene");
    if (c.first) {
        if (!button_calling(it->second) && !tap_calling("GunChangePageOpen"))
            return StepResult::failed("found no usable button that opens the weapon category page");
        if (!tap_calling(it->second))
            return StepResult::failed("the weapon category page shows no usable button for " + category);
        return StepResult::running();
    }
    static const std::map<std::string, Ref<GameObject> ZombieGunChangeManager::*, std::less<>> kHands = {
        {"RiflesAndSniper", &ZombieGunChangeManager::RiflesAndSniper},
        {"PistolsAndSMG", &ZombieGunChangeManager::PistolsAndSMG},
        {"Shotgun", &ZombieGunChangeManager::ShotGun},
        {"GrenadeLauncher", &ZombieGunChangeManager::GrenadeLauncher},
        {"Grenade", &ZombieGunChangeManager::Grenade},
        {"Crossbow", &ZombieGunChangeManager::Crossbow}};
    const GameObject* hands = (page->*kHands.at(category)).get();
    const bool waited = c.engine.time() - c.step_start_time + 1e-9 >= ZombieGunChangeManager::kSwitchDelay;
    if (waited && hands && hands->active_in_hierarchy()) return StepResult::done();
    if (timed_out(c, 5))
        return StepResult::failed(
            fmt::format("picked {}, but its hands {} are {} after {} (the page holds \"{}\")", category,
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

const std::map<std::string, StepHandler, std::less<>>& steps() {
    static const std::map<std::string, StepHandler, std::less<>> s = {
        {"aim_at", aim_at},     {"fire", fire},
        {"reload", reload},     {"aim", aim},
        {"crouch", crouch},     {"sprint", sprint},
        {"look", look},         {"swap_weapon", swap_weapon},
        {"walk_to", walk_to},   {"pick_weapon", pick_weapon},
        {"man_post", man_post}, {"throw_grenade", throw_grenade},
        {"stab", stab},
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
