/*
 * Turns stored experience and level-clock seconds into numbers, text and bar fills, and wraps
 * lookups of scene objects, images, the camera blur and the clock so that a missing one is
 * tolerated. The functions hold no state of their own; the one shared value written here is the
 * profile's PlayerLevelXP. Calculation is kept apart from painting, so a caller can store a
 * PlayerLevel or ClockReading in its own fields and then show that same reading.
 */
#include "progress/progress_display.h"

#include "platform/core/missing_ref.h"
#include "platform/core/text_format.h"
#include "platform/data/scene_loader.h"
#include "platform/render/camera.h"
#include "platform/render/render_state.h"
#include "platform/services/prefs.h"
#include "platform/ui/ui.h"
#include "progress/player_profile.h"
#include "progress/saved_keys.h"
#include "progress/time_passed.h"

#include <fmt/format.h>
#include <cmath>

namespace fps {

// Experience 250 gives level 3 with 50 points; exactly 100 gives level 2 with 0 points.
PlayerLevel player_level_of(int experience) {
    return {experience / 100 + 1, experience % 100};
}

ClockReading clock_reading_of(float seconds) {
    // Converting NaN or infinity to int is undefined behaviour, so such input, like a negative
    // time, reads as 00:00.
    if (!std::isfinite(seconds) || seconds < 0) seconds = 0;
    // Both parts round down: 119.9 seconds reads 01:59, where rounding to nearest would show 60 in
    // the seconds place.
    return {static_cast<int>(std::floor(seconds / 60.0f)),
            static_cast<int>(std::floor(std::fmod(seconds, 60.0f)))};
}

std::string clock_text(const ClockReading& r) {
    return format_number(r.minutes, "00") + ":" + format_number(r.seconds, "00");
}

void set_active_if_set(const Ref<GameObject>& obj, bool active) {
    if (GameObject* o = obj.get()) o->set_active(active);
}

// A missing object counts as inactive.
bool is_active_if_set(const Ref<GameObject>& obj) {
    GameObject* o = obj.get();
    return o && o->active_in_hierarchy();
}

void set_text_if_set(const Ref<Text>& text, const std::string& value) {
    if (Text* t = text.get()) t->text = value;
}

Image* fill_image_of(const Ref<GameObject>& bar) {
    GameObject* o = bar.get();
    if (!o) return nullptr;
    if (Image* img = o->get_component<Image>()) return img;
    return o->get_component_in_children<Image>(true);
}

void paint_player_level(const PlayerLevel& level, const Ref<Text>& level_text, const Ref<GameObject>& bar) {
    set_text_if_set(level_text, int_to_text(level.level));
    // The cast must come before the division, since integer division would leave the bar empty for
    // any points from 0 to 99.
    if (Image* img = fill_image_of(bar)) img->set_fill_amount(static_cast<float>(level.points) / 100.0f);
}

std::shared_ptr<AsyncOperation> start_scene_load(const Ref<GameObject>& loading_screen, int index) {
    set_active_if_set(loading_screen, true);
    return Engine::current().service<SceneLoader>().load_scene_async(index);
}

// paint_clock_and_level passes the page's own FinishedTime as the fallback, so without a clock the
// page keeps the time it already had.
float level_clock_time(const Ref<GameObject>& holder, float fallback) {
    GameObject* o = holder.get();
    TimePassed* clock = o ? o->get_component<TimePassed>() : nullptr;
    return clock ? clock->CurrentTime : fallback;
}

PlayerLevel load_stored_player_level() {
    // Replaces the process-wide cached value, so a change not yet written to the key is lost from
    // the cache here.
    PlayerProfile::PlayerLevelXP = Prefs::get_int(saved_key::PlayerLevel);
    return player_level_of(PlayerProfile::PlayerLevelXP);
}

void set_main_camera_blur(const Component& page, bool on) {
    Camera* cam = Camera::main();
    if (!cam) {
        report_missing_once(page, "main camera",
                            fmt::format("no main camera in scene '{}'; the page blur is not switched",
                                        active_scene().name()));
        return;
    }
    GaussianBlurFilter* blur = cam->get_component<GaussianBlurFilter>();
    if (!blur) {
        report_missing_once(
            page, "main camera blur",
            fmt::format("main camera {} has no GaussianBlurFilter; the page blur is not switched",
                        cam->describe()));
        return;
    }
    blur->set_enabled(on);
}

Image* blood_image_of(const Ref<GameObject>& blood_screen) {
    GameObject* o = blood_screen.get();
    return o ? o->get_component<Image>() : nullptr;
}

}  // namespace fps
