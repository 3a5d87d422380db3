// The menu's settings page: first-run defaults, stored settings applied at start, its handlers,
// tabs and the music fade; and the menu's settings side page that re-applies the resolution.

#include "progress/settings_fixture.h"

#include "menu/main_menu.h"
#include "platform/data/scene_file.h"
#include "platform/render/camera.h"
#include "platform/render/render_state.h"
#include "platform/services/analytics.h"
#include "platform/services/app_services.h"
#include "progress/options_menu.h"
#include "progress/player_profile.h"
#include "progress/saved_keys.h"

#include <fstream>
#include <sstream>

#include <cmath>

namespace fps::test {
namespace {

// Drives the settings page through its widgets and compares the saved keys, the mixer levels, the
// quality settings and the widgets themselves. A test first puts its values in Prefs, then
// switches the page on, which writes the first-run defaults unless their guards are set and
// applies what is stored. After that, drags and taps go through the bound handlers. The resolution
// is the exception: a drag only stores it, and MainMenu applies it when the settings close. The
// last tests repeat this with the prefab and the menu scene.
class OptionsMenuTest : public SettingsTest {
protected:
    OptionsMenuTest() {
        green = AssetDatabase::instance().load<Sprite>("ui/sprites/green_button_rounded_filled.json");
        gray = AssetDatabase::instance().load<Sprite>("ui/sprites/gray_button_rounded_filled.json");
        // At a width of 1050 the first run stores 1050 and the scale factor comes out as 1050 /
        // 1050 = 1, so the DPI factor equals the resolution slider's value.
        Screen::current().set_size(1050, 600);
    }

    // The page as the menu scene holds it; awake runs when the page object is switched on.
    OptionsMenu* build_page(float resolution_min = 0.5f, float resolution_max = 1.5f) {
        // The fields are wired while the page is inactive, since the component needs them when it
        // awakes. The default resolution range holds the first-run value 1.05; a test that wants
        // it clamped passes a narrower range.
        page = make("SettingsPage", nullptr, false);
        menu = page->add_component<OptionsMenu>();
        menu->Mixer = mixer();
        menu->GreenButtonRoundedFilled = green;
        menu->GrayButtonRoundedFilled = gray;
        // At the bottom of the volume sliders 20·log10(0.0001) gives -80 dB, the mixer's floor.
        // The normal range therefore never reaches 0, which has no finite logarithm.
        menu->MasterVolumeSlider = make_slider("Master", 0.0001f, 1, 1, page, "SetMasterVolumeLevel", page);
        menu->MusicVolumeSlider = make_slider("Music", 0.0001f, 1, 1, page, "SetMusicVolumeLevel", page);
        menu->SFXVolumeSlider = make_slider("SFX", 0.0001f, 1, 1, page, "SetSFXVolumeLevel", page);
        menu->TouchSensitivitySlider =
            make_slider("Sensitivity", 0.1f, 3, 1, page, "SetTouchSensitivity", page);
        menu->TouchSensitivityText = make_with<Text>("SensitivityText", page);
        menu->ResolutionSlider =
            make_slider("Resolution", resolution_min, resolution_max, 1, page, "SetResolution", page);
        menu->HighGraphicButton = make_button("High", page, "HighQualityGraphic", page);
        menu->MediumGraphicButton = make_button("Medium", page, "MediumQualityGraphic", page);
        menu->LowGraphicButton = make_button("Low", page, "LowQualityGraphic", page);
        const char* tabs[] = {"Audio", "Graphics", "Help"};
        // The table holds the addresses of the menu's own fields, so assigning through it fills
        // the component. Its rows follow the order in tabs and its columns the order in suffix;
        // changing one without the other puts objects into the wrong fields.
        Ref<GameObject>* parts[3][4] = {
            {&menu->AudioText1, &menu->AudioText2, &menu->AudioImage, &menu->AudioPage},
            {&menu->GraphicsText1, &menu->GraphicsText2, &menu->GraphicsImage, &menu->GraphicsPage},
            {&menu->HelpText1, &menu->HelpText2, &menu->HelpImage, &menu->HelpPage},
        };
        const char* suffix[] = {"Text1", "Text2", "Image", "Page"};
        for (int t = 0; t < 3; ++t)
            for (int p = 0; p < 4; ++p) *parts[t][p] = make(std::string(tabs[t]) + suffix[p], page);
        return menu;
    }
    // Keeps a page that the test has already built with its own slider range, and builds the
    // default one otherwise. Settings must be in Prefs before this call, as the page applies them
    // when it is switched on.
    OptionsMenu* open_page() {
        OptionsMenu* m = menu ? menu : build_page();
        page->set_active(true);
        return m;
    }
    // Gives null for a button whose sprite no preset has set yet.
    const Sprite* sprite_of(const Ref<Button>& b) const { return b->get_component<Image>()->sprite.get(); }
    float dpi_factor() const { return QualitySettings::current().resolution_scaling_fixed_dpi_factor(); }

