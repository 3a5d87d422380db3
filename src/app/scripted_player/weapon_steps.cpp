// Steps that change what is in hand or use the zombie mode's other weapons: swapping guns,
// picking a weapon category, manning and leaving the gun post, throwing grenades and stabbing.

#include "app/scripted_player/player_inputs.h"
#include "app/scripted_player/scene_probes.h"
#include "app/scripted_player/step_options.h"
#include "app/scripted_player/steps.h"
#include "app/scripted_player/weapon_categories.h"
#include "platform/ui/input.h"
#include "platform/ui/ui.h"
#include "zombie/player_grenade_controller.h"
#include "zombie/player_knife_controller.h"
#include "zombie/zombie_gun_change_manager.h"
#include "zombie/zombie_level_machine_gun.h"

#include <fmt/format.h>

namespace fps::scripted {

namespace {

struct SwapState {
    std::string from;  // the path of the gun in hand when U was tapped
    bool tapped = false;
};

struct PickState {
    Kept<ZombieGunChangeManager> page;
};

struct PostState {
    bool buying = false;    // the buy button was tapped: the purchase page comes next
    bool accepted = false;  // and its accept button
};

struct ThrowState {
    int thrown = 0;
    int left = 0;            // grenades left when last looked at
    double pressed_at = -1;  // game time of the last press, -1 once it led to a throw
};

struct StabState {
    int done = 0;
    bool open = false;       // an attack's window is open
    double pressed_at = -1;  // game time of the last press, -1 once an attack ended
};

}  // namespace

StepResult swap_weapon(StepContext& c) {
    only_true(c);
    const HandsInHand g = hands_in_hand();
    SwapState& s = c.state.get<SwapState>();
    if (!s.tapped) {
        if (auto wait = wait_for_control(c, "U", 5)) return *wait;
        s.from = g ? g.object->path() : std::string();
        c.input.tap_key("U");
        s.tapped = true;
        return StepResult::running();
    }
    if (g && g.object->path() != s.from) return StepResult::done();
    if (timed_out(c, 5))
        return StepResult::failed(fmt::format("still holding {} {} after pressing U",
                                              g ? name_of(g.object) : std::string("no gun"),
                                              seconds_text(timeout(c, 5))));
    return StepResult::running();
}

// {"pick_weapon": "Grenade"}: opens the weapon category page, taps the category's button and
// waits until its hands are in hand.
StepResult pick_weapon(StepContext& c) {
    const Category* k = category_named(c.args.text("pick_weapon"));
    if (!k) c.args.wrong("pick_weapon", kCategoryList);
    ZombieGunChangeManager* page = c.state.get<PickState>().page.get();
    if (!page) return StepResult::failed("no weapon category page in the scene");
    if (c.first) {
        const std::string error = tap_category(*k);
        if (!error.empty()) return StepResult::failed(error);
        return StepResult::running();
    }
    const GameObject* hands = (page->*k->hands).get();
    const bool waited = game_elapsed(c) + 1e-9 >= ZombieGunChangeManager::kSwitchDelay;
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
    const bool on = c.args.flag("man_post");
    const bool manned = find_object_of_type<ZombieLevelMachineGun>() != nullptr;
    if (on == manned && !c.first) return StepResult::done();
    PostState& s = c.state.get<PostState>();
    if (c.first) {
        if (on == manned) return StepResult::done();
        if (on) {
            if (!tap_calling("MachineGunTake")) {
                if (!tap_calling("MachinegunBuy"))
                    return StepResult::failed(
                        "the gun post shows neither its take nor its buy button (is the player in its "
                        "zone?)");
                s.buying = true;
            }
        } else if (!tap_calling("ExitMachineGun")) {
            return StepResult::failed("the gun post shows no usable exit button");
        }
        return StepResult::running();
    }
    if (on && s.buying && !s.accepted) {
        if (!tap_calling("MachinegunBuyAccept"))
            return StepResult::failed("the gun post's purchase page shows no accept button");
        s.accepted = true;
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
    const int count = count_of(c, 1000);
    PlayerGrenadeController* hands = find_object_of_type<PlayerGrenadeController>();
    if (!hands) return StepResult::failed("no grenade hands in hand (pick the Grenade category first)");
    ThrowState& s = c.state.get<ThrowState>();
    if (c.first) s.left = hands->RemainGrenadesNumber;
    if (hands->RemainGrenadesNumber < s.left) {
        s.thrown += s.left - hands->RemainGrenadesNumber;
        s.left = hands->RemainGrenadesNumber;
        s.pressed_at = -1;
    }
    if (s.thrown >= count) return StepResult::done();
    if (hands->RemainGrenadesNumber <= 0)
        return StepResult::failed(fmt::format("threw {} of {} grenades; none is left", s.thrown, count));
    if (timed_out(c, 5.0 * count))
        return StepResult::failed(fmt::format("threw {} of {} grenades within {}; {} left", s.thrown, count,
                                              seconds_text(timeout(c, 5.0 * count)),
                                              hands->RemainGrenadesNumber));
    // One press per throw; pressed again when the throw did not start within 2 s.
    if (s.pressed_at < 0 || c.engine.time() - s.pressed_at > 2) {
        c.input.click_mouse_button(0);
        s.pressed_at = c.engine.time();
    }
    return StepResult::running();
}

// {"stab": n}: presses the fire button with the knife hands up, once per attack, waiting each
// time until the attack's window has opened and closed again.
StepResult stab(StepContext& c) {
    const int count = count_of(c, 1000);
    PlayerKnifeController* knife = find_object_of_type<PlayerKnifeController>();
    if (!knife) return StepResult::failed("no knife hands in hand");
    StabState& s = c.state.get<StabState>();
    if (knife->IsAttacking) s.open = true;
    if (!knife->IsAttacking && s.open) {
        ++s.done;
        s.open = false;
        s.pressed_at = -1;
    }
    if (s.done >= count) return StepResult::done();
    if (timed_out(c, 3.0 * count))
        return StepResult::failed(fmt::format("finished {} of {} knife attacks within {}", s.done, count,
                                              seconds_text(timeout(c, 3.0 * count))));
    if (!knife->IsAttacking && (s.pressed_at < 0 || c.engine.time() - s.pressed_at > 1.5)) {
        c.input.click_mouse_button(0);
        s.pressed_at = c.engine.time();
    }
    return StepResult::running();
}

}  // namespace fps::scripted
