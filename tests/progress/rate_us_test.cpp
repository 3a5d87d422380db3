// The rate prompt: when it opens by itself, its answers, and the store intent it records.

#include "progress/settings_fixture.h"

#include "platform/data/scene_file.h"
#include "platform/services/app_services.h"
#include "platform/services/settings.h"
#include "progress/rate_us_manager.h"
#include "progress/saved_keys.h"

namespace fps::test {
namespace {

class RateUsTest : public SettingsTest {
protected:
    // The two settings are the parts of the store address that the rating test expects. The camera
    // has to exist because opening the page blurs the main camera and the tests read that blur.
    RateUsTest() {
        make_main_camera();
        Settings::current().set_for_test("app_store_scheme", "teststore");
        Settings::current().set_for_test("application_identifier", "org.example.shooter");
    }

    // The prompt's object is switched on as the menu scene is built, which starts its wait.
    RateUsManager* build_prompt() {
        // Created inactive so that the pages and menu objects are all assigned before
        // set_active(true) starts the wait.
        GameObject* o = make("RateUs", nullptr, false);
        auto* r = o->add_component<RateUsManager>();
        r->RateUsPage = make("RateUsPage", nullptr, false);
        r->RateUsPageAuto = make("RateUsPageAuto", nullptr, false);
        for (auto member : menu_objects) r->*member = make("MenuObject");
        o->set_active(true);
        return r;
    }

