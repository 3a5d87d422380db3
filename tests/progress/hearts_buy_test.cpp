// The hearts shop: four bundles, each with and without enough coins.

#include "progress/settings_fixture.h"

#include "platform/data/scene_file.h"
#include "progress/hearts_buy.h"
#include "progress/player_profile.h"
#include "progress/saved_keys.h"

namespace fps::test {
namespace {

// Builds a page by hand with the shop component, its hearts label and its hidden no-coins page,
// then checks what a purchase leaves in the store, in the PlayerProfile fields and on the page.
// Tests store the coins and hearts before they call a handler, because the balances in Prefs
// decide whether it sells. The last test makes its purchases through the buttons of the prefab
// instead.
class HeartsBuyTest : public SettingsTest {
protected:
    HeartsBuyTest() {
        GameObject* page = make("HeartsBuyPage");
        shop = page->add_component<HeartsBuy>();
        shop->HeartsNumberText = make_with<Text>("HeartsNumberText", page);
        shop->NoEnoughCoinsPage = make("HeartsNotEnoughCoinsPage", page, false);
    }
    HeartsBuy* shop = nullptr;
};

// Each bundle is tried with enough coins and with one coin too few, which pins its price:
// Buy5Heart takes 2000 down to 650, so it costs 1350, and 1349 is refused.
TEST_F(HeartsBuyTest, EachBundleSellsItsHeartsOnlyWhenTheStoredCoinsCoverIt) {
    struct Case {
        const char* handler;
        int coins;
        int hearts;
        int coins_after;
        int hearts_after;
        bool not_enough_page;
    };
    const Case cases[] = {
        {"Buy1Heart", 300, 0, 0, 1, false},      {"Buy1Heart", 299, 4, 299, 4, true},
        {"Buy2Heart", 580, 2, 0, 4, false},      {"Buy2Heart", 579, 2, 579, 2, true},
        {"Buy5Heart", 2000, 0, 650, 5, false},   {"Buy5Heart", 1349, 0, 1349, 0, true},
        {"Buy10Heart", 3000, 1, 400, 11, false}, {"Buy10Heart", 2599, 1, 2599, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.handler) + " with " + std::to_string(c.coins) + " coins");
        // The keys are written here as plain text and read back below through saved_key, so a
        // changed spelling of either constant makes the row fail.
        Prefs::set_int("Coins", c.coins);
        Prefs::set_int("Hearts", c.hearts);
        // The class-wide cache may lag the store; a purchase must go by the store.
        PlayerProfile::coins = 99999;
        PlayerProfile::HeartsNumber = 99;
        // A refused purchase in the row before leaves this page open, so it is hidden again before
        // the next sale is judged.
        shop->NoEnoughCoinsPage->set_active(false);
        const int writes = Prefs::store().writes();

        ASSERT_TRUE(call_method(shop, c.handler));

        EXPECT_EQ(Prefs::get_int(saved_key::Coins), c.coins_after);
        EXPECT_EQ(Prefs::get_int(saved_key::Hearts), c.hearts_after);
        EXPECT_EQ(shop->NoEnoughCoinsPage->active_self(), c.not_enough_page);
        if (!c.not_enough_page) {
            EXPECT_EQ(PlayerProfile::coins, c.coins_after);
            EXPECT_EQ(PlayerProfile::HeartsNumber, c.hearts_after);
            // Both balances are on disk once the handler returns, written together: a process
            // killed during the purchase never keeps the hearts without the price.
            EXPECT_EQ(Prefs::store().writes(), writes + 1);
            PrefsStore disk = store_on_disk();
            EXPECT_EQ(disk.get_int(saved_key::Coins), c.coins_after);
            EXPECT_EQ(disk.get_int(saved_key::Hearts), c.hearts_after);
        }
    }
}

// The label shows the profile's field, not the store: 7 is set only in PlayerProfile. The purchase
// then adds 1 to the stored hearts, not to that 7, so the text becomes 1 rather than 8.
TEST_F(HeartsBuyTest, HeartsTextFollowsTheProfileEveryFrame) {
    PlayerProfile::HeartsNumber = 7;
    step();
    EXPECT_EQ(shop->HeartsNumberText->text, "7");
    Prefs::set_int("Coins", 300);
    shop->Buy1Heart();
    step();
    EXPECT_EQ(shop->HeartsNumberText->text, "1") << "the purchase reloads the hearts from the store";
}

// From 1000 coins, two hearts leave 420 and one more leaves 120. The five-heart bundle costs 1350,
// so the third tap sells nothing and opens the no-coins page.
TEST_F(HeartsBuyTest, HeartsShopPrefabSellsByItsButtonsAndClosesItsNoCoinsPage) {
    std::vector<std::string> problems;
    GameObject* page = instantiate_prefab(scene(), "prefabs/settings/hearts_shop.json", nullptr, problems);
    ASSERT_NE(page, nullptr);
    for (const auto& p : problems) ADD_FAILURE() << p;
    EXPECT_FALSE(page->active_self()) << "the menu shows the page";
    page->set_active(true);
    auto button = [&](const char* path) {
        GameObject* o = page->find_child(path);
        EXPECT_NE(o, nullptr) << path;
        return o ? o->get_component<Button>() : nullptr;
    };
    Prefs::set_int("Coins", 1000);
    ASSERT_TRUE(tap(*button("Buy2HeartButton")));
    EXPECT_EQ(Prefs::get_int(saved_key::Hearts), 2);
    EXPECT_EQ(Prefs::get_int(saved_key::Coins), 420);
    step();
    EXPECT_EQ(page->find_child("HeartsNumberText")->get_component<Text>()->text, "2");

    ASSERT_TRUE(tap(*button("Buy1HeartButton")));
    ASSERT_TRUE(tap(*button("Buy5HeartButton")));
    GameObject* no_coins = page->find_child("HeartsNotEnoughCoinsPage");
    EXPECT_TRUE(no_coins->active_self());
    EXPECT_EQ(Prefs::get_int(saved_key::Hearts), 3);
    EXPECT_EQ(Prefs::get_int(saved_key::Coins), 120);
    ASSERT_TRUE(tap(*button("HeartsNotEnoughCoinsPage/CloseButton")));
    EXPECT_FALSE(no_coins->active_self());
}

}  // namespace
}  // namespace fps::test
