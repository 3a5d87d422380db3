/*
 * Turns a finished story level into one saved result and then leads out of the scene. One static
 * table describes what differs between levels, and level_row() picks the row that the rating, the
 * payment and the restart all work from. Enabling the page for the first time arms a per-level
 * latch; the next update() clears it, counts the stars and hands them to pay_result(), which
 * updates the profile and the prefs. Leaving runs through two ad flows whose outcome callbacks
 * start the scene load. Separately, a content check examines level four's time windows, because
 * those come from scene data and not from the table.
 */
#include "progress/end_win_menu.h"

#include "platform/data/content_check.h"

#include "platform/core/find_tagged.h"
#include "platform/core/missing_ref.h"
#include "platform/core/text_format.h"
#include "platform/data/scene_file.h"
#include "platform/data/scene_loader.h"
#include "platform/services/analytics.h"
#include "platform/services/prefs.h"
#include "platform/ui/ui.h"
#include "progress/end_lose_menu.h"
#include "progress/player_profile.h"
#include "progress/progress_display.h"
#include "progress/saved_keys.h"
#include "progress/tags.h"
#include "progress/tank_health_source.h"
#include "progress/time_passed.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <limits>

namespace fps {

// What differs between the levels; one row per level flag, in flag order.
struct EndWinMenu::LevelRow {
    // Chooses which lifetime counter pay_result() raises. With None neither is touched and
    // counter_amount is not read.
    enum class Counter { DeadEnemies, DestroyedTanks, None };

