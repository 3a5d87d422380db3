// The tutorial's step chain: the close button and its successor steps, the gameplay triggers
// (both guns, the bottle counts, the switch lesson, the car), the pick-up ray, the weapon swap
// and aim, fog vision, and the distance warning. The scene is built in code with every
// reference the director has; the played-through scene is tutorial_scene_test.cpp.

#include "support/engine_fixture.h"

#include "platform/animation/animator.h"
#include "platform/audio/audio.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "platform/render/render_state.h"
#include "platform/ui/input.h"
#include "tutorial/tutorial_manager.h"

#include <string>
#include <utility>
#include <vector>

namespace fps::test {
namespace {

using TM = TutorialManager;

// Builds the whole scene in the constructor, so the director's references are set before the first
// step. Tests then jump to a phase by setting the director's public flags and objects by hand,
// drive it through its button methods or through input, step time, and read which objects are
// active. The pointers kept here refer to objects owned by the scene.
class TutorialChainTest : public EngineTest {
protected:
    TutorialChainTest() {
        GameObject* d = scene().create_object("TutorialManager");
        d->add_component<AudioSource>()->set_play_on_awake(false);
        tm = d->add_component<TutorialManager>();
        // The page has to exist before the panels, which become its children. Hiding the page then
        // hides them in the hierarchy whatever their own flags say.
        page = make(&TM::TextsPage, "TextsPage", true);
        for (auto [f, n] : texts()) {
            GameObject* t = scene().create_object(n, page);
            t->set_active(false);
            tm->*f = t;
        }
        // The opening state: of all the panels, Text1 alone is on, so the first close starts the
        // chain from there.
        tm->Text1->set_active(true);
        const std::vector<std::pair<Ref<GameObject> TM::*, const char*>> hidden{
            {&TM::TutorialArrowImage11, "Arrow11"},
            {&TM::TutorialArrowImage13, "Arrow13"},
            {&TM::TutorialArrowImageMiniMap, "ArrowMap"},
            {&TM::TutorialArrowJoystick, "ArrowJoystick"},
            {&TM::PickButton, "PickButton"},
            {&TM::GunChangeButton, "GunChangeButton"},
            {&TM::AimButton, "AimButton"},
            {&TM::ReloadButton, "ReloadButton"},
            {&TM::CrouchButton, "CrouchButton"},
            {&TM::ShootButton, "ShootButton"},
            {&TM::FogVisionButton, "FogVisionButton"},
            {&TM::HealthBarPage, "HealthBarPage"},
            {&TM::Joystick, "Joystick"},
            {&TM::RiflesPage, "RiflesPage"},
            {&TM::PistolsPage, "PistolsPage"},
            {&TM::GrenadeLauncherCharacter, "Launcher"},
            {&TM::RiflesAndSniperSpritesPage, "RifleSprites"},
            {&TM::PistolsAndSMGSpritesPage, "PistolSprites"},
            {&TM::GrenadeLauncherSprite, "LauncherSprite"},
            {&TM::GunsCrosshair, "GunsCrosshair"},
            {&TM::GrenadeLuncherCrosshair, "LauncherCrosshair"},
            {&TM::BottlesGroup2, "BottlesGroup2"},
            {&TM::GrenadeLuncher, "GrenadeLauncher Edited Optimized"},
            {&TM::DistanceWarningText, "Warning"},
        };
        // This also creates the two gun pages and the launcher, which the lines further down use,
        // so it has to run before them.
        for (auto [f, n] : hidden) make(f, n, false);
        for (auto [f, n] : std::vector<std::pair<Ref<GameObject> TM::*, const char*>>{
                 {&TM::Rifle1Sprite, "Rifle1Sprite"},
                 {&TM::Pistol1Sprite, "Pistol1Sprite"},
                 {&TM::PointCrosshair, "PointCrosshair"},
                 {&TM::BottlesGroup1, "BottlesGroup1"},
                 {&TM::PostProObj, "PostPro"},
                 {&TM::Car, "Car"}})
            make(f, n, true);
        tm->PostProObj->add_component<PostProcessVolume>();
        // Starts disabled so that a test can see fog vision switch it on.
        tm->Car->add_component<Outline>()->set_enabled(false);

        // Pick-ups on the floor ahead of the camera, hands with an animator each.
        tm->Pistol = pick_up("Pistol1 Edited Optimized FBX", {-3, 0, 6});
        // Boxes one unit wide at x = -3, 0 and 3 leave gaps of two units, so a ray aimed at one
        // pick-up does not touch its neighbour.
        tm->Rifle = pick_up("Rifle1 Edited Optimized FBX", {3, 0, 6});
        tm->GrenadeLuncher->set_position({0, 0, 6});
        tm->GrenadeLuncher->add_component<BoxCollider>()->set_size({1, 0.4f, 1});
        GameObject* pick_sound = scene().create_object("PickUpSound");
        auto* sound = pick_sound->add_component<AudioSource>();
        sound->set_play_on_awake(false);
        auto pick = std::make_shared<AudioClip>();
        pick->name = "PickUp";
        // Gives the source something to play; the pick-up test asks is_playing() right after the
        // pick, with no frame in between.
        pick->length = 1;
        sound->set_clip(AssetRef<AudioClip>(pick));
        tm->GunPickUpAudioSource = pick_sound;
        // The hands are children of their gun's page, so they can be seen only while that page is
        // active.
        tm->RifleCharacter = hands("RifleCharacter", tm->RiflesPage.get());
        tm->PistolCharacter = hands("PistolCharacter", tm->PistolsPage.get());

        camera = scene().create_object("Main Camera");
        camera->set_tag("MainCamera");
        camera->add_component<Camera>();
        camera->set_position({0, 1.5f, 0});
        // The camera doubles as the player, so the distance warning is measured from the same spot
        // the view looks out from.
        tm->Player = camera;
        tm->Cylinder = scene().create_object("Cylinder");
        // At the player's own position the distance is 0, which keeps the warning off until a test
        // moves the cylinder.
        tm->Cylinder->set_position({0, 1.5f, 0});
        // The pick-up ray must hit nothing until a test aims the camera.
        look_at_sky();
    }

