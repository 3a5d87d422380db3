#include "app/scripted_player.h"

#include "combat/fps_character_controller.h"
#include "platform/core/core.h"
#include "platform/packages/first_person_controller.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "platform/ui/input.h"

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
const Json& options(const StepContext& c) {
    static const Json empty = Json::object();
    const Json& v = c.step.args[c.step.kind];
    return v.is_object() ? v : empty;
}

double timeout(const StepContext& c, double fallback = kDefaultTimeout) {
    const Json& a = c.step.args;
    if (a.contains("timeout") && a["timeout"].is_number()) return a["timeout"].get<double>();
    return fallback;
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
GameObject* find_target(const Json& spec, const Vec3& from, std::string& what) {
    GameObject* target = nullptr;
    std::string child;
    if (spec.is_string()) {
        what = fmt::format("active object \"{}\"", spec.get<std::string>());
        target = find_path(spec.get<std::string>());
    } else if (spec.is_object()) {
        if (spec.contains("child") && spec["child"].is_string()) child = spec["child"].get<std::string>();
        if (spec.contains("object") && spec["object"].is_string()) {
            what = fmt::format("active object \"{}\"", spec["object"].get<std::string>());
            target = find_path(spec["object"].get<std::string>());
        } else if (spec.contains("tag") && spec["tag"].is_string()) {
            const std::string tag = spec["tag"].get<std::string>();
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

StepResult aim_at(StepContext& c) {
    FirstPersonController* p = player();
    Camera* cam = view_camera();
    if (!p || !cam) return StepResult::failed("no player with a camera in the scene");
    std::string what;
    const Json& spec = c.step.args["aim_at"];
    GameObject* target = find_target(spec, cam->game_object().position(), what);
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
    if (!swipe(c, *p, turn, error)) return StepResult::failed("" + error);
    return StepResult::running();
}

StepResult look(StepContext& c) {
    FirstPersonController* p = player();
    if (!p) return StepResult::failed("no player in the scene");
    const Json& o = options(c);
    auto value = [&](const char* k) { return o.contains(k) && o[k].is_number() ? o[k].get<float>() : 0.0f; };
    if (c.first) c.scratch["left"] = {value("yaw"), value("pitch")};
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

StepResult fire(StepContext& c) {
    FPSCharacterController* g = gun_in_hand();
    if (!g) return StepResult::failed("no gun in hand");
    const Json& v = c.step.args["fire"];
    const Json& o = options(c);
    std::optional<int> shots;
    std::optional<double> seconds;
    bool until_empty = false;
    if (v.is_number_integer()) shots = v.get<int>();
    if (o.contains("shots") && o["shots"].is_number_integer()) shots = o["shots"].get<int>();
    if (o.contains("seconds") && o["seconds"].is_number()) seconds = o["seconds"].get<double>();
    if (o.contains("until_empty") && o["until_empty"].is_boolean())
        until_empty = o["until_empty"].get<bool>();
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
    const Json& v = c.step.args[step];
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
    const Json& v = c.step.args["sprint"];
    if (v.is_boolean()) {
        if (v.get<bool>())
            c.input.press_key("LeftShift");
        else
            c.input.release_key("LeftShift");
        return StepResult::done();
    }
    if (!v.is_number()) return StepResult::failed("sprint: expected true, false or the seconds to sprint");
    if (c.first) c.input.press_key("LeftShift");
    if (c.engine.time() - c.step_start_time + 1e-9 < v.get<double>()) return StepResult::running();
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

std::optional<Vec3> point_of(const Json& j) {
    if (j.is_array() && j.size() == 3 && j[0].is_number() && j[1].is_number() && j[2].is_number())
        return Vec3(j[0].get<float>(), j[1].get<float>(), j[2].get<float>());
    return std::nullopt;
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
    const Json& v = c.step.args["walk_to"];
    const Json& o = options(c);
    std::optional<Vec3> goal = point_of(v);
    std::string what = goal ? where_is(*goal) : std::string();
    if (!goal && o.contains("point")) {
        goal = point_of(o["point"]);
        if (goal) what = where_is(*goal);
    }
    if (!goal) {
        if (GameObject* t = find_target(v, body.position(), what)) goal = t->position();
    }
    if (!goal) return StepResult::failed("found no " + (what.empty() ? "point [x, y, z] or object" : what));
    const float within = o.contains("within") && o["within"].is_number() ? o["within"].get<float>() : 0.5f;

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

const std::map<std::string, StepHandler, std::less<>>& steps() {
    static const std::map<std::string, StepHandler, std::less<>> s = {
        {"aim_at", aim_at},   {"fire", fire},     {"reload", reload}, {"aim", aim},
        {"crouch", crouch},   {"sprint", sprint}, {"look", look},     {"swap_weapon", swap_weapon},
        {"walk_to", walk_to},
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