    bool EndWinMenu::*flag;
    // Points at the DoForOnce field of the same level. It is true while the level still has to be
    // rated.
    bool EndWinMenu::*rating_latch;
    int build_index;
    const char* win_value;           // "LevelWin" when the page opens
    const char* star_win_values[3];  // "LevelWin" after one, two, three stars
    const char* stars_key;
    const char* has_passed_key;
    Counter counter;
    float counter_amount;
    // These three must describe the same counter: pay_result() loads it from the key, adds one
    // through the pointer and then calls the update function. A row that mixed two levels would
    // load one counter and update another.
    const char* three_star_key;
    float* three_star_counter;
    void (*three_star_update)();
};

namespace {

using W = EndWinMenu;
using Row = EndWinMenu::LevelRow;
using Counter = Row::Counter;

// A new level needs its flag and latch as members of the class, a row here with the array size
// raised, and a branch in rate_level(). Without the branch its star count would stay at 1.
const std::array<Row, 5> kLevels{{
    {&W::FirstLevelNew,
     &W::DoForOnceFirstLevelNew,
     2,
     "FirstLevelNewWin",
     {"FirstLevelNewWin1Star", "FirstLevelNewWin2Star", "FirstLevelNewWin3Star"},
     saved_key::FirstLevelNewStars,
     saved_key::FirstLevelNewHasPassed,
     Counter::DeadEnemies,
     10,
     saved_key::FirstLevelNew3StarWin,
     &PlayerProfile::FirstLevelNew3StarWinNumber,
     &PlayerProfile::UpdateFirstLevelNew3StarWin},
    {&W::SecondLevel,
     &W::DoForOnceSecondLevel,
     3,
     "SecondLevelWin",
     {"SecondLevelWin1Star", "SecondLevelWin2Star", "SecondLevelWin3Star"},
     saved_key::SecondLevelStars,
     saved_key::SecondLevelHasPassed,
     Counter::DestroyedTanks,
     11,
     saved_key::SecondLevel3StarWin,
     &PlayerProfile::SecondLevel3StarWinNumber,
     &PlayerProfile::UpdateSecondLevel3StarWin},
    {&W::ThirdLevel,
     &W::DoForOnceThirdLevel,
     5,
     "ThirdLevelWin",
     {"ThirdLevelWin1Star", "ThirdLevelWin2Star", "ThirdLevelWin3Star"},
     saved_key::ThirdLevelStars,
     saved_key::ThirdLevelHasPassed,
     Counter::DeadEnemies,
     26,
     saved_key::ThirdLevel3StarWin,
     &PlayerProfile::ThirdLevel3StarWinNumber,
     &PlayerProfile::UpdateThirdLevel3StarWin},
    {&W::FourthLevel,
     &W::DoForOnceFourthLevel,
     8,
     "FourthLevelWin",
     {"FourthLevelWin1Star", "FourthLevelWin2Star", "FourthLevelWin3Star"},
     saved_key::FourthLevelStars,
     saved_key::FourthLevelHasPassed,
     Counter::None,
     0,
     saved_key::FourthLevel3StarWin,
     &PlayerProfile::FourthLevel3StarWinNumber,
     &PlayerProfile::UpdateFourthLevel3StarWin},
    {&W::FifthLevel,
     &W::DoForOnceFifthLevel,
     9,
     "FifthLevelWin",
     {"FifthLevelWin1Star", "FifthLevelWin2Star", "FifthLevelWin3Star"},
     saved_key::FifthLevelStars,
     saved_key::FifthLevelHasPassed,
     Counter::DeadEnemies,
     35,
     saved_key::FifthLevel3StarWin,
     &PlayerProfile::FifthLevel3StarWinNumber,
     &PlayerProfile::UpdateFifthLevel3StarWin},
}};

}  // namespace

// The callbacks capture this, so they hold only while the page stays at its address. _responseId
// is declared before the two flows in the class and is therefore constructed before they receive
// it; both flows are given the same string.
EndWinMenu::EndWinMenu()
    : restart_flow_(*this, _responseId, [this](AdOutcome outcome) { continue_restart(outcome); }),
      main_menu_flow_(*this, _responseId, [this](AdOutcome outcome) { continue_main_menu(outcome); }) {}

// Returns the first row whose flag is set, so if two flags were set the earlier row would win.
// Callers have to handle null, which means that no flag is set.
const EndWinMenu::LevelRow* EndWinMenu::level_row() const {
    for (const Row& row : kLevels)
        if (this->*row.flag) return &row;
    return nullptr;
}

// Both ad request methods read this zone, so it has to be filled before a button can start a
// request.
void EndWinMenu::awake() {
    InterstitialVideoAD_ZoneID = story_interstitial_zone();
}

// Only the first enable does anything. If the page is switched off and on again, the latches stay
// cleared and the level is not rated and paid a second time.
void EndWinMenu::on_enable() {
    if (first_enable_done_) return;
    first_enable_done_ = true;
    CanReward1Star = CanReward2Star = CanReward3Star = true;
    const Row* row = level_row();
    if (!row)
        log_error("{}: none of the level flags is set", describe());
    else
        Analytics::custom_event("LevelWin", {{"Level", row->win_value}});
    // Levels two and four are rated without the stealth flags, so they skip the lookup. For the
    // others a missing object costs only the stealth star, since rate_level() tests the reference
    // before using it.
    if (!SecondLevel && !FourthLevel) {
        EndLoseManager = find_tagged<EndLoseMenu>(tags::EndLoseManager, *this, "no stealth star");
    }
    // The latches are registered fields, so a scene can carry values for them. Setting them here
    // makes the rating start armed whatever the scene held.
    DoForOnceFirstLevelNew = DoForOnceSecondLevel = DoForOnceThirdLevel = DoForOnceFifthLevel =
        DoForOnceFourthLevel = true;
}

// ---- every frame (also at time scale 0) ---------------------------------------------------------------

void EndWinMenu::update() {
    // Painting comes first because it is handed the whole page, and the rating that follows reads
    // FinishedTime, which no method of this class assigns.
    paint_clock_and_level(*this);
    rate_level();
}

// Reads the head shots from the TimePassed component on PassedTimeObj and also writes them to the
// label, although the method is const. Without the object or the component the count is 0, so the
// head-shot star is not given but the rating goes on.
int EndWinMenu::head_shots() const {
    GameObject* holder = PassedTimeObj.get();
    TimePassed* clock = holder ? holder->get_component<TimePassed>() : nullptr;
    const int shots = clock ? clock->HeadShotsNumber : 0;
    set_text_if_set(HeadShotNumbersText, int_to_text(shots));
    return shots;
}

// Rates once, on the first update after the latch was armed. The branches test the flags and not
// the row, so the two agree only while exactly one flag is set.
void EndWinMenu::rate_level() {
    const Row* row = level_row();
    if (!row || !(this->*row->rating_latch)) return;
    // Cleared before any star is counted, so the values of this one frame decide the result and
    // later frames return above.
    this->*row->rating_latch = false;

    if (FourthLevel) {
        rate_fourth_level();
        return;
    }
    // Winning alone is worth one star, and each of the two tests in a branch can add one, so the
    // sum stays within 1 to 3. In level one, for example, 8 head shots without stealth give 1 + 1
    // = 2 stars.
    int stars = 1;
    if (FirstLevelNew) {
        FirstLevelNewHeadShotNumbers = head_shots();
        if (EndLoseManager && EndLoseManager->FirstLevelNewMissionFinishedStealth) stars += 1;
        if (FirstLevelNewHeadShotNumbers >= 8) stars += 1;
        FirstLevelNewStarsNumber = stars;
    } else if (SecondLevel) {
        static constexpr const char* kNoStar = "no tank-health star";
        // The two failures are reported separately: get_or_report() deals with an unset reference,
        // the check below with an object that lacks the component. Either way the tank star is
        // left out and the time star can still be won.
        GameObject* holder = get_or_report(*this, TankHealthManagerObj, "TankHealthManagerObj", kNoStar);
        const TankHealthSource* tank = holder ? holder->get_component<TankHealthSource>() : nullptr;
        if (holder && !tank)
            report_missing_component(*this, "TankHealthManagerObj", *holder, "PlayerTankHealth", kNoStar);
        if (tank && tank->tank_health() >= 50) stars += 1;
        // The limit itself still counts: with a limit of 120, a time of 120.0 earns the star and
        // 120.1 does not.
        if (FinishedTime <= static_cast<float>(SecondLevelStarFinishTime)) stars += 1;
        SecondLevelStarsNumber = stars;
    } else if (ThirdLevel) {
        ThirdLevelHeadShotNumbers = head_shots();
        if (EndLoseManager && EndLoseManager->ThirdLevelMissionFinishedStealth) stars += 1;
        if (ThirdLevelHeadShotNumbers >= 9) stars += 1;
        ThirdLevelStarsNumber = stars;
    } else if (FifthLevel) {
        FifthLevelHeadShotNumbers = head_shots();
        if (FifthLevelHeadShotNumbers >= 10) stars += 1;
        if (FinishedTime <= static_cast<float>(FifthLevelStarFinishTime)) stars += 1;
        FifthLevelStarsNumber = stars;
    }
    if (stars == 1)
        OneStarWin();
    else if (stars == 2)
        TwoStarWin();
    else
        ThreeStarWin();
}

void EndWinMenu::rate_fourth_level() {
    // Level four is rated by three independent time windows set in the scene, best first, each
    // paying its result at most once. Windows that overlap pay more than one result; a time in
    // none of them pays nothing. The shipped bounds tile the time line (see star_window_problems).
    const float t = FinishedTime;
    // With three stars up to 60 and two stars over 50 up to 120, a time of 55 passes this test and
    // the next one. It pays 300 and then 200 coins, and the stored stars stay at 3 because
    // pay_result() never lowers them.
    if (CanReward3Star && t <= static_cast<float>(ThreeStarLessThan)) {
        CanReward3Star = false;
        ThreeStarWin();
    }
    if (CanReward2Star && static_cast<float>(TwoStarMoreThan) < t &&
        t <= static_cast<float>(TwoStarLessThan)) {
        CanReward2Star = false;
        TwoStarWin();
    }
    if (CanReward1Star && t > static_cast<float>(OneStarMoreThan)) {
        CanReward1Star = false;
        OneStarWin();
    }
}

// ---- checking the windows -----------------------------------------------------------------------------

std::vector<std::string> star_window_problems(const StarWindows& w) {
    // Each window is a span (low, high] of finishing times; the bounds cut the time line into
    // pieces that lie wholly inside or outside each window, so counting per piece is exact.
    constexpr long long kOpen = std::numeric_limits<long long>::max();  // no bound on that side
    // Includes high but not low, matching the <= and < tests in rate_fourth_level(). If those
    // comparisons change, this has to change with them.
    struct Span {
        long long low, high;
    };
    // An inverted window, with its low bound above its high one, contains no piece and so counts
    // as covering nothing.
    const Span windows[] = {{-kOpen, w.three_star_less_than},
                            {w.two_star_more_than, w.two_star_less_than},
                            {w.one_star_more_than, kOpen}};
    std::vector<long long> cuts = {w.three_star_less_than, w.two_star_more_than, w.two_star_less_than,
                                   w.one_star_more_than};
    std::sort(cuts.begin(), cuts.end());
    // Equal bounds must collapse into one cut. With windows up to 60 and over 60 up to 120, a
    // second cut at 60 would make the empty piece (60, 60], which passes the containment test for
    // both windows and would be reported as an overlap.
    cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());

