/*
 * Sells fixed heart bundles for stored coins. The four button methods differ only in the bundle
 * they pass to buy, which checks the balance and then changes hearts and coins inside one batch;
 * update redraws the count every frame, so buy does not touch the text.
 */
#include "progress/hearts_buy.h"

#include "platform/core/text_format.h"
#include "platform/services/prefs.h"
#include "platform/ui/ui.h"
#include "progress/player_profile.h"
#include "progress/progress_display.h"
#include "progress/saved_keys.h"

namespace fps {

void HeartsBuy::update() {
    set_text_if_set(HeartsNumberText, int_to_text(PlayerProfile::HeartsNumber));
}

void HeartsBuy::buy(const Bundle& bundle) {
    // An exact balance is enough: 300 coins buy one heart and leave 0.
    if (Prefs::get_int(saved_key::Coins) < bundle.price) {
        set_active_if_set(NoEnoughCoinsPage, true);
        return;
    }
    // The hearts and their price reach the disk in one write.
    const PrefsBatch batch;
    // Starts from the stored count, not from what the profile holds in memory.
    PlayerProfile::HeartsNumber = Prefs::get_int(saved_key::Hearts);
    PlayerProfile::HeartsNumber += bundle.hearts;
    PlayerProfile::UpdateHearts();
    PlayerProfile::add_coins(-bundle.price);
}

void HeartsBuy::Buy1Heart() {
    buy(kOneHeart);
}
void HeartsBuy::Buy2Heart() {
    buy(kTwoHearts);
}
void HeartsBuy::Buy5Heart() {
    buy(kFiveHearts);
}
void HeartsBuy::Buy10Heart() {
    buy(kTenHearts);
}

void HeartsBuy::reflect(TypeBuilder<HeartsBuy>& t) {
    FPS_FIELD(t, HeartsNumberText);
    FPS_FIELD(t, NoEnoughCoinsPage);
    FPS_METHOD(t, Buy1Heart);
    FPS_METHOD(t, Buy2Heart);
    FPS_METHOD(t, Buy5Heart);
    FPS_METHOD(t, Buy10Heart);
}
FPS_REGISTER_COMPONENT(HeartsBuy)

}  // namespace fps
