#pragma once
// The main menu's coin-ad cooldown. After a paid coin ad the menu's ad button stays off until
// msToWait milliseconds of wall-clock time have passed; meanwhile a countdown ("0h02m06s")
// replaces the "ad ready" text. The time of the last paid ad is kept under "LastRewardADWatch"
// (ticks of 100 ns since 0001-01-01, as decimal text), so the cooldown survives scene loads and
// restarts of the game.
//
// While a coin-ad request is under way (Clicked) the timer leaves the button alone; the ad
// manager sets and clears the flag.

#include "platform/core/core.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace fps {

class Button;
class Text;

class RewardAdTimer : public Component {
public:
    Ref<Button> MenuRewardADButton;
    // State, not an editor value: read from the store when the object is created.
    uint64_t LastRewardADWatch = 0;
    float msToWait = 0;
    Ref<Text> AdTimer;
    Ref<Text> AdReadyText;
    bool Clicked = false;

    void awake() override;
    void update() override;

    // True once the cooldown has run out; then the countdown text goes off and the ready text on.
    bool IsAdReady();
    // Starts the cooldown from now, keeps it in the store and switches the button off.
    void RewardADTimer();

    // Seconds left of the cooldown (negative once it has run out).
    float remaining_seconds() const;
    // "0h02m06s" for 125.6 seconds.
    static std::string countdown_text(float remaining);
    // A stored tick count: decimal digits only, within 64 bits. Anything else is none.
    static std::optional<uint64_t> parse_ticks(std::string_view text);

    static void reflect(TypeBuilder<RewardAdTimer>& t);
};

}  // namespace fps