    AssetRef<Sprite> green, gray;
    GameObject* page = nullptr;
    OptionsMenu* menu = nullptr;
};

TEST_F(OptionsMenuTest, FirstRunWritesTheDefaultsAndPlaysAtFullVolumeWithTheMediumPreset) {
    OptionsMenu* m = open_page();

    EXPECT_EQ(Prefs::get_float(saved_key::DefaultScreenWidth), 1050.0f);
    EXPECT_EQ(Prefs::get_string(saved_key::MediumGraphic), "On");
    for (const char* key : {saved_key::MasterVolumeSliderValue, saved_key::MusicVolumeSliderValue,
                            saved_key::SFXVolumeSliderValue, saved_key::MainSensitivitySliderValue,
                            saved_key::TankSensitivityValue})
        EXPECT_EQ(Prefs::get_float(key), 1.0f) << key;
    // The default sensitivity 1 is stored as four speeds, each with its own factor: 2 for FPS, 2.5
    // for the helicopter, 1 for the tank and 0.6 for the drone.
    EXPECT_EQ(Prefs::get_float(saved_key::FPSSensitivityValue), 2.0f);
    EXPECT_EQ(Prefs::get_float(saved_key::HelicopterSensitivityValue), 2.5f);
    EXPECT_FLOAT_EQ(Prefs::get_float(saved_key::DroneSensitivityValue), 0.6f);
    EXPECT_FLOAT_EQ(Prefs::get_float(saved_key::ResolutionSliderValue), 1.05f);
    EXPECT_EQ(Prefs::get_string(saved_key::FirstTimeGraphicSet), "True");
    EXPECT_EQ(Prefs::get_string(saved_key::FirstTimeResolutionSet), "True");

    // A slider value of 1 means 0 dB, as 20·log10(1) = 0.
    for (const char* p : {"MasterAudioVol", "MusicAudioVol", "SFXAudioVol"}) EXPECT_EQ(level(p), 0.0f) << p;
    EXPECT_FLOAT_EQ(QualitySettings::current().lod_bias(), 2.6f);
    EXPECT_EQ(sprite_of(m->MediumGraphicButton), green.get());
    EXPECT_EQ(sprite_of(m->HighGraphicButton), gray.get());
    EXPECT_EQ(sprite_of(m->LowGraphicButton), gray.get());
    EXPECT_EQ(m->TouchSensitivityText->text, "1.0X");
    EXPECT_FLOAT_EQ(m->Screen_dpiScaleFactor, 1.0f);
    EXPECT_FLOAT_EQ(dpi_factor(), 1.05f);
}

// FirstTimeGraphicSet guards the screen width, the volumes, the sensitivities and the preset;
// FirstTimeResolutionSet guards the resolution value. The four rows cover each combination, and
// after every start both guards read True.
TEST_F(OptionsMenuTest, FirstRunGuardsAreSeparateAndNeverRewriteWhatTheyGuard) {
    struct Case {
        const char* name;
        bool graphic_guard;
        bool resolution_guard;
        bool expect_graphic_defaults;
        bool expect_resolution_default;
    };
    const Case cases[] = {
        {"fresh install", false, false, true, true},
        {"only the graphic guard", true, false, false, true},
        {"only the resolution guard", false, true, true, false},
        {"both guards", true, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The guards written by the row before would otherwise hold back the defaults of this one.
        Prefs::delete_all();
        // Values a player has changed since the first run.
        Prefs::set_float("DefaultScreenWidth", 2100);
        Prefs::set_float("MasterVolumeSliderValue", 0.3f);
        Prefs::set_float("FPSSensitivityValue", 5);
        Prefs::set_float("ResolutionSliderValue", 0.8f);
        if (c.graphic_guard) Prefs::set_string("FirstTimeGraphicSet", "True");
        if (c.resolution_guard) Prefs::set_string("FirstTimeResolutionSet", "True");

        // No slider, button or mixer is wired here, so the rows also show that the page starts
        // with those fields empty.
        GameObject* o = make("Page", nullptr, false);
        o->add_component<OptionsMenu>();
        o->set_active(true);

        EXPECT_EQ(Prefs::get_float(saved_key::DefaultScreenWidth),
                  c.expect_graphic_defaults ? 1050.0f : 2100.0f);
        EXPECT_EQ(Prefs::get_float(saved_key::MasterVolumeSliderValue),
                  c.expect_graphic_defaults ? 1.0f : 0.3f);
        EXPECT_EQ(Prefs::get_float(saved_key::FPSSensitivityValue), c.expect_graphic_defaults ? 2.0f : 5.0f);
        EXPECT_FLOAT_EQ(Prefs::get_float(saved_key::ResolutionSliderValue),
                        c.expect_resolution_default ? 1.05f : 0.8f);
        EXPECT_EQ(Prefs::get_string(saved_key::FirstTimeGraphicSet), "True");
        EXPECT_EQ(Prefs::get_string(saved_key::FirstTimeResolutionSet), "True");
        destroy(o);
        step();
    }
}

TEST_F(OptionsMenuTest, StoredSettingsAreAppliedToTheMixerQualityAndWidgets) {
    // Both guards are set, or the start would replace the values below with the first-run
    // defaults.
    Prefs::set_string("FirstTimeGraphicSet", "True");
    Prefs::set_string("FirstTimeResolutionSet", "True");
    Prefs::set_float("DefaultScreenWidth", 2100);
    // Decibels and slider position are separate keys: the mixer takes the first, the widget the
    // second. The pairs agree here, as 20·log10(0.1) = -20 and 20·log10(0.5) = -6.0206.
    Prefs::set_float("MasterVolumeValue", -20);
    Prefs::set_float("MasterVolumeSliderValue", 0.1f);
    Prefs::set_float("MusicVolumeValue", -6.0206f);
    Prefs::set_float("MusicVolumeSliderValue", 0.5f);
    // SFX never moved: its decibel key is absent and reads as 0 dB.
    Prefs::set_float("SFXVolumeSliderValue", 1);
    Prefs::set_string("LowGraphic", "On");
    Prefs::set_float("MainSensitivitySliderValue", 1.5f);
    Prefs::set_float("ResolutionSliderValue", 1.2f);

    OptionsMenu* m = open_page();

    EXPECT_NEAR(level("MasterAudioVol"), -20.0f, 1e-4);
    EXPECT_NEAR(level("MusicAudioVol"), -6.0206f, 1e-4);
    EXPECT_EQ(level("SFXAudioVol"), 0.0f);
    EXPECT_FLOAT_EQ(m->MasterVolumeSlider->value(), 0.1f);
    EXPECT_FLOAT_EQ(m->MusicVolumeSlider->value(), 0.5f);
    EXPECT_EQ(QualitySettings::current().master_texture_limit(), 1);
    EXPECT_FLOAT_EQ(QualitySettings::current().lod_bias(), 2.5f);
    EXPECT_EQ(sprite_of(m->LowGraphicButton), green.get());
    EXPECT_EQ(sprite_of(m->MediumGraphicButton), gray.get());
    EXPECT_FLOAT_EQ(m->TouchSensitivitySlider->value(), 1.5f);
    EXPECT_EQ(m->TouchSensitivityText->text, "1.5X");
    // The scale factor is 1050 / 2100 = 0.5, and the stored slider value 1.2 times 0.5 gives the
    // DPI factor 0.6.
    EXPECT_FLOAT_EQ(m->Screen_dpiScaleFactor, 0.5f);
    EXPECT_FLOAT_EQ(dpi_factor(), 0.6f);
}

TEST_F(OptionsMenuTest, VolumeSlidersStoreAndApplyDecibels) {
    struct Case {
        float slider;
        float decibels;
    };
    // At 0, where 20·log10 would give minus infinity, the level stops at the mixer's floor.
    const Case cases[] = {{1, 0}, {0.5f, -6.0206f}, {0.1f, -20}, {0.0001f, -80}, {0, -80}};
    OptionsMenu* m = open_page();
    // A slider that reaches 0, to show what a handler does with it.
    m->MasterVolumeSlider->set_min_value(0);
    // The first row drags to 1, where the slider already stands after the first run. Moving it
    // away without a notification makes that drag a real change, so the handler runs.
    m->MasterVolumeSlider->set_value_without_notify(0.77f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slider);
        ASSERT_TRUE(m->MasterVolumeSlider->drag(c.slider));
        EXPECT_NEAR(level("MasterAudioVol"), c.decibels, 1e-3);
        EXPECT_NEAR(Prefs::get_float(saved_key::MasterVolumeValue), c.decibels, 1e-3);
        // The saved level goes back to the mixer at the next start, so it has to be a finite
        // number even for the row at 0.
        EXPECT_TRUE(std::isfinite(Prefs::get_float(saved_key::MasterVolumeValue)));
        // The position is saved as it is: 0.0001 and 0 both store -80 dB but keep different slider
        // values.
        EXPECT_EQ(Prefs::get_float(saved_key::MasterVolumeSliderValue), c.slider);
        // Re-dragging to the same place changes nothing; move away between rows.
        m->MasterVolumeSlider->set_value_without_notify(0.77f);
    }
}

TEST_F(OptionsMenuTest, EachVolumeSliderDrivesItsOwnGroupAndKeys) {
    struct Case {
        // A pointer to member lets one loop drive all three sliders; m->*c.slider resolves it
        // against the page under test.
        Ref<Slider> OptionsMenu::*slider;
        const char* parameter;
        const char* decibel_key;
        const char* slider_key;
    };
    const Case cases[] = {
        {&OptionsMenu::MasterVolumeSlider, "MasterAudioVol", "MasterVolumeValue", "MasterVolumeSliderValue"},
        {&OptionsMenu::MusicVolumeSlider, "MusicAudioVol", "MusicVolumeValue", "MusicVolumeSliderValue"},
        {&OptionsMenu::SFXVolumeSlider, "SFXAudioVol", "SFXVolumeValue", "SFXVolumeSliderValue"},
    };
    OptionsMenu* m = open_page();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.parameter);
        // Clears the -20 dB left by the row before, so that the other two groups can be expected
        // at 0 below.
        mixer()->reset_parameters();
        ASSERT_TRUE((m->*c.slider)->drag(0.1f));
        EXPECT_NEAR(level(c.parameter), -20, 1e-4);
        EXPECT_NEAR(Prefs::get_float(c.decibel_key), -20, 1e-4);
        EXPECT_FLOAT_EQ(Prefs::get_float(c.slider_key), 0.1f);
        for (const Case& other : cases)
            if (&other != &c) {
                EXPECT_EQ(level(other.parameter), 0.0f) << other.parameter;
            }
    }
}