    // Pairs each panel's member pointer with its object name, for the constructor and for tests
    // that check all panels. The numbering jumps from 6 to 10.
    static std::vector<std::pair<Ref<GameObject> TM::*, std::string>> texts() {
        std::vector<std::pair<Ref<GameObject> TM::*, std::string>> out{
            {&TM::Text1, "Text1"}, {&TM::Text2, "Text2"}, {&TM::Text3, "Text3"},
            {&TM::Text4, "Text4"}, {&TM::Text5, "Text5"}, {&TM::Text6, "Text6"}};
        Ref<GameObject> TM::*later[] = {&TM::Text10, &TM::Text11, &TM::Text12, &TM::Text13, &TM::Text14,
                                        &TM::Text15, &TM::Text16, &TM::Text17, &TM::Text18, &TM::Text19,
                                        &TM::Text20, &TM::Text21, &TM::Text22, &TM::Text23, &TM::Text24};
        // later[i] has to be panel 10 + i, without gaps: i = 0 names Text10 and i = 14 names
        // Text24. An entry added in the middle would shift all the names after it.
        for (int i = 0; i < 15; ++i) out.emplace_back(later[i], "Text" + std::to_string(10 + i));
        return out;
    }
    // Writes through a member pointer, so one loop can fill many fields of the director. It needs
    // tm to be set already.
    GameObject* make(Ref<GameObject> TM::*field, const char* name, bool on) {
        GameObject* o = scene().create_object(name);
        o->set_active(on);
        tm->*field = o;
        return o;
    }
    GameObject* pick_up(const char* name, Vec3 at) {
        GameObject* o = scene().create_object(name);
        o->set_position(at);
        o->add_component<BoxCollider>()->set_size({1, 0.4f, 1});
        return o;
    }
    // Builds the smallest controller the swap needs: a Hide parameter that tests can read back
    // with get_bool, and one state to rest in.
    GameObject* hands(const char* name, GameObject* parent) {
        GameObject* o = scene().create_object(name, parent);
        auto controller = std::make_shared<AnimatorController>();
        controller->name = "Hands";
        AnimatorParameter hide;
        hide.name = "Hide";
        controller->parameters.push_back(hide);
        AnimatorState idle;
        idle.name = "Idle";
        controller->states.push_back(idle);
        o->add_component<Animator>()->set_controller(AssetRef<AnimatorController>(controller));
        return o;
    }
    // The direction is passed without normalising: from (0, 1.5, 0) to the pistol at (-3, 0, 6) it
    // is (-3, -1.5, 6).
    void look_at(Vec3 p) { camera->set_forward(p - camera->position()); }
    // The small z part keeps the view from being parallel to the up axis, where the camera's roll
    // would be undefined.
    void look_at_sky() { camera->set_forward({0, 1, 0.2f}); }
    // True only if the object's parents are active too, so a panel that is on under a hidden page
    // does not count. Tests use active_self() where the panel's own flag matters.
    bool shown(const Ref<GameObject>& r) const { return r && r->active_in_hierarchy(); }
    // The tap is seen by the director only when a frame runs, so each helper steps once.
    void tap_key(const char* key) {
        input.tap_key(key);
        step();
    }
    void click_aim() {
        input.click_mouse_button(1);
        step();
    }

