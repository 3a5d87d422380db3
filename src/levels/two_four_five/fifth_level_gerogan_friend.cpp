/*
 * Watches the captive's health and ends the level when it is spent. HealthPoll keeps running after
 * a loss and hands each one to LoseDelay, which waits, freezes time and opens the pages. DoForOnce
 * links them with the revive: it is cleared when a loss is taken up and set again by revive, so
 * one loss opens the pages once.
 */
#include "levels/two_four_five/fifth_level_gerogan_friend.h"

#include "levels/two_four_five/fifth_level_gerogan_cinematic.h"
#include "platform/core/missing_ref.h"
#include "platform/services/analytics.h"
#include "progress/progress_display.h"

namespace fps {

void FifthLevelGeroganFriend::start() {
    DoForOnce = true;
    start_routine(HealthPoll());
}

Routine FifthLevelGeroganFriend::HealthPoll() {
    for (;;) {
        co_await wait_seconds(kPollPeriod);
        // Health stays at 0 or below until a revive, so without DoForOnce each wake would start
        // another LoseDelay. A hit 0.6 s after start is seen at about 1.0 s, and the pages open at
        // about 1.5 s.
        if (FriendHealth <= 0 && DoForOnce) {
            set_active_if_set(MainCanvasController, false);
            start_routine(LoseDelay());
            DoForOnce = false;
        }
    }
}

Routine FifthLevelGeroganFriend::LoseDelay() {
    co_await wait_seconds(kLoseDelay);
    if (GameObject* holder = get_or_report(*this, HostageManagerObj, "HostageManagerObj",
                                           "the breach's slow motion is not stopped")) {
        // The breach's ramp drives the time scale too, so it is switched off before the scale is
        // set to 0.
        if (auto* breach = holder->get_component<FifthLevelGeroganCinematic>())
            breach->CanSlowMotionCinematic = false;
        else
            report_missing_component(*this, "HostageManagerObj", *holder, "FifthLevelGeroganCinematic",
                                     "the breach's slow motion is not stopped");
    }
    Time::set_time_scale(0, "FifthLevelGeroganFriend");
    // Unset pages are only reported here; the steps below still run and the event still goes out.
    for (auto [page, field] : {std::pair{&EndCanvas, "EndCanvas"}, std::pair{&LoseCanvas, "LoseCanvas"}})
        if (!*page)
            report_missing(*this, field, "time stops with no lose page to revive or leave the level by",
                           LogLevel::Error);
    set_active_if_set(EndCanvas, true);
    set_active_if_set(LoseCanvas, true);
    set_active_if_set(PausePostPro, true);
    set_main_camera_blur(*this, true);
    Analytics::custom_event("LevelLost", {{"Level", "FifthLevelLost2"}});
    // The analytics call returns nothing to report: what is known is that the event was handed
    // over to the sinks.
    log_info("DA");
    log_info("{}: \"LevelLost\" with \"FifthLevelLost2\" handed over to analytics", describe());
}

void FifthLevelGeroganFriend::reflect(TypeBuilder<FifthLevelGeroganFriend>& t) {
    FPS_FIELD(t, FriendHealth);
    FPS_FIELD(t, MainCanvasController);
    FPS_FIELD(t, EndCanvas);
    FPS_FIELD(t, LoseCanvas);
    FPS_FIELD(t, PausePostPro);
    FPS_FIELD(t, HostageManagerObj);
    FPS_FIELD(t, DoForOnce);
    FPS_ROUTINE(t, HealthPoll);
    FPS_ROUTINE(t, LoseDelay);
}
FPS_REGISTER_COMPONENT(FifthLevelGeroganFriend)

}  // namespace fps