// Tapping a preset writes On to its own key and Off to the other two, so a single one is left to
// apply at the next start. The first run has already chosen Medium, which the High row must
// therefore switch off again.
TEST_F(OptionsMenuTest, GraphicsPresetsAreOneHotWithTheirQualityValues) {
    struct Case {
        const char* button;
        const char* key;
        int texture_limit;
        float lod_bias;
    };
    const Case cases[] = {
        {"High", "HighGraphic", 0, 3.0f},
        {"Medium", "MediumGraphic", 0, 2.6f},
        {"Low", "LowGraphic", 1, 2.5f},
    };
    OptionsMenu* m = open_page();
    // No preset sets 4, so the 0 expected in the first row must come from the tap.
    QualitySettings::current().set_anti_aliasing(4);
    const Ref<Button> buttons[] = {m->HighGraphicButton, m->MediumGraphicButton, m->LowGraphicButton};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        Button* chosen = scene().find(std::string("SettingsPage/") + c.button)->get_component<Button>();
        ASSERT_TRUE(tap(*chosen));
        for (const Case& other : cases)
            EXPECT_EQ(Prefs::get_string(other.key), &other == &c ? "On" : "Off") << other.key;
        EXPECT_EQ(QualitySettings::current().anti_aliasing(), 0);
        EXPECT_EQ(QualitySettings::current().master_texture_limit(), c.texture_limit);
        EXPECT_FLOAT_EQ(QualitySettings::current().lod_bias(), c.lod_bias);
        for (const Ref<Button>& b : buttons)
            EXPECT_EQ(sprite_of(b), b.get() == chosen ? green.get() : gray.get()) << b->game_object().name();
    }
}

