#pragma once
// The mission title card. When its object is created it starts three timed steps (game time):
// after 2 seconds the mission name is typed onto its label one character every 0.1 seconds,
// each with the sound table's "FirstIntroSound"; after 6 seconds the date likewise; after 16
// seconds the card is switched off. Characters are appended to whatever the labels hold.

#include "platform/core/core.h"

#include <string>
#include <vector>

namespace fps {

class Text;

class FirstIntroductionManager : public Component {
public:
    static constexpr float kNameDelay = 2;
    static constexpr float kDateDelay = 6;
    static constexpr float kHideDelay = 16;
    static constexpr float kCharacterInterval = 0.1f;

    std::string MissionNameString, DateString;
    Ref<Text> MissionNameText, DateText;
    Ref<GameObject> FirstIntroductionObj;

    void awake() override;

    static void reflect(TypeBuilder<FirstIntroductionManager>& t);

private:
    Routine type_text(float delay, std::string characters, Ref<Text> label);
    Routine hide_card();
    void play_type_sound();
};

// The characters of UTF-8 text, each as its own UTF-8 sequence (a stray byte counts as one).
std::vector<std::string> utf8_characters(const std::string& text);

}  // namespace fps
