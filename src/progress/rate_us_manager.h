#pragma once
// The rate prompt of the main menu. Two seconds after the menu scene is built it opens its
// question by itself for players who have won level five and have neither opened the store page
// nor declined for good. The menu's rate button opens the same question over a blurred menu;
// rating opens the app store's review page for this application through a view intent,
// remembers the acceptance and closes the prompt three seconds later.
//
// Keys (texts): "RateUsButtonAccepted" and "RateUsDontShowAgain" ("True" once answered for
// good); it reads "FifthLevelHasPassed".

#include "platform/core/core.h"

#include <string>

namespace fps {

class RateUsManager : public Component {
public:
    static constexpr float kAutoPromptDelay = 2;
    static constexpr float kCloseAfterStoreDelay = 3;

    Ref<GameObject> RateUsPage;      // opened by the menu's rate button
    Ref<GameObject> RateUsPageAuto;  // the same question, opened by itself
    // Hidden while RateUsPage is open.
    Ref<GameObject> MainMenuMainButtons, ProfileButton, AchievementButton, ExtraHeartButton, RateUsButton,
        AboutUsButton, WatchAdButton, CurrentCoinsButton;

    void awake() override;

    void OpenRateUsPage();
    void CloseRateUsPage();
    void DontShowAgainRateUsPage();
    void RateUsInStore();
    Routine Wait();
    Routine Wait2();

    // The review page's address: the store's scheme (a setting), "://comment?id=" and the
    // application identifier.
    static std::string review_address();

    static void reflect(TypeBuilder<RateUsManager>& t);

private:
    void set_menu_objects_active(bool active);
};

}  // namespace fps