// The graphics guard keeps the first run from writing MediumGraphic as On, which leaves
// HighGraphic as the preset key in the store, and its lower-case value does not count.
TEST_F(OptionsMenuTest, OnlyAPresetReadingExactlyOnIsApplied) {
    Prefs::set_string("FirstTimeGraphicSet", "True");
    Prefs::set_string("HighGraphic", "on");
    const float lod_before = QualitySettings::current().lod_bias();
    OptionsMenu* m = open_page();
    EXPECT_EQ(QualitySettings::current().lod_bias(), lod_before);
    // No preset has run, so the button has neither the green nor the gray sprite.
    EXPECT_EQ(sprite_of(m->HighGraphicButton), nullptr);
}

TEST_F(OptionsMenuTest, SensitivitySliderStoresTheFourDerivedSpeeds) {
    OptionsMenu* m = open_page();
    ASSERT_TRUE(m->TouchSensitivitySlider->drag(1.5f));
    EXPECT_FLOAT_EQ(Prefs::get_float(saved_key::FPSSensitivityValue), 3.0f);
    EXPECT_FLOAT_EQ(Prefs::get_float(saved_key::HelicopterSensitivityValue), 3.75f);
    EXPECT_FLOAT_EQ(Prefs::get_float(saved_key::TankSensitivityValue), 1.5f);
    EXPECT_FLOAT_EQ(Prefs::get_float(saved_key::DroneSensitivityValue), 0.9f);
    EXPECT_FLOAT_EQ(Prefs::get_float(saved_key::MainSensitivitySliderValue), 1.5f);
    EXPECT_EQ(m->TouchSensitivityText->text, "1.5X");
}

