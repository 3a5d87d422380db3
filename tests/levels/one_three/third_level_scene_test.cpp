// Build index 5 as shipped: the opening cinematic's chain on the real scene, the soldiers' places
// against the 43 s without control, and the objects each chain switches off or destroys, none of
// which may hold a chain's own component (it would lose its pending steps) or a soldier. Beside
// them the level's content checks on broken copies of its pieces. The sessions play the rest.

#include "support/engine_fixture.h"

#include "combat/third_level_enemy.h"
#include "levels/one_three/third_level_cinematic_manager.h"
#include "levels/one_three/third_level_first_cinematic_manager.h"
#include "levels/one_three/third_level_hostage_cinematic_manager.h"
#include "levels/one_three/third_level_last_cinematic_manager.h"
#include "levels/one_three/third_level_scene_manager.h"
#include "platform/data/content_check.h"
#include "platform/data/scene_loader.h"
#include "platform/packages/first_person_controller.h"
#include "platform/render/camera.h"
#include "platform/render/particles.h"
#include "platform/render/render_state.h"
#include "platform/services/prefs.h"
#include "platform/ui/ui.h"

#include <initializer_list>

namespace fps::test {
namespace {

// Loads the real level through the scene loader and reads the managers' own reference fields, so a
// wrong link in the scene data shows up here. The tests either play the opening through by
// advancing time or examine the freshly loaded scene without playing it.
class ThirdLevelSceneTest : public EngineTest {
protected:
    void open_level() {
        // Both preferences are written before the load, so whatever reads them while the scene
        // starts finds them set.
        Prefs::set_float("FPSSensitivityValue", 2);
        Prefs::set_string("SniperRifleEquip", "On");
        ASSERT_TRUE(engine().service<SceneLoader>().load_scene_now(5));
        step();
    }
    // Finds inactive objects too, which the active_self() checks rely on. A wrong path is recorded
    // as a failure with its name, but null still comes back, because a fatal assertion cannot be
    // used in a function that returns a value.
    GameObject* at(const std::string& path) {
        GameObject* o = scene().find_by_path(path);
        EXPECT_NE(o, nullptr) << path;
        return o;
    }
    // The argument true takes in inactive objects. The director needs this: its object is off
    // until the opening hands over, yet it must be found right after the load. Two components of
    // one type fail the expectation, and the first is returned.
    template <typename C>
    C* only() {
        auto all = find_objects_of_type<C>(true);
        EXPECT_EQ(all.size(), 1u);
        return all.empty() ? nullptr : all.front();
    }
    // `holder` is not one of `switched` and lies under none of them.
    static void expect_clear_of(const GameObject& holder,
                                std::initializer_list<const Ref<GameObject>*> switched) {
        // The list points at the managers' own Ref fields, so a field left unset in the scene
        // fails here instead of passing as "not in the way". The assertion leaves this helper
        // alone; the caller goes on with its next holder.
        for (const Ref<GameObject>* r : switched) {
            const GameObject* o = r->get();
            ASSERT_NE(o, nullptr);
            // Switching off or destroying an object takes everything beneath it along, so lying
            // under one is as bad as being one.
            EXPECT_FALSE(&holder == o || holder.is_child_of(o)) << holder.path() << " is under " << o->path();
        }
    }
};

TEST_F(ThirdLevelSceneTest, TheOpeningRunsItsWholeChainAndHandsOverAt43sWithNoSoldierHavingSeenThePlayer) {
    open_level();
    // This pointer serves for the whole test. The manager's own object lies outside the content
    // destroyed at the hand-over and has to stay active until the last step of the chain.
    auto* opening = only<ThirdLevelFirstCinematicManager>();
    ASSERT_NE(opening, nullptr);
    auto* terrain = opening->TerrainObj->get_component<Terrain>();
    auto* wind = opening->WindZoneObj->get_component<WindZone>();
    GameObject* player = opening->MainCharacter.get();
    EXPECT_EQ(terrain->waving_grass_strength, 0.85f);
    EXPECT_EQ(opening->BranchesMaterialWithWind->get_float("_WindQuality"), 5);
    EXPECT_FALSE(player->get_component<FirstPersonController>()->enabled());
    // The advances add up, so the checks fall about 0.1, 13.6, 21.1, 36.6, 43.1, 45.1 and 133.1 s
    // into the chain. Changing one of them moves every check after it.
    advance(0.1);
    EXPECT_FALSE(opening->MainCanvas->active_self());
    advance(13.5);
    EXPECT_EQ(terrain->waving_grass_amount, 0.1f);
    advance(7.5);
    // The wind and the smoke stop together but part ways later: by the next check the wind and the
    // fronds' material are back at their values, while the particles are left paused.
    EXPECT_TRUE(opening->CigaretteParticle->is_paused());
    EXPECT_EQ(wind->wind_main, 0);
    EXPECT_EQ(opening->FrondsMaterialWithWind->get_float("_WindQuality"), 0);
    advance(15.5);
    EXPECT_EQ(wind->wind_main, 1);
    EXPECT_EQ(opening->FrondsMaterialWithWind->get_float("_WindQuality"), 5);
    EXPECT_TRUE(opening->CigaretteParticle->is_paused()) << "the smoke stays paused";
    // The director must still be off here, so its polling for the dead and for alerted soldiers
    // starts with the hand-over and not during the opening.
    EXPECT_FALSE(at("SceneManager")->active_self());

    advance(6.5);  // 43.6 s
    EXPECT_TRUE(at("SceneManager")->active_self());
    EXPECT_TRUE(at("MissionBoard")->active_self());
    EXPECT_EQ(scene().find_by_path("OpeningCinematic/Content"), nullptr) << "destroyed";
    EXPECT_TRUE(player->get_component<FirstPersonController>()->enabled());
    // The main camera is looked up anew, which shows that the player's camera has taken over from
    // the cinematic one.
    EXPECT_EQ(Camera::main(), at("PlayerRig/Player/RecoilParent/Main Camera")->get_component<Camera>());
    EXPECT_TRUE(at("BlackScreens/BlackScreen4")->active_self());
    EXPECT_FALSE(opening->MainCanvas->active_self());
    advance(2);
    // The hand-over happens behind a black screen with the canvas still off. Two seconds later the
    // two have changed places.
    EXPECT_TRUE(opening->MainCanvas->active_self());
    EXPECT_FALSE(at("BlackScreens/BlackScreen4")->active_self());
    // Soldiers may not notice a player who cannot move yet. The blood image's alpha of 0 below is
    // the second sign that nothing reached the player in that time.
    for (const ThirdLevelEnemy* s : find_objects_of_type<ThirdLevelEnemy>())
        EXPECT_FALSE(s->Saw) << s->game_object().path() << " saw the player during the opening";
    EXPECT_EQ(find_with_tag("BloodScreen")->get_component<Image>()->color.a, 0);

    advance(88);  // 133.6 s: the chain's last step
    EXPECT_FALSE(opening->EnemyCinematic->active_self());
    EXPECT_FALSE(opening->EnemyCinematic1->active_self());
    EXPECT_TRUE(opening->game_object().active_in_hierarchy());
}

TEST_F(ThirdLevelSceneTest, NoChainSwitchesOffOrDestroysItsOwnComponentTheDirectorOrASoldier) {
    open_level();
    auto* opening = only<ThirdLevelFirstCinematicManager>();
    auto* rescue = only<ThirdLevelHostageCinematicManager>();
    auto* last = only<ThirdLevelLastCinematicManager>();
    auto* director = only<ThirdLevelSceneManager>();
    // All four are dereferenced below, so the test has to stop here if one was not found.
    ASSERT_TRUE(opening && rescue && last && director);
    EXPECT_TRUE(find_objects_of_type<ThirdLevelCinematicManager>(true).empty())
        << "the captor scene is not in this level";

    const auto& o = *opening;
    const auto& h = *rescue;
    const auto& l = *last;
    // Holders are the objects that must outlive the chains: the four managers' own and, added
    // below, the ordinary soldiers'.
    std::vector<const GameObject*> holders{&opening->game_object(), &rescue->game_object(),
                                           &last->game_object(), &director->game_object()};
    const auto soldiers = find_objects_of_type<ThirdLevelEnemy>(true);
    // The general is left out on purpose: the last chain switches him off, and he is in its list
    // below.
    for (const ThirdLevelEnemy* s : soldiers)
        if (!s->IsEnemyGeneral) holders.push_back(&s->game_object());
    // Four managers and 25 soldiers make 29 holders. Without this count, a scene that lost its
    // soldiers would pass with hardly anything examined.
    ASSERT_EQ(holders.size(), 4u + 25u);
    for (const GameObject* holder : holders) {
        SCOPED_TRACE(holder->path());
        // These lists are kept by hand. When a chain gets a new field for an object that it
        // switches off or destroys, the field has to be added here, or nothing checks it.
        expect_clear_of(*holder, {&o.ThirdLevelFirstCinematic, &o.CinematicCamera, &o.MainCanvas,
                                  &o.PlayerCinematic, &o.EnemyGeneralCinematic, &o.BlackScreen,
                                  &o.BlackScreen4, &o.BlackScreen5, &o.EnemyCinematic, &o.EnemyCinematic1});
        // The rescue switches its own object off as its very last step.
        if (holder != &rescue->game_object())
            expect_clear_of(*holder,
                            {&h.MainPlayer, &h.CinematicCamera, &h.PlayerCinematic, &h.MainCanvasPanel,
                             &h.EnemySoldierCinematic2, &h.ShotLists, &h.BlackScreen, &h.BlackScreen3,
                             &h.BlackScreen4, &h.BloodSprite, &h.SniperScopePostPro1});
        expect_clear_of(*holder, {&l.EnemyGeneral, &l.ControllerCanvas, &l.BlackScreen3, &l.MainPostPro,
                                  &l.SniperScopePostPro1, &l.SniperScopePostPro2, &l.SniperScopePostPro3});
    }
    // The last cinematic starts when the general's health is found at 0, so he has to begin above
    // it, or the ending would play without a fight.
    EXPECT_GT(l.EnemyGeneral->get_component<ThirdLevelEnemy>()->EnemyHealth, 0);
}

TEST_F(ThirdLevelSceneTest, TheSoldiersStandOutOfSightOfTheStart) {
    open_level();
    const Vec3 start = at("PlayerRig/Player")->position();
    int soldiers = 0;
    for (const ThirdLevelEnemy* s : find_objects_of_type<ThirdLevelEnemy>(true)) {
        // The general is passed over for both the distance and the count, so the 25 below are the
        // ordinary soldiers.
        if (s->IsEnemyGeneral) continue;
        ++soldiers;
        // A straight line from the start, with walls left out of account. A soldier with a
        // viewRadius of 20, for example, has to stand more than 40 away, which leaves a full
        // radius to spare.
        EXPECT_GT(glm::distance(s->game_object().position(), start), s->viewRadius * 2)
            << s->game_object().path();
    }
    // Guards the loop above, which would also pass if it found no soldier at all.
    EXPECT_EQ(soldiers, 25);
}

// The level's content checks, run on small copies of its pieces built here.
class ThirdLevelContentTest : public EngineTest {
protected:
    // Runs the checks over one subtree, under a made-up file name that then opens each message.
    // The argument true marks a whole scene; false is for a prefab on its own, where some checks
    // are held back.
    std::vector<std::string> check(GameObject& root) {
        std::vector<std::string> problems;
        run_content_checks(root, "scenes/level.json", true, problems);
        return problems;
    }
    // Looks for a part of a message, so problems that other checks find in these bare pieces do
    // not disturb a test.
    static bool mentions(const std::vector<std::string>& problems, const std::string& text) {
        for (const std::string& p : problems)
            if (p.find(text) != std::string::npos) return true;
        return false;
    }
};

TEST_F(ThirdLevelContentTest, TheKillSettingMustEqualTheSoldiersThatReportToTheDirector) {
    GameObject* root = scene().create_object("Root");
    // The root goes off first, and each object is put under it before it gets a component. So none
    // of these half-linked components starts, while the checks still read their fields.
    root->set_active(false);
    GameObject* d = scene().create_object("Director");
    d->set_parent(root);
    auto* director = d->add_component<ThirdLevelSceneManager>();
    for (int i = 0; i < 3; ++i) {
        GameObject* s = scene().create_object("Soldier");
        s->set_parent(root);
        auto* soldier = s->add_component<ThirdLevelEnemy>();
        // This link is what makes a soldier count for the director. The first two are counted, and
        // the third is linked but is the general, which leaves 2.
        soldier->ThirdLevelSceneManagerObj = d;
        soldier->IsEnemyGeneral = i == 2;  // the general does not count
    }
    // An ordinary soldier without a link. Counting either this one or the general by mistake would
    // give 3, and the setting of 2 below would then be reported.
    GameObject* other = scene().create_object("Unlinked");
    other->set_parent(root);
    other->add_component<ThirdLevelEnemy>();

    director->AllEnemiesCountInScene = 2;
    EXPECT_FALSE(mentions(check(*root), "AllEnemiesCountInScene"));
    director->AllEnemiesCountInScene = 3;
    const auto problems = check(*root);
    // The whole message is matched, so this also fixes its layout: file, object, component and
    // field, then what is wrong.
    EXPECT_TRUE(mentions(problems,
                         "scenes/level.json: Director: ThirdLevelSceneManager.AllEnemiesCountInScene: is 3, "
                         "but 2 soldiers other than the general report to this director"))
        << ::testing::PrintToString(problems);
}

TEST_F(ThirdLevelContentTest, TheGeneralNeedsHealthAndTheCaptorSceneItsTag) {
    GameObject* root = scene().create_object("Root");
    root->set_active(false);
    GameObject* g = scene().create_object("General");
    g->set_parent(root);
    auto* general = g->add_component<ThirdLevelEnemy>();
    // EnemyHealth is not set here, so the first run below relies on the component's default being
    // above 0.
    general->IsEnemyGeneral = true;
    GameObject* p = scene().create_object("GeneralPoint");
    p->set_parent(root);
    p->add_component<ThirdLevelLastCinematicManager>()->EnemyGeneral = g;
    GameObject* c = scene().create_object("Captor");
    c->set_parent(root);
    c->add_component<ThirdLevelCinematicManager>();

    auto problems = check(*root);
    EXPECT_FALSE(mentions(problems, "EnemyGeneral")) << ::testing::PrintToString(problems);
    EXPECT_TRUE(mentions(problems, "ThirdLevelCinematicManagerCube")) << ::testing::PrintToString(problems);
    // Both pieces change sides between the two runs: the general goes from good to broken and the
    // captor from untagged to tagged. Each check is thus seen both silent and speaking.
    general->EnemyHealth = 0;
    c->set_tag("ThirdLevelCinematicManagerCube");
    problems = check(*root);
    EXPECT_TRUE(mentions(problems, "EnemyGeneral: the general's EnemyHealth must be above 0"))
        << ::testing::PrintToString(problems);
    EXPECT_FALSE(mentions(problems, "ThirdLevelCinematicManagerCube")) << ::testing::PrintToString(problems);
}

}  // namespace
}  // namespace fps::test