    std::vector<std::string> out;
    // N cuts make N + 1 pieces, the outer two being open. Bounds of 60, 70, 120 and 120 give cuts
    // 60, 70 and 120; the piece (60, 70] lies in no window and is reported as "finishing times
    // over 60 s up to 70 s".
    for (size_t i = 0; i <= cuts.size(); ++i) {
        const Span piece{i == 0 ? -kOpen : cuts[i - 1], i == cuts.size() ? kOpen : cuts[i]};
        // A piece that ends exactly at 0 is kept, because it contains the finishing time 0.
        if (piece.high < 0) continue;  // a finishing time is never negative
        int count = 0;
        for (const Span& win : windows)
            if (win.low <= piece.low && piece.high <= win.high) ++count;
        if (count == 1) continue;
        // A lower end below 0 is left out of the text, whether it is the open end or a negative
        // bound.
        std::string times =
            piece.low < 0 ? "finishing times" : fmt::format("finishing times over {} s", piece.low);
        times += piece.high == kOpen ? std::string(" and longer") : fmt::format(" up to {} s", piece.high);
        out.push_back(count == 0
                          ? times + " lie in no star window and pay nothing (a gap)"
                          : fmt::format("{} lie in {} star windows and pay each (an overlap)", times, count));
    }
    return out;
}

