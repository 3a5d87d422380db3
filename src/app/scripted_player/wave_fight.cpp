// {"fight_waves": {"through": 20}} or {"fight_waves": {"until": COND}}: plays the run's waves as a
// player would until the wave is finished (or the condition holds): turns to the nearest live
// enemy and fires while the screen centre meets one, walks away from zombies that come close,
// reloads when the magazine runs dry or the field is clear, falls back on the next weapon category
// when one runs dry, buys ammunition at the kiosk when all are, takes a pick on the level-up page
// and closes the guidance page. A wave that is not finished within "wave_seconds" (game seconds)
// fails the step with where the fight stood.

#include "app/scripted_player/wave_fight.h"
#include "app/scripted_player/player_inputs.h"
#include "app/scripted_player/step_options.h"
#include "app/scripted_player/steps.h"
#include "platform/data/name_suggestion.h"
#include "platform/packages/first_person_controller.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "platform/ui/input.h"
#include "platform/ui/ui.h"

#include <fmt/format.h>

#include <cmath>
#include <string_view>

namespace fps::scripted {

namespace {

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
    static const std::vector<std::string> firearms = {"RiflesAndSniper", "PistolsAndSMG", "Shotgun",
                                                      "GrenadeLauncher", "Crossbow"};
    for (size_t i = 0; i < list.size(); ++i) {
        const Json& name = list[i];
        const Category* k = name.is_string() ? category_named(name.get<std::string>()) : nullptr;
        if (!k || std::string_view(k->name) == "Grenade")
            throw StepArgumentError(
                o.name("categories") + "[" + std::to_string(i) + "]: expected a firearm category (" +
                "RiflesAndSniper, PistolsAndSMG, Shotgun, GrenadeLauncher or Crossbow), got " +
                describe_json_value(name) +
                (name.is_string() ? suggestion(name.get<std::string>(), firearms) : std::string()));
        out.push_back(k);
    }
    return out;
}

FightOptions read_options(const StepContext& c) {
    const StepArgs o = options(c);
    if (!c.args.raw("fight_waves").is_object())
        c.args.wrong("fight_waves", "an object such as {\"through\": 20}");
    FightOptions f;
    f.through = o.has("through") ? o.index("through", 1, ZombieFirstLevelSceneManager::kLastWave) : 0;
    if (f.through == 0 && !o.has("until"))
        o.wrong("through", "the last wave to fight (1 to 20), or an \"until\" condition");
    if (o.has("until")) f.until = o.raw("until");
    f.wave_seconds = o.number_or("wave_seconds", 600, 1, 24 * 3600);
    f.keep_distance = static_cast<float>(o.number_or("keep_distance", 8, 0, 1000));
    f.roam = static_cast<float>(o.number_or("roam", 12, 0, 1e6));
    f.categories = fight_categories(o);
    f.basket = Basket{o.has("lives") ? o.index("lives", 0, 1000) : 3};
    return f;
}

// The wave is finished (or there is none to fight through) and the condition, if any, holds.
bool fight_is_over(const FightOptions& o, const ZombieFirstLevelSceneManager& d) {
    bool finished = o.through == 0 || d.LastWaveHasFinished || d.WaveNumber > o.through;
    if (finished && o.until) {
        std::string found;
        finished = session_condition_holds(*o.until, "fight_waves.until", found);
    }
    return finished;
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

// Pages that stop the clock come first: the level-up pick, the guidance page. Down with no
// extra life left, the resume-chance page ends the fight.
std::optional<StepResult> answer_pages(StepContext& c, const Field& f, const EndLoseMenu* vitals) {
    if (GameObject* page = f.director.LevelUpPage.get(); page && page->active_in_hierarchy()) {
        let_go(c);
        if (!tap_pick(*page))
            return StepResult::failed("the level-up page shows no pick to tap; " + f.report());
        return StepResult::running();
    }
    if (GameObject* guide = f.director.ZombieLevelGuidancePage.get(); guide && guide->active_in_hierarchy()) {
        let_go(c);
        if (!tap_calling("ZombieLevelGuidancePageClose"))
            return StepResult::failed("the guidance page shows no close button; " + f.report());
        return StepResult::running();
    }
    if (GameObject* resume = vitals ? vitals->ResumeChancePage.get() : nullptr;
        resume && resume->active_in_hierarchy()) {
        let_go(c);
        return StepResult::failed(
            "the player is down with no extra life left (the resume-chance page is open); " + f.report());
    }
    return std::nullopt;
}

// With game time standing still and no kiosk open there is nothing to do but wait, for a while.
std::optional<StepResult> wait_out_stopped_clock(StepContext& c, FightState& s, const Field& f,
                                                 bool kiosk_open) {
    if (c.engine.time_scale() == 0 && !kiosk_open) {
        if (s.stopped_since < 0) s.stopped_since = c.engine.unscaled_time();
        if (c.engine.unscaled_time() - s.stopped_since > 5)
            return StepResult::failed("game time stands still and no page shows what to tap; " + f.report());
        return StepResult::running();
    }
    s.stopped_since = -1;
    return std::nullopt;
}

// A wave that takes too long fails the run rather than letting it hang; so does a fight with no
// player on foot or past the step's timeout.
std::optional<StepResult> fight_cannot_go_on(StepContext& c, FightState& s, const Field& f) {
    const ZombieFirstLevelSceneManager& d = f.director;
    if (s.wave != d.WaveNumber) {
        s.wave = d.WaveNumber;
        s.wave_start = c.engine.time();
    }
    if (c.engine.time() - s.wave_start > s.options.wave_seconds) {
        let_go(c);
        return StepResult::failed(fmt::format("wave {} is not finished after {}; ", d.WaveNumber,
                                              seconds_text(s.options.wave_seconds)) +
                                  f.report());
    }
    if (!f.player) {
        let_go(c);
        return StepResult::failed("no player on foot (is the gun post manned?); " + f.report());
    }
    if (timed_out(c, 24 * 3600)) {
        let_go(c);
        return StepResult::failed("the fight is not over after " + seconds_text(timeout(c, 24 * 3600)) +
                                  "; " + f.report());
    }
    return std::nullopt;
}

// Turns to the target; fires while the screen centre meets a live enemy and the gun is `ready`.
StepResult turn_and_fire(StepContext& c, const Field& f, bool ready) {
    if (!f.target || !f.camera) {
        c.input.release_mouse_button(0);
        return StepResult::running();
    }
    const Enemy& target = *f.target;
    const Ray ray = f.camera->viewport_point_to_ray({0.5f, 0.5f, 0});
    const std::optional<RaycastHit> hit = Physics::raycast(ray.origin, ray.direction);
    // A zombie at arm's length may hold the ray's origin inside its collider, so it is not met:
    // fire at it once the look is on it.
    const Vec2 turn = turn_between(ray.direction, target.aim - ray.origin);
    const bool at_arms_length =
        glm::length(target.aim - ray.origin) < 2.0f && std::fabs(turn.x) < 10 && std::fabs(turn.y) < 20;
    if (ready && ((hit && is_live_enemy(hit->game_object)) || at_arms_length))
        c.input.press_mouse_button(0);
    else
        c.input.release_mouse_button(0);
    std::string error;
    if (!swipe(c, *f.player, turn, error)) return StepResult::failed(error);
    return StepResult::running();
}

}  // namespace

StepResult fight_waves(StepContext& c) {
    FightState& s = c.state.get<FightState>();
    if (c.first) s.options = read_options(c);
    ZombieFirstLevelSceneManager* d = s.director.get();
    if (!d) return StepResult::failed("no run director in the scene");
    if (fight_is_over(s.options, *d)) {
        let_go(c);
        return StepResult::done();
    }

    Field f{*d};
    f.player = player();
    if (c.first) {
        s.wave = d->WaveNumber;
        s.wave_start = c.engine.time();
        s.home = f.player ? f.player->game_object().position() : Vec3(0, 0, 0);
    }
    f.enemies = live_enemies(*d);
    f.hands = hands_in_hand();
    f.camera = view_camera();
    f.at = f.player ? f.player->game_object().position() : Vec3(0, 0, 0);
    // The nearest live enemy in sight from the view, else the nearest of all.
    f.eye = f.camera ? f.camera->game_object().position() : f.at;
    if (const Enemy* target = nearest_in_sight(f.enemies, f.eye)) f.target = *target;

    const EndLoseMenu* vitals = s.vitals.get();
    if (auto r = answer_pages(c, f, vitals)) return *r;
    const bool kiosk_open = note_shopping(s, f, vitals);
    if (auto r = wait_out_stopped_clock(c, s, f, kiosk_open)) return *r;
    if (auto r = fight_cannot_go_on(c, s, f)) return *r;
    if (s.shopping) {
        c.input.release_mouse_button(0);
        return shop_trip(c, s, f, f.report());
    }
    const WeaponCall weapon = ready_weapon(c, s, f);
    if (weapon.result) return *weapon.result;
    move(c, s, f);
    return turn_and_fire(c, f, weapon.ready);
}

}  // namespace fps::scripted
