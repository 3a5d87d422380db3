// {"fight": {"tags": ["ThirdLevelEnemy"], "until": COND}}: fights the story soldiers with those
// tags as a player would, until every one is down (or the condition holds): each frame it turns
// towards the nearest living target that a ray from the view meets (else the nearest of all),
// holds fire while the screen centre meets a living target, reloads in a lull, lets go of fire
// while the weapon is overheated, and with "move" (default true) walks towards a target it
// cannot see (a step aside that brings it into sight first). A fight that is not over within its
// timeout fails with where it stood.

#include "app/scripted_player/story_fight.h"
#include "app/scripted_player/player_inputs.h"
#include "app/scripted_player/reload_timing.h"
#include "app/scripted_player/scene_probes.h"
#include "app/scripted_player/step_options.h"
#include "app/scripted_player/steps.h"
#include "platform/packages/first_person_controller.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "platform/ui/input.h"

#include <fmt/format.h>
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace fps::scripted {

namespace {

constexpr double kFightTimeout = 120;
// A walk towards a target out of sight stops this close to it (on the ground plane).
constexpr float kCloseEnough = 2;

struct StoryFightOptions {
    std::vector<std::string> tags;
    std::optional<Json> until;
    bool move = true;
};

// Game time standing still this long (unscaled seconds: a lose or win page is up) ends a fight.
constexpr double kStoppedClockLimit = 5;

struct StoryFightState {
    StoryFightOptions options;
    ReloadTiming reload;
    double stopped_since = -1;  // unscaled time the game clock stopped, -1 while it runs
};

StoryFightOptions read_options(const StepContext& c) {
    if (!c.args.raw("fight").is_object())
        c.args.wrong("fight", "an object such as {\"tags\": [\"ThirdLevelEnemy\"]}");
    const StepArgs o = options(c);
    StoryFightOptions f;
    const Json& tags = o.raw("tags");
    if (!tags.is_array() || tags.empty()) o.wrong("tags", "a list of the targets' tags");
    for (size_t i = 0; i < tags.size(); ++i) {
        const Json& t = tags[i];
        if (!t.is_string() || t.get<std::string>().empty())
            throw StepArgumentError(o.name("tags") + "[" + std::to_string(i) + "]: expected a tag, got " +
                                    describe_json_value(t));
        f.tags.push_back(t.get<std::string>());
    }
    if (o.has("until")) f.until = o.raw("until");
    f.move = o.flag_or("move", true);
    return f;
}

// The living targets with one of the tags, one per soldier (a soldier may carry a tag on its
// parts too), aimed at the middle of the soldier's own collider.
std::vector<Enemy> living_targets(const StoryFightOptions& o) {
    std::vector<Enemy> out;
    for (const std::string& tag : o.tags)
        for (GameObject* tagged : find_all_with_tag(tag)) {
            bool known = false;
            GameObject* owner = living_target_of(*tagged, known);
            if (!known)
                throw StepArgumentError(fmt::format(
                    "fight: {} is tagged \"{}\" but is no soldier the fight can tell alive or dead",
                    name_of(tagged), tag));
            if (!owner || owner->is_destroying()) continue;
            if (std::none_of(out.begin(), out.end(), [&](const Enemy& e) { return e.object == owner; }))
                out.push_back({owner, aim_point(*owner), false});
        }
    return out;
}

bool is_living_target(const GameObject* hit, const std::vector<Enemy>& targets) {
    if (!hit) return false;
    bool known = false;
    const GameObject* owner = living_target_of(*hit, known);
    return owner &&
           std::any_of(targets.begin(), targets.end(), [&](const Enemy& e) { return e.object == owner; });
}

bool fight_is_over(const StoryFightOptions& o, const std::vector<Enemy>& targets) {
    if (!o.until) return targets.empty();
    std::string found;
    return session_condition_holds(*o.until, "fight.until", found);
}

// Walks towards a target the view does not meet, on foot and with the option; else stands.
void approach(StepContext& c, const StoryFightOptions& o, const Look& look, const Enemy* target, Vec3 eye) {
    if (!o.move || !look.on_foot || !target || sees(eye, *target)) {
        stop_walking(c);
        return;
    }
    const GameObject& body = look.on_foot->game_object();
    const Vec3 at = body.position();
    Vec3 to = target->object->position() - at;
    to.y = 0;
    if (glm::length(to) <= kCloseEnough || wait_for_control(c, "Vertical", "W", kFightTimeout)) {
        stop_walking(c);
        return;
    }
    // A step aside that brings the target into sight, the nearer to it the better; else straight
    // towards it.
    const Vec3 aside = heading_to_sight(at, eye.y - at.y, *target, [&](Vec3 ahead) {
        return 1e6f - flat_distance(ahead, target->object->position());
    });
    walk_along(c, body, glm::length(aside) > 1e-6f ? aside : normalized(to));
}

}  // namespace

StepResult fight(StepContext& c) {
    StoryFightState& s = c.state.get<StoryFightState>();
    if (c.first) s.options = read_options(c);
    const std::vector<Enemy> targets = living_targets(s.options);
    if (fight_is_over(s.options, targets)) {
        let_go(c);
        return StepResult::done();
    }
    const Look look = current_look();
    Camera* camera = view_camera();
    if (!look || !camera) {
        let_go(c);
        return StepResult::failed("no player with a camera in the scene");
    }
    const Vec3 eye = camera->game_object().position();
    const Vec3 at = look.on_foot ? look.on_foot->game_object().position() : eye;
    const Enemy* target = nearest_in_sight(targets, eye);
    const HandsInHand hands = hands_in_hand();
    auto standing = [&] {
        return where_the_fight_stands(at, hands, target ? target->object : nullptr, targets,
                                      "living targets");
    };
    if (c.engine.time_scale() != 0) {
        s.stopped_since = -1;
    } else if (s.stopped_since < 0) {
        s.stopped_since = c.engine.unscaled_time();
    } else if (c.engine.unscaled_time() - s.stopped_since > kStoppedClockLimit) {
        let_go(c);
        return StepResult::failed("game time stands still (is a lose or win page up?); " + standing());
    }
    // A hidden fire button or look pad holds the fighter up as it would a player.
    for (const char* input : {"Mouse0", "Mouse X"})
        if (auto wait = wait_for_control(c, input, kFightTimeout)) {
            let_go(c);
            if (wait->kind == StepResult::Failed) wait->message += "; " + standing();
            return *wait;
        }

    if (timed_out(c, kFightTimeout)) {
        let_go(c);
        return StepResult::failed(
            fmt::format("the fight is not over after {}; ", seconds_text(timeout(c, kFightTimeout))) +
            standing());
    }
    approach(c, s.options, look, target, eye);
    if (!target) {
        c.input.release_mouse_button(0);
        return StepResult::running();
    }
    // A gun with a magazine reloads in a lull (no target in sight); the others fire on.
    bool ready = true;
    if (hands && hands.has_magazine())
        ready = s.reload.tap_when_due(c, hands, !sees(eye, *target), c.engine.time(), !hidden_control("R"));
    if (hands.overheated && *hands.overheated) ready = false;

    const Ray ray = camera->viewport_point_to_ray({0.5f, 0.5f, 0});
    const std::optional<RaycastHit> hit = Physics::raycast(ray.origin, ray.direction);
    if (ready && hit && is_living_target(hit->game_object, targets))
        c.input.press_mouse_button(0);
    else
        c.input.release_mouse_button(0);
    std::string error;
    if (!swipe(c, look, turn_between(ray.direction, target->aim - ray.origin), error)) {
        let_go(c);
        return StepResult::failed(error);
    }
    return StepResult::running();
}

}  // namespace fps::scripted