// The drag to 0.8 changes the saved key while the DPI factor stays at the 1.05 applied by the
// start. The new value takes effect only when the menu runs OptionsPageClose.
TEST_F(OptionsMenuTest, ResolutionSliderOnlyStoresUntilTheMenuClosesThePage) {
    OptionsMenu* m = open_page();
    ASSERT_FLOAT_EQ(dpi_factor(), 1.05f);

    ASSERT_TRUE(m->ResolutionSlider->drag(0.8f));
    EXPECT_FLOAT_EQ(Prefs::get_float(saved_key::ResolutionSliderValue), 0.8f);
    EXPECT_FLOAT_EQ(dpi_factor(), 1.05f);

    GameObject* manager = make("MainMenuManager");
    MainMenu* main_menu = manager->add_component<MainMenu>();
    // The menu reads the same slider object as the page, and its other fields stay empty in this
    // test. Closing then gives 1050 / 1050 x 0.8 = 0.8.
    main_menu->ResolutionSlider = m->ResolutionSlider;
    main_menu->OptionsPageClose();
    EXPECT_FLOAT_EQ(main_menu->Screen_dpiScaleFactor, 1.0f);
    EXPECT_FLOAT_EQ(dpi_factor(), 0.8f);
}

// The first run stores 1.05, but this slider ends at 1.0. The widget clamps the value and the DPI
// factor is taken from the widget, so it becomes 1 x 1.0 rather than 1.05.
TEST_F(OptionsMenuTest, ASliderRangeWithoutTheStoredValueAppliesItsClampedValue) {
    build_page(0.5f, 1.0f);
    // open_page finds the page built above and keeps its narrow range.
    OptionsMenu* m = open_page();
    EXPECT_FLOAT_EQ(m->ResolutionSlider->value(), 1.0f);
    EXPECT_FLOAT_EQ(dpi_factor(), 1.0f);
}

// With no stored width, the current screen's 2100 is used: 1050 / 2100 = 0.5. The resolution guard
// is absent, so the first-run 1.05 is still written, and 0.5 x 1.05 gives 0.525.
TEST_F(OptionsMenuTest, AMissingScreenWidthIsMeasuredAgainstTheCurrentScreen) {
    // A store from before the width was kept: guard set, width absent.
    Prefs::set_string("FirstTimeGraphicSet", "True");
    Screen::current().set_size(2100, 1000);
    open_page();
    EXPECT_TRUE(log().contains(LogLevel::Warning, "no \"DefaultScreenWidth\" stored"));
    // The measured width is not saved, so a later start without the key has to measure the screen
    // again.
    EXPECT_FALSE(Prefs::has_key(saved_key::DefaultScreenWidth));
    EXPECT_FLOAT_EQ(menu->Screen_dpiScaleFactor, 0.5f);
    EXPECT_FLOAT_EQ(dpi_factor(), 0.525f);
}

// The fixture makes all twelve parts active, so the clicks have to hide the other two tabs as well
// as show their own. Audio comes last, after the two other tabs have been chosen.
TEST_F(OptionsMenuTest, TabsShowOnePageAtATime) {
    struct Case {
        const char* handler;
        int tab;
    };
    const Case cases[] = {{"GraphicsButtonClick", 1}, {"HelpButtonClick", 2}, {"AudioButtonClick", 0}};
    OptionsMenu* m = open_page();
    const std::array<std::array<Ref<GameObject>, 4>, 3> tabs{{
        {m->AudioText1, m->AudioText2, m->AudioImage, m->AudioPage},
        {m->GraphicsText1, m->GraphicsText2, m->GraphicsImage, m->GraphicsPage},
        {m->HelpText1, m->HelpText2, m->HelpImage, m->HelpPage},
    }};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.handler);
        ASSERT_TRUE(call_method(m, c.handler));
        for (int t = 0; t < 3; ++t) {
            const bool chosen = t == c.tab;
            // The two labels of a tab are in opposite states: Text1 shows while the tab is not
            // chosen, Text2 together with the image and the page while it is.
            EXPECT_EQ(tabs[t][0]->active_self(), !chosen) << "unselected label of tab " << t;
            EXPECT_EQ(tabs[t][1]->active_self(), chosen) << "selected label of tab " << t;
            EXPECT_EQ(tabs[t][2]->active_self(), chosen) << "image of tab " << t;
            EXPECT_EQ(tabs[t][3]->active_self(), chosen) << "page of tab " << t;
        }
    }
}

