#pragma once
// What the settings, shop, prompt and sound-table tests share: an engine with its own empty data
// directory (a fresh install), the main mixer back at its defaults, no live sound table and an
// empty profile cache; builders for the widgets the pages are made of.

#include "support/engine_fixture.h"

#include "platform/audio/audio.h"
#include "platform/services/prefs.h"
#include "platform/ui/ui.h"

#include <filesystem>
#include <string>

namespace fps {
class Camera;
}

namespace fps::test {

class SettingsTest : public EngineTest {
protected:
    SettingsTest();
    ~SettingsTest() override;

    // The game's mixer (assets/audio/main.mixer.json); its levels are process-wide.
    AssetRef<AudioMixer> mixer() const { return mixer_; }
    float level(const char* parameter) const;

    GameObject* make(const std::string& name, GameObject* parent = nullptr, bool active = true);
    template <typename T>
    T* make_with(const std::string& name, GameObject* parent = nullptr, bool active = true) {
        return make(name, parent, active)->template add_component<T>();
    }
    // A slider whose changes call `method` on `target` (by name, as a scene binds it).
    Slider* make_slider(const std::string& name, float min, float max, float value, GameObject* target,
                        const std::string& method, GameObject* parent = nullptr);
    // A button whose tap calls `method` on `target`.
    Button* make_button(const std::string& name, GameObject* target, const std::string& method,
                        GameObject* parent = nullptr, const std::string& argument = "");
    // A camera tagged "MainCamera" with a blur filter that starts off.
    Camera* make_main_camera();
    bool main_camera_blurred() const;

    // The store as the disk has it now.
    PrefsStore store_on_disk() const { return PrefsStore(data_dir()); }

private:
    AssetRef<AudioMixer> mixer_;
    Camera* camera_ = nullptr;
};

}  // namespace fps::test
