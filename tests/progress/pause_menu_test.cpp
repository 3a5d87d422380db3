// The level pause menu: settings applied at start to whichever look controllers the level has,
// pause and resume, its options page, and leaving the level through the scene loader.

#include "progress/settings_fixture.h"

#include "combat/mouse_rotator.h"
#include "platform/data/scene_file.h"
#include "platform/data/scene_loader.h"
#include "platform/packages/first_person_controller.h"
#include "platform/packages/tank_package.h"
#include "platform/physics/character_controller.h"
#include "platform/render/camera.h"
#include "platform/render/render_state.h"
#include "progress/pause_menu_firstlevel_new.h"
#include "progress/saved_keys.h"

namespace fps::test {
namespace {

// Checks that a level's pause menu carries stored preferences into the mixer, quality settings and
// look controllers, and that its pages change them, freeze time and leave the level. Most tests
// first fill the preference store, then build an inactive level in code, adjust its fields and
// switch it on, which is when the menu reads the store. From there they drive the buttons and
// sliders and compare engine state with the store. The fixture keeps raw pointers into the level
// built last, so they hold only while that level exists. The last test takes the same path through
// a prefab.
struct Controllers {
    bool fps = true;
    bool helicopter = true;
    bool drone = true;
    bool tank = true;
};

// Holds one level at a time. The level built here has no camera of its own, so the constructor
// makes the main camera that the pause blur is checked on.
class PauseMenuTest : public SettingsTest {
protected:
    PauseMenuTest() {
        engine().service<SceneLoader>().set_content_root(std::string(FPS_TEST_FIXTURES) +
                                                         "/settings/content");
        make_main_camera();
        // Two separate profile objects, because the tests tell them apart by address. They belong
        // to the fixture, so they outlive each level that refers to them.
        bloom = std::make_shared<PostProcessProfile>();
        bloom_less = std::make_shared<PostProcessProfile>();
    }

    // What the menu stored: sensitivity slider 1.5, medium preset, quiet music, a 2100-pixel
    // reference width with the resolution slider at 1.2.
    void store_menu_settings() {
        // Each decibel value is 20 * log10 of its slider: 0.5 gives -6.0206 and 0.1 gives -20. The
        // SFX slider is stored without a decibel value, and the mixer is still expected to sit at
        // 0 dB, which is what a slider at 1 means.
        Prefs::set_float("MasterVolumeValue", -6.0206f);
        Prefs::set_float("MasterVolumeSliderValue", 0.5f);
        Prefs::set_float("MusicVolumeValue", -20);
        Prefs::set_float("MusicVolumeSliderValue", 0.1f);
        Prefs::set_float("SFXVolumeSliderValue", 1);
        Prefs::set_string("MediumGraphic", "On");
        // The controllers scale the one slider differently: at 1.5 the first-person speed is 1.5 *
        // 2 = 3, the helicopter 1.5 * 2.5 = 3.75, the tank 1.5 * 1 and the drone 1.5 * 0.6 = 0.9.
        // Keep the four in step with the slider value stored below them, or the checks on slider
        // and controllers no longer describe one setting.
        Prefs::set_float("FPSSensitivityValue", 3);
        Prefs::set_float("HelicopterSensitivityValue", 3.75f);
        Prefs::set_float("TankSensitivityValue", 1.5f);
        Prefs::set_float("DroneSensitivityValue", 0.9f);
        Prefs::set_float("MainSensitivitySliderValue", 1.5f);
        // A width of 2100 gives a base scale of 0.5, and the slider multiplies it: 0.5 * 1.2 =
        // 0.6.
        Prefs::set_float("DefaultScreenWidth", 2100);
        Prefs::set_float("ResolutionSliderValue", 1.2f);
    }