// The fade advances by about 1/500 per frame, whatever the frame's length: 250 frames give 250 x
// 0.002 = 0.5 in both rows. The whole fade therefore takes about 8.3 s at 60 frames per second and
// 25 s at 20.
TEST_F(OptionsMenuTest, MenuMusicFadesInOverAboutFiveHundredFramesWhateverTheirLength) {
    for (double dt : {1.0 / 60.0, 1.0 / 20.0}) {
        SCOPED_TRACE(dt);
        frame_dt = dt;
        GameObject* music_object = make("Music");
        auto* music = music_object->add_component<AudioSource>();
        music->set_volume(0);
        GameObject* o = make("Page", nullptr, false);
        auto* m = o->add_component<OptionsMenu>();
        m->BackGroundMainLoopTrack = music;
        o->set_active(true);

        step(250);
        EXPECT_NEAR(music->volume(), 0.5f, 0.01f);
        // The limit is in seconds, so 300 frames are written as 300 x dt. With the 250 already
        // run, that allows 550 frames for a fade of about 500.
        EXPECT_TRUE(run_until([&] { return music->volume() == 1.0f; }, 300 * dt));
        const float lerptime = m->lerptime;
        // The progress may end one step past 1, at about 1.002, which the tolerance of 0.003
        // admits.
        EXPECT_NEAR(lerptime, 1.0f, 0.003f);
        step(10);
        EXPECT_EQ(m->lerptime, lerptime) << "the fade stops once the music is at full volume";
        destroy(o);
        destroy(music_object);
        step();
    }
}

// The handler asks the App service to quit; the test keeps running and reads the request back.
TEST_F(OptionsMenuTest, ExitGameQuitsTheApplication) {
    OptionsMenu* m = open_page();
    m->ExitGame();
    EXPECT_TRUE(App::service().quit_requested());
}

// The menu's side page for the settings: opening hides the main screen behind a blur without the
// sun's flare; closing brings them back and re-applies the resolution scale.
TEST_F(OptionsMenuTest, MainMenuSettingsSidePageSwitchesTheMenuAroundIt) {
    GameObject* manager = make("MainMenuManager");
    auto* main_menu = manager->add_component<MainMenu>();
    main_menu->OptionsPage = make("OptionsPage", nullptr, false);
    main_menu->MainMenuButtons = make("MainMenuButtons");
    GameObject* set_parent = make("MainScreen");
    // These nine objects are hidden and shown together. Pointers to members let one list create
    // them and check them after both opening and closing.
    Ref<GameObject> MainMenu::*set[] = {
        &MainMenu::AchivementsButton, &MainMenu::PlayerProfileButton, &MainMenu::CoinsBuyButton,
        &MainMenu::ADwatchButton,     &MainMenu::AboutusButton,       &MainMenu::HeartsBuyButton,
        &MainMenu::RateUsButton,      &MainMenu::MainMenuMainButtons, &MainMenu::CurrentCoins};
    for (auto member : set) main_menu->*member = make("SetMember", set_parent);
    GameObject* cinematic = make("FirstLevelCinematicCamera");
    cinematic->add_component<Camera>();
    auto* blur = cinematic->add_component<GaussianBlurFilter>();
    // The blur begins switched off, so the checks can see opening turn it on and closing turn it
    // off again.
    blur->set_enabled(false);
    main_menu->FirstLevelCinematicCamera = cinematic;
    GameObject* sun = make("sun");
    auto* light = sun->add_component<Light>();
    auto flare = std::make_shared<Flare>();
    main_menu->SunFlare = AssetRef<Flare>(flare);
    // The light and the menu refer to the same flare. Opening clears the light's reference but not
    // the menu's, and closing puts the flare back from SunFlare.
    light->flare = main_menu->SunFlare;
    main_menu->sun = sun;
    // No OptionsMenu exists in this test to write the first-run defaults, so the width and slider
    // value that closing uses are stored by hand.
    Prefs::set_float("DefaultScreenWidth", 1050);
    Prefs::set_float("ResolutionSliderValue", 1);
    // 0.7 differs from the 1.0 that the stored values yield, so the checks can tell that opening
    // leaves the factor alone and closing sets it.
    QualitySettings::current().set_resolution_scaling_fixed_dpi_factor(0.7f);

    main_menu->OptionsPageOpen();
    EXPECT_TRUE(main_menu->OptionsPage->active_self());
    EXPECT_FALSE(main_menu->MainMenuButtons->active_self());
    for (auto member : set) EXPECT_FALSE((main_menu->*member)->active_self());
    EXPECT_TRUE(blur->enabled());
    EXPECT_FALSE(light->flare);
    // The list is compared whole, so one opening must send exactly this one event.
    EXPECT_EQ(Analytics::recorder().names(), std::vector<std::string>{"OptionsButton"});
    EXPECT_FLOAT_EQ(dpi_factor(), 0.7f);

    main_menu->OptionsPageClose();
    EXPECT_FALSE(main_menu->OptionsPage->active_self());
    EXPECT_TRUE(main_menu->MainMenuButtons->active_self());
    for (auto member : set) EXPECT_TRUE((main_menu->*member)->active_self());
    EXPECT_FALSE(blur->enabled());
    EXPECT_EQ(light->flare, main_menu->SunFlare);
    EXPECT_EQ(Analytics::recorder().names().size(), 1u) << "closing sends nothing";
    // Without a resolution slider the stored value is applied: 1050 / 1050 x 1.
    EXPECT_FLOAT_EQ(main_menu->Screen_dpiScaleFactor, 1.0f);
    EXPECT_FLOAT_EQ(dpi_factor(), 1.0f);
}

