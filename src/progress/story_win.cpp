/*
 * Runs the win switches at once, or parks them on a routine of the director while a lose page is
 * up. Both paths end in win_now(), so the order of the switches is the same either way.
 */
#include "progress/story_win.h"

#include "progress/lose_page.h"
#include "progress/progress_display.h"

#include <utility>

namespace fps {

namespace {

void win_now(Component& director, const StoryWinObjects& objects, const std::function<void()>& extras) {
    Time::set_time_scale(0, director.type_name());
    set_active_if_set(objects.MainPostPro, false);
    set_active_if_set(objects.PausePostPro, true);
    set_active_if_set(objects.EndCanvas, true);
    set_active_if_set(objects.WinCanvas, true);
    set_active_if_set(objects.EndWinManager, true);
    set_main_camera_blur(director, true);
    // An empty std::function throws when called, and `extras` is empty by default.
    if (extras) extras();
}

// Owned by the director: parameters by value, no captures in the coroutine itself.
Routine win_after_revive(Component* director, StoryWinObjects objects, std::function<void()> extras) {
    std::function<bool()> closed = [] { return !lose_page_up(); };
    co_await wait_until(std::move(closed));
    win_now(*director, objects, extras);
}

}  // namespace

bool lose_page_up() {
    // A scene without a lose page falls through to false, so its win is never held back.
    for (const LosePage* page : find_objects_of_type<LosePage>())
        if (page->lose_page_up()) return true;
    return false;
}

void run_story_win(Component& director, const StoryWinObjects& objects, std::function<void()> extras) {
    if (!lose_page_up()) {
        win_now(director, objects, extras);
        return;
    }
    log_info("{}: the level is won while the lose page is up; the win page waits for a revive",
             director.describe());
    // The routine outlives this call, so it gets its own copy of `objects`.
    director.start_routine(win_after_revive(&director, objects, std::move(extras)));
}

}  // namespace fps