    // A level with its pause menu; awake runs when `level_root` is switched on by start_level().
    PauseMenuFirstlevelNew* build_level(const Controllers& with = {}, bool zombie = false) {
        // The root is created inactive so that the menu can be wired completely before its awake
        // runs. Tests rely on the same gap to null out or change fields between build_level() and
        // start_level().
        level_root = make("Level", nullptr, false);
        GameObject* canvas = make("PauseCanvas", level_root);
        pause = canvas->add_component<PauseMenuFirstlevelNew>();
        pause->ZombieLevel = zombie;
        pause->Mixer = mixer();
        // The pause page and the options page start switched off, while the play controls and the
        // weapon-change page start on. Pausing has to flip these states, so other starting values
        // would let the pause checks pass without the menu doing anything.
        pause->Pausemenu = make("Pausemenu", canvas, false);
        pause->MainButtonsPage = make("MainButtonsPage", pause->Pausemenu.get());
        pause->OptionsPage = make("OptionsPage", pause->Pausemenu.get(), false);
        pause->LoadingScreen = make("LoadingScreen", canvas, false);
        pause->MainMenu = make("Controls", canvas);
        pause->GunChangePage = make("GunChangePage", canvas);
        GameObject* options = pause->OptionsPage.get();
        // The slider calls its handler on the canvas by method name, so a renamed menu method
        // breaks the binding without a compile error. The lowest value is 0.0001 and not 0 because
        // the logarithm of 0 has no finite value; 0.0001 maps to -80 dB.
        pause->MasterVolumeSlider =
            make_slider("Master", 0.0001f, 1, 1, canvas, "SetMasterVolumeLevel", options);
        pause->MusicVolumeSlider =
            make_slider("Music", 0.0001f, 1, 1, canvas, "SetMusicVolumeLevel", options);
        pause->SFXVolumeSlider = make_slider("SFX", 0.0001f, 1, 1, canvas, "SetSFXVolumeLevel", options);
        pause->TouchSensitivitySlider =
            make_slider("Sensitivity", 0.1f, 3, 1, canvas, "SetTouchSensitivity", options);
        pause->TouchSensitivityText = make_with<Text>("SensitivityText", options);
        pause->ResolutionSlider = make_slider("Resolution", 0.5f, 1.5f, 1, canvas, "SetResolution", options);
        pause->HighGraphicButton = make_button("High", canvas, "HighQualityGraphic", options);
        pause->MediumGraphicButton = make_button("Medium", canvas, "MediumQualityGraphic", options);
        pause->LowGraphicButton = make_button("Low", canvas, "LowQualityGraphic", options);
        pause->PostProObj = make("PostPro", level_root);
        volume = pause->PostProObj->add_component<PostProcessVolume>();
        // The volume starts with a third profile, neither of the two bloom ones, so that an
        // untouched volume can be told from one the menu has set.
        volume->profile = AssetRef<PostProcessProfile>(std::make_shared<PostProcessProfile>());
        original_profile = volume->profile.get();
        pause->MainBloomPostPro = AssetRef<PostProcessProfile>(bloom);
        pause->BloomLessPostPro = AssetRef<PostProcessProfile>(bloom_less);

        // A controller that is left out stays null in the menu. The fixture's own pointer is not
        // cleared, so building a second level with fewer controllers in one test would leave it
        // pointing into the earlier level.
        if (with.fps) {
            GameObject* player = make("Player", level_root);
            player->add_component<CharacterController>();
            fpc = player->add_component<FirstPersonController>();
            pause->MainFPSCharacter = player;
        }
        if (with.helicopter) {
            helicopter = make_with<MouseRotator>("HelicopterGunner", level_root);
            pause->HelicopterCharacter = &helicopter->game_object();
        }
        if (with.drone) {
            drone = make_with<MouseRotator>("DroneCamera", level_root);
            pause->DroneCharacter = &drone->game_object();
        }
        if (with.tank) {
            tank = make_with<TankOrbitCamera>("TankCamera", level_root);
            pause->TankCharacter = &tank->game_object();
        }
        return pause;
    }
    // Preferences have to be stored before this call, since the menu applies them as it wakes.
    // Tests read the results straight after it, without stepping a frame.
    void start_level() { level_root->set_active(true); }
    // Where a player moves the options page's controls.
    void open_options() {
        pause->PauseButton();
        pause->OptionsButton();
    }
    // Read from the global quality settings, so it shows what is in effect and not what the slider
    // or the store says.
    float dpi_factor() const { return QualitySettings::current().resolution_scaling_fixed_dpi_factor(); }