// The page as the menu scene gets it: built, it writes the first run; its controls are bound by
// name to the page's handlers.
TEST_F(OptionsMenuTest, SettingsPagePrefabRunsTheFirstRunAndItsControlsReachTheirHandlers) {
    std::vector<std::string> problems;
    // The page component starts while the prefab is built, so its first run is over before the
    // checks below, with no set_active on the root.
    GameObject* root = instantiate_prefab(scene(), "prefabs/settings/settings_page.json", nullptr, problems);
    ASSERT_NE(root, nullptr);
    for (const auto& p : problems) ADD_FAILURE() << p;
    auto* m = root->get_component<OptionsMenu>();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(Prefs::get_string(saved_key::FirstTimeGraphicSet), "True");
    EXPECT_FLOAT_EQ(dpi_factor(), 1.05f) << "the slider's range holds the first-run value";
    EXPECT_EQ(m->TouchSensitivityText->text, "1.0X");
    EXPECT_EQ(sprite_of(m->MediumGraphicButton), green.get());

    // The component sits on the root and has already started. The visible page is a child of its
    // own, which is shown here before its controls are used.
    root->find_child("OptionsPage")->set_active(true);
    // Returns false for a wrong path or an object without a Button, so renaming an object in the
    // prefab fails the ASSERT that names its path.
    auto tap_at = [&](const char* path) {
        GameObject* o = root->find_child(path);
        return o && o->get_component<Button>() && tap(*o->get_component<Button>());
    };
    ASSERT_TRUE(m->MusicVolumeSlider->drag(0.1f));
    EXPECT_NEAR(level("MusicAudioVol"), -20, 1e-4);
    ASSERT_TRUE(tap_at("OptionsPage/Tabs/GraphicsButton"));
    EXPECT_TRUE(m->GraphicsPage->active_self());
    EXPECT_FALSE(m->AudioPage->active_self());
    ASSERT_TRUE(tap_at("OptionsPage/GraphicsPage/HighGraphicButton"));
    EXPECT_EQ(Prefs::get_string(saved_key::HighGraphic), "On");
    EXPECT_EQ(sprite_of(m->HighGraphicButton), green.get());
    ASSERT_TRUE(m->TouchSensitivitySlider->drag(2));
    EXPECT_FLOAT_EQ(Prefs::get_float(saved_key::HelicopterSensitivityValue), 5);
    ASSERT_TRUE(m->ResolutionSlider->drag(0.9f));
    EXPECT_FLOAT_EQ(Prefs::get_float(saved_key::ResolutionSliderValue), 0.9f);

    // The menu music fades in from silence.
    step(100);
    // 100 frames at about 1/500 each bring the volume to 0.2; the bounds leave room for 25 frames
    // either way.
    EXPECT_GT(m->BackGroundMainLoopTrack->volume(), 0.15f);
    EXPECT_LT(m->BackGroundMainLoopTrack->volume(), 0.25f);
}