std::vector<std::string> star_window_warnings(const GameObject& content) {
    std::vector<std::string> out;
    for (const EndWinMenu* page : content.get_components_in_children<EndWinMenu>(/*include_inactive=*/true)) {
        const GameObject& obj = page->game_object();
        // Only level four reads these bounds, so on other levels' pages their values do not
        // matter.
        if (!page->FourthLevel || is_prefab_template(obj)) continue;
        // The page is named by its path below `content`, as the file writes it.
        std::string path = obj.name();
        // Parents are put in front until `content` is reached, and its own name is left out. A
        // page WinPage under Canvas under `content` becomes "Canvas/WinPage".
        for (const GameObject* up = obj.parent(); up && up != &content; up = up->parent())
            path = up->name() + "/" + path;
        const StarWindows w{page->ThreeStarLessThan, page->TwoStarMoreThan, page->TwoStarLessThan,
                            page->OneStarMoreThan};
        for (const std::string& p : star_window_problems(w))
            out.push_back("EndWinMenu on " + path + ": " + p);
    }
    return out;
}

namespace {
// `fpsgame scenes` warns about level-four pages whose windows leave a gap or an overlap.
void warn_about_star_windows(const GameObject& root, const std::string& file, bool /*is_scene*/,
                             std::vector<std::string>& /*problems*/) {
    // Findings go only to the log and the problems list is left untouched, so a gap or an overlap
    // adds no problem to the validation.
    for (const std::string& w : star_window_warnings(root)) log_warning("{}: {}", file, w);
}
// The comma expression registers the check while this constant is initialised at program start;
// the value true is there only to give the constant something to hold.
const bool kStarWindowCheckAdded = (add_content_check(&warn_about_star_windows), true);
}  // namespace

