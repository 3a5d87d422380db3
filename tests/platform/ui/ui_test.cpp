/*
 * Drives buttons, sliders, toggles, images, sprite atlases and immediate-mode labels in a small
 * scene, and checks the content validation for bindings. A binding names its target's component
 * and method as text; using the widget looks these up and calls the method, and a probe component
 * writes the call into a journal that the tests compare. The fixture's constructor builds the
 * canvas for the widgets and a separate target object for the probe. Coroutines, destruction and
 * label passes depend on frames, so those tests call step() between an action and its check. Bad
 * input has to leave a precise error and, where a value was held, that value unchanged.
 */
#include "platform/ui/ui.h"
#include "platform/data/assets.h"
#include "platform/data/content_validation.h"
#include "platform/data/field_codec.h"
#include "support/engine_fixture.h"
#include "support/test_assets.h"

#include <fmt/format.h>

#include <cmath>
#include <filesystem>

#include <gmock/gmock.h>

using namespace fps;
using namespace fps::test;

namespace {

// Receives widget calls and writes each into a journal.
class UiProbe : public Component {
public:
    // Entries are in call order. Tests that run a table clear it for each case, so one case's
    // calls cannot satisfy the next.
    std::vector<std::string> calls;
    int ticks = 0;
    // Bindings find methods by the names registered here; a new probe method has to be added
    // before a binding can call it. Countdown is registered as a routine because it has to be
    // resumed on a later frame.
    static void reflect(TypeBuilder<UiProbe>& t) {
        FPS_METHOD(t, Click);
        FPS_METHOD(t, LoadLevel);
        FPS_METHOD(t, SetVolume);
        FPS_METHOD(t, SetMode);
        FPS_METHOD(t, SetFlag);
        FPS_ROUTINE(t, Countdown);
    }
    void Click() { calls.push_back("Click"); }
    void LoadLevel(int i) { calls.push_back("LoadLevel " + std::to_string(i)); }
    // The {} format gives the shortest text that reads back as the same float, so 0.25 becomes
    // "SetVolume 0.25". Expectations elsewhere are built with the same format and must stay in
    // step with it.
    void SetVolume(float v) { calls.push_back(fmt::format("SetVolume {}", v)); }
    void SetMode(std::string s) { calls.push_back("SetMode " + s); }
    void SetFlag(bool b) { calls.push_back(b ? "SetFlag true" : "SetFlag false"); }
    // The suspension splits the journal: the first entry is made within the tap that starts the
    // routine, the second not before a later frame.
    Routine Countdown() {
        calls.push_back("Countdown started");
        co_await next_frame();
        calls.push_back("Countdown resumed");
    }
};
// Registration makes the type known under its name, which bindings and the scene files of the
// content check use.
FPS_REGISTER_COMPONENT(UiProbe)

// Draws one label per pass while enabled.
class UiLabelProbe : public Component {
public:
    std::string text = "hello";
    // Nothing here calls OnGUI directly; it is registered under that name for the label pass.
    static void reflect(TypeBuilder<UiLabelProbe>& t) { t.method("OnGUI", &UiLabelProbe::OnGUI); }
    void OnGUI() {
        GuiStyle style;
        style.font_size = 54;
        style.color = Color::red();
        // The frame count in the text shows which frame's pass drew the label, for example "hello
        // 3" after three frames.
        gui_label({0, 0, 1920, 54}, fmt::format("{} {}", text, Time::frame_count()), style);
    }
};
FPS_REGISTER_COMPONENT(UiLabelProbe)

UiBinding bind(GameObject* target, std::string component, std::string method, std::string argument = "") {
    // An empty component means any component of the target that has the method. An empty argument
    // means none is given: a slider or toggle then passes its own value, while a button has
    // nothing to pass to a method that needs one.
    UiBinding b;
    b.target = target;
    b.component = std::move(component);
    b.method = std::move(method);
    b.argument = std::move(argument);
    return b;
}

class UiTest : public EngineTest {
protected:
    // The probe sits outside the canvas, so switching off the canvas or a panel affects the
    // widgets but not the object that receives their calls.
    UiTest() {
        canvas = scene().create_object("Canvas");
        canvas->add_component<Canvas>();
        target = scene().create_object("Target");
        probe = target->add_component<UiProbe>();
    }
    // The button becomes a child of the canvas, which gives it the path "Canvas/<name>" that the
    // error messages quote.
    Button* make_button(const std::string& name) {
        GameObject* obj = scene().create_object(name, canvas);
        return obj->add_component<Button>();
    }
    GameObject* canvas;
    GameObject* target;
    UiProbe* probe;
};

}  // namespace

