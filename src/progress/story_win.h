#pragma once
// The win sequence every story level ends with, run by the level's director or its last
// cinematic: time stops (scale 0), the play look gives way to the pause look, the end canvas, the
// win canvas and the win page come on, and the main camera blurs. The win page (EndWinMenu on
// EndWinManager) then rates, pays and saves the level on its own.
//
// The first page to open holds. A win that falls due while a lose page of the scene is up (the
// lose rule runs in the fixed steps, a win step may resume later in the same frame) waits until a
// revive closes that page, then runs; a win page over a lost level would pay and save a level the
// player lost on screen. Once the win has run, time stands at 0 and the lose rule cannot fire.

#include "platform/core/core.h"

#include <functional>

namespace fps {

// The objects the sequence switches, as the level's scene sets them on the caller.
struct StoryWinObjects {
    Ref<GameObject> MainPostPro;
    Ref<GameObject> PausePostPro;
    Ref<GameObject> EndCanvas;
    Ref<GameObject> WinCanvas;
    Ref<GameObject> EndWinManager;
};

// Runs the win sequence for `director`, in this order: time scale 0 (written in the director's
// name), MainPostPro off, PausePostPro on, EndCanvas, WinCanvas and EndWinManager on, the main
// camera's blur on; then `extras`, the switches the level adds. Objects left unset are skipped.
// While a lose page is up the whole sequence, extras included, waits on a routine of `director`
// (so it is dropped if the director's object goes off first) and runs in the first frame after
// the page has closed.
void run_story_win(Component& director, const StoryWinObjects& objects, std::function<void()> extras = {});

// True while a lose page of the active scene is on screen.
bool lose_page_up();

}  // namespace fps