// The game's own menu scene, used as the default session does: open the settings page, move a
// volume and the sensitivity, close it, and buy a heart bundle.
TEST_F(OptionsMenuTest, MenuSceneSettingsAndHeartsShopSession) {
    std::vector<std::string> problems;
    ASSERT_TRUE(load_scene_file(scene(), "scenes/main_menu.json", problems));
    for (const auto& p : problems) ADD_FAILURE() << p;
    step();
    // scene().find passes over inactive objects, so a button on a hidden page counts as missing.
    // The taps must therefore follow the order in which the pages open.
    auto tap_at = [&](const std::string& path) {
        GameObject* o = scene().find(path);
        Button* b = o ? o->get_component<Button>() : nullptr;
        EXPECT_NE(b, nullptr) << path << " is not an active button";
        return b && tap(*b);
    };
    auto* page = scene().find("OptionsMenu")->get_component<OptionsMenu>();
    GameObject* blur_camera = scene().find("World/FirstLevelCinematicCamera");
    // The menu music starts with the scene, silent, and fades in.
    ASSERT_TRUE(page->BackGroundMainLoopTrack);
    EXPECT_TRUE(page->BackGroundMainLoopTrack->is_playing());
    step(10);
    EXPECT_GT(page->BackGroundMainLoopTrack->volume(), 0.0f);

    ASSERT_TRUE(tap_at("Canvas/MainMenuButtons/OptionsButton"));
    EXPECT_TRUE(page->AudioPage->active_in_hierarchy());
    EXPECT_TRUE(blur_camera->get_component<GaussianBlurFilter>()->enabled());
    // A null result means the object is hidden. After the page is closed, the same path has to
    // resolve again.
    EXPECT_FALSE(scene().find("Canvas/MainScreen/CurrentCoins"));
    ASSERT_TRUE(page->MasterVolumeSlider->drag(0.5f));
    ASSERT_TRUE(tap_at("OptionsMenu/OptionsPage/Tabs/GraphicsButton"));
    ASSERT_TRUE(page->TouchSensitivitySlider->drag(1.5f));
    ASSERT_TRUE(tap_at("OptionsMenu/OptionsPage/CloseButton"));
    EXPECT_FALSE(page->AudioPage->active_in_hierarchy());
    EXPECT_TRUE(scene().find("Canvas/MainScreen/CurrentCoins"));
    EXPECT_FALSE(blur_camera->get_component<GaussianBlurFilter>()->enabled());
    // 20·log10(0.5) = -6.0206 has to be both saved and still set on the mixer once the page is
    // closed.
    EXPECT_NEAR(Prefs::get_float(saved_key::MasterVolumeValue), -6.0206f, 1e-3);
    EXPECT_NEAR(level("MasterAudioVol"), -6.0206f, 1e-3);
    EXPECT_FLOAT_EQ(Prefs::get_float(saved_key::FPSSensitivityValue), 3);

    // The profile granted the first-run 1000 coins and 2 hearts.
    ASSERT_EQ(Prefs::get_int(saved_key::Coins), 1000);
    // Nothing so far in the session costs coins, so the grant is whole. The two-heart bundle costs
    // 580, which leaves 1000 - 580 = 420 coins and 2 + 2 = 4 hearts.
    ASSERT_TRUE(tap_at("Canvas/MainScreen/HeartsBuyButton"));
    ASSERT_TRUE(tap_at("Canvas/HeartsBuyPage/Buy2HeartButton"));
    EXPECT_EQ(Prefs::get_int(saved_key::Coins), 420);
    EXPECT_EQ(Prefs::get_int(saved_key::Hearts), 4);
    // The labels are refreshed by a frame, not by the purchase itself, so one is run before their
    // texts are read.
    step();
    EXPECT_EQ(scene().find("Canvas/HeartsBuyPage/HeartsNumberText")->get_component<Text>()->text, "4");
    EXPECT_EQ(scene().find("Canvas/HeartsBuyPage/CoinsText")->get_component<Text>()->text, "420");
    ASSERT_TRUE(tap_at("Canvas/HeartsBuyPage/CloseButton"));
    EXPECT_FALSE(scene().find("Canvas/HeartsBuyPage"));
    // The two openings are the only events: moving sliders, changing tabs, buying and closing add
    // none.
    EXPECT_EQ(Analytics::recorder().names(), (std::vector<std::string>{"OptionsButton", "HeartsBuyButton"}));
}

}  // namespace
}  // namespace fps::test
