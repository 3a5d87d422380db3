// A player's walk through the menu scene in each kind of stored progress: every button of the
// menu's pages is tapped where it can be used (and found refused where it cannot), the pages it
// shows and the keys it writes are checked, and every route to a level start ends in that
// level's scene exactly when the level is open.

#include "menu/menu_fixture.h"

#include "menu/weapon_catalogue.h"

#include "menu/saved_keys.h"
#include "platform/data/scene_loader.h"
#include "platform/render/render_state.h"
#include "platform/services/app_services.h"

#include <algorithm>
#include <set>

namespace fps::test {
namespace {

// Drives the whole menu from the rows of kStates: store() writes a row into Prefs, reload_menu()
// builds the scene on top of those keys, and the walk methods tap buttons by path and compare what
// is shown with what is stored. Each checked tap goes through use(), which gathers paths in a set
// that outlives the single states and is held against the scene's own bindings at the end. The
// walks share one scene and one set of keys, so their order matters. Coins are put back between
// the shops, but bought keys stay and later decide which routes are open.
struct StoreState {
    const char* name;
    int coins;  // -1: a fresh install, the profile grants its first-run coins
    bool fifth_passed = false, first_passed = false, third_bought = false, fourth_bought = false;
    bool follow_shown = false, follow_taken = false;
    // Zero means no record: store() then writes neither record key, so a value in record_seconds
    // alone has no effect.
    int record_waves = 0;
    float record_seconds = 0;
    // Also turns the shop checks round: the walks expect buy buttons exactly when this is false,
    // so it must stand for all sold items and tanks, not for some of them.
    bool shops_bought = false;  // every tank, gun and attachment of the shops
};

// Rows are filled by position, so a new field belongs at the end of StoreState or every longer row
// shifts. Several rows are the only ones to reach a branch: "no coins" alone opens the hearts
// shortage page, 5000 coins alone pays for a level, and the row with both levels bought alone
// leaves the level selection by its cancel button. Removing one of them can leave buttons untapped
// for the final check.
const StoreState kStates[] = {
    {"fresh install", -1},
    {"no coins", 0},
    {"one coin below level three's price", 4999, true},
    {"level three's price exactly", 5000, true},
    {"everything bought", 20000, true, true, true, true},
    {"levels passed", 300, true, true},
    {"follow reward taken", 1000, false, false, false, false, true, true},
    {"follow reward open", 1000, false, false, false, false, true, false},
    {"a zombie record", 1000, false, true, false, false, false, false, 12, 610.4f},
    {"one coin below the third rifle's price", 4999},
    {"everything in the shops bought", 300, true, true, false, false, false, false, 0, 0, true},
};

// Writes a state from nothing. Only true flags are stored, so a false one leaves its key absent
// rather than "False"; the refused purchases rely on this when they check that the bought key does
// not exist.
void store(const StoreState& s) {
    // Earlier states leave purchases, equipped guns and page choices behind, and any of these
    // would change what the next state shows.
    Prefs::delete_all();
    if (s.coins >= 0) {  // a player who has run the game before
        // With these keys set the amount written below has to survive the loading of the menu: the
        // test compares Coins with s.coins right afterwards. The fresh install goes without them
        // and is expected to end at 1000.
        for (const char* guard : {"CoinsHasIncreased", "HeartsHasIncreased", "SetMissionStars"})
            Prefs::set_string(guard, "True");
        Prefs::set_int("Coins", s.coins);
    }
    if (s.fifth_passed) Prefs::set_string("FifthLevelHasPassed", "True");
    if (s.first_passed) Prefs::set_string("FirstLevelNewHasPassed", "True");
    if (s.third_bought) Prefs::set_string("ThirdLevelBought", "True");
    if (s.fourth_bought) Prefs::set_string("FourthLevelBought", "True");
    if (s.follow_shown) Prefs::set_string("InstaFollowButtonCanShow", "True");
    if (s.follow_taken) Prefs::set_string("InstagramFollowRewardTaken", "True");
    if (s.shops_bought) {
        for (const auto& item : catalogue::kSoldItems) Prefs::set_string(item.bought_key, "True");
        // Tanks without a bought key are not for sale, so there is nothing to store for them.
        for (const auto& tank : catalogue::kTanks)
            if (tank.bought_key) Prefs::set_string(tank.bought_key, "True");
    }
    if (s.record_waves) {
        Prefs::set_int("ZombieFirstLevelWaveNumberRecord", s.record_waves);
        Prefs::set_float("ZombieFirstLevelTimeFinishedRecord", s.record_seconds);
    }
}

// The prefixes end in a slash so that a child's name can follow directly. Checks on the page
// itself must cut that slash off again.
const std::string C = "Canvas/", SM = "Canvas/SelectMission/", WP = "Canvas/WeaponSelectPage/";
// A marker, not a button path: walk_route compares every step with it by content and must do so
// before it looks the step up as a button.
const char* const kNext = "";  // in a route: let the loadout page's opening step run

// The way from the main screen to a level's start, ending with the start button.
struct Route {
    const char* name;
    // Names the key that must read "True" for the level to be open. For some levels that is the
    // passing of an earlier level, for levels three and four it is their purchase.
    const char* unlock_key;  // null: always open
    // The scene index the loader must report once the route's last tap has taken effect.
    int index;
    std::vector<std::string> taps;
};
const std::vector<std::string> kToSelection{C + "MainMenuButtons/StartButton",
                                            C + "StoryAndZombieChoosePage/StoryModeButton"};
// Adds one tap on the next button for each page before the wanted one. to_page(1) is just the two
// taps of kToSelection; to_page(3) adds the buttons of Mission1SelectPage and Mission2SelectPage,
// four taps in all.
std::vector<std::string> to_page(int page) {  // 1..6 of the carousel
    std::vector<std::string> taps = kToSelection;
    for (int p = 1; p < page; ++p)
        taps.push_back(SM + "Mission" + std::to_string(p) + "SelectPage/NextButton");
    return taps;
}
// Joins two tap lists for the table below. The left list is taken by value, so extending it leaves
// the caller's list as it was. Joining strings still works beside this overload, since the
// standard one is found through its argument types.
std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}
// The table is built on the first call and shared by all states. Each route starts at the main
// screen, and its last tap must be the start button itself: walk_route derives the back button's
// path from it. Routes without kNext go from the level selection to the level without the loadout
// page.
const std::vector<Route>& routes() {
    static const std::vector<Route> r{
        {"level five", nullptr, 9,
         to_page(1) + std::vector<std::string>{SM + "Mission1SelectPage/SelectButton",
                                               SM + "Mission1Page/NextButton", kNext,
                                               WP + "FifthLevelMissionStartButton"}},
        {"tutorial", nullptr, 10,
         to_page(6) + std::vector<std::string>{SM + "Mission6SelectPage/TutorialStartButton"}},
        {"level one with its cinematic", "FifthLevelHasPassed", 1,
         to_page(2) + std::vector<std::string>{SM + "Mission2SelectPage/Mission2SelectButton",
                                               SM + "Mission2Page/CinematicSelectButton",
                                               SM + "Mission2Page/NextButton", kNext,
                                               WP + "FirstLevelNewMissionStartButton"}},
        {"level one directly", "FifthLevelHasPassed", 2,
         to_page(2) +
             std::vector<std::string>{SM + "Mission2SelectPage/Mission2SelectButton",
                                      SM + "Mission2Page/LevelSelectButton", SM + "Mission2Page/NextButton",
                                      kNext, WP + "FirstLevelNewMissionStartButton/WithoutCinematicButton"}},
        {"level two", "FirstLevelNewHasPassed", 3,
         to_page(3) + std::vector<std::string>{SM + "Mission3SelectPage/Mission3SelectButton",
                                               SM + "Mission3Page/SecondLevelMissionStartButton"}},
        {"level three with its cinematic", "ThirdLevelBought", 4,
         to_page(4) + std::vector<std::string>{SM + "Mission4SelectPage/Mission4SelectButton", kNext,
                                               WP + "ThirdLevelMissionStartButton"}},
        {"level three directly", "ThirdLevelBought", 5,
         to_page(4) + std::vector<std::string>{SM + "Mission4SelectPage/Mission4SelectButton", kNext,
                                               WP + "ThirdLevelMissionStartButton/WithoutCinematicButton"}},
        {"level four with its cinematics", "FourthLevelBought", 6,
         to_page(5) +
             std::vector<std::string>{
                 SM + "Mission5SelectPage/Mission5SelectButton",
                 SM + "Mission5SelectPage/FourthLevelStartPanel/FourthLevelMissionStartButton"}},
        {"level four directly", "FourthLevelBought", 8,
         to_page(5) +
             std::vector<std::string>{
                 SM + "Mission5SelectPage/Mission5SelectButton",
                 SM + "Mission5SelectPage/FourthLevelStartPanel/FourthLevelMissionStartButton/"
                      "WithoutCinematicButton"}},
        {"zombie survival", "FirstLevelNewHasPassed", 11,
         std::vector<std::string>{
             C + "MainMenuButtons/StartButton", C + "StoryAndZombieChoosePage/ZombieModeButton",
             C + "ZombieModePage/NextButton", kNext, WP + "ZombieLevelMissionStartButton"}},
    };
    return r;
}

class MenuWalkTest : public MenuTest {
protected:
    // A tap a player can make now; the button is remembered as reached.
    void use(const std::string& path) {
        // A failed assertion leaves only this helper, not the walk that called it, so the walk
        // goes on and may report follow-up failures. The path is then not counted as reached.
        ASSERT_TRUE(tap(path)) << path << " cannot be used: " << button_at(path)->blocked_reason();
        reached.insert(path);
    }
    // Asks without tapping and without recording anything in reached. The path must name an
    // existing button, because the result of the lookup is used unchecked.
    bool usable(const std::string& path) { return button_at(path)->can_interact(); }
    // Replaces whatever scene is loaded, a level's included, by a new menu scene. Prefs is not
    // touched, so the new menu opens with everything the earlier walks bought or chose, while
    // opened pages are forgotten.
    void reload_menu() {
        // Loops over a copy of the roots, so that destroying objects cannot change the list being
        // walked. The frame after it runs before the new scene is loaded.
        for (GameObject* root : std::vector<GameObject*>(scene().roots())) destroy(root);
        step();
        load_menu_scene();
    }
    // Reads the blur filter on the camera behind the menu. The side pages are expected to switch
    // it on while open and off again on closing.
    bool blurred() {
        return at("World/FirstLevelCinematicCamera")->get_component<GaussianBlurFilter>()->enabled();
    }
    // What must hold after any way back to the main screen: the coin display and the main buttons
    // are back and the blur is gone. A page that closes without restoring one of them fails here.
    void expect_main_screen() {
        EXPECT_TRUE(shown(C + "MainScreen/CurrentCoins"));
        EXPECT_TRUE(shown(C + "MainScreen/MainMenuMainButtons"));
        EXPECT_FALSE(blurred());
    }

