/*
 * Steps the hands components call frame by frame, written as free functions that keep no state:
 * counts, rotations and flags come in by reference and stay with the caller. Ammunition runs in a
 * loop, where show_ammunition clears bullets_remain on an empty magazine, wants_reload tests for a
 * reload and fill_magazine sets the flag again. Sprinting needs show_sprint_energy first, since
 * its result tells sprint whether to ration the run, and walk_and_sprint keeps that order.
 */
#include "combat/weapon_hands.h"

#include "combat/hands_run_state.h"
#include "combat/tags.h"
#include "platform/animation/animator.h"
#include "platform/audio/audio.h"
#include "platform/core/find_tagged.h"
#include "platform/packages/first_person_controller.h"
#include "platform/physics/character_controller.h"
#include "platform/render/camera.h"
#include "platform/render/particles.h"
#include "platform/services/prefs.h"
#include "platform/ui/input.h"
#include "platform/ui/ui.h"
#include "progress/saved_keys.h"

#include <algorithm>

namespace fps::hands {

Gait gait_for(bool crouched, bool level_one) {
    if (level_one) return crouched ? Gait{1.4f, 3.2f} : Gait{3.5f, 7};
    return crouched ? Gait{2, 4} : Gait{5, 10};
}

PlayerParts player_parts(GameObject* player) {
    if (!player) return {};
    return {player->get_component<FirstPersonController>(), player->get_component<CharacterController>()};
}

void show_ammunition(int& magazine, int max_magazine, int& spare, int max_spare, bool& bullets_remain,
                     Text* counter) {
    // std::clamp is undefined when the upper bound lies below the lower one, so a negative maximum
    // is raised to 0 first and yields a count of 0.
    magazine = std::clamp(magazine, 0, std::max(0, max_magazine));
    spare = std::clamp(spare, 0, std::max(0, max_spare));
    if (counter) counter->text = std::to_string(magazine) + "/" + std::to_string(spare);
    if (magazine == 0) bullets_remain = false;
}

bool may_fire_now() {
    return Time::time_scale() > 0;
}

bool wants_reload(int magazine, int max_magazine, int spare, bool can_reload) {
    return magazine == 0 && max_magazine >= 1 && spare != 0 && can_reload;
}

void fill_magazine(int& magazine, int max_magazine, int& spare, bool& bullets_remain, bool& can_reload) {
    if (spare == 0) return;
    bullets_remain = true;
    // Only the missing rounds are taken: with a capacity of 30, 10 in the magazine and 50 spare,
    // the pool drops by 20 to 30.
    spare -= max_magazine - magazine;
    magazine = max_magazine;
    can_reload = true;
}

void play_muzzle_fx(ParticleGroup* smoke, const std::vector<Ref<ParticleGroup>>& emitters) {
    if (smoke) smoke->stop();
    for (const Ref<ParticleGroup>& emitter : emitters)
        if (ParticleGroup* e = emitter.get()) e->emit(1);
}

void settle_recoil(GameObject& recoil_parent, Vec3& current, Vec3& target, float snappiness,
                   float return_speed) {
    // clamp01 stops a long frame from overshooting: at a return speed of 5, a 0.3 s frame gives
    // 1.5, cut to 1, which lands exactly on rest. The target moves first, so the current rotation
    // follows its fresh value.
    target = lerp(target, Vec3(0, 0, 0), clamp01(return_speed * Time::delta_time()));
    current = slerp(current, target, clamp01(snappiness * Time::fixed_delta_time()));
    recoil_parent.set_local_rotation(euler_to_quat(current));
}

void kick_recoil(Vec3& target, Vec3 kick) {
    // The draws are separate statements because C++ leaves the evaluation order of constructor
    // arguments open, which could swap yaw and roll in the random sequence.
    const float yaw = Random::range(-kick.y, kick.y);
    const float roll = Random::range(-kick.z, kick.z);
    target += Vec3(kick.x, yaw, roll);
}

void ease_field_of_view(Camera& camera, bool aiming, float aimed_fov, float default_fov, float rate) {
    // At a rate of 10, a 0.02 s frame covers 20% of the remaining gap, so the change slows as it
    // nears the target.
    camera.field_of_view =
        lerp(camera.field_of_view, aiming ? aimed_fov : default_fov, clamp01(Time::delta_time() * rate));
}

void ease_local_position(GameObject& hands, Vec3 target, float rate) {
    hands.set_local_position(lerp(hands.local_position(), target, clamp01(Time::delta_time() * rate)));
}

void apply_look_sensitivity(FirstPersonController& controller, bool aiming) {
    // Halving starts from the stored value, not the controller's, so it does not compound over
    // frames: a stored 2 stays at 1 while aiming.
    float s = Prefs::get_float(saved_key::FPSSensitivityValue);
    if (aiming) s /= 2;
    controller.x_sensitivity = s;
    controller.y_sensitivity = s;
}

HandsRunState* find_run_state() {
    return find_tagged<HandsRunState>(tags::SceneManager);
}

bool show_sprint_energy(HandsRunState* run) {
    GameObject* bar_object = find_with_tag(tags::EnergyBar);
    if (bar_object && run) {
        if (auto* bar = bar_object->get_component<Image>())
            bar->set_fill_amount(
                run->sprint_energy_cap() != 0 ? run->sprint_energy() / run->sprint_energy_cap() : 0.0f);
    }
    if (run) run->clamp_sprint_energy();
    return bar_object != nullptr;
}

void sprint(Animator* anim, FirstPersonController* controller, HandsRunState* run, bool bar_shown,
            float rest_run_speed) {
    const float dt = Time::delta_time();
    auto set_run = [&](bool v) {
        if (anim) anim->set_bool("Run", v);
    };
    if (Input::get_key("LeftShift")) {
        if (bar_shown && run) {
            const float cap = run->sprint_energy_cap();
            // The cap is tested first to avoid dividing by zero; a cap of 0 takes the exhausted
            // branch.
            if (cap != 0 && run->sprint_energy() / cap > 0) {
                set_run(true);
                run->drain_sprint(kSprintDrainPerSecond * dt);
                if (controller) {
                    controller->is_walking = false;
                    controller->run_speed = kRationedRunSpeed;
                }
            } else {
                set_run(false);
                if (controller) {
                    controller->is_walking = true;
                    controller->run_speed = kExhaustedRunSpeed;
                }
            }
        } else {
            // Without a bar or a director the run is unlimited, and run_speed is left as it was.
            set_run(true);
            if (run) run->drain_sprint(kSprintDrainPerSecond * dt);
            if (controller) controller->is_walking = false;
        }
        // Returning here keeps the refill for frames with the key released, so holding it on spent
        // energy recovers nothing.
        return;
    }
    set_run(false);
    // A 0.02 s frame asks for 0.2 energy; any excess over the cap is cut at the next
    // show_sprint_energy.
    if (run && run->sprint_energy() < run->sprint_energy_cap())
        run->refill_sprint(kSprintRefillPerSecond * dt);
    if (controller) {
        controller->is_walking = true;
        controller->run_speed = rest_run_speed;
    }
}

void walk_and_sprint(Animator* anim, FirstPersonController* controller, HandsRunState* run,
                     float rest_run_speed) {
    if (anim) anim->set_bool("Walk", Input::get_key("W"));
    const bool bar_shown = show_sprint_energy(run);
    sprint(anim, controller, run, bar_shown, rest_run_speed);
}

void crouch_toggle(bool& crouched, const PlayerParts& player, GameObject* crouch_sprite,
                   GameObject* stand_sprite) {
    if (!Input::get_key_down("C")) return;
    crouched = !crouched;
    // The run speed written here lasts only until sprint() writes its own, while the walk speed
    // stays.
    set_posture(player, crouched, gait_for(crouched, false), crouch_sprite, stand_sprite);
}

void snap_field_of_view(Component& hands, float fov) {
    Camera* camera = hands.game_object().get_component_in_parent<Camera>(true);
    if (!camera) camera = Camera::main();
    if (camera) camera->field_of_view = fov;
}

void set_posture(const PlayerParts& player, bool crouched, Gait gait, GameObject* crouch_sprite,
                 GameObject* stand_sprite) {
    if (player.controller) {
        player.controller->walk_speed = gait.walk;
        player.controller->run_speed = gait.run;
    }
    if (player.capsule) player.capsule->set_height(crouched ? kCrouchedHeight : kStandingHeight);
    if (crouch_sprite) crouch_sprite->set_active(crouched);
    if (stand_sprite) stand_sprite->set_active(!crouched);
}

void set_firing_images(const std::array<GameObject*, 4>& images, bool play) {
    // All four are checked before the first is touched, so a missing image leaves the others
    // unchanged too.
    for (GameObject* image : images)
        if (!image) return;
    for (GameObject* image : images)
        if (auto* anim = image->get_component<Animator>()) anim->set_bool("Play", play);
}

int play_random_clip(AudioSource* source, const std::vector<AssetRef<AudioClip>>& clips,
                     const char* list_name, const Component& owner, bool& warned) {
    if (clips.empty() || !source) {
        if (!warned)
            log_warning("{}: {} {}; the sound is skipped", owner.describe(), list_name,
                        clips.empty() ? "holds no clip" : "has no audio source to play on");
        warned = true;
        return -1;
    }
    const int index = Random::range(0, static_cast<int>(clips.size()));
    // An unset entry plays nothing, yet its index is still returned, so a result of 0 or more does
    // not prove that a sound played.
    if (clips[static_cast<size_t>(index)]) source->play_one_shot(clips[static_cast<size_t>(index)]);
    return index;
}

}  // namespace fps::hands
