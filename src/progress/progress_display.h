#pragma once
// Small pieces the profile, the vitals object and the win page share: the player-level rule, the
// "mm:ss" clock text, null-tolerant switches for scene references, and the blood and blur
// effects every end page touches.

#include "platform/core/core.h"

#include <memory>
#include <string>

namespace fps {

class AsyncOperation;
class Image;
class Text;

// Level = whole hundreds of experience + 1; points are what is left within the level.
struct PlayerLevel {
    int level = 1;
    int points = 0;
};
PlayerLevel player_level_of(int experience);

// "01:05" for 65.3 seconds; minutes are not wrapped at an hour.
struct ClockReading {
    int minutes = 0;
    int seconds = 0;
};
ClockReading clock_reading_of(float seconds);
std::string clock_text(const ClockReading& r);

// A page's hand-over to another scene: its loading screen (if it has one) goes on and the scene
// loader is asked for build index `index`. The page's routine waits on the operation.
std::shared_ptr<AsyncOperation> start_scene_load(const Ref<GameObject>& loading_screen, int index);

// Scene references may be left unset by designers; switching a missing object is a no-op.
void set_active_if_set(const Ref<GameObject>& obj, bool active);
bool is_active_if_set(const Ref<GameObject>& obj);
void set_text_if_set(const Ref<Text>& text, const std::string& value);

// The fill image on a bar object (the image on the object itself, else in its children).
Image* fill_image_of(const Ref<GameObject>& bar);
// Shows the level in `level_text` and fills the image on `bar` with points / 100.
void paint_player_level(const PlayerLevel& level, const Ref<Text>& level_text, const Ref<GameObject>& bar);

// The time of the level clock on `holder`, or `fallback` when there is none.
float level_clock_time(const Ref<GameObject>& holder, float fallback);
// Reads the stored experience into the profile's PlayerLevelXP and returns its level.
PlayerLevel load_stored_player_level();

// The read-out both end pages paint: the finished time from the level clock, as minutes, seconds
// and text, and the stored experience as level number, points and bar.
template <typename EndPage>
void paint_clock_and_level(EndPage& page) {
    page.FinishedTime = level_clock_time(page.PassedTimeObj, page.FinishedTime);
    const ClockReading reading = clock_reading_of(page.FinishedTime);
    page.MinuteFinished = reading.minutes;
    page.SecondsFinished = reading.seconds;
    set_text_if_set(page.PassedTimeText, clock_text(reading));

    const PlayerLevel level = load_stored_player_level();
    page.PlayerLevelNumber = level.level;
    page.PlayerLevelXPNumber = static_cast<float>(level.points);
    paint_player_level(level, page.PlayerLevelText, page.PlayerLevelBar);
}

// The blur filter behind the end pages lives on the main camera. A scene without one, or a main
// camera without the filter, is reported once per `page` and otherwise ignored.
void set_main_camera_blur(const Component& page, bool on);

// The blood overlay's damage is its image's alpha.
Image* blood_image_of(const Ref<GameObject>& blood_screen);

}  // namespace fps
