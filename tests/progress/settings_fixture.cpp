/*
 * Puts process-wide state back to a known start for each settings test and builds the widgets and
 * camera those tests act on. The constructor points the store at the test's own directory, then
 * resets the time scale, profile cache, sound table and mixer. The builders create objects in the
 * test's scene, and the camera builder remembers its camera for the blur query.
 */
#include "progress/settings_fixture.h"

#include "platform/render/camera.h"
#include "platform/render/render_state.h"
#include "platform/services/analytics.h"
#include "progress/audio_manager.h"
#include "progress/player_profile.h"

namespace fps::test {

SettingsTest::SettingsTest() {
    Prefs::set_data_dir(data_dir());
    Analytics::service().clear_sinks();
    Time::set_time_scale(1);
    PlayerProfile::coins = 0;
    PlayerProfile::HeartsNumber = 0;
    AudioManager::instance = nullptr;
    mixer_ = AssetDatabase::instance().load<AudioMixer>("audio/main.mixer.json");
    // The mixer outlives a test, so it is reset here and again in the destructor; otherwise a
    // level set by one test would be the start value of the next.
    if (mixer_) mixer_->reset_parameters();
}

SettingsTest::~SettingsTest() {
    if (mixer_) mixer_->reset_parameters();
}

float SettingsTest::level(const char* parameter) const {
    // With no mixer the result stays 12345, so a comparison with an expected level fails instead
    // of passing on a plausible zero.
    float v = 12345;
    if (mixer_) mixer_->get_float(parameter, v);
    return v;
}

GameObject* SettingsTest::make(const std::string& name, GameObject* parent, bool active) {
    GameObject* o = scene().create_object(name, parent);
    o->set_active(active);
    return o;
}

Slider* SettingsTest::make_slider(const std::string& name, float min, float max, float value,
                                  GameObject* target, const std::string& method, GameObject* parent) {
    // Range and start value are set before the binding, as a scene file has them.
    Slider* s = make_with<Slider>(name, parent);
    s->set_min_value(min);
    s->set_max_value(max);
    s->set_value_without_notify(value);
    // A null target leaves the slider without a binding, for tests that need just the widget.
    if (target) s->on_value_changed.push_back({target, "", method, ""});
    return s;
}

Button* SettingsTest::make_button(const std::string& name, GameObject* target, const std::string& method,
                                  GameObject* parent, const std::string& argument) {
    Button* b = make_with<Button>(name, parent);
    b->game_object().add_component<Image>();
    if (target) b->on_click.push_back({target, "", method, argument});
    return b;
}

Camera* SettingsTest::make_main_camera() {
    GameObject* o = make("Main Camera");
    o->set_tag("MainCamera");
    camera_ = o->add_component<Camera>();
    o->add_component<GaussianBlurFilter>()->set_enabled(false);
    return camera_;
}

bool SettingsTest::main_camera_blurred() const {
    // Reads false until make_main_camera() has run, because camera_ is null before that.
    auto* blur = camera_ ? camera_->get_component<GaussianBlurFilter>() : nullptr;
    return blur && blur->enabled();
}

}  // namespace fps::test
