// The test panel: its frame-time label, switches and resolution toggles.

#include "progress/settings_fixture.h"

#include "platform/render/camera.h"
#include "platform/ui/input.h"
#include "platform/ui/ui_label.h"
#include "progress/menutest.h"
#include "progress/saved_keys.h"

namespace fps::test {
namespace {

// Builds the test panel from bare objects and checks what its toggles do to the screen, the
// quality settings, the switched objects and the saved keys. The chosen index and the full-screen
// state are kept in Prefs, while the live values are read from Screen and QualitySettings. A test
// stores its index before build_panel, since switching the panel on already applies it.
class MenutestTest : public SettingsTest {
protected:
    // The panel stays inactive until its fields are set, because the component uses its toggles
    // and widths as soon as the object is switched on. The number of widths is independent of the
    // number of toggles, so a test can leave a toggle without one.
    Menutest* build_panel(int toggles, std::vector<int> widths) {
        panel = make("Menutest", nullptr, false);
        auto* m = panel->add_component<Menutest>();
        m->PauseMenu = make("PauseMenu", nullptr, false);
        m->PostProObj = make("PostProObj");
        m->LensFlareObj = make("LensFlareObj");
        m->AntiAliasing0 = make_with<Toggle>("AntiAliasing0");
        m->PostPro = make_with<Toggle>("PostPro");
        m->LensFlare = make_with<Toggle>("LensFlare");
        m->Back = make_with<Button>("Back");
        for (int i = 0; i < toggles; ++i) {
            auto* t = make_with<Toggle>("Resolution" + std::to_string(i));
            // The listener passes the toggle's own position as text, so tapping toggle 2 calls
            // SetScreenResolution with 2, which picks the third width.
            t->on_value_changed.push_back({panel, "", "SetScreenResolution", std::to_string(i)});
            m->resolutionToggles.push_back(t);
        }
        m->screenWidths = std::move(widths);
        panel->set_active(true);
        return m;
    }
    GameObject* panel = nullptr;
};

TEST_F(MenutestTest, StoredIndexPicksTheToggleAndSwitchingOneAppliesAndSavesIt) {
    Prefs::set_int("screen res index", 1);
    Menutest* m = build_panel(3, {1280, 1920, 2560});
    EXPECT_EQ(m->activeScreenResIndex, 1);
    EXPECT_FALSE(m->resolutionToggles[0]->is_on());
    EXPECT_TRUE(m->resolutionToggles[1]->is_on());
    EXPECT_FALSE(m->resolutionToggles[2]->is_on());
    // Switching the stored toggle on applies its width at once.
    EXPECT_EQ(Screen::current().width(), 1920);
    // The height follows from the width at 16:9: 1920 gives 1080, 2560 gives 1440 and 1280 gives
    // 720.
    EXPECT_EQ(Screen::current().height(), 1080);

    ASSERT_TRUE(tap(*m->resolutionToggles[2]));
    EXPECT_EQ(m->activeScreenResIndex, 2);
    EXPECT_EQ(Screen::current().width(), 2560);
    EXPECT_EQ(Screen::current().height(), 1440);
    EXPECT_FALSE(Screen::current().full_screen());
    EXPECT_EQ(store_on_disk().get_int(saved_key::ScreenResIndex), 2);

    // A toggle that is off changes nothing.
    m->SetScreenResolution(0);
    EXPECT_EQ(Screen::current().width(), 2560);
    EXPECT_EQ(m->activeScreenResIndex, 2);
}

TEST_F(MenutestTest, FullScreenTakesTheLargestModeAndLeavingItRestoresTheChosenWidth) {
    Prefs::set_int("screen res index", 0);
    Menutest* m = build_panel(2, {1280, 1600});
    // Neither mode has a width from the toggles, so 3840 can only come from this list, and the
    // 1280 after leaving full screen from the stored index 0.
    Screen::current().set_resolutions({{800, 600, 60}, {3840, 2160, 60}});

    m->SetFullscreen(true);
    EXPECT_EQ(Screen::current().width(), 3840);
    EXPECT_EQ(Screen::current().height(), 2160);
    EXPECT_TRUE(Screen::current().full_screen());
    for (const auto& t : m->resolutionToggles) EXPECT_FALSE(t->interactable);
    EXPECT_EQ(store_on_disk().get_int(saved_key::Fullscreen), 1);

    m->SetFullscreen(false);
    EXPECT_EQ(Screen::current().width(), 1280);
    EXPECT_EQ(Screen::current().height(), 720);
    EXPECT_FALSE(Screen::current().full_screen());
    for (const auto& t : m->resolutionToggles) EXPECT_TRUE(t->interactable);
    EXPECT_EQ(store_on_disk().get_int(saved_key::Fullscreen), 0);
}

TEST_F(MenutestTest, BadIndicesAndAnEmptyModeListAreReportedAndChangeNothing) {
    struct Case {
        const char* name;
        int stored_index;
        int toggles;
        std::vector<int> widths;
        const char* warning;
    };
    const Case cases[] = {
        {"stored index past the toggles", 5, 2, {1280, 1600}, "outside the 2 resolution toggles"},
        {"negative stored index", -1, 2, {1280, 1600}, "outside the 2 resolution toggles"},
        {"fewer widths than toggles", 1, 2, {1280}, "has no screen width"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // 1024 is none of the widths in the table, so a resolution applied by the start or by
        // SetFullscreen(false) would show.
        Screen::current().set_resolution(1024, 768, false);
        Prefs::set_int("screen res index", c.stored_index);
        Menutest* m = build_panel(c.toggles, c.widths);
        m->SetFullscreen(false);
        EXPECT_EQ(Screen::current().width(), 1024);
        EXPECT_TRUE(log().contains(LogLevel::Warning, c.warning));
        EXPECT_EQ(Prefs::get_int(saved_key::Fullscreen), 0);
        // Two rows expect the same warning, so the old panel is removed and the log emptied before
        // the next row starts.
        destroy(panel);
        step();
        log().clear();
    }

    // The index 1 stored by the last row lies outside a single toggle, so building this panel
    // applies nothing and the width is still 1024.
    Menutest* m = build_panel(1, {1280});
    Screen::current().set_resolutions({});
    m->SetFullscreen(true);
    EXPECT_EQ(Screen::current().width(), 1024);
    EXPECT_TRUE(log().contains(LogLevel::Warning, "lists no resolutions"));
    // The choice is saved even though no mode could be applied.
    EXPECT_EQ(Prefs::get_int(saved_key::Fullscreen), 1);
}

TEST_F(MenutestTest, SwitchesFollowTheirTogglesAndBackAndPToggleThePauseMenu) {
    Menutest* m = build_panel(0, {});
    step();
    // Anti-aliasing runs opposite to its toggle: off gives 2, on gives 0. Both objects were made
    // active, so the panel has to hide them while their toggles are off.
    EXPECT_EQ(QualitySettings::current().anti_aliasing(), 2);
    EXPECT_FALSE(m->PostProObj->active_self());
    EXPECT_FALSE(m->LensFlareObj->active_self());

    m->AntiAliasing0->set_is_on(true);
    m->PostPro->set_is_on(true);
    m->LensFlare->set_is_on(true);
    step();
    EXPECT_EQ(QualitySettings::current().anti_aliasing(), 0);
    EXPECT_TRUE(m->PostProObj->active_self());
    EXPECT_TRUE(m->LensFlareObj->active_self());

    InputSource keys;
    keys.tap_key("P");
    step();
    EXPECT_TRUE(m->PauseMenu->active_self());
    ASSERT_TRUE(tap(*m->Back));
    EXPECT_FALSE(m->PauseMenu->active_self());
}

TEST_F(MenutestTest, FrameTimeLabelShowsTheSmoothedFrameTime) {
    engine().service<GuiService>();
    Screen::current().set_size(1000, 600);
    build_panel(0, {});
    step(200);  // long enough for the smoothing to settle on 1/60 s
    const GuiLabel* label = engine().service<GuiService>().find_label(" ms (");
    ASSERT_NE(label, nullptr);
    // 1/60 s is 16.67 ms, shown with one decimal.
    EXPECT_EQ(label->text, "16.7 ms (60 fps)");
    EXPECT_EQ(label->rect, (GuiRect{0, 0, 1000, 30}));
    EXPECT_EQ(label->style.font_size, 30);
    EXPECT_EQ(label->style.color, Color::red());
}

}  // namespace
}  // namespace fps::test
