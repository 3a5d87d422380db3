#pragma once
// The win page of a story level. The level's director switches it on with the time scale at 0;
// from then on it paints the finishing time and the experience level every frame, and on its
// first frame rates the level with one to three stars, pays coins, experience and kill counters
// through the profile, raises the level's stored stars and marks the level as passed. All saving
// of a won level happens here. Restart and return to the menu go through the interstitial ad
// flow.

#include "platform/core/core.h"
#include "platform/services/secret_text.h"
#include "progress/interstitial_ad_flow.h"

#include <string>
#include <vector>

namespace fps {

class EndLoseMenu;
class Text;

class EndWinMenu : public Component {
public:
    EndWinMenu();

    Ref<Text> PassedTimeText;
    Ref<GameObject> PassedTimeObj;
    float FinishedTime = 0;
    int MinuteFinished = 0;
    int SecondsFinished = 0;
    bool CanReward1Star = true;
    bool CanReward2Star = true;
    bool CanReward3Star = true;
    Ref<GameObject> OneStarObj;
    Ref<GameObject> TwoStarObj;
    Ref<GameObject> ThreeStarObj;
    Ref<Text> GainCoinsText;
    int OneStarCoinsAmount = 100;
    int TwoStarCoinsAmount = 200;
    int ThreeStarCoinsAmount = 300;
    int ThreeStarLessThan = 0;
    int TwoStarLessThan = 0;
    int TwoStarMoreThan = 0;
    int OneStarMoreThan = 0;
    Ref<Text> XPGainText;
    int OneStarXP = 20;
    int TwoStarXP = 40;
    int ThreeStarXP = 60;
    int PlayerLevelNumber = 0;
    float PlayerLevelXPNumber = 0;
    Ref<Text> PlayerLevelText;
    Ref<GameObject> PlayerLevelBar;
    Ref<GameObject> LoadingScreen;
    Ref<Text> HeadShotNumbersText;
    bool FirstLevelNew = false;
    bool SecondLevel = false;
    bool ThirdLevel = false;
    bool FourthLevel = false;
    bool FifthLevel = false;
    bool WinOneStar = false;
    bool WinTwoStar = false;
    bool WinThreeStar = false;
    int FirstLevelNewStarsNumber = 0;
    int FirstLevelNewHeadShotNumbers = 0;
    int SecondLevelStarsNumber = 0;
    int SecondLevelStarFinishTime = 0;
    Ref<GameObject> TankHealthManagerObj;
    int ThirdLevelStarsNumber = 0;
    int ThirdLevelHeadShotNumbers = 0;
    int FifthLevelStarsNumber = 0;
    int FifthLevelHeadShotNumbers = 0;
    int FifthLevelStarFinishTime = 0;
    bool DoForOnceFirstLevelNew = true;
    bool DoForOnceSecondLevel = true;
    bool DoForOnceThirdLevel = true;
    bool DoForOnceFifthLevel = true;
    bool DoForOnceFourthLevel = true;
    Ref<EndLoseMenu> EndLoseManager;
    // A setting, never a scene value: not registered, so it reaches no file or dump.
    SecretText InterstitialVideoAD_ZoneID;
    std::string _responseId;

    void awake() override;
    void on_enable() override;
    void update() override;

    void RestartMission();
    void MainMenuButton();
    void LoadLevel(int SceneIndex);
    void OneStarWin();
    void TwoStarWin();
    void ThreeStarWin();
    void RequestInterstitialVideoADRestartLevel();
    void ShowInterstitialVideoADRestartLevel();
    void RequestInterstitialVideoADMainMenu();
    void ShowInterstitialVideoADMainMenu();
    Routine LoadAsynchronously(int SceneIndex);

    static void reflect(TypeBuilder<EndWinMenu>& t);

    struct LevelRow;
    const LevelRow* level_row() const;

private:
    void rate_level();
    void rate_fourth_level();
    void pay_result(int stars);
    int head_shots() const;
    void continue_restart(AdOutcome outcome);
    void continue_main_menu(AdOutcome outcome);

    InterstitialAdFlow restart_flow_;
    InterstitialAdFlow main_menu_flow_;
    bool first_enable_done_ = false;
};

// Level four's star windows as the page reads them: three stars for a time up to
// three_star_less_than, two for one over two_star_more_than up to two_star_less_than, one for one
// over one_star_more_than (seconds).
struct StarWindows {
    int three_star_less_than = 0;
    int two_star_more_than = 0;
    int two_star_less_than = 0;
    int one_star_more_than = 0;
};

// One text for each stretch of finishing times (0 s and longer) that lies in no window or in
// more than one; empty when the windows tile the time line.
std::vector<std::string> star_window_problems(const StarWindows& windows);
// The same for every level-four win page in and under `content` (inactive ones included, prefab
// templates left out), each text starting with "EndWinMenu on <path below content>: ". Content
// validation runs it on every scene and prefab.
std::vector<std::string> star_window_warnings(const GameObject& content);

}  // namespace fps
