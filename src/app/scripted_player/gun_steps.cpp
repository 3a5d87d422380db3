// Steps on the gun in hand: fire (on foot, on the manned gun post or from a MouseRotator view),
// reload, and the aim and crouch toggles.

#include "app/scripted_player/player_inputs.h"
#include "app/scripted_player/scene_probes.h"
#include "app/scripted_player/step_options.h"
#include "app/scripted_player/steps.h"
#include "combat/mouse_rotator.h"
#include "platform/ui/input.h"
#include "zombie/zombie_level_machine_gun.h"

#include <fmt/format.h>
#include <optional>

namespace fps::scripted {

namespace {

constexpr int kMaxShots = 1000000;

// Shots counted so far: by the magazine of the gun that was in hand at the start, or by the gun
// post's shot clock.
struct FireState {
    int fired = 0;
    int magazine = 0;      // the magazine when last looked at
    std::string gun;       // the path of the gun the shots are counted on
    float post_shot = 0;   // the post's last shot time when last looked at
    bool holding = false;  // the fire button is held (it is let go while its control is hidden)
};

// Holds the fire button unless its on-screen control is hidden, when it lets go and waits; the
// step's result while it waits or has waited too long.
std::optional<StepResult> hold_fire(StepContext& c, FireState& s, double fallback) {
    if (auto wait = wait_for_control(c, "Mouse0", fallback)) {
        c.input.release_mouse_button(0);
        s.holding = false;
        return wait;
    }
    if (s.holding) return std::nullopt;
    c.input.press_mouse_button(0);
    s.holding = true;
    return StepResult::running();
}

struct ReloadState {
    bool tapped = false;
    bool started = false;
};

struct ToggleState {
    bool pressed = false;
};

// Fire on the manned gun post, which never runs dry: shots are counted by its shot clock.
StepResult fire_post(StepContext& c, ZombieLevelMachineGun& post) {
    const StepArgs o = options(c);
    std::optional<int> shots;
    std::optional<double> seconds;
    if (c.args.is_number("fire")) shots = c.args.index("fire", 1, kMaxShots);
    if (o.has("shots")) shots = o.index("shots", 1, kMaxShots);
    if (o.has("seconds")) seconds = o.number("seconds", 0, 24 * 3600);
    if (!shots && !seconds)
        return StepResult::failed(
            "say how long on the gun post: a number of shots, {\"shots\": n} or {\"seconds\": s}");
    FireState& s = c.state.get<FireState>();
    const double fallback = seconds ? *seconds + kDefaultTimeout : kDefaultTimeout;
    if (c.first) s.post_shot = post.lastFireTime;
    // Shots are counted before a control that hides now is looked at: a shot that hides it counts.
    if (!c.first) {
        if (post.lastFireTime != s.post_shot) {
            ++s.fired;
            s.post_shot = post.lastFireTime;
        }
        if ((shots && s.fired >= *shots) || (seconds && game_elapsed(c) + 1e-9 >= *seconds)) {
            c.input.release_mouse_button(0);
            return StepResult::done();
        }
    }
    if (auto r = hold_fire(c, s, fallback)) return *r;
    if (timed_out(c, fallback)) {
        c.input.release_mouse_button(0);
        return StepResult::failed(fmt::format("the gun post fired {}{} shots within {}", s.fired,
                                              shots ? fmt::format(" of {}", *shots) : std::string(),
                                              seconds_text(timeout(c))));
    }
    return StepResult::running();
}

// Fire from a MouseRotator view with no gun in hand that counts its shots (a gunner's seat, a
// drone's camera): the fire button is held for game seconds.
StepResult fire_from_view(StepContext& c, const MouseRotator& view) {
    const StepArgs o = options(c);
    if (!o.has("seconds"))
        return StepResult::failed(fmt::format(
            "the view {} has no gun in hand that counts its shots: hold fire with {{\"seconds\": s}}",
            name_of(&view.game_object())));
    const double seconds = o.number("seconds", 0, 24 * 3600);
    FireState& s = c.state.get<FireState>();
    if (!c.first && game_elapsed(c) + 1e-9 >= seconds) {
        c.input.release_mouse_button(0);
        return StepResult::done();
    }
    if (auto r = hold_fire(c, s, seconds + kDefaultTimeout)) return *r;
    if (timed_out(c, seconds + kDefaultTimeout)) {
        c.input.release_mouse_button(0);
        return StepResult::failed(fmt::format("held fire from {} for less than {} within {}",
                                              name_of(&view.game_object()), seconds_text(seconds),
                                              seconds_text(timeout(c, seconds + kDefaultTimeout))));
    }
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
    ToggleState& s = c.state.get<ToggleState>();
    if (s.pressed)
        return StepResult::failed(fmt::format("pressing {} did not turn {} {} ({})",
                                              key ? key : "the aim button", step, want ? "on" : "off",
                                              gun_state(g)));
    if (auto wait = wait_for_control(c, key ? key : "Mouse1", kDefaultTimeout)) return *wait;
    if (key)
        c.input.tap_key(key);
    else
        c.input.click_mouse_button(1);
    s.pressed = true;
    return StepResult::running();
}

}  // namespace

StepResult fire(StepContext& c) {
    // The manned post's gun is the one in hand, whatever hands the player left up on foot.
    if (ZombieLevelMachineGun* post = find_object_of_type<ZombieLevelMachineGun>())
        return fire_post(c, *post);
    const HandsInHand g = hands_in_hand();
    if (!g) {
        if (const Look look = current_look(); look.view) return fire_from_view(c, *look.view);
        return StepResult::failed("no gun in hand");
    }
    if (!g.has_magazine())
        return StepResult::failed(
            fmt::format("{} is not a gun (use throw_grenade or stab)", name_of(g.object)));
    const StepArgs o = options(c);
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

    FireState& s = c.state.get<FireState>();
    const double fallback = seconds ? *seconds + kDefaultTimeout : kDefaultTimeout;
    if (c.first) {
        s.magazine = *g.magazine;
        s.gun = g.object->path();
    }
    // Shots are counted before a control that hides now is looked at: the shot that starts the
    // kill camera (which hides the controls) counts.
    if (!c.first) {
        if (g.object->path() == s.gun && *g.magazine < s.magazine) s.fired += s.magazine - *g.magazine;
        s.magazine = *g.magazine;
        const bool done = (shots && s.fired >= *shots) || (until_empty && *g.magazine == 0) ||
                          (seconds && game_elapsed(c) + 1e-9 >= *seconds);
        if (done) {
            c.input.release_mouse_button(0);
            return StepResult::done();
        }
    }
    if (auto r = hold_fire(c, s, fallback)) return *r;
    if (timed_out(c, fallback)) {
        c.input.release_mouse_button(0);
        return StepResult::failed(fmt::format("fired {}{} shots within {}; {}", s.fired,
                                              shots ? fmt::format(" of {}", *shots) : std::string(),
                                              seconds_text(timeout(c)), gun_state(g)));
    }
    return StepResult::running();
}

StepResult reload(StepContext& c) {
    only_true(c);
    const HandsInHand g = hands_in_hand();
    if (!g) return StepResult::failed("no gun in hand");
    if (!g.has_magazine()) return StepResult::failed(name_of(g.object) + " has nothing to reload");
    ReloadState& s = c.state.get<ReloadState>();
    if (!s.tapped) {
        // A gun already reloading (the automatic reload) only needs the wait.
        if (*g.can_reload) {
            if (auto wait = wait_for_control(c, "R", kDefaultTimeout)) return *wait;
            c.input.tap_key("R");
        }
        s.started = !*g.can_reload;
        s.tapped = true;
        return StepResult::running();
    }
    if (!s.started) {
        if (*g.can_reload)
            return StepResult::failed("R started no reload (" + gun_state(g) +
                                      "; a full magazine or an empty spare pool does not reload)");
        s.started = true;
    }
    if (*g.can_reload) return StepResult::done();
    if (timed_out(c))
        return StepResult::failed("still reloading after " + seconds_text(timeout(c)) + "; " + gun_state(g));
    return StepResult::running();
}

StepResult aim(StepContext& c) {
    return toggle_to(c, "aim", &HandsInHand::aiming, nullptr);
}

StepResult crouch(StepContext& c) {
    return toggle_to(c, "crouch", &HandsInHand::crouched, "C");
}

}  // namespace fps::scripted