// ---- results ----------------------------------------------------------------------------------------------

void EndWinMenu::OneStarWin() {
    pay_result(1);
}
void EndWinMenu::TwoStarWin() {
    pay_result(2);
}
void EndWinMenu::ThreeStarWin() {
    pay_result(3);
}

// Needs stars from 1 to 3, since stars - 1 indexes the arrays unchecked. It has no latch of its
// own: every call pays again, so paying once depends on the callers.
void EndWinMenu::pay_result(int stars) {
    const int shown_coins[3] = {OneStarCoinsAmount, TwoStarCoinsAmount, ThreeStarCoinsAmount};
    const int shown_xp[3] = {OneStarXP, TwoStarXP, ThreeStarXP};
    const Ref<GameObject>* star_objects[3] = {&OneStarObj, &TwoStarObj, &ThreeStarObj};
    bool EndWinMenu::*win_flags[3] = {&W::WinOneStar, &W::WinTwoStar, &W::WinThreeStar};
    const int i = stars - 1;

    // The star object and both labels are set before the row is looked up, so a page without a
    // level flag shows a result but saves nothing.
    set_active_if_set(*star_objects[i], true);
    set_text_if_set(GainCoinsText, fmt::format("+{}", shown_coins[i]));
    set_text_if_set(XPGainText, fmt::format("+{}", shown_xp[i]));

    const Row* row = level_row();
    if (!row) return;

    // Coins, counters, experience, stars and the passed mark reach the disk in one write: a
    // process killed while the page opens keeps all of the result or none of it.
    const PrefsBatch batch;
    // The amount paid is fixed at 100 per star, while the label shows the page's coin fields.
    // Editing those fields changes the text and not the payment; the experience below works the
    // same way with 20 per star.
    PlayerProfile::add_coins(100 * stars);

    if (row->counter == Counter::DeadEnemies) {
        // The stored total is loaded before adding, so the sum builds on what was saved and not on
        // what the static field happened to hold. The other counters here follow the same load,
        // add, update order.
        PlayerProfile::DeadEnemies = Prefs::get_float(saved_key::AllDeadEnemies);
        PlayerProfile::DeadEnemies += row->counter_amount;
        PlayerProfile::UpdateDeadEnemies();
    } else if (row->counter == Counter::DestroyedTanks) {
        PlayerProfile::DestroyedTanks = Prefs::get_float(saved_key::AllDestroyedTanks);
        PlayerProfile::DestroyedTanks += row->counter_amount;
        PlayerProfile::UpdateDestroyedTanks();
    }

    // The key named PlayerLevel holds experience points, not a level number. Three stars add 60 to
    // it.
    PlayerProfile::PlayerLevelXP = Prefs::get_int(saved_key::PlayerLevel);
    PlayerProfile::PlayerLevelXP += 20 * stars;
    PlayerProfile::UpdatePlayerLevel();

    if (stars == 3) {
        *row->three_star_counter = Prefs::get_float(row->three_star_key);
        *row->three_star_counter += 1;
        row->three_star_update();
        // True only when the stored count was 0, that is on the first three-star win of this
        // level. That win adds one achievement waiting to be collected; later ones raise just the
        // counter.
        if (*row->three_star_counter == 1) {
            PlayerProfile::AchievementsNotCollectedNumber =
                Prefs::get_int(saved_key::AchievementsNotCollected);
            PlayerProfile::AchievementsNotCollectedNumber += 1;
            PlayerProfile::UpdateAchievementsNotCollected();
        }
    }

    // Keeps the best result: a replay with 2 stars leaves a stored 3 as it is, while a replay with
    // 3 replaces a stored 2.
    if (Prefs::get_int(row->stars_key) < stars) Prefs::set_int(row->stars_key, stars);
    Prefs::set_string(row->has_passed_key, "True");
    // The stars and the passed mark are what opens the next levels; they must not wait for the
    // next scene swap to reach the disk.
    Prefs::save();

    this->*win_flags[i] = true;
    Analytics::custom_event("LevelWin", {{"Level", row->star_win_values[i]}});
}