    // Pointers to the manager's members, used both to fill the prompt and to check it. An object
    // added to this list is built and checked with no other change.
    const std::vector<Ref<GameObject> RateUsManager::*> menu_objects{
        &RateUsManager::MainMenuMainButtons, &RateUsManager::ProfileButton,
        &RateUsManager::AchievementButton,   &RateUsManager::ExtraHeartButton,
        &RateUsManager::RateUsButton,        &RateUsManager::AboutUsButton,
        &RateUsManager::WatchAdButton,       &RateUsManager::CurrentCoinsButton,
    };
    bool menu_shown(const RateUsManager& r) const {
        for (auto member : menu_objects)
            if (!(r.*member)->active_self()) return false;
        return true;
    }
    // Not the opposite of menu_shown: a menu with some objects on and some off fails both, so a
    // partly hidden menu cannot pass either check.
    bool menu_hidden(const RateUsManager& r) const {
        for (auto member : menu_objects)
            if ((r.*member)->active_self()) return false;
        return true;
    }
};

TEST_F(RateUsTest, AutomaticPageOpensTwoSecondsInOnlyForAWinnerWhoHasNotAnswered) {
    struct Case {
        const char* passed;
        const char* dont_show;
        const char* accepted;
        bool opens;
    };
    // The flags are compared as exact text. "true" in lower case does not count as passed, and
    // "False" in the other two keys does not hold the page back.
    const Case cases[] = {
        {"True", "", "", true},      {"", "", "", false},         {"true", "", "", false},
        {"True", "True", "", false}, {"True", "", "True", false}, {"True", "False", "False", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("passed=") + c.passed + " dont_show=" + c.dont_show +
                     " accepted=" + c.accepted);
        // All three flags are stored before the prompt is built, so they are in place whenever it
        // reads them.
        Prefs::set_string("FifthLevelHasPassed", c.passed);
        Prefs::set_string("RateUsDontShowAgain", c.dont_show);
        Prefs::set_string("RateUsButtonAccepted", c.accepted);
        RateUsManager* r = build_prompt();
        // The checks at 1.9 s and 2.1 s bracket the two-second wait without depending on the exact
        // step on which it ends.
        advance(1.9);
        EXPECT_FALSE(r->RateUsPageAuto->active_self());
        advance(0.2);
        EXPECT_EQ(r->RateUsPageAuto->active_self(), c.opens);
        // The menu stays as it was behind the automatic page.
        EXPECT_TRUE(menu_shown(*r));
        EXPECT_FALSE(main_camera_blurred());
        // The loop shares one scene, so the prompt of this case is removed before the next one is
        // built and its wait cannot run on into that case.
        destroy(&r->game_object());
        step();
    }
}

TEST_F(RateUsTest, TheRateButtonOpensOverABlurredMenuAndClosingHidesBothPages) {
    Prefs::set_string("FifthLevelHasPassed", "True");
    RateUsManager* r = build_prompt();
    // The automatic page is opened first so that both pages are up when CloseRateUsPage is called.
    // Opening the other page does not replace it.
    advance(2.1);
    ASSERT_TRUE(r->RateUsPageAuto->active_self());

    r->OpenRateUsPage();
    EXPECT_TRUE(r->RateUsPage->active_self());
    EXPECT_TRUE(r->RateUsPageAuto->active_self());
    EXPECT_TRUE(main_camera_blurred());
    EXPECT_TRUE(menu_hidden(*r));

    r->CloseRateUsPage();
    EXPECT_FALSE(r->RateUsPage->active_self());
    EXPECT_FALSE(r->RateUsPageAuto->active_self());
    EXPECT_FALSE(main_camera_blurred());
    EXPECT_TRUE(menu_shown(*r));
    EXPECT_FALSE(Prefs::has_key(saved_key::RateUsDontShowAgain)) << "closing is not an answer";
}

// No passed level is stored here, so the page opened by the button does not depend on the
// condition that the automatic one has.
TEST_F(RateUsTest, DecliningForGoodClosesAndIsRemembered) {
    RateUsManager* r = build_prompt();
    r->OpenRateUsPage();
    r->DontShowAgainRateUsPage();
    EXPECT_FALSE(r->RateUsPage->active_self());
    EXPECT_TRUE(menu_shown(*r));
    EXPECT_EQ(Prefs::get_string(saved_key::RateUsDontShowAgain), "True");
}

TEST_F(RateUsTest, RatingStartsTheStoreIntentRemembersItAndClosesThreeSecondsLater) {
    RateUsManager* r = build_prompt();
    // Lets the two-second opening wait run out first, so that only the closing delay is left to
    // measure. The automatic page stays shut, as no level was passed.
    advance(2.1);
    r->OpenRateUsPage();
    r->RateUsInStore();

    const auto& intents = PlatformBridge::intents();
    ASSERT_EQ(intents.size(), 1u);
    EXPECT_EQ(intents[0].action, "android.intent.action.VIEW");
    // Put together as the scheme setting, then "://comment?id=", then the application identifier
    // setting.
    EXPECT_EQ(intents[0].uri, "teststore://comment?id=org.example.shooter");
    // Checked before any time passes: the answer is stored at once and does not wait for the page
    // to close.
    EXPECT_EQ(Prefs::get_string(saved_key::RateUsButtonAccepted), "True");

    // Checks at 2.9 s and 3.1 s bracket the three-second delay.
    advance(2.9);
    EXPECT_TRUE(r->RateUsPage->active_self());
    advance(0.2);
    EXPECT_FALSE(r->RateUsPage->active_self());
    EXPECT_TRUE(menu_shown(*r));
    EXPECT_FALSE(main_camera_blurred());
}

// The other tests call the manager's methods directly. This one taps the prefab's buttons, so it
// also fails when a button is not wired to its method or a page reference is not set.
TEST_F(RateUsTest, RatePromptPrefabOpensByItselfAndItsButtonsAnswer) {
    Prefs::set_string("FifthLevelHasPassed", "True");
    std::vector<std::string> problems;
    GameObject* root = instantiate_prefab(scene(), "prefabs/settings/rate_prompt.json", nullptr, problems);
    ASSERT_NE(root, nullptr);
    // Each loading problem becomes its own failure, and the test goes on to show which buttons
    // still work.
    for (const auto& p : problems) ADD_FAILURE() << p;
    GameObject* automatic = root->find_child("RateUsPageAuto");
    advance(2.1);
    ASSERT_TRUE(automatic->active_self());
    ASSERT_TRUE(tap(*root->find_child("RateUsPageAuto/RateButton")->get_component<Button>()));
    EXPECT_EQ(Prefs::get_string(saved_key::RateUsButtonAccepted), "True");
    ASSERT_EQ(PlatformBridge::intents().size(), 1u);
    advance(3.1);
    EXPECT_FALSE(automatic->active_self());

    // A rating was already accepted above, yet the page still opens on request: the stored answer
    // only stops the automatic one.
    root->get_component<RateUsManager>()->OpenRateUsPage();
    ASSERT_TRUE(tap(*root->find_child("RateUsPage/NeverButton")->get_component<Button>()));
    EXPECT_FALSE(root->find_child("RateUsPage")->active_self());
    EXPECT_EQ(Prefs::get_string(saved_key::RateUsDontShowAgain), "True");
}

}  // namespace
}  // namespace fps::test
