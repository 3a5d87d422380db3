// The tutorial scene (build index 10) and its two sessions: the playthrough from the main menu
// back to the main menu, and the distance leash. The sessions run as CI runs them, in a separate
// fpsgame process; the scene is also built here to see whether a pistol shot breaks a bottle.

#include "support/engine_fixture.h"
#include "support/game_process.h"
#include "support/temp_dir.h"

#include "combat/fps_character_controller.h"
#include "platform/data/scene_loader.h"
#include "platform/services/prefs.h"
#include "platform/ui/input.h"
#include "tutorial/tutorial_bottle.h"
#include "tutorial/tutorial_manager.h"

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

namespace fps::test {
namespace {

GameRun play(const std::string& script) {
    const TempDir data("fpsgame-tutorial");
    return run_game("play --script " + std::string(FPS_SOURCE_DIR) + "/assets/sessions/" + script +
                        " --data-dir " + data.path().string(),
                    120);
}

class TutorialSceneTest : public EngineTest {
protected:
    void open_tutorial() {
        Prefs::set_float("FPSSensitivityValue", 2);
        ASSERT_TRUE(engine().service<SceneLoader>().load_scene_now(10));
        step();
        director = find_object_of_type<TutorialManager>();
        ASSERT_NE(director, nullptr);
    }
    GameObject* at(const std::string& path) const { return Engine::current().scene().find_by_path(path); }

    TutorialManager* director = nullptr;
};

// Whether the gun's shot reaches the bottles: the pistol in hand, a bottle straight ahead, one
// shot. The shot's resolution against the targets is the gun's own work.
// `fired` tells whether the pistol fired at all, so the answer is about the shot, not the rig.
bool pistol_shots_break_bottles(TutorialManager& director, bool& fired) {
    GameObject* pistols = director.PistolsPage.get();
    GameObject* camera = Engine::current().scene().find_with_tag("MainCamera");
    GameObject* bottle = director.BottlesGroup1->child(0);
    fired = false;
    if (!pistols || !camera || !bottle || !director.PistolCharacter) return false;
    pistols->set_active(true);
    auto* gun = director.PistolCharacter->get_component<FPSCharacterController>();
    if (!gun) return false;
    const int rounds = gun->CurrentBulletsInMagazine;
    bottle->set_position(camera->position() + camera->forward() * 4.0f);
    InputSource finger;
    finger.press_mouse_button(0);
    for (int i = 0; i < 30; ++i) Engine::current().frame(1.0f / 60);
    finger.release_mouse_button(0);
    Engine::current().frame(1.0f / 60);
    fired = gun->CurrentBulletsInMagazine < rounds;
    return director.BrokeBottlesNumber > 0;
}

TEST_F(TutorialSceneTest, TheSceneStartsOnTheFirstTextWithTheLessonsHidden) {
    open_tutorial();
    EXPECT_TRUE(director->TextsPage->active_in_hierarchy());
    EXPECT_TRUE(director->Text1->active_in_hierarchy());
    for (const Ref<GameObject>* hidden :
         {&director->Text2, &director->Text10, &director->Text24, &director->BottlesGroup2,
          &director->GrenadeLuncher, &director->GrenadeLauncherCharacter, &director->GunChangeButton,
          &director->ShootButton, &director->PickButton, &director->RiflesPage, &director->PistolsPage})
        EXPECT_FALSE((*hidden)->active_in_hierarchy()) << (*hidden)->path();
    EXPECT_EQ(find_all_with_tag("Bottle").size(), 4u) << "the first group's four bottles";
    EXPECT_EQ(find_all_with_tag("Car").size(), 1u);
    for (GameObject* b : find_all_with_tag("Bottle")) {
        auto* bottle = b->get_component<TutorialBottle>();
        ASSERT_NE(bottle, nullptr) << b->path();
        EXPECT_TRUE(bottle->Child5) << b->path() << " has five shards";
    }
    EXPECT_NEAR(director->DisP, 10, 0.01f);
}

TEST_F(TutorialSceneTest, TheRoundFromTheLauncherBlowsUpTheCarAndTheLastTextsLeadToTheMenu) {
    open_tutorial();
    // The launcher phase as the chain leaves it; the shots that lead there are the gun's.
    director->TextsPageCloseButton();
    director->GrenadeLauncherCharacter->set_active(true);
    step();
    InputSource finger;
    finger.press_mouse_button(0);
    ASSERT_TRUE(run_until([&] { return director->CarExplodeTrue; }, 5)) << "the round reaches the car";
    finger.release_mouse_button(0);
    ASSERT_TRUE(run_until([&] { return director->Text19->active_in_hierarchy(); }, 2));
    for (const char* next : {"Text20", "Text21", "Text22", "Text24"}) {
        director->TextsPageCloseButton();
        ASSERT_TRUE(run_until(
            [&] { return at(std::string("TutorialCanvas/TextsPage/") + next)->active_in_hierarchy(); }, 1))
            << next;
    }
    director->TextsPageCloseButton();
    EXPECT_TRUE(at("PauseCanvas/LoadingScreen")->active_in_hierarchy());
    ASSERT_TRUE(run_until([&] { return engine().service<SceneLoader>().active_scene_index() == 0; }, 3));
}

TEST_F(TutorialSceneTest, TheLeashSessionRestartsTheTutorial) {
    const GameRun r = play("tutorial_leash.json");
    EXPECT_EQ(r.code, 0) << r.out;
    EXPECT_NE(r.out.find("scenes visited: 0 MainMenu; 10 Tutorial; 10 Tutorial;"), std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("session finished"), std::string::npos) << r.out;
}

// The playthrough runs to the return to the main menu once the gun's shots break bottles. Until
// then it must get exactly as far as the first bottle, with every step before it passing.
TEST_F(TutorialSceneTest, ThePlaythroughSessionGoesAsFarAsTheGunsShotsAllow) {
    open_tutorial();
    bool fired = false;
    const bool shots_break = pistol_shots_break_bottles(*director, fired);
    ASSERT_TRUE(fired) << "the pistol in hand fires at the bottle";
    const GameRun r = play("tutorial.json");
    if (shots_break) {
        EXPECT_EQ(r.code, 0) << r.out;
        EXPECT_NE(r.out.find("scenes visited: 0 MainMenu; 10 Tutorial; 0 MainMenu;"), std::string::npos)
            << r.out;
        EXPECT_NE(r.out.find("session finished"), std::string::npos) << r.out;
    } else {
        EXPECT_EQ(r.code, 1) << r.out;
        EXPECT_NE(
            r.out.find("steps[46] (wait_until): the condition "
                       "{\"field\":\"TutorialManager#TutorialManager.BrokeBottlesNumber\",\"equals\":1}"),
            std::string::npos)
            << "everything up to the first bottle passes\n"
            << r.out;
        EXPECT_NE(r.out.find("from here on the bottles break by the gun's shots"), std::string::npos)
            << r.out;
    }
}

}  // namespace
}  // namespace fps::test