    TutorialManager* tm = nullptr;
    GameObject* page = nullptr;
    GameObject* camera = nullptr;
    InputSource input;
};

TEST_F(TutorialChainTest, EachShownPanelStartsItsSuccessorAfterItsWait) {
    // One link of the chain: the panel that is closed, the seconds until its successors come, and
    // the objects that must then be visible.
    struct Row {
        Ref<GameObject> TM::*panel;
        double wait;
        std::vector<Ref<GameObject> TM::*> on;
    };
    const Row rows[] = {
        {&TM::Text1, 0.5, {&TM::Text2}},
        {&TM::Text2, 0.5, {&TM::Text3}},
        {&TM::Text3, 0.5, {&TM::Text4, &TM::TutorialArrowImageMiniMap}},
        {&TM::Text4, 0.5, {&TM::Text5, &TM::TutorialArrowJoystick, &TM::Joystick}},
        {&TM::Text5, 0.5, {&TM::Text6}},
        {&TM::Text11, 1, {&TM::Text12, &TM::FogVisionButton}},
        {&TM::Text12, 1, {&TM::Text13, &TM::TutorialArrowImage13, &TM::CrouchButton}},
        {&TM::Text13, 1, {&TM::Text14, &TM::ShootButton, &TM::AimButton, &TM::ReloadButton}},
        {&TM::Text19, 0.5, {&TM::Text20}},
        {&TM::Text20, 0.5, {&TM::Text21}},
        {&TM::Text21, 0.5, {&TM::Text22}},
        {&TM::Text22, 0.5, {&TM::Text24}},
    };
    step();
    for (const Row& r : rows) {
        // Closing also starts the steps of whatever the previous row left on. 1.2 s outlasts the
        // longest wait of 1 s, and the second close hides what those steps brought up.
        tm->TextsPageCloseButton();  // a clean page
        advance(1.2);
        tm->TextsPageCloseButton();
        // The panel is switched on directly, so each row tests one link without walking the chain
        // up to it.
        page->set_active(true);
        (tm->*r.panel)->set_active(true);
        tm->TextsPageCloseButton();
        EXPECT_FALSE(page->active_self()) << (tm->*r.panel)->name() << ": a close hides the page";
        EXPECT_FALSE((tm->*r.panel)->active_self());
        // The two checks bracket the wait: for 0.5 s they fall at 0.4 and 0.55 s, for 1 s at 0.9
        // and 1.05 s.
        advance(r.wait - 0.1);
        EXPECT_FALSE(shown(tm->*r.on.front())) << (tm->*r.panel)->name() << ": not before its wait";
        advance(0.15);
        for (auto f : r.on)
            EXPECT_TRUE(shown(tm->*f)) << (tm->*r.panel)->name() << " -> " << (tm->*f)->name();
    }
}

TEST_F(TutorialChainTest, PanelsWithoutSuccessorOnlyHide) {
    step();
    // Text1 is on from the constructor. Left on, the first close would bring up Text2 and break
    // the check that no panel is shown.
    tm->Text1->set_active(false);
    for (auto f :
         {&TM::Text6, &TM::Text10, &TM::Text14, &TM::Text15, &TM::Text16, &TM::Text17, &TM::Text18}) {
        (tm->*f)->set_active(true);
        tm->TextsPageCloseButton();
        // Longer than the 1 s that the slowest step in the chain waits, so a successor started by
        // mistake would be visible by now.
        advance(1.5);
        EXPECT_FALSE(page->active_self()) << (tm->*f)->name();
        for (auto [t, n] : texts())
            EXPECT_FALSE((tm->*t)->active_self()) << "after " << (tm->*f)->name() << ": " << n;
    }
}

TEST_F(TutorialChainTest, TwoShownPanelsStartTwoStepsAndOneCloseHidesBoth) {
    step();
    // Text1 leads to Text2 and Text2 to Text3. The close hides Text2, and then Text1's step shows
    // it again, so seeing both at 0.6 s proves that two steps ran.
    tm->Text2->set_active(true);  // Text1 and Text2 together
    tm->TextsPageCloseButton();
    advance(0.6);
    EXPECT_TRUE(shown(tm->Text2));
    EXPECT_TRUE(shown(tm->Text3));
    tm->TextsPageCloseButton();
    EXPECT_FALSE(tm->Text2->active_self());
    EXPECT_FALSE(tm->Text3->active_self());
}

TEST_F(TutorialChainTest, OneGunPickedAdvancesNothingAndBothStartTheShootingLesson) {
    // Turns the pick-up ray on directly, without going through the panels that lead to this phase.
    tm->CanSendRay = true;
    step();
    look_at(tm->Pistol->position());
    step();
    EXPECT_TRUE(tm->RayOnPistol);
    EXPECT_TRUE(tm->PickButton->active_self());
    tm->PickGuns();
    EXPECT_FALSE(tm->Pistol->active_self());
    EXPECT_TRUE(tm->GunPickUpAudioSource->get_component<AudioSource>()->is_playing());
    // The wait is longer than the 1.1 s allowed after the second gun below, so a lesson started by
    // one gun alone would show here. DoForOnce still being true means that step is unused.
    advance(1.5);
    EXPECT_TRUE(tm->DoForOnce) << "one gun advances nothing";
    EXPECT_FALSE(shown(tm->Text11));

    look_at(tm->Rifle->position());
    step();
    EXPECT_TRUE(tm->RayOnRifle);
    EXPECT_FALSE(tm->RayOnPistol);
    EXPECT_TRUE(tm->PickButton->active_self()) << "the button keeps working for the other gun";
    tm->PickGuns();
    step();
    EXPECT_FALSE(tm->CanSendRay);
    EXPECT_FALSE(tm->PointCrosshair->active_self());
    EXPECT_TRUE(tm->GunsCrosshair->active_self());
    EXPECT_TRUE(tm->PistolsPage->active_self());
    // The crosshair and pistol page have changed within one frame of the pick; the lesson's panel
    // and health bar are checked only after this delay.
    advance(1.1);
    EXPECT_TRUE(shown(tm->Text11));
    EXPECT_TRUE(shown(tm->TutorialArrowImage11));
    EXPECT_TRUE(tm->HealthBarPage->active_self());
}

TEST_F(TutorialChainTest, ThePickUpRayKeepsItsStateOnOpenSkyAndDropsItOnOtherThings) {
    tm->CanSendRay = true;
    step();
    look_at(tm->Pistol->position());
    step();
    look_at_sky();
    step();
    EXPECT_TRUE(tm->RayOnPistol) << "nothing hit: nothing changes";
    EXPECT_TRUE(tm->PickButton->active_self());
    GameObject* wall = scene().create_object("Wall");
    // The ray to the wall runs level at height 1.5, well above the low pick-up boxes near the
    // floor, so the wall is what it hits.
    wall->set_position({0, 1.5f, 8});
    wall->add_component<BoxCollider>()->set_size({10, 3, 0.5f});
    look_at(wall->position());
    step();
    EXPECT_FALSE(tm->RayOnPistol);
    EXPECT_FALSE(tm->PickButton->active_self());
    EXPECT_FALSE(tm->RayOnGrenadeLauncher);

    // In the launcher phase a miss clears the launcher flag only while its ray check is on.
    tm->RayOnGrenadeLauncher = true;
    step();
    EXPECT_TRUE(tm->RayOnGrenadeLauncher);
    tm->GrenadeLauncherRayCheck = true;
    step();
    EXPECT_FALSE(tm->RayOnGrenadeLauncher);
}

TEST_F(TutorialChainTest, TheBottleLessonsFireOnlyAtExactlyFourAndEightBrokenBottles) {
    struct Case {
        // Each entry is the count one frame sees. The lessons ask for equality, so a count that
        // goes from 3 to 5 starts nothing, and one that goes from 3 to 8 starts the second lesson
        // alone.
        std::vector<int> counts;  // BrokeBottlesNumber per frame
        bool switch_lesson, launcher_lesson;
    };
    const Case cases[] = {
        {{1, 2, 3, 4}, true, false},
        {{3, 5}, false, false},  // two bottles broke in one frame: the count passes 4 unseen
        {{3, 8}, false, true},   // a blast over both groups: only the eight-bottle step
        {{4, 5, 6, 7, 8}, true, true},
        {{3}, false, false},
    };
    for (const Case& c : cases) {
        // All cases share one scene, so what a lesson uses up is put back first; true in a
        // DoForOnce flag means its step is still open. GunChangeButton needs no reset of its own,
        // because the director turns it off again once CanActiveGunChangeButton is false.
        tm->BrokeBottlesNumber = 0;
        tm->DoForOnce2 = tm->DoForOnce4 = true;
        tm->CanActiveGunChangeButton = false;
        tm->Text15->set_active(false);
        tm->Text17->set_active(false);
        tm->GrenadeLuncher->set_active(false);
        for (int n : c.counts) {
            tm->BrokeBottlesNumber = n;
            step();
        }
        advance(1.1);
        EXPECT_EQ(!tm->DoForOnce2, c.switch_lesson) << ::testing::PrintToString(c.counts);
        EXPECT_EQ(shown(tm->Text15), c.switch_lesson) << ::testing::PrintToString(c.counts);
        EXPECT_EQ(tm->GunChangeButton->active_self(), c.switch_lesson) << ::testing::PrintToString(c.counts);
        EXPECT_EQ(tm->GrenadeLuncher->active_self(), c.launcher_lesson) << ::testing::PrintToString(c.counts);
        EXPECT_EQ(tm->CanSendRay, c.launcher_lesson);
        // The launcher lesson turns the ray on. Left on, it would fail the CanSendRay check of a
        // following case that expects no launcher.
        tm->CanSendRay = false;
    }
}

TEST_F(TutorialChainTest, ASwapBeforeTheSwitchLessonIsAPlainSwapAndTheLessonCanStillBeTaken) {
    step();
    tap_key("U");  // to the rifle, before the four-bottle step asks for it
    // GunChange is true while the rifle is the chosen gun, so a second press of the same key goes
    // back to the pistol.
    EXPECT_TRUE(tm->GunChange);
    EXPECT_TRUE(tm->DoForOnce3) << "an early swap does not use up the lesson";
    advance(1.2);
    // The lesson's swap is what exchanges the bottle groups, so after a plain swap the first group
    // has to remain.
    EXPECT_TRUE(tm->BottlesGroup1->active_self());
    EXPECT_FALSE(tm->BottlesGroup2->active_self());

    tm->BrokeBottlesNumber = 4;
    advance(1.1);
    ASSERT_TRUE(shown(tm->Text15));
    // The early swap left the rifle chosen, so it takes two presses to make the change to the
    // rifle that the lesson waits for.
    tap_key("U");  // back to the pistol: not the lesson
    EXPECT_TRUE(tm->DoForOnce3);
    tap_key("U");  // to the rifle: the lesson
    EXPECT_FALSE(tm->DoForOnce3);
    EXPECT_FALSE(shown(tm->Text15)) << "the swap closes the page";
    advance(1.1);
    EXPECT_TRUE(shown(tm->Text16));
    EXPECT_FALSE(tm->BottlesGroup1->active_self());
    EXPECT_TRUE(tm->BottlesGroup2->active_self());
}

TEST_F(TutorialChainTest, TwoQuickSwapsEndInTheStateOfTheLastAndUnaimed) {
    // Aiming moves the hands only when a gun page is on, so the pistol's page is shown first.
    tm->PistolsPage->set_active(true);
    step();
    click_aim();
    EXPECT_TRUE(tm->Aim);
    // The aimed pose is 0.018 higher than the resting height of -1.695 expected at the end of the
    // test.
    EXPECT_EQ(tm->PistolCharacter->local_position(), Vec3(0, -1.677f, 0));
    EXPECT_FALSE(tm->GunsCrosshair->active_self());
    EXPECT_TRUE(tm->PistolCharacter->get_component<Animator>()->get_bool("Hide") == false);

    tap_key("U");  // to the rifle
    // Hide is set in the frame of the key press, while the pages change only when the swap ends.
    EXPECT_TRUE(tm->PistolCharacter->get_component<Animator>()->get_bool("Hide"));
    advance(0.3);
    tap_key("U");  // and back to the pistol before the first swap ends
    EXPECT_FALSE(tm->CanAim);
    // The swaps start at about 0 and 0.3 s. This check falls at about 1.1 s, between their two
    // ends, and the next at about 1.5 s, after both. A swap time of 0.8 s or less would let the
    // second one finish too early for the first check.
    advance(0.8);  // the rifle swap ends: rifle pages on
    EXPECT_TRUE(tm->RiflesPage->active_self());
    advance(0.4);  // the pistol swap ends last
    EXPECT_FALSE(tm->RiflesPage->active_self());
    EXPECT_TRUE(tm->PistolsPage->active_self());
    EXPECT_TRUE(tm->PistolsAndSMGSpritesPage->active_self());
    EXPECT_FALSE(tm->RiflesAndSniperSpritesPage->active_self());
    EXPECT_FALSE(tm->Aim);
    // Both pairs of hands have to be back in their resting poses, although aim was on when the
    // first swap began.
    EXPECT_EQ(tm->RifleCharacter->local_position(), Vec3(0, -1.6466f, -0.06f));
    EXPECT_EQ(tm->PistolCharacter->local_position(), Vec3(0, -1.695f, 0));
    EXPECT_TRUE(tm->GunsCrosshair->active_self());
}

TEST_F(TutorialChainTest, TheAimControlWithNoGunPageOnlyTogglesAim) {
    step();
    // Both gun pages start hidden, so the aim control finds no gun: the hands must stay exactly
    // here, and the crosshair stays off in both aim states.
    const Vec3 rifle = tm->RifleCharacter->local_position();
    click_aim();
    EXPECT_TRUE(tm->Aim);
    EXPECT_EQ(tm->RifleCharacter->local_position(), rifle);
    EXPECT_FALSE(tm->GunsCrosshair->active_self());
    click_aim();
    EXPECT_FALSE(tm->Aim);
    EXPECT_FALSE(tm->GunsCrosshair->active_self());
}

TEST_F(TutorialChainTest, PickingTheLauncherHandsOverToTheLauncherAndTheCarLessonFollows) {
    // Sets up the launcher phase by hand with the pistol out: launcher and second bottle group
    // visible, its ray check on, and the swap button available.
    tm->PistolsPage->set_active(true);
    tm->GrenadeLuncher->set_active(true);
    tm->BottlesGroup2->set_active(true);
    tm->GrenadeLauncherRayCheck = true;
    tm->CanSendRay = true;
    tm->CanActiveGunChangeButton = true;
    tm->GunChangeButton->set_active(true);
    step();
    look_at(tm->GrenadeLuncher->position());
    step();
    ASSERT_TRUE(tm->RayOnGrenadeLauncher);
    tm->PickGuns();
    EXPECT_FALSE(tm->GrenadeLuncher->active_self());
    EXPECT_FALSE(tm->BottlesGroup2->active_self());
    // The hand-over has two stages. The panel and the Hide flag are in place within 0.15 s; the
    // launcher, its sprite and its crosshair are checked after another second.
    advance(0.15);
    EXPECT_TRUE(shown(tm->Text18));
    EXPECT_FALSE(tm->GunChangeButton->active_self());
    EXPECT_TRUE(tm->PistolCharacter->get_component<Animator>()->get_bool("Hide"));
    advance(1.0);
    EXPECT_TRUE(tm->GrenadeLauncherCharacter->active_self());
    EXPECT_TRUE(tm->GrenadeLauncherSprite->active_self());
    EXPECT_FALSE(tm->Rifle1Sprite->active_self());
    EXPECT_FALSE(tm->Pistol1Sprite->active_self());
    EXPECT_FALSE(tm->CanSendRay);
    EXPECT_FALSE(tm->GrenadeLauncherRayCheck);
    EXPECT_TRUE(tm->GrenadeLuncherCrosshair->active_self());
    EXPECT_FALSE(tm->GunsCrosshair->active_self());
    EXPECT_FALSE(tm->PistolsPage->active_self());
    EXPECT_FALSE(tm->PistolCharacter->active_self());

    // In the launcher phase the car's outline follows fog vision.
    tm->FogVisionTutorial();
    // The car's outline is read after a frame has run, while the bottle outlines in the fog vision
    // test below are read straight after the call.
    step();
    EXPECT_TRUE(tm->Car->get_component<Outline>()->enabled());
    tm->FogVisionTutorial();
    step();
    EXPECT_FALSE(tm->Car->get_component<Outline>()->enabled());

    // Takes the place of an actual explosion; the director reacts to this flag on the next frame.
    tm->CarExplodeTrue = true;
    step();
    EXPECT_FALSE(shown(tm->Text18)) << "the car closes the page";
    advance(1.1);
    EXPECT_TRUE(shown(tm->Text19));
    EXPECT_FALSE(tm->DoForOnce5);
}

TEST_F(TutorialChainTest, FogVisionSwapsTheProfileAndOutlinesTheBottles) {
    // The profiles can be empty, because the test compares pointers to see which one the volume
    // holds.
    auto fog = std::make_shared<PostProcessProfile>();
    auto main = std::make_shared<PostProcessProfile>();
    tm->FogPostPro = AssetRef<PostProcessProfile>(fog);
    tm->MainPostPro = AssetRef<PostProcessProfile>(main);
    // Placed under the first bottle group, which is active from the start.
    GameObject* bottle = scene().create_object("Bottle", tm->BottlesGroup1.get());
    bottle->set_tag("Bottle");
    bottle->add_component<Outline>()->set_enabled(false);
    GameObject* plain = scene().create_object("Bottle", tm->BottlesGroup1.get());
    // Same name and tag as the other bottle, so a search finds both; the toggle has to cope with
    // the missing component.
    plain->set_tag("Bottle");  // no outline: skipped
    step();
    tm->FogVisionTutorial();
    EXPECT_TRUE(tm->FogVision);
    EXPECT_EQ(tm->PostProObj->get_component<PostProcessVolume>()->profile.get(), fog.get());
    EXPECT_TRUE(bottle->get_component<Outline>()->enabled());
    tm->FogVisionTutorial();
    EXPECT_EQ(tm->PostProObj->get_component<PostProcessVolume>()->profile.get(), main.get());
    EXPECT_FALSE(bottle->get_component<Outline>()->enabled());
}

TEST_F(TutorialChainTest, TheDistanceWarningShowsFrom85AndIsMeasuredEveryTwoSeconds) {
    struct Case {
        float distance;
        bool warning;
    };
    step();
    // 84.9 and 85 bracket the limit and show that 85 itself counts. The 50 between two far cases
    // shows that the warning also goes away again.
    for (const Case c : {Case{84.9f, false}, Case{85.0f, true}, Case{50, false}, Case{99.9f, true}}) {
        // The offset lies along z alone and the player stands at z = 0, so 85 is measured exactly
        // and rounding cannot push it below the limit.
        tm->Cylinder->set_position(tm->Player->position() + Vec3(0, 0, c.distance));
        // 123 frames, slightly more than one measuring interval, so a measurement falls inside it
        // wherever in the interval the cylinder was moved.
        advance(2.05);
        EXPECT_NEAR(tm->DisP, c.distance, 1e-3f);
        EXPECT_EQ(tm->DistanceWarningText->active_self(), c.warning) << c.distance;
    }
}

TEST_F(TutorialChainTest, ATutorialEnteredAtTimeScaleZeroStillRuns) {
    // At scale 0 a wait on game time would never end and Text2 would not come. The director
    // therefore has to set the scale back to 1 by the end of the first frame.
    Time::set_time_scale(0);
    step();
    EXPECT_EQ(Time::time_scale(), 1);
    tm->TextsPageCloseButton();
    advance(0.6);
    EXPECT_TRUE(shown(tm->Text2));
}

}  // namespace
}  // namespace fps::test