// ---- leaving the level ------------------------------------------------------------------------------------

void EndWinMenu::RestartMission() {
    // The button begins a chain of start, request and show, each step reaching the next through
    // the lambda it is given. The scene changes only when the flow reports an outcome to
    // continue_restart().
    restart_flow_.start(
        "RestartMission", [this] { RequestInterstitialVideoADRestartLevel(); },
        "RestartLevelRequestADAfterWin", "RestartLevelTotalAfterWin");
}

void EndWinMenu::RequestInterstitialVideoADRestartLevel() {
    restart_flow_.request(InterstitialVideoAD_ZoneID, [this] { ShowInterstitialVideoADRestartLevel(); });
}

void EndWinMenu::ShowInterstitialVideoADRestartLevel() {
    restart_flow_.show();
}

void EndWinMenu::continue_restart(AdOutcome outcome) {
    // An ad that has just opened is not the end of the flow, so nothing is loaded yet. Each of the
    // other outcomes restarts the level, with or without an ad.
    if (outcome == AdOutcome::OpenAD) return;
    const Row* row = level_row();
    if (!row) {
        log_error("{}: cannot restart, none of the level flags is set", describe());
        return;
    }
    LoadLevel(row->build_index);
    if (outcome == AdOutcome::WithAD) Analytics::custom_event("RestartLevelAfterADAfterWin");
}

void EndWinMenu::MainMenuButton() {
    main_menu_flow_.start(
        "MainMenuButton", [this] { RequestInterstitialVideoADMainMenu(); }, "MainMenuButtonRequestADAfterWin",
        "MainMenuButtonAfterWin");
}

void EndWinMenu::RequestInterstitialVideoADMainMenu() {
    main_menu_flow_.request(InterstitialVideoAD_ZoneID, [this] { ShowInterstitialVideoADMainMenu(); });
}

void EndWinMenu::ShowInterstitialVideoADMainMenu() {
    main_menu_flow_.show();
}

// Build index 0 is loaded, so no level row is needed and this way out works even when no flag is
// set. The OpenAD outcome waits, as it does for a restart.
void EndWinMenu::continue_main_menu(AdOutcome outcome) {
    if (outcome == AdOutcome::OpenAD) return;
    LoadLevel(0);
    if (outcome == AdOutcome::CanShowADFalse) Analytics::custom_event("MainMenuButtonCanShowADFalseAfterWin");
    if (outcome == AdOutcome::WithAD) Analytics::custom_event("MainMenuButtonAfterADAfterWin");
}

// Hands the load to a routine and returns, which lets the callers send their events after this
// call.
void EndWinMenu::LoadLevel(int SceneIndex) {
    start_routine(LoadAsynchronously(SceneIndex));
}

// Checks the operation once per frame. Testing failed() as well ends the routine when a load
// breaks off; waiting for is_done() alone could keep it running for good.
Routine EndWinMenu::LoadAsynchronously(int SceneIndex) {
    std::shared_ptr<AsyncOperation> operation = start_scene_load(LoadingScreen, SceneIndex);
    while (!operation->is_done() && !operation->failed()) co_await next_frame();
}

// ---- reflection
// ---------------------------------------------------------------------------------------------

