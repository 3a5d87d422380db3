#include "progress/reward_ad_timer.h"

#include "platform/core/missing_ref.h"
#include "platform/core/text_format.h"
#include "platform/services/app_services.h"
#include "platform/services/prefs.h"
#include "platform/ui/ui.h"
#include "progress/saved_keys.h"

#include <cmath>
#include <limits>

namespace fps {

namespace {

constexpr const char* kLastWatchKey = saved_key::LastRewardADWatch;

uint64_t now_ticks() {
    return static_cast<uint64_t>(WallClock::current().ticks());
}

void set_text_object_active(const Ref<Text>& text, bool active) {
    if (Text* t = text.get()) t->game_object().set_active(active);
}

}  // namespace

std::optional<uint64_t> RewardAdTimer::parse_ticks(std::string_view text) {
    if (text.empty()) return uint64_t{0};
    uint64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        const uint64_t digit = static_cast<uint64_t>(c - '0');
        if (value > (std::numeric_limits<uint64_t>::max() - digit) / 10) return std::nullopt;
        value = value * 10 + digit;
    }
    return value;
}

void RewardAdTimer::awake() {
    const std::string stored = Prefs::get_string(kLastWatchKey);
    if (std::optional<uint64_t> ticks = parse_ticks(stored)) {
        LastRewardADWatch = *ticks;
    } else {
        // A damaged value must not lock the ad away: treat it as never watched.
        log_warning("{}: \"{}\" does not hold a tick count; the coin ad counts as ready", describe(),
                    kLastWatchKey);
        LastRewardADWatch = 0;
    }
    Button* button =
        get_or_report(*this, MenuRewardADButton, "MenuRewardADButton", "the cooldown holds back no button");
    if (!IsAdReady() && button) button->interactable = false;
}

float RewardAdTimer::remaining_seconds() const {
    // Unsigned on purpose: a stored time later than the clock gives a huge difference, and the ad
    // counts as ready rather than waiting for a date that may be years away.
    const uint64_t elapsed_ms = (now_ticks() - LastRewardADWatch) / 10000;
    return (msToWait - static_cast<float>(elapsed_ms)) / 1000.0f;
}

bool RewardAdTimer::IsAdReady() {
    if (!(remaining_seconds() < 0)) return false;
    set_text_object_active(AdTimer, false);
    set_text_object_active(AdReadyText, true);
    return true;
}

std::string RewardAdTimer::countdown_text(float remaining) {
    // A cooldown set in the editor to centuries must still print: hold the whole seconds within
    // what the arithmetic can take (about 30 000 years).
    constexpr float kMaxSeconds = 1e12f;
    if (!(remaining < kMaxSeconds)) remaining = kMaxSeconds;
    const long long h = static_cast<long long>(std::trunc(remaining)) / 3600;
    const float r = remaining - 3600.0f * static_cast<float>(h);
    const long long m = static_cast<long long>(std::trunc(r)) / 60;
    const float s = std::fmod(r, 60.0f);
    return int_to_text(h) + "h" + format_number(m, "00") + "m" + format_number(s, "00") + "s";
}

void RewardAdTimer::update() {
    Button* button = MenuRewardADButton.get();
    if ((button && button->interactable) || Clicked) return;
    if (IsAdReady()) {
        if (button) button->interactable = true;
        return;
    }
    const std::string text = countdown_text(remaining_seconds());
    set_text_object_active(AdReadyText, false);
    set_text_object_active(AdTimer, true);
    if (Text* t = AdTimer.get()) t->text = text;
}

void RewardAdTimer::RewardADTimer() {
    LastRewardADWatch = now_ticks();
    Prefs::set_string(kLastWatchKey, std::to_string(LastRewardADWatch));
    // Saved at once: the coins of the ad are saved already, and a game that ends before the next
    // save must not come back with the coins and without the cooldown.
    Prefs::save();
    if (Button* button = MenuRewardADButton.get()) button->interactable = false;
}

void RewardAdTimer::reflect(TypeBuilder<RewardAdTimer>& t) {
    FPS_FIELD(t, MenuRewardADButton);
    FPS_FIELD(t, msToWait);
    FPS_FIELD(t, AdTimer);
    FPS_FIELD(t, AdReadyText);
    FPS_FIELD(t, Clicked);
    FPS_METHOD(t, RewardADTimer);
}
FPS_REGISTER_COMPONENT(RewardAdTimer)

}  // namespace fps