// ---- buttons ----------------------------------------------------------------------------------------

TEST_F(UiTest, TapRunsBindingsOnlyWhenActiveInHierarchyEnabledAndInteractable) {
    // Starting from a row with everything on, each further row switches off one condition, so a
    // failing case points at a single rule. An empty reason means that nothing blocks the tap.
    struct Case {
        const char* name;
        bool parent_active, self_active, enabled, interactable, fires;
        std::string_view reason;
    } cases[] = {
        {"all on", true, true, true, true, true, ""},
        {"parent inactive", false, true, true, true, false, "its object is not active in hierarchy"},
        {"object inactive", true, false, true, true, false, "its object is not active in hierarchy"},
        {"component disabled", true, true, false, true, false, "it is disabled"},
        {"not interactable", true, true, true, false, false, "it is not interactable"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        probe->calls.clear();
        GameObject* panel = scene().create_object("Panel", canvas);
        GameObject* obj = scene().create_object("Play", panel);
        Button* b = obj->add_component<Button>();
        b->on_click.push_back(bind(target, "UiProbe", "Click"));
        int listened = 0;
        // The listener holds a reference to a local of this loop pass. The button stays in the
        // scene after the pass ends, so it must not be tapped again later.
        b->add_listener([&listened] { ++listened; });
        panel->set_active(c.parent_active);
        obj->set_active(c.self_active);
        b->set_enabled(c.enabled);
        b->interactable = c.interactable;

        EXPECT_EQ(b->blocked_reason(), c.reason);
        // The return value, the journal and the listener count have to agree: a blocked tap runs
        // neither bindings nor listeners.
        EXPECT_EQ(tap(*b), c.fires);
        EXPECT_EQ(probe->calls.size(), c.fires ? 1u : 0u);
        EXPECT_EQ(listened, c.fires ? 1 : 0);
    }
}

TEST_F(UiTest, BindingsCallMethodsByNameWithTypedArgumentsInOrderThenListeners) {
    Button* b = make_button("Play");
    GameObject* page = scene().create_object("Page");
    // The text argument is converted to the method's parameter type, so "5" reaches LoadLevel as
    // an int and "0.25" reaches SetVolume as a float. Click takes no parameter, so the text given
    // to it is dropped. The component name "GameObject" addresses the object itself.
    b->on_click = {
        bind(target, "UiProbe", "LoadLevel", "5"),
        bind(target, "UiProbe", "SetVolume", "0.25"),
        bind(target, "UiProbe", "SetMode", "FirstLevelNew"),
        bind(target, "UiProbe", "SetFlag", "true"),
        bind(target, "", "Click"),  // any component that has the method
        bind(target, "UiProbe", "Click", "ignored"),
        bind(page, "GameObject", "SetActive", "false"),
    };
    b->add_listener([this] { probe->calls.push_back("listener"); });

    ASSERT_TRUE(b->tap());
    // Seven bindings leave six entries because SetActive acts on the page and not on the probe;
    // its effect is checked separately. The listener's entry comes last.
    EXPECT_EQ(probe->calls,
              (std::vector<std::string>{"LoadLevel 5", "SetVolume 0.25", "SetMode FirstLevelNew",
                                        "SetFlag true", "Click", "Click", "listener"}));
    EXPECT_FALSE(page->active_self());
}

TEST_F(UiTest, BindingToARoutineStartsIt) {
    Button* b = make_button("Go");
    b->on_click = {bind(target, "UiProbe", "Countdown")};
    b->tap();
    // The routine runs up to its first co_await inside tap(), so this entry exists before any
    // frame has passed.
    EXPECT_EQ(probe->calls, (std::vector<std::string>{"Countdown started"}));
    step(2);
    EXPECT_EQ(probe->calls.back(), "Countdown resumed");
}

TEST_F(UiTest, BrokenBindingLogsOneClearErrorAndTheOthersStillRun) {
    GameObject* gone = scene().create_object("Gone");
    // The binding is made while the object is alive. Once the object is gone it has to be reported
    // as destroyed, which is a different error from a target that was not set at all.
    UiBinding destroyed = bind(gone, "UiProbe", "Click");
    destroy(gone);
    step();
    struct Case {
        const char* name;
        UiBinding binding;
        std::string error;
    } cases[] = {
        {"unknown method", bind(target, "UiProbe", "Nope"), "UiProbe on 'Target' has no method \"Nope\""},
        {"unknown component", bind(target, "MainMenu", "Click"),
         "'Target' has no MainMenu component (method \"Click\")"},
        {"no receiver", bind(target, "", "Nope"), "no component on 'Target' has a method \"Nope\""},
        {"target not set", bind(nullptr, "UiProbe", "Click"),
         "the target object is not set (method \"Click\")"},
        {"target destroyed", destroyed, "the target object was destroyed (method \"Click\")"},
        {"int not given", bind(target, "UiProbe", "LoadLevel"),
         "UiProbe on 'Target': LoadLevel(int) needs an argument and the binding gives none"},
        {"int not a number", bind(target, "UiProbe", "LoadLevel", "two"),
         "LoadLevel(int): the argument \"two\" does not read as int"},
        {"float with junk", bind(target, "UiProbe", "SetVolume", "0.5x"),
         "SetVolume(float): the argument \"0.5x\" does not read as float"},
        {"bool not a bool", bind(target, "UiProbe", "SetFlag", "yes"),
         "SetFlag(bool): the argument \"yes\" does not read as bool"},
        {"object method", bind(target, "GameObject", "Destroy"),
         "GameObject 'Target' has no method \"Destroy\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The log can hold errors from before this case, so the number is compared with this
        // starting point and not with zero.
        size_t errors_before = log().errors().size();
        probe->calls.clear();
        Button* b = make_button(c.name);
        // The broken binding comes first and a working one second, so the journal shows whether
        // the failure cut the list short.
        b->on_click = {c.binding, bind(target, "UiProbe", "Click")};
        // The result says that the widget accepted the tap, not that all its bindings succeeded.
        EXPECT_TRUE(b->tap());
        // This count and the total below work together: the expected error appears exactly once,
        // and no second error accompanies it.
        EXPECT_EQ(log().count(c.error), 1) << "errors: " << ::testing::PrintToString(log().errors());
        EXPECT_EQ(log().errors().size(), errors_before + 1);
        // The message says which widget and which entry failed.
        EXPECT_TRUE(
            log().contains(LogLevel::Error, "Button on 'Canvas/" + std::string(c.name) + "': on_click[0]"));
        EXPECT_EQ(probe->calls, std::vector<std::string>{"Click"});
        expect_error(c.error);
    }
}

TEST_F(UiTest, ListenerOfADestroyedOwnerIsDropped) {
    Button* b = make_button("Play");
    GameObject* owner_obj = scene().create_object("Owner");
    UiProbe* owner = owner_obj->add_component<UiProbe>();
    int calls = 0;
    // The owner passed here limits the listener's life. The first tap counts 1; after the owner is
    // destroyed, the second tap must not add to it. A listener that used its owner would otherwise
    // run on a destroyed object.
    b->add_listener([&calls] { ++calls; }, owner);
    b->tap();
    destroy(owner_obj);
    step();
    b->tap();
    EXPECT_EQ(calls, 1);
}

TEST_F(UiTest, BindingsReadFromSceneDataRun) {
    Button* b = make_button("Play");
    // Going through the reflected field takes the same route as scene data, where on_click is a
    // list of JSON objects.
    const FieldInfo* f = b->type_info().find_field("on_click");
    ASSERT_NE(f, nullptr);
    Json j =
        Json::parse(R"([{"target": "Target", "component": "UiProbe", "method": "LoadLevel", "argument": "11"},
                             {"target": "Target", "method": "Click"}])");
    // The reader turns the name "Target" into the object of that name in this scene.
    SceneFieldReader reader(scene());
    std::string error;
    ASSERT_TRUE(field_from_json(*f, b, j, reader, error)) << error;
    b->tap();
    EXPECT_EQ(probe->calls, (std::vector<std::string>{"LoadLevel 11", "Click"}));

    Json bad = Json::parse(R"([{"target": "Target", "methd": "Click"}])");
    // A misspelt key fails the read and is named in the error, so the entry cannot slip through
    // with an empty method.
    EXPECT_FALSE(field_from_json(*f, b, bad, reader, error));
    EXPECT_NE(error.find("methd"), std::string::npos) << error;
}

// ---- sliders and toggles -------------------------------------------------------------------------------

TEST_F(UiTest, SliderClampsRoundsAndNotifiesOnlyOnChange) {
    // The new value is clamped and rounded before it is compared with the current one. So 7 on a
    // slider already at its maximum 1 is no change, and 3.2 rounds to the current 3 and stays
    // silent. A set of 2.05 with a maximum of 1.5 does notify, with 1.5. Halves go to the even
    // neighbour: 2.5 gives 2, not 3.
    struct Case {
        const char* name;
        float min, max;
        bool whole;
        float start, set, expect;
        bool notified;
    } cases[] = {
        {"inside", 0, 1, false, 0.5f, 0.25f, 0.25f, true},
        {"below", 0.0001f, 1, false, 0.5f, -3, 0.0001f, true},
        {"above", 0.5f, 1.5f, false, 1, 1.05f + 1, 1.5f, true},
        {"same value", 0, 1, false, 0.5f, 0.5f, 0.5f, false},
        {"clamps onto the current value", 0, 1, false, 1, 7, 1, false},
        {"whole numbers round", 0, 10, true, 0, 3.6f, 4, true},
        {"whole numbers round half to even", 0, 10, true, 0, 2.5f, 2, true},
        {"whole numbers same after rounding", 0, 10, true, 3, 3.2f, 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* obj = scene().create_object(c.name, canvas);
        Slider* s = obj->add_component<Slider>();
        s->set_min_value(c.min);
        s->set_max_value(c.max);
        s->set_whole_numbers(c.whole);
        s->set_value_without_notify(c.start);
        // Bindings and listener are attached after the setup, because a range change that moves
        // the value notifies as well: a minimum of 0.5 would lift a slider standing at 0. With no
        // argument in the binding, SetVolume gets the slider's value.
        s->on_value_changed = {bind(target, "UiProbe", "SetVolume")};
        std::vector<float> heard;
        s->add_listener([&heard](float v) { heard.push_back(v); });
        probe->calls.clear();

        s->set_value(c.set);
        EXPECT_FLOAT_EQ(s->value(), c.expect);
        if (c.notified) {
            EXPECT_EQ(probe->calls, std::vector<std::string>{fmt::format("SetVolume {}", c.expect)});
            EXPECT_EQ(heard, std::vector<float>{c.expect});
        } else {
            EXPECT_TRUE(probe->calls.empty());
            EXPECT_TRUE(heard.empty());
        }
    }
}

// With the value at 1.8, lowering the maximum to 1 forces a move and notifies once. Raising the
// minimum to 0.2 leaves the value 1 inside the range, so nothing is heard. The normalized value is
// then (1 - 0.2) / (1 - 0.2) = 1.
TEST_F(UiTest, SliderRangeChangesReclampAndSilentSetsStaySilent) {
    Slider* s = canvas->add_component<Slider>();
    s->set_max_value(2);
    s->set_value_without_notify(1.5f);
    std::vector<float> heard;
    s->add_listener([&heard](float v) { heard.push_back(v); });

    s->set_value_without_notify(1.8f);
    EXPECT_FLOAT_EQ(s->value(), 1.8f);
    s->set_max_value(1);  // the value has to move with the range
    EXPECT_FLOAT_EQ(s->value(), 1);
    s->set_min_value(0.2f);  // it does not have to here
    EXPECT_EQ(heard, std::vector<float>{1});
    EXPECT_FLOAT_EQ(s->normalized_value(), 1);

    // A value written straight into the field (a scene file) reads clamped.
    const FieldInfo* f = s->type_info().find_field("value");
    SceneFieldReader reader(scene());
    std::string error;
    // The reflected write does not go through set_value, so 5.0 has to be brought down to the
    // maximum of 1 by the time value() returns it.
    ASSERT_TRUE(field_from_json(*f, s, Json(5.0), reader, error)) << error;
    EXPECT_FLOAT_EQ(s->value(), 1);

    // Comparisons with NaN are false, so clamping by comparison cannot be relied on to catch it.
    // It is refused before it replaces the held value.
    s->set_value(std::nanf(""));
    require_error("value NaN refused");
    EXPECT_FLOAT_EQ(s->value(), 1);
}

// drag() and tap() stand for the player and return false when the widget does not accept input.
// set_value() and set_is_on() are the way for code, and they work even under an inactive canvas.
TEST_F(UiTest, PlayerDragsAndTapsNeedAnInteractableWidget) {
    Slider* s = scene().create_object("Volume", canvas)->add_component<Slider>();
    Toggle* t = scene().create_object("Fullscreen", canvas)->add_component<Toggle>();
    s->interactable = false;
    t->interactable = false;
    EXPECT_FALSE(s->drag(0.5f));
    EXPECT_FALSE(tap(*t));
    EXPECT_FLOAT_EQ(s->value(), 0);
    EXPECT_FALSE(t->is_on());
    s->interactable = true;
    t->interactable = true;
    EXPECT_TRUE(s->drag(0.5f));
    EXPECT_TRUE(tap(*t));
    EXPECT_FLOAT_EQ(s->value(), 0.5f);
    EXPECT_TRUE(t->is_on());
    // Code may still set them while they are switched off.
    canvas->set_active(false);
    s->set_value(0.75f);
    t->set_is_on(false);
    EXPECT_FLOAT_EQ(s->value(), 0.75f);
    EXPECT_FALSE(t->is_on());
}

// Five actions give two notifications. The first set turns the toggle on and the second repeats
// that state. The silent set turns it off, so the next set to false changes nothing, and the tap
// turns it on again. Each notification runs all three bindings.
TEST_F(UiTest, ToggleCallsItsBindingsWithTheNewStateOnlyOnChange) {
    Toggle* t = canvas->add_component<Toggle>();
    // The first two bindings give no argument and get the toggle's state, as a bool and as the
    // text "true". The third has a fixed argument, which wins over the state, so it passes false
    // even when the toggle goes on.
    t->on_value_changed = {bind(target, "UiProbe", "SetFlag"), bind(target, "UiProbe", "SetMode"),
                           bind(target, "UiProbe", "SetFlag", "false")};
    std::vector<bool> heard;
    t->add_listener([&heard](bool on) { heard.push_back(on); });

    t->set_is_on(true);
    t->set_is_on(true);
    t->set_is_on_without_notify(false);
    t->set_is_on(false);
    EXPECT_TRUE(tap(*t));
    EXPECT_EQ(probe->calls, (std::vector<std::string>{"SetFlag true", "SetMode true", "SetFlag false",
                                                      "SetFlag true", "SetMode true", "SetFlag false"}));
    EXPECT_EQ(heard, (std::vector<bool>{true, true}));

    // A toggle's bool cannot feed a float method.
    t->on_value_changed = {bind(target, "UiProbe", "SetVolume")};
    // The tap left the toggle on, so this is a real change; without one the mismatched binding
    // would not run and no error would be logged.
    t->set_is_on(false);
    require_error("UiProbe on 'Target': SetVolume(float): the widget's bool value cannot be passed to it");
}

// ---- images
// ------------------------------------------------------------------------------------------------

TEST_F(UiTest, ImageFillAmountStaysWithinZeroAndOne) {
    Image* img = canvas->add_component<Image>();
    // Besides a value inside the range and one beyond each end, the table holds both limits, which
    // must come back unchanged.
    struct Case {
        float set, expect;
    } cases[] = {{0.42f, 0.42f}, {-0.5f, 0}, {1.7f, 1}, {0, 0}, {1, 1}};
    for (const Case& c : cases) {
        img->set_fill_amount(c.set);
        EXPECT_FLOAT_EQ(img->fill_amount(), c.expect) << c.set;
    }
    SceneFieldReader reader(scene());
    std::string error;
    // This writes the field without the setter, so 3.0 shows that scene data cannot push the
    // reading above 1 either.
    ASSERT_TRUE(field_from_json(*img->type_info().find_field("fill_amount"), img, Json(3.0), reader, error));
    EXPECT_FLOAT_EQ(img->fill_amount(), 1);
    // A value other than 0 and 1 is set first, so that a NaN turned into either limit would be
    // noticed.
    img->set_fill_amount(0.3f);
    img->set_fill_amount(std::nanf(""));
    require_error("fill amount NaN refused");
    EXPECT_FLOAT_EQ(img->fill_amount(), 0.3f);
}

// ---- sprite atlases --------------------------------------------------------------------------------------

namespace {}  // namespace

TEST_F(UiTest, AtlasFindsSpritesByName) {
    // The scope object needs a name: a temporary would be destroyed at the end of this line,
    // before the assets are loaded.
    AssetRootScope fixtures(FPS_TEST_FIXTURES);
    // A sprite written in place, asked for by its atlas path before the atlas is ever asked,
    // dumps as it was written.
    auto by_path = AssetDatabase::instance().load<Sprite>("ui/menu_atlas.json#Rifle1Icon");
    ASSERT_TRUE(by_path);
    EXPECT_EQ(by_path->path, "ui/menu_atlas.json#Rifle1Icon");

    auto atlas = AssetDatabase::instance().load<SpriteAtlas>("ui/menu_atlas.json");
    ASSERT_TRUE(atlas);
    // The atlas lists sprites in two ways. One has its own file and keeps that file's path; the
    // other is written inside the atlas and is addressed by the atlas path, a '#' and its name.
    EXPECT_EQ(atlas->sprite_count(), 2);

    AssetRef<Sprite> gray = atlas->get_sprite("GrayButtonRoundedFilled");
    ASSERT_TRUE(gray);
    EXPECT_EQ(gray->size, Vec2(256, 96));
    EXPECT_EQ(gray->path, "ui/sprites/gray_button.json");
    AssetRef<Sprite> icon = atlas->get_sprite("Rifle1Icon");
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->path, "ui/menu_atlas.json#Rifle1Icon");

    Image* img = canvas->add_component<Image>();
    img->sprite = atlas->get_sprite("Rifle1Icon");
    // Asking for a name again gives a reference equal to the earlier one.
    EXPECT_EQ(img->sprite, icon);

    // A lookup that differs only in case gives an empty reference and logs an error, so callers
    // have to test the result before using it.
    EXPECT_FALSE(atlas->get_sprite("rifle1icon"));  // names are exact
    require_error("SpriteAtlas 'ui/menu_atlas.json': no sprite named \"rifle1icon\"");
}

TEST_F(UiTest, ShippedUiAssetsAllLoad) {
    namespace fs = std::filesystem;
    fs::path root = fs::path(FPS_SOURCE_DIR) / "assets";
    int loaded = 0;
    for (const auto& entry : fs::recursive_directory_iterator(root / "ui")) {
        if (entry.path().extension() != ".json") continue;
        // generic_string() uses forward slashes on every platform, which is the form of the asset
        // paths. They are relative to the assets directory and not to ui.
        std::string rel = fs::relative(entry.path(), root).generic_string();
        std::string error;
        // An expectation and not an assertion, so the loop goes on and one run lists all the files
        // that fail.
        EXPECT_TRUE(AssetDatabase::instance().load(rel, "", error)) << rel << ": " << error;
        ++loaded;
    }
    // Without this check a ui directory holding no JSON files would pass with nothing tested.
    EXPECT_GT(loaded, 0);
}

TEST_F(UiTest, BrokenSpriteFilesAreRefusedWithAReason) {
    const AssetParser* sprite = find_asset_parser("Sprite");
    const AssetParser* atlas = find_asset_parser("SpriteAtlas");
    // The parsers are dereferenced for every case below, so the test has to stop here if either
    // one is not registered.
    ASSERT_TRUE(sprite && atlas);
    // Positions in the messages count from zero: with two sprites named "A" the second is at
    // fault, so the error begins with sprites[1]. A misspelt field such as "colour" is refused and
    // not skipped.
    struct Case {
        const AssetParser* parser;
        const char* json;
        const char* error;
    } cases[] = {
        {sprite, R"({"type": "Sprite"})", "needs a non-empty \"name\""},
        {sprite, R"({"type": "Sprite", "name": "A", "size": [1]})", "\"size\" must be [width, height]"},
        {sprite, R"({"type": "Sprite", "name": "A", "size": [-1, 2]})", "values >= 0"},
        {sprite, R"({"type": "Sprite", "name": "A", "colour": 1})", "unknown sprite field \"colour\""},
        {atlas, R"({"type": "SpriteAtlas"})", "needs a \"sprites\" list"},
        {atlas, R"({"type": "SpriteAtlas", "sprites": [{"name": "A"}, {"name": "A"}]})",
         "sprites[1]: a second sprite named \"A\""},
        {atlas, R"({"type": "SpriteAtlas", "sprites": ["ui/none.json"]})",
         "sprites[0]: missing asset 'ui/none.json'"},
        {atlas, R"({"type": "SpriteAtlas", "sprites": [7]})", "sprites[0]: expected a sprite object"},
    };
    // The parsers fetch assets they refer to through a context. With this one the listed
    // ui/none.json comes back as missing, so the case needs no files.
    NoAssetLoads ctx;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        std::string error;
        // A failed parse returns null and fills in the error. The text is compared in part, which
        // leaves room for more context around the reason.
        EXPECT_EQ((*c.parser)(Json::parse(c.json), ctx, error), nullptr);
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

// ---- immediate-mode labels -------------------------------------------------------------------------------

TEST_F(UiTest, LabelPassKeepsTheLabelsOfTheFrameThatRan) {
    GuiService& gui = engine().service<GuiService>();
    GameObject* debug = scene().create_object("Debug", canvas);
    auto* drawer = debug->add_component<UiLabelProbe>();
    GameObject* hidden = scene().create_object("Hidden");
    hidden->add_component<UiLabelProbe>()->text = "hidden";
    // The drawer on the inactive object must add nothing, so a second label in the list would show
    // that the pass ignores the hierarchy.
    hidden->set_active(false);

    step(3);
    // Three frames ran but one label is left, because each pass replaces the labels of the one
    // before.
    ASSERT_EQ(gui.labels().size(), 1u);
    // The reference points into the service's list and must not be used after the next step(),
    // which replaces the labels.
    const GuiLabel& l = gui.labels()[0];
    EXPECT_EQ(l.text, "hello 3");
    EXPECT_EQ(l.rect, (GuiRect{0, 0, 1920, 54}));
    EXPECT_EQ(l.style.font_size, 54);
    EXPECT_EQ(l.style.color, Color::red());
    EXPECT_EQ(l.drawn_by, "UiLabelProbe on 'Canvas/Debug'");
    EXPECT_EQ(gui.pass_frame(), 3);

    drawer->set_enabled(false);
    step();
    // The pass also ran in this frame; with no enabled drawer its result is an empty list and not
    // the labels of the previous frame.
    EXPECT_TRUE(gui.labels().empty());

    // The test body runs outside a pass, so this label belongs to no drawer and is refused with an
    // error that quotes its text.
    gui_label({0, 0, 10, 10}, "stray");
    require_error("gui_label \"stray\": labels can only be drawn from an OnGUI method");
}

// The pass keeps its list of drawers between frames: what is added, shown, hidden or destroyed in
// between shows in the next pass, in the order of the objects' creation and of each object's
// components.
TEST_F(UiTest, LabelPassFollowsWhatTheSceneHoldsFromFrameToFrame) {
    GuiService& gui = engine().service<GuiService>();
    GameObject* first = scene().create_object("First");
    GameObject* second = scene().create_object("Second");
    second->add_component<UiLabelProbe>()->text = "second";
    // Cuts each text at the first space to drop the frame count, so "second 1" becomes "second".
    // The service is captured by reference, so each call reads the labels of the latest pass.
    auto texts = [&] {
        std::vector<std::string> out;
        for (const GuiLabel& l : gui.labels()) out.push_back(l.text.substr(0, l.text.find(' ')));
        return out;
    };
    step();
    EXPECT_THAT(texts(), ::testing::ElementsAre("second"));

    // A drawer added later to the older object draws before the newer one.
    first->add_component<UiLabelProbe>()->text = "first";
    step();
    EXPECT_THAT(texts(), ::testing::ElementsAre("first", "second"));

    first->set_active(false);
    step();
    EXPECT_THAT(texts(), ::testing::ElementsAre("second"));
    first->set_active(true);
    // The object now has two drawers. They draw in the order they were added, so "extra" follows
    // "second" although both belong to the same object.
    auto* extra = second->add_component<UiLabelProbe>();
    extra->text = "extra";
    step();
    EXPECT_THAT(texts(), ::testing::ElementsAre("first", "second", "extra"));

    // Destroys one component and leaves its object alive, so "extra" on the same object goes on
    // drawing.
    scene().destroy(second->get_components<UiLabelProbe>()[0]);
    step();
    EXPECT_THAT(texts(), ::testing::ElementsAre("first", "extra"));
    // Destroying the whole object has to take its drawer off the list too; an entry kept from the
    // previous frame would refer to a destroyed component.
    scene().destroy(first);
    step();
    EXPECT_THAT(texts(), ::testing::ElementsAre("extra"));
}

// Content validation reports what a tap would only find out at run time, with the widget's place.
TEST_F(UiTest, ContentCheckReportsBindingsThatCannotRunAndSceneButtonsWithNothingBound) {
    std::vector<std::string> problems;
    // The check reads the fixture directory given here and not the scene built by this test. A
    // false result goes with at least one entry in problems.
    EXPECT_FALSE(validate_all_content(problems, std::string(FPS_TEST_FIXTURES) + "/ui/bindings"));
    const std::string s = "scenes/panel.json: Canvas/";
    // The list has to match as a whole, in whatever order: a missing report fails the test, and so
    // does a complaint about a binding that works. The index counts from zero, so
    // on_value_changed[1] is the slider's second entry. A near miss such as "Clik" comes with a
    // suggestion, while "Vanish" resembles no method and gets none.
    EXPECT_THAT(
        problems,
        ::testing::UnorderedElementsAre(
            s + "Unbound: Button.on_click: nothing is bound; tapping the button does nothing",
            s + "Misspelt: Button.on_click[0]: UiProbe on 'Probe' has no method \"Clik\" (did you "
                "mean \"Click\"?)",
            s + "AnyComponent: Button.on_click[0]: no component of 'Probe' has a method \"Vanish\"",
            s + "WrongComponent: Button.on_click[0]: 'Probe' has no Camera component (method "
                "\"Click\")",
            s + "NoTarget: Button.on_click[0]: the target object is not set (method \"Click\")",
            s + "NoArgument: Button.on_click[0]: LoadLevel(int) needs an argument and the binding gives none",
            s + "BadArgument: Button.on_click[0]: LoadLevel(int): the argument \"three\" does not read as "
                "int",
            s + "ObjectMethod: Button.on_click[0]: GameObject has no method \"Destroy\" (GameObject offers "
                "SetActive)",
            s + "Volume: Slider.on_value_changed[1]: UiProbe on 'Probe' has no method \"SetVolum\" "
                "(did you mean \"SetVolume\"?)",
            "prefabs/open_button.json: Panel/Bad: Button.on_click[0]: UiProbe on 'Panel' has no "
            "method \"Clack\" (did you mean \"Click\"?)"));
}