    // The walks expect the menu on its main screen. Those that the test runs without a reload in
    // between must therefore also end there.
    void walk_side_pages(const StoreState& s);
    void walk_follow(const StoreState& s);
    void walk_level_selection(const StoreState& s);
    void walk_zombie_page(const StoreState& s);
    void walk_route(const Route& r, bool back_out);
    void walk_loadout(const StoreState& s);
    void walk_garage(const StoreState& s);
    void buy(const std::string& buy_button, const std::string& accept_button,
             const catalogue::SoldItem& item);
    // After a frame, the loadout page and the garage show what the stored keys say.
    void expect_repaint_agrees();

    // Filled by use() over all states of the one test. A button needs to be usable in only one of
    // them to count.
    std::set<std::string> reached;
};

void MenuWalkTest::walk_side_pages(const StoreState& s) {
    // The close button has its own path because it is not always a child of its page: the profile
    // and achievement pages lie under PlayerProfile, their close buttons under Canvas. That is
    // also why its disappearance is checked separately.
    struct Side {
        std::string open, page, close;
    };
    const Side sides[] = {
        {C + "MainScreen/CoinsBuyButton", C + "CoinBuyPage", C + "CoinBuyPage/CloseButton"},
        {C + "MainScreen/AboutusButton", C + "AboutUsPage", C + "AboutUsPage/CloseButton"},
        {C + "MainMenuButtons/OptionsButton", "OptionsMenu/OptionsPage",
         "OptionsMenu/OptionsPage/CloseButton"},
        {C + "MainScreen/PlayerProfileButton", "PlayerProfile/PlayerProfilePage",
         C + "PlayerProfileCloseButton"},
        {C + "MainScreen/HeartsBuyButton", C + "HeartsBuyPage", C + "HeartsBuyPage/CloseButton"},
        {C + "MainScreen/AchivementsButton", "PlayerProfile/AchievementPage", C + "AchievementCloseButton"},
    };
    for (const Side& side : sides) {
        SCOPED_TRACE(side.open);
        use(side.open);
        EXPECT_TRUE(shown(side.page));
        EXPECT_FALSE(shown(C + "MainScreen/CurrentCoins"));
        EXPECT_TRUE(blurred());
        // The link is tapped while the page is open, since it closes with it. The check asks only
        // that the service has recorded some opened address, not which one.
        if (side.page == C + "AboutUsPage") {
            use(C + "AboutUsPage/InstagramButton");
            EXPECT_FALSE(App::service().opened_urls().empty());
        }
        use(side.close);
        EXPECT_FALSE(shown(side.page));
        EXPECT_FALSE(shown(side.close)) << "a page's close button leaves with its page";
        expect_main_screen();
    }

    // The hearts shop's no-coins page: closed once, then the way to the coin shop.
    if (Prefs::get_int(saved_key::Coins) < 300) {
        use(C + "MainScreen/HeartsBuyButton");
        // A plain tap, so the button is not entered in reached and the tap's own result is not
        // checked. The assertion on the shortage page stands in for that, and it ends the walk if
        // the page does not open.
        tap(C + "HeartsBuyPage/Buy1HeartButton");
        ASSERT_TRUE(shown(C + "HeartsBuyPage/HeartsNotEnoughCoinsPage"));
        use(C + "HeartsBuyPage/HeartsNotEnoughCoinsPage/CloseButton");
        EXPECT_FALSE(shown(C + "HeartsBuyPage/HeartsNotEnoughCoinsPage"));
        EXPECT_TRUE(shown(C + "HeartsBuyPage"));
        // The shortage page was closed by its close button, so it has to be opened a second time
        // to try its other exit.
        tap(C + "HeartsBuyPage/Buy1HeartButton");
        use(C + "HeartsBuyPage/HeartsNotEnoughCoinsPage/CoinShopButton");
        EXPECT_FALSE(shown(C + "HeartsBuyPage"));
        EXPECT_TRUE(shown(C + "CoinBuyPage"));
        EXPECT_FALSE(shown(C + "MainScreen/CurrentCoins"));
        use(C + "CoinBuyPage/CloseButton");
        expect_main_screen();
    }
    (void)s;
}

// Covers the reward in both outcomes. With the reward still open, 1000 coins become 1250 and the
// thank-you page opens; with it already taken, the coins stay at 1000 and no page opens. Both end
// with the same two stored values and the button gone.
void MenuWalkTest::walk_follow(const StoreState& s) {
    EXPECT_EQ(shown(C + "FollowInstagramButton"), s.follow_shown);
    if (!s.follow_shown) return;
    const int coins = Prefs::get_int(saved_key::Coins);
    use(C + "FollowInstagramButton");
    EXPECT_FALSE(usable(C + "FollowInstagramButton")) << "one tap per visit";
    // The reward is not there at once. Coins, keys and the page are looked at only after these 6.1
    // seconds have run.
    advance(6.1);
    EXPECT_EQ(Prefs::get_int(saved_key::Coins), s.follow_taken ? coins : coins + 250);
    EXPECT_EQ(Prefs::get_string(saved_key::InstagramFollowRewardTaken), "True");
    EXPECT_EQ(Prefs::get_string(saved_key::InstaFollowButtonCanShow), "False");
    EXPECT_FALSE(shown(C + "FollowInstagramButton"));
    EXPECT_EQ(shown(C + "InstagramFollowPage"), !s.follow_taken);
    if (!s.follow_taken) {
        use(C + "InstagramFollowPage/CloseButton");
        EXPECT_FALSE(shown(C + "InstagramFollowPage"));
    }
}

void MenuWalkTest::walk_level_selection(const StoreState& s) {
    // Has to come first, on a newly loaded menu: the button disappears with its tap, and this is
    // the one place that uses it.
    use(C + "FirstStartButton");
    EXPECT_FALSE(shown(C + "FirstStartButton"));
    use(C + "MainMenuButtons/StartButton");
    EXPECT_TRUE(shown(C + "StoryAndZombieChoosePage"));
    use(C + "StoryAndZombieChoosePage/StoryModeButton");
    EXPECT_TRUE(shown(C + "SelectMission"));
    EXPECT_FALSE(shown(C + "StoryAndZombieChoosePage"));

    // Checks all six pages, not just the wanted one, so a page left open behind the new one is
    // caught too.
    auto only_page = [&](int page) {
        for (int p = 1; p <= 6; ++p)
            EXPECT_EQ(shown(SM + "Mission" + std::to_string(p) + "SelectPage"), p == page) << "page " << p;
    };
    only_page(1);
    use(SM + "Mission1SelectPage/SelectButton");
    EXPECT_TRUE(shown(SM + "Mission1Page"));
    use(SM + "Mission1Page/BackButton");
    EXPECT_FALSE(shown(SM + "Mission1Page"));

    // A locked page: its lock leads to the finish-the-previous-level page.
    auto locked_page = [&](const std::string& page, const char* lock, const char* select_button) {
        EXPECT_TRUE(shown(page + "/" + lock));
        EXPECT_FALSE(usable(page + "/" + select_button));
        if (usable(page + "/" + lock + "/LockedButton")) {
            use(page + "/" + lock + "/LockedButton");
            EXPECT_TRUE(shown(C + "ShouldFinishPreviousMissionPage"));
            use(C + "ShouldFinishPreviousMissionPage/BackButton");
            EXPECT_FALSE(shown(C + "ShouldFinishPreviousMissionPage"));
        }
    };

    use(SM + "Mission1SelectPage/NextButton");
    only_page(2);
    if (s.fifth_passed) {
        EXPECT_FALSE(shown(SM + "Mission2SelectPage/FirstLevelNewLock"));
        use(SM + "Mission2SelectPage/Mission2SelectButton");
        EXPECT_TRUE(shown(SM + "Mission2Page"));
        // The two buttons are a switch: each must write its own key "On" and the other "Off".
        // Tapping both in turn shows that the second undoes the first. The routes to level one tap
        // their own choice again, so what is left stored here does not matter to them.
        use(SM + "Mission2Page/CinematicSelectButton");
        EXPECT_EQ(Prefs::get_string(saved_key::FirstLevelCinematicPageSelect), "On");
        EXPECT_EQ(Prefs::get_string(saved_key::FirstLevelNewPageSelect), "Off");
        use(SM + "Mission2Page/LevelSelectButton");
        EXPECT_EQ(Prefs::get_string(saved_key::FirstLevelCinematicPageSelect), "Off");
        EXPECT_EQ(Prefs::get_string(saved_key::FirstLevelNewPageSelect), "On");
        use(SM + "Mission2Page/BackButton");
        EXPECT_FALSE(shown(SM + "Mission2Page"));
    } else {
        locked_page(SM + "Mission2SelectPage", "FirstLevelNewLock", "Mission2SelectButton");
    }
    // Steps back and then forward over two pages, so that both directions of the carousel are
    // tried before page three is judged.
    use(SM + "Mission2SelectPage/BackButton");
    only_page(1);
    use(SM + "Mission1SelectPage/NextButton");
    use(SM + "Mission2SelectPage/NextButton");
    only_page(3);
    if (s.first_passed) {
        use(SM + "Mission3SelectPage/Mission3SelectButton");
        EXPECT_TRUE(shown(SM + "Mission3Page"));
        use(SM + "Mission3Page/BackButton");
        EXPECT_FALSE(shown(SM + "Mission3Page"));
    } else {
        locked_page(SM + "Mission3SelectPage", "SecondLevelLock", "Mission3SelectButton");
    }
    use(SM + "Mission3SelectPage/BackButton");
    only_page(2);
    use(SM + "Mission2SelectPage/NextButton");
    use(SM + "Mission3SelectPage/NextButton");
    only_page(4);

    // Levels three and four are sold here.
    struct Sale {
        int page;
        const char* lock;
        const char* select_button;
        const char* accept;
        const char* key;
        int price;
        bool bought;
    };
    const Sale sales[] = {
        {4, "ThirdLevelLock", "Mission4SelectButton", "ThirdLevelBuyButton", "ThirdLevelBought", 5000,
         s.third_bought},
        {5, "FourthLevelLock", "Mission5SelectButton", "FourthLevelBuyButton", "FourthLevelBought", 7000,
         s.fourth_bought},
    };
    // Each pass expects the carousel to stand on its page already: the first is left on page four
    // by the steps above, and the end of that pass moves on to page five.
    for (const Sale& sale : sales) {
        SCOPED_TRACE(sale.key);
        const std::string page = SM + "Mission" + std::to_string(sale.page) + "SelectPage/";
        only_page(sale.page);
        if (sale.bought) {
            EXPECT_FALSE(shown(page + sale.lock)) << "a bought level shows no lock and no buy button";
            EXPECT_TRUE(usable(page + sale.select_button));
        } else {
            EXPECT_FALSE(usable(page + sale.select_button));
            // Read anew for each sale, because buying level three lowers what is left for level
            // four.
            const int coins = Prefs::get_int(saved_key::Coins);
            use(page + sale.lock + "/BuyButton");
            EXPECT_TRUE(shown(C + "MissionsBuyPage"));
            // Cancels once before buying, to show that backing out closes the page and leaves the
            // lock's buy button working.
            use(C + "MissionsBuyPage/BackButton");
            EXPECT_FALSE(shown(C + "MissionsBuyPage"));
            use(page + sale.lock + "/BuyButton");
            use(C + "MissionsBuyPage/" + sale.accept);
            // Having exactly the price is enough. With 5000 coins level three is bought and 0
            // remain, so level four then takes the shortage branch; with 4999 both are refused.
            // The purchase is stored, so the routes to level three are open later in that state.
            if (coins >= sale.price) {
                EXPECT_EQ(Prefs::get_string(sale.key), "True");
                EXPECT_EQ(Prefs::get_int(saved_key::Coins), coins - sale.price);
                EXPECT_FALSE(shown(C + "MissionsBuyPage"));
                EXPECT_FALSE(shown(page + sale.lock));
                EXPECT_TRUE(usable(page + sale.select_button));
            } else {
                EXPECT_TRUE(shown(C + "MissionsBuyNoEnoughCoinsPage"));
                // The key must not even exist: a refused purchase may not write "False" or an
                // empty value either.
                EXPECT_FALSE(Prefs::has_key(sale.key));
                EXPECT_EQ(Prefs::get_int(saved_key::Coins), coins);
                use(C + "MissionsBuyNoEnoughCoinsPage/BackButton");
                // One tap on the shortage page's back button has to close both pages, the shortage
                // page and the buy page beneath it.
                EXPECT_FALSE(shown(C + "MissionsBuyPage"));
                EXPECT_FALSE(shown(C + "MissionsBuyNoEnoughCoinsPage"));
                EXPECT_TRUE(shown(page + sale.lock));
            }
        }
        // Tries page four's back button, then returns through page three and goes on to page five,
        // where the next pass starts.
        if (sale.page == 4) {
            use(page + "BackButton");
            only_page(3);
            use(SM + "Mission3SelectPage/NextButton");
            use(page + "NextButton");
        }
    }
    // Asks the stored key and not the state, as a purchase made in the loop above would count as
    // well.
    if (Prefs::get_string(saved_key::FourthLevelBought) == "True") {
        use(SM + "Mission5SelectPage/Mission5SelectButton");
        EXPECT_TRUE(shown(SM + "Mission5SelectPage/FourthLevelStartPanel"));
    }
    use(SM + "Mission5SelectPage/BackButton");
    only_page(4);
    use(SM + "Mission4SelectPage/NextButton");
    use(SM + "Mission5SelectPage/NextButton");
    only_page(6);
    EXPECT_TRUE(usable(SM + "Mission6SelectPage/TutorialStartButton"));
    use(SM + "Mission6SelectPage/BackButton");
    only_page(5);

    // Not enough coins for level four (unless bought): the no-coins page's way to the coin shop.
    if (Prefs::get_string(saved_key::FourthLevelBought) != "True") {
        use(SM + "Mission5SelectPage/FourthLevelLock/BuyButton");
        use(C + "MissionsBuyPage/FourthLevelBuyButton");
        // Leads out through the coin shop and ends the walk on the main screen. If the level is
        // bought, the walk goes on to the cancel button instead, which also leads back to the main
        // menu. The zombie walk follows without a reload and needs one of these two endings.
        if (shown(C + "MissionsBuyNoEnoughCoinsPage")) {
            use(C + "MissionsBuyNoEnoughCoinsPage/ShopButton");
            EXPECT_FALSE(shown(C + "MissionsBuyPage"));
            EXPECT_FALSE(shown(C + "SelectMission"));
            EXPECT_TRUE(shown(C + "CoinBuyPage"));
            use(C + "CoinBuyPage/CloseButton");
            expect_main_screen();
            return;
        }
    }
    use(SM + "CancelButton");
    EXPECT_FALSE(shown(C + "SelectMission"));
    EXPECT_TRUE(shown(C + "MainMenuButtons"));
}

void MenuWalkTest::walk_zombie_page(const StoreState& s) {
    use(C + "MainMenuButtons/StartButton");
    use(C + "StoryAndZombieChoosePage/StoryModeButton");
    // Leaves the level selection by its back button, which returns to the choice of modes; the
    // cancel button, by contrast, goes straight to the main menu.
    use(SM + "BackButton");
    EXPECT_TRUE(shown(C + "StoryAndZombieChoosePage"));
    EXPECT_FALSE(shown(C + "SelectMission"));
    use(C + "StoryAndZombieChoosePage/ZombieModeButton");
    EXPECT_TRUE(shown(C + "ZombieModePage"));
    const auto text = [&](const char* name) {
        return at(C + "ZombieModePage/" + name)->get_component<Text>()->text;
    };
    EXPECT_EQ(text("ZombieWaveNumberRecordText"), s.record_waves ? std::to_string(s.record_waves) : "0");
    // 610.4 seconds are 10 minutes and 10 seconds, and the fraction is dropped, so the record
    // reads 10:10. Without a record both texts show zeros.
    EXPECT_EQ(text("ZombieTimeRecordText"), s.record_waves ? "10:10" : "00:00");
    // The next button is tapped here only while the mode is locked. Once it is open the same tap
    // leads to the loadout page, and the zombie route covers that.
    if (!s.first_passed) {
        use(C + "ZombieModePage/NextButton");
        EXPECT_TRUE(shown(C + "ZombieSecondLevelNotPassedPage"));
        EXPECT_TRUE(shown("World/MainCam"));
        use(C + "ZombieSecondLevelNotPassedPage/CloseButton");
        EXPECT_FALSE(shown(C + "ZombieSecondLevelNotPassedPage"));
    }
    use(C + "ZombieModePage/BackButton");
    EXPECT_TRUE(shown(C + "StoryAndZombieChoosePage"));
    EXPECT_FALSE(shown(C + "ZombieModePage"));
    // The page is opened again because its back and cancel buttons lead to different places: one
    // to the choice of modes, the other past it to the main menu.
    use(C + "StoryAndZombieChoosePage/ZombieModeButton");
    use(C + "ZombieModePage/CancelButton");
    EXPECT_FALSE(shown(C + "ZombieModePage"));
    EXPECT_FALSE(shown(C + "StoryAndZombieChoosePage"));
    EXPECT_TRUE(shown(C + "MainMenuButtons"));
    use(C + "MainMenuButtons/StartButton");
    use(C + "StoryAndZombieChoosePage/CancelButton");
    EXPECT_FALSE(shown(C + "StoryAndZombieChoosePage"));
    EXPECT_TRUE(shown(C + "MainMenuButtons"));
}

// Takes the stored keys as the truth and compares the shown models and button labels with them. It
// runs one frame first, so the menu has a chance to repaint. Where no key of a table reads "On",
// there is nothing to compare and that part is passed over.
void MenuWalkTest::expect_repaint_agrees() {
    using namespace catalogue;
    step();
    // Takes a pointer to one of the menu's object fields, which is how the catalogue refers to
    // scene objects. It reads the object's own active flag, whatever its parents do.
    auto on = [&](Ref<GameObject> MainMenu::*f) { return (menu->*f)->active_self(); };
    // Searches inactive children as well, since most of these buttons lie on pages that are closed
    // at the moment of the check.
    auto label = [&](Ref<GameObject> MainMenu::*f) {
        return (menu->*f)->get_component_in_children<Text>(true)->text;
    };
    // A null key counts as not on, so entries without a key can go through the same test.
    auto reads_on = [](const char* key) { return key && Prefs::get_string(key) == "On"; };
    for (const Preview& p : kPreviews) {
        if (!reads_on(p.key)) continue;
        // Exactly the previewed model may be active. If two preview keys read "On" together, their
        // expectations contradict each other and the check fails.
        for (const Preview& other : kPreviews) EXPECT_EQ(on(other.model), &other == &p) << p.key;
        EXPECT_TRUE(on(p.category_page)) << p.key;
        if (p.gun_page) {
            EXPECT_TRUE(on(p.gun_page)) << p.key;
        }
    }
    for (const Gun& g : kGuns) {
        if (!reads_on(g.loadout_key)) continue;
        for (const Gun& other : kGuns) {
            // Guns compete only within their slot, so a gun equipped in another slot keeps its own
            // "Equiped" label.
            if (other.slot != g.slot) continue;
            EXPECT_EQ(label(other.equip_button), &other == &g ? "Equiped" : "Equip") << g.loadout_key;
        }
    }
    for (const Group& group : kGroups) {
        // Finds the group's stored choice: the none entry if it has a key that is on, overruled by
        // a numbered entry that is on. If nothing is chosen, the group is skipped.
        const Choice* chosen = nullptr;
        if (group.has_none_key && reads_on(group.none.key)) chosen = &group.none;
        for (std::size_t n = 0; n < group.count; ++n)
            if (reads_on(group.numbered[n].key)) chosen = &group.numbered[n];
        if (!chosen) continue;
        SCOPED_TRACE(chosen->key);
        if (group.has_none_key) {
            EXPECT_EQ(label(group.none.equip_button), chosen == &group.none ? "Equiped" : "Equip");
        }
        for (std::size_t n = 0; n < group.count; ++n)
            EXPECT_EQ(label(group.numbered[n].equip_button),
                      chosen == &group.numbered[n] ? "Equiped" : "Equip");
        // While an upgrade page is open its can_show_key reads "Off" and the menu shows the
        // attachment being looked at, which need not be the stored one. Models are therefore
        // compared only when the key is "On"; the labels above are compared in both cases.
        if (!reads_on(group.can_show_key) || !chosen->model) continue;
        EXPECT_TRUE(on(chosen->model));
        for (std::size_t n = 0; n < group.count; ++n)
            if (&group.numbered[n] != chosen) {
                EXPECT_FALSE(on(group.numbered[n].model));
            }
    }
}

// Buys through the buy page: cancelled once, then accepted; the shortage page closes again
// (or, the first time in a walk, leads to the coin shop).
void MenuWalkTest::buy(const std::string& buy_button, const std::string& accept_button,
                       const catalogue::SoldItem& item) {
    SCOPED_TRACE(item.item);
    const std::string page = WP + "GunsBuyPage/";
    use(buy_button);
    // The page prefix ends in a slash, which has to go before the page itself can be looked up.
    EXPECT_TRUE(shown(page.substr(0, page.size() - 1)));
    EXPECT_FALSE(shown(WP + "AllGunsPage"));
    // Cancelling must bring back the gun pages, or the second tap on the buy button would be
    // refused.
    use(page + "CancelButton");
    EXPECT_TRUE(shown(WP + "AllGunsPage"));
    use(buy_button);
    // Taken right before accepting, because earlier purchases of the same walk have already
    // lowered the coins.
    const int coins = Prefs::get_int(saved_key::Coins);
    use(page + accept_button);
    if (coins >= item.price) {
        EXPECT_EQ(Prefs::get_string(item.bought_key), "True");
        EXPECT_EQ(Prefs::get_int(saved_key::Coins), coins - item.price);
        // The buy button must be gone after a purchase, so the same item cannot be paid for twice.
        EXPECT_FALSE(shown(buy_button));
        EXPECT_TRUE(shown(WP + "AllGunsPage"));
        return;
    }
    EXPECT_TRUE(shown(page + "GunsNoEnoughCoinsPage"));
    EXPECT_FALSE(Prefs::has_key(item.bought_key));
    EXPECT_EQ(Prefs::get_int(saved_key::Coins), coins);
    use(page + "GunsNoEnoughCoinsPage/BackButton");
    EXPECT_FALSE(shown(page + "GunsNoEnoughCoinsPage"));
    EXPECT_TRUE(shown(WP + "AllGunsPage"));
}

// Starts on the main screen and visits each gun: preview, purchase if it is sold, equipping, then
// the sights and silencers of guns that have them. After most steps the whole page is compared
// with the stored keys. It ends on the main screen again, either through the coin shop or by the
// close button.
void MenuWalkTest::walk_loadout(const StoreState& s) {
    using namespace catalogue;
    const std::string AG = WP + "AllGunsPage/";
    use(C + "MainScreen/MainMenuMainButtons/WeaponsButton");
    // Lets the opening of the loadout page run its course. If the page is still not there the walk
    // stops, as every later path lies on it.
    advance(3.1);
    ASSERT_TRUE(shown(C + "WeaponSelectPage"));
    expect_repaint_agrees();

    // How to reach one gun. The name is also the stem of its button names and of its stored key,
    // as in Rifle1EquipButton and Rifle1Equip. The sniper rifle and the SMG have no page of their
    // own below their category page, so their page is the category page.
    struct Place {
        const char* gun;
        bool pistols_half;
        const char* category;
        std::string preview, page;
    };
    const Place places[] = {
        {"Rifle1", false, "RiflesButton", "RiflesPage/Rifle1ImageAround", "RiflesPage/Rifle1Page/"},
        {"Rifle2", false, "RiflesButton", "RiflesPage/Rifle2ImageAround", "RiflesPage/Rifle2Page/"},
        {"Rifle3", false, "RiflesButton", "RiflesPage/Rifle3ImageAround", "RiflesPage/Rifle3Page/"},
        {"SniperRifle", false, "SniperRiflesButton", "SniperRiflesPage/PreviewButton", "SniperRiflesPage/"},
        {"Pistol1", true, "PistolsButton", "PistolsPage/Pistol1ImageAround", "PistolsPage/Pistol1Page/"},
        {"Pistol2", true, "PistolsButton", "PistolsPage/Pistol2ImageAround", "PistolsPage/Pistol2Page/"},
        {"SMG", true, "SMGsButton", "SMGsPage/PreviewButton", "SMGsPage/"},
    };
    // Looks up an item by name, for guns as well as attachments such as Rifle1Sight1. Null means
    // the item is not sold, so no buy button is looked for.
    auto sold = [](const std::string& name) -> const SoldItem* {
        for (const SoldItem& i : kSoldItems)
            if (name == i.item) return &i;
        return nullptr;
    };
    for (const Place& place : places) {
        SCOPED_TRACE(place.gun);
        const bool pistols_shown = shown(AG + "GunsPagePistols");
        // Changes between the rifle and pistol halves only when the wanted half is not showing,
        // since the buttons of the hidden half cannot be tapped.
        if (place.pistols_half && !pistols_shown) use(AG + "GunsPageRifles/NextButton");
        if (!place.pistols_half && pistols_shown) use(AG + "GunsPagePistols/BackButton");
        expect_repaint_agrees();
        use(AG + (place.pistols_half ? "GunsPagePistols/" : "GunsPageRifles/") + place.category);
        expect_repaint_agrees();
        use(AG + place.preview);
        expect_repaint_agrees();
        const std::string page = AG + place.page;
        const std::string gun = place.gun;
        if (const SoldItem* item = sold(gun)) {
            EXPECT_EQ(shown(page + gun + "BuyButton"), !s.shops_bought);
            if (shown(page + gun + "BuyButton"))
                buy(page + gun + "BuyButton", gun + "BuyAcceptButton", *item);
        }
        // Whether the gun can be equipped depends on what has been bought by now, so the button
        // itself is asked. An equipped gun must read "On" under its own key.
        if (usable(page + gun + "EquipButton")) {
            use(page + gun + "EquipButton");
            EXPECT_EQ(Prefs::get_string((gun + "Equip").c_str()), "On");
            expect_repaint_agrees();
        }
        // Only guns listed as weapons have attachments; for the others no name matches and nothing
        // happens.
        for (const Weapon& weapon : kWeapons) {
            if (gun != weapon.name) continue;
            for (const bool sights : {true, false}) {
                const std::string kind = sights ? "Sight" : "Silencer";
                const Group& group = kGroups[sights ? weapon.sights_group : weapon.silencers_group];
                // For a gun named Rifle1 and its sights this gives Rifle1UpgradeSightsPage/ below
                // the gun's page, and the line after it adds Rifle1UpgradesPageModelsSights/.
                const std::string sub = page + gun + "Upgrade" + kind + "sPage/";
                const std::string models = sub + gun + "UpgradesPageModels" + kind + "s/";
                use(page + gun + kind + "sButton");
                EXPECT_TRUE(shown(sub.substr(0, sub.size() - 1)));
                EXPECT_FALSE(shown(page + gun + "EquipButton"));
                // Runs one pass more than there are numbered attachments. The last pass is the
                // none entry, so with two attachments n = 0 and 1 are Sight1 and Sight2, and n = 2
                // is SightNone.
                for (std::size_t n = 0; n <= group.count; ++n) {
                    const bool none = n == group.count;
                    const Choice& c = none ? group.none : group.numbered[n];
                    const std::string item = gun + kind + (none ? "None" : std::to_string(n + 1));
                    SCOPED_TRACE(item);
                    // The select buttons follow three naming patterns: Rifle1Sight1SelectButtonObj
                    // for a numbered entry, Rifle1DefaultSightSelectButtonObj for none in a group
                    // that stores it, and Rifle1SightNoneSelectButton for none in a group that
                    // does not.
                    use(models + (none ? (group.has_none_key ? gun + "Default" + kind + "SelectButtonObj"
                                                             : item + "SelectButton")
                                       : item + "SelectButtonObj"));
                    if (c.model) {
                        EXPECT_TRUE((menu->*c.model)->active_self());
                    }
                    EXPECT_TRUE(shown(sub + item + "Equip"));
                    // Selecting only previews the attachment. This key has to be off meanwhile, or
                    // the repaint check would hold the preview against the stored choice.
                    EXPECT_EQ(Prefs::get_string(group.can_show_key), "Off");
                    if (const SoldItem* bought = sold(item)) {
                        EXPECT_EQ(shown(sub + item + "BuyButton"), !s.shops_bought);
                        if (shown(sub + item + "BuyButton"))
                            buy(sub + item + "BuyButton", item + "BuyAcceptButton", *bought);
                    }
                    // An attachment whose equip button refuses must not be stored as equipped. An
                    // entry without a key gets a fallback name, so that no null is passed to the
                    // lookup.
                    if (!usable(sub + item + "Equip")) {
                        EXPECT_NE(Prefs::get_string(c.key ? c.key : ""), "On");
                        continue;
                    }
                    use(sub + item + "Equip");
                    if (c.key) {
                        EXPECT_EQ(Prefs::get_string(c.key), "On");
                    }
                    expect_repaint_agrees();
                }
                use(sub + "BackButton");
                EXPECT_FALSE(shown(sub.substr(0, sub.size() - 1)));
                EXPECT_TRUE(shown(page + gun + "EquipButton"));
                // Leaving the upgrade page turns the key back on, so the repaint check that
                // follows compares this group's models again, for the first time since the page
                // was opened.
                EXPECT_EQ(Prefs::get_string(group.can_show_key), "On");
                expect_repaint_agrees();
            }
        }
    }

    // The last gun of the table lies in the pistols half, so its back button is usable here. The
    // search below counts on starting from the rifles half.
    use(AG + "GunsPagePistols/BackButton");
    EXPECT_TRUE(shown(AG + "GunsPageRifles"));
    EXPECT_FALSE(shown(AG + "GunsPagePistols"));
    expect_repaint_agrees();

    // A gun still unbought: the shortage page's way to the coin shop.
    for (const Place& place : places) {
        const std::string buy_button = AG + place.page + place.gun + "BuyButton";
        const SoldItem* item = sold(place.gun);
        if (!item || Prefs::get_string(item->bought_key) == "True" ||
            Prefs::get_int(saved_key::Coins) >= item->price)
            continue;
        if (place.pistols_half) use(AG + "GunsPageRifles/NextButton");
        use(AG + (place.pistols_half ? "GunsPagePistols/" : "GunsPageRifles/") + place.category);
        use(AG + place.preview);
        // Gives the menu the frame that expect_repaint_agrees() gave it on the first visit, before
        // the buy button is tapped.
        step();
        use(buy_button);
        use(WP + "GunsBuyPage/" + place.gun + "BuyAcceptButton");
        use(WP + "GunsBuyPage/GunsNoEnoughCoinsPage/ShopButton");
        EXPECT_FALSE(shown(C + "WeaponSelectPage"));
        EXPECT_TRUE(shown(C + "CoinBuyPage"));
        use(C + "CoinBuyPage/CloseButton");
        expect_main_screen();
        return;
    }
    use(AG + "CloseButton");
    EXPECT_FALSE(shown(C + "WeaponSelectPage"));
    expect_main_screen();
}

void MenuWalkTest::walk_garage(const StoreState& s) {
    using namespace catalogue;
    const std::string G = "World/Garage/";
    auto group = [&](std::size_t t) { return G + "Tank" + kTanks[t].name + "ButtonsGroup/"; };
    // Tells which tank is on show from whose button group is visible. The tank count, which is no
    // valid index, means that none is.
    auto showing = [&] {
        std::size_t at_tank = kTanks.size();
        for (std::size_t t = 0; t < kTanks.size(); ++t)
            if (shown(group(t).substr(0, group(t).size() - 1))) at_tank = t;
        return at_tank;
    };
    // Pages forward until the wanted tank is on show. Some tank must be showing already, which the
    // assertion after entering the garage makes sure of, and the next buttons must lead round to
    // every tank.
    auto show = [&](std::size_t t) {
        while (showing() != t) use(group(showing()) + "NextButton");
    };
    use(C + "MainMenuButtons/StartButton");
    use(C + "StoryAndZombieChoosePage/StoryModeButton");
    use(SM + "TankGarageButton");
    EXPECT_TRUE(shown("World/TankSelectCam"));
    EXPECT_FALSE(shown("World/MainCam"));
    EXPECT_FALSE(shown(C + "SelectMission"));
    std::size_t at_tank = showing();
    ASSERT_LT(at_tank, kTanks.size()) << "the equipped tank shows";
    for (int i = 0; i < 4; ++i) {
        use(group(at_tank) + "NextButton");
        // The expected neighbour comes from the catalogue's links and not from the index plus one,
        // so the order of the table need not be the order in the garage.
        at_tank = kTanks[at_tank].next;
        EXPECT_EQ(showing(), at_tank);
    }
    for (int i = 0; i < 4; ++i) {
        use(group(at_tank) + "PreviousButton");
        at_tank = kTanks[at_tank].previous;
        EXPECT_EQ(showing(), at_tank);
    }
    // Leaves once by the back button to see that the level selection and its camera return, then
    // goes in again for the purchases.
    use(C + "TankSelectPage/BackButton");
    EXPECT_TRUE(shown(C + "SelectMission"));
    EXPECT_TRUE(shown("World/MainCam"));
    use(SM + "TankGarageButton");

    for (std::size_t t = 0; t < kTanks.size(); ++t) {
        const Tank& tank = kTanks[t];
        SCOPED_TRACE(tank.name);
        show(t);
        const std::string select = group(t) + "Tank" + tank.name + "SelectButton";
        if (!tank.bought_key) continue;
        const std::string first = group(t) + "Buy" + tank.name + "FirstButton";
        // Before this walk buys the tank, its first buy button and a usable select button exclude
        // each other, and shops_bought alone decides which of them is there.
        EXPECT_EQ(shown(first), !s.shops_bought);
        EXPECT_EQ(usable(select), s.shops_bought);
        if (!shown(first)) continue;
        const std::string accept = C + "BuyTankAskPage/Buy" + tank.name + "Button";
        use(first);
        EXPECT_TRUE(shown(accept));
        use(C + "BuyTankAskPage/BackButton");
        EXPECT_FALSE(shown(C + "BuyTankAskPage"));
        use(first);
        const int coins = Prefs::get_int(saved_key::Coins);
        use(accept);
        // The asking page closes whether or not the coins suffice. Here the shortage page is a
        // separate page beside it, while in the gun shop it lies within the buy page.
        EXPECT_FALSE(shown(C + "BuyTankAskPage"));
        if (coins >= tank.price) {
            EXPECT_EQ(Prefs::get_int(saved_key::Coins), coins - tank.price);
            EXPECT_FALSE(shown(first));
            EXPECT_TRUE(usable(select));
        } else {
            EXPECT_TRUE(shown(C + "BuyTankNoEnoughCoinsPage"));
            EXPECT_EQ(Prefs::get_int(saved_key::Coins), coins);
            use(C + "BuyTankNoEnoughCoinsPage/BackButton");
            EXPECT_FALSE(shown(C + "BuyTankNoEnoughCoinsPage"));
            EXPECT_FALSE(usable(select));
        }
    }
    // Runs after all the purchases, so tanks just bought take part. Each selection must switch its
    // own key on and all others off, and the last usable tank stays equipped.
    for (std::size_t t = 0; t < kTanks.size(); ++t) {
        show(t);
        const std::string select = group(t) + "Tank" + kTanks[t].name + "SelectButton";
        if (!usable(select)) continue;
        use(select);
        for (std::size_t o = 0; o < kTanks.size(); ++o) {
            EXPECT_EQ(Prefs::get_string(kTanks[o].key), o == t ? "On" : "Off");
            // Reads the labels of the hidden tanks too, hence the search through inactive
            // children.
            EXPECT_EQ(at(group(o) + "Tank" + kTanks[o].name + "SelectButton")
                          ->get_component_in_children<Text>(true)
                          ->text,
                      o == t ? "Equiped" : "Select");
        }
    }

    // Out to the coin shop: from the shortage page while a tank is dear, else from the garage.
    for (std::size_t t = 0; t < kTanks.size(); ++t) {
        const Tank& tank = kTanks[t];
        if (!tank.bought_key || Prefs::get_int(saved_key::Coins) >= tank.price) continue;
        show(t);
        const std::string first = group(t) + "Buy" + tank.name + "FirstButton";
        // A tank already bought can still cost more than the coins left, so the price test above
        // does not rule it out; without its buy button there is no way to the shortage page.
        if (!shown(first)) continue;
        use(first);
        use(C + "BuyTankAskPage/Buy" + tank.name + "Button");
        use(C + "BuyTankNoEnoughCoinsPage/ShopButton");
        EXPECT_FALSE(shown(C + "BuyTankNoEnoughCoinsPage"));
        EXPECT_FALSE(shown(C + "SelectMission"));
        EXPECT_TRUE(shown(C + "CoinBuyPage"));
        use(C + "CoinBuyPage/CloseButton");
        expect_main_screen();
        return;
    }
    use(C + "TankSelectPage/ShopButton");
    EXPECT_FALSE(shown(C + "TankSelectPage"));
    EXPECT_FALSE(shown(C + "SelectMission"));
    EXPECT_TRUE(shown(C + "CoinBuyPage"));
    use(C + "CoinBuyPage/CloseButton");
    expect_main_screen();
}

// Follows a route to its level's start; a locked level stops at a button that cannot be used.
void MenuWalkTest::walk_route(const Route& r, bool back_out) {
    SCOPED_TRACE(std::string(r.name) + (back_out ? ", backing out of the loadout page" : ""));
    // The route before this one may have ended in a level's scene, and every route begins on the
    // main screen.
    reload_menu();
    const bool open = !r.unlock_key || Prefs::get_string(r.unlock_key) == "True";
    // The number of scenes loaded so far; for a locked level it must be unchanged when the route
    // is stopped.
    const size_t loads = engine().service<SceneLoader>().visited().size();
    for (const std::string& path : r.taps) {
        if (path == kNext) {
            advance(0.15);
            if (!open) {  // the zombie mode's gate: its page, not the loadout page
                EXPECT_TRUE(shown(C + "ZombieSecondLevelNotPassedPage"));
                EXPECT_FALSE(shown(C + "WeaponSelectPage"));
                return;
            }
            EXPECT_TRUE(shown(C + "WeaponSelectPage"));
            if (back_out) {  // the level path's back button sits on the level's start button
                // Takes the button's name out of the route's last tap.
                // FirstLevelNewMissionStartButton/WithoutCinematicButton is cut at its slash to
                // FirstLevelNewMissionStartButton; a name without a slash is kept whole.
                std::string start = r.taps.back().substr(WP.size());
                start = WP + start.substr(0, start.find('/'));
                use(start + "/BackButton");
                EXPECT_FALSE(shown(C + "WeaponSelectPage"));
                EXPECT_FALSE(shown(start));
                EXPECT_TRUE(shown("World/MainCam"));
                EXPECT_FALSE(shown("World/CanvasCam"));
                return;
            }
            continue;
        }
        // Buttons on the way to the locked level may still be usable and are tapped as usual. The
        // first one that refuses ends the route.
        if (!open && !usable(path)) {
            EXPECT_EQ(engine().service<SceneLoader>().visited().size(), loads);
            return;
        }
        use(path);
    }
    // Every locked route must have returned inside the loop, so arriving here with a locked level
    // means that nothing stopped the player.
    ASSERT_TRUE(open) << "a locked level's route reached its start button";
    ASSERT_TRUE(run_until_scene_swapped(3));
    EXPECT_EQ(last_loaded_index(), r.index);
}

TEST_F(MenuWalkTest, EveryMenuButtonInEveryKindOfStoredProgress) {
    for (const StoreState& s : kStates) {
        SCOPED_TRACE(s.name);
        store(s);
        // Comes after store(), because the menu has to load with the new keys already in place.
        reload_menu();
        for (const char* key : {saved_key::FirstTimeGunSelect, saved_key::FirstTimeTankSelect})
            EXPECT_EQ(Prefs::get_string(key), "True");
        EXPECT_EQ(Prefs::get_int(saved_key::Coins), s.coins < 0 ? 1000 : s.coins);
        walk_side_pages(s);
        walk_follow(s);
        // The shops and the level purchase each start from the state's coins.
        const int coins = Prefs::get_int(saved_key::Coins);
        walk_loadout(s);
        // Only the coins are put back. Guns and attachments bought so far stay bought, and the
        // reload makes the menu start from these keys.
        Prefs::set_int("Coins", coins);
        reload_menu();
        walk_garage(s);
        Prefs::set_int("Coins", coins);
        reload_menu();
        walk_level_selection(s);
        walk_zombie_page(s);
        // Opens the loadout page without a reload, which needs the zombie walk to have ended at
        // the main menu.
        use(C + "MainScreen/MainMenuMainButtons/WeaponsButton");
        advance(3.1);
        EXPECT_TRUE(shown(C + "WeaponSelectPage"));
        // The repaint shows the gun previewed last in the walk over the weapons button's first rifle.
        expect_repaint_agrees();
        EXPECT_EQ(shown("World/Rifle1"), Prefs::get_string(saved_key::Rifle1) == "On");
        for (const Route& r : routes()) {
            const bool through_loadout =
                std::find(r.taps.begin(), r.taps.end(), std::string(kNext)) != r.taps.end();
            // A route with a loadout page is walked twice, first backing out at that page and then
            // to the end. For a locked level both runs stop at the same refusal.
            if (through_loadout) walk_route(r, true);
            walk_route(r, false);
        }
    }

    // Every button bound to the menu was reached in some state.
    reload_menu();
    for (GameObject* root : scene().roots())
        for (Button* b : root->get_components_in_children<Button>(true)) {
            bool to_menu = false;
            for (const UiBinding& binding : b->on_click) to_menu = to_menu || binding.component == "MainMenu";
            const std::string path = b->game_object().path();
            if (to_menu) {
                EXPECT_EQ(reached.count(path), 1u) << path << " was never tapped";
            }
        }
}

}  // namespace
}  // namespace fps::test