    std::shared_ptr<PostProcessProfile> bloom, bloom_less;
    GameObject* level_root = nullptr;
    PauseMenuFirstlevelNew* pause = nullptr;
    PostProcessVolume* volume = nullptr;
    // Kept only to compare addresses and never dereferenced, so it does not keep the profile
    // alive.
    const PostProcessProfile* original_profile = nullptr;
    FirstPersonController* fpc = nullptr;
    MouseRotator* helicopter = nullptr;
    MouseRotator* drone = nullptr;
    TankOrbitCamera* tank = nullptr;
};

// The medium preset is recognised by its level-of-detail bias of 2.6. The scale check has two
// parts: the base factor 0.5 from the stored width, then 0.6 once the slider's 1.2 is applied.
TEST_F(PauseMenuTest, StartAppliesTheStoredSettingsToTheLevel) {
    store_menu_settings();
    build_level();
    start_level();

    EXPECT_NEAR(level("MasterAudioVol"), -6.0206f, 1e-4);
    EXPECT_NEAR(level("MusicAudioVol"), -20.0f, 1e-4);
    EXPECT_EQ(level("SFXAudioVol"), 0.0f);
    EXPECT_FLOAT_EQ(pause->MusicVolumeSlider->value(), 0.1f);
    EXPECT_FLOAT_EQ(QualitySettings::current().lod_bias(), 2.6f);
    EXPECT_FLOAT_EQ(pause->TouchSensitivitySlider->value(), 1.5f);
    EXPECT_EQ(pause->TouchSensitivityText->text, "1.5X");
    EXPECT_FLOAT_EQ(fpc->x_sensitivity, 3);
    EXPECT_FLOAT_EQ(fpc->y_sensitivity, 3);
    EXPECT_FLOAT_EQ(helicopter->rotationSpeed, 3.75f);
    EXPECT_FLOAT_EQ(drone->rotationSpeed, 0.9f);
    EXPECT_FLOAT_EQ(tank->horizontal_orbit_speed, 1.5f);
    EXPECT_FLOAT_EQ(tank->vertical_orbit_speed, 1.5f);
    EXPECT_FLOAT_EQ(pause->Screen_dpiScaleFactor, 0.5f);
    EXPECT_FLOAT_EQ(dpi_factor(), 0.6f);
    EXPECT_EQ(volume->profile.get(), original_profile) << "only the zombie scene swaps the profile";
    EXPECT_FALSE(Prefs::has_key(saved_key::FirstTimeGraphicSet))
        << "the pause menu writes no first-run defaults";
}

TEST_F(PauseMenuTest, OnlyTheControllersALevelHasAreSetAndTheSensitivityChangeIsFeltAtOnce) {
    store_menu_settings();
    Controllers only_fps;
    only_fps.helicopter = only_fps.drone = only_fps.tank = false;
    build_level(only_fps);
    start_level();
    // Fixes the starting speed, so that the 4 expected after the drag can only come from the drag.
    ASSERT_FLOAT_EQ(fpc->x_sensitivity, 3);

    open_options();
    ASSERT_TRUE(pause->TouchSensitivitySlider->drag(2));
    EXPECT_FLOAT_EQ(fpc->x_sensitivity, 4);
    EXPECT_FLOAT_EQ(fpc->y_sensitivity, 4);
    EXPECT_EQ(pause->TouchSensitivityText->text, "2.0X");
    // The speeds of absent vehicles are stored as well, 2 * 2.5 = 5 for the helicopter and 2 * 0.6
    // = 1.2 for the drone, so a later level that has them starts with the player's choice.
    EXPECT_FLOAT_EQ(Prefs::get_float(saved_key::HelicopterSensitivityValue), 5);
    EXPECT_FLOAT_EQ(Prefs::get_float(saved_key::TankSensitivityValue), 2);
    EXPECT_FLOAT_EQ(Prefs::get_float(saved_key::DroneSensitivityValue), 1.2f);
    EXPECT_FLOAT_EQ(Prefs::get_float(saved_key::MainSensitivitySliderValue), 2);
}

TEST_F(PauseMenuTest, VehicleControllersFollowTheSensitivitySlider) {
    store_menu_settings();
    Controllers vehicles;
    vehicles.fps = false;
    build_level(vehicles);
    start_level();
    open_options();
    // A value below 1 checks the factors in the other direction: 0.4 * 2.5 = 1.0 for the
    // helicopter and 0.4 * 0.6 = 0.24 for the drone. The menu has no first-person character here
    // and must still reach the other three.
    ASSERT_TRUE(pause->TouchSensitivitySlider->drag(0.4f));
    EXPECT_FLOAT_EQ(helicopter->rotationSpeed, 1.0f);
    EXPECT_FLOAT_EQ(drone->rotationSpeed, 0.24f);
    EXPECT_FLOAT_EQ(tank->horizontal_orbit_speed, 0.4f);
    EXPECT_FLOAT_EQ(tank->vertical_orbit_speed, 0.4f);
}

TEST_F(PauseMenuTest, PauseAndResumeSwitchTimePagesAndBlur) {
    build_level();
    start_level();
    step();

    pause->PauseButton();
    EXPECT_EQ(Time::time_scale(), 0.0f);
    EXPECT_TRUE(pause->Pausemenu->active_self());
    EXPECT_FALSE(pause->MainMenu->active_self());
    EXPECT_FALSE(pause->GunChangePage->active_self());
    EXPECT_TRUE(main_camera_blurred());

    pause->ResumeButton();
    EXPECT_EQ(Time::time_scale(), 1.0f);
    EXPECT_FALSE(pause->Pausemenu->active_self());
    EXPECT_TRUE(pause->MainMenu->active_self());
    EXPECT_FALSE(main_camera_blurred());
    EXPECT_FALSE(pause->GunChangePage->active_self()) << "resuming never reopens the weapon-change page";
}

TEST_F(PauseMenuTest, ALevelWithoutOverlayOrWeaponPageStillPauses) {
    build_level();
    // Cleared before the level starts, so that waking, pausing and resuming all meet the null
    // fields.
    pause->MainMenu = nullptr;
    pause->GunChangePage = nullptr;
    start_level();
    pause->PauseButton();
    EXPECT_EQ(Time::time_scale(), 0.0f);
    EXPECT_TRUE(pause->Pausemenu->active_self());
    pause->ResumeButton();
    EXPECT_EQ(Time::time_scale(), 1.0f);
}

TEST_F(PauseMenuTest, AMovedResolutionSliderTakesEffectWhenTheOptionsPageCloses) {
    store_menu_settings();
    build_level();
    start_level();
    pause->PauseButton();
    pause->OptionsButton();
    EXPECT_FALSE(pause->MainButtonsPage->active_self());
    EXPECT_TRUE(pause->OptionsPage->active_self());

    // Dragging stores 1.4 at once, but the rendering scale stays at 0.6 until the back button
    // applies 0.5 * 1.4 = 0.7.
    ASSERT_TRUE(pause->ResolutionSlider->drag(1.4f));
    EXPECT_FLOAT_EQ(Prefs::get_float(saved_key::ResolutionSliderValue), 1.4f);
    EXPECT_FLOAT_EQ(dpi_factor(), 0.6f);

    pause->OptionsPageBackButton();
    EXPECT_TRUE(pause->MainButtonsPage->active_self());
    EXPECT_FALSE(pause->OptionsPage->active_self());
    EXPECT_FLOAT_EQ(dpi_factor(), 0.7f);
}

TEST_F(PauseMenuTest, VolumeAndPresetHandlersMatchTheSettingsPage) {
    build_level();
    start_level();
    open_options();
    ASSERT_TRUE(pause->SFXVolumeSlider->drag(0.5f));
    EXPECT_NEAR(level("SFXAudioVol"), -6.0206f, 1e-3);
    EXPECT_NEAR(Prefs::get_float(saved_key::SFXVolumeValue), -6.0206f, 1e-3);
    EXPECT_FLOAT_EQ(Prefs::get_float(saved_key::SFXVolumeSliderValue), 0.5f);

    // Choosing a preset has to switch the other two keys to "Off", because each preset has its own
    // key and two left "On" would make the stored choice ambiguous.
    pause->LowQualityGraphic();
    EXPECT_EQ(Prefs::get_string(saved_key::LowGraphic), "On");
    EXPECT_EQ(Prefs::get_string(saved_key::MediumGraphic), "Off");
    EXPECT_EQ(Prefs::get_string(saved_key::HighGraphic), "Off");
    EXPECT_EQ(QualitySettings::current().master_texture_limit(), 1);
    EXPECT_FLOAT_EQ(QualitySettings::current().lod_bias(), 2.5f);
}

TEST_F(PauseMenuTest, ZombieScenePicksTheBloomProfileByPreset) {
    struct Case {
        const char* stored;
        const char* handler;
        bool bloom_less_expected;
    };
    // Each row stores one preset and then picks another. High to low swaps bloom for bloom-less,
    // low to medium swaps it back, and medium to high must keep bloom, so only the low preset goes
    // without it.
    const Case cases[] = {
        {"HighGraphic", "LowQualityGraphic", true},
        {"MediumGraphic", "HighQualityGraphic", false},
        {"LowGraphic", "MediumQualityGraphic", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        // The cases share one test body, so the store is emptied by hand; otherwise the preset
        // chosen in the previous case would still be "On".
        Prefs::delete_all();
        Prefs::set_string(c.stored, "On");
        build_level({}, true);
        start_level();
        const bool stored_low = std::string(c.stored) == "LowGraphic";
        EXPECT_EQ(volume->profile.get(), stored_low ? bloom_less.get() : bloom.get()) << "at start";
        ASSERT_TRUE(call_method(pause, c.handler));
        EXPECT_EQ(volume->profile.get(), c.bloom_less_expected ? bloom_less.get() : bloom.get())
            << "on change";
        // The old level goes before the next one is built, so that each case has a single menu and
        // volume.
        destroy(level_root);
        step();
    }
}

TEST_F(PauseMenuTest, OtherScenesNeverTouchThePostProcessingProfile) {
    build_level({}, false);
    start_level();
    // Low and then high covers both profiles a zombie level would choose between, so a swap in
    // either direction would show in the final comparison.
    pause->LowQualityGraphic();
    pause->HighQualityGraphic();
    EXPECT_EQ(volume->profile.get(), original_profile);
}

TEST_F(PauseMenuTest, LeavingFromThePausePageLoadsTheSceneWhichStartsAtTimeScaleOne) {
    struct Case {
        const char* handler;
        MethodArg argument;
        int index;
    };
    const Case cases[] = {{"BackToMainMenuButton", {}, 0}, {"LoadLevel", 5, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.handler);
        build_level();
        start_level();
        step();
        // Pausing first sets the time scale to 0, which is what makes the later check for 1
        // meaningful.
        pause->PauseButton();
        ASSERT_TRUE(call_method(pause, c.handler, c.argument));
        // Checked before waiting for the load, because the level and the menu pointer may be gone
        // once the new scene is active.
        EXPECT_TRUE(pause->LoadingScreen->active_self());
        auto& loader = engine().service<SceneLoader>();
        ASSERT_TRUE(run_until([&] { return loader.active_scene_index() == c.index; }, 1.0));
        EXPECT_EQ(Time::time_scale(), 1.0f) << "a loaded scene starts from the default time scale";
        // The next case builds its level in the scene just loaded and needs a main camera there to
        // pause with.
        make_main_camera();
    }
}

TEST_F(PauseMenuTest, ALevelStartedBeforeTheMenuEverRanMeasuresAgainstTheScreen) {
    Screen::current().set_size(1050, 600);
    build_level();
    // Without a slider object the stored 1.05 has to be used directly. With no stored width the
    // 1050-pixel screen is the reference, which makes the base factor 1 and the result 1 * 1.05.
    pause->ResolutionSlider = nullptr;
    Prefs::set_float("ResolutionSliderValue", 1.05f);
    start_level();
    EXPECT_TRUE(log().contains(LogLevel::Warning, "no \"DefaultScreenWidth\" stored"));
    EXPECT_FLOAT_EQ(dpi_factor(), 1.05f);
}

// A level started before the menu ever ran (the shipped zombie run starts so) plays with the
// menu's first-run values where nothing is stored, keeps what is stored, and writes back only what
// the player changes on its page. Its sliders start at their highest: a page that set them from
// an empty store (reading 0) and stored what they then showed saved a muted game and the slowest
// look over what the player had.
TEST_F(PauseMenuTest, ALevelUsesTheFirstRunValuesForWhatIsNotStoredAndWritesOnlyThePlayersChanges) {
    struct Case {
        const char* name;
        bool look_speed_stored;  // "FPSSensitivityValue" 2, as the won zombie run writes before the level
    };
    for (const Case c : {Case{"nothing stored", false}, Case{"the look speed stored", true}}) {
        SCOPED_TRACE(c.name);
        Prefs::delete_all();
        Screen::current().set_size(1050, 600);
        // 2.5 differs from the 2 that a slider at 1 would give, so the later check proves that the
        // stored speed is used as it is and not worked out again from the slider.
        if (c.look_speed_stored) Prefs::set_float(saved_key::FPSSensitivityValue, 2.5f);
        // A copy of the whole store, so that any key added or changed by starting the level is
        // caught, not just the keys this test names.
        const auto stored = Prefs::store().values();
        build_level();
        // Set without notifying, since a notification would run the handlers and could write to
        // the store before the level starts.
        for (Slider* slider :
             {pause->MasterVolumeSlider.get(), pause->MusicVolumeSlider.get(), pause->SFXVolumeSlider.get(),
              pause->TouchSensitivitySlider.get(), pause->ResolutionSlider.get()})
            slider->set_value_without_notify(slider->max_value());
        start_level();

        EXPECT_EQ(Prefs::store().values(), stored) << "starting the level wrote settings";
        for (const char* parameter : {"MasterAudioVol", "MusicAudioVol", "SFXAudioVol"})
            EXPECT_EQ(level(parameter), 0.0f) << parameter;
        EXPECT_FLOAT_EQ(pause->MusicVolumeSlider->value(), 1);
        // With nothing stored the slider stands at 1, so the controllers get their plain factors:
        // 2, 2.5, 1 and 0.6. In the second case only the first-person speed departs from this.
        EXPECT_FLOAT_EQ(pause->TouchSensitivitySlider->value(), 1);
        EXPECT_FLOAT_EQ(fpc->x_sensitivity, c.look_speed_stored ? 2.5f : 2.0f);
        EXPECT_FLOAT_EQ(helicopter->rotationSpeed, 2.5f);
        EXPECT_FLOAT_EQ(tank->horizontal_orbit_speed, 1);
        EXPECT_FLOAT_EQ(drone->rotationSpeed, 0.6f);
        // 1.05 is the first-run slider value. The screen is 1050 pixels wide and no width is
        // stored, so the base factor is 1 and the scale equals the slider.
        EXPECT_FLOAT_EQ(pause->ResolutionSlider->value(), 1.05f);
        EXPECT_FLOAT_EQ(dpi_factor(), 1.05f);
        EXPECT_FLOAT_EQ(QualitySettings::current().lod_bias(), 2.6f) << "the medium preset";

        // What the player moves is stored, and only that.
        open_options();
        ASSERT_TRUE(pause->MusicVolumeSlider->drag(0.5f));
        EXPECT_NEAR(Prefs::get_float(saved_key::MusicVolumeValue), -6.0206f, 1e-4);
        EXPECT_FLOAT_EQ(Prefs::get_float(saved_key::MusicVolumeSliderValue), 0.5f);
        // Moving the music slider must not store its neighbours, or first-run values would turn
        // into settings the player never chose.
        EXPECT_FALSE(Prefs::has_key(saved_key::MasterVolumeValue));
        EXPECT_FALSE(Prefs::has_key(saved_key::MainSensitivitySliderValue));
        level_root->set_active(false);
        destroy(level_root);
        step();
    }
}

// The pause menu prefab inside the test level prefab: its buttons and sliders are bound by name
// and reach the look controllers the level prefab holds.
TEST_F(PauseMenuTest, TestLevelPrefabPausesAndAppliesTheSensitivity) {
    // Stored before the prefab is created, because it wakes while being instantiated; no
    // start_level() follows, and the speeds are checked right away.
    store_menu_settings();
    std::vector<std::string> problems;
    // The level's own camera is the main one here.
    find_with_tag("MainCamera")->set_tag("Untagged");
    GameObject* root =
        instantiate_prefab(scene(), "prefabs/settings/pause_test_level.json", nullptr, problems);
    ASSERT_NE(root, nullptr);
    for (const auto& p : problems) ADD_FAILURE() << p;
    auto* menu = root->get_component_in_children<PauseMenuFirstlevelNew>();
    ASSERT_NE(menu, nullptr);
    auto* player = root->find_child("Player")->get_component<FirstPersonController>();
    auto* gunner = root->find_child("HelicopterGunner")->get_component<MouseRotator>();
    auto* drone_camera = root->find_child("DroneCamera")->get_component<MouseRotator>();
    auto* orbit = root->find_child("TankCamera")->get_component<TankOrbitCamera>();
    EXPECT_FLOAT_EQ(player->x_sensitivity, 3);
    EXPECT_FLOAT_EQ(gunner->rotationSpeed, 3.75f);
    EXPECT_FLOAT_EQ(drone_camera->rotationSpeed, 0.9f);
    EXPECT_FLOAT_EQ(orbit->vertical_orbit_speed, 1.5f);
    step();

    // Uses EXPECT and returns null for a missing object, since an ASSERT cannot be used in a
    // function that returns a value. A wrong path is therefore reported by name.
    auto button = [&](const char* path) {
        GameObject* o = root->find_child(path);
        EXPECT_NE(o, nullptr) << path;
        return o ? o->get_component<Button>() : nullptr;
    };
    Button* pause_button = button("PauseCanvas/Controls/PauseButton");
    ASSERT_NE(pause_button, nullptr);
    ASSERT_TRUE(tap(*pause_button));
    EXPECT_EQ(Time::time_scale(), 0.0f);
    EXPECT_TRUE(menu->Pausemenu->active_in_hierarchy());
    // The main camera must now be the one inside the prefab, which shows that the menu blurs
    // whichever camera is main and not one the fixture made.
    Camera* level_camera = Camera::main();
    ASSERT_NE(level_camera, nullptr);
    EXPECT_TRUE(level_camera->game_object().is_child_of(root));
    EXPECT_TRUE(level_camera->get_component<GaussianBlurFilter>()->enabled());

    // The taps follow the nesting of the pages: the options button can be reached only after
    // pausing, and the resume button only after going back from the options page.
    ASSERT_TRUE(tap(*button("PauseCanvas/Pausemenu/MainButtonsPage/OptionsButton")));
    ASSERT_TRUE(menu->OptionsPage->active_in_hierarchy());
    ASSERT_TRUE(menu->TouchSensitivitySlider->drag(2));
    EXPECT_FLOAT_EQ(player->x_sensitivity, 4);
    EXPECT_FLOAT_EQ(gunner->rotationSpeed, 5);
    ASSERT_TRUE(menu->MusicVolumeSlider->drag(0.5f));
    EXPECT_NEAR(level("MusicAudioVol"), -6.0206f, 1e-3);
    ASSERT_TRUE(tap(*button("PauseCanvas/Pausemenu/OptionsPage/BackButton")));
    EXPECT_TRUE(menu->MainButtonsPage->active_in_hierarchy());
    ASSERT_TRUE(tap(*button("PauseCanvas/Pausemenu/MainButtonsPage/ResumeButton")));
    EXPECT_EQ(Time::time_scale(), 1.0f);
    EXPECT_FALSE(menu->Pausemenu->active_in_hierarchy());
}

}  // namespace
}  // namespace fps::test