void EndWinMenu::reflect(TypeBuilder<EndWinMenu>& t) {
    // Declares the tag that on_enable() searches for; a change of tag there has to be made here
    // too.
    t.may_look_up_tag(tags::EndLoseManager);  // the stealth star of levels one, three and five
    FPS_FIELD(t, PassedTimeText);
    FPS_FIELD(t, PassedTimeObj);
    FPS_FIELD(t, FinishedTime);
    FPS_FIELD(t, MinuteFinished);
    FPS_FIELD(t, SecondsFinished);
    FPS_FIELD(t, CanReward1Star);
    FPS_FIELD(t, CanReward2Star);
    FPS_FIELD(t, CanReward3Star);
    FPS_FIELD(t, OneStarObj);
    FPS_FIELD(t, TwoStarObj);
    FPS_FIELD(t, ThreeStarObj);
    FPS_FIELD(t, GainCoinsText);
    FPS_FIELD(t, OneStarCoinsAmount);
    FPS_FIELD(t, TwoStarCoinsAmount);
    FPS_FIELD(t, ThreeStarCoinsAmount);
    FPS_FIELD(t, ThreeStarLessThan);
    FPS_FIELD(t, TwoStarLessThan);
    FPS_FIELD(t, TwoStarMoreThan);
    FPS_FIELD(t, OneStarMoreThan);
    FPS_FIELD(t, XPGainText);
    FPS_FIELD(t, OneStarXP);
    FPS_FIELD(t, TwoStarXP);
    FPS_FIELD(t, ThreeStarXP);
    FPS_FIELD(t, PlayerLevelNumber);
    FPS_FIELD(t, PlayerLevelXPNumber);
    FPS_FIELD(t, PlayerLevelText);
    FPS_FIELD(t, PlayerLevelBar);
    FPS_FIELD(t, LoadingScreen);
    FPS_FIELD(t, HeadShotNumbersText);
    FPS_FIELD(t, FirstLevelNew);
    FPS_FIELD(t, SecondLevel);
    FPS_FIELD(t, ThirdLevel);
    FPS_FIELD(t, FourthLevel);
    FPS_FIELD(t, FifthLevel);
    FPS_FIELD(t, WinOneStar);
    FPS_FIELD(t, WinTwoStar);
    FPS_FIELD(t, WinThreeStar);
    FPS_FIELD(t, FirstLevelNewStarsNumber);
    FPS_FIELD(t, FirstLevelNewHeadShotNumbers);
    FPS_FIELD(t, SecondLevelStarsNumber);
    FPS_FIELD(t, SecondLevelStarFinishTime);
    FPS_FIELD(t, TankHealthManagerObj);
    FPS_FIELD(t, ThirdLevelStarsNumber);
    FPS_FIELD(t, ThirdLevelHeadShotNumbers);
    FPS_FIELD(t, FifthLevelStarsNumber);
    FPS_FIELD(t, FifthLevelHeadShotNumbers);
    FPS_FIELD(t, FifthLevelStarFinishTime);
    FPS_FIELD(t, DoForOnceFirstLevelNew);
    FPS_FIELD(t, DoForOnceSecondLevel);
    FPS_FIELD(t, DoForOnceThirdLevel);
    FPS_FIELD(t, DoForOnceFifthLevel);
    FPS_FIELD(t, DoForOnceFourthLevel);
    FPS_FIELD(t, EndLoseManager);
    // first_enable_done_ is deliberately absent from this list: a scene that could set it to true
    // would keep on_enable() from arming the rating.
    FPS_FIELD(t, _responseId);
    FPS_METHOD(t, RestartMission);
    FPS_METHOD(t, MainMenuButton);
    FPS_METHOD(t, LoadLevel);
    FPS_METHOD(t, OneStarWin);
    FPS_METHOD(t, TwoStarWin);
    FPS_METHOD(t, ThreeStarWin);
    FPS_METHOD(t, RequestInterstitialVideoADRestartLevel);
    FPS_METHOD(t, ShowInterstitialVideoADRestartLevel);
    FPS_METHOD(t, RequestInterstitialVideoADMainMenu);
    FPS_METHOD(t, ShowInterstitialVideoADMainMenu);
    FPS_ROUTINE(t, LoadAsynchronously);
}
FPS_REGISTER_COMPONENT(EndWinMenu)

}  // namespace fps
