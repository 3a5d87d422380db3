/*
 * Types two strings onto two labels one character at a time, then hides the card that holds them.
 * The routines are started together when the component awakes and wait independently, so each
 * delay counts from that moment and not from the end of another step. Text is split into UTF-8
 * characters before typing, so a multi-byte character is appended whole.
 */
#include "progress/first_introduction_manager.h"

#include "platform/core/missing_ref.h"
#include "platform/ui/ui.h"
#include "progress/audio_manager.h"

namespace fps {

std::vector<std::string> utf8_characters(const std::string& text) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The top bits of the lead byte give the length: 0xC3 >> 5 is 0x6, so two bytes, and 0xE2
        // >> 4 is 0xE, so three. A lone continuation byte such as 0x80 matches no pattern and gets
        // 1.
        std::size_t len = lead < 0x80           ? 1
                          : (lead >> 5) == 0x6  ? 2
                          : (lead >> 4) == 0xE  ? 3
                          : (lead >> 3) == 0x1E ? 4
                                                : 1;
        // A sequence cut short or with a bad continuation byte is taken one byte at a time.
        bool whole = i + len <= text.size();
        // Starting from the bounds check keeps text[i + k] inside the string.
        for (std::size_t k = 1; whole && k < len; ++k)
            whole = (static_cast<unsigned char>(text[i + k]) & 0xC0) == 0x80;
        if (!whole) len = 1;
        out.push_back(text.substr(i, len));
        i += len;
    }
    return out;
}

void FirstIntroductionManager::awake() {
    start_routine(type_text(kNameDelay, MissionNameString, MissionNameText));
    start_routine(type_text(kDateDelay, DateString, DateText));
    start_routine(hide_card());
}

Routine FirstIntroductionManager::type_text(float delay, std::string characters, Ref<Text> label) {
    co_await wait_seconds(delay);
    for (const std::string& c : utf8_characters(characters)) {
        // The label is looked up again after each wait because it may have gone meanwhile; without
        // it the sound and the pacing carry on.
        if (Text* t = label.get()) t->text += c;
        play_type_sound();
        co_await wait_seconds(kCharacterInterval);
    }
}

Routine FirstIntroductionManager::hide_card() {
    co_await wait_seconds(kHideDelay);
    if (GameObject* card = FirstIntroductionObj.get()) card->set_active(false);
}

void FirstIntroductionManager::play_type_sound() {
    if (AudioManager* table = find_object_of_type<AudioManager>()) {
        table->Play("FirstIntroSound");
        return;
    }
    // The card still types without its sound in a scene that has no sound table.
    report_missing_once(*this, "AudioManager",
                        "no sound table in the scene to play \"FirstIntroSound\"; the card types silently");
}

void FirstIntroductionManager::reflect(TypeBuilder<FirstIntroductionManager>& t) {
    FPS_FIELD(t, MissionNameString);
    FPS_FIELD(t, DateString);
    FPS_FIELD(t, MissionNameText);
    FPS_FIELD(t, DateText);
    FPS_FIELD(t, FirstIntroductionObj);
}
FPS_REGISTER_COMPONENT(FirstIntroductionManager)

}  // namespace fps
